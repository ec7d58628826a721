// The two picture classes of the board view. CDibBitmap holds a picture
// loaded from the program's bitmap files; CDibCanvas is a blank drawing
// surface of any size. Both keep 8-bit bottom-up rows with a 256-colour
// table (Canvas8) and copy between each other with the fixed-point stretch
// and the colour-keyed copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/canvas8.h"

inline constexpr int TRANSPARENT_INDEX = kTransparentIndex;

// A bitmap that is missing, damaged or cannot be made.
class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A logical palette built from a colour table. Entries outside the
// display's reserved ranges carry the no-collapse flag.
struct DibPalette {
  ColourTable entries{};
  std::array<bool, 256> noCollapse{};
};

class CDibBitmap {
 public:
  // Entries the display keeps for its own colours (half at each end of a
  // palette). Our displays are true colour and keep none.
  static constexpr int kDisplayReservedColours = 0;

  CDibBitmap() = default;
  virtual ~CDibBitmap();
  CDibBitmap(const CDibBitmap&) = delete;
  CDibBitmap& operator=(const CDibBitmap&) = delete;

  // Loads bitmap id from its file in the program's folder; 1 at once when
  // id is already loaded. Throws ResourceError when the file is missing or
  // is not an 8-bit, 256-colour bitmap; then nothing stays loaded.
  int LoadFromResource(uint32_t id);

  // Builds the picture from a packed DIB (info header, 256 colours, rows)
  // as a bitmap resource holds it. Throws ResourceError on a bad header or
  // data that is cut short.
  int CreateFromPackedDib(const uint8_t* dib, size_t size);

  int Free();
  int BuildPalette();

  // This bitmap is the destination. 1 when something was copied, 0 when
  // the rectangles miss the pictures.
  int StretchCopy(const CDibBitmap& source, const PixelRect& sourceRect, const PixelRect& destRect);
  int KeyedCopy(const CDibBitmap& source, const PixelRect& sourceRect, const PixelRect& destRect, int key,
                int32_t phase, int32_t period);
  int Fill(uint8_t index);

  int32_t Width() const { return m_nWidth; }
  int32_t Height() const { return m_nHeight; }
  uint32_t LoadedId() const { return m_nLoadedId; }
  bool IsLoaded() const { return !m_canvas.empty(); }
  uint8_t* Bits() { return m_canvas.bits(); }
  const uint8_t* Bits() const { return m_canvas.bits(); }
  const Canvas8& Picture() const { return m_canvas; }
  Canvas8& Picture() { return m_canvas; }
  const DibPalette* Palette() const { return m_pPalette.get(); }

 protected:
  std::unique_ptr<DibPalette> m_pPalette;  // owned; null until BuildPalette
  Canvas8 m_canvas;                        // the section: pixels and colour table
  int32_t m_nWidth = 0, m_nHeight = 0;
  uint32_t m_nLoadedId = 0;  // 0 when none
};

// The fields of the info header a canvas keeps beside its pixels.
struct DibInfoHeader {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 8;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 256;
  uint32_t biClrImportant = 256;
};

class CDibCanvas : public CDibBitmap {
 public:
  CDibCanvas() = default;
  CDibCanvas(int32_t width, int32_t height) {
    m_nWidth = width;
    m_nHeight = height;
  }

  // Makes the section for the current width and height, colour table zero.
  int CreateBlank();
  // 0 when either side is 0; 1 at once when unchanged; else a new section
  // with the same colours (pixels not kept).
  int Resize(int32_t width, int32_t height);
  int CopyColourTable(const CDibBitmap& from);
  int CopyColourTableFromHandle(const Canvas8* handle);
  int CopyColourEntries(const CDibBitmap& source, int sourceFirst, int destFirst, int count);
  int SetColourEntry(PaletteEntry rgb, int index);

  const DibInfoHeader& Header() const { return m_info; }
  const ColourTable& Colours() const { return m_canvas.colours(); }

 private:
  void MakeSection(const ColourTable& colours);
  DibInfoHeader m_info;
};
