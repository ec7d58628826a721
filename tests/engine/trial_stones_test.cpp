// The readers' light trial stones (trial_make_move / trial_take_back)
// against make_move / take_back: each stone leaves the same state, and the
// ladder readers and the life-and-death search read the same with either.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/evaluation/Avsaf.h"
#include "engine/readers/Ladder.h"
#include "engine/readers/Loselad.h"
#include "engine/position/Misc.h"
#include "engine/boards.h"
#include "engine/ground/evalboards.h"
#include "engine/position/mrtsrch.h"
#include "engine/ground/options.h"
#include "engine/ground/run_state.h"
#include "engine/position/trial.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/random_play.h"

namespace {

struct TrialStonesTest : ::testing::Test {
  int32_t saved_level = play_level, saved_tsume = allow_tsume_saf_mods, saved_factor = tsume_hurry_up_factor;
  void TearDown() override {
    use_trial_stones = 1;
    tsume_hurry_up_factor = saved_factor;
    play_level = saved_level;
    allow_tsume_saf_mods = saved_tsume;
    influence_tracking = 0;
    slime_on = 0;
    boardsize = 19;
    reinit_boardsize();
  }
};

struct after_stone {
  state_snapshot state;
  int32_t ko, repetition;
};

after_stone look() { return {state_snapshot::take(), ko_point, repetition_flag}; }

// Random walks of stones on real positions, captures and kos included:
// every light stone leaves what make_move leaves (the repetition flag
// aside, which it leaves 0 unless the influence is tracked, when it is
// make_move), and every light take back what take_back leaves.
TEST_F(TrialStonesTest, EachLightStoneLeavesWhatMakeMoveLeaves) {
  fresh_board(19);
  int repeated = 0, captures = 0;
  for (int32_t size : {9, 19})
    for (uint32_t seed = 1; seed <= 4; ++seed)
      for (bool tracked : {false, true}) {
        SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed << " tracked " << tracked);
        random_play::middle_game(seed, size * size / 2, size, tracked);
        engine_srand(seed * 7 + size);
        std::vector<state_snapshot> below;
        for (int step = 0; step < 120; ++step) {
          const int32_t colour = step % 2 == 0 ? BLACK : WHITE;
          const bool unwind = !below.empty() && engine_rand() % 4 == 0;
          if (unwind) {
            trial_take_back();
            EXPECT_EQ(below.back().differences(state_snapshot::take()), "") << "step " << step;
            EXPECT_EQ(repetition_flag, 0);
            below.pop_back();
            continue;
          }
          const int32_t p = random_play::choose(colour, true);
          if (p == 0) break;
          const state_snapshot before = state_snapshot::take();
          const int32_t stones = absdepth;
          ASSERT_TRUE(make_move(colour, p));
          const after_stone full = look();
          repeated += repetition_flag;
          captures += move_stack[absdepth].captured > 0;
          take_back();
          ASSERT_EQ(absdepth, stones);
          ASSERT_TRUE(trial_make_move(colour, p));
          const after_stone light = look();
          EXPECT_EQ(full.state.differences(light.state), "") << "step " << step;
          EXPECT_EQ(full.ko, light.ko) << "step " << step;
          EXPECT_EQ(light.repetition, tracked ? full.repetition : 0) << "step " << step;
          below.push_back(before);
        }
        while (!below.empty()) {
          trial_take_back();
          EXPECT_EQ(below.back().differences(state_snapshot::take()), "");
          below.pop_back();
        }
        expect_consistent();
      }
  EXPECT_GT(captures, 20);  // the walks did capture
  EXPECT_GT(repeated, 0);   // and repeat positions (kos filled and retaken)
}

// What a ladder read leaves that anyone may look at afterwards.
std::vector<int32_t> read_all_ladders() {
  std::vector<int32_t> out;
  // Left by earlier reads (an early answer sets none of them).
  ladderdepth = ladder_value = ladder_done = ll_max_level = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if ((BD[p] != BLACK && BD[p] != WHITE) || ALIBSI[ARMYAT[p]] > 3) continue;
    for (int32_t mover : {BLACK, WHITE}) {
      slime_on = 1;
      const int32_t slimed = lookahead(p, mover);
      slime_on = 0;
      out.insert(out.end(), {p, mover, slimed, slime_count, ladderdepth, ladder_value, ladder_done});
      out.insert(out.end(), slime_list + 1, slime_list + 1 + slime_count);
      out.insert(out.end(), {lookahead(p, mover), ladderdepth, ko_point, repetition_flag});
      out.insert(out.end(), {loose_ladder(p, mover), ll_max_level, ko_point, repetition_flag});
    }
  }
  return out;
}

std::vector<uint8_t> bytes_of(const void* data, size_t size) {
  const auto* b = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(b, b + size);
}

