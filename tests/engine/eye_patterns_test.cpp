// Eye patterns and capture eye values. Each shape is given once in its
// (dx, dy) frame and placed on the board in every orientation it is tried in.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/position/Misc.h"
#include "tests/engine/eye_fixture.h"

namespace {

class EyePatternsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    clear_eye_inputs();
  }
};

struct effect {
  int dx, dy;
  int value;
};

struct pattern_case {
  const char* name;
  int orientations;  // 4: rotations only, 8: all
  std::vector<shape_cell> cells;
  std::vector<line_condition> lines;
  std::vector<effect> effects;              // TMBEBD after eye_patterns
  std::function<void(int32_t, int)> extra;  // ladder statuses and the like, given anchor and orientation
};

void set_status(int32_t b, int t, int dx, int dy, uint8_t* board, uint8_t v) {
  board[window_point(b, t, dx, dy)] = v;
}

std::vector<pattern_case> pattern_cases() {
  return {
      {"1 edge peep",
       4,
       {{0, -2, '#'}, {0, -1, '.'}, {0, 0, '.'}, {-1, -1, '.'}, {1, -1, '.'}, {-1, 0, 'X'}, {1, 0, 'X'},
        {0, 1, 'O'}, {2, -1, '.'}, {-2, -1, '.'}},
       {{0, -1, 1}},
       {{2, -1, 60}, {-2, -1, 60}},
       nullptr},
      {"2 open front",
       4,
       {{0, 0, 'X'}, {-1, 0, 'O'}, {0, -1, '.'}, {0, 1, '.'}, {1, -1, '.'}, {1, 0, '.'}, {1, 1, '.'},
        {2, -1, '.'}, {2, 0, '.'}, {2, 1, '.'}, {-1, -1, '.'}, {-1, 1, '.'}},
       {},
       {{1, -1, 40}, {1, 0, 40}, {1, 1, 40}, {2, -1, 40}, {2, 0, 40}, {2, 1, 40}},
       nullptr},
      {"4 edge hane",
       8,
       {{0, 0, '.'}, {0, 1, '.'}, {-1, 1, 'X'}, {1, 1, 'O'}, {-2, 0, '.'}, {-1, 0, '.'}, {1, 0, '.'}},
       {{0, 0, 1}, {0, 1, 2}},
       {{-2, 0, 60}},
       [](int32_t b, int t) { set_status(b, t, 1, 1, UDDBD, 2); }},
      {"5 linked caps",
       8,
       {{1, 1, 'X'}, {-1, 0, 'X'}, {0, 0, '.'}, {1, 0, '.'}, {-1, -1, '.'}, {0, -1, '.'}, {1, -1, '.'}},
       {{0, 1, 3}, {0, -1, 1}},
       {{0, 0, 80}, {0, -1, 80}},
       nullptr},
      {"6 linked caps",
       8,
       {{-1, 1, 'X'}, {2, 0, 'X'}, {-1, 0, '.'}, {0, 0, '.'}, {1, 0, '.'}, {-1, -1, '.'}, {0, -1, '.'},
        {1, -1, '.'}, {2, -1, '.'}},
       {{0, 1, 3}, {0, -1, 1}},
       {{0, 0, 80}, {0, -1, 80}, {1, 0, 80}, {1, -1, 80}},
       nullptr},
      {"7 linked caps",
       8,
       {{0, 1, 'X'}, {1, 0, 'X'}, {-1, 0, '.'}, {0, 0, '.'}, {-1, -1, '.'}, {0, -1, '.'}, {1, -1, '.'}},
       {{0, 1, 3}, {0, -1, 1}},
       {{0, 0, 80}, {0, -1, 80}},
       nullptr},
      {"8 linked caps",
       8,
       {{0, 2, 'X'}, {1, 1, 'X'}, {-1, 1, '.'}, {0, 1, '.'}, {-1, 0, '.'}, {0, 0, '.'}, {1, 0, '.'},
        {-1, -1, '.'}, {0, -1, '.'}, {1, -1, '.'}},
       {{0, 1, 3}, {0, -1, 1}},
       {{0, 1, 80}, {0, 0, 80}, {0, -1, 80}},
       nullptr},
  };
}

