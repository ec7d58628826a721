// Group safety from liberties and neighbours, and the per-group evaluators
// of the safety stage: boosts, thrash values and thickness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/evaluation/Avsaf.h"
#include "engine/evaluation/Eyepats.h"
#include "engine/evaluation/Eyevals.h"
#include "engine/evaluation/Grpeyes.h"
#include "engine/evaluation/Grpsafe.h"
#include "engine/readers/Ladder.h"
#include "engine/ground/evalboards.h"
#include "engine/evaluation/tacl.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/safety_support.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/random_play.h"
#include "tests/support/alert_capture.h"

namespace {

struct GroupSafetyTest : ::testing::Test {
  alert_capture capture;
  void SetUp() override {
    fresh_eval_board(9);
    std::memset(TMBEBD, 0, sizeof TMBEBD);
    std::memset(TMWEBD, 0, sizeof TMWEBD);
    std::memset(TMBEP1, 0, sizeof TMBEP1);
    std::memset(TBEBD, 0, sizeof TBEBD);
    std::memset(SEBD, 0, sizeof SEBD);
    std::memset(capture_eye_value, 0, sizeof capture_eye_value);
    std::memset(capture_eye_value_2nd, 0, sizeof capture_eye_value_2nd);
  }
  void TearDown() override {
    influence_tracking = 0;
    EXPECT_EQ(capture.alerts, std::vector<std::string>{});
  }
};

// Two hand-made groups: 1 black, 2 white.
void two_groups(int32_t le1, int32_t ta1, int32_t le2, int32_t ta2) {
  ngroups = 2;
  black_group_count = 1;
  group_lib_equivalent[1] = le1;
  group_type_a_libs[1] = ta1;
  group_lib_equivalent[2] = le2;
  group_type_a_libs[2] = ta2;
  for (int g = 1; g <= 2; ++g) group_us_first[g] = group_them_first[g] = 2;
}

}  // namespace

TEST_F(GroupSafetyTest, LibertyRaceTables) {
  struct race {
    int32_t le1, ta1, le2, ta2;  // group 1's liberty equivalent and type-A liberties, then group 2's
    int32_t a, b;                // table A and table B of group 1 against group 2
  };
  const race cases[] = {
      {3, 3, 3, 3, 10, 80},    // m 3, d 0
      {1, 1, 5, 5, 0, 0},      // d <= -3
      {9, 9, 6, 6, 84, 94},    // m >= 6, d 3
      {7, 7, 1, 1, 100, 100},  // m <= 2, d >= 4
      {2, 2, 3, 3, 2, 6},      // m 2, d -1
      {5, 5, 6, 6, 10, 20},    // m 5, d -1
      {4, 6, 5, 4, 15, 78},    // A: 4 against 4; B: 6 against 5
      {0, 0, 0, 0, 6, 90},     // both without liberties: d 0 in the first row
  };
  for (const race& c : cases) {
    two_groups(c.le1, c.ta1, c.le2, c.ta2);
    EXPECT_EQ(liberty_race_a(1, 2), c.a) << c.le1 << " " << c.ta1 << " " << c.le2 << " " << c.ta2;
    EXPECT_EQ(liberty_race_b(1, 2), c.b) << c.le1 << " " << c.ta1 << " " << c.le2 << " " << c.ta2;
  }
}

TEST_F(GroupSafetyTest, LadderVerdictsWinRacesOutright) {
  two_groups(1, 1, 9, 9);  // group 1 far behind on liberties
  group_us_first[2] = 1;   // group 2 dies even moving first
  group_them_first[1] = 2;
  EXPECT_EQ(liberty_race_a(1, 2), 100);
  EXPECT_EQ(liberty_race_b(1, 2), 0);
  two_groups(1, 1, 9, 9);
  group_them_first[2] = 1;  // group 2 dies when group 1 moves first
  group_us_first[1] = 2;
  EXPECT_EQ(liberty_race_a(1, 2), 0);
  EXPECT_EQ(liberty_race_b(1, 2), 100);
  // Without group 1's own escape the verdict does not count.
  group_us_first[1] = 1;
  EXPECT_EQ(liberty_race_b(1, 2), 0);
}

