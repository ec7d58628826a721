// The eye stages on positions from random play: the position is left as it
// was after every stage that plays trial stones, and every percentage board
// stays within 0..100.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/position/Misc.h"
#include "tests/engine/eye_fixture.h"
#include "tests/support/random_play.h"

namespace {

// The lower bound needs no check because the cells are unsigned. A failed ASSERT leaves only this
// helper, so the calling test goes on to its next board.
void expect_percent_board(const char* name, const uint8_t* board) {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    ASSERT_LE(board[p], 100) << name << " at " << point_name(p);
  }
}

TEST(EyeState, StagesKeepThePositionAndTheirRanges) {
  struct Case {
    int size;
    uint32_t seed;
    int moves;
    int32_t level;
  } cases[] = {{9, 3, 40, 100}, {13, 5, 90, 100}, {19, 7, 160, 100}, {19, 8, 140, 30}};
  const int32_t saved_level = play_level;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.seed));
    fresh_board(c.size);
    clear_eye_inputs();
    influence_tracking = 1;
    random_play::play(c.seed, c.moves);
    play_level = c.level;
    // Runs before the snapshot, so whatever it changes belongs to the starting state and is not
    // counted against a stage.
    prepare_eye_inputs();
    const auto start = state_snapshot::take();
    // Each comparison is with the one starting snapshot, not with the previous stage, so a change
    // that is never undone also shows up at the later checks.
    auto unchanged = [&](const char* stage) {
      EXPECT_EQ(start.differences(state_snapshot::take()), "") << stage;
    };
    make_enclosed_points();
    make_capture_eye_values();
    unchanged("make_capture_eye_values");
    make_eye_boards();
    unchanged("make_eye_boards");
    make_eye_stone_counts();
    int32_t graded = 0;
    // Comparison and || bind tighter than +=, so a point adds one even when both boards are
    // nonzero there. A zero total would mean the range checks below saw only empty boards.
    for (int32_t p = first_point; p <= last_point; ++p) graded += TMBEBD[p] != 0 || UMWEBD[p] != 0;
    EXPECT_GT(graded, 0);
    EXPECT_GT(ngroups, 0);
    for (const uint8_t* b : {TMBEBD, TMWEBD, UMBEBD, UMWEBD, TMBEP1, WCG, WFBD, BFBD})
      expect_percent_board("eye board", b);
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!on_board(p)) continue;
      // With 80 and 60 the difference is 20; with 60 and 80 it is held at 0.
      ASSERT_EQ(TMBEP1[p], std::max(0, UMBEBD[p] - TMBEBD[p])) << point_name(p);
      ASSERT_LE(SEBD[p], 2);
      ASSERT_TRUE(EKILL[p] == 0 || EKILL[p] == 3 || EKILL[p] == 4);
      // The accepted values up to 100 are 0, 40, 60, 80 and 100.
      for (const uint8_t* b : {TMBEBD, TMWEBD, UMBEBD, UMWEBD})
        ASSERT_TRUE(b[p] % 20 == 0 && b[p] != 20) << point_name(p) << " " << int(b[p]);
    }
    eye_patterns();
    unchanged("eye_patterns");
    // One eye level after another, as the safety stage runs them.
    for (int32_t level = 5; level >= 1; --level) {
      eye_level = level;
      // Entry 0 is padding, since levels run from 5 to 1. At level 3 a black value of 80 misses
      // its threshold of 100, while a white 40 passes.
      static const int32_t black_at[6] = {0, 80, 100, 100, 60, 40};
      static const int32_t white_at[6] = {0, 100, 80, 40, 60, 100};
      // Covers the frame too, so off-board cells are zeroed and nothing from the previous level
      // remains.
      for (int32_t p = 0; p < BOARD_CELLS; ++p) {
        const bool board = on_board(p);
        UBEBD[p] = board && UMBEBD[p] >= black_at[level] ? 20 : 0;
        TBEBD[p] = board && TMBEBD[p] >= black_at[level] ? 20 : 0;
        UWEBD[p] = board && UMWEBD[p] >= white_at[level] ? 20 : 0;
        TWEBD[p] = board && TMWEBD[p] >= white_at[level] ? 20 : 0;
      }
      number_eye_patches();
      make_eye_space();
      unchanged("eye space");
      ASSERT_LT(num_all_eye_patches, PATCH_COLUMNS);
      for (int32_t k = 1; k <= num_eye_patches; ++k) {
        ASSERT_GE(eye_patch_values[k], 0);
        ASSERT_LE(eye_patch_values[k], 100);
      }
      expect_percent_board("eye-scooping fan", BFBD);
      expect_percent_board("eye-scooping fan", WFBD);
      for (int32_t g = 1; g <= ngroups; ++g) group_eye_union(g);
    }
    // The level loop ends with eye_level at 1, so it is set again before the next case runs the
    // earlier stages.
    eye_level = 88;
  }
  play_level = saved_level;
  influence_tracking = 0;
}

}  // namespace