// Fills TMBEBD with 100 on every empty point.
void grade_everything() {
  for (int32_t p = first_point; p <= last_point; ++p)
    if (on_board(p) && BD[p] == EMPTY) TMBEBD[p] = 100;
}

TEST_F(EyePatternsTest, EachCapFoundInEveryOrientationItIsTriedIn) {
  for (const pattern_case& c : pattern_cases())
    for (int t = 0; t < c.orientations; ++t) {
      SCOPED_TRACE(std::string(c.name) + ", orientation " + std::to_string(t));
      fresh_board(9);
      clear_eye_inputs();
      const int32_t b = find_anchor(c.cells, c.lines, t);
      ASSERT_NE(b, 0);
      place_shape(c.cells, b, t);
      groups_by_army();
      if (c.extra) c.extra(b, t);
      grade_everything();
      eye_patterns();
      for (const effect& e : c.effects) EXPECT_EQ(TMBEBD[window_point(b, t, e.dx, e.dy)], e.value) << e.dx << "," << e.dy;
    }
}

TEST_F(EyePatternsTest, ConnectedStonesStopTheLinkedCaps) {
  // Pattern 5 with A and B linked at 50 in the group network.
  const pattern_case c = pattern_cases()[3];
  const int32_t b = find_anchor(c.cells, c.lines, 0);
  place_shape(c.cells, b, 0);
  groups_by_army();
  const uint8_t ga = GCBD[window_point(b, 0, 1, 1)], gb = GCBD[window_point(b, 0, -1, 0)];
  const uint8_t list[] = {0, ga, gb, 50, 0, gb, ga, 50, 0};
  std::memcpy(group_network, list, sizeof list);
  group_network_length = sizeof list - 1;
  index_group_network();
  grade_everything();
  eye_patterns();
  EXPECT_EQ(TMBEBD[window_point(b, 0, 0, 0)], 100);
  EXPECT_EQ(TMBEBD[window_point(b, 0, 0, -1)], 100);
}

TEST_F(EyePatternsTest, SecondLineGoFirstEyeRaisedForEitherColour) {
  for (char own : {'X', 'O'})
    for (int t = 0; t < 8; ++t) {
      SCOPED_TRACE(std::string(1, own) + std::to_string(t));
      fresh_board(9);
      clear_eye_inputs();
      const std::vector<shape_cell> cells = {{0, 0, '.'},  {0, 1, own},  {1, 1, '.'},  {1, 0, '.'},
                                             {1, -1, '.'}, {0, -1, '.'}, {-1, 1, '.'}, {-1, 0, '.'},
                                             {-1, -1, '.'}};
      const int32_t b = find_anchor(cells, {{0, 0, 2}, {0, -1, 1}}, t);
      ASSERT_NE(b, 0);
      place_shape(cells, b, t);
      groups_by_army();
      uint8_t* grade = own == 'X' ? UMBEBD : UMWEBD;
      grade[b] = 40;
      eye_patterns();
      EXPECT_EQ(grade[b], 80);
    }
}

// Pattern 9 on the second line: white pushes in at (0,0) and (-1,0); when
// the loose ladder then captures black's (-1,-1), the point is no eye.
struct ladder_fixture {
  std::vector<shape_cell> cells;
  bool captured;
};

