/*
 * Measures text and draws it onto an 8-bit palette picture, using wx to rasterise. DrawText8
 * renders white on black into a temporary bitmap, reads the brightness as coverage, and blends the
 * text colour over each covered pixel, storing the nearest palette entry. MeasureText8 builds its
 * font with the same helper, so its sizes match what is drawn.
 */
#include "platform/wx/text8.h"

#include <wx/dcmemory.h>
#include <wx/font.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// A negative height is the character size itself (-16 gives 16 pixels), a positive one is reduced
// (20 gives 16), and 0 falls back to 12.
wxFont MakeFont(const TextFont& font) {
  int pixels = std::abs(font.height);
  if (pixels == 0) pixels = 12;
  // A positive height counts the cell; the characters are about 80% of it.
  if (font.height > 0) pixels = std::max(1, pixels * 4 / 5);
  wxFontInfo info(wxSize(0, pixels));
  info.FaceName("DejaVu Sans").Bold(font.weight >= 600).Underlined(font.underline).AntiAliased(true);
  return wxFont(info);
}

}  // namespace

// The one-pixel bitmap is there only because a memory context needs one selected before it can
// measure.
void MeasureText8(std::string_view text, const TextFont& font, int32_t& width, int32_t& height) {
  wxBitmap scratch(1, 1, 24);
  wxMemoryDC dc(scratch);
  dc.SetFont(MakeFont(font));
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(wxString::FromUTF8(text.data(), text.size()), &w, &h);
  width = w;
  height = h;
}

void DrawText8(Canvas8& picture, const PixelRect& box, std::string_view text, const TextFont& font,
               PaletteEntry colour, unsigned flags) {
  // The part of the box on the picture.
  const int32_t left = std::max(box.left, 0), top = std::max(box.top, 0);
  const int32_t right = std::min(box.right, picture.width()), bottom = std::min(box.bottom, picture.height());
  if (text.empty() || right <= left || bottom <= top) return;
  const wxString label = wxString::FromUTF8(text.data(), text.size());

  const int w = right - left, h = bottom - top;
  wxBitmap mask(w, h, 24);
  wxCoord tw = 0, th = 0;
  {
    // This context must be gone before the bitmap is converted, which is why it has a block of its
    // own.
    wxMemoryDC dc(mask);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetFont(MakeFont(font));
    dc.GetTextExtent(label, &tw, &th);
    // Alignment uses the whole box, not the visible part, so text does not shift when the box
    // hangs off the picture. A box from -10, 100 wide, centres a 40-wide text at 20.
    int32_t x = box.left, y = box.top;
    if (flags & kTextCenter) x = box.left + (box.width() - tw) / 2;
    else if (flags & kTextRight) x = box.right - tw;
    if (flags & kTextVCenter) y = box.top + (box.height() - th) / 2;
    else if (flags & kTextBottom) y = box.bottom - th;
    dc.SetTextForeground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(label, x - left, y - top);
  }
  const wxImage coverage = mask.ConvertToImage();
  const unsigned char* cover = coverage.GetData();
  for (int yy = 0; yy < h; ++yy) {
    uint8_t* row = picture.row(top + yy) + left;
    for (int xx = 0; xx < w; ++xx) {
      // The brightest channel: the rasteriser may shade channels apart.
      const unsigned char* p = cover + 3 * (yy * w + xx);
      const int c = std::max({p[0], p[1], p[2]});
      // Uncovered pixels keep their exact index instead of going through the palette search.
      if (c == 0) continue;
      const PaletteEntry under = picture.colours()[row[xx]];
      // Adding 127 rounds the division: 100 under 200 at coverage 128 gives 150, and full coverage
      // gives the front colour exactly.
      auto mix = [c](uint8_t back, uint8_t front) {
        return static_cast<uint8_t>((back * (255 - c) + front * c + 127) / 255);
      };
      row[xx] = picture.nearest_index(mix(under.r, colour.r), mix(under.g, colour.g), mix(under.b, colour.b));
    }
  }
}

}  // namespace platform
