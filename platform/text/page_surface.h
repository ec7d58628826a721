// What a printed page is drawn onto: an 8-bit picture (the printer's own
// surface, the tests' pictures) or vectors on a cairo drawing (the page
// written as PostScript), with one set of calls, so both get the same page.
// Coordinates are the page's dots, y from the top; colours are indexes of
// the surface's table, drawn with the pixel rules of platform/core/draw8.h:
// as vectors a one-dot line stays a line at any resolution it is shown at.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/canvas8.h"
#include "platform/core/draw8.h"
#include "platform/text/text8.h"

namespace platform {

class PageSurface {
 public:
  virtual ~PageSurface() = default;
  virtual int32_t width() const = 0;
  virtual int32_t height() const = 0;
  virtual ColourTable& colours() = 0;

  virtual void Fill(uint8_t index) = 0;
  virtual void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index) = 0;
  virtual void Rectangle(const PixelRect& box, Ink pen, Ink brush) = 0;
  virtual void Ellipse(const PixelRect& box, Ink pen, Ink brush) = 0;
  virtual void Text(const PixelRect& box, std::string_view text, const TextFont& font, PaletteEntry colour,
                    unsigned flags) = 0;
};

// Onto a picture, through DrawLine8, DrawRectangle8, DrawEllipse8 and
// DrawText8.
class PictureSurface final : public PageSurface {
 public:
  explicit PictureSurface(Canvas8& picture) : picture_(picture) {}
  int32_t width() const override { return picture_.width(); }
  int32_t height() const override { return picture_.height(); }
  ColourTable& colours() override { return picture_.colours(); }
  void Fill(uint8_t index) override { picture_.fill(index); }
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index) override;
  void Rectangle(const PixelRect& box, Ink pen, Ink brush) override;
  void Ellipse(const PixelRect& box, Ink pen, Ink brush) override;
  void Text(const PixelRect& box, std::string_view text, const TextFont& font, PaletteEntry colour,
            unsigned flags) override;

 private:
  Canvas8& picture_;
};

// Onto a cairo drawing whose units are the page's dots (the caller sets
// its scale), of width by height dots.
class VectorSurface final : public PageSurface {
 public:
  VectorSurface(cairo_t* cr, int32_t width, int32_t height) : cr_(cr), width_(width), height_(height) {}
  int32_t width() const override { return width_; }
  int32_t height() const override { return height_; }
  ColourTable& colours() override { return colours_; }
  void Fill(uint8_t index) override;
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index) override;
  void Rectangle(const PixelRect& box, Ink pen, Ink brush) override;
  void Ellipse(const PixelRect& box, Ink pen, Ink brush) override;
  void Text(const PixelRect& box, std::string_view text, const TextFont& font, PaletteEntry colour,
            unsigned flags) override;

 private:
  void Source(uint8_t index);
  cairo_t* cr_;
  int32_t width_, height_;
  ColourTable colours_{};
};

}  // namespace platform
