// Eye values, eye patches and eye space.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/position/Misc.h"
#include "tests/engine/eye_fixture.h"
#include "tests/support/alert_capture.h"
#include "tests/support/checksum.h"

namespace {

class EyeSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    clear_eye_inputs();
    clear_fan_buffer();
    saved_level = eye_level;
    influence_tracking = 1;  // trial fans are made only where there is influence
  }
  void TearDown() override {
    influence_tracking = 0;
    eye_level = saved_level;
    consider_nasties = consider_shape = 100;
  }
  int32_t saved_level = 0;
  alert_capture alerts;
};

// Marks the given points as go-second candidates of colour c, graded 100.
void mark_candidates(int32_t c, const std::vector<int32_t>& points) {
  for (int32_t p : points) {
    t_eye_cand_pair[c - 1][p] = 20;
    trial_eye_board_pair[c - 1][p] = 100;
  }
}

// A 2x2 square of candidates (columns 4-5, rows 4-5) closed by eight black
// stones.
const std::vector<std::string> kSquare = {".........", ".........", "...XX....", "..X..X...",
                                          "..X..X...", "...XX....", "........."};
std::vector<int32_t> square_points() { return {pt(4, 4), pt(5, 4), pt(4, 5), pt(5, 5)}; }

TEST_F(EyeSpaceTest, SquarePatchByEyeLevel) {
  // Every point of the square has four black neighbours (solidity 100,
  // S / 16 = 25) and no liberty outside: the shape value 23 blends with the
  // size table (45) by consider_shape + 25.
  struct Case {
    int32_t level, value, shape_after;
  } cases[] = {{1, 23, 90}, {2, 23, 100}, {3, 25, 60}, {4, 37, 10}, {5, 23, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    fresh_board(9);
    clear_eye_inputs();
    set_position(kSquare);
    mark_candidates(BLACK, square_points());
    make_eye_stone_counts();
    eye_level = c.level;
    EXPECT_EQ(flameeye(pt(4, 4), BLACK, 7), c.value);
    EXPECT_EQ(consider_shape, c.shape_after);
    for (int32_t p : square_points()) EXPECT_EQ(TBECBD[p], 7);
    EXPECT_EQ(eye_patch_size[7], 4);
  }
}

TEST_F(EyeSpaceTest, ShapePenaltyAndLongPatches) {
  // A straight patch of seven points (columns 2-8 of row 5) walled in by
  // black: value 8 x 7 = 56; a kill mark beside it takes 27 off and
  // leaves consider_nasties at 100 (no liberty outside).
  const std::vector<std::string> wall = {".........", ".........", ".........", "XXXXXXXXX",
                                         "X.......X", "XXXXXXXXX"};
  std::vector<int32_t> line;
  for (int x = 2; x <= 8; ++x) line.push_back(pt(x, 5));
  for (bool kill : {false, true}) {
    SCOPED_TRACE(kill);
    fresh_board(9);
    clear_eye_inputs();
    set_position(wall);
    mark_candidates(BLACK, line);
    make_eye_stone_counts();
    if (kill) EKILL[pt(1, 5)] = 4;
    eye_level = 2;
    EXPECT_EQ(flameeye(pt(5, 5), BLACK, 1), kill ? 29 : 56);
    EXPECT_EQ(consider_nasties, 100);
  }
  // Fifteen points in a row, walled in: the size rule gives 120, the value
  // stays a percentage.
  fresh_board(19);
  clear_eye_inputs();
  std::vector<int32_t> row;
  for (int x = 1; x <= 17; ++x) {
    make_move(BLACK, pt(x, 9));
    make_move(BLACK, pt(x, 11));
  }
  make_move(BLACK, pt(1, 10));
  make_move(BLACK, pt(17, 10));
  for (int x = 2; x <= 16; ++x) row.push_back(pt(x, 10));
  mark_candidates(BLACK, row);
  eye_level = 2;
  EXPECT_EQ(flameeye(pt(2, 10), BLACK, 1), 100);
}

TEST_F(EyeSpaceTest, OpenLibertiesPullTowardsTheSurroundingsTable) {
  // One candidate E5 with four empty non-candidate neighbours of WFGX 100:
  // L = 400, E = 100, so the value is the surroundings weight T2[1] = 20
  // whatever the shape part. No shape flag is raised: consider_nasties keeps
  // the level's 10.
  set_position({".........", ".........", ".........", "...X.X...", ".........", "...X.X..."});
  mark_candidates(BLACK, {pt(5, 5)});
  for (int32_t n : {pt(4, 5), pt(6, 5), pt(5, 4), pt(5, 6)}) WFGX[n] = 100;
  make_eye_stone_counts();
  eye_level = 4;
  EXPECT_EQ(flameeye(pt(5, 5), BLACK, 1), 20);
  EXPECT_EQ(consider_nasties, 10);
}

TEST_F(EyeSpaceTest, GoFirstPatchIsTheExtraOverItsGoSecondPatch) {
  const int32_t p = pt(5, 5);
  TBECBD[p] = 1;
  eye_patch_values[1] = 60;
  UBEBD[p] = 20;
  EXPECT_EQ(eye_patch_value(p, BLACK, 2), 20 - 60);
  EXPECT_EQ(UBECBD[p], 2);
  EXPECT_EQ(eye_patch_size[2], 1);
  // The same point with nothing under it is worth 20.
  TBECBD[p] = 0;
  EXPECT_EQ(eye_patch_value(p, BLACK, 2), 20);
}

TEST_F(EyeSpaceTest, PatchesSharingAContactPointAreCapped) {
  // Candidates C5 and E5 of one point each meet at the empty D5.
  struct Case {
    std::vector<int32_t> points;
    int32_t cap;
  } cases[] = {
      {{pt(3, 5), pt(5, 5)}, 9},                     // two patches, two points
      {{pt(3, 5), pt(5, 5), pt(5, 6)}, 10},          // two patches, three points
      {{pt(3, 5), pt(5, 5), pt(4, 4)}, 6},           // three patches, three points
      {{pt(2, 5), pt(3, 5), pt(5, 5), pt(6, 5), pt(7, 5), pt(8, 5)}, -1},  // six points: no cap
  };
  for (const Case& c : cases) {
    fresh_board(9);
    clear_eye_inputs();
    set_position({".........", ".........", ".........", ".........", "X........"});
    mark_candidates(BLACK, c.points);
    make_eye_stone_counts();
    eye_level = 2;
    number_eye_patches();
    for (int32_t k = 1; k <= num_eye_patches; ++k) {
      if (c.cap >= 0)
        EXPECT_LE(eye_patch_values[k], c.cap) << "patch " << k;
      else
        EXPECT_GT(eye_patch_values[k], 19) << "patch " << k;
    }
    EXPECT_EQ(num_eye_patches, c.cap == 6 ? 3 : 2);
    EXPECT_EQ(num_all_eye_patches, num_eye_patches);
  }
}

TEST_F(EyeSpaceTest, PatchNumbersStopAtTheLastByte) {
  // Single-point candidates on every other point of a 19x19 board for both
  // colours: more than 255 patches are asked for.
  fresh_board(19);
  clear_eye_inputs();
  for (int32_t p = first_point; p <= last_point; ++p)
    if (on_board(p) && (XORD[p] + YORD[p]) % 2 == 0) {
      TBEBD[p] = TWEBD[p] = 20;
      TMBEBD[p] = TMWEBD[p] = 100;
    }
  eye_level = 2;
  number_eye_patches();
  EXPECT_EQ(num_eye_patches, PATCH_COLUMNS - 1);
  EXPECT_EQ(num_all_eye_patches, PATCH_COLUMNS - 1);
  ASSERT_FALSE(alerts.alerts.empty());
  EXPECT_NE(alerts.alerts[0].find("Grpeyes"), std::string::npos) << alerts.alerts[0];
  int32_t highest = 0;
  for (int32_t p = first_point; p <= last_point; ++p) highest = std::max<int32_t>(highest, TWECBD[p]);
  EXPECT_EQ(highest, PATCH_COLUMNS - 1);
}

// A lone black stone at E5 on 9x9 with its own fans.
void lone_stone_fans() {
  set_position({".........", ".........", ".........", ".........", "....X...."});
  clear_fan_buffer();
  mark_cut_points();
  mdb();
  storefanall();
  make_fan_groups();
}

TEST_F(EyeSpaceTest, ShortLibertyArmyClaimsItsLibertiesWhole) {
  // Black E5 in a white box has one liberty, F5; a candidate there is shared
  // 100 (liberty) plus the ring-1 fan.
  set_position({".........", ".........", ".........", "....O....", "...OX....", "....O...."});
  clear_fan_buffer();
  mark_cut_points();
  mdb();
  storefanall();
  make_fan_groups();
  const int32_t g = GCBD[pt(5, 5)];
  mark_candidates(BLACK, {pt(6, 5)});
  eye_level = 2;
  number_eye_patches();
  make_eye_space();
  const int32_t f = fan_cell(BLACK, pt(5, 5), pt(6, 5));
  EXPECT_EQ(group_patch_matrix[g][1], 100 + f);
  EXPECT_EQ(group_go2nd_eyes[g], eye_patch_values[1]);
  EXPECT_EQ(BFBD[pt(6, 5)], std::min(100, 100 + f));
  EXPECT_EQ(GEC[pt(5, 5)], f > 0 ? 100 : 0);  // TMBEBD of its liberty, met on ring 1
}

TEST_F(EyeSpaceTest, TwoGroupsShareOnePatchAndBothCountItsValue) {
  set_position({".........", ".........", ".........", ".........", "..X...X.."});
  clear_fan_buffer();
  mark_cut_points();
  mdb();
  storefanall();
  make_fan_groups();
  ASSERT_EQ(ngroups, 2);
  mark_candidates(BLACK, {pt(5, 5)});
  mark_candidates(BLACK, {pt(5, 8)});  // out of reach of both
  eye_level = 2;
  number_eye_patches();
  make_eye_space();
  for (int32_t g = 1; g <= 2; ++g) {
    EXPECT_GT(group_patch_matrix[g][1], 0) << g;
    EXPECT_EQ(group_patch_matrix[g][2], 0) << g;
    EXPECT_EQ(group_go2nd_eyes[g], eye_patch_values[1]) << g;
  }
}

TEST_F(EyeSpaceTest, RingsDoNotWrapRoundTheSide) {
  // Black J5 on the right edge: its ring entry three points to the right,
  // taken as a plain offset, would be the point B6 on the next row.
  set_position({".........", ".........", ".........", ".........", "........X"});
  clear_fan_buffer();
  mark_cut_points();
  mdb();
  storefanall();
  make_fan_groups();
  ASSERT_EQ(pt(9, 5) + nb_offsets[20], pt(2, 6));
  mark_candidates(BLACK, {pt(2, 6)});
  eye_level = 2;
  number_eye_patches();
  make_eye_space();
  EXPECT_EQ(group_patch_matrix[1][1], 0);
  EXPECT_EQ(BFBD[pt(2, 6)], 0);
}

TEST_F(EyeSpaceTest, NoCandidateGivesAZeroRow) {
  lone_stone_fans();
  eye_level = 2;
  number_eye_patches();
  make_eye_space();
  EXPECT_EQ(num_all_eye_patches, 0);
  EXPECT_EQ(group_go2nd_eyes[1], 0);
  EXPECT_EQ(group_toteyes[1], 0);
  EXPECT_GT(BFBD[pt(6, 5)], 0);  // the eye-scooping fan is still stamped
}

TEST_F(EyeSpaceTest, PathQuotient) {
  const int32_t s = pt(5, 5);
  WEFW2[pt(6, 5)] = 30;  // between E5 and G5 (ring entry 9)
  BEF[pt(6, 5)] = 70;
  EXPECT_EQ(path_quotient(s, 9, BLACK), 70);
  EXPECT_EQ(path_quotient(s, 9, WHITE), 30);
  EXPECT_EQ(path_quotient(s, 4, BLACK), 100);  // diagonals have no path
  EXPECT_EQ(path_quotient(s, 8, BLACK), 100);  // D5 carries no fan
  // On the edge the path point off the board counts nothing.
  WEFW2[pt(9, 5)] = 50;
  EXPECT_EQ(path_quotient(pt(9, 5), 9, BLACK), 100);
}

// Lone stones four points apart on 19x19, each its own group with a
// go-second candidate on its right; numbers the patches at eye level 2.
// With first_white, the first white stone stands one line higher, so the
// positions differ.
void lone_stone_groups(bool first_white = false) {
  fresh_board(19);
  clear_eye_inputs();
  clear_fan_buffer();
  influence_tracking = 1;
  for (int y = 2; y <= 18; y += 4)
    for (int x = 2; x <= 18; x += 4) make_move(BLACK, pt(x, y));
  for (int y = 4; y <= 16; y += 4)
    for (int x = 4; x <= 16; x += 4) make_move(WHITE, pt(x, first_white && x == 4 && y == 4 ? 3 : y));
  mark_cut_points();
  mdb();
  storefanall();
  make_fan_groups();
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] != EMPTY && on_board(p) && BD[p + 1] == EMPTY) mark_candidates(BD[p], {p + 1});
  std::memcpy(UBEBD, TBEBD, sizeof UBEBD);
  std::memcpy(UWEBD, TWEBD, sizeof UWEBD);
  eye_level = 2;
  number_eye_patches();
}

