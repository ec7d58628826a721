// Position value, candidate evaluation, attacking threat shapes and the
// both-sides score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/evaluation/Area2.h"
#include "engine/evaluation/Badshape.h"
#include "engine/choice/Genfuncs.h"
#include "engine/readers/Ladder.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/engine_command.h"
#include "engine/ground/choiceboards.h"
#include "engine/ground/evalboards.h"
#include "engine/position/trial.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/alert_capture.h"
#include "tests/support/random_play.h"

namespace {

void clear_shape_inputs() {
  std::memset(AVSBD, 0, sizeof AVSBD);
  std::memset(TDDBD, 0, sizeof TDDBD);
  std::memset(WAB, 0, sizeof WAB);
}

struct ValofposTest : ::testing::Test {
  int32_t kept_level = play_level;
  void SetUp() override {
    fresh_board(19);
    clear_shape_inputs();
  }
  void TearDown() override {
    play_level = kept_level;
    set_maxmovestotry();
    stop_request = 0;
    vop_stop_allowed = 0;
    colours_swapped = 0;
  }
};

// A threat shape in its own frame: rows from the top, '@' the candidate.
//   @ black candidate (safety p_safety)   X black, safety 80   x black, 10
//   O white, 80   o white, 50   T white, 80, lost to a ladder with black first
//   w empty with WAB 95   . empty (may fall off the board at the edge)
struct threat_case {
  const char* kind;
  std::vector<std::string> rows;
  int p_safety;
  bool centre;    // also tried in the middle of the board
  int edge_line;  // line of the candidate when the frame's (0,-1) points off the board
  int weight;
  int tx, ty;     // the first threat's cell
};

const threat_case threat_cases[] = {
    {"cross cut", {" ..", " ...", "T@..", "XO"}, 20, true, 2, 70, 1, 0},
    {"atari", {" X", "@OX", " ."}, 80, true, 0, 50, 1, 1},
    {"atari", {"@OX", " ."}, 80, false, 1, 50, 1, 1},
    {"shoulder hit", {" ....", " .ww.", " O..", " .@."}, 90, false, 4, 50, 0, -1},
    {"peep", {" .O.", ".@..", " .O."}, 80, true, 3, 50, 1, 0},
    {"burst", {".@.w", " O.w"}, 90, true, 2, 20, 1, 0},
    {"thr di", {"@o", ".x"}, 78, true, 1, 10, 0, 1},
};

// Places the shape around p seen through orientation t; false (with a
// failure) when a stone would fall off the board.
bool place(const threat_case& c, int32_t p, int t) {
  int ox = 0, oy = 0;
  for (size_t y = 0; y < c.rows.size(); ++y)
    for (size_t x = 0; x < c.rows[y].size(); ++x)
      if (c.rows[y][x] == '@') ox = int(x), oy = int(y);
  for (size_t y = 0; y < c.rows.size(); ++y)
    for (size_t x = 0; x < c.rows[y].size(); ++x) {
      const char ch = c.rows[y][x];
      if (ch == ' ' || ch == '.') continue;
      const int32_t q = window_point(p, t, int(x) - ox, int(y) - oy);
      if (q == 0) {
        ADD_FAILURE() << c.kind << ": stone off the board in orientation " << t;
        return false;
      }
      if (ch == 'w') {
        WAB[q] = 95;
        continue;
      }
      const int32_t colour = ch == '@' || ch == 'X' || ch == 'x' ? BLACK : WHITE;
      if (make_move(colour, q) != 1) {
        ADD_FAILURE() << c.kind << ": cannot place a stone";
        return false;
      }
      AVSBD[q] = static_cast<uint8_t>(ch == '@' ? c.p_safety : ch == 'x' ? 10 : ch == 'o' ? 50 : 80);
      if (ch == 'T') TDDBD[q] = 1;
    }
  return true;
}

// The candidate on the edge line `line` away from the edge that the frame's
// (0,-1) points to.
int32_t edge_candidate(int t, int line) {
  int ux, uy;
  twist_steps(t, 0, -1, ux, uy);
  const int mid = 10, far = boardsize + 1 - line;
  if (uy == -1) return pt(mid, line);
  if (uy == 1) return pt(mid, far);
  if (ux == -1) return pt(line, mid);
  return pt(far, mid);
}

TEST_F(ValofposTest, EveryThreatShapeInEveryOrientation) {
  for (const threat_case& c : threat_cases)
    for (int where = 0; where < 2; ++where) {
      if (where == 0 && !c.centre) continue;
      if (where == 1 && c.edge_line == 0) continue;
      for (int t = 0; t < 8; ++t) {
        fresh_board(19);
        clear_shape_inputs();
        const int32_t p = where == 0 ? pt(10, 10) : edge_candidate(t, c.edge_line);
        if (!place(c, p, t)) return;
        const std::string label = std::string(c.kind) + (where ? " at the edge" : "") + ", orientation " +
                                  std::to_string(t);
        EXPECT_EQ(find_attack_threats(p), c.weight) << label;
        EXPECT_STREQ(attack_threat_kind, c.kind) << label;
        ASSERT_GE(attack_threat_count, 1) << label;
        EXPECT_EQ(attack_threats[0].point, window_point(p, t, c.tx, c.ty)) << label;
        for (int i = 0; i < attack_threat_count; ++i)
          for (int j = 0; j < attack_threats[i].reply_count; ++j) {
            const int32_t r = attack_threats[i].replies[j];
            ASSERT_TRUE(on_board(r)) << label << " reply " << r;
          }
      }
    }
}

TEST_F(ValofposTest, CrossCutListsItsFollowUpThreats) {
  // (0,1) in atari and (1,1) open: a third threat at (1,1).
  const threat_case& c = threat_cases[0];
  const int32_t p = pt(10, 10);
  ASSERT_TRUE(place(c, p, 0));
  ASSERT_EQ(make_move(BLACK, pt(10, 12)), 1);  // takes a liberty of the white stone at (0,1)
  AVSBD[pt(10, 12)] = 80;
  EXPECT_EQ(find_attack_threats(p), 70);
  ASSERT_EQ(attack_threat_count, 3);
  EXPECT_EQ(attack_threats[0].point, pt(11, 10));
  EXPECT_EQ(attack_threats[1].point, pt(10, 9));
  EXPECT_EQ(attack_threats[2].point, pt(11, 11));
  EXPECT_EQ(attack_threats[0].replies[0], pt(10, 9));
  EXPECT_EQ(attack_threats[0].replies[1], pt(11, 11));  // the white stone's one liberty
}

TEST_F(ValofposTest, NoShapeNoThreat) {
  ASSERT_EQ(make_move(BLACK, pt(10, 10)), 1);
  AVSBD[pt(10, 10)] = 90;
  EXPECT_EQ(find_attack_threats(pt(10, 10)), 0);
  EXPECT_EQ(attack_threat_count, 0);
  EXPECT_STREQ(attack_threat_kind, "");
  EXPECT_EQ(attacking_2ply_modulation(pt(10, 10)), 0);
}

// On the edge line the "thr di" threat has no reply (its reply points lie
// around a point off the board): its best stays -9999 and the bonus is 0.
TEST_F(ValofposTest, ThreatWithoutAUsableReplyGivesNothing) {
  const threat_case& c = threat_cases[6];
  const int32_t p = edge_candidate(0, 1);
  ASSERT_TRUE(place(c, p, 0));
  ASSERT_EQ(find_attack_threats(p), 10);
  ASSERT_EQ(attack_threats[0].reply_count, 0);
  const state_snapshot before = state_snapshot::take();
  EXPECT_EQ(attacking_2ply_modulation(p), 0);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  EXPECT_EQ(vop_lookahead_flag, 0);
}

// Black's candidate at (8,2) next to the white stone (8,1) in atari, with
// its own stone (9,1) in atari too. White's second threat (9,2) takes (9,1)
// and leaves black only (7,1) and (8,4) of the near points, both without a
// liberty: that threat's best is -9999 and the bonus 0, although the stones
// there, valued as positions, would look better for black than the base.
TEST_F(ValofposTest, ThreatWhoseRepliesAllLeaveNoLibertyGivesNothing) {
  fresh_board(9);
  set_position({"XXX.OX.OX",
                "X.XO.OOX.",
                "XX..OXXXX",
                "XXO..OO.O",
                "XXOOXO.OO",
                "OOOOOXXO.",
                ".OXXXOXXO",
                "O.XOXOOXO",
                "OOO.X.XXO"});
  rebuild_influence();
  play_level = 100;
  set_maxmovestotry();
  val_of_pos(1);
  const int32_t p = pt(8, 2);
  ASSERT_EQ(find_attack_threats(p), 50);
  ASSERT_STREQ(attack_threat_kind, "atari");
  ASSERT_EQ(attack_threat_count, 2);
  const attack_threat first = attack_threats[0], second = attack_threats[1];
  ASSERT_EQ(first.point, pt(7, 1));
  ASSERT_EQ(second.point, pt(9, 2));
  // The fixture still shows the case: every empty reply to the second
  // threat is a stone without liberties, and the values the replies to both
  // threats would have as positions lie above the base value.
  vop_lookahead_flag = 1;
  const int32_t base = val_of_pos(0);
  int32_t lowest_best = 1 << 30;
  int dead_replies = 0;
  for (const attack_threat& t : {first, second}) {
    TrialMove white;
    ASSERT_TRUE(white.play(WHITE, t.point));
    int32_t best = -(1 << 30);
    for (int32_t j = 0; j < t.reply_count; ++j) {
      TrialMove black;
      if (!black.play(BLACK, t.replies[j])) continue;
      if (t.point == second.point) {
        ASSERT_EQ(libs_at(t.replies[j]), 0) << t.replies[j];
        ++dead_replies;
      }
      best = std::max(best, val_of_pos(0));
    }
    lowest_best = std::min(lowest_best, best);
  }
  vop_lookahead_flag = 0;
  ASSERT_EQ(dead_replies, 2);
  ASSERT_GT(lowest_best, base);

  const state_snapshot before = state_snapshot::take();
  EXPECT_EQ(attacking_2ply_modulation(p), 0);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  EXPECT_EQ(vop_lookahead_flag, 0);
}

struct ValofposPositionTest : ValofposTest {
  void SetUp() override {
    fresh_board(9);
    clear_shape_inputs();
    random_play::play(5, 24);
  }
  int32_t quiet_point() const {
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!on_board(p) || BD[p] != EMPTY) continue;
      bool open = true;
      for (int k = 0; k < 8; ++k) open &= BD[p + nb_offsets[k]] == EMPTY;
      if (open) return p;
    }
    return 0;
  }
};