// The plain and loose ladder reads of every short army, with and without
// slime, on positions of three sizes and after a ko capture (so that the
// reads start with a ko point): the same answers, depths, slime, table
// entries and position afterwards with either kind of stone.
TEST_F(TrialStonesTest, LadderReadsAreTheSameWithEitherStones) {
  fresh_board(19);
  play_level = 100;
  int reads = 0;
  for (int32_t size : {9, 13, 19})
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
      random_play::middle_game(seed, size * size * 2 / 5, size);
      const state_snapshot before = state_snapshot::take();
      std::vector<int32_t> answers[2];
      std::vector<uint8_t> tables[2];
      for (int light = 0; light < 2; ++light) {
        use_trial_stones = light;
        tt_clear();
        ko_point = -1;
        repetition_flag = 0;
        answers[light] = read_all_ladders();
        tables[light] = bytes_of(trans_table, sizeof trans_table);
        EXPECT_EQ(before.differences(state_snapshot::take()), "") << "light " << light;
      }
      EXPECT_EQ(answers[0], answers[1]);
      EXPECT_TRUE(tables[0] == tables[1]);
      reads += static_cast<int>(answers[0].size());
    }
  EXPECT_GT(reads, 1000);
}

// Every zone the builder makes on middle and late games, searched with
// either kind of stone from the same table and history: the same score,
// node count, root moves, table, history and position bits, and the same
// position after the zone's restore. Then the whole safety board, whose
// weak-army stage runs every search and writes the verdicts.
TEST_F(TrialStonesTest, SearchesAndVerdictsAreTheSameWithEitherStones) {
  fresh_board(19);
  play_level = 100;
  allow_tsume_saf_mods = 1;
#ifdef ENGINE_EXPENSIVE_CHECKS
  // Every trial stone is checked: a few searches of at most 2500 nodes.
  constexpr int kSearches = 6;
  tsume_hurry_up_factor = 5;
#else
  constexpr int kSearches = 60;
#endif
  int searched = 0, verdicts = 0;
  for (uint32_t seed = 61; seed <= 76; ++seed) {
    if (searched >= kSearches) break;
    random_play::middle_game(seed, 110 + 40 * static_cast<int>(seed % 4), 19);
    allow_tsume_saf_mods = 0;
    makeavsafetyboard(0);  // the groups the zones are built from
    allow_tsume_saf_mods = 1;
    for (int32_t p = first_point; p <= last_point && searched < kSearches; ++p) {
      if ((BD[p] != BLACK && BD[p] != WHITE) || ARMYAT[p] != p || GCBD[p] == 0) continue;
      SCOPED_TRACE(testing::Message() << "seed " << seed << " army " << p);
      const state_snapshot before = state_snapshot::take();
      struct outcome {
        int32_t score, nodes;
        std::vector<int32_t> root;
        std::vector<uint8_t> table, bits, history;
      } got[2];
      for (int light = 0; light < 2; ++light) {
        use_trial_stones = light;
        tt_clear();
        std::memset(position_bit_table, 0, sizeof position_bit_table);
        if (!build_tsume_zone(GCBD, p)) break;
        outcome& o = got[light];
        o.score = search_position(p, WHITE, max_tsume_search_depth_in_game_play);
        o.nodes = tne;
        for (int32_t i = 0; i < search_move_count[1]; ++i)
          o.root.insert(o.root.end(), {search_moves[1][i].point, search_moves[1][i].score, search_moves[1][i].order});
        o.table = bytes_of(trans_table, sizeof trans_table);
        o.bits = bytes_of(position_bit_table, sizeof position_bit_table);
        o.history = bytes_of(HH, sizeof HH);
        const std::vector<uint8_t> b = bytes_of(HH1B, sizeof HH1B), w = bytes_of(HH1W, sizeof HH1W);
        o.history.insert(o.history.end(), b.begin(), b.end());
        o.history.insert(o.history.end(), w.begin(), w.end());
        restore_tsume_zone();
        EXPECT_EQ(before.differences(state_snapshot::take()), "") << "light " << light;
        if (light == 1) {
          ++searched;
          verdicts += o.score == 5000 || o.score == -5000 || o.score == 9000 || o.score == -9000 ||
                      o.score == 3000 || o.score == -3000;
          EXPECT_EQ(got[0].score, o.score);
          EXPECT_EQ(got[0].nodes, o.nodes);
          EXPECT_EQ(got[0].root, o.root);
          EXPECT_TRUE(got[0].table == o.table);
          EXPECT_TRUE(got[0].bits == o.bits);
          EXPECT_TRUE(got[0].history == o.history);
        }
      }
    }
#ifndef ENGINE_EXPENSIVE_CHECKS
    // The weak-army stage over the whole board (every search of it: the
    // optimised build only).
    std::vector<uint8_t> boards[2];
    for (int light = 0; light < 2; ++light) {
      use_trial_stones = light;
      tt_clear();
      std::memset(position_bit_table, 0, sizeof position_bit_table);
      const state_snapshot before = state_snapshot::take();
      makeavsafetyboard(0);
      EXPECT_EQ(before.differences(state_snapshot::take()), "") << "seed " << seed << " light " << light;
      for (const uint8_t* board : {AVSBD, TSBD, USBD, SRDB, SRR, MBT}) {
        const std::vector<uint8_t> b = bytes_of(board, BOARD_CELLS);
        boards[light].insert(boards[light].end(), b.begin(), b.end());
      }
    }
    EXPECT_TRUE(boards[0] == boards[1]) << "seed " << seed;
#endif
  }
  EXPECT_GE(searched, kSearches);
  EXPECT_GT(verdicts, 0);
}

}  // namespace
