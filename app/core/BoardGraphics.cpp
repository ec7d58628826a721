/*
 * Turns the space available into a board layout and maps between pixels and points on it.
 * SetCellSize comes first, then ScaleCell where needed, then PlaceBoard, which reads the cell; the
 * two mappings and UpdateStoneSize work from what those calls left behind. The board size is asked
 * for afresh each time, so after it changes the cell and the rectangle must be computed again
 * before pixels are mapped.
 */
#include "app/core/BoardGraphics.h"

#include <algorithm>

#include "engine/boards.h"
#include "res/resource.h"

namespace {

constexpr StoneSize kStoneSizes[kStoneSizeCount] = {
    {134, 153, 17, 15}, {145, 164, 19, 18}, {147, 166, 23, 21}, {148, 167, 25, 24}, {149, 168, 27, 27},
    {150, 169, 29, 28}, {151, 170, 33, 31}, {152, 171, 35, 34}, {131, 132, 39, 37}, {135, 154, 41, 40},
    {136, 155, 45, 43}, {137, 156, 47, 46}, {138, 157, 49, 49}, {139, 158, 53, 52}, {140, 159, 55, 55},
    {141, 160, 59, 58}, {142, 161, 65, 61}, {143, 162, 69, 64}, {144, 163, 71, 67}, {146, 165, 75, 70},
};

constexpr uint32_t kBoardIds[3] = {IDB_BOARD_SMALL, IDB_BOARD_MEDIUM, IDB_BOARD_LARGE};

// The board rectangle is the grid of N x N cells with a frame this wide on
// every side:
//
//   board left
//   |<3>|<-- cell -->|<-- cell -->| ... |<3>|
//       |<2>o  stone origin of column 1
//
// A stone's origin lies 2 pixels inside its cell's top-left corner.
constexpr int32_t kBoardFrame = 3;
constexpr int32_t kStoneInset = 2;
constexpr int32_t kStoneOrigin = kBoardFrame + kStoneInset;  // from the board's edge to the first stone origin
// The cell size leaves room for one more cell's worth of margin on each
// side of the grid: available / (N + 2).
constexpr int32_t kMarginCells = 2;
// Stone sizes grow by one index every 3 pixels of cell width.
constexpr int32_t kCellPixelsPerStoneSize = 3;

int32_t EngineBoardSize() { return boardsize; }

// Shared by every CBoardGraphics object, not kept per document.
CBoardGraphics::BoardSizeSource g_boardSizeSource = &EngineBoardSize;

}  // namespace

const StoneSize& StoneSizeAt(int index) { return kStoneSizes[std::clamp(index, 0, kStoneSizeCount - 1)]; }

int BoardBitmapIndexForFrameWidth(int32_t frameWidth) {
  if (frameWidth <= kSmallFrameWidth) return 0;
  if (frameWidth <= kMediumFrameWidth) return 1;
  return 2;
}

CBoardGraphics::CBoardGraphics() = default;
CBoardGraphics::~CBoardGraphics() = default;

// Null puts the engine's own size back, so the pointer can be called without a test.
void CBoardGraphics::SetBoardSizeSource(BoardSizeSource source) {
  g_boardSizeSource = source ? source : &EngineBoardSize;
}

// Whatever the source returns, the result is 9, 13 or 19, which keeps the divisor in SetCellSize
// above zero.
int32_t CBoardGraphics::BoardSize() const {
  const int32_t n = g_boardSizeSource();
  return n == 9 || n == 13 ? n : 19;
}

int CBoardGraphics::LoadBitmaps() {
  if (m_boards[0].IsLoaded()) return 1;
  for (int i = 0; i < 3; ++i) m_boards[i].LoadFromResource(kBoardIds[i]);
  LoadStoneSize(0);
  m_bigStones[0].LoadFromResource(IDB_BIG_BLACK);
  m_bigStones[1].LoadFromResource(IDB_BIG_WHITE);
  return 1;
}

// With 640 pixels and N = 19 the cell is 640 / 21 = 30. Negative space counts as none and gives a
// zero cell, which PixelToPoint refuses.
int32_t CBoardGraphics::SetCellSize(int32_t available) {
  const int32_t c = std::max(available, 0) / (BoardSize() + kMarginCells);
  m_rcCell = {0, 0, c, c};
  return c;
}