// The candidate's stone evaluated as ehm does it (influence hook on, the
// candidate as try_point), with no threat shape around it: ehm adds nothing.
TEST_F(ValofposPositionTest, EhmWithoutThreatShapeIsTheValueOfThePosition) {
  int tried = 0;
  for (int32_t p = first_point; p <= last_point && tried < 3; ++p) {
    if (!on_board(p) || BD[p] != EMPTY) continue;
    int32_t direct = 0, weight = 0;
    {
      influence_tracking = 1;
      TrialMove stone;
      ASSERT_TRUE(stone.play(BLACK, p));
      influence_tracking = 0;
      try_point = p;
      last_trial_point = ko_point;
      direct = val_of_pos(0);
      weight = find_attack_threats(p);
      last_trial_point = -1;
      try_point = -1;
      influence_tracking = 1;
      stone.undo();
      influence_tracking = 0;
    }
    if (weight != 0) continue;
    ++tried;
    EXPECT_EQ(ehm(p), direct) << p;
  }
  EXPECT_EQ(tried, 3);
}

// The modulation stops trying replies once they cannot change its answer;
// it must still give the full min over threats of the max over replies.
int32_t plain_modulation(int32_t p) {
  const int32_t w = find_attack_threats(p);
  if (w <= 0) return 0;
  const std::vector<attack_threat> threats(attack_threats, attack_threats + attack_threat_count);
  vop_lookahead_flag = 1;
  const int32_t b = val_of_pos(0);
  int32_t c = 9999;
  bool tried = false;
  for (const attack_threat& t : threats) {
    TrialMove white;
    if (!white.play(WHITE, t.point)) continue;
    tried = true;
    int32_t best = -9999;
    for (int32_t j = 0; j < t.reply_count; ++j) {
      TrialMove answer;
      if (!answer.play(BLACK, t.replies[j])) continue;
      best = std::max(best, libs_at(t.replies[j]) == 0 ? -9999 : val_of_pos(0));
    }
    c = std::min(c, best);
  }
  vop_lookahead_flag = 0;
  return tried ? w * std::max(0, c - b) / 100 : 0;
}

