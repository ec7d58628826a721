// The average safety board: which stages run at each Play Level, the stage
// texts, the bookkeeping of the settings, and the final mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/evaluation/Avsaf.h"
#include "engine/evaluation/Eyeboards.h"
#include "engine/evaluation/Eyepats.h"
#include "engine/evaluation/Eyevals.h"
#include "engine/choice/Genfuncs.h"
#include "engine/position/Misc.h"
#include "engine/evaluation/Newpoke.h"
#include "engine/engine_command.h"
#include "engine/ground/evalboards.h"
#include "engine/position/mrtsrch.h"
#include "tests/engine/safety_support.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/alert_capture.h"
#include "tests/support/random_play.h"

namespace {

std::vector<std::string> stage_texts;  // "mas ..." texts of the last run
void record_text(const char* text) {
  if (std::strncmp(text, "mas ", 4) == 0) stage_texts.emplace_back(text);
}

struct SafetyBoardTest : ::testing::Test {
  alert_capture capture;
  int32_t saved_level = play_level;
  engine_text_fn saved_text = text_callback;
  void SetUp() override {
    fresh_eval_board(19);
    text_callback = record_text;
    use_safchains = 1;
    eyefix = 0;
    allow_tsume_saf_mods = 1;
    remove_dead_stones_mode = 0;
  }
  void TearDown() override {
    influence_tracking = 0;
    text_callback = saved_text;
    play_level = saved_level;
    use_safchains = 1;
    eyefix = 0;
    remove_dead_stones_mode = 0;
    EXPECT_EQ(capture.alerts, std::vector<std::string>{});
  }
  void run(int32_t level) {
    play_level = level;
    stage_texts.clear();
    makeavsafetyboard(0);
  }
};

int count_of(const char* text) {
  return static_cast<int>(std::count(stage_texts.begin(), stage_texts.end(), std::string(text)));
}

}  // namespace

TEST_F(SafetyBoardTest, EmptyBoardHasNoSafetyAndEmitsEveryMarker) {
  run(100);
  const std::vector<std::string> expected = {
      "mas Stage 1\n", "mas Stage 1a\n", "mas Stage 1a1\n", "mas Stage 1a2\n", "mas Stage 1b\n",
      "mas Stage 2\n", "mas Stage 3\n",  "mas Stage 4\n",   "mas Stage 5\n",   "mas Stage 6\n",
      "mas Stage 6\n", "mas Stage 6\n",  "mas Stage 6\n",   "mas Stage 6\n",   "mas Stage 7\n",
      "mas Stage 8\n"};
  EXPECT_EQ(stage_texts, expected);
  for (int32_t p = 0; p < BOARD_CELLS; ++p) {
    ASSERT_EQ(AVSBD[p], 0) << p;
    ASSERT_EQ(TSBD[p], 0) << p;
    ASSERT_EQ(USBD[p], 0) << p;
  }
  EXPECT_EQ(ngroups, 0);
  EXPECT_EQ(eye_level, 88);
  EXPECT_EQ(consider_nasties, 100);
  EXPECT_EQ(consider_shape, 100);
}

// Each gate at its edge: a gate written as >= instead of > shows at the
// level where the two differ.
TEST_F(SafetyBoardTest, StagesByPlayLevel) {
  struct gate_row {
    int32_t level;
    int stage6, stage8;   // "mas Stage 6" and "mas Stage 8" texts
    int32_t safchains;    // use_safchains after the run
    bool thick, chase;    // SAFTH and CHASE1 rebuilt
    int local;            // the local shapes ran (PATD set to 100)
    bool tsume;           // the life-and-death stage ran (SRR reset to 101)
    bool push_save;       // the second push run saved the fans
  };
  const gate_row rows[] = {
      {5, 1, 0, 0, false, false, 0, false, false},    {10, 1, 0, 0, false, false, 0, false, false},
      {11, 1, 0, 0, true, false, 0, false, false},    {20, 1, 0, 0, true, false, 0, false, false},
      {21, 1, 1, 0, true, true, 0, false, false},     {30, 1, 1, 0, true, true, 0, false, false},
      {31, 1, 1, 1, true, true, 1, false, false},     {70, 1, 1, 1, true, true, 1, false, false},
      {71, 1, 1, 1, true, true, 1, false, true},      {80, 1, 1, 1, true, true, 1, false, true},
      {81, 5, 1, 1, true, true, 1, false, true},      {99, 5, 1, 1, true, true, 1, false, true},
      {100, 5, 1, 1, true, true, 1, true, true},
  };
  // The gates show on the boards' first cell, whatever the stones.
  fresh_eval_board(9);
  random_play::play(21, 30);
  for (const gate_row& r : rows) {
    use_safchains = 1;
    std::memset(SAFTH, 0xEE, sizeof SAFTH);
    std::memset(CHASE1, 0xEE, sizeof CHASE1);
    std::memset(saved_push_fan, 0xEE, sizeof saved_push_fan);
    std::memset(PATD, 0xEE, sizeof PATD);
    std::memset(SRR, 0xEE, sizeof SRR);
    run(r.level);
    EXPECT_EQ(count_of("mas Stage 6\n"), r.stage6) << r.level;
    EXPECT_EQ(count_of("mas Stage 8\n"), r.stage8) << r.level;
    EXPECT_EQ(use_safchains, r.safchains) << r.level;
    EXPECT_EQ(SAFTH[first_point] != 0xEE, r.thick) << r.level;
    EXPECT_EQ(CHASE1[first_point] != 0xEE, r.chase) << r.level;
    EXPECT_EQ(PATD[first_point] == 100, r.local == 1) << r.level;
    EXPECT_EQ(SRR[0] == 101, r.tsume) << r.level;
    EXPECT_EQ(saved_push_fan[first_point] != 0xEE, r.push_save) << r.level;
    if (r.push_save) {
      EXPECT_EQ(std::memcmp(saved_push_fan, WEFW2, sizeof WEFW2), 0) << r.level;
    }
    EXPECT_EQ(eyefix, 0) << r.level;
  }
}

