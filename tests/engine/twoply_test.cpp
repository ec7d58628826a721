// Two-ply threat test: the shapes in every orientation of the board, one
// threat per point, the trial of one threat and the level gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/choice/Genfuncs.h"
#include "engine/control/M_go.h"
#include "engine/position/Misc.h"
#include "engine/position/Play.h"
#include "engine/choice/Twoply.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/ground/choiceboards.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/options.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"

namespace {

struct cell {
  int dx, dy;
};

// A shape drawn in the frame of table 0 around p = (px, py) on 19x19: the
// colour-1 and colour-2 stones, the threat point and answers it must list.
struct shape_case {
  const char* name;
  int px, py;
  std::vector<cell> black, white;
  cell threat;
  std::vector<cell> answers;
};

const std::vector<shape_case>& shape_cases() {
  static const std::vector<shape_case> cases = {
      // A stone of two liberties: white at p ataris it.
      {"at", 10, 10, {{1, 0}}, {{2, 0}, {1, -1}}, {0, 0}, {{1, 1}}},
      {"diagkt", 10, 10, {{0, 1}, {-1, 0}, {1, -1}}, {{1, 0}}, {0, 0}, {{0, -1}, {-1, -1}, {-1, 1}}},
      {"diagkt2", 10, 10, {{0, 1}, {-1, 0}, {1, -1}, {-1, -1}}, {{1, 0}}, {0, 0}, {{0, -1}, {-1, 1}}},
      {"fatdi", 10, 10, {{-1, 1}, {1, -1}}, {{-1, -1}}, {0, 0}, {{0, 1}, {1, 1}, {1, 0}, {1, 2}, {2, 1}}},
      {"dog", 10, 10, {{-1, 1}, {1, -1}, {1, 1}}, {{0, -1}}, {0, 0}, {{0, 1}, {1, 0}, {1, 2}, {2, 1}}},
      {"dubkt", 10, 10, {{-1, 1}, {1, 0}, {0, -2}}, {{-1, 0}}, {0, 0}, {{0, 1}, {1, 1}, {1, -1}}},
      {"peep", 10, 10, {{0, 1}, {0, -1}}, {{-1, 0}}, {0, 0}, {{1, 0}, {1, 1}, {1, -1}}},
      {"moyokt", 10, 10, {{-1, 1}, {1, 2}, {0, -1}}, {{-1, 3}, {1, 0}}, {0, 0}, {{-1, 0}, {-1, -1}, {0, 2}, {0, 1}}},
      {"osjdiag", 10, 10, {{1, 0}, {-1, 0}, {2, -1}}, {{1, -2}, {-1, 1}}, {1, -1}, {{2, 0}, {0, 0}, {2, 1}, {0, -1}}},
      // The threat point is (1,-1); the white stones beside p keep liberties.
      {"collapse", 10, 10, {{0, 2}, {2, 1}, {0, -1}}, {{1, 3}, {2, -1}}, {0, 0},
       {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 2}, {1, 0}}},
      // On the edges: the board's symmetries keep the lines. The shapes
      // that ask for safeties above 30 or 50, or for a ladder reading, need
      // settled groups and are not drawn here.
      {"virt", 10, 4, {{0, -1}, {1, -2}, {1, 1}}, {{2, -2}, {2, -1}}, {0, 0}, {{1, 0}, {1, -1}}},
      {"edkt", 10, 2, {{3, 1}, {-1, 0}, {1, 0}}, {{0, 1}}, {0, 0}, {{0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}},
      {"ataridiag", 10, 10, {{0, 1}, {-1, 0}, {1, 0}, {1, -2}, {0, -1}}, {{1, 1}, {2, 0}, {2, -1}, {-1, -1}, {-1, -2}},
       {1, -1}, {{0, 0}, {0, -2}}},
      {"crosskt", 10, 19, {{-1, 0}, {2, 0}, {0, -1}}, {{-1, -1}, {2, -1}, {0, -2}}, {1, -1}, {{0, 0}, {1, 0}}},
  };
  return cases;
}

// Board point of (x, y) under symmetry s of the N x N board.
int32_t board_point(int x, int y, int s) {
  const int n = boardsize;
  if (s & 4) std::swap(x, y);
  if (s & 1) x = n + 1 - x;
  if (s & 2) y = n + 1 - y;
  return pt(x, y);
}

struct TwoplyTest : ::testing::Test {
  int32_t saved_level = play_level;
  void SetUp() override {
    fresh_board(19);
    influence_tracking = 1;
    play_level = 88;
  }
  void TearDown() override {
    play_level = saved_level;
    influence_tracking = 0;
  }
  // The threat number at point, -1 when none is listed there.
  static int32_t threat_at(int32_t point) {
    for (int32_t i = 0; i < threat_count; ++i)
      if (threat_point[i] == point) return i;
    return -1;
  }
  static bool answers_include(int32_t i, int32_t point) {
    return std::find(threat_responses[i], threat_responses[i] + threat_response_count[i], point) !=
           threat_responses[i] + threat_response_count[i];
  }
};

TEST_F(TwoplyTest, EveryShapeIsFoundInEveryOrientation) {
  for (const shape_case& c : shape_cases())
    for (int s = 0; s < 8; ++s) {
      fresh_board(19);
      auto at = [&](cell d) { return board_point(c.px + d.dx, c.py + d.dy, s); };
      for (cell d : c.black) ASSERT_EQ(make_move(BLACK, at(d)), 1) << c.name;
      for (cell d : c.white) ASSERT_EQ(make_move(WHITE, at(d)), 1) << c.name;
      two_ply_test_find_threats(1);
      const int32_t i = threat_at(at(c.threat));
      EXPECT_GE(i, 0) << c.name << " symmetry " << s;
      if (i < 0) continue;
      EXPECT_EQ(TPT[at(c.threat)], 1) << c.name;
      EXPECT_EQ(SWI[at(c.threat)], i) << c.name;
      for (cell d : c.answers) EXPECT_TRUE(answers_include(i, at(d))) << c.name << " symmetry " << s;
      // No answer twice, none off the board.
      for (int32_t r = 0; r < threat_response_count[i]; ++r) {
        EXPECT_TRUE(on_board(threat_responses[i][r])) << c.name;
        for (int32_t k = 0; k < r; ++k) EXPECT_NE(threat_responses[i][k], threat_responses[i][r]) << c.name;
      }
    }
}

// Shapes that read the safety of their stones (AVSBD), the fan board WEF or
// a ladder: the listing is tried on boards set by hand, every stone at
// safety 80 unless the row says otherwise. Spoiling one condition (a safety
// at its threshold, or the fan cleared) must take the shape away: no threat
// at the point, or, where another shape also finds that point, no longer the
// answer only this shape gives.
struct settled_case {
  const char* name;
  int px, py;
  std::vector<cell> black, white;
  std::vector<std::pair<cell, int>> safety;  // cells whose AVSBD is not 80
  std::vector<cell> fan;                     // cells with WEF set
  cell threat;
  std::vector<cell> answers;
  cell spoil;         // the cell changed to spoil the shape
  int spoil_safety;   // its AVSBD then; -1: its WEF is cleared instead
  bool has_unique;    // the spoiled board may keep a threat at the point...
  cell unique;        // ...but not this answer
};

const std::vector<settled_case>& settled_cases() {
  static const std::vector<settled_case> cases = {
      // On the first line: the two black stones fall to a ladder once white
      // plays p; white's stones at (0,1) and (1,2) get away.
      {"edat", 10, 1, {{1, 1}, {2, 2}, {1, 0}}, {{0, 1}, {1, 2}}, {}, {}, {0, 0},
       {{2, 1}, {3, 1}, {2, 0}, {3, 0}}, {1, 2}, 50, false, {}},
      // The black pair beside p has two liberties, so "at" finds p too.
      {"wed", 10, 10, {{1, 0}, {1, 1}, {0, -1}}, {{1, -1}, {0, -2}, {2, 0}, {2, 1}, {1, 2}}, {}, {}, {0, 0},
       {{2, -1}, {0, 1}, {-1, 0}, {-1, -1}}, {0, -1}, 50, true, {2, -1}},
      {"wlesc", 10, 10, {{1, 0}, {-1, -1}, {1, -1}, {0, -2}}, {{0, -1}, {-2, 0}}, {{{0, -1}, 20}}, {}, {0, 0},
       {{0, 1}, {-1, 0}, {-1, 1}, {1, 1}}, {-1, -1}, 50, true, {1, 1}},
      // In the corner: threat at (0,1), the 1-3 point of this frame.
      {"cornpat", 1, 2, {{2, 1}, {1, 1}}, {{1, 2}, {2, 2}}, {}, {}, {0, 1}, {{0, 0}, {1, 0}}, {2, 1}, 30, true,
       {1, 0}},
      {"osjkn", 10, 10, {{-1, 1}, {1, 0}, {-1, -1}}, {{0, -1}}, {}, {}, {0, 0},
       {{-1, 0}, {0, 1}, {1, 1}, {-2, 0}, {-2, 1}, {0, 2}}, {1, 0}, 30, true, {-2, 1}},
      {"twoknt", 10, 10, {{-1, 0}, {1, 1}, {0, -2}}, {{1, -1}, {-2, -2}}, {}, {}, {0, 0},
       {{-1, 1}, {0, 1}, {-1, -1}, {0, -1}}, {0, -2}, 30, true, {-1, 1}},
      {"diag", 10, 10, {{0, -1}, {1, 0}, {1, 2}}, {{-1, 0}, {1, -2}}, {}, {}, {0, 0},
       {{1, -1}, {2, -1}, {0, 1}, {1, 1}}, {1, 2}, 30, true, {2, -1}},
      // The stone at (0,-1) has two liberties: "at" finds p as well.
      {"cross", 10, 10, {{-1, 0}, {0, -1}}, {{-1, -1}, {0, -2}}, {}, {}, {0, 0},
       {{1, -1}, {0, 1}, {1, 0}, {1, 1}}, {-1, 0}, 5, true, {1, 1}},
      {"hane", 10, 10, {{-1, 0}, {1, -1}, {2, -1}}, {{0, 1}, {1, 0}}, {}, {}, {0, -1}, {{0, 0}}, {1, -1}, 50,
       false, {}},
      {"fullt", 10, 3, {{1, 0}, {2, 0}}, {{0, 1}, {1, 1}}, {}, {}, {0, 0}, {{0, -1}, {-1, -1}}, {1, 0}, 30, true,
       {-1, -1}},
      {"bigdog", 10, 10, {{-1, 1}, {2, -1}, {2, 1}}, {{0, -1}}, {}, {{1, 0}}, {1, 0},
       {{2, 0}, {3, 1}, {2, 2}, {3, 2}, {1, 2}, {1, 1}}, {1, 0}, -1, true, {3, 2}},
      // White at p and at (-1,0) leaves the stone at (-2,0) one liberty
      // with no way out, even with black to move.
      {"eye", 10, 2, {{-1, 1}, {-2, 0}}, {{-3, 0}, {-2, 1}, {-3, -1}}, {}, {}, {0, 0},
       {{-1, 0}, {0, 1}, {1, 0}, {0, -1}}, {-2, 0}, 30, false, {}},
      {"x3rd", 10, 4, {{1, -1}, {-1, 0}, {2, -1}}, {{1, 0}}, {}, {}, {0, -1},
       {{0, 0}, {-1, -1}, {0, -2}, {-1, -2}}, {-1, 0}, 50, true, {-1, -2}},
      {"osjsp", 10, 10, {{0, 1}, {0, -1}}, {{-2, 1}, {-2, -1}, {2, -1}}, {}, {}, {0, 0}, {{1, 0}, {-1, 0}}, {0, 1},
       50, false, {}},
      {"xat3-III", 10, 3, {{0, 1}, {1, 0}, {2, 0}}, {{1, 1}}, {}, {}, {0, 0},
       {{-1, 1}, {-1, 0}, {0, -1}, {-1, -1}}, {1, 0}, 50, true, {-1, 1}},
  };
  return cases;
}

TEST_F(TwoplyTest, SettledShapesAreFoundInEveryOrientation) {
  for (const settled_case& c : settled_cases())
    for (int s = 0; s < 8; ++s)
      for (bool spoiled : {false, true}) {
        fresh_board(19);
        auto at = [&](cell d) { return board_point(c.px + d.dx, c.py + d.dy, s); };
        for (cell d : c.black) ASSERT_EQ(make_move(BLACK, at(d)), 1) << c.name;
        for (cell d : c.white) ASSERT_EQ(make_move(WHITE, at(d)), 1) << c.name;
        std::memset(AVSBD, 0, sizeof AVSBD);
        std::memset(WEF, 0, sizeof WEF);
        for (int32_t q = first_point; q <= last_point; ++q)
          if (on_board(q) && BD[q] != EMPTY) AVSBD[q] = 80;
        for (const auto& [d, v] : c.safety) AVSBD[at(d)] = static_cast<uint8_t>(v);
        for (cell d : c.fan) WEF[at(d)] = 60;
        if (spoiled && c.spoil_safety < 0) WEF[at(c.spoil)] = 0;
        if (spoiled && c.spoil_safety >= 0) AVSBD[at(c.spoil)] = static_cast<uint8_t>(c.spoil_safety);
        list_twoply_threats();
        const int32_t i = threat_at(at(c.threat));
        const std::string where = std::string(c.name) + " symmetry " + std::to_string(s);
        if (spoiled && c.has_unique) {
          EXPECT_TRUE(i < 0 || !answers_include(i, at(c.unique))) << where << " spoiled";
          continue;
        }
        if (spoiled) {
          EXPECT_LT(i, 0) << where << " spoiled";
          continue;
        }
        EXPECT_GE(i, 0) << where;
        if (i < 0) continue;
        // Where "at" also finds the point (in an earlier orientation in some
        // symmetries), the first entry keeps its strength and kind.
        const bool with_atari = std::string(c.name) == "wed" || std::string(c.name) == "cross";
        if (!with_atari) {
          EXPECT_EQ(threat_strength[i], 85) << where;
          EXPECT_EQ(threat_kind[i], 0) << where;
        }
        for (cell d : c.answers) EXPECT_TRUE(answers_include(i, at(d))) << where << " answer " << d.dx << "," << d.dy;
      }
}

TEST_F(TwoplyTest, AtariStrengthGrowsWithTheArmy) {
  // A lone stone at (11,10) with white at (12,10) and (11,9): two liberties.
  ASSERT_EQ(make_move(BLACK, pt(11, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(12, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(11, 9)), 1);
  two_ply_test_find_threats(1);
  int32_t i = threat_at(pt(10, 10));
  ASSERT_GE(i, 0);
  EXPECT_EQ(threat_strength[i], 20);
  EXPECT_EQ(threat_kind[i], 1);
  EXPECT_EQ(threat_target[i], pt(11, 10));
  // A black line of nine on the first line below white: two liberties, strength 100.
  fresh_board(19);
  for (int x = 2; x <= 10; ++x) {
    ASSERT_EQ(make_move(BLACK, pt(x, 19)), 1);
    ASSERT_EQ(make_move(WHITE, pt(x, 18)), 1);
  }
  two_ply_test_find_threats(1);
  i = threat_at(pt(1, 19));
  ASSERT_GE(i, 0);
  EXPECT_EQ(threat_strength[i], 100);
}

// Two stones of two liberties on either side of p: two "at" shapes at one
// point are one threat, with the first one's strength and both answers.
TEST_F(TwoplyTest, TwoShapesAtOnePointAreOneThreat) {
  ASSERT_EQ(make_move(BLACK, pt(11, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(12, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(11, 9)), 1);
  for (int32_t q : {pt(9, 10), pt(9, 11)}) ASSERT_EQ(make_move(BLACK, q), 1);
  ASSERT_EQ(make_move(WHITE, pt(8, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(8, 11)), 1);
  ASSERT_EQ(make_move(WHITE, pt(9, 12)), 1);
  ASSERT_EQ(make_move(WHITE, pt(9, 9)), 1);
  two_ply_test_find_threats(1);
  int32_t at_p = 0;
  for (int32_t i = 0; i < threat_count; ++i) at_p += threat_point[i] == pt(10, 10);
  EXPECT_EQ(at_p, 1);
  const int32_t i = threat_at(pt(10, 10));
  ASSERT_GE(i, 0);
  EXPECT_EQ(threat_strength[i], 20);  // the single stone, found first in table 0
  EXPECT_TRUE(answers_include(i, pt(11, 11)));
  EXPECT_TRUE(answers_include(i, pt(10, 11)));  // the two-stone army's other liberty
}

// One threat tried by hand: colour 2 at (10,10), answers as listed.
struct ThreatTrial : TwoplyTest {
  void list(int32_t point, int32_t kind, int32_t target, std::vector<int32_t> answers) {
    threat_count = 1;
    threat_point[0] = point;
    threat_strength[0] = 85;
    threat_kind[0] = kind;
    threat_target[0] = target;
    threat_response_count[0] = static_cast<int32_t>(answers.size());
    for (size_t k = 0; k < answers.size(); ++k) threat_responses[0][k] = answers[k];
    vop_lookahead_flag = 1;
    original_simplified_val_of_pos = val_of_pos(0);
  }
  void TearDown() override {
    vop_lookahead_flag = 0;
    TwoplyTest::TearDown();
  }
};

TEST_F(ThreatTrial, ASuicideAnswerGivesZero) {
  // (1,1) is an eye of the white corner stones: black there is suicide.
  for (int32_t q : {pt(2, 1), pt(1, 2), pt(2, 2)}) ASSERT_EQ(make_move(WHITE, q), 1);
  ASSERT_EQ(make_move(BLACK, pt(12, 12)), 1);
  list(pt(3, 1), 0, 0, {pt(1, 1), pt(12, 13)});
  const state_snapshot before = state_snapshot::take();
  twoply_eval_count = 0;
  try_threat_and_defence(0);
  EXPECT_EQ(patch_up_score, 0);
  EXPECT_EQ(twoply_eval_count, 0);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
}

TEST_F(ThreatTrial, AnOccupiedThreatPointPlaysNothing) {
  ASSERT_EQ(make_move(BLACK, pt(10, 10)), 1);
  list(pt(10, 10), 0, 0, {pt(11, 10)});
  const state_snapshot before = state_snapshot::take();
  patch_up_score = 77;
  try_threat_and_defence(0);
  EXPECT_EQ(patch_up_score, 0);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
}

TEST_F(ThreatTrial, AVoidThreatIsWorthNothing) {
  // An "at" threat whose target keeps two liberties after the threat.
  ASSERT_EQ(make_move(BLACK, pt(11, 10)), 1);
  list(pt(10, 10), 1, pt(11, 10), {pt(11, 11)});
  twoply_eval_count = 0;
  try_threat_and_defence(0);
  EXPECT_EQ(patch_up_score, 0);
  EXPECT_EQ(twoply_eval_count, 0);
  // A threat stone that would stand in atari itself.
  fresh_board(19);
  for (int32_t q : {pt(9, 10), pt(10, 9), pt(11, 10)}) ASSERT_EQ(make_move(BLACK, q), 1);
  list(pt(10, 10), 0, 0, {pt(12, 12)});
  try_threat_and_defence(0);
  EXPECT_EQ(patch_up_score, 0);
  EXPECT_EQ(twoply_eval_count, 0);
}

TEST_F(ThreatTrial, TheValueIsTheBestAnswerWeighted) {
  ASSERT_EQ(make_move(BLACK, pt(11, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(12, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(11, 9)), 1);
  list(pt(10, 10), 1, pt(11, 10), {pt(11, 11), pt(3, 3)});
  const state_snapshot before = state_snapshot::take();
  int32_t best = -32000;
  for (int32_t answer : {pt(11, 11), pt(3, 3)}) {
    ASSERT_EQ(make_move(WHITE, pt(10, 10)), 1);
    ASSERT_EQ(make_move(BLACK, answer), 1);
    best = std::max(best, val_of_pos(0) - original_simplified_val_of_pos);
    take_back();
    take_back();
  }
  twoply_eval_count = 0;
  try_threat_and_defence(0);
  EXPECT_EQ(twoply_eval_count, 2);
  EXPECT_EQ(patch_up_score, 85 * best / 100);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
}

TEST_F(TwoplyTest, BelowLevelSixtyNoThreatIsListed) {
  ASSERT_EQ(make_move(BLACK, pt(11, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(12, 10)), 1);
  ASSERT_EQ(make_move(WHITE, pt(11, 9)), 1);
  play_level = 60;
  two_ply_test_find_threats(0);
  // The black stone is alone with two liberties left, (10, 10) and (11, 11):
  // White's atari at either is a threat ("at", a one-stone army's strength
  // 20), and three stones fit no shape of the catalogue.
  ASSERT_EQ(threat_count, 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(threat_point[i] == pt(10, 10) || threat_point[i] == pt(11, 11)) << point_name(threat_point[i]);
    EXPECT_EQ(threat_kind[i], 1);
    EXPECT_EQ(threat_target[i], pt(11, 10));
    EXPECT_EQ(threat_strength[i], 20);
  }
  play_level = 59;
  vop_lookahead_flag = 0;
  original_simplified_val_of_pos = 12345;
  two_ply_test_find_threats(0);
  EXPECT_EQ(threat_count, 0);
  EXPECT_EQ(TPT[pt(10, 10)], 0);
  EXPECT_NE(original_simplified_val_of_pos, 12345);
  EXPECT_EQ(vop_lookahead_flag, 0);
}

// Every threat and answer stone comes off, and the evaluation flag is back.
TEST_F(TwoplyTest, ThePhaseLeavesThePositionExactly) {
  fresh_board(9);
  influence_tracking = 1;
  engine_srand(7);
  for (int32_t colour = BLACK, i = 0; i < 40; ++i, colour = 3 - colour) {
    int32_t options[BOARD_CELLS], n = 0;
    for (int32_t q = first_point; q <= last_point; ++q)
      if (on_board(q) && legal_move(colour, q) == MOVE_LEGAL) options[n++] = q;
    if (n == 0) break;
    ASSERT_EQ(play_game_move(colour, options[engine_rand() % n]), 1);
  }
  vop_lookahead_flag = 0;
  const state_snapshot before = state_snapshot::take();
  // Every empty point next to a colour-1 army of two liberties is an atari
  // threat; the forty moves of seed 7 leave ten such points (around C9-D9,
  // G8, J7, G5 and A4), and two shapes add E5 and D3: twelve threats.
  int32_t atari_points = 0;
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (!on_board(q) || BD[q] != EMPTY) continue;
    bool next_to_two = false;
    for (int k = 0; k < 4; ++k)
      next_to_two = next_to_two || (BD[q + nb_offsets[k]] == BLACK && libs_at(q + nb_offsets[k]) == 2);
    atari_points += next_to_two;
  }
  EXPECT_EQ(atari_points, 10);
  two_ply_test_find_threats(0);
  ASSERT_EQ(threat_count, 12);
  int32_t atari_threats = 0;
  for (int32_t i = 0; i < threat_count; ++i) atari_threats += threat_kind[i];
  EXPECT_EQ(atari_threats, atari_points);
  EXPECT_EQ(TPT[pt(5, 5)] + TPT[pt(4, 7)], 2) << "the shape threats E5 and D3";
  EXPECT_EQ(vop_lookahead_flag, 0);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  vop_lookahead_flag = 1;
  two_ply_test_find_threats(1);
  EXPECT_EQ(vop_lookahead_flag, 1);
  vop_lookahead_flag = 0;
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
}

}  // namespace

namespace {
// A fresh 9x9 game with its first `moves` moves from a string of column and
// row letters; `colour` comes back as the side to move.
void replay_game(const char* game, int moves, int32_t& colour) {
  fresh_board(9);
  initplay();
  colour = BLACK;
  for (int i = 0; i < moves; ++i, colour = 3 - colour)
    ASSERT_EQ(play_game_move(colour, pt(game[2 * i] - 'a' + 1, game[2 * i + 1] - 'a' + 1)), 1);
}

// After twenty moves of a 9x9 game of the engine against itself, colour 2's
// strongest threat is at H2. At Play Level 88 colour 1 answers it.
TEST_F(TwoplyTest, AtLevelEightyEightTheEngineAnswersAThreat) {
  int32_t colour = BLACK;
  ASSERT_NO_FATAL_FAILURE(replay_game("efdfgfddfcdhdbbcedegfgfhghcbdccdgdgihifi", 20, colour));
  play_level = 88;
  set_maxmovestotry();
  two_ply_test_find_threats(0);
  int32_t worst = 0;
  for (int32_t i = 1; i < threat_count; ++i)
    if (VSW[threat_point[i]] < VSW[threat_point[worst]]) worst = i;
  // Colour 1's stones E4, F3, G2 and H1 stand on a diagonal, each alone
  // with two liberties, shared in turn with the next (x colour 1, o colour 2):
  //   5 . . . . . . . . .
  //   4 . . . o x . x . .
  //   3 . . . . o x . . .
  //   2 . . . o . o x . .
  //   1 . . . . . o o x .
  //     A B C D E F G H J
  // so the atari threats are E5, F4, G3, H2 and J1, five, and no shape of
  // the catalogue fits.
  ASSERT_EQ(threat_count, 5);
  ASSERT_EQ(threat_point[worst], pt(8, 8));
  ASSERT_LT(VSW[pt(8, 8)], 0);
  const int32_t move = bestmove(BLACK);
  EXPECT_TRUE(move == threat_point[worst] || answers_include(worst, move)) << point_name(move);
}

// From a game of this engine at Play Level 88, white to play move 20: colour
// 2 has a threat worth preventing, and the re-check examines five moves.
TEST_F(TwoplyTest, TheRecheckChargesEveryExaminedMoveItsThreats) {
  int32_t colour = BLACK;
  ASSERT_NO_FATAL_FAILURE(replay_game("ffdffcdcegchebdbdgcfggdifhccgcecfaeefd", 19, colour));
  play_level = 88;
  set_maxmovestotry();
  ASSERT_NE(bestmove(colour), 0);
  // Every move the re-check examined pays for its new threats (FG2PM) and
  // for each old threat: the threat's own value when it is too far away to
  // answer, at most nothing more when it is near. The re-check's last listing
  // is the first phase's, so threat_point still names the old threats.
  int32_t examined = 0, far_charged = 0, near_charged = 0;
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (!ME2[q] || BTBD[q] != 0 || (FVMBDM[q] & 8)) continue;  // shape links and the tie-break come later
    ++examined;
    EXPECT_LE(FG2PM[q], 0) << point_name(q);
    int32_t far = 0, near = 0;
    for (int32_t i = 0; i < threat_count; ++i) {
      const int32_t t = threat_point[i];
      if (VSW_before[t] >= 0) continue;
      if (std::abs(XORD[t] - XORD[q]) < near_enough_to_affect_2ply &&
          std::abs(YORD[t] - YORD[q]) < near_enough_to_affect_2ply)
        ++near;
      else
        far += VSW_before[t];
    }
    far_charged += far < 0;
    near_charged += near > 0;
    if (near == 0) {
      EXPECT_EQ(FVMBD[q], FVB2P[q] + FG2PM[q] + far) << point_name(q);
    } else {
      EXPECT_LE(FVMBD[q], FVB2P[q] + FG2PM[q] + far) << point_name(q);
    }
  }
  EXPECT_GT(examined, 1);
  EXPECT_GT(far_charged + near_charged, 0);
}
}  // namespace
