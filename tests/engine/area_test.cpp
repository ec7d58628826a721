// Area boards, score count, ownership marks, complexity counts and win
// probability, mostly on hand-filled fan and safety boards.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/evaluation/Area2.h"
#include "engine/choice/Genfuncs.h"
#include "engine/readers/Ladder.h"
#include "engine/evaluation/tacl.h"
#include "engine/ground/evalboards.h"
#include "engine/engine_command.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/alert_capture.h"
#include "tests/support/random_play.h"

namespace {

void clear_eval_inputs() {
  std::memset(fan_board_pair, 0, sizeof fan_board_pair);
  std::memset(AVSBD, 0, sizeof AVSBD);
  std::memset(TMBEBD, 0, sizeof TMBEBD);
  std::memset(WSFW2P, 0, sizeof WSFW2P);
  std::memset(WEF, 0, sizeof WEF);
  std::memset(BEWEP, 0, sizeof BEWEP);
  std::memset(BEBEP, 0, sizeof BEBEP);
  std::memset(IPBD, 0, sizeof IPBD);
  std::memset(TDDBD, 0, sizeof TDDBD);
}

struct AreaTest : ::testing::Test {
  int32_t kept_level = play_level, kept_wp = use_win_probability, kept_chinese = chinese_rules;
  void SetUp() override {
    fresh_board(19);
    clear_eval_inputs();
  }
  void TearDown() override {
    play_level = kept_level;
    use_win_probability = kept_wp;
    chinese_rules = kept_chinese;
    colours_swapped = 0;
    set_maxmovestotry();
  }
};

// Empty board: no fan anywhere, so the strict estimates stay 0 and the loose
// ones start at 100; the support factor keeps 65% on lines 1 to 3 along a
// side (every block toward the edge reaches off the board: 27) and nothing
// from the fourth line in.
TEST_F(AreaTest, EmptyBoardAtLevel70) {
  play_level = 70;
  makeareaboards();
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    ASSERT_EQ(BAB[p], 0) << p;
    ASSERT_EQ(WST[p], 0) << p;
    ASSERT_EQ(B1A[p], WAB[p]) << p;
    if (MNQBD[p] >= 4) {
      ASSERT_EQ(WAB[p], 0) << p;
    }
  }
  for (int line = 1; line <= 3; ++line) {
    const int32_t side = pt(10, line);
    EXPECT_EQ(WSS[side], 27) << line;
    EXPECT_EQ(WAB[side], 65) << line;
    EXPECT_EQ(B1A[side], 65) << line;
  }
  EXPECT_EQ(WSS[pt(10, 4)], 0);
  // About 192 edge points at 65 on both loose boards: 2 x 192 x 65 / 400.
  EXPECT_GE(area_spread, 55);
  EXPECT_LE(area_spread, 70);
  EXPECT_EQ(area_spread, 69);
}

// Above level 70 a block that reaches the first line adds 1: a fourth-line
// point gets 3 and keeps 3 x 100 / 41 = 7 percent.
TEST_F(AreaTest, EmptyBoardAtLevel71UsesTheExtraSupportTerms) {
  play_level = 71;
  makeareaboards();
  EXPECT_EQ(WSS[pt(10, 4)], 3);
  EXPECT_EQ(WAB[pt(10, 4)], 7);
  EXPECT_EQ(WAB[pt(10, 3)], 65);
  EXPECT_EQ(WAB[pt(10, 5)], 0);
}

TEST_F(AreaTest, WithoutWinProbabilityBlackLooseAreaIsNotScaled) {
  play_level = 70;
  use_win_probability = 0;
  makeareaboards();
  EXPECT_EQ(B1A[pt(10, 10)], 100);
  EXPECT_EQ(B1A[pt(10, 3)], 100);
  EXPECT_EQ(WAB[pt(10, 3)], 65);
}

TEST_F(AreaTest, StrictAreaFollowsTheStrongestWhitePressure) {
  // An open point with black fan and white fan on one orthogonal neighbour.
  const int32_t p = pt(10, 10);
  BFBD[p] = 90;
  WFBD[p + 1] = 30;
  dilate_black_fan();
  scan_area_point(p);
  EXPECT_EQ(BAB[p], 70);  // 100 - 30
  EXPECT_EQ(B1A[p], 100);  // one pressing neighbour is not the second largest
  WFBD[p - 1] = 20;
  scan_area_point(p);
  EXPECT_EQ(B1A[p], 80);  // second largest orthogonal fan 20
}