TEST(ValofposModulation, EqualsThePlainMinOverThreatsOfTheBestReply) {
  const int32_t kept_level = play_level;
  play_level = 30;  // cheap enough to scan every point for a threat shape
  int checked = 0, positive = 0;
  for (uint32_t seed = 1; seed <= 400 && checked < 10; ++seed) {
    random_play::middle_game(seed, 30 + static_cast<int>(seed % 4) * 10, 9);
    for (int32_t p = first_point; p <= last_point && checked < 10; ++p) {
      if (!on_board(p) || BD[p] != EMPTY) continue;
      influence_tracking = 1;
      TrialMove stone;
      if (!stone.play(BLACK, p)) {
        influence_tracking = 0;
        continue;
      }
      influence_tracking = 0;
      try_point = p;
      auto evaluate_candidate = [&] {
        last_trial_point = ko_point;
        val_of_pos(0);
        last_trial_point = -1;
      };
      evaluate_candidate();
      // Only several threats give the pruning something to skip.
      if (find_attack_threats(p) > 0 && attack_threat_count >= 2) {
        const int32_t expected = plain_modulation(p);
        evaluate_candidate();
        EXPECT_EQ(attacking_2ply_modulation(p), expected) << "seed " << seed << " point " << point_name(p);
        ++checked;
        positive += expected > 0;
      }
      try_point = -1;
      influence_tracking = 1;
      stone.undo();
      influence_tracking = 0;
    }
  }
  play_level = kept_level;
  set_maxmovestotry();
  EXPECT_GE(checked, 3) << "too few candidates with a threat shape";
  EXPECT_GT(positive, 0) << "no candidate whose threats gain anything";
}