TEST_F(EyeSpaceTest, ManyGroupsAllGetTheirShares) {
  // 25 black and 16 white groups, each with a candidate beside it.
  lone_stone_groups();
  build_group_network();
  make_group_connections();
  ASSERT_EQ(ngroups, 41);
  ASSERT_EQ(num_eye_patches, 41);
  make_eye_space();
  // The last groups, the white stones of the lower rows: each alone beside
  // its candidate, so each takes the whole patch; the union of a full-value
  // patch makes the group safe.
  const struct {
    int32_t group, x, y, share, go2nd_eyes, go1st_safety;
  } cases[] = {
      {30, 4, 8, 100, 19, 100},   {31, 8, 8, 100, 19, 100},   {32, 12, 8, 100, 19, 100},
      {33, 16, 8, 100, 19, 100},  {34, 4, 12, 100, 19, 100},  {35, 8, 12, 100, 19, 100},
      {36, 12, 12, 100, 19, 100}, {37, 16, 12, 100, 19, 100}, {38, 4, 16, 100, 19, 100},
      {39, 8, 16, 100, 19, 100},  {40, 12, 16, 100, 19, 100}, {41, 16, 16, 100, 19, 100},
  };
  for (const auto& c : cases) {
    const int32_t g = c.group, s = group_elements[group_first[g]];
    ASSERT_EQ(s, pt(c.x, c.y)) << "group " << g;
    const int32_t patch = t_eye_patch_pair[BD[s] - 1][s + 1];
    ASSERT_GT(patch, 0);
    EXPECT_EQ(group_patch_matrix[g][patch], c.share) << "group " << g;
    EXPECT_EQ(group_go2nd_eyes[g], c.go2nd_eyes) << "group " << g;
    // The union reads the group's own row: with a full-value patch it pools
    // to the group's share.
    eye_patch_values[patch] = 100;
    group_go1st_safety[g] = group_go2nd_safety[g] = 0;
    group_eye_union(g);
    EXPECT_EQ(group_go1st_safety[g], c.go1st_safety) << "group " << g;
  }
  EXPECT_TRUE(alerts.alerts.empty());
}