TEST_F(AreaTest, JapaneseCountingCreditsStonesAndKo) {
  fresh_board(9);
  clear_eval_inputs();
  // Black (2,2) is in atari; white capturing at (3,2) makes a ko whose
  // stone beyond the capture is black (4,2).
  set_position({".OX......",
                "OX.X.....",
                ".OX......",
                ".........",
                ".....O..."});
  const int32_t ko_stone = pt(2, 2), beyond = pt(4, 2), white = pt(6, 5);
  AVSBD[beyond] = 50;
  WFBD[ko_stone] = 10;
  WFBD[beyond] = 30;
  BFBD[white] = 80;
  chinese_rules = 0;
  credit_stones();
  EXPECT_EQ(CPBD[ko_stone], 2 * (100 - 35));
  EXPECT_EQ(CPBD[beyond], 60);
  EXPECT_EQ(CPBD[white], 160);
  EXPECT_EQ(captured_stone_credit_black, 80);
  EXPECT_EQ(captured_stone_credit_white, 65 + 30);
}

TEST_F(AreaTest, ChineseCountingPutsBothFansOnStonesAndCreditsNothing) {
  const int32_t b = pt(5, 5), w = pt(7, 7);
  ASSERT_EQ(make_move(BLACK, b), 1);
  ASSERT_EQ(make_move(WHITE, w), 1);
  BFBD[b] = 90, WFBD[b] = 20, BFBD[w] = 40, WFBD[w] = 70;
  chinese_rules = 1;
  std::memset(BAB, 0, sizeof BAB);
  std::memset(WAB, 0, sizeof WAB);
  credit_stones();
  EXPECT_EQ(BAB[b], 90);
  EXPECT_EQ(WAB[b], 20);
  EXPECT_EQ(BAB[w], 40);
  EXPECT_EQ(WAB[w], 70);
  EXPECT_EQ(captured_stone_credit_black, 0);
  EXPECT_EQ(captured_stone_credit_white, 0);
  EXPECT_EQ(CPBD[b], 0);
}

TEST_F(AreaTest, DeadWhiteStoneInsideBlackAreaCountsDead) {
  const int32_t w = pt(10, 10);
  ASSERT_EQ(make_move(WHITE, w), 1);
  std::memset(BAB, 0, sizeof BAB);
  std::memset(WAB, 0, sizeof WAB);
  for (int k = 0; k < 8; ++k) BAB[w + nb_offsets[k]] = 90;
  AVSBD[w] = 10;
  prisoners[BLACK] = 3;
  prisoners[WHITE] = 4;
  chinese_rules = 0;
  proper_blackscore();
  EXPECT_EQ(black_points, 8 + 2 + 4);
  EXPECT_EQ(black_net, 8 + 1 - 3);
  EXPECT_EQ(white_points, 3);
  EXPECT_EQ(white_net, -1 - 4);
  // Chinese counting: points of area only, stones by their BAB, no prisoners.
  chinese_rules = 1;
  BAB[w] = 80;
  proper_blackscore();
  EXPECT_EQ(black_points, 9);
  EXPECT_EQ(black_net, 9);
  EXPECT_EQ(white_points, 0);
}

TEST_F(AreaTest, ColourAreaCountsTenthsCreditsAndPrisoners) {
  std::memset(BAB, 0, sizeof BAB);
  std::memset(WAB, 0, sizeof WAB);
  std::memset(NBAB, 0, sizeof NBAB);
  std::memset(NWAB, 0, sizeof NWAB);
  BAB[pt(3, 3)] = 100, BAB[pt(3, 4)] = 55, NBAB[pt(3, 4)] = 5;
  WAB[pt(9, 9)] = 100, NWAB[pt(9, 9)] = 9;  // 12 x 9 / 10 = 10
  captured_stone_credit_black = 20, captured_stone_credit_white = 0;
  prisoners[WHITE] = 1, prisoners[BLACK] = 2;
  EXPECT_EQ(colour_area(BLACK), (150 + 40 + 100) / 10);
  EXPECT_EQ(colour_area(WHITE), (90 + 200) / 10);
  EXPECT_EQ(area(), 29 - 29);
  EXPECT_EQ(location_code, 8734787);
  prisoners[WHITE] = prisoners[BLACK] = 0;
}

TEST_F(AreaTest, OwnershipMarksFollowTheRealColours) {
  const int32_t e = pt(4, 4), b = pt(10, 10), dead = pt(12, 12);
  ASSERT_EQ(make_move(BLACK, b), 1);
  ASSERT_EQ(make_move(WHITE, dead), 1);
  std::memset(B1A, 0, sizeof B1A);
  std::memset(WAB, 0, sizeof WAB);
  B1A[e] = 80, WAB[e] = 5;
  AVSBD[b] = 90, AVSBD[dead] = 10;
  colours_swapped = 0;
  make_ownership_marks();
  EXPECT_EQ(DWAB[e], 100);
  EXPECT_EQ(DBAB[e], 0);
  EXPECT_EQ(DBAB[b], 100);   // live black stone
  EXPECT_EQ(DBAB[dead], 100);  // dead white stone, owned by black
  EXPECT_EQ(ownership_white_count, 1 - 1);
  EXPECT_EQ(ownership_score, 1);
  colours_swapped = 1;  // colour 1 is the real white now
  make_ownership_marks();
  EXPECT_EQ(DBAB[e], 100);
  EXPECT_EQ(DWAB[e], 0);
  EXPECT_EQ(DWAB[b], 100);   // a live stone of the real white
  EXPECT_EQ(DWAB[dead], 100);  // a dead stone of the real black
}

