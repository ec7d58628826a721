// The pictures that the build copies beside the program: sizes, the shared
// colour table and the transparent index where the view relies on them.
#include <gtest/gtest.h>

#include <string>

#include "app/core/BoardGraphics.h"
#include "app/core/DibBitmap.h"
#include "platform/core/bmp8.h"
#include "res/resource.h"

namespace {

// A failed read is recorded with the reader's message and the test goes on with the canvas as it
// is. ASSERT_TRUE is not possible here, because it needs a function returning void.
Canvas8 load(const std::string& name) {
  Canvas8 c;
  std::string error;
  EXPECT_TRUE(read_bmp8(name, c, error)) << error;
  return c;
}

// The comparison adds 1 for a match and 0 otherwise.
int count_index(const Canvas8& c, int index) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.at(x, y) == index;
  return n;
}

enum Keyed { kPlain, kKeyed };

struct Expect {
  std::string name;
  int32_t width, height;
  Keyed keyed;  // keyed pictures have transparent pixels, plain ones none
};

std::vector<Expect> expected_files() {
  std::vector<Expect> v = {
      {bitmap_file_name(IDB_COLOUR_TABLE), 3, 3, kPlain},
      {bitmap_file_name(IDB_BOARD_SMALL), 328, 328, kPlain},
      {bitmap_file_name(IDB_BOARD_MEDIUM), 443, 443, kPlain},
      {bitmap_file_name(IDB_BOARD_LARGE), 614, 614, kPlain},
      {bitmap_file_name(IDB_BIG_BLACK), 59, 59, kKeyed},
      {bitmap_file_name(IDB_BIG_WHITE), 59, 59, kKeyed},
      {bitmap_file_name(IDB_BACKDROP), 128, 128, kPlain},
      {bitmap_file_name(IDB_TITLE), 248, 84, kPlain},
      {bitmap_file_name(IDB_SIDE_BLACK), 144, 144, kPlain},
      {bitmap_file_name(IDB_SIDE_WHITE), 144, 144, kPlain},
      {bitmap_file_name(IDB_PLAYER_COMPUTER), 144, 144, kPlain},
      {bitmap_file_name(IDB_PLAYER_HUMAN), 144, 144, kPlain},
      {bitmap_file_name(IDR_MAINFRAME), 11 * 32, 30, kKeyed},
      {bitmap_file_name(IDR_PAUSEBAR), 12 * 32, 30, kKeyed},
      {bitmap_file_name(IDR_PLAYBAR), 12 * 32, 30, kKeyed},
      {bitmap_file_name(IDR_SETUPBAR), 6 * 34, 34, kKeyed},
      {cursor_file_name(IDCUR_BLACK), kCursorSize, kCursorSize, kKeyed},
      {cursor_file_name(IDCUR_WHITE), kCursorSize, kCursorSize, kKeyed},
      {icon_file_name(IDI_MAINFRAME), 48, 48, kKeyed},
  };
  // Stone sizes come from the program's own table, so this checks that the files and StoneSizeAt
  // agree.
  for (int i = 0; i < kStoneSizeCount; ++i) {
    const StoneSize& s = StoneSizeAt(i);
    v.push_back({bitmap_file_name(s.black), s.bitmapSize, s.bitmapSize, kKeyed});
    v.push_back({bitmap_file_name(s.white), s.bitmapSize, s.bitmapSize, kKeyed});
  }
  // The same lengths as the three board pictures above: each label strip runs along a whole board
  // edge and is 17 pixels across.
  const int lengths[3] = {328, 443, 614};
  for (int b = 0; b < 3; ++b)
    for (int n = 0; n < 3; ++n) {
      // The middle index picks the direction: 0 is a horizontal strip, 1 a vertical one with width
      // and height swapped. The loops add 3 * 3 * 2 = 18 strips.
      v.push_back({bitmap_file_name(kLabelStripBitmaps[b][0][n]), lengths[b], 17, kKeyed});
      v.push_back({bitmap_file_name(kLabelStripBitmaps[b][1][n]), 17, lengths[b], kKeyed});
    }
  return v;
}

TEST(BitmapFiles, SizesSharedColoursAndTransparency) {
  const Canvas8 table = load(bitmap_file_name(IDB_COLOUR_TABLE));
  EXPECT_EQ(table.colours()[TRANSPARENT_INDEX], (PaletteEntry{0, 255, 0}));
  // No other entry may be the same pure green, so within the shared table that colour belongs to
  // the transparent index alone.
  for (int i = 0; i < 256; ++i) {
    if (i != TRANSPARENT_INDEX) {
      EXPECT_NE(table.colours()[i], (PaletteEntry{0, 255, 0})) << i;
    }
  }
  for (const Expect& e : expected_files()) {
    const Canvas8 c = load(e.name);
    EXPECT_EQ(c.width(), e.width) << e.name;
    EXPECT_EQ(c.height(), e.height) << e.name;
    // Compared inside EXPECT_TRUE, so a failure names the file instead of printing two whole
    // colour tables.
    EXPECT_TRUE(c.colours() == table.colours()) << e.name << " has its own colours";
    const int transparent = count_index(c, TRANSPARENT_INDEX);
    if (e.keyed == kPlain) {
      EXPECT_EQ(transparent, 0) << e.name;
    } else {
      // A keyed picture needs both kinds of pixel: one with no transparent pixel fails here, and
      // one that is transparent throughout fails the next check.
      EXPECT_GT(transparent, 0) << e.name;
      EXPECT_LT(transparent, c.width() * c.height()) << e.name;
    }
  }
  // The splash has its own colours.
  const Canvas8 splash = load(bitmap_file_name(IDB_SPLASH));
  // Only the size is checked, and the splash is absent from expected_files, because the
  // shared-colour check there would not hold for it.
  EXPECT_EQ(splash.width(), 640);
  EXPECT_EQ(splash.height(), 480);
  // The backdrop keeps to entries 160..191, which the view copies from it.
  const Canvas8 backdrop = load(bitmap_file_name(IDB_BACKDROP));
  for (int y = 0; y < backdrop.height(); ++y)
    for (int x = 0; x < backdrop.width(); ++x) {
      // ASSERT stops at the first bad pixel; EXPECT could report two failures for each of the 128
      // * 128 pixels.
      ASSERT_GE(backdrop.at(x, y), 160);
      ASSERT_LE(backdrop.at(x, y), 191);
    }
}

