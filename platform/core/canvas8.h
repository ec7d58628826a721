// An 8-bit picture with a 256-entry colour table, stored the way the board
// pictures are kept in memory: rows bottom-up (the first row in memory is the
// bottom row of the picture), each row padded to a multiple of 4 bytes.
// Everything the board view shows is composed on these and shown in one go.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Colour-table index that keyed copies skip; pure green in every stone and
// label picture.
inline constexpr int kTransparentIndex = 91;

struct PaletteEntry {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

using ColourTable = std::array<PaletteEntry, 256>;

// Rectangle in picture coordinates: y grows downwards from the top row;
// right and bottom are exclusive.
struct PixelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Canvas8 {
 public:
  // Largest picture accepted (bytes of pixel rows); keeps sizes from files
  // and windows from asking for absurd allocations.
  static constexpr int64_t kMaxBytes = int64_t{1} << 28;

  Canvas8() = default;
  Canvas8(int32_t width, int32_t height) { resize(width, height); }

  // Bytes per row for a width: rounded up to a multiple of 4; 0 when the
  // width is not positive.
  static int32_t stride_for(int32_t width);

  // New size; pixels become index 0, the colour table is kept. False (and
  // the picture left empty) for a negative or too large size.
  bool resize(int32_t width, int32_t height);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t stride() const { return stride_; }
  bool empty() const { return pixels_.empty(); }
  size_t byte_count() const { return pixels_.size(); }

  // Pixel rows, bottom row first.
  uint8_t* bits() { return pixels_.data(); }
  const uint8_t* bits() const { return pixels_.data(); }

  // Row y counted from the top of the picture (0 <= y < height).
  uint8_t* row(int32_t y) { return pixels_.data() + static_cast<size_t>(height_ - 1 - y) * stride_; }
  const uint8_t* row(int32_t y) const {
    return pixels_.data() + static_cast<size_t>(height_ - 1 - y) * stride_;
  }

  // Index at (x, y), y from the top; the caller keeps (x, y) inside.
  uint8_t at(int32_t x, int32_t y) const { return row(y)[x]; }
  void set(int32_t x, int32_t y, uint8_t index) { row(y)[x] = index; }

  // Sets every byte of the pixel rows, padding included.
  void fill(uint8_t index);

  ColourTable& colours() { return colours_; }
  const ColourTable& colours() const { return colours_; }
  PaletteEntry colour_at(int32_t x, int32_t y) const { return colours_[at(x, y)]; }

  // Index of the table colour nearest to (r, g, b) (squared distance; the
  // lowest index wins a tie). The transparent index is never chosen, so a
  // drawn pixel never vanishes in a keyed copy.
  uint8_t nearest_index(uint8_t r, uint8_t g, uint8_t b) const;

 private:
  int32_t width_ = 0, height_ = 0, stride_ = 0;
  std::vector<uint8_t> pixels_;
  ColourTable colours_{};
};

// Copies the source rectangle of src onto the destination rectangle of dst,
// scaling in 12.20 fixed point. Rectangles that hang over an edge are trimmed
// (the source range in proportion). False when nothing could be copied.
bool stretch_copy(Canvas8& dst, const Canvas8& src, const PixelRect& src_rect, const PixelRect& dst_rect);

// As stretch_copy, but source pixels equal to key are not written. Without
// scaling, a nonzero phase or period selects pixels too: a running counter
// that starts at phase and counts every source pixel must be a multiple of
// period (a period of 0 with a nonzero phase selects none). Phase and period
// are ignored when scaling.
bool keyed_copy(Canvas8& dst, const Canvas8& src, const PixelRect& src_rect, const PixelRect& dst_rect,
                int key = kTransparentIndex, int32_t phase = 0, int32_t period = 0);
