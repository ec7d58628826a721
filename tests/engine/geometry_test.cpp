/*
 * Checks the tables and point arithmetic that depend on the board size, together with point names,
 * coordinate parsing and the random generator. Each geometry test calls fresh_board, which sets
 * the size values and fills the tables, and then compares chosen points with values worked out by
 * hand. Points are row * stride + column with a stride of size + 1, so the expected numbers hold
 * only for the size set just before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "engine/position/Misc.h"
#include "tests/engine/engine_fixture.h"
#include "engine/ground/sinks.h"

TEST(BoardGeometry, SizeValuesAndPointNames) {
  struct Case {
    int size, first, last, bisect;
    int32_t point;
    const char* name;
  } cases[] = {
      {19, 21, 399, 10, 21, "A19"}, {19, 21, 399, 10, 399, "T1"}, {19, 21, 399, 10, 29, "J19"},
      {19, 21, 399, 10, 0, "PAS"},  {19, 21, 399, 10, -1, "MKR"}, {19, 21, 399, 10, 40, "!?(40)"},
      {9, 11, 99, 5, 99, "J1"},     {9, 11, 99, 5, 11, "A9"},     {13, 15, 195, 7, 195, "N1"},
      {13, 15, 195, 7, 400, "!?(400)"},
  };
  for (const Case& c : cases) {
    fresh_board(c.size);
    EXPECT_EQ(first_point, c.first);
    EXPECT_EQ(last_point, c.last);
    EXPECT_EQ(bisect, c.bisect);
    EXPECT_STREQ(point_name(c.point), c.name) << c.size << " " << c.point;
  }
}

TEST(BoardGeometry, PointNameFitsAnyInteger) {
  fresh_board(19);
  // The longest name there is: 15 characters, so the buffer needs 16 with the terminator.
  EXPECT_STREQ(point_name(INT_MIN), "!?(-2147483648)");
  EXPECT_STREQ(point_name(INT_MAX), "!?(2147483647)");
}

TEST(BoardGeometry, FrameLinesAndEdgeWeights) {
  for (int size : {9, 13, 19}) {
    fresh_board(size);
    for (int p = 0; p < BOARD_CELLS; ++p) {
      const int x = p % stride, y = p / stride;
      const bool on = x >= 1 && x <= size && y >= 1 && y <= size;
      ASSERT_EQ(BD[p], on ? EMPTY : OFFBOARD) << p;
      ASSERT_EQ(MNQBD[p] != 0, on) << p;
    }
  }
  fresh_board(9);
  EXPECT_EQ(MNQBD[55], 5);
  EXPECT_EQ(CLBD[55], 0);
  for (int p : {11, 12, 21, 22}) EXPECT_EQ(WFA[p], 80) << p;
  EXPECT_EQ(WFA[13], 50);
  EXPECT_EQ(WFA[pt(3, 3)], 30);
  EXPECT_EQ(WFA[pt(4, 4)], 20);
  EXPECT_EQ(WFA[55], 10);
  EXPECT_EQ(MAXQ[pt(1, 5)], 5);
}

TEST(BoardGeometry, QuadrantsAfterSizeChange) {
  fresh_board(19);
  uint8_t first19[BOARD_CELLS];
  std::memcpy(first19, CLBD, sizeof CLBD);
  EXPECT_EQ(CLBD[pt(12, 12)], 1);
  EXPECT_EQ(CLBD[pt(8, 19)], 2);
  EXPECT_EQ(CLBD[pt(19, 1)], 3);
  EXPECT_EQ(CLBD[pt(1, 1)], 4);
  for (int line : {9, 10, 11}) {
    EXPECT_EQ(CLBD[pt(line, 1)], 0);
    EXPECT_EQ(CLBD[pt(3, line)], 0);
  }
  fresh_board(9);
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(CLBD[pt(5, i)], 0) << i;
    EXPECT_EQ(CLBD[pt(i, 5)], 0) << i;
  }
  EXPECT_EQ(CLBD[pt(4, 4)], 4);
  EXPECT_EQ(CLBD[pt(6, 6)], 1);
  fresh_board(19);
  EXPECT_EQ(std::memcmp(first19, CLBD, sizeof CLBD), 0);
}

// The two symmetry tables number their symmetries differently: the half turn is 2 in TWIST but 6
// in symmetry_table, and the transposition is 4 in TWIST but 1 there. An index must not be carried
// from one to the other.
TEST(BoardGeometry, OffsetTwistAndSymmetryTables) {
  fresh_board(19);
  const int S = stride;
  const int32_t orth[4] = {1, -1, -S, S};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(nb_offsets[i], orth[i]);
  EXPECT_EQ(nb_offsets[12], 2 * S + 1);
  EXPECT_EQ(nb_offsets[31], -3 * S - 1);
  EXPECT_EQ(nb_offsets_b[20], 2 * S + 2);
  EXPECT_EQ(nb_offsets_b[24], 0);
  EXPECT_EQ(ring_path_offsets[23][5], 2 * S + 1);
  EXPECT_EQ(ring_path_offsets[8][1], 0);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(TWIST[t][40], 0) << t;
  EXPECT_EQ(TWIST[0][43], 3);
  // Cell (dx 1, dy 2) under every symmetry.
  const int i = (2 + 4) * 9 + (1 + 4);
  const int32_t want[8] = {1 + 2 * S, 2 - S, -(1 + 2 * S), S - 2, S + 2, 1 - 2 * S, -(S + 2), 2 * S - 1};
  for (int t = 0; t < 8; ++t) EXPECT_EQ(TWIST[t][i], want[t]) << t;
  for (int x = 1; x <= 19; ++x)
    for (int y = 1; y <= 19; ++y) {
      EXPECT_EQ(symmetry_table[x][y][6], pt(S - x, S - y));
      EXPECT_EQ(symmetry_table[x][y][1], pt(y, x));
      for (int t = 0; t < 8; ++t) EXPECT_NE(MNQBD[symmetry_table[x][y][t]], 0);
    }
}

TEST(BoardGeometry, RandomGeneratorRangeAndSeeds) {
  engine_srand(0);
  const int32_t a = engine_rand();
  engine_srand(1);
  const int32_t b = engine_rand();
  EXPECT_NE(a, b);
  engine_srand(1);
  EXPECT_EQ(engine_rand(), b);
  int32_t lo = 32767, hi = 0;
  // The draws follow from seed 1, so the run is the same each time, and both ends of the range
  // must turn up in it.
  for (int i = 0; i < 100000; ++i) {
    const int32_t r = engine_rand();
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 32767);
}

TEST(BoardGeometry, ParseCoord) {
  fresh_board(19);
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {
      {"A19", 21},   {"a19", 21},   {"T1", 399},   {"J10", pt(9, 10)}, {"I10", pt(9, 10)},
      {"D4", pt(4, 16)}, {"PASS", 0}, {"pass", 0}, {"-", 0},         {"U1", -1},
      {"Z10", -1},   {"A0", -1},    {"A20", -1},   {"A", -1},          {"", -1},
      {"4D", -1},    {"A1234", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_coord(c.text), c.want) << c.text;
}