// Everything make_eye_space leaves behind.
uint64_t eye_space_outputs() {
  checksum sum;
  for (int32_t g = 1; g <= ngroups; ++g) {
    sum.add(group_patch_matrix[g], sizeof group_patch_matrix[g]);
    sum.add(group_go2nd_eyes[g]).add(group_toteyes[g]).add(group_max_tmbebd[g]);
  }
  sum.add(GEC).add(fan_board_pair).add(patch_share_count);
  sum.add(patch_share_patch, patch_share_count * sizeof(int32_t));
  sum.add(patch_share_group, patch_share_count * sizeof(int32_t));
  sum.add(patch_share_value, patch_share_count * sizeof(int32_t));
  return sum.value();
}

TEST_F(EyeSpaceTest, ARepeatedRunFollowsEveryChangedInput) {
  // Eye levels repeat make_eye_space on unchanged groups and fans; a run
  // after any input of the shares changed must give what a run from
  // scratch gives.
  struct Case {
    const char* what;
    void (*change)();
  } cases[] = {
      {"fan of a stone", [] {
         const int32_t s = group_elements[group_first[1]];
         fan_cell(BLACK, s, s + 1) = 37;
       }},
      {"go-second grade beside a stone", [] {
         const int32_t s = group_elements[group_first[2]];
         TMBEBD[s + 1] = 77;
       }},
  };
  lone_stone_groups();
  make_eye_space();
  const uint64_t unchanged = eye_space_outputs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // From scratch: the previous run was on another position.
    lone_stone_groups(true);
    make_eye_space();
    lone_stone_groups();
    c.change();
    make_eye_space();
    const uint64_t scratch = eye_space_outputs();
    ASSERT_NE(scratch, unchanged);  // the change matters
    // Repeated: the previous run was on this position before the change.
    lone_stone_groups();
    make_eye_space();
    EXPECT_EQ(eye_space_outputs(), unchanged);
    c.change();
    make_eye_space();
    EXPECT_EQ(eye_space_outputs(), scratch);
  }
}