// An empty point belongs to a side when its loose area exceeds the other's
// by at least 75; a margin of 74 marks nothing.
TEST_F(AreaTest, OwnershipNeedsAMarginOf75) {
  struct margin_case {
    int b1a, wab;
    bool dwab, dbab;  // unswapped: DWAB black territory, DBAB white territory
  };
  const margin_case cases[] = {
      {80, 5, true, false}, {79, 5, false, false}, {100, 25, true, false}, {100, 26, false, false},
      {5, 80, false, true}, {5, 79, false, false}, {0, 75, false, true},   {50, 50, false, false},
  };
  const int32_t e = pt(4, 4);
  for (const margin_case& c : cases) {
    std::memset(B1A, 0, sizeof B1A);
    std::memset(WAB, 0, sizeof WAB);
    B1A[e] = static_cast<uint8_t>(c.b1a), WAB[e] = static_cast<uint8_t>(c.wab);
    colours_swapped = 0;
    make_ownership_marks();
    EXPECT_EQ(DWAB[e], c.dwab ? 100 : 0) << c.b1a << " against " << c.wab;
    EXPECT_EQ(DBAB[e], c.dbab ? 100 : 0) << c.b1a << " against " << c.wab;
    colours_swapped = 1;
    make_ownership_marks();
    EXPECT_EQ(DBAB[e], c.dwab ? 100 : 0) << c.b1a << " against " << c.wab << ", swapped";
    EXPECT_EQ(DWAB[e], c.dbab ? 100 : 0) << c.b1a << " against " << c.wab << ", swapped";
  }
}

TEST_F(AreaTest, FinalOwnership) {
  const int32_t e = pt(4, 4), b = pt(10, 10), w = pt(12, 12);
  ASSERT_EQ(make_move(BLACK, b), 1);
  ASSERT_EQ(make_move(WHITE, w), 1);
  std::memset(BAB, 0, sizeof BAB);
  std::memset(WAB, 0, sizeof WAB);
  BAB[e] = 50;
  WAB[pt(5, 5)] = 60;
  AVSBD[b] = 40, AVSBD[w] = 70;
  make_final_ownership();
  EXPECT_EQ(MAA[e], 1);
  EXPECT_EQ(MAA[pt(5, 5)], 2);
  EXPECT_EQ(MAA[pt(6, 6)], 0);
  EXPECT_EQ(MAA[b], 2);
  EXPECT_EQ(MAA[w], 2);
}

struct complexity_case {
  const char* name;
  std::vector<std::string> rows;
  int regions, chains;
};

TEST_F(AreaTest, ComplexityCounts) {
  const complexity_case cases[] = {
      {"empty", {}, 1, 0},
      {"diagonal pair joins", {"X.", ".X"}, 1, 1},
      {"first black stone cut by white: two black chains", {"....", ".OX.", "...X"}, 1, 3},
      {"only the second stone cut: the first still joins it", {"....", ".X..", "..XO"}, 1, 2},
      {"wall splits the board", {".X", "X."}, 2, 1},
  };
  for (const auto& c : cases) {
    fresh_board(19);
    set_position(c.rows);
    EXPECT_EQ(board_complexity_counts(), c.chains) << c.name;
    EXPECT_EQ(empty_region_count, c.regions) << c.name;
    EXPECT_EQ(chain_count, c.chains) << c.name;
    EXPECT_EQ(big_army_flag, 0) << c.name;
  }
}

TEST_F(AreaTest, BigArmyFlagAbove150Stones) {
  for (int stones : {150, 151}) {
    fresh_board(19);
    for (int i = 0; i < stones; ++i) ASSERT_EQ(make_move(BLACK, pt(1 + i % 19, 1 + i / 19)), 1);
    board_complexity_counts();
    EXPECT_EQ(big_army_flag, stones > 150 ? 1 : 0) << stones;
  }
}

TEST_F(AreaTest, WinCertainty) {
  EXPECT_EQ(win_certainty(50.0), 0);
  EXPECT_EQ(win_certainty(100.0), 100);
  EXPECT_EQ(win_certainty(0.0), 100);
  EXPECT_EQ(win_certainty(75.0), 25);
  EXPECT_NEAR(normal_probability_below(0.0), 0.5, 1e-6);
  EXPECT_NEAR(normal_probability_below(1.0), 0.841345, 1e-6);
  EXPECT_NEAR(normal_probability_below(-1.0), 0.158655, 1e-6);
}

