/*
 * Loads, builds and copies 8-bit pictures, and makes blank canvases with editable colours. Loaders
 * decode into a temporary Canvas8 and move it in only when it is good; otherwise they throw
 * ResourceError. A loaded picture takes its width and height from the pixels, while a canvas has
 * them set first and MakeSection builds pixels to match.
 */
#include "app/core/DibBitmap.h"

#include <algorithm>

#include "platform/core/bmp8.h"

CDibBitmap::~CDibBitmap() = default;

int CDibBitmap::LoadFromResource(uint32_t id) {
  // Id 0 marks "none loaded", so it must not count as a match.
  if (id != 0 && id == m_nLoadedId && IsLoaded()) return 1;
  // Freed before the read, so a failed load leaves an empty picture, not the previous one.
  Free();
  Canvas8 pic;
  std::string error;
  if (!read_bmp8(bitmap_file_name(id), pic, error)) throw ResourceError(error);
  m_canvas = std::move(pic);
  m_nWidth = m_canvas.width();
  m_nHeight = m_canvas.height();
  m_nLoadedId = id;
  return 1;
}

int CDibBitmap::CreateFromPackedDib(const uint8_t* dib, size_t size) {
  Canvas8 pic;
  std::string error;
  // The size is a 40-byte header plus 256 four-byte colours, 1064 bytes. A throw here leaves the
  // old picture in place.
  if (!parse_packed_dib8(dib, size, 40 + 256 * 4, pic, error)) throw ResourceError(error);
  m_canvas = std::move(pic);
  m_nWidth = m_canvas.width();
  m_nHeight = m_canvas.height();
  return 1;
}

int CDibBitmap::Free() {
  m_pPalette.reset();
  m_canvas = Canvas8{};
  m_nWidth = m_nHeight = 0;
  m_nLoadedId = 0;
  return 1;
}

int CDibBitmap::BuildPalette() {
  auto palette = std::make_unique<DibPalette>();
  const int k = kDisplayReservedColours / 2;
  for (int i = 0; i < 256; ++i) {
    palette->entries[i] = m_canvas.colours()[i];
    // With no reserved colours k is 0 and every entry gets the flag; with 20, k would be 10 and
    // only entries 10 to 245 would.
    palette->noCollapse[i] = i >= k && i <= 255 - k;
  }
  m_pPalette = std::move(palette);
  return 1;
}

int CDibBitmap::StretchCopy(const CDibBitmap& source, const PixelRect& sourceRect, const PixelRect& destRect) {
  return stretch_copy(m_canvas, source.m_canvas, sourceRect, destRect) ? 1 : 0;
}

int CDibBitmap::KeyedCopy(const CDibBitmap& source, const PixelRect& sourceRect, const PixelRect& destRect, int key,
                          int32_t phase, int32_t period) {
  return keyed_copy(m_canvas, source.m_canvas, sourceRect, destRect, key, phase, period) ? 1 : 0;
}

int CDibBitmap::Fill(uint8_t index) {
  m_canvas.fill(index);
  return 1;
}

// Throws before the canvas or header is touched, which Resize relies on to roll back.
void CDibCanvas::MakeSection(const ColourTable& colours) {
  Canvas8 pic;
  if (!pic.resize(m_nWidth, m_nHeight)) throw ResourceError("canvas of a bad size");
  pic.colours() = colours;
  m_canvas = std::move(pic);
  m_info.biWidth = m_nWidth;
  m_info.biHeight = m_nHeight;
  m_info.biSizeImage = static_cast<uint32_t>(m_canvas.byte_count());
}

int CDibCanvas::CreateBlank() {
  m_info = DibInfoHeader{};
  MakeSection(ColourTable{});
  return 1;
}

int CDibCanvas::Resize(int32_t width, int32_t height) {
  if (width == 0 || height == 0) return 0;
  // The empty test matters for a canvas built with a size but no pixels yet: it still needs its
  // section.
  if (width == m_nWidth && height == m_nHeight && !m_canvas.empty()) return 1;
  const ColourTable colours = m_canvas.colours();
  const int32_t oldWidth = m_nWidth, oldHeight = m_nHeight;
  m_nWidth = width;
  m_nHeight = height;
  try {
    MakeSection(colours);
  } catch (...) {
    // The old section is still there, so its size must be put back to match it.
    m_nWidth = oldWidth;
    m_nHeight = oldHeight;
    throw;
  }
  return 1;
}

int CDibCanvas::CopyColourTable(const CDibBitmap& from) { return CopyColourTableFromHandle(&from.Picture()); }

int CDibCanvas::CopyColourTableFromHandle(const Canvas8* handle) {
  if (handle == nullptr) return 0;
  m_canvas.colours() = handle->colours();
  return 1;
}

// A run of 100 from entry 200 to entry 10 is cut to 256 - 200 = 56. A start outside 0..255 or a
// count below 1 copies nothing and returns 0.
int CDibCanvas::CopyColourEntries(const CDibBitmap& source, int sourceFirst, int destFirst, int count) {
  if (sourceFirst < 0 || destFirst < 0 || sourceFirst > 255 || destFirst > 255 || count <= 0) return 0;
  // Cut the run so that neither side passes entry 255.
  count = std::min({count, 256 - sourceFirst, 256 - destFirst});
  const ColourTable& from = source.Picture().colours();
  for (int i = 0; i < count; ++i) m_canvas.colours()[destFirst + i] = from[sourceFirst + i];
  return 1;
}

int CDibCanvas::SetColourEntry(PaletteEntry rgb, int index) {
  if (index < 0 || index >= 256) return 0;
  m_canvas.colours()[index] = rgb;
  return 1;
}