TEST_F(EyeSpaceTest, GroupTouchesEyeOrWeakEnemy) {
  set_position({".........", ".........", ".........", "...XX....", "....XO...", "........."});
  groups_by_army();
  AVSBD[pt(6, 5)] = 80;
  EXPECT_EQ(group_touches_eye_or_weak_enemy(BLACK, pt(4, 4)), 0);
  AVSBD[pt(6, 5)] = 50;
  EXPECT_EQ(group_touches_eye_or_weak_enemy(BLACK, pt(4, 4)), 1);
  AVSBD[pt(6, 5)] = 80;
  TMBEBD[pt(3, 5)] = 80;  // diagonal of the group's stone D6
  EXPECT_EQ(group_touches_eye_or_weak_enemy(BLACK, pt(4, 4)), 1);
  UMWEBD[pt(7, 5)] = 100;
  EXPECT_EQ(group_touches_eye_or_weak_enemy(WHITE, pt(6, 5)), 1);
  for (int32_t p = 0; p < BOARD_CELLS; ++p) ASSERT_EQ(FETB[p], 0) << p;
}

TEST_F(EyeSpaceTest, EmptyPointValues) {
  // E5 alone: the sum of CTW over its 24 ring points, raised to 100; one
  // black stone two points out gives three quarters (at least 50); a black
  // neighbour gives 0; the first line is never valued.
  struct Case {
    std::vector<std::string> rows;
    int ctw;
    int expected;
  } cases[] = {
      {{}, 0, 100},
      {{}, 10, 240},
      {{".........", ".........", "....X...."}, 10, 180},  // 240 x 3 / 4
      {{".........", ".........", ".........", "....X...."}, 10, 0},
  };
  for (const Case& c : cases) {
    fresh_board(9);
    clear_eye_inputs();
    set_position(c.rows);
    for (int32_t p = first_point; p <= last_point; ++p)
      if (on_board(p)) CTW[p] = static_cast<uint8_t>(c.ctw);
    make_empty_point_values();
    EXPECT_EQ(IPBD[pt(5, 5)], c.expected) << c.ctw;
    EXPECT_EQ(IPBD[pt(5, 1)], 0);
  }
  simple_empty_point_values = 1;
  fresh_board(9);
  clear_eye_inputs();
  set_position({".........", ".........", "....X...."});
  make_empty_point_values();
  EXPECT_EQ(IPBD[pt(5, 5)], 50);
  EXPECT_EQ(IPBD[pt(8, 8)], 100);
  simple_empty_point_values = 0;
}

}  // namespace