TEST_F(GroupSafetyTest, DeadMenLibertyTable) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 5},  {5, 8},
                                               {7, 17}, {8, 99}, {9, 99}, {361, 99}, {-1, 0}};
  for (auto [size, libs] : cases) EXPECT_EQ(dead_men_liberty_table(size), libs) << size;
}

// A white army that dies even moving first adds its table value minus 2 to
// the liberty equivalent of the black group beside it.
TEST_F(GroupSafetyTest, DeadMenAddToTheLibertyEquivalent) {
  struct dead_case {
    std::vector<std::string> rows;
    int32_t added;
  };
  const dead_case cases[] = {
      {{"", ".XXXXX", ".XOOOO.", ".XXXXXX"}, 3},          // 4 stones: 5 - 2
      {{"", "XXXXXXXXX", "OOOOOOOO.", "XXXXXXXXX"}, 97},  // 8 stones: 99 - 2
  };
  for (const dead_case& c : cases) {
    fresh_eval_board(9);
    set_position(c.rows);
    build_groups();
    const int32_t black = pt(2, 2), white = pt(3, 3);
    const int32_t g = group_at(black);
    for (int32_t s = ARMYAT[white]; s != 0; s = NEXTM[s]) UDDBD[s] = TDDBD[s] = 0;
    group_liberty_count(g);
    const int32_t alive = group_lib_equivalent[g];
    for (int32_t s = ARMYAT[white]; s != 0; s = NEXTM[s]) UDDBD[s] = 1;
    group_liberty_count(g);
    EXPECT_EQ(group_lib_equivalent[g] - alive, c.added);
    for (int32_t p = 0; p < BOARD_CELLS; ++p) ASSERT_EQ(TMPBD[p], 0) << "marks left at " << p;
  }
}

// A lone black stone in the open: each liberty that is an internal eye
// point counts through the dead-men table instead of as a liberty.
TEST_F(GroupSafetyTest, InternalEyePointsCountThroughTheTable) {
  const std::pair<int, int32_t> cases[] = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 5}};
  set_position({"", "", "", "", "....X"});
  build_groups();
  const int32_t stone = pt(5, 5), g = group_at(stone);
  for (auto [internal, equivalent] : cases) {
    std::memset(TMBEBD, 0, sizeof TMBEBD);
    for (int i = 0; i < internal; ++i) TMBEBD[stone + nb_offsets[i]] = 100;
    group_liberty_count(g);
    EXPECT_EQ(group_lib_equivalent[g], equivalent) << internal << " internal points";
    EXPECT_EQ(group_best_extension[g], 2);  // an extension into the open gains 3 liberties
  }
}

TEST_F(GroupSafetyTest, EmptyBoardListsOnlyTheClosingMarker) {
  build_groups();
  EXPECT_EQ(ngroups, 0);
  EXPECT_EQ(neighbour_list_length, 0);
  EXPECT_EQ(neighbour_group_lists[0], -1);
  // With no group the passes write nothing, and the fight board left from an
  // earlier position is cleared.
  std::memset(FIGHT, 1, sizeof FIGHT);
  const state_snapshot before = state_snapshot::take();
  safetyfromneighbours();
  group_liberty_equivalents();
  EXPECT_EQ(state_snapshot::take().differences(before, state_snapshot::ALL), "");
  EXPECT_EQ(std::count(std::begin(FIGHT), std::end(FIGHT), 0), static_cast<long>(sizeof FIGHT));
  EXPECT_EQ(neighbour_list_length, 0);
}