TEST_F(AreaTest, WinProbabilityIsEvenWhenBothCountsAgree) {
  // Black 0 everywhere; white 0 + 5 prisoners - 5 for a white first move.
  std::memset(B1A, 0, sizeof B1A);
  std::memset(WAB, 0, sizeof WAB);
  prisoners[BLACK] = 5;
  game_moves[0] = 1, first_move = 1, game_colours[1] = WHITE, game_moves[1] = pt(3, 3);
  int32_t certainty = -1;
  EXPECT_NEAR(win_probability(&certainty, -1), 50.0, 1e-5);  // erfc approximation is good to 1e-7
  EXPECT_EQ(certainty, 0);
  prisoners[BLACK] = 0;
  game_moves[0] = 0;
}

TEST_F(AreaTest, WinProbabilityRisesWithBlacksCounts) {
  std::memset(B1A, 0, sizeof B1A);
  std::memset(WAB, 0, sizeof WAB);
  game_moves[0] = 0;
  area_spread = 10;
  double last = -1;
  for (int points : {0, 10, 30, 60}) {
    for (int i = 0; i < points; ++i) B1A[pt(1 + i % 19, 1 + i / 19)] = 100;
    int32_t certainty = 0;
    const double p = win_probability(&certainty, -1);
    EXPECT_GT(p, last) << points;
    last = p;
  }
  EXPECT_GT(last, 99.0);
  // A spread given for one call is used for that call only.
  const double narrow = win_probability(nullptr, 1);
  EXPECT_EQ(area_spread, 10);
  EXPECT_GE(narrow, last);
}

TEST_F(AreaTest, WinProbabilityRefusesASpreadBelowOne) {
  alert_capture capture;
  area_spread = 7;
  const double p = win_probability(nullptr, 0);
  EXPECT_EQ(capture.alerts.size(), 1u);
  EXPECT_GE(p, 0.0);
  EXPECT_LE(p, 100.0);
  EXPECT_EQ(area_spread, 7);
}

TEST_F(AreaTest, IntegerAbsolute) {
  EXPECT_EQ(iabs(-7), 7);
  EXPECT_EQ(iabs(7), 7);
  EXPECT_EQ(iabs(0), 0);
}

// White's area at a black stone two points away with everything between open.
TEST_F(AreaTest, StrongBlackStoneTwoPointsAwayCapsWhiteArea) {
  const int32_t p = pt(10, 10), s = pt(12, 10);
  ASSERT_EQ(make_move(BLACK, s), 1);
  BFBD[s] = 100;
  BFBD[p + 1] = 60;
  WAB[p] = 90;
  correct_white_area(p);
  EXPECT_EQ(WAB[p], 0);
}

// An open point inside white's fan whose black fans all stay weak is
// white's by at least 100 minus the strongest of them; not on the first
// line, and not without white fan of its own.
TEST_F(AreaTest, WeakBlackFansAroundWhiteFanRaiseWhiteArea) {
  struct open_case {
    int x, y, own_fan, expected;
  };
  const open_case cases[] = {{10, 10, 50, 70}, {10, 10, 0, 30}, {10, 1, 50, 30}};
  for (const open_case& c : cases) {
    clear_eval_inputs();
    const int32_t p = pt(c.x, c.y);
    for (int k = 0; k < 8; ++k)
      if (on_board(p + nb_offsets[k])) BFBD[p + nb_offsets[k]] = 30;
    WFBD[p] = static_cast<uint8_t>(c.own_fan);
    WAB[p] = 30;
    correct_white_area(p);
    EXPECT_EQ(WAB[p], c.expected) << c.x << "," << c.y << " fan " << c.own_fan;
  }
}

// White's fan at (2,2) carries into the two points beside it toward the
// corner point (3,3), whose edge sides are the first line; black's fan on
// the far side of each scales it down. A black stone in the corner stops it.
TEST_F(AreaTest, AreaShapeAdjustCarriesWhiteFanTowardTheEdges) {
  for (bool blocked : {false, true}) {
    fresh_board(19);
    clear_eval_inputs();
    if (blocked) {
      ASSERT_EQ(make_move(BLACK, pt(1, 1)), 1);
    }
    std::memset(WAB, 0, sizeof WAB);
    WFBD[pt(2, 2)] = 80;
    BFBD[pt(2, 4)] = 50;
    area_shape_adjust();
    EXPECT_EQ(WAB[pt(2, 3)], blocked ? 0 : 40) << blocked;  // (100 - 50) x 80 / 100
    EXPECT_EQ(WAB[pt(3, 2)], blocked ? 0 : 80) << blocked;  // no black fan at (4,2)
    EXPECT_EQ(WAB[pt(3, 3)], 0) << blocked;
  }
}

