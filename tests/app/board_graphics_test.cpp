/*
 * Tests the board view's geometry and the bitmap classes that supply its pictures. The geometry
 * tests set the board size through SizeGuard and compare cell sizes, the board rectangle, pixel
 * and point conversion and the choice of stone size with values worked out here. The bitmap tests
 * write small files under the names the loader looks for, or build canvases in memory, and check
 * loading, refusal, resizing and copying.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/core/BoardGraphics.h"
#include "app/core/DibBitmap.h"
#include "platform/core/bmp8.h"

namespace {

int32_t g_size = 19;
int32_t TestBoardSize() { return g_size; }

// The destructor removes the size source even when an ASSERT leaves the test early, so one test's
// board size does not reach the next.
struct SizeGuard {
  explicit SizeGuard(int32_t n) {
    g_size = n;
    CBoardGraphics::SetBoardSizeSource(&TestBoardSize);
  }
  ~SizeGuard() { CBoardGraphics::SetBoardSizeSource(nullptr); }
};

// Client areas of the board view for the three window size classes
// (640 x 480, 800 x 600, 1024 x 768 frames, less move list and bars).
struct Area {
  int32_t width, height;
};
constexpr Area kAreas[] = {{456, 380}, {592, 500}, {768, 668}};

TEST(BoardGraphics, PixelsAndPointsAgreeOnEverySizeAndWindowClass) {
  for (int32_t n : {9, 13, 19}) {
    SizeGuard guard(n);
    for (const Area& a : kAreas) {
      CBoardGraphics g;
      // 17 pixels of the height are kept free. For 456 x 380 this gives 363, and on 19 lines a
      // cell of 363 / 21 = 17 and a board 19 * 17 + 6 = 329 wide.
      const int32_t available = std::min(a.width, a.height - 17);
      const int32_t c = g.SetCellSize(available);
      ASSERT_EQ(c, available / (n + 2));
      g.PlaceBoard({0, 0, a.width, a.height});
      const PixelRect& b = g.BoardRect();
      ASSERT_EQ(b.width(), n * c + 6);
      // Each half is rounded down by itself: 456 / 2 - 329 / 2 is 228 - 164 = 64. Halving the
      // difference instead would give 63.
      ASSERT_EQ(b.left, a.width / 2 - b.width() / 2);
      ASSERT_EQ(b.top, a.height / 2 - b.height() / 2);
      const std::string where = std::to_string(n) + "x" + std::to_string(n) + " in " + std::to_string(a.width);
      for (int32_t col = 1; col <= n; ++col) {
        for (int32_t row = 1; row <= n; ++row) {
          // A point carries its column in the high 16 bits and its row in the low 16.
          const uint32_t p = static_cast<uint32_t>(col) << 16 | static_cast<uint32_t>(row);
          const PixelPoint o = g.PointToPixel(p);
          // The first cell starts 3 pixels inside the board edge, and a stone's pixel lies 2
          // further in, hence the 5.
          ASSERT_EQ(o.x, b.left + 5 + (col - 1) * c) << where;
          ASSERT_EQ(o.y, b.top + 5 + (row - 1) * c) << where;
          ASSERT_EQ(g.PixelToPoint(o), p) << where;
          // The whole cell maps to its point: first and last pixel.
          const int32_t cl = b.left + 3 + (col - 1) * c, ct = b.top + 3 + (row - 1) * c;
          ASSERT_EQ(g.PixelToPoint({cl, ct}), p) << where;
          ASSERT_EQ(g.PixelToPoint({cl + c - 1, ct + c - 1}), p) << where;
          // The grid intersection lies in the cell too.
          ASSERT_EQ(g.PixelToPoint({b.left + 3 + c / 2 + (col - 1) * c, b.top + 3 + c / 2 + (row - 1) * c}), p);
        }
      }
      const uint32_t top_left = 1u << 16 | 1u;
      // The 3-pixel band left of and above the first cell maps to column / row 1.
      EXPECT_EQ(g.PixelToPoint({b.left, b.top}), top_left) << where;
      EXPECT_EQ(g.PixelToPoint({b.left + 2, b.top + 2}), top_left) << where;
      // The band right of column N and below row N maps to nothing.
      EXPECT_EQ(g.PixelToPoint({b.left + 3 + n * c, b.top + 10}), uint32_t{NO_POINT}) << where;
      EXPECT_EQ(g.PixelToPoint({b.left + 10, b.top + 3 + n * c}), uint32_t{NO_POINT}) << where;
      // Right and bottom edges are outside, left and top inside.
      EXPECT_EQ(g.PixelToPoint({b.right, b.top + 10}), uint32_t{NO_POINT}) << where;
      EXPECT_EQ(g.PixelToPoint({b.left + 10, b.bottom}), uint32_t{NO_POINT}) << where;
      EXPECT_EQ(g.PixelToPoint({b.left - 1, b.top + 10}), uint32_t{NO_POINT}) << where;
      // Clamping brings far pixels to the corner points.
      PixelPoint far{-1000, 100000};
      // Far left and far below gives column 1 and row n.
      EXPECT_EQ(g.ClampPixelToPoint(far), 1u << 16 | static_cast<uint32_t>(n)) << where;
      // The call also moves its argument to the pixel of the point it found.
      EXPECT_EQ(far, g.PointToPixel(1u << 16 | static_cast<uint32_t>(n)));
    }
  }
}

TEST(BoardGraphics, NoCellAndNoPoint) {
  SizeGuard guard(19);
  CBoardGraphics g;
  // 20 / (19 + 2) rounds down to 0, so there is no room for a cell; a negative size gives 0 too.
  EXPECT_EQ(g.SetCellSize(20), 0);
  EXPECT_EQ(g.SetCellSize(-5), 0);
  g.PlaceBoard({0, 0, 100, 100});
  // The range spans the middle of the area, where PlaceBoard centres the board. With a cell width
  // of 0, no pixel may be mapped to a point.
  for (int32_t x = 40; x < 60; ++x) EXPECT_EQ(g.PixelToPoint({x, 50}), uint32_t{NO_POINT});
  EXPECT_EQ(g.PointToPixel(NO_POINT << 16 | 3u), (PixelPoint{-1, -1}));
  EXPECT_EQ(g.PointToPixel(3u << 16 | NO_POINT), (PixelPoint{-1, -1}));
  EXPECT_EQ(g.PointToPixel(0xFFFFu << 16 | 3u), (PixelPoint{-1, -1}));
}

TEST(BoardGraphics, StoneSizeFollowsCellWidth) {
  SizeGuard guard(9);
  CBoardGraphics g;
  // The rows run in order on one object, so changed depends on the row before: the first 20 moves
  // to index 1 and reports 1, the second reports 0. The last row drops from index 19 straight back
  // to 0.
  struct {
    int32_t cell;
    int index;
    int changed;
  } const cases[] = {{16, 0, 0}, {17, 0, 0}, {19, 0, 0}, {20, 1, 1}, {20, 1, 0}, {22, 1, 0},
                     {23, 2, 1}, {73, 18, 1}, {74, 19, 1}, {76, 19, 0}, {80, 19, 0}, {5, 0, 1}};
  for (const auto& c : cases) {
    // On 9 lines the space is divided by 9 + 2, so a multiple of 11 gives exactly the wanted cell
    // width.
    g.SetCellSize(c.cell * 11);
    ASSERT_EQ(g.CellWidth(), c.cell);
    EXPECT_EQ(g.UpdateStoneSize(), c.changed) << c.cell;
    EXPECT_EQ(g.StoneSizeIndex(), c.index) << c.cell;
  }
  // The valid indexes end at 19, so the values just outside on both sides are refused.
  EXPECT_EQ(g.LoadStoneSize(20), 0);
  EXPECT_EQ(g.LoadStoneSize(-1), 0);
}

TEST(BoardGraphics, BoardBitmapBySizeClass) {
  // The limit is inclusive: 640 still takes the small board and 641 the next one.
  EXPECT_EQ(BoardBitmapIndexForFrameWidth(640), 0);
  EXPECT_EQ(BoardBitmapIndexForFrameWidth(641), 1);
  EXPECT_EQ(BoardBitmapIndexForFrameWidth(800), 1);
  EXPECT_EQ(BoardBitmapIndexForFrameWidth(1024), 2);
}

// ---- bitmap files ----

std::vector<uint8_t> good_file(int32_t w, int32_t h) {
  Canvas8 c(w, h);
  // Every entry and pixel can be worked out from its place: entry 10 is (10, 0, 245), and the
  // pixel at (4, 2) is 4 + 7 * 2 = 18.
  for (int i = 0; i < 256; ++i) c.colours()[i] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) c.set(x, y, static_cast<uint8_t>(x + 7 * y));
  return encode_bmp8(c);
}

void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(name.c_str(), "wb");
  // ASSERT returns from this helper only, so the calling test goes on after a failure.
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

TEST(DibBitmap, LoadsAFileOnceAndKeepsItsPixels) {
  const uint32_t id = 9001;
  write_file(bitmap_file_name(id), good_file(5, 3));
  CDibBitmap b;
  ASSERT_EQ(b.LoadFromResource(id), 1);
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(b.LoadedId(), id);
  EXPECT_EQ(b.Picture().at(4, 2), 4 + 14);
  EXPECT_EQ(b.Picture().colours()[10], (PaletteEntry{10, 0, 245}));
  // A second load of the same id does not read the file again.
  std::remove(bitmap_file_name(id).c_str());
  EXPECT_EQ(b.LoadFromResource(id), 1);
  EXPECT_EQ(b.Width(), 5);
  // The file for the other id does not exist. The failed load also drops the picture held so far,
  // so the object ends up empty.
  EXPECT_THROW(b.LoadFromResource(id + 1), ResourceError);
  EXPECT_FALSE(b.IsLoaded());
  EXPECT_EQ(b.LoadedId(), 0u);
}

// The file checks themselves are the platform's (tests/platform/bmp8_test);
// here only that a bad file reaches the caller as the resource error.
TEST(DibBitmap, BadFilesAreRejected) {
  std::vector<uint8_t> bad_type = good_file(7, 5);
  bad_type[0] = 'X';
  std::vector<uint8_t> cut = good_file(7, 5);
  // Cuts into the pixel data at the end of the file and leaves the headers whole.
  cut.resize(cut.size() - 10);
  for (const auto& bytes : {bad_type, cut, std::vector<uint8_t>{}}) {
    write_file(bitmap_file_name(9100), bytes);
    CDibBitmap b;
    EXPECT_THROW(b.LoadFromResource(9100), ResourceError);
    EXPECT_FALSE(b.IsLoaded());
  }
  std::remove(bitmap_file_name(9100).c_str());
}

TEST(DibBitmap, PackedDibFromMemory) {
  std::vector<uint8_t> file = good_file(3, 3);
  CDibBitmap b;
  // A packed DIB is a BMP file without its 14-byte file header.
  ASSERT_EQ(b.CreateFromPackedDib(file.data() + 14, file.size() - 14), 1);
  EXPECT_EQ(b.Picture().at(2, 1), 2 + 7);
  // 100 bytes cannot hold even the colour table, since 256 entries of 4 bytes take 1024.
  EXPECT_THROW(b.CreateFromPackedDib(file.data() + 14, 100), ResourceError);
  EXPECT_THROW(b.CreateFromPackedDib(nullptr, 0), ResourceError);
}

TEST(DibCanvas, SizesColoursAndCopies) {
  CDibCanvas c(100, 100);
  ASSERT_EQ(c.CreateBlank(), 1);
  EXPECT_EQ(c.Header().biSizeImage, 100u * 100u);
  EXPECT_EQ(c.Colours()[5], (PaletteEntry{}));
  EXPECT_EQ(c.SetColourEntry({1, 2, 3}, 5), 1);
  EXPECT_EQ(c.SetColourEntry({1, 2, 3}, 256), 0);
  EXPECT_EQ(c.Resize(0, 10), 0);
  EXPECT_EQ(c.Resize(7, 3), 1);
  EXPECT_EQ(c.Header().biWidth, 7);
  // Rows are padded to a multiple of 4 bytes, so a width of 7 takes 8; the width of 100 above
  // needed no padding.
  EXPECT_EQ(c.Header().biSizeImage, 8u * 3u);
  EXPECT_EQ(c.Colours()[5], (PaletteEntry{1, 2, 3}));  // kept over a resize
  c.Fill(9);
  EXPECT_EQ(c.Resize(7, 3), 1);
  EXPECT_EQ(c.Picture().at(6, 2), 9);  // unchanged size keeps the pixels

  CDibCanvas src(4, 4);
  src.CreateBlank();
  for (int i = 0; i < 256; ++i) src.SetColourEntry({static_cast<uint8_t>(i), 1, 1}, i);
  // A run that would pass entry 255 is cut.
  EXPECT_EQ(c.CopyColourEntries(src, 250, 10, 32), 1);
  EXPECT_EQ(c.Colours()[10].r, 250);
  EXPECT_EQ(c.Colours()[15].r, 255);
  EXPECT_EQ(c.Colours()[16], (PaletteEntry{}));
  // Here the target runs out first: entries 250 to 255 receive 160 to 165.
  EXPECT_EQ(c.CopyColourEntries(src, 160, 250, 32), 1);
  EXPECT_EQ(c.Colours()[255].r, 165);
  EXPECT_EQ(c.CopyColourTable(src), 1);
  EXPECT_EQ(c.Colours()[200].r, 200);
  EXPECT_EQ(c.BuildPalette(), 1);
  // ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(c.Palette(), nullptr);
  EXPECT_EQ(c.Palette()->entries[200].r, 200);

  // A 1:1 tile copy onto the canvas is an exact byte copy, through the class.
  CDibCanvas big(10, 10);
  big.CreateBlank();
  // Gives the 16 pixels the distinct values 1 to 16, so a shifted copy or swapped axes would show.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.Picture().set(x, y, static_cast<uint8_t>(x * 4 + y + 1));
  EXPECT_EQ(big.StretchCopy(src, {0, 0, 4, 4}, {3, 2, 7, 6}), 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(big.Picture().at(3 + x, 2 + y), src.Picture().at(x, y));
  // The target starts at x = 11 on a canvas 10 wide, so nothing is visible and the call reports 0.
  EXPECT_EQ(big.KeyedCopy(src, {0, 0, 4, 4}, {11, 0, 15, 4}, TRANSPARENT_INDEX, 0, 0), 0);
}

}  // namespace
