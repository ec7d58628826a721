#include "platform/text/page_surface.h"

#include <cairo.h>

namespace platform {

void PictureSurface::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index) {
  DrawLine8(picture_, x0, y0, x1, y1, index);
}
void PictureSurface::Rectangle(const PixelRect& box, Ink pen, Ink brush) { DrawRectangle8(picture_, box, pen, brush); }
void PictureSurface::Ellipse(const PixelRect& box, Ink pen, Ink brush) { DrawEllipse8(picture_, box, pen, brush); }
void PictureSurface::Text(const PixelRect& box, std::string_view text, const TextFont& font, PaletteEntry colour,
                          unsigned flags) {
  DrawText8(picture_, box, text, font, colour, flags);
}

void VectorSurface::Source(uint8_t index) {
  const PaletteEntry c = colours_[index];
  cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void VectorSurface::Fill(uint8_t index) {
  Source(index);
  cairo_rectangle(cr_, 0, 0, width_, height_);
  cairo_fill(cr_);
}

// A pixel line covers the dots it runs through, the end point's left out:
// one dot wide along the middle of its dots.
void VectorSurface::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index) {
  if (x0 == x1 && y0 == y1) return;
  // From the outer edge of the first dot to the near edge of the end
  // point's: going back, both edges lie a dot further on.
  if (y0 == y1) {
    const double back = x1 < x0 ? 1 : 0;
    cairo_move_to(cr_, x0 + back, y0 + 0.5);
    cairo_line_to(cr_, x1 + back, y0 + 0.5);
  } else if (x0 == x1) {
    const double back = y1 < y0 ? 1 : 0;
    cairo_move_to(cr_, x0 + 0.5, y0 + back);
    cairo_line_to(cr_, x0 + 0.5, y1 + back);
  } else {
    cairo_move_to(cr_, x0 + 0.5, y0 + 0.5);
    cairo_line_to(cr_, x1 + 0.5, y1 + 0.5);
  }
  cairo_set_line_width(cr_, 1);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  Source(index);
  cairo_stroke(cr_);
}

void VectorSurface::Rectangle(const PixelRect& box, Ink pen, Ink brush) {
  const double w = box.width(), h = box.height();
  if (w <= 0 || h <= 0) return;
  if (brush) {
    // Without a pen the inside is a dot smaller each way.
    if (pen) cairo_rectangle(cr_, box.left, box.top, w, h);
    else cairo_rectangle(cr_, box.left, box.top, w - 1, h - 1);
    Source(*brush);
    cairo_fill(cr_);
  }
  if (pen) {
    cairo_rectangle(cr_, box.left + 0.5, box.top + 0.5, w - 1, h - 1);
    cairo_set_line_width(cr_, 1);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    Source(*pen);
    cairo_stroke(cr_);
  }
}

void VectorSurface::Ellipse(const PixelRect& box, Ink pen, Ink brush) {
  const double w = box.width(), h = box.height();
  if (w <= 1 || h <= 1) return;
  // The outline's middle half a dot inside the box.
  cairo_save(cr_);
  cairo_translate(cr_, box.left + w / 2, box.top + h / 2);
  cairo_scale(cr_, (w - 1) / 2, (h - 1) / 2);
  cairo_new_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * 3.14159265358979323846);
  cairo_restore(cr_);
  if (brush) {
    Source(*brush);
    if (pen) cairo_fill_preserve(cr_);
    else cairo_fill(cr_);
  }
  if (pen) {
    cairo_set_line_width(cr_, 1);
    Source(*pen);
    cairo_stroke(cr_);
  }
}

void VectorSurface::Text(const PixelRect& box, std::string_view text, const TextFont& font, PaletteEntry colour,
                         unsigned flags) {
  DrawTextVector(cr_, box, text, font, colour, flags);
}

}  // namespace platform