TEST_F(SafetyBoardTest, SafchainsStaysOffAfterALowLevelRun) {
  run(30);
  EXPECT_EQ(use_safchains, 0);
  run(100);
  EXPECT_EQ(use_safchains, 0);
}

TEST_F(SafetyBoardTest, TsumeStageNeedsItsSwitch) {
  allow_tsume_saf_mods = 0;
  std::memset(SRR, 0xEE, sizeof SRR);
  run(100);
  EXPECT_EQ(SRR[0], 0xEE);
  EXPECT_EQ(count_of("mas Stage 6\n"), 5);
}

TEST_F(SafetyBoardTest, FixedEyeLevelRunsOnceAndIsRestored) {
  eyefix = 3;
  run(100);
  EXPECT_EQ(count_of("mas Stage 6\n"), 1);
  EXPECT_EQ(eyefix, 3);
  EXPECT_EQ(weak_capture_threshold, 20);  // level 3's
}

TEST_F(SafetyBoardTest, PositionIsUnchangedAndSafetiesStayInRange) {
  for (uint32_t seed : {31u, 32u}) {
    fresh_eval_board(19);
    random_play::play(seed, 140);
    const state_snapshot before = state_snapshot::take();
    run(100);
    EXPECT_EQ(state_snapshot::take().differences(before), "") << seed;
    for (int32_t p = first_point; p <= last_point; ++p) {
      ASSERT_LE(AVSBD[p], 100);
      ASSERT_LE(TSBD[p], 100);
      ASSERT_LE(USBD[p], 100);
      if (BD[p] == EMPTY) {
        ASSERT_EQ(AVSBD[p] + TSBD[p] + USBD[p], 0) << p;
      } else if (BD[p] != OFFBOARD) {
        ASSERT_GE(GCBD[p], 1) << p;
        ASSERT_EQ(TSBD[p], group_go2nd_safety[GCBD[p]]) << p;
        ASSERT_EQ(USBD[p], group_go1st_safety[GCBD[p]]) << p;
      }
    }
  }
}

TEST_F(SafetyBoardTest, TrialPointMarksTheBlackArmiesBesideIt) {
  set_position({"", "", "..XX", "....", "..XO"});
  last_trial_point = pt(3, 4);
  mark_adjacent_black_chains();
  EXPECT_EQ(DSBD[pt(3, 3)] + DSBD[pt(4, 3)] + DSBD[pt(3, 5)], 3);
  EXPECT_EQ(DSBD[pt(4, 5)], 0);
  last_trial_point = -1;
  mark_adjacent_black_chains();
  for (int32_t p = 0; p < BOARD_CELLS; ++p) ASSERT_EQ(DSBD[p], 0);
}