TEST_F(GroupSafetyTest, NeighbourListsNameEachEnemyGroupOnce) {
  // Black at C3 touches white at D3 and, across an empty point, white at C5;
  // the white stones at E2 and B2 are diagonal neighbours of the black ones.
  set_position({"", ".O..O", "..XX", "", "..O"});
  build_groups();
  const int32_t g = group_at(pt(3, 3));
  std::vector<int32_t> listed;
  const int32_t k = neighbour_record_start[g];
  ASSERT_EQ(neighbour_group_lists[k], -1);
  ASSERT_EQ(neighbour_group_lists[k + 1], g);
  for (int32_t i = k + 2; neighbour_group_lists[i] != -1; ++i) listed.push_back(neighbour_group_lists[i]);
  std::vector<int32_t> expected;
  for (int32_t p : {pt(2, 2), pt(5, 2), pt(3, 5)})
    if (std::find(expected.begin(), expected.end(), group_at(p)) == expected.end()) expected.push_back(group_at(p));
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(neighbour_group_lists[neighbour_list_length], -1);
}

TEST_F(GroupSafetyTest, GroupWithoutEnemyNeighbourKeepsItsSafeties) {
  set_position({"", "", "..X", "", "", "", "......O"});
  build_groups();
  ASSERT_EQ(ngroups, 2);
  group_go1st_safety[1] = 40, group_go2nd_safety[1] = 30;
  group_go1st_safety[2] = 60, group_go2nd_safety[2] = 20;
  group_liberty_equivalents();
  safetyfromneighbours();
  EXPECT_EQ(group_go1st_safety[1], 40);
  EXPECT_EQ(group_go2nd_safety[1], 30);
  EXPECT_EQ(group_go1st_safety[2], 60);
  EXPECT_EQ(group_go2nd_safety[2], 20);
  for (int32_t p = first_point; p <= last_point; ++p) EXPECT_EQ(FIGHT[p], 0);
}

// Groups 1 and 2 (black) both touch the weak white group 3. When group 3
// loses its liberty races, each black group's go-first value rises to the
// best go-first safety among them and its go-second value to the best
// go-second one; when group 3 wins them, nothing rises.
TEST_F(GroupSafetyTest, NeighboursOfAWeakGroupThatLosesItsRaceGainSafety) {
  struct race_case {
    int32_t white_libs;  // group 3's liberty equivalent and type-A liberties
    int32_t go1st_2, go2nd_2;
  };
  const race_case cases[] = {
      {1, 80, 30},  // loses both races outright (d <= -3)
      {10, 10, 5},  // wins both: d >= 4 gives 100 in both tables
  };
  for (const race_case& c : cases) {
    ngroups = 3;
    black_group_count = 2;
    const int32_t lists[] = {-1, 1, 3, -1, 2, 3, -1, 3, 1, 2, -1};
    std::copy(std::begin(lists), std::end(lists), neighbour_group_lists);
    neighbour_list_length = 10;
    neighbour_record_start[1] = 0, neighbour_record_start[2] = 3, neighbour_record_start[3] = 6;
    for (int32_t g = 1; g <= 3; ++g) {
      group_us_first[g] = group_them_first[g] = 2;
      group_lib_equivalent[g] = group_type_a_libs[g] = g == 3 ? c.white_libs : 6;
    }
    group_go1st_safety[1] = 80, group_go2nd_safety[1] = 30;
    group_go1st_safety[2] = 10, group_go2nd_safety[2] = 5;
    group_go1st_safety[3] = group_go2nd_safety[3] = 0;
    for (int32_t g = 1; g <= 3; ++g) {
      weak_neighbour_value_1st[g] = group_go2nd_safety[g];
      weak_neighbour_value_2nd[g] = group_go1st_safety[g];
    }
    neighbour_group_safety(3);
    EXPECT_EQ(weak_neighbour_value_2nd[2], c.go1st_2) << c.white_libs;
    EXPECT_EQ(weak_neighbour_value_1st[2], c.go2nd_2) << c.white_libs;
    EXPECT_EQ(weak_neighbour_value_2nd[1], 80);
    EXPECT_EQ(weak_neighbour_value_1st[1], 30);
  }
}