TEST_F(EyePatternsTest, EdgeLadderTrialLeavesThePositionWhateverTheAnswer) {
  // (-4,0) on the board keeps the shape out of the corner, where its mirror
  // image across the diagonal would be a second match.
  const std::vector<shape_cell> base = {{-1, -1, 'X'}, {-2, 0, 'X'}, {-2, -1, 'O'}, {-1, 0, '.'},
                                        {0, 0, '.'},   {0, -1, '.'}, {-4, 0, '.'}};
  ladder_fixture fixtures[] = {
      // White (1,-1) leaves black's edge stone no way out, and (-3,-1) keeps
      // (-2,-1) out of atari.
      {base, true},
      // Black (1,-1) to (3,-1) along the edge gives it a way out.
      {base, false},
  };
  fixtures[0].cells.push_back({1, -1, 'O'});
  fixtures[0].cells.push_back({-3, -1, 'O'});  // white's edge stone out of atari
  for (int dx = 1; dx <= 3; ++dx) fixtures[1].cells.push_back({dx, -1, 'X'});
  for (const ladder_fixture& f : fixtures)
    for (int t = 0; t < 8; ++t) {
      SCOPED_TRACE(std::string(f.captured ? "captured" : "escapes") + ", orientation " + std::to_string(t));
      fresh_board(9);
      clear_eye_inputs();
      const int32_t b = find_anchor(f.cells, {{0, 1, 3}, {0, -1, 1}}, t);
      ASSERT_NE(b, 0);
      place_shape(f.cells, b, t);
      // Linked stones keep patterns 5 to 8 out of the way.
      std::memset(GCBD, 0, sizeof GCBD);
      ngroups = 0;
      set_status(b, t, -1, -1, TDDBD, 2);
      set_status(b, t, -2, 0, TDDBD, 2);
      set_status(b, t, -2, -1, UDDBD, 2);
      grade_everything();
      const auto before = state_snapshot::take();
      eye_patterns();
      EXPECT_EQ(before.differences(state_snapshot::take()), "");
      EXPECT_EQ(TMBEBD[b], f.captured ? 0 : 100);
      EXPECT_EQ(TMBEBD[window_point(b, t, 0, 1)], f.captured ? 60 : 100);
      EXPECT_EQ(TMBEBD[window_point(b, t, 1, 0)], f.captured ? 60 : 100);
    }
}

TEST_F(EyePatternsTest, ThirdLineShapeLiftsTheBetterPoint) {
  // Pattern 10: the larger grade of (0,0) and (1,0) becomes 100, (0,0) on a tie.
  std::vector<shape_cell> cells;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 3; ++dx)
      if (!(dx == 3 && dy == 2)) cells.push_back({dx, dy, '.'});
  for (shape_cell& c : cells) {
    if ((c.dx == -1 && c.dy == 0) || (c.dx == 0 && c.dy == 1) || (c.dx == 2 && c.dy == 0)) c.what = 'X';
    if (c.dx == -1 && c.dy == 1) c.what = 'O';
  }
  struct Case {
    int left, right, want_left, want_right;
  } cases[] = {{60, 60, 100, 60}, {40, 60, 40, 100}, {80, 60, 100, 60}};
  for (const Case& c : cases)
    for (int t = 0; t < 8; ++t) {
      SCOPED_TRACE(std::to_string(c.left) + "/" + std::to_string(c.right) + " t" + std::to_string(t));
      fresh_board(13);
      clear_eye_inputs();
      const int32_t b = find_anchor(cells, {{0, 0, 3}, {1, 0, 3}}, t);
      ASSERT_NE(b, 0);
      place_shape(cells, b, t);
      std::memset(GCBD, 0, sizeof GCBD);  // no groups: the linked caps stay out
      ngroups = 0;
      const int32_t left = b, right = window_point(b, t, 1, 0);
      TMBEBD[left] = static_cast<uint8_t>(c.left);
      TMBEBD[right] = static_cast<uint8_t>(c.right);
      eye_patterns();
      EXPECT_EQ(TMBEBD[left], c.want_left);
      EXPECT_EQ(TMBEBD[right], c.want_right);
    }
}

// ---- Capture eye values ----------------------------------------------------------

struct rule_case {
  const char* name;
  int orientations;
  std::vector<shape_cell> cells;
  // Expected values of the groups of the stones at the given cells, after
  // every group started at 50.
  std::vector<std::pair<int, int>> stones;
  int first_value, second_value;
};