TEST_F(AreaTest, EyeSupportBoard) {
  const int32_t p = pt(10, 10);
  BEWEP[p] = 40;
  for (int k = 0; k < 8; ++k) BEWEP[p + nb_offsets[k]] = 30;  // s = 280
  make_eye_support_board();
  EXPECT_EQ(WCG2[p], 90);
  BEWEP[p] = 100;
  make_eye_support_board();
  EXPECT_EQ(WCG2[p], 100);
  // A wall of support two lines to the left reaches an open point.
  clear_eval_inputs();
  const int32_t q = pt(5, 5);
  BEWEP[pt(3, 4)] = 60, BEWEP[pt(3, 5)] = 60, BEWEP[pt(3, 6)] = 90;
  make_eye_support_board();
  EXPECT_EQ(WCG2[q], 70);
}

// A point on the first line between two black stones with a safe white
// stone on its diagonal is no eye: black's area there falls to 100 minus
// the white stone's safety.
TEST_F(AreaTest, FalseEyeOnTheFirstLine) {
  set_position({".X.",
                "XO."});
  const int32_t p = pt(1, 1);
  AVSBD[pt(2, 2)] = 70;
  BFBD[p] = 100;
  BAB[p] = 100;
  false_eye_test();
  EXPECT_EQ(FEB[p], 10);
  EXPECT_EQ(BAB[p], 30);
  EXPECT_EQ(FETB[p], 1);
  EXPECT_EQ(FETB[pt(2, 2)], 1);
}

TEST_F(AreaTest, MakeareaboardsLeavesThePositionAsItWas) {
  fresh_board(9);
  clear_eval_inputs();
  random_play::play(11, 40);
  const state_snapshot before = state_snapshot::take();
  for (int32_t p = first_point; p <= last_point; ++p) {
    BFBD[p] = static_cast<uint8_t>((p * 37) % 101);
    WFBD[p] = static_cast<uint8_t>((p * 53) % 101);
    AVSBD[p] = BD[p] == BLACK || BD[p] == WHITE ? static_cast<uint8_t>((p * 17) % 101) : 0;
  }
  play_level = 100;
  makeareaboards();
  areaadjustbypatterns();
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || BD[p] != EMPTY) continue;
    ASSERT_LE(BAB[p], 100);
    ASSERT_LE(WAB[p], 100);
    ASSERT_LE(B1A[p], 100);
    ASSERT_LE(WST[p], 100);
  }
  EXPECT_GE(area_spread, 3);
}

TEST_F(AreaTest, TemplatesOffChangeOnlyTheFightMarks) {
  // A black stone on the third line with open space towards the edge
  // raises its area there, unless the templates are off.
  const int32_t p = pt(10, 3);
  ASSERT_EQ(make_move(BLACK, p), 1);
  std::memset(BAB, 0, sizeof BAB);
  std::memset(WAB, 0, sizeof WAB);
  use_area_templates = 0;
  areaadjustbypatterns();
  for (int32_t q = first_point; q <= last_point; ++q) ASSERT_EQ(BAB[q], 0) << q;
  use_area_templates = 1;
  areaadjustbypatterns();
  EXPECT_EQ(BAB[pt(9, 2)], 100);
  EXPECT_EQ(BAB[pt(9, 1)], 100);
}

// A white army captured when black moves first puts its weakest liberty at
// risk by the safety of the black stones around it; with no white area
// there, no mark.
TEST_F(AreaTest, WhiteFightMark) {
  set_position({"........",
                "..XOX...",
                "...X...."});
  const int32_t w = pt(4, 2), lib = pt(4, 1);
  TDDBD[w] = 1;
  for (int32_t s : {pt(3, 2), pt(5, 2), pt(4, 3)}) AVSBD[s] = 80;
  AVSBD[pt(3, 2)] = 70;
  std::memset(NWAB, 0, sizeof NWAB);
  std::memset(WAB, 0, sizeof WAB);
  make_fight_area_marks();
  EXPECT_EQ(NWAB[lib], 0);
  WAB[lib] = 60;
  make_fight_area_marks();
  EXPECT_EQ(NWAB[lib], 30);  // 70 + 60 - 100
  TDDBD[w] = 0;
}

}  // namespace