TEST_F(GroupSafetyTest, BoostNeedsAPotentialAbove200) {
  set_position({"", "", "", "", "....X"});
  build_groups();
  const int32_t stone = pt(5, 5), g = group_at(stone);
  const std::pair<int32_t, int32_t> cases[] = {{50, 50}, {54, 51}, {0, 50}, {100, 62}};
  for (auto [per_liberty, boosted] : cases) {
    for (int i = 0; i < 4; ++i) TMBEP1[stone + nb_offsets[i]] = static_cast<uint8_t>(per_liberty);
    EXPECT_EQ(boost_group_safety(g, 50), boosted) << 4 * per_liberty << " potential";
  }
  use_safety_boost = 0;
  EXPECT_EQ(boost_group_safety(g, 50), 50);
  use_safety_boost = 1;
}

TEST_F(GroupSafetyTest, ThrashValues) {
  struct thrash_case {
    const char* what;
    std::vector<std::string> rows;
    int32_t value;
  };
  const thrash_case cases[] = {
      {"lone stone in the open: four candidates of 25", {"", "", "", "", "....O"}, 100},
      {"three strong black diagonal neighbours", {"", "", "", "...X.X", "....O", "...X"}, 0},
      {"pairs of neighbouring candidates count once", {"", "", "", "", "....OO"}, 100},
      {"two black stones in E3's second ring: 15", {"..X...X", "", "", "", "....O"}, 90},
      {"one black stone there: still 25", {"..X", "", "", "", "....O"}, 100},
      {"one black neighbour of four liberties: 6", {"", "....X", "", "", "....O"}, 81},
      {"one black neighbour of three liberties: 15", {"....X", "", "", "....O"}, 90},
      {"two black neighbours reject the point", {"", "...XX", "", "", "....O"}, 75},
  };
  for (const thrash_case& c : cases) {
    fresh_eval_board(9);
    set_position(c.rows);
    build_groups();
    int32_t w = 0;
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == WHITE) w = group_at(p);
    ASSERT_GT(w, 0) << c.what;
    EXPECT_EQ(thrash_score(w), c.value) << c.what;
  }
}

TEST_F(GroupSafetyTest, RankedThrashListKeepsEqualValuesInArrivalOrder) {
  ranked_thrash_last = -1;
  const int32_t values[] = {5, 9, 5, 12, 9};
  for (int i = 0; i < 5; ++i) ranked_thrash_insert(values[i], 100 + i);
  ASSERT_EQ(ranked_thrash_last, 4);
  const int32_t points[] = {103, 101, 104, 100, 102};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ranked_thrash_points[i], points[i]) << i;
}

TEST_F(GroupSafetyTest, Thickness) {
  struct thick_case {
    const char* what;
    std::vector<std::string> rows;
    int32_t thick;  // of the stone at E5, group safety 100
  };
  const thick_case cases[] = {
      {"every liberty self-atari for white: 4 x 25", {"", "", "....X", "...X.X", "..X.X.X", "...X.X", "....X"}, 100},
      {"open stone: 4 x 10 -> curve(40)", {"", "", "", "", "....X"}, 65},
  };
  for (const thick_case& c : cases) {
    fresh_eval_board(9);
    set_position(c.rows);
    build_groups();
    for (int32_t g = 1; g <= ngroups; ++g) group_go2nd_safety[g] = 100;
    make_thick_board();
    EXPECT_EQ(THICK[pt(5, 5)], c.thick) << c.what;
    group_go2nd_safety[group_at(pt(5, 5))] = 50;  // weighted by w x w / 100
    make_thick_board();
    EXPECT_EQ(THICK[pt(5, 5)], c.thick * 25 / 100) << c.what;
  }
}

