// Lines, rectangles and ellipses drawn straight onto an 8-bit picture, with
// the pixel rules of the desktop's drawing calls the board view was laid out
// for: a line leaves out its end point; a rectangle or ellipse covers its
// box without the right column and bottom row, with a one-pixel outline in
// the pen's colour and the inside in the brush's. Coordinates are picture
// coordinates, y from the top; everything is clipped to the picture.
// Colours are table indexes (Canvas8::nearest_index turns a colour into one).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/core/canvas8.h"

namespace platform {

// No pen or no brush: that part is not drawn.
using Ink = std::optional<uint8_t>;

void SetPixel8(Canvas8& picture, int32_t x, int32_t y, uint8_t index);

// From (x0, y0) towards (x1, y1), the end point left out.
void DrawLine8(Canvas8& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index);

// Fills the box, right column and bottom row excluded.
void FillRect8(Canvas8& picture, const PixelRect& box, uint8_t index);

// Outline in pen, inside in brush. Without a pen the filled area is one
// pixel smaller in width and height, as the desktop draws it.
void DrawRectangle8(Canvas8& picture, const PixelRect& box, Ink pen, Ink brush);

// The ellipse inscribed in the box (right column and bottom row excluded).
void DrawEllipse8(Canvas8& picture, const PixelRect& box, Ink pen, Ink brush);

// A closed polygon: the pixels whose centres lie inside (even-odd rule) in
// brush, then its edges in pen, every corner included.
struct Corner8 {
  int32_t x = 0, y = 0;
};
void DrawPolygon8(Canvas8& picture, std::span<const Corner8> corners, Ink pen, Ink brush);

}  // namespace platform
