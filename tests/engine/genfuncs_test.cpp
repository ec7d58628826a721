/*
 * Checks the helpers a move search relies on: the candidate budget and time for a move, the curve
 * lookup, the line, neighbour and corner geometry, and the texts of the diagnostics. The tests set
 * the engine's globals directly and call one helper at a time, so each has to put back what it
 * changed or build a fresh 19x19 board before the next test. The geometry helpers are also
 * compared with the boards that fresh_board fills, and alert_capture collects the messages that
 * the checks assert on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>

#include "engine/position/Armies.h"
#include "engine/choice/Genfuncs.h"
#include "tests/engine/engine_fixture.h"
#include "engine/boards.h"
#include "engine/ground/sinks.h"
#include "tests/support/alert_capture.h"

namespace {

// The rows give the top and bottom level of each band, so a boundary shifted by one fails: 95
// still gives 32 and 94 gives 30. The budget is not monotonic, as level 110 gets 100 and level 100
// gets 1000.
TEST(Genfuncs, MaxMovesToTryFollowsPlayLevel) {
  struct Case {
    int32_t level, budget;
  } cases[] = {{110, 100}, {100, 1000}, {99, 32}, {95, 32}, {94, 30}, {70, 30}, {69, 25},
               {50, 25},   {49, 20},    {30, 20}, {29, 15}, {20, 15}, {19, 10}, {10, 10},
               {9, 5},     {5, 5},      {4, 1},   {0, 1}};
  const int32_t saved = play_level;
  for (const Case& c : cases) {
    play_level = c.level;
    // A value no level yields, so a row that set_maxmovestotry failed to handle would show.
    maxmovestotry = -7;
    set_maxmovestotry();
    EXPECT_EQ(maxmovestotry, c.budget) << "level " << c.level;
  }
  // Levels no row names keep the budget they had.
  play_level = 105;
  maxmovestotry = 77;
  set_maxmovestotry();
  EXPECT_EQ(maxmovestotry, 77);
  play_level = saved;
  set_maxmovestotry();
}

// The time is what remains of 3600 divided by the moves expected to be left, less 5. At move 1
// that is 3600 / 126 = 28, less 5; at move 300 the divisor stops at 2, giving 1800 - 5. The
// expected figures are pinned at level 100, hence the check on play_level.
TEST(Genfuncs, TimeForMove) {
  const int32_t saved_used = engine_time_used, saved_move = movenumber;
  engine_time_used = 0;
  movenumber = 1;
  EXPECT_EQ(play_level, 100);
  EXPECT_EQ(time_for_move(), 23);  // 3600 / 126 - 5
  movenumber = 300;                // 126 - 150 moves left: at least 2
  EXPECT_EQ(time_for_move(), 1795);
  engine_time_used = 3700;  // over the limit: truncates toward zero
  movenumber = 1;
  // -100 / 126 truncates to 0, so the result is -5; rounding down would give -6.
  EXPECT_EQ(time_for_move(), -100 / 126 - 5);
  engine_time_used = saved_used;
  movenumber = saved_move;
}

// The table holds 16 x values followed by their 16 y values, and values between two x are
// interpolated in integers. For v = 25 that is 100 + (50 - 100) * 5 / 10 = 75; for v = 149 it is
// 127 + 7 * 9 / 10 = 133.
TEST(Genfuncs, LookupCurve) {
  // x: 0, 10, 20, ... 150; y: 0, 100, 100, 50, then rising by 7.
  int32_t t[32];
  for (int i = 0; i < 16; i++) t[i] = 10 * i;
  t[16] = 0;
  t[17] = 100;
  t[18] = 100;
  t[19] = 50;
  for (int i = 4; i < 16; i++) t[16 + i] = 50 + 7 * (i - 3);
  struct Case {
    int32_t v, y;
  } cases[] = {
      {0, 0},      {5, 50},  {10, 100}, {15, 100}, {20, 100}, {25, 75},
      {29, 55},    {30, 50}, {31, 50},  // 50 + 7 / 10 truncates
      {149, 133},  {150, 134},           // v equal to the last x gives the last y
      {151, 134},  {100000, 134},        // beyond the table: the last y, nothing read past it
  };
  for (const Case& c : cases) EXPECT_EQ(lookup_curve(t, c.v), c.y) << "v = " << c.v;
}

class Geometry : public ::testing::Test {
 protected:
  void set_size(int32_t n) { fresh_board(n); }
  // Later tests expect 19x19, and LineOfPoint ends with its geometry zeroed, so the board is
  // rebuilt even after a failure.
  void TearDown() override { set_size(19); }
};

// The line is the distance to the nearest edge, and the maximum is the larger of the two axis
// distances. Point (11,2) on 19x19 is 20 - 11 = 9 from the right and 2 from the top, giving 2 and
// 9.
TEST_F(Geometry, LineOfPoint) {
  set_size(19);
  struct Case {
    int32_t x, y, line, max_line;
  } cases[] = {{1, 1, 1, 1}, {19, 19, 1, 1}, {10, 10, 10, 10}, {4, 16, 4, 4}, {3, 10, 3, 10}, {11, 2, 2, 9}};
  for (const Case& c : cases) {
    int32_t p = c.y * stride + c.x;
    EXPECT_EQ(line_of_point(p), c.line) << c.x << "," << c.y;
    EXPECT_EQ(max_line_of_point(p), c.max_line) << c.x << "," << c.y;
  }
  // The same values as the geometry boards, on every size.
  for (int32_t n : {9, 13, 19}) {
    set_size(n);
    for (int32_t p = first_point; p <= last_point; p++) {
      if (BD[p] == OFFBOARD) continue;
      ASSERT_EQ(line_of_point(p), MNQBD[p]) << n << " " << p;
      ASSERT_EQ(max_line_of_point(p), MAXQ[p]) << n << " " << p;
    }
    EXPECT_EQ(corner_points[3], last_point) << "the size change fills the corner tables";
  }
  set_size(9);
  EXPECT_EQ(line_of_point(55), 5);

  alert_capture capture;
  boardsize = 0;
  bisect = 0;
  stride = 0;
  EXPECT_EQ(line_of_point(55), 0);  // no geometry: no division by zero
  EXPECT_EQ(capture.alerts, (std::vector<std::string>{"bisect = 0!", "boardsize = 0!"}));
}

// Indices 0 to 3 are the orthogonal neighbours and 4 to 7 the diagonal ones. The result is a bit
// set: 1 when the given colour is found, 2 when the other one is, so black and white together give
// 3.
TEST_F(Geometry, NeighbourColoursAndCornerTables) {
  set_size(9);
  const int32_t centre = 5 * 10 + 5;
  edit_place_stone(BLACK, centre + 1);   // orthogonal
  edit_place_stone(WHITE, centre + 11);  // diagonal
  EXPECT_EQ(neighbour_colours(centre, BLACK, 0, 3), 1);
  EXPECT_EQ(neighbour_colours(centre, WHITE, 0, 3), 2);
  EXPECT_EQ(neighbour_colours(centre, BLACK, 0, 7), 3);
  EXPECT_EQ(neighbour_colours(centre, BLACK, 4, 7), 2);
  EXPECT_EQ(neighbour_colours(11, BLACK, 0, 7), 0) << "the frame is neither colour";

  make_corner_tables();
  // The corners run top left, top right, bottom left, bottom right, and the two arrays below list
  // the neighbours of each in the same order.
  const int32_t points[4] = {11, 19, 91, 99};
  const int32_t a[4] = {12, 29, 92, 98};
  const int32_t b[4] = {21, 18, 81, 89};
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(corner_points[k], points[k]) << k;
    EXPECT_EQ(corner_neighbour_a[k], a[k]) << k;
    EXPECT_EQ(corner_neighbour_b[k], b[k]) << k;
  }
  set_size(19);
  make_corner_tables();
  EXPECT_EQ(corner_points[3], 399);
  EXPECT_EQ(corner_neighbour_b[1], 20 + 18);
}

}  // namespace

namespace {

TEST(GenfuncsDiagnostics, LibcheckReportsArmiesWithoutLiberties) {
  fresh_board(9);
  make_move(BLACK, pt(3, 3));
  alert_capture capture{true};
  libcheck("clean");
  EXPECT_EQ(capture.debug, "");
  EXPECT_EQ(capture.alerts, std::vector<std::string>{});
  const int32_t army = ARMYAT[pt(3, 3)];
  const int32_t libs = ALIBSI[army];
  ALIBSI[army] = 0;  // a damaged table, as the check is meant to find
  libcheck("tag");
  // The liberty count is restored before the checks, since a failing ASSERT would leave the test
  // at once with the table still damaged.
  ALIBSI[army] = libs;
  EXPECT_EQ(capture.debug, "_clslibcheck failure!! (tag) elem 33 \n");
  ASSERT_EQ(capture.alerts.size(), 1u);
  // The report says what failed, at the line of Genfuncs.cpp that asserts it.
  std::smatch m;
  ASSERT_TRUE(std::regex_match(capture.alerts[0], m,
                               std::regex("assertion failure: File Genfuncs line ([0-9]+): "
                                          "libcheck: a stone's army has no liberty")))
      << capture.alerts[0];
  std::ifstream source(std::string(JOSEKI_SOURCE_DIR) + "/../../engine/choice/Genfuncs.cpp");
  std::string line;
  // Reads as many lines as the reported number, so line ends up holding the very line named in the
  // alert. The test thus follows Genfuncs.cpp when lines move, without a number pinned here.
  for (int n = std::stoi(m[1]); n > 0 && std::getline(source, line);) --n;
  EXPECT_NE(line.find("engine_assert("), std::string::npos) << "line " << m[1] << ": " << line;
  fresh_board(19);
}

// Every stretch measures 0 ticks, and a tie must not replace the longest one so far, so the report
// names the stretch from START to Avsaf and not the later one.
TEST(GenfuncsDiagnostics, ProfileSectionNamesTheLongestStretch) {
  alert_capture capture{true};
  profile_section("x", 0, -1);
  profile_section("Avsaf", 10, 0);
  profile_section("Valofpos", 20, 1);
  // The clock reads 0, so the first stretch stays the longest.
  EXPECT_EQ(capture.debug, "longest time was after [after[START] bef ret to [Avsaf 10]]\nand was 0 ticks\n");
}

}  // namespace
