// Eye boards: the go-second and go-first grades, the gates of make_eye_boards
// by Play Level, TMBEP1, the enclosed points and the kill marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/choice/Genfuncs.h"
#include "engine/position/Misc.h"
#include "tests/engine/eye_fixture.h"

namespace {

class EyeBoardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    clear_eye_inputs();
    saved_level = play_level;
  }
  void TearDown() override { play_level = saved_level; }
  int32_t saved_level = 100;
};

void fill(uint8_t* board, int v) {
  for (int32_t p = first_point; p <= last_point; ++p)
    if (on_board(p)) board[p] = static_cast<uint8_t>(v);
}

TEST_F(EyeBoardsTest, BlackGoSecondGradesInTheCentreAndOnTheEdge) {
  // Centre point E5 closed by black on all four sides and three diagonals;
  // first-line point E9 closed on its three sides and one diagonal. One
  // empty diagonal of each carries the white fan `diag_fan`.
  struct Case {
    const char* name;
    bool edge;
    int diag_fan;
    int expected;
  } cases[] = {
      {"centre, no white fan", false, 0, 100},
      {"centre, one diagonal with fan", false, 10, 100},  // three safe diagonals suffice
      {"edge, no white fan", true, 0, 100},               // two off-board and two real diagonals
      {"edge, one diagonal with fan", true, 10, 80},      // the edge needs all four
      {"edge, diagonal fan above 40", true, 50, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_board(9);
    clear_eye_inputs();
    if (c.edge)
      set_position({"..XX.XX..", "...XXX...", "........."});
    else
      set_position({".........", ".........", ".........", "...XXX...", "...X.X...", "...XX...."});
    const int32_t p = c.edge ? pt(5, 1) : pt(5, 5);
    const int32_t open_diag = c.edge ? pt(6, 2) : pt(6, 6);  // a stone on the edge
    WFBD[open_diag] = static_cast<uint8_t>(c.diag_fan);
    grade_black_go_second(p);
    EXPECT_EQ(TMBEBD[p], c.expected);
  }
}

TEST_F(EyeBoardsTest, ShapeGradeRefusedWhenWhiteCanFillALibertySafely) {
  // The black stone above E5 has two liberties, E5 and E7. With the black
  // stones beside E7 white's stone there has one liberty; without the one on
  // the right it has two, and E5 gets no grade.
  struct Case {
    const char* row3;
    int expected;
  } cases[] = {{"...X.X...", 100}, {"...X.....", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row3);
    fresh_board(9);
    clear_eye_inputs();
    set_position({".........", ".........", c.row3, "...OXO...", "...X.X...", "....X...."});
    // The white stones beside the black one are dead.
    for (int32_t w : {pt(4, 4), pt(6, 4)}) TDDBD[w] = UDDBD[w] = 1;
    const auto before = state_snapshot::take();
    eye_grade_go_second(pt(5, 5), BLACK);
    EXPECT_EQ(TMBEBD[pt(5, 5)], c.expected);
    EXPECT_EQ(before.differences(state_snapshot::take()), "");
  }
}

TEST_F(EyeBoardsTest, GoFirstGradeWithLiveWhiteDiagonals) {
  // E5 closed by black; white holds the diagonal(s) given, escaping.
  struct Case {
    std::vector<std::string> rows;
    int expected;
  } cases[] = {
      {{".........", ".........", ".........", "....X....", "...X.X...", "....XO..."}, 100},
      {{".........", ".........", ".........", "...OX....", "...X.X...", "....XO..."}, 0},
  };
  for (const Case& c : cases) {
    fresh_board(9);
    clear_eye_inputs();
    set_position(c.rows);
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == WHITE) TDDBD[p] = UDDBD[p] = 2;
    eye_grade_go_first(pt(5, 5), BLACK);
    EXPECT_EQ(UMBEBD[pt(5, 5)], c.expected);
  }
}

TEST_F(EyeBoardsTest, GoFirstCornerEyeNeedsTheCapture) {
  // A9 with black A8 only; B9 and B8 are strong for white. Black at B9 and
  // white at B8: with black C8 the white stone is captured (Q), and the
  // corner is a go-first eye; without it white gets away.
  for (bool c8 : {true, false}) {
    SCOPED_TRACE(c8);
    fresh_board(9);
    clear_eye_inputs();
    set_position({".........", c8 ? "X.X......" : "X........", "........."});
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] != EMPTY && on_board(p)) TDDBD[p] = UDDBD[p] = 2;
    WEF[pt(2, 1)] = WEF[pt(2, 2)] = 100;
    const auto before = state_snapshot::take();
    eye_grade_go_first(pt(1, 1), BLACK);
    EXPECT_EQ(before.differences(state_snapshot::take()), "");
    EXPECT_EQ(UMBEBD[pt(1, 1)], c8 ? 100 : 0);
  }
}