// Scales the current cell in place, so repeated calls multiply up until SetCellSize sets a square
// cell again.
void CBoardGraphics::ScaleCell(double x_factor, double y_factor) {
  m_rcCell.right = static_cast<int32_t>(m_rcCell.right * x_factor);
  m_rcCell.bottom = static_cast<int32_t>(m_rcCell.bottom * y_factor);
}

void CBoardGraphics::PlaceBoard(const PixelRect& area) {
  const int32_t n = BoardSize();
  // With 30-pixel cells and N = 19 the width is 19 * 30 + 6 = 576; centred in an area from 0 to
  // 640 the board runs from 320 - 288 = 32 to 608.
  const int32_t w = n * m_rcCell.right + 2 * kBoardFrame, h = n * m_rcCell.bottom + 2 * kBoardFrame;
  const int32_t dx = (area.left + area.right) / 2 - w / 2;
  const int32_t dy = (area.top + area.bottom) / 2 - h / 2;
  m_rcBoard = {dx, dy, dx + w, dy + h};
}

uint32_t CBoardGraphics::PixelToPoint(PixelPoint pixel) const {
  const PixelRect& b = m_rcBoard;
  if (pixel.x < b.left || pixel.x >= b.right || pixel.y < b.top || pixel.y >= b.bottom) return NO_POINT;
  // A cell not yet set, or shrunk to nothing, would divide by zero below.
  if (m_rcCell.right == 0 || m_rcCell.bottom == 0) return NO_POINT;
  // Division truncates toward zero, so with cells wider than the frame a pixel on the left or top
  // frame gives index 0, while one on the right or bottom frame gives N and fails the range check.
  const int32_t column = (pixel.x - b.left - kBoardFrame) / m_rcCell.right;
  const int32_t row = (pixel.y - b.top - kBoardFrame) / m_rcCell.bottom;
  const int32_t n = BoardSize();
  if (column < 0 || column > n - 1 || row < 0 || row > n - 1) return NO_POINT;
  return static_cast<uint32_t>(column + 1) << 16 | static_cast<uint32_t>(row + 1);
}

// Moves the caller's pixel as well, into the span between the stone origins of (1, 1) and (N, N),
// so a stone drawn there stays on the board. With a zero cell the result is still NO_POINT.
uint32_t CBoardGraphics::ClampPixelToPoint(PixelPoint& pixel) const {
  const int32_t n = BoardSize();
  const PixelPoint low = PointToPixel(1u << 16 | 1u);
  const PixelPoint high = PointToPixel(static_cast<uint32_t>(n) << 16 | static_cast<uint32_t>(n));
  pixel.x = std::clamp(pixel.x, low.x, high.x);
  pixel.y = std::clamp(pixel.y, low.y, high.y);
  return PixelToPoint(pixel);
}

PixelPoint CBoardGraphics::PointToPixel(uint32_t point) const {
  const uint32_t column = point >> 16, row = point & 0xFFFF;
  if (column >= uint32_t{NO_POINT} || row == uint32_t{NO_POINT}) return {-1, -1};
  // With the board's left edge at 32 and 30-pixel cells, column 4 gives 3 * 30 + 32 + 5 = 127;
  // PixelToPoint takes that back to (127 - 32 - 3) / 30 = 3, which is column 4.
  return {(static_cast<int32_t>(column) - 1) * m_rcCell.right + m_rcBoard.left + kStoneOrigin,
          (static_cast<int32_t>(row) - 1) * m_rcCell.bottom + m_rcBoard.top + kStoneOrigin};
}

// Only chooses the index: 1 means it changed, and the new pair still has to be loaded with
// LoadStoneSize. A 30-pixel cell gives (30 - 17) / 3 = 4, the 27-pixel stones; cells narrower than
// the smallest stone stay at index 0.
int CBoardGraphics::UpdateStoneSize() {
  const int32_t smallest = m_blackStones[0].IsLoaded() ? m_blackStones[0].Width() : kStoneSizes[0].bitmapSize;
  const int index = std::clamp((m_rcCell.right - smallest) / kCellPixelsPerStoneSize, 0, kStoneSizeCount - 1);
  if (index == m_nStoneSizeIndex) return 0;
  m_nStoneSizeIndex = index;
  return 1;
}

int CBoardGraphics::LoadStoneSize(int index) {
  if (index < 0 || index >= kStoneSizeCount) return 0;
  m_blackStones[index].LoadFromResource(kStoneSizes[index].black);
  m_whiteStones[index].LoadFromResource(kStoneSizes[index].white);
  return 1;
}