// Chases are read only for black armies of at most 3 liberties that escape
// the plain ladder; the count is of liberties and the value at most 100.
TEST_F(GroupSafetyTest, ChaseBoardsOnRandomPositions) {
  int32_t chased = 0;
  for (uint32_t seed : {51u, 52u, 53u}) {
    fresh_eval_board(19);
    random_play::play(seed, 150);
    build_groups();
    const state_snapshot before = state_snapshot::take();
    make_chase_boards();
    EXPECT_EQ(state_snapshot::take().differences(before), "") << seed;
    for (int32_t p = 0; p < BOARD_CELLS; ++p) {
      if (CHASE1[p] == 0 && CHASE2[p] == 0) continue;
      ASSERT_EQ(BD[p], BLACK) << p;
      ASSERT_EQ(ARMYAT[p], p) << "not an army id";
      ASSERT_LE(ALIBSI[p], 3);
      ASSERT_EQ(TDDBD[p], 2);
      ASSERT_LE(CHASE1[p], ALIBSI[p]);
      ASSERT_LE(CHASE2[p], 100);
      if (CHASE2[p] > 0) {
        ASSERT_GT(CHASE1[p], 0);
      }
      chased += CHASE1[p] > 0;
    }
  }
  EXPECT_GT(chased, 0);
}

TEST_F(GroupSafetyTest, SmallRegionsAndForceBoardsKeepThePosition) {
  fresh_eval_board(19);
  random_play::play(54, 150);
  build_groups();
  const state_snapshot before = state_snapshot::take();
  make_force_boards();
  mark_small_regions();
  EXPECT_EQ(state_snapshot::take().differences(before), "");
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BFORCE[p] || WFORCE[p]) {
      ASSERT_EQ(BD[p], EMPTY) << p;
    }
    if (SZBD[p]) {
      ASSERT_TRUE(BD[p] == EMPTY || libs_at(p) <= 3) << p;
    }
  }
}

// A small region: the empty corner point inside black's stones is labelled;
// a big open area is not.
TEST_F(GroupSafetyTest, SmallRegionLabels) {
  set_position({".X", "XX"});
  mark_small_regions();
  EXPECT_EQ(SZBD[pt(1, 1)], 1);
  EXPECT_EQ(SZBD[pt(5, 5)], 0);
}

TEST_F(GroupSafetyTest, OrdinalSuffixGoesByTheLastDigit) {
  const std::pair<int32_t, const char*> cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"},
                                                   {10, "th"}, {11, "st"}, {22, "nd"}, {0, "th"}};
  for (auto [n, suffix] : cases) EXPECT_STREQ(ordinal_suffix(n), suffix) << n;
  uint8_t bytes[] = {3, 200, 0, 7, 200};
  std::qsort(bytes, 5, 1, compare_bytes_descending);
  const uint8_t sorted[] = {200, 200, 7, 3, 0};
  EXPECT_EQ(std::memcmp(bytes, sorted, 5), 0);
}

// The ladder corrections of one group, a lone black stone at E5: two
// different enclosed points beside it lift a group between 70 and 100 to
// 100; ladder deaths zero the safeties; a group beside the trial stone keeps
// at least 10.
TEST_F(GroupSafetyTest, LadderCorrectionsOfTheGroupSafeties) {
  struct ladder_case {
    const char* what;
    int32_t go2nd, go1st;
    int enclosed;  // liberties of E5 marked 2 on SEBD (E6, D5, E4 in that order)
    int32_t them_first, us_first, dsbd;
    int32_t want_go2nd, want_go1st;
  };
  const ladder_case cases[] = {
      {"two enclosed points lift the group", 80, 85, 2, 2, 2, 0, 100, 100},
      {"the lift needs more than 70", 70, 85, 3, 2, 2, 0, 70, 85},
      {"a group at 100 stays", 100, 85, 3, 2, 2, 0, 100, 85},
      {"one enclosed point is not enough", 99, 85, 1, 2, 2, 0, 99, 85},
      {"captured with the opponent first: go-second 0", 80, 85, 2, 1, 2, 0, 0, 100},
      {"captured even moving first: go-first 0", 50, 60, 0, 2, 1, 0, 50, 0},
      {"beside the trial stone: at least 10", 5, 0, 0, 2, 2, 1, 10, 10},
      {"the floor of 10 comes after the ladder deaths", 50, 60, 0, 1, 1, 1, 10, 10},
  };
  set_position({"", "", "", "", "....X"});
  build_groups();
  const int32_t stone = pt(5, 5), g = group_at(stone);
  const int32_t liberties[] = {pt(5, 6), pt(4, 5), pt(5, 4)};
  for (const ladder_case& c : cases) {
    std::memset(SEBD, 0, sizeof SEBD);
    for (int i = 0; i < c.enclosed; ++i) SEBD[liberties[i]] = 2;
    group_go2nd_safety[g] = static_cast<uint8_t>(c.go2nd);
    group_go1st_safety[g] = static_cast<uint8_t>(c.go1st);
    group_them_first[g] = c.them_first;
    group_us_first[g] = c.us_first;
    group_dsbd[g] = c.dsbd;
    adjust_group_safety_by_ladders();
    EXPECT_EQ(group_go2nd_safety[g], c.want_go2nd) << c.what;
    EXPECT_EQ(group_go1st_safety[g], c.want_go1st) << c.what;
  }
  std::memset(SEBD, 0, sizeof SEBD);
}