TEST_F(EyePatternsTest, EachCaptureRuleFoundInEveryOrientationItIsTriedIn) {
  const rule_case cases[] = {
      {"b white pair", 8, {{0, 0, 'O'}, {1, 1, 'O'}, {0, 1, '.'}, {1, 0, '.'}}, {{0, 0}, {1, 1}}, 50, 12},
      {"c black pair", 8, {{0, 0, 'X'}, {1, 1, 'X'}, {0, 1, '.'}, {1, 0, '.'}}, {{0, 0}, {1, 1}}, 12, 12},
      {"c black pair shut in",
       8,
       {{0, 0, 'X'}, {1, 1, 'X'}, {0, 1, '.'}, {1, 0, '.'}, {-1, 0, 'O'}, {0, -1, 'O'}, {2, 1, 'O'},
        {1, 2, 'O'}, {2, 0, 'O'}, {1, -1, 'O'}, {-1, 1, 'O'}, {0, 2, 'O'}},
       {{0, 0}, {1, 1}},
       50,
       12},
      {"d white pair against black", 8, {{0, 0, 'O'}, {1, 1, 'O'}, {0, 1, 'X'}, {1, 0, '.'}}, {{0, 0}, {1, 1}},
       50, 12},
      {"e white gap", 4, {{-1, 0, 'O'}, {1, 0, 'O'}, {0, 0, '.'}}, {{-1, 0}, {1, 0}}, 50, 12},
  };
  for (const rule_case& c : cases)
    for (int t = 0; t < c.orientations; ++t) {
      SCOPED_TRACE(std::string(c.name) + ", orientation " + std::to_string(t));
      fresh_board(9);
      clear_eye_inputs();
      // Away from the edge, so that the lone black credit stays out.
      std::vector<shape_cell> cells = c.cells;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) cells.push_back({dx, dy, '.'});
      const int32_t b = find_anchor(cells, {}, t);
      ASSERT_NE(b, 0);
      place_shape(c.cells, b, t);
      groups_by_army();
      for (int32_t g = 1; g <= ngroups; ++g) capture_eye_value[g] = capture_eye_value_2nd[g] = 50;
      std::memset(TMPBD, 1, sizeof TMPBD);  // no lone black credit here
      const auto before = state_snapshot::take();
      capture_eye_patterns();
      EXPECT_EQ(before.differences(state_snapshot::take()), "");
      for (const auto& [dx, dy] : c.stones) {
        const int32_t g = GCBD[window_point(b, t, dx, dy)];
        EXPECT_EQ(capture_eye_value[g], c.first_value) << dx << "," << dy;
        EXPECT_EQ(capture_eye_value_2nd[g], c.second_value) << dx << "," << dy;
      }
    }
}

TEST_F(EyePatternsTest, PairRuleNeedsBothValuesNonZero) {
  set_position({".........", ".........", "...O.....", "....O...."});
  groups_by_army();
  capture_eye_value_2nd[1] = 0;
  capture_eye_value_2nd[2] = 50;
  capture_eye_patterns();
  EXPECT_EQ(capture_eye_value_2nd[1], 0);
  EXPECT_EQ(capture_eye_value_2nd[2], 50);
}

// Groups from the fans, ladder statuses from mdb.
void evaluate_groups() {
  clear_fan_buffer();
  mark_cut_points();
  mdb();
  storefanall();
  make_fan_groups();
  build_group_network();
  make_fan_boards();
}

TEST_F(EyePatternsTest, CaptureEyeValuesOfSmallGroups) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int32_t first, second;
  } cases[] = {
      // Halo 8: 2 x 8 + 20 = 36 both ways, and the lone black credit of 22.
      {"lone black stone", {".........", ".........", ".........", ".........", "....X...."}, 58, 36},
      // Halo 10, n = j = 2 (no reset): 40 and 40, plus the credit.
      {"two-stone army", {".........", ".........", ".........", ".........", "...XX...."}, 62, 40},
      // Square four, halo 12: 4 x 12 + 20, plus the credit; j = 4: 4 x 12 + 8 x 4.
      {"square four", {".........", ".........", ".........", "...XX....", "...XX...."}, 90, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_board(9);
    clear_eye_inputs();
    set_position(c.rows);
    evaluate_groups();
    ASSERT_EQ(ngroups, 1);
    const auto before = state_snapshot::take();
    make_capture_eye_values();
    EXPECT_EQ(before.differences(state_snapshot::take()), "");
    EXPECT_EQ(capture_eye_value[1], c.first);
    EXPECT_EQ(capture_eye_value_2nd[1], c.second);
  }
}