TEST_F(EyeBoardsTest, FalseEyeTest) {
  // The eye point is A9 in each case; black stones escape unless marked.
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool b8_captured;
    int32_t expected;
  } cases[] = {
      // B9-A8-B8 is one army; A8 is captured with white first.
      {"neighbour captured first", {".X.......", "XX.......", "........."}, true, 1},
      // B9 alone has A9 and C9; white at C9 keeps two liberties and no black
      // answer on them saves B9.
      {"unanswered fill", {".X.......", "XO.......", "........."}, false, 1},
      // The two-liberty army's other liberty C9 has one empty neighbour.
      {"fill point too narrow", {".X.......", "XXO......", "OO......."}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_board(9);
    clear_eye_inputs();
    set_position(c.rows);
    for (int32_t p = first_point; p <= last_point; ++p)
      if (on_board(p) && BD[p] != EMPTY) TDDBD[p] = UDDBD[p] = 2;
    if (c.b8_captured) TDDBD[pt(1, 2)] = 1;
    eye_two_lib_neighbour = 1;
    const auto before = state_snapshot::take();
    EXPECT_EQ(false_eye_test(BLACK, pt(1, 1)), c.expected);
    EXPECT_EQ(NWFG[pt(1, 1)], c.expected);
    EXPECT_EQ(before.differences(state_snapshot::take()), "");
  }
  // Without a two-liberty neighbour seen by the evaluator the test does not look.
  eye_two_lib_neighbour = 0;
  NWFG[pt(1, 1)] = 0;
  EXPECT_EQ(false_eye_test(BLACK, pt(1, 1)), 0);
}

TEST_F(EyeBoardsTest, FalseEyeFillAnsweredByACapture) {
  // Black E5 has two liberties, the eye point E4 and E6. White filling E6
  // has two liberties, D6 and F6; black's answer at D6 captures white D5
  // when C5 is black, so E5 gets out of atari and the eye is sound.
  for (bool c5 : {true, false}) {
    SCOPED_TRACE(c5);
    fresh_board(9);
    clear_eye_inputs();
    set_position({".........", ".........", "....X....", ".........", c5 ? "..XOXO..." : "...OXO...",
                  "...X.X...", "....X...."});
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] != EMPTY && on_board(p)) TDDBD[p] = UDDBD[p] = 2;
    eye_two_lib_neighbour = 1;
    const auto before = state_snapshot::take();
    EXPECT_EQ(false_eye_test(BLACK, pt(5, 6)), c5 ? 0 : 1);
    EXPECT_EQ(before.differences(state_snapshot::take()), "");
  }
}

TEST_F(EyeBoardsTest, FalseEyeClearingAndPatternsRunAboveLevel30) {
  // Two live white stones diagonal to E5: the clearing marks E5's four
  // neighbours on NWFG, above Play Level 30 only.
  for (int32_t level : {30, 31}) {
    SCOPED_TRACE(level);
    fresh_board(9);
    clear_eye_inputs();
    set_position({".........", ".........", ".........", "...O.....", ".........", ".....O..."});
    for (int32_t w : {pt(4, 4), pt(6, 6)}) TDDBD[w] = UDDBD[w] = 2;
    groups_by_army();
    play_level = level;
    make_eye_boards();
    for (int32_t n : {pt(5, 4), pt(4, 5), pt(6, 5), pt(5, 6)}) EXPECT_EQ(NWFG[n], level > 30 ? 1 : 0);
  }
}

TEST_F(EyeBoardsTest, WhiteFansWidenAboveLevel70) {
  // White G5 and E3 stand two lines from E5 on two sides: above Play Level
  // 70 WFBD at E5 (and so WEF) rises to 25 for each.
  for (int32_t level : {70, 71}) {
    SCOPED_TRACE(level);
    fresh_board(9);
    clear_eye_inputs();
    set_position({".........", ".........", "....O....", ".........", "......O..."});
    groups_by_army();
    play_level = level;
    make_eye_boards();
    EXPECT_EQ(WEF[pt(5, 5)], level > 70 ? 50 : 0);
  }
}