// A weak white group 3 beside black groups 1 and 2 it might capture. With
// the races won outright, the go-first view gains the eyes of a capture
// (toteyes curve: 40 -> 95) and the go-second view those of the go-second
// capture (35 -> 30), each scaled by how unsafe the captured group is.
// Capturing both neighbours together adds their eyes: 12 and 28 alone give
// 0 and 10, together 40.
TEST_F(GroupSafetyTest, CaptureSafetyOfAWeakGroup) {
  struct capture_case {
    const char* what;
    int32_t go1st, go2nd;                  // of group 3
    int32_t libs;                          // group 3's liberty equivalent and type-A liberties
    int32_t cev1, cev1_2nd, go2nd_1, go1st_1;  // group 1
    int32_t cev2;                          // group 2's capture eye value; 0 leaves it out
    int32_t want_2nd, want_1st;            // weak_neighbour_value_2nd and _1st of group 3
  };
  const capture_case cases[] = {
      {"one dead neighbour", 10, 5, 10, 40, 35, 0, 0, 0, 95, 30},
      {"the neighbour half safe", 10, 5, 10, 40, 35, 50, 20, 0, 47, 24},
      {"already safer than a capture", 98, 60, 10, 40, 35, 0, 0, 0, 98, 60},
      {"races lost: nothing gained", 10, 5, 1, 40, 35, 0, 0, 0, 10, 5},
      {"two captures add their eyes", 10, 5, 10, 12, 0, 0, 0, 28, 95, 5},
  };
  for (const capture_case& c : cases) {
    const bool two = c.cev2 != 0;
    ngroups = 3;
    black_group_count = 2;
    const int32_t lists[] = {-1, 1, 3, -1, 2, 3, -1, 3, 1, 2, -1};
    std::copy(std::begin(lists), std::end(lists), neighbour_group_lists);
    if (!two) neighbour_group_lists[9] = -1;  // group 3 sees only group 1
    neighbour_list_length = 10;
    neighbour_record_start[1] = 0, neighbour_record_start[2] = 3, neighbour_record_start[3] = 6;
    for (int32_t g = 1; g <= 3; ++g) {
      group_us_first[g] = group_them_first[g] = 2;
      group_lib_equivalent[g] = group_type_a_libs[g] = g == 3 ? c.libs : 6;
      group_toteyes[g] = group_go2nd_eyes[g] = 0;
    }
    capture_eye_value[1] = c.cev1, capture_eye_value_2nd[1] = c.cev1_2nd;
    capture_eye_value[2] = c.cev2, capture_eye_value_2nd[2] = 0;
    group_go2nd_safety[1] = static_cast<uint8_t>(c.go2nd_1), group_go1st_safety[1] = static_cast<uint8_t>(c.go1st_1);
    group_go2nd_safety[2] = group_go1st_safety[2] = 0;
    group_go1st_safety[3] = static_cast<uint8_t>(c.go1st), group_go2nd_safety[3] = static_cast<uint8_t>(c.go2nd);
    EXPECT_EQ(neighbour_capture_safety(3), c.want_2nd) << c.what;
    EXPECT_EQ(weak_neighbour_value_2nd[3], c.want_2nd) << c.what;
    EXPECT_EQ(weak_neighbour_value_1st[3], c.want_1st) << c.what;
  }
  std::memset(capture_eye_value, 0, sizeof capture_eye_value);
  std::memset(capture_eye_value_2nd, 0, sizeof capture_eye_value_2nd);
}