TEST_F(ValofposPositionTest, EvaluationLeavesTheStateAsItFound) {
  const state_snapshot before = state_snapshot::take();
  const int32_t calls = vop_count;
  val_of_pos(1);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  EXPECT_EQ(vop_count, calls + 1);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || BD[p] != EMPTY) continue;
    ehm(p);
    ASSERT_EQ(before.differences(state_snapshot::take()), "") << p;
    ASSERT_EQ(try_point, -1);
    ASSERT_EQ(last_trial_point, -1);
  }
}

TEST_F(ValofposPositionTest, EhmRecordsTheCandidateSideResults) {
  const int32_t p = quiet_point();
  ASSERT_NE(p, 0);
  std::memset(BPBAB, 0, sizeof BPBAB);
  std::memset(BPTS, 0, sizeof BPTS);
  SHAPE[p] = -10;  // an old mark is replaced
  find_bad_shapes(1);  // the shapes already there, as the preparation marks them
  ehm(p);
  EXPECT_EQ(SHAPE[p], 0);
  EXPECT_EQ(SWH[p], AVSBD[p]);
  for (int32_t q = first_point; q <= last_point; ++q) {
    ASSERT_EQ(BME[q], BAB[q]);
    ASSERT_EQ(TSD[q], 0);
  }
}