// The sum runs from 0 to 765, so the limits 3 * 90 and 3 * 180 used below stand for an average
// channel of 90 and 180.
int brightness(PaletteEntry c) { return c.r + c.g + c.b; }

TEST(BitmapFiles, StonesSitOnTheirDiscs) {
  for (int i = 0; i < kStoneSizeCount; ++i) {
    const StoneSize& s = StoneSizeAt(i);
    const Canvas8 black = load(bitmap_file_name(s.black)), white = load(bitmap_file_name(s.white));
    // The disc starts at the picture's top left, and the picture may be larger than the disc. With
    // d = 17 the centre c is 8, and columns and rows 0 to 16 must be opaque.
    const int d = s.discDiameter, c = d / 2, last = s.bitmapSize - 1;
    for (const Canvas8* p : {&black, &white}) {
      // The disc fills the row through its centre from the left edge; the
      // corners away from the shadow are outside it.
      for (int x = 0; x < d; ++x) EXPECT_NE(p->at(x, c), TRANSPARENT_INDEX) << i << " x " << x;
      for (int y = 0; y < d; ++y) EXPECT_NE(p->at(c, y), TRANSPARENT_INDEX) << i << " y " << y;
      EXPECT_EQ(p->at(0, 0), TRANSPARENT_INDEX) << i;
      EXPECT_EQ(p->at(last, 0), TRANSPARENT_INDEX) << i;
      // The bottom right corner is left out, as the shadow falls on that side.
      EXPECT_EQ(p->at(0, last), TRANSPARENT_INDEX) << i;
    }
    // The centre pixel alone tells the colours apart, which would catch black and white files that
    // were swapped.
    EXPECT_LT(brightness(black.colour_at(c, c)), 3 * 90) << i;
    EXPECT_GT(brightness(white.colour_at(c, c)), 3 * 180) << i;
  }
}

TEST(BitmapFiles, EveryLabelCellHasText) {
  // Indexed by n like the strips: the number of labels along the edge for each board size.
  const int sizes[3] = {9, 13, 19};
  for (int b = 0; b < 3; ++b)
    for (int n = 0; n < 3; ++n)
      for (int side = 0; side < 2; ++side) {
        const std::string name = bitmap_file_name(kLabelStripBitmaps[b][side][n]);
        const Canvas8 c = load(name);
        // The strip's long side, which the cells divide; the other side is the 17 pixels that t
        // runs over.
        const int len = side == 0 ? c.width() : c.height();
        for (int k = 0; k < sizes[n]; ++k) {
          int ink = 0;
          // Multiplying before dividing makes one cell's end the next one's start, so rounding
          // leaves no gaps. For 328 pixels and 9 cells, cell 0 covers 0 to 35, cell 1 covers 36 to
          // 71 and cell 8 covers 291 to 327.
          for (int a = len * k / sizes[n]; a < len * (k + 1) / sizes[n]; ++a)
            for (int t = 0; t < 17; ++t) ink += (side == 0 ? c.at(a, t) : c.at(t, a)) != TRANSPARENT_INDEX;
          // More than 8 pixels are wanted, so a few stray ones do not count as a label.
          EXPECT_GT(ink, 8) << name << " cell " << k;
        }
      }
}

TEST(BitmapFiles, BoardGraphicsLoadsEverything) {
  CBoardGraphics g;
  ASSERT_EQ(g.LoadBitmaps(), 1);
  EXPECT_EQ(g.BoardBitmap(0).Width(), 328);
  EXPECT_EQ(g.BoardBitmap(2).Width(), 614);
  EXPECT_EQ(g.BigStone(1).Width(), 59);
  EXPECT_EQ(g.Stone(1, 0).Width(), 17);
  // LoadBitmaps brings in stone size 0 but not size 19; the loop below loads each size through
  // LoadStoneSize before it looks at the stone.
  EXPECT_FALSE(g.Stone(2, 19).IsLoaded());
  for (int i = 0; i < kStoneSizeCount; ++i) {
    ASSERT_EQ(g.LoadStoneSize(i), 1);
    EXPECT_EQ(g.Stone(2, i).Width(), StoneSizeAt(i).bitmapSize);
  }
}

}  // namespace
