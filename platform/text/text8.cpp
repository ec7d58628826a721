#include "platform/text/text8.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace platform {

namespace {

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

void FreeObject(PangoLayout* p) { g_object_unref(p); }
using Surface = Owned<cairo_surface_t, cairo_surface_destroy>;
using Context = Owned<cairo_t, cairo_destroy>;
using Layout = Owned<PangoLayout, FreeObject>;
using FontDescription = Owned<PangoFontDescription, pango_font_description_free>;
using Attributes = Owned<PangoAttrList, pango_attr_list_unref>;

// The characters' height in pixels: a positive height counts the cell, of
// which the characters are about 80%.
int PixelHeight(const TextFont& font) {
  int pixels = std::abs(font.height);
  if (pixels == 0) pixels = 12;
  if (font.height > 0) pixels = std::max(1, pixels * 4 / 5);
  return pixels;
}

// The screen resolution the points are laid out at, as the desktop's.
constexpr double kDotsPerInch = 96;

FontDescription MakeDescription(int points, bool bold) {
  FontDescription description(pango_font_description_new());
  pango_font_description_set_family(description.get(), "DejaVu Sans");
  pango_font_description_set_weight(description.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_size(description.get(), points * PANGO_SCALE);
  return description;
}

// The line laid out for cr at a size in points, or null.
Layout MakeLayout(cairo_t* cr, std::string_view text, int points, bool bold, bool underline) {
  Layout layout(pango_cairo_create_layout(cr));
  if (!layout) return nullptr;
  pango_cairo_context_set_resolution(pango_layout_get_context(layout.get()), kDotsPerInch);
  pango_layout_context_changed(layout.get());
  pango_layout_set_font_description(layout.get(), MakeDescription(points, bold).get());
  if (underline) {
    Attributes attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout.get(), attributes.get());
  }
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

// Whole pixels of a layout size, as the desktop rounds them.
void LayoutPixels(PangoLayout* layout, int32_t& width, int32_t& height) {
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  width = static_cast<int32_t>(std::lround(double(w) / PANGO_SCALE));
  height = static_cast<int32_t>(std::lround(double(h) / PANGO_SCALE));
}

// A font asked for by its height in pixels is the largest whole point size
// whose line is no higher: the desktop's own rule, so the program's texts
// keep their sizes. 0 when even one point is too high (nothing is drawn).
int PointSize(int pixels, bool bold) {
  static std::map<std::pair<int, bool>, int> known;
  if (const auto it = known.find({pixels, bold}); it != known.end()) return it->second;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  Context cr(cairo_create(surface.get()));
  auto line_height = [&](int points) {
    int32_t w = 0, h = 0;
    if (Layout layout = MakeLayout(cr.get(), "g", points, bold, false)) LayoutPixels(layout.get(), w, h);
    return h;
  };
  // The line grows with the size: the last size that fits, by halving.
  int good = 0, bad = pixels + 1;
  while (bad - good > 1) {
    const int mid = good + (bad - good) / 2;
    (line_height(mid) <= pixels ? good : bad) = mid;
  }
  known[{pixels, bold}] = good;
  return good;
}

}  // namespace

void MeasureText8(std::string_view text, const TextFont& font, int32_t& width, int32_t& height) {
  width = height = 0;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  Context cr(cairo_create(surface.get()));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return;
  const bool bold = font.weight >= 600;
  const int points = PointSize(PixelHeight(font), bold);
  if (points == 0) return;
  Layout layout = MakeLayout(cr.get(), text, points, bold, font.underline);
  if (layout) LayoutPixels(layout.get(), width, height);
}

namespace {

// Where the layout's origin goes in the box, as the flags place it.
void PlaceLayout(PangoLayout* layout, const PixelRect& box, unsigned flags, double& x, double& y) {
  int32_t tw = 0, th = 0;
  LayoutPixels(layout, tw, th);
  if (flags & kTextInkCenter) {
    PangoRectangle ink{}, logical{};
    pango_layout_get_extents(layout, &ink, &logical);
    x = std::lround(box.left + box.width() / 2.0 - (ink.x + ink.width / 2.0) / PANGO_SCALE);
    y = std::lround(box.top + box.height() / 2.0 - (ink.y + ink.height / 2.0) / PANGO_SCALE);
    return;
  }
  x = box.left;
  y = box.top;
  if (flags & kTextCenter) x = box.left + (box.width() - tw) / 2;
  else if (flags & kTextRight) x = box.right - tw;
  if (flags & kTextVCenter) y = box.top + (box.height() - th) / 2;
  else if (flags & kTextBottom) y = box.bottom - th;
}

}  // namespace

void DrawText8(Canvas8& picture, const PixelRect& box, std::string_view text, const TextFont& font,
               PaletteEntry colour, unsigned flags) {
  // The part of the box on the picture.
  const int32_t left = std::max(box.left, 0), top = std::max(box.top, 0);
  const int32_t right = std::min(box.right, picture.width()), bottom = std::min(box.bottom, picture.height());
  if (text.empty() || right <= left || bottom <= top) return;
  const bool bold = font.weight >= 600;
  const int points = PointSize(PixelHeight(font), bold);
  if (points == 0) return;

  // White text on black: the brightness of a pixel is its coverage.
  const int w = right - left, h = bottom - top;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  Context cr(cairo_create(surface.get()));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return;
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  cairo_paint(cr.get());
  Layout layout = MakeLayout(cr.get(), text, points, bold, font.underline);
  if (!layout) return;
  double x = 0, y = 0;
  PlaceLayout(layout.get(), box, flags, x, y);
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_move_to(cr.get(), x - left, y - top);
  pango_cairo_show_layout(cr.get(), layout.get());
  cairo_surface_flush(surface.get());

  const unsigned char* cover = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  if (cover == nullptr) return;
  for (int yy = 0; yy < h; ++yy) {
    uint8_t* row = picture.row(top + yy) + left;
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(cover + static_cast<ptrdiff_t>(yy) * stride);
    for (int xx = 0; xx < w; ++xx) {
      // The brightest channel: the rasteriser may shade channels apart.
      const uint32_t p = pixels[xx];
      const int c = std::max({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
      if (c == 0) continue;
      const PaletteEntry under = picture.colours()[row[xx]];
      auto mix = [c](uint8_t back, uint8_t front) {
        return static_cast<uint8_t>((back * (255 - c) + front * c + 127) / 255);
      };
      row[xx] = picture.nearest_index(mix(under.r, colour.r), mix(under.g, colour.g), mix(under.b, colour.b));
    }
  }
}

void DrawTextVector(cairo_t* cr, const PixelRect& box, std::string_view text, const TextFont& font,
                    PaletteEntry colour, unsigned flags) {
  if (cr == nullptr || text.empty() || box.width() <= 0 || box.height() <= 0) return;
  const bool bold = font.weight >= 600;
  const int points = PointSize(PixelHeight(font), bold);
  if (points == 0) return;
  Layout layout = MakeLayout(cr, text, points, bold, font.underline);
  if (!layout) return;
  double x = 0, y = 0;
  PlaceLayout(layout.get(), box, flags, x, y);
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
  cairo_clip(cr);
  cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace platform