TEST_F(ValofposPositionTest, EhmRefusesAPointItCannotPlay) {
  int32_t stone = 0;
  for (int32_t p = first_point; p <= last_point && !stone; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) stone = p;
  ASSERT_NE(stone, 0);
  alert_capture capture;
  const state_snapshot before = state_snapshot::take();
  EXPECT_EQ(ehm(stone), -32000);
  EXPECT_EQ(capture.alerts.size(), 1u);
  EXPECT_EQ(try_point, -1);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
}

std::string stage_texts;
void keep_stage_text(const char* text) { stage_texts += text; }

TEST_F(ValofposPositionTest, StopRequestEndsTheValueAfterTheSafetyStage) {
  const engine_text_fn kept = text_callback;
  text_callback = keep_stage_text;
  stage_texts.clear();
  std::memset(BAB, 77, sizeof BAB);
  stop_request = 1;
  vop_stop_allowed = 1;
  EXPECT_EQ(val_of_pos(0), 0);
  EXPECT_NE(stage_texts.find("vop Stage 3\n"), std::string::npos);
  EXPECT_EQ(stage_texts.find("vop Stage 4\n"), std::string::npos);
  EXPECT_EQ(BAB[first_point], 77);
  // The stop needs both flags.
  vop_stop_allowed = 0;
  stage_texts.clear();
  val_of_pos(0);
  EXPECT_NE(stage_texts.find("vop Stage 5\n"), std::string::npos);
  text_callback = kept;
}

TEST_F(ValofposTest, ScoreBothSidesIsTheSameSwappedOrNot) {
  fresh_board(9);
  std::vector<int32_t> points, colours;
  random_play::play(21, 40, &points, &colours);
  prisoners[BLACK] += 2;  // as if stones had been taken before
  prisoners[WHITE] += 1;
  play_level = 40;
  set_maxmovestotry();
  clear_shape_inputs();
  rebuild_influence();  // random play keeps no influence; the swaps rebuild it
  const state_snapshot before = state_snapshot::take();
  score_both_sides();
  const int32_t black = black_points, white = white_points;
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  EXPECT_EQ(play_level, 40);
  EXPECT_EQ(scoring_safety_mode, 0);

  fresh_board(9);
  for (size_t i = 0; i < points.size(); ++i) ASSERT_EQ(make_move(3 - colours[i], points[i]), 1);
  prisoners[WHITE] += 2;
  prisoners[BLACK] += 1;
  colours_swapped = 1;
  clear_shape_inputs();
  rebuild_influence();
  const state_snapshot swapped = state_snapshot::take();
  score_both_sides();
  EXPECT_EQ(black_points, black);
  EXPECT_EQ(white_points, white);
  EXPECT_EQ(swapped.differences(state_snapshot::take()), "");
  EXPECT_EQ(play_level, 40);
}

TEST_F(ValofposTest, DoubleThreatScoreNeedsTwoSeparateGains) {
  // A white eye-support point losing 50 between two new black area gains
  // that do not touch each other: 50 x (2 x 40) / 100.
  const int32_t p = pt(10, 10);
  ASSERT_EQ(make_move(BLACK, p), 1);
  std::memset(OWCG3, 0, sizeof OWCG3);
  std::memset(WCG3, 0, sizeof WCG3);
  std::memset(OBAB, 0, sizeof OBAB);
  std::memset(BAB, 0, sizeof BAB);
  std::memset(PBDT, 0, sizeof PBDT);
  std::memset(ndt_board, 0, sizeof ndt_board);
  const int32_t key = pt(10, 11);
  OWCG3[key] = 50;
  BAB[pt(9, 12)] = 40;
  BAB[pt(11, 12)] = 40;
  try_point = p;
  double_threat_protection_score();
  EXPECT_EQ(DTPS[p], 40);
  BAB[pt(11, 12)] = 0;  // one gain: only the third largest (0) counts
  double_threat_protection_score();
  EXPECT_EQ(DTPS[p], 0);
  PBDT[key] = 1;
  double_threat_protection_score();
  EXPECT_EQ(DTPS[p], 100);
  try_point = -1;
}

}  // namespace

