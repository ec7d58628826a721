// The document's board pictures and board geometry: the cell size for the
// space available, the board rectangle centred in it, the mapping between
// window pixels and interface points, and the stone size that picks one of
// 20 pairs of stone bitmaps.
#pragma once

#include <cstdint>

#include "app/core/DibBitmap.h"
#include "engine/engine_command.h"

struct PixelPoint {
  int32_t x = 0, y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// An interface point is (column << 16) | row, both 1..N; NO_POINT (0x7FFF)
// in either half means no point.

struct StoneSize {
  uint32_t black, white;  // bitmap ids
  int32_t bitmapSize;     // width and height of both bitmaps
  int32_t discDiameter;   // the disc without its shadow, at the bitmap's top left
};

inline constexpr int kStoneSizeCount = 20;
const StoneSize& StoneSizeAt(int index);  // index 0..19

// Window size classes by the main window's width: up to 640, up to 800,
// wider.
inline constexpr int32_t kSmallFrameWidth = 640;
inline constexpr int32_t kMediumFrameWidth = 800;

// Board bitmap index 0..2 (328, 443, 614 pixels) for the width of the main
// window, by its size class.
int BoardBitmapIndexForFrameWidth(int32_t frameWidth);

class CBoardGraphics {
 public:
  CBoardGraphics();
  ~CBoardGraphics();
  CBoardGraphics(const CBoardGraphics&) = delete;
  CBoardGraphics& operator=(const CBoardGraphics&) = delete;

  // Where the board size N comes from: a function returning 9, 13 or 19.
  // By default the engine's current size.
  using BoardSizeSource = int32_t (*)();
  static void SetBoardSizeSource(BoardSizeSource source);

  // Loads the boards, the smallest stone pair and the big stones, once.
  // Throws ResourceError when a bitmap is missing.
  int LoadBitmaps();

  int32_t SetCellSize(int32_t available);
  // The cell's width and height times the factors (truncated): a page of
  // unequal resolutions keeps its printed cells square.
  void ScaleCell(double x_factor, double y_factor);
  void PlaceBoard(const PixelRect& area);
  uint32_t PixelToPoint(PixelPoint pixel) const;
  uint32_t ClampPixelToPoint(PixelPoint& pixel) const;
  PixelPoint PointToPixel(uint32_t point) const;
  int UpdateStoneSize();
  int LoadStoneSize(int index);

  const PixelRect& CellRect() const { return m_rcCell; }
  const PixelRect& BoardRect() const { return m_rcBoard; }
  int32_t CellWidth() const { return m_rcCell.right; }
  int32_t CellHeight() const { return m_rcCell.bottom; }
  int StoneSizeIndex() const { return m_nStoneSizeIndex; }
  int32_t BoardSize() const;

  CDibBitmap& BoardBitmap(int index) { return m_boards[index]; }
  CDibBitmap& BoardBitmapForFrameWidth(int32_t frameWidth) {
    return m_boards[BoardBitmapIndexForFrameWidth(frameWidth)];
  }
  // colour 1 black, 2 white; size index 0..19
  CDibBitmap& Stone(int colour, int sizeIndex) {
    return colour == 1 ? m_blackStones[sizeIndex] : m_whiteStones[sizeIndex];
  }
  CDibBitmap& BigStone(int colour) { return m_bigStones[colour == 1 ? 0 : 1]; }

  int32_t BackdropID = 0;  // kept in the registry; no drawing reads it
  int32_t BoardID = 130;   // kept in the registry; no drawing reads it

 private:
  CDibBitmap m_boards[3];
  CDibBitmap m_blackStones[kStoneSizeCount];
  CDibBitmap m_whiteStones[kStoneSizeCount];
  CDibBitmap m_bigStones[2];
  PixelRect m_rcCell;   // left and top always 0
  PixelRect m_rcBoard;  // view client coordinates
  int m_nStoneSizeIndex = 0;
};