TEST_F(SafetyBoardTest, RemoveDeadStonesValues) {
  // A lone white stone on the edge inside black's wall: three liberties,
  // no eye space.
  fresh_eval_board(9);
  set_position({"", "", "X", ".X", "O.X", ".X", "X"});
  remove_dead_stones_mode = 1;
  run(100);
  EXPECT_EQ(AVSBD[pt(1, 5)], 14);

  struct dead_case {
    int32_t colour, safety, expected;
  };
  // A white army of 28 liberties: 2 x (28 + 4) would read as alive.
  fresh_eval_board(19);
  set_position({"", "", "", "", "", "", "", "", "", "...OOOOOOOOOOOOO", "", "", "", "", "", "...X"});
  const int32_t white = pt(4, 10), black = pt(4, 16);
  ASSERT_EQ(libs_at(white), 28);
  const dead_case cases[] = {{WHITE, 40, 49}, {WHITE, 49, 49}, {WHITE, 50, 100}, {WHITE, 0, 49},
                             {BLACK, 49, 0},  {BLACK, 50, 100}, {BLACK, 0, 0}};
  for (const dead_case& c : cases) {
    const int32_t p = c.colour == WHITE ? white : black;
    AVSBD[p] = static_cast<uint8_t>(c.safety);
    force_dead_stone_safeties();
    EXPECT_EQ(AVSBD[p], c.expected) << c.colour << " " << c.safety;
  }
}

TEST_F(SafetyBoardTest, LogisticIsAnSCurveThroughTheEnds) {
  EXPECT_EQ(safety_logistic(0.0f, 37), 37);
  for (float k : {1.0f, 4.0f, 10.0f}) {
    EXPECT_EQ(safety_logistic(k, 0), 0);
    EXPECT_EQ(safety_logistic(k, 50), 50);
    EXPECT_GE(safety_logistic(k, 100), 99);
    EXPECT_LT(safety_logistic(k, 30), 30);
    EXPECT_GT(safety_logistic(k, 70), 70);
  }
}

TEST_F(SafetyBoardTest, EyeLoopThresholdsByLevel) {
  struct level_row {
    int32_t level, black, white, weak;
  };
  const level_row rows[] = {{1, 80, 100, 50}, {2, 100, 80, 35}, {3, 100, 40, 20}, {4, 60, 60, 70}, {5, 40, 100, 90}};
  const int32_t p = pt(5, 5);
  for (const level_row& r : rows) {
    for (int32_t grade : {r.black - 1, r.black}) {
      UMBEBD[p] = TMBEBD[p] = static_cast<uint8_t>(grade);
      UMWEBD[p] = TMWEBD[p] = static_cast<uint8_t>(r.white - 1);
      eye_loop(r.level);
      EXPECT_EQ(UBEBD[p], grade >= r.black ? 20 : 0) << r.level;
      EXPECT_EQ(TBEBD[p], grade >= r.black ? 20 : 0) << r.level;
      EXPECT_EQ(UWEBD[p] + TWEBD[p], 0) << r.level;
      EXPECT_EQ(weak_capture_threshold, r.weak);
    }
  }
  eye_loop(7);  // outside 1..5: the previous thresholds stay
  EXPECT_EQ(weak_capture_threshold, 90);
  std::memset(go_first_eye_pair, 0, sizeof go_first_eye_pair);
  std::memset(TMBEBD, 0, sizeof TMBEBD);
  std::memset(TMWEBD, 0, sizeof TMWEBD);
}

// With every level run the group safeties are the weighted sums of the
// level results; with one fixed level they are that level's own results,
// and the sums hold them times the level's weights. Groups that the ladder
// corrections touch after the loop are left out.
TEST_F(SafetyBoardTest, GroupSafetiesAreWeightedSumsOrTheFixedLevelsResults) {
  // The groups the rule covers in the game of seed 41 after 120 moves, and
  // how many of them have any safety.
  const struct {
    int32_t fixed, compared, nonzero;
  } cases[] = {{0, 29, 29}, {3, 30, 30}};
  for (const auto [fixed, want_compared, want_nonzero] : cases) {
    fresh_eval_board(19);
    random_play::play(41, 120);
    eyefix = fixed;
    run(100);
    int32_t compared = 0, nonzero = 0;
    for (int32_t g = 1; g <= ngroups; ++g) {
      if (group_us_first[g] != 2 || group_them_first[g] != 2 || group_dsbd[g] != 0) continue;
      if (group_go2nd_safety[g] > 70) continue;  // the enclosed-point rule may lift it
      const bool black = g <= black_group_count;
      if (fixed == 0) {
        EXPECT_EQ(group_go2nd_safety[g], group_go2nd_weighted[g]) << g;
        EXPECT_EQ(group_go1st_safety[g], std::min<int32_t>(group_go1st_weighted[g], 100)) << g;
      } else {
        EXPECT_EQ(group_go2nd_weighted[g], group_go2nd_safety[g] * 20 / 100) << g;
        EXPECT_EQ(group_go1st_weighted[g], group_go1st_safety[g] * (black ? 20 : 5) / 100) << g;
      }
      ++compared;
      nonzero += group_go2nd_safety[g] + group_go1st_safety[g] > 0;
    }
    EXPECT_EQ(compared, want_compared) << fixed;
    EXPECT_EQ(nonzero, want_nonzero) << fixed;
    EXPECT_EQ(eyefix, fixed);
  }
}