namespace {

// The count after val_of_pos(1) at level 100 on 9x9, Japanese rules, for
// two walls across the board: the safety of the stone asked about, the
// stones counted dead, and the score values, each exactly; the score values
// are the area points plus or minus the dead stones.
TEST_F(ValofposTest, TheCountOfTwoWalls) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int x, y;  // the stone asked about
    int32_t safety, dead_white, dead_black, black_points, black_net, white_net;
  };
  const Case cases[] = {
      // A lone stone inside the opponent's side cannot live: it is dead.
      {"a white stone inside black's side",
       {"...X.O...", "...X.O...", "...X.O...", "...X.O...", ".O.X.O...", "...X.O...", "...X.O...", "...X.O...",
        "...X.O..."},
       2, 5, 28, 1, 9, 2, -8, 70},
      // Both walls live in Go. The black one is counted dead (safety 8) and
      // white takes the board: the engine's verdict while it has no
      // life-and-death reading, and the reason for the 9 dead in the rows
      // around this one.
      {"two walls alone",
       {"...X.O...", "...X.O...", "...X.O...", "...X.O...", "...X.O...", "...X.O...", "...X.O...", "...X.O...",
        "...X.O..."},
       4, 5, 8, 0, 9, 0, -9, 72},
      {"a black stone inside white's side",
       {"...X.O...", "...X.O...", "...X.O...", "...X.O...", "...X.O.X.", "...X.O...", "...X.O...", "...X.O...",
        "...X.O..."},
       8, 5, 0, 0, 10, 0, -10, 72},
  };
  for (const Case& c : cases) {
    fresh_board(9);
    set_position(c.rows);
    play_level = 100;
    set_maxmovestotry();
    chinese_rules = 0;
    val_of_pos(1);
    proper_blackscore();
    int32_t black_area = 0, white_area = 0, dead_white = 0, dead_black = 0;
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!on_board(p)) continue;
      if (BD[p] == EMPTY) black_area += BAB[p] > 50, white_area += WAB[p] > 50;
      if (BD[p] == WHITE) dead_white += AVSBD[p] < 50;
      if (BD[p] == BLACK) dead_black += AVSBD[p] < 50;
    }
    EXPECT_EQ(AVSBD[pt(c.x, c.y)], c.safety) << c.what;
    EXPECT_EQ(dead_white, c.dead_white) << c.what;
    EXPECT_EQ(dead_black, c.dead_black) << c.what;
    EXPECT_EQ(black_points, c.black_points) << c.what;
    EXPECT_EQ(black_net, c.black_net) << c.what;
    EXPECT_EQ(white_net, c.white_net) << c.what;
    EXPECT_EQ(black_points, black_area + 2 * dead_white) << c.what;
    EXPECT_EQ(black_net, black_area + dead_white - dead_black) << c.what;
    EXPECT_EQ(white_net, white_area + dead_black - dead_white) << c.what;
  }
}

}  // namespace

namespace {

// The patch re-check values the candidate's position first (the base of the
// threat trial) and never adds a positive patch.
TEST_F(ValofposPositionTest, PatchReCheckKeepsThePositionAndAddsNoGain) {
  const int32_t p = quiet_point();
  ASSERT_NE(p, 0);
  const state_snapshot before = state_snapshot::take();
  FVMBD[p] = 17;
  eval_move_with_patch(p, 1);
  EXPECT_EQ(FVMBD[p], 17);  // the quiet point's patch is worth nothing: the value stays
  EXPECT_EQ(move_patch_score(p, 1), 0);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  int32_t direct;
  {
    influence_tracking = 1;
    TrialMove stone;
    ASSERT_TRUE(stone.play(BLACK, p));
    influence_tracking = 0;
    direct = val_of_pos(0);
    influence_tracking = 1;
    stone.undo();
    influence_tracking = 0;
  }
  EXPECT_EQ(original_simplified_val_of_pos, direct);
}

}  // namespace
