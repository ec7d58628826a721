/*
 * Checks the 8-bit canvas: its memory layout, the plain and keyed rectangle copies with scaling
 * and clipping, and the search for the nearest colour. The copy table runs each case on a fresh
 * 8x6 background and compares every pixel with a formula, so writes outside the target rectangle
 * are caught too. S gives the source pixel a plain copy should deliver, and K turns it into the
 * result of a keyed copy. Coordinates count from the top, while memory holds the bottom row first,
 * which affects both scaling and the selection of pixels by phase and period.
 */
#include "platform/core/canvas8.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Source pixels other than the key hold 10 to 25, so an untouched destination pixel cannot pass
// for one of them.
constexpr uint8_t kBack = 5;  // destination pixels before a copy

// 4x4 source whose pixel (x, y) holds 10 + 4y + x, with two pixels keyed out.
Canvas8 make_source() {
  Canvas8 src(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.set(x, y, static_cast<uint8_t>(10 + 4 * y + x));
  // These replace the values 15 and 21; S repeats the same two positions and must be changed along
  // with them.
  src.set(1, 1, kTransparentIndex);
  src.set(3, 2, kTransparentIndex);
  return src;
}

// Computes the source pixel without reading the canvas, so the expected values don't depend on the
// code under test.
uint8_t S(int x, int y) {
  if ((x == 1 && y == 1) || (x == 3 && y == 2)) return kTransparentIndex;
  return static_cast<uint8_t>(10 + 4 * y + x);
}

struct CopyCase {
  const char* name;
  // Left, top, right, bottom, with right and bottom exclusive. The destination may reach outside
  // its picture.
  PixelRect src, dst;
  bool keyed;
  // Used by keyed copies only: a pixel is taken when its counter, starting at phase, is a multiple
  // of period.
  int32_t phase, period;
  // False when no part of the source or destination rectangle can be used. A keyed copy that
  // selects no pixel still returns true.
  bool result;
  // Expected destination pixel at (x, y) of the 8x6 destination.
  std::function<uint8_t(int, int)> expect;
};

// Keyed copies keep the background under key pixels.
uint8_t K(int x, int y) {
  uint8_t v = S(x, y);
  return v == kTransparentIndex ? kBack : v;
}

bool inside(int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; }

TEST(Canvas8, StrideIsRoundedToFourBytes) {
  // Widths round up to a multiple of 4, so 17 gives 20, and 328 stays as it is.
  for (auto [w, s] : {std::pair{0, 0}, {1, 4}, {4, 4}, {5, 8}, {17, 20}, {328, 328}, {443, 444}}) {
    Canvas8 c(w, 3);
    EXPECT_EQ(c.stride(), s) << w;
    EXPECT_EQ(c.byte_count(), static_cast<size_t>(s) * 3) << w;
  }
  Canvas8 c(5, 2);
  c.set(0, 0, 7);  // top row lives last in memory
  // The stride for width 5 is 8, so with two rows the top one starts at byte 8.
  EXPECT_EQ(c.bits()[8], 7);
  EXPECT_FALSE(c.resize(-1, 4));
  // The product, 10,000,000,000, does not fit in 32 bits, so a size check done in 32 bits could
  // let it through.
  EXPECT_FALSE(c.resize(100000, 100000));
  // The canvas was 5x2 before the refused sizes; it ends up empty rather than keeping its old
  // pixels.
  EXPECT_TRUE(c.empty());
}

TEST(Canvas8, CopyTable) {
  // Clipping moves the source along with the destination: at -2..2 the first two source columns
  // fall away, and column 0 shows source column 2. The plain copies expect S, not K, because they
  // copy the key index like any other value; half size, for example, lands on the key pixel (3, 2)
  // for destination (1, 1).
  const CopyCase cases[] = {
      {"one to one is exact", {0, 0, 4, 4}, {2, 1, 6, 5}, false, 0, 0, true,
       [](int x, int y) { return inside(x, y, 2, 1, 6, 5) ? S(x - 2, y - 1) : kBack; }},
      {"double size", {0, 0, 2, 2}, {0, 0, 4, 4}, false, 0, 0, true,
       [](int x, int y) { return inside(x, y, 0, 0, 4, 4) ? S(x / 2, y / 2) : kBack; }},
      // Half size: the accumulator fires on every second source pixel and,
      // counting rows from the bottom, on every second row.
      {"half size", {0, 0, 4, 4}, {0, 0, 2, 2}, false, 0, 0, true,
       [](int x, int y) { return inside(x, y, 0, 0, 2, 2) ? S(2 * x + 1, 2 * y) : kBack; }},
      {"hangs over the right edge", {0, 0, 4, 4}, {6, 0, 10, 4}, false, 0, 0, true,
       [](int x, int y) { return inside(x, y, 6, 0, 8, 4) ? S(x - 6, y) : kBack; }},
      {"hangs over the left edge", {0, 0, 4, 4}, {-2, 0, 2, 4}, false, 0, 0, true,
       [](int x, int y) { return inside(x, y, 0, 0, 2, 4) ? S(x + 2, y) : kBack; }},
      {"hangs over the top edge", {0, 0, 4, 4}, {0, -2, 4, 2}, false, 0, 0, true,
       [](int x, int y) { return inside(x, y, 0, 0, 4, 2) ? S(x, y + 2) : kBack; }},
      {"hangs over the bottom edge", {0, 0, 4, 4}, {0, 4, 4, 8}, false, 0, 0, true,
       [](int x, int y) { return inside(x, y, 0, 4, 4, 6) ? S(x, y - 4) : kBack; }},
      {"entirely right of the picture", {0, 0, 4, 4}, {9, 0, 12, 4}, false, 0, 0, false,
       [](int, int) { return kBack; }},
      {"entirely above the picture", {0, 0, 4, 4}, {0, -6, 4, -1}, false, 0, 0, false,
       [](int, int) { return kBack; }},
      {"empty source", {2, 2, 2, 4}, {0, 0, 4, 4}, false, 0, 0, false, [](int, int) { return kBack; }},
      {"source outside its picture", {5, 0, 8, 4}, {0, 0, 4, 4}, false, 0, 0, false,
       [](int, int) { return kBack; }},
      {"keyed one to one", {0, 0, 4, 4}, {0, 0, 4, 4}, true, 0, 0, true,
       [](int x, int y) { return inside(x, y, 0, 0, 4, 4) ? K(x, y) : kBack; }},
      {"keyed double size", {0, 0, 4, 4}, {0, 0, 8, 8}, true, 0, 0, true,
       [](int x, int y) { return K(x / 2, y / 2); }},
      // The counter runs over source pixels in memory order: bottom row first.
      {"keyed every second pixel", {0, 0, 4, 4}, {0, 0, 4, 4}, true, 1, 2, true,
       [](int x, int y) {
         if (!inside(x, y, 0, 0, 4, 4)) return kBack;
         // With phase 1 the bottom-left pixel counts 1 and is skipped, and its right neighbour
         // counts 2 and is taken. Key pixels advance the counter as well, though they draw
         // nothing.
         const int counter = 1 + (3 - y) * 4 + x;
         return counter % 2 == 0 ? K(x, y) : kBack;
       }},
      {"keyed with period 0 selects nothing", {0, 0, 4, 4}, {0, 0, 4, 4}, true, 3, 0, true,
       [](int, int) { return kBack; }},
      {"phase and period ignored when scaling", {0, 0, 4, 4}, {0, 0, 8, 8}, true, 1, 2, true,
       [](int x, int y) { return K(x / 2, y / 2); }},
  };
  const Canvas8 src = make_source();
  for (const CopyCase& c : cases) {
    Canvas8 dst(8, 6);
    dst.fill(kBack);
    const bool r = c.keyed ? keyed_copy(dst, src, c.src, c.dst, kTransparentIndex, c.phase, c.period)
                           : stretch_copy(dst, src, c.src, c.dst);
    EXPECT_EQ(r, c.result) << c.name;
    // Stops at the first wrong pixel, so that one bad case doesn't print dozens of failures.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.at(x, y), c.expect(x, y)) << c.name << " at " << x << "," << y;
  }
}

// A wide stretch whose step would overflow 32-bit arithmetic.
TEST(Canvas8, WideStretchDoesNotOverflow) {
  Canvas8 src(2, 1);
  src.set(0, 0, 1);
  src.set(1, 0, 2);
  Canvas8 dst(5000, 1);
  ASSERT_TRUE(stretch_copy(dst, src, {0, 0, 2, 1}, {0, 0, 5000, 1}));
  // Each source pixel covers 2500 destination pixels, so the value must change exactly between
  // 2499 and 2500.
  EXPECT_EQ(dst.at(0, 0), 1);
  EXPECT_EQ(dst.at(2499, 0), 1);
  EXPECT_EQ(dst.at(2500, 0), 2);
  EXPECT_EQ(dst.at(4999, 0), 2);
  // A destination far past the right edge trims its source in proportion.
  dst.fill(0);
  // Only half of the 10000 columns fit, which leaves one of the two source pixels. It covers 5000
  // columns, so even the last visible one shows 1 and not 2.
  ASSERT_TRUE(stretch_copy(dst, src, {0, 0, 2, 1}, {0, 0, 10000, 1}));
  EXPECT_EQ(dst.at(4999, 0), 1);
}

TEST(Canvas8, NearestIndexSkipsTransparent) {
  Canvas8 c(1, 1);
  c.colours()[kTransparentIndex] = {0, 255, 0};
  c.colours()[7] = {0, 200, 0};
  c.colours()[8] = {255, 255, 255};
  // The key's colour matches exactly but has to be passed over: a pixel given that index would
  // disappear in a keyed copy. Index 7 is the next best, 55 away in green.
  EXPECT_EQ(c.nearest_index(0, 255, 0), 7);
  EXPECT_EQ(c.nearest_index(250, 250, 250), 8);
}

}  // namespace