namespace {

// The same shape with a weak cutting stone: the connection test finds it
// (safety below 51), the stones hold, and the area is the weaker black
// stone's safety, capped by white's fan beside the cut.
TEST_F(AreaTest, FalseEyeThatHolds) {
  set_position({".X.",
                "XO."});
  const int32_t p = pt(1, 1);
  std::memset(GCBD, 0, sizeof GCBD);
  AVSBD[pt(2, 2)] = 40;
  AVSBD[pt(2, 1)] = 90;
  AVSBD[pt(1, 2)] = 80;
  WFBD[pt(3, 2)] = 30;
  BFBD[p] = 100;
  BAB[p] = 100;
  false_eye_test();
  EXPECT_EQ(FEB[p], 110);
  EXPECT_EQ(BAB[p], 70);  // min(80, 100 - 30), at least 100 - 40
  for (int32_t q = first_point; q <= last_point; ++q)
    if (q != p && q != pt(2, 1) && q != pt(1, 2) && q != pt(2, 2)) {
      ASSERT_EQ(FETB[q], 0) << q;
    }
}

TEST_F(AreaTest, EyePotentialCapsBlackArea) {
  const int32_t p = pt(10, 10);
  std::memset(BAB, 0, sizeof BAB);
  std::memset(WCG2, 0, sizeof WCG2);
  IPBD[p] = 60;
  IPBD[pt(12, 10)] = 40;  // a ring point two steps away
  BAB[p] = 90;
  WSFW2P[p + 1] = 25;
  apply_eye_potential();
  EXPECT_EQ(AIP[p], 5);  // (60 + 40) / 20
  EXPECT_EQ(WCG3[p + 1], 25);
  EXPECT_EQ(BAB[p], 75);
  EXPECT_EQ(BABBIM[p], 90);  // the copy is taken before the cap
  // Where white's fan reached in the eye stage the cap does not apply.
  BAB[p] = 90;
  WEF[p] = 5;
  apply_eye_potential();
  EXPECT_EQ(BAB[p], 90);
}

}  // namespace