// Black E5 beside a white stone at E4, 80 of potential on each of its three
// liberties (240: bonus 2). A white group below weak_capture_threshold
// counts as captured: its eyes (5 x 30) lift the multiplier to 200. A
// stronger one that dies in the ladder with black first adds 100 of
// potential instead (bonus 8).
TEST_F(GroupSafetyTest, BoostFromWhiteMenBeside) {
  struct boost_case {
    const char* what;
    int32_t white_go1st, white_tddbd;
    int32_t boosted;
  };
  const boost_case cases[] = {
      {"weak white group: already captured", 30, 2, 54},
      {"strong but ladder-captured white: potential", 60, 1, 58},
      {"strong white that escapes: liberties only", 60, 2, 52},
  };
  set_position({"", "", "", "....O", "....X"});
  build_groups();
  const int32_t black = pt(5, 5), white = pt(5, 4);
  const int32_t g = group_at(black), h = group_at(white);
  for (int32_t q : {pt(4, 5), pt(6, 5), pt(5, 6)}) TMBEP1[q] = 80;
  weak_capture_threshold = 50;
  capture_eye_value[h] = 30;
  for (const boost_case& c : cases) {
    group_go1st_safety[h] = static_cast<uint8_t>(c.white_go1st);
    TDDBD[white] = static_cast<uint8_t>(c.white_tddbd);
    EXPECT_EQ(boost_group_safety(g, 50), c.boosted) << c.what;
  }
}

// Pressure of black thickness on a white group: every stone of the group
// gets the same value, thick black stones press less, and a black stone
// that is fully thick presses not at all. Black stones get nothing.
TEST_F(GroupSafetyTest, ThicknessPressureOnWhiteGroups) {
  set_position({"", "", "....X", "......X", "....OO", "", "....X"});
  build_groups();
  const int32_t white = pt(5, 5), partner = pt(6, 5);
  ASSERT_EQ(group_at(white), group_at(partner));
  int32_t pressure[3];
  const int32_t thickness[3] = {0, 50, 100};
  for (int k = 0; k < 3; ++k) {
    std::memset(THICK, 0, sizeof THICK);
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == BLACK) THICK[p] = static_cast<uint8_t>(thickness[k]);
    make_safth_board();
    pressure[k] = SAFTH[white];
    EXPECT_EQ(SAFTH[partner], SAFTH[white]) << thickness[k];
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] != WHITE) {
        ASSERT_EQ(SAFTH[p], 0) << p;
      }
    }
  }
  EXPECT_GT(pressure[0], 0);
  EXPECT_LT(pressure[1], pressure[0]);
  EXPECT_GE(pressure[1], pressure[0] / 2 - 1);
  EXPECT_EQ(pressure[2], 0);
  std::memset(THICK, 0, sizeof THICK);
  std::memset(SAFTH, 0, sizeof SAFTH);
}

// The go-second thrash value of a lone white stone at E5: four candidates of
// 20 (the stone itself is the one white stone in their second rings), less
// the best 3x3 patch (two candidates, 40). A black stone seen before any
// white one rejects its candidate.
TEST_F(GroupSafetyTest, GoSecondThrash) {
  const std::pair<std::vector<std::string>, int32_t> cases[] = {
      {{"", "", "", "", "....O"}, 80 - 40},
      {{"", "....X", "", "", "....O"}, 60 - 40},
  };
  for (const auto& [rows, value] : cases) {
    fresh_eval_board(9);
    set_position(rows);
    build_groups();
    EXPECT_EQ(go2nd_thrash(group_at(pt(5, 5))), value) << rows.size();
  }
}