// Black is valued mostly as if white moved next, white mostly as if it
// moved next itself.
TEST_F(SafetyBoardTest, StoneSafetyMixesTheTwoViews) {
  fresh_eval_board(19);
  random_play::play(42, 120);
  run(20);  // no reductions after the mix at this level
  int32_t seen = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] == BLACK) {
      ASSERT_EQ(AVSBD[p], 98 * TSBD[p] / 100 + 2 * USBD[p] / 100) << p;
    } else if (BD[p] == WHITE) {
      ASSERT_EQ(AVSBD[p], 98 * USBD[p] / 100 + 2 * TSBD[p] / 100) << p;
    } else {
      continue;
    }
    seen += TSBD[p] != USBD[p];
  }
  EXPECT_GT(seen, 0);
}

// The push run of the eye boards starts from the fans saved by the safety
// stage's second push run (WEFW2): the raise of its white fans and the
// credits of that second run are discarded. Pushing again from WEFW2 with
// no copy waiting therefore gives the same fans.
TEST_F(SafetyBoardTest, EyeBoardPushRunStartsFromTheSavedFans) {
  for (int32_t level : {71, 100}) {
    fresh_eval_board(19);
    random_play::play(43, 120);
    play_level = level;
    build_groups();
    push_damage_all(WHITE, 1, 1);  // the first push run records WFBD as its board
    make_fan_boards();
    std::memcpy(WEFW2, WFBD, sizeof WEFW2);
    push_damage_all(WHITE, 1, 2);
    ASSERT_NE(std::memcmp(WFBD, WEFW2, sizeof WFBD), 0) << "the second run credits nothing";
    make_eye_boards();
    uint8_t after_eye_boards[BOARD_CELLS];
    std::memcpy(after_eye_boards, WFBD, sizeof after_eye_boards);
    std::memcpy(WFBD, WEFW2, sizeof WFBD);
    push_damage_all(WHITE, 2, 2);
    EXPECT_EQ(std::memcmp(after_eye_boards, WFBD, sizeof WFBD), 0) << level;
  }
}

namespace {

// Copies of WFBD taken from the push runs' trace lines: at the start of a
// kind-2 run and once its fans are ready, after the copy back.
struct push_fan_watch {
  static inline bool in_kind_2 = false;
  static inline int kind_2_runs = 0;
  static inline uint8_t on_entry[BOARD_CELLS];
  static inline uint8_t ready[BOARD_CELLS];
  static void listen(const char* text) {
    if (std::strncmp(text, "push damage colour ", 19) == 0) {
      in_kind_2 = std::strstr(text, " kind 2 ") != nullptr;
      if (in_kind_2) {
        ++kind_2_runs;
        std::memcpy(on_entry, WFBD, BOARD_CELLS);
      }
    } else if (in_kind_2 && std::strcmp(text, "push fans ready\n") == 0) {
      std::memcpy(ready, WFBD, BOARD_CELLS);
      in_kind_2 = false;
    }
  }
};

}  // namespace

// Above Play Level 70 the eye boards' push run starts from exactly WEFW2:
// the credits of the safety stage's second run and the eye boards' own
// raise of the white fans are gone once the copy is back. At 70 neither
// stage pushes again.
TEST_F(SafetyBoardTest, EyeBoardPushRunReadsWEFW2RightAfterTheCopyBack) {
  const engine_debug_listener saved = debug_listener;
  debug_listener = push_fan_watch::listen;
  for (int32_t level : {70, 71, 100}) {
    fresh_eval_board(19);
    random_play::play(43, 120);
    push_fan_watch::kind_2_runs = 0;
    run(level);
    if (level == 70) {
      EXPECT_EQ(push_fan_watch::kind_2_runs, 0);
      continue;
    }
    ASSERT_EQ(push_fan_watch::kind_2_runs, 1) << level;
    EXPECT_NE(std::memcmp(push_fan_watch::on_entry, WEFW2, sizeof WEFW2), 0) << "nothing to discard at " << level;
    EXPECT_EQ(std::memcmp(push_fan_watch::ready, WEFW2, sizeof WEFW2), 0) << level;
  }
  debug_listener = saved;
}