namespace {

// A black stone of two liberties next to two white stones: white's atari
// at (11,10) leaves no defence that also catches the atari stone, so the
// area beside the atari point is at risk by the stone's safety (90 x 60 /
// 100, at the first best neighbour) and the other liberty by nothing (no
// white fan: max(0, 0 + 40 - 100)).
TEST_F(AreaTest, BlackFightMarkBesideWhitesAtari) {
  ASSERT_EQ(make_move(BLACK, pt(10, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(9, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(10, 9)), 1);
  TDDBD[pt(10, 10)] = 2;
  AVSBD[pt(10, 10)] = 90;
  std::memset(NBAB, 0, sizeof NBAB);
  std::memset(BAB, 40, sizeof BAB);
  std::memset(WAB, 60, sizeof WAB);
  const state_snapshot before = state_snapshot::take();
  make_fight_area_marks();
  for (int32_t q = first_point; q <= last_point; ++q) ASSERT_EQ(NBAB[q], q == pt(12, 10) ? 54 : 0) << q;
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  // Only an army that escapes the ladder with white first is looked at.
  TDDBD[pt(10, 10)] = 1;
  std::memset(NBAB, 0, sizeof NBAB);
  make_fight_area_marks();
  EXPECT_EQ(NBAB[pt(12, 10)], 0);
}


// Black's two stones have the liberties a (11,10) and r (11,11). White's
// atari at a leaves black one liberty, but black's extension at r puts the
// atari stone itself in atari, next to the black stone at (12,10): a working
// defence, so nothing is at risk. Without that stone the extension catches
// nothing and the area beside a and the other liberty are marked.
//        9  10 11 12
//    9   .  O  .  .
//   10   O  X  a  X
//   11   O  X  r  .
//   12   .  O  .  .
TEST_F(AreaTest, BlackFightWithAWorkingDefenceMarksNothing) {
  for (bool supported : {true, false}) {
    fresh_board(19);
    clear_eval_inputs();
    for (int32_t w : {pt(10, 9), pt(9, 10), pt(9, 11), pt(10, 12)}) ASSERT_EQ(make_move(WHITE, w), 1);
    for (int32_t b : {pt(10, 10), pt(10, 11)}) ASSERT_EQ(make_move(BLACK, b), 1);
    if (supported) {
      ASSERT_EQ(make_move(BLACK, pt(12, 10)), 1);
    }
    for (int32_t b : {pt(10, 10), pt(10, 11)}) TDDBD[b] = 2, AVSBD[b] = 90;
    std::memset(NBAB, 0, sizeof NBAB);
    std::memset(BAB, 40, sizeof BAB);
    std::memset(WAB, 60, sizeof WAB);
    BAB[pt(11, 10)] = 10;  // white's atari point
    const state_snapshot before = state_snapshot::take();
    make_fight_area_marks();
    EXPECT_EQ(before.differences(state_snapshot::take()), "");
    int marks = 0;
    for (int32_t q = first_point; q <= last_point; ++q) marks += NBAB[q] != 0;
    if (supported) {
      EXPECT_EQ(marks, 0);
    } else {
      EXPECT_EQ(NBAB[pt(12, 10)], 54);  // 90 x 60 / 100 beside the atari stone
      EXPECT_EQ(marks, 1);              // the other liberty: no white fan, max(0, 0 + 40 - 100)
    }
  }
}
}  // namespace

namespace {

// A white stone on the diagonal presses on the point unless black holds both
// points between them: then it is cut off and only counts as the second
// largest diagonal pressure (here 0).
TEST_F(AreaTest, CutDiagonalWhiteStoneDoesNotPress) {
  const int32_t p = pt(10, 10), w = pt(11, 11);
  ASSERT_EQ(make_move(WHITE, w), 1);
  WFBD[w] = 80;
  BFBD[p] = 100;
  dilate_black_fan();
  scan_area_point(p);
  EXPECT_EQ(BAB[p], 20);
  ASSERT_EQ(make_move(BLACK, pt(11, 10)), 1);
  ASSERT_EQ(make_move(BLACK, pt(10, 11)), 1);
  scan_area_point(p);
  EXPECT_EQ(BAB[p], 100);
}

}  // namespace

namespace {

TEST_F(AreaTest, BlackStoneDestroysWhiteAreaTwoPointsAround) {
  const int32_t p = pt(10, 10);
  ASSERT_EQ(make_move(BLACK, p), 1);
  std::memset(BAB, 0, sizeof BAB);
  std::memset(WAB, 90, sizeof WAB);
  BFBD[p] = 60;
  areaadjustbypatterns();
  EXPECT_EQ(WAB[pt(12, 10)], 70);  // 100 - 60 / 2
  EXPECT_EQ(WAB[pt(12, 8)], 70);
  EXPECT_EQ(WAB[pt(8, 11)], 70);
  EXPECT_EQ(WAB[pt(11, 10)], 90);  // next to the stone: no rule
}

// The edge rules near the top edge, one position each: stones, the boards
// set before the pass, and cells checked after it (every other stone and
// board cell starts empty or 0).
struct edge_rule_case {
  const char* name;
  std::vector<std::pair<int32_t, int32_t>> stones;  // (point, colour)
  std::vector<std::tuple<uint8_t*, int32_t, int>> set, expect;
};

TEST_F(AreaTest, EdgeRulesOfTheAreaPass) {
  const edge_rule_case cases[] = {
      // White on the third line lends the area on its diagonal to the two
      // points above it; a black stone beside them stops it.
      {"white area mods", {{pt(10, 3), WHITE}}, {{WAB, pt(9, 2), 70}},
       {{WAB, pt(10, 2), 70}, {WAB, pt(10, 1), 70}}},
      {"white area mods blocked", {{pt(10, 3), WHITE}, {pt(11, 2), BLACK}}, {{WAB, pt(9, 2), 70}},
       {{WAB, pt(10, 2), 0}, {WAB, pt(10, 1), 0}}},
      // A lone second-line stone under a white stone of three liberties:
      // white gets the points two along, black the two beside it by
      // white's fan next to it, on both sides.
      {"blk on 2nd line white on top",
       {{pt(10, 2), BLACK}, {pt(10, 3), WHITE}},
       {{BFBD, pt(12, 3), 30}, {BFBD, pt(13, 2), 20}, {WFBD, pt(11, 2), 40}},
       {{WAB, pt(12, 2), 70}, {WAB, pt(12, 1), 80}, {BAB, pt(9, 2), 60}, {BAB, pt(9, 1), 60},
        {WAB, pt(8, 2), 100}, {WAB, pt(8, 1), 100}, {BAB, pt(11, 2), 100}, {BAB, pt(11, 1), 100}}},
      // A strong white stone diagonally below: white's area under it spreads
      // along the edge behind the black stone, and black loses the point in
      // front; with black support in front only the far point changes.
      {"blk on 2nd line white diagonally above",
       {{pt(10, 2), BLACK}, {pt(9, 3), WHITE}},
       {{AVSBD, pt(9, 3), 60}, {WAB, pt(8, 3), 70}, {BAB, pt(11, 2), 50}},
       {{WAB, pt(7, 2), 70}, {WAB, pt(8, 2), 70}, {WAB, pt(7, 1), 70}, {WAB, pt(8, 1), 70}, {BAB, pt(11, 2), 0}}},
      {"supported blk on 2nd line white diagonally above",
       {{pt(10, 2), BLACK}, {pt(11, 2), BLACK}, {pt(9, 3), WHITE}},
       {{AVSBD, pt(9, 3), 60}, {WAB, pt(8, 3), 70}},
       {{WAB, pt(7, 2), 70}, {WAB, pt(8, 2), 0}, {WAB, pt(7, 1), 0}, {WAB, pt(8, 1), 0}}},
      // White on the third line over black's second-line stone, with a
      // second white stone below-right: the area beside black is at risk
      // by the white stone's safety.
      {"supported blk on 2nd line white on 3rd on top",
       {{pt(10, 2), BLACK}, {pt(9, 3), BLACK}, {pt(10, 3), WHITE}, {pt(11, 4), WHITE}},
       {{AVSBD, pt(10, 3), 70}, {WAB, pt(11, 3), 20}, {BAB, pt(9, 2), 50}},
       {{WAB, pt(12, 2), 70}, {WAB, pt(12, 1), 70}, {NBAB, pt(9, 2), 50}, {BAB, pt(9, 2), 30}}},
  };
  for (const edge_rule_case& c : cases) {
    fresh_board(19);
    clear_eval_inputs();
    std::memset(BAB, 0, sizeof BAB);
    std::memset(WAB, 0, sizeof WAB);
    std::memset(NBAB, 0, sizeof NBAB);
    std::memset(NWAB, 0, sizeof NWAB);
    for (const auto& [point, colour] : c.stones) ASSERT_EQ(make_move(colour, point), 1) << c.name;
    for (const auto& [board, point, value] : c.set) board[point] = static_cast<uint8_t>(value);
    areaadjustbypatterns();
    for (const auto& [board, point, value] : c.expect)
      EXPECT_EQ(board[point], value) << c.name << " at " << point_name(point);
  }
}

// Black on both sides of a third-line point under a strong white stone:
// the next point along the third line (both ways) is black's only as far
// as white's stone is weak.
TEST_F(AreaTest, EdgeForcingMovesCapBlackAlongTheThirdLine) {
  set_position({"",
                "",
                "........X.X",
                ".........O."});
  AVSBD[pt(10, 4)] = 70;
  std::memset(BAB, 90, sizeof BAB);
  std::memset(WAB, 0, sizeof WAB);
  areaadjustbypatterns();
  EXPECT_EQ(BAB[pt(12, 3)], 30);
  EXPECT_EQ(BAB[pt(8, 3)], 30);
  EXPECT_EQ(BAB[pt(10, 3)], 90);
}

}  // namespace

namespace {

// The support sum of one empty point as the eight blocks around it give it,
// counted cell by cell through window_point.
int32_t plain_support_sum(int32_t p, int32_t c) {
  static const int blocks[8][4] = {{1, 3, 0, 0},   {0, 0, 1, 3},   {-3, -1, 0, 0}, {0, 0, -3, -1},
                                   {1, 3, 1, 3},   {-3, -1, 1, 3}, {-3, -1, -3, -1}, {1, 3, -3, -1}};
  const uint8_t* cfan = c == BLACK ? BFBD : WFBD;
  const uint8_t* efan = c == BLACK ? WFBD : BFBD;
  int32_t sum = 0;
  for (const auto& b : blocks) {
    bool stone = false, off = false, cstrong = false, estrong = false, first_line = false;
    for (int dy = b[2]; dy <= b[3]; ++dy)
      for (int dx = b[0]; dx <= b[1]; ++dx) {
        const int32_t q = window_point(p, 0, dx, dy);
        if (q == 0) {
          off = true;
          continue;
        }
        stone |= BD[q] == c;
        cstrong |= cfan[q] > 50;
        estrong |= efan[q] > 50;
        first_line |= MNQBD[q] == 1;
      }
    if (stone) sum += 14;
    else if (play_level > 70 && cstrong && !estrong) sum += 1;
    if (off) sum += 9;
    else if (play_level > 70 && first_line) sum += 1;
  }
  return sum;
}

}  // namespace

// The support sums take whole blocks from row and column runs away from the
// edges: on every board size, at both sides of level 70 and with fans on
// both sides of 50, they are the cell-by-cell counts.
TEST_F(AreaTest, SpreadSumsMatchTheCellByCellCount) {
  for (int size : {9, 13, 19})
    for (uint32_t seed : {3u, 8u})
      for (int32_t level : {70, 100}) {
        fresh_board(size);
        clear_eval_inputs();
        random_play::play(seed, size * size / 3);
        for (int32_t p = first_point; p <= last_point; ++p) {
          BFBD[p] = static_cast<uint8_t>((p * 37 + seed) % 101);
          WFBD[p] = static_cast<uint8_t>((p * 53 + 7 * seed) % 101);
        }
        play_level = level;
        use_win_probability = 1;
        spread_area();
        for (int32_t p = first_point; p <= last_point; ++p) {
          if (!on_board(p) || BD[p] != EMPTY) continue;
          ASSERT_EQ(BSS[p], plain_support_sum(p, BLACK)) << size << " " << seed << " " << level << " " << p;
          ASSERT_EQ(WSS[p], plain_support_sum(p, WHITE)) << size << " " << seed << " " << level << " " << p;
        }
      }
}