TEST_F(EyePatternsTest, TwoStoneResetWithOneCountingStone) {
  // The two-stone army D5-E5 has two diagonal friends of other groups at
  // F4 and F6 around E5, so only D5 counts (n = j = 1) and both reset to 0.
  set_position({".........", ".........", ".........", ".....X...", "...XX....", ".....X..."});
  groups_by_army();
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == BLACK) TDDBD[p] = UDDBD[p] = 2;
  const int32_t g = GCBD[pt(4, 5)];
  ASSERT_EQ(group_last[g] - group_first[g], 1);
  std::memset(TMPBD, 0, sizeof TMPBD);
  make_capture_eye_values();
  EXPECT_EQ(capture_eye_value_2nd[g], 0);
  EXPECT_EQ(capture_eye_value[g], 22);  // only the lone black credit
}

TEST_F(EyePatternsTest, CompactShapesAreWholeArmies) {
  struct Case {
    std::vector<std::string> rows;
    bool marked;
  } cases[] = {
      {{".........", ".XX......", ".XX......"}, true},    // square four
      {{".........", ".XXX.....", "..X......"}, true},    // T four
      {{".........", ".XXX.....", ".XX......"}, true},    // square five
      {{"..X......", ".XXX.....", "..X......"}, true},    // cross five
      {{"..X......", ".XXX.....", ".XX......"}, true},    // cross six
      {{".........", ".XXX.....", ".XX..X...", "..X......"}, false},  // a sixth stone below
      {{".........", ".XXXX....", "........."}, false},   // a line
  };
  for (const Case& c : cases) {
    fresh_board(9);
    clear_eye_inputs();
    set_position(c.rows);
    mark_compact_shapes();
    EXPECT_EQ(AESBD[pt(2, 2)], c.marked ? 20 : 0) << c.rows[1];
  }
}

TEST_F(EyePatternsTest, DiagonalSupport) {
  // The stone E5 (or E9 on the edge) with escaping friends placed around it.
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int32_t stone;
    int32_t expected;
  } cases[] = {
      {"one diagonal friend", {".........", ".........", ".........", ".....X...", "....X...."}, pt(5, 5), 0},
      {"and one beside an empty diagonal",
       {".........", ".........", ".........", "..X..X...", "....X...."},
       pt(5, 5),
       1},
      {"one diagonal friend on the edge", {"....X....", ".....X..."}, pt(5, 1), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_board(9);
    clear_eye_inputs();
    set_position(c.rows);
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == BLACK && p != c.stone) UDDBD[p] = 2;
    const auto before = state_snapshot::take();
    EXPECT_EQ(stone_has_diagonal_support(c.stone, BLACK), c.expected);
    EXPECT_EQ(before.differences(state_snapshot::take()), "");
  }
}

TEST_F(EyePatternsTest, GroupLinkStrength) {
  set_position({".........", ".X.X.X..."});
  groups_by_army();
  const uint8_t list[] = {0, 1, 2, 70, 0, 2, 1, 70, 3, 50, 0, 3, 2, 50, 0};
  std::memcpy(group_network, list, sizeof list);
  group_network_length = sizeof list - 1;
  index_group_network();
  EXPECT_EQ(group_link_strength(pt(2, 2), pt(2, 2)), 100);
  EXPECT_EQ(group_link_strength(pt(2, 2), pt(4, 2)), 70);
  EXPECT_EQ(group_link_strength(pt(2, 2), pt(6, 2)), 35);
  EXPECT_EQ(group_link_strength(pt(2, 2), pt(5, 5)), 0);  // no group there
}

}  // namespace