TEST_F(EyeBoardsTest, GoSecondAboveGoFirstLeavesTMBEP1AtZero) {
  // The third-line shape of eye pattern 10 under strong white fans: no
  // evaluator grades its points, the pattern lifts the go-second grade of
  // D7 to 100 (pattern 8 then caps it at 80, the black stones being
  // unconnected) and the go-first grade stays 0.
  fresh_board(9);
  clear_eye_inputs();
  set_position({".........", ".........", "..X..X...", "..OX.....", "........."});
  fill(WFBD, 100);
  fill(WFFBD, 100);
  fill(WFFPBD, 100);
  groups_by_army();
  play_level = 100;
  make_eye_boards();
  const int32_t lifted = pt(4, 3);
  ASSERT_EQ(TMBEBD[lifted], 80);
  EXPECT_EQ(UMBEBD[lifted], 0);
  EXPECT_EQ(TMBEP1[lifted], 0);
}

TEST_F(EyeBoardsTest, GoFirstGradesDoNotReadAnEarlierCallsFans) {
  // Whatever WEF holds from before, the grades come from the current fans:
  // here strong white fans everywhere, so D7 between two black stones is
  // no go-first eye.
  set_position({".........", ".........", "..X..X...", "..OX.....", "........."});
  groups_by_army();
  fill(WFBD, 100);
  fill(WFFBD, 100);
  play_level = 100;
  std::vector<uint8_t> first;
  for (int stale : {0, 100}) {
    fill(WEF, stale);
    make_eye_boards();
    std::vector<uint8_t> now(std::begin(UMBEBD), std::end(UMBEBD));
    if (first.empty())
      first = now;
    else
      EXPECT_EQ(now, first);
    EXPECT_EQ(UMBEBD[pt(4, 3)], 0) << "stale " << stale;
  }
}

TEST_F(EyeBoardsTest, LowInfluenceBoostRaisesPartGrades) {
  // E9 graded 80 (one diagonal with white fan); no white influence anywhere.
  for (int32_t boost : {0, 1}) {
    fresh_board(9);
    clear_eye_inputs();
    set_position({"..XX.XX..", "...XXX...", "........."});
    groups_by_army();
    WFBD[pt(6, 2)] = 10;
    play_level = 100;
    low_inf_eye_boost = boost;
    make_eye_boards();
    EXPECT_EQ(TMBEBD[pt(5, 1)], boost ? 100 : 80);
  }
  low_inf_eye_boost = 0;
}

TEST_F(EyeBoardsTest, EnclosedPoints) {
  // A9 in a black corner, C5 and G5 inside black; J1 is open.
  set_position({".X.......", "XX.......", ".........", ".XXXXXXX.", ".X.XXX.X.", ".XXXXXXX.",
                "........O"});
  make_enclosed_points();
  EXPECT_EQ(SEBD[pt(1, 1)], 2);
  EXPECT_EQ(SEBD[pt(3, 5)], 2);
  EXPECT_EQ(SEBD[pt(7, 5)], 2);
  EXPECT_EQ(SEBD[pt(9, 9)], 0);
  fresh_board(9);
  set_position({".........", ".XXX.....", ".X.X.....", ".OX......"});
  make_enclosed_points();
  EXPECT_EQ(SEBD[pt(3, 3)], 1);  // one white and one empty diagonal
}

TEST_F(EyeBoardsTest, KillMarksAndWhiteSummary) {
  // E5 open on four sides next to F5, which is strong for white and touches
  // the white stone G4.
  set_position({".........", ".........", ".........", "......O.."});
  WFBD[pt(6, 5)] = 80;
  make_kill_marks();
  EXPECT_EQ(EKILL[pt(5, 5)], 4);
  EXPECT_EQ(EKILL[pt(5, 6)], 0);
  UMWEBD[pt(2, 2)] = 100;
  UMWEBD[pt(3, 3)] = 60;
  UMWEBD[pt(1, 3)] = 60;
  make_white_go_first_summary();
  EXPECT_EQ(WCG[pt(2, 2)], 100);
  EXPECT_EQ(WCG[pt(2, 3)], 40);  // 100 + 60 + 60 = 220
  EXPECT_EQ(WCG[pt(1, 1)], 10);  // 100 alone is not above 100
}

}  // namespace
