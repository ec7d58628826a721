/*
 * Cuts a rectangle out of an 8-bit picture and looks each pixel's index up in the picture's colour
 * table, giving a 24-bit image. A keyed cut in which the transparent index turned up gets a second
 * pass, which moves visible pixels off the mask colour before the mask is set. Loading a file
 * reads a picture and then takes the same path; a failed read or an empty cut comes back as an
 * image whose IsOk() is false.
 */
#include "platform/wx/canvas_image.h"

#include <algorithm>

#include "platform/core/bmp8.h"

namespace platform {

wxImage CanvasToImage(const Canvas8& picture, const PixelRect& rect, bool keyed) {
  // A rect from -5 to 20 on a picture 100 wide is clipped to columns 0 to 19, so the result can be
  // smaller than asked.
  const int32_t left = std::max(rect.left, 0), top = std::max(rect.top, 0);
  const int32_t right = std::min(rect.right, picture.width()), bottom = std::min(rect.bottom, picture.height());
  if (picture.empty() || right <= left || bottom <= top) return wxImage();
  const int w = right - left, h = bottom - top;
  wxImage image(w, h, false);
  unsigned char* out = image.GetData();
  const ColourTable& colours = picture.colours();
  // The mask colour must differ from every visible colour: take the key's
  // own colour, which keyed pictures never show.
  const PaletteEntry key = colours[kTransparentIndex];
  bool any_key = false;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = picture.row(top + y) + left;
    for (int x = 0; x < w; ++x) {
      const uint8_t index = row[x];
      const PaletteEntry& c = colours[index];
      if (keyed && index == kTransparentIndex) any_key = true;
      *out++ = c.r;
      *out++ = c.g;
      *out++ = c.b;
    }
  }
  // A keyed cut without a transparent pixel gets no mask at all, so a caller that needs one must
  // check HasMask().
  if (keyed && any_key) {
    // A visible pixel of the key's colour would vanish with the mask: nudge it.
    out = image.GetData();
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = picture.row(top + y) + left;
      for (int x = 0; x < w; ++x, out += 3) {
        if (row[x] != kTransparentIndex && out[0] == key.r && out[1] == key.g && out[2] == key.b)
          out[1] = key.g > 0 ? key.g - 1 : 1;
      }
    }
    image.SetMaskColour(key.r, key.g, key.b);
  }
  return image;
}

wxImage CanvasToImage(const Canvas8& picture, bool keyed) {
  return CanvasToImage(picture, PixelRect{0, 0, picture.width(), picture.height()}, keyed);
}

wxImage LoadBitmapImage(const std::string& file_name, bool keyed, std::string* error) {
  Canvas8 picture;
  std::string why;
  if (!read_bmp8(file_name, picture, why)) {
    if (error != nullptr) *error = why;
    return wxImage();
  }
  return CanvasToImage(picture, keyed);
}

}  // namespace platform
