// Text drawn onto an 8-bit picture with one fixed typeface (DejaVu Sans):
// Pango and cairo rasterise it into a grey coverage mask, and each covered
// pixel takes the table colour nearest to the text colour blended over what
// is there. The transparent index is never written (Canvas8::nearest_index).
// No toolkit and no display are needed, so a page printed from the command
// line is drawn as the desktop draws it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/canvas8.h"

typedef struct _cairo cairo_t;

namespace platform {

// Placement in the box, as the desktop's text drawing flags combine them:
// centring wins over right alignment, vertical centring over the bottom.
enum TextFlags : unsigned {
  kTextLeft = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextTop = 0x0,
  kTextVCenter = 0x4,
  kTextBottom = 0x8,
  // The ink itself centred both ways, where the line's box would leave
  // digits (no descenders) above the middle: a move number on its stone.
  kTextInkCenter = 0x10,
};

struct TextFont {
  // The desktop's font height: negative for the height of the characters
  // themselves, positive for the whole cell (characters and leading).
  int32_t height = -12;
  int32_t weight = 400;  // 700 and above are bold
  bool underline = false;
};

// Draws one line of text in box (clipped to it and to the picture).
void DrawText8(Canvas8& picture, const PixelRect& box, std::string_view text, const TextFont& font,
               PaletteEntry colour, unsigned flags);

// The same text as vectors onto a cairo drawing whose units are the
// picture's pixels (a printed page drawn at any resolution): the same size
// and place as DrawText8 gives it, clipped to the box.
void DrawTextVector(cairo_t* cr, const PixelRect& box, std::string_view text, const TextFont& font,
                    PaletteEntry colour, unsigned flags);

// Width and height of the text's box in that font.
void MeasureText8(std::string_view text, const TextFont& font, int32_t& width, int32_t& height);

}  // namespace platform
