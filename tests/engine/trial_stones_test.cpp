// Trial stones (make_move / take_back and the TrialMove guard) as the
// readers use them: every stone taken back leaves the position it found, a
// repeated position is seen where the search must refuse it, and the ladder
// readers and the life-and-death search leave the position as they found it
// and read the same on the same position.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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
    tsume_hurry_up_factor = saved_factor;
    play_level = saved_level;
    allow_tsume_saf_mods = saved_tsume;
    influence_tracking = 0;
    slime_on = 0;
    boardsize = 19;
    reinit_boardsize();
  }
};

using board_copy = std::vector<uint8_t>;
board_copy board_now() { return board_copy(BD, BD + BOARD_CELLS); }

// Whether the board at depth repeats one of the ten boards below it, from
// the boards themselves rather than their hashes.
bool board_repeats(const std::vector<board_copy>& boards, int32_t depth) {
  for (int32_t d = depth - 1; d >= 1 && d >= depth - 10; --d)
    if (boards[d] == boards[depth]) return true;
  return false;
}

// Random walks of stones on real positions, captures, kos and retakes
// included, with and without the influence tracked: each stone leaves
// consistent armies, liberties and hash, and repeats a recent position
// exactly when the board does; each take back, by hand or by a TrialMove
// guard going out of scope, gives back board, armies, liberties, influence,
// hash, prisoners and the capture and move stacks as they were.
TEST_F(TrialStonesTest, EveryStoneTakenBackLeavesThePositionItFound) {
  fresh_board(19);
  int repeated = 0, captures = 0, guarded = 0;
  for (int32_t size : {9, 19})
    for (uint32_t seed = 1; seed <= 4; ++seed)
      for (bool tracked : {false, true}) {
        SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed << " tracked " << tracked);
        random_play::middle_game(seed, size * size / 2, size, tracked);
        ASSERT_GE(absdepth, 11);
        // The boards of the last ten stones of the game: taken back and put
        // down again, which must give the same position.
        std::vector<board_copy> boards(MAX_ABSDEPTH + 1);
        std::vector<int32_t> colours, points;
        const state_snapshot game = state_snapshot::take();
        for (int i = 0; i < 10; ++i) {
          colours.push_back(move_colour_stack[absdepth]);
          points.push_back(move_point_stack[absdepth]);
          take_back();
        }
        boards[absdepth] = board_now();
        for (int i = 9; i >= 0; --i) {
          ASSERT_TRUE(make_move(colours[i], points[i]));
          boards[absdepth] = board_now();
        }
        ASSERT_EQ(game.differences(state_snapshot::take()), "");

        engine_srand(seed * 7 + size);
        std::vector<state_snapshot> below;
        std::unique_ptr<TrialMove> guard;
        size_t guard_from = 0;  // below.size() when the guard started
        state_snapshot at_guard;  // and the position then
        int32_t last_ko = -1;   // the ko point the last stone made
        for (int step = 0; step < 160; ++step) {
          const int32_t colour = step % 2 == 0 ? BLACK : WHITE;
          if (step % 40 == 20) {
            // A guard holds the next stones; it takes them all back when it goes.
            guard = std::make_unique<TrialMove>();
            guard_from = below.size();
            at_guard = state_snapshot::take();
          } else if (guard && step % 40 == 39) {
            guard.reset();
            ++guarded;
            EXPECT_EQ(at_guard.differences(state_snapshot::take()), "") << "step " << step;
            below.resize(guard_from);
            last_ko = -1;
            continue;
          }
          if (!below.empty() && below.size() > (guard ? guard_from : 0) && engine_rand() % 4 == 0) {
            if (guard) guard->undo();
            else take_back();
            last_ko = -1;
            EXPECT_EQ(below.back().differences(state_snapshot::take()), "") << "step " << step;
            below.pop_back();
            continue;
          }
          // A ko just made is retaken at once (once), which repeats the
          // position before its capture.
          const bool retake = last_ko > 0 && BD[last_ko] == EMPTY;
          const int32_t p = retake ? last_ko : random_play::choose(colour, true);
          if (p == 0) break;
          below.push_back(state_snapshot::take());
          if (guard) ASSERT_TRUE(guard->play(colour, p));
          else ASSERT_TRUE(make_move(colour, p));
          captures += move_stack[absdepth].captured > 0;
          last_ko = retake ? -1 : ko_point;
          boards[absdepth] = board_now();
          const bool repeats = board_repeats(boards, absdepth);
          repeated += repeats;
          EXPECT_EQ(repeats_recent_position(), repeats ? 1 : 0) << "step " << step;
          expect_consistent();
        }
        if (guard) {
          guard.reset();
          EXPECT_EQ(at_guard.differences(state_snapshot::take()), "");
          below.resize(guard_from);
        }
        while (!below.empty()) {
          take_back();
          EXPECT_EQ(below.back().differences(state_snapshot::take()), "");
          below.pop_back();
        }
        EXPECT_EQ(game.differences(state_snapshot::take()), "");
        expect_consistent();
      }
  EXPECT_GT(captures, 20);  // the walks did capture
  EXPECT_GT(repeated, 0);   // and repeat positions (kos filled and retaken)
  EXPECT_GT(guarded, 10);
}

// A ko on a 9x9 board: black takes at (5,5), and retaking at (4,5) gives
// back the position before it. The search refuses colour 1 a stone that
// repeats a recent position even where no ko point forbids it (the
// excluded point of the ply is none); colour 2 may play it.
TEST_F(TrialStonesTest, TheSearchRefusesColourOneARepeatedPosition) {
  fresh_board(9);  // before the points are named
  const std::vector<std::string> ko = {
      ".........", ".........", ".........", "...XO....", "..XO.O...", "...XO....",
  };
  struct Case {
    int32_t mover;
    std::vector<int32_t> before;  // stones after the diagram: black, then white, ...
    int32_t retake;
    bool played;
  } cases[] = {
      {WHITE, {pt(5, 5)}, pt(4, 5), true},
      {BLACK, {pt(5, 5), pt(4, 5)}, pt(5, 5), false},
      // The same stone without the repetition: black takes first.
      {BLACK, {}, pt(5, 5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mover " << c.mover << " after " << c.before.size() << " stones");
    fresh_board(9);
    set_position(ko);
    int32_t colour = BLACK;
    for (int32_t p : c.before) {
      ASSERT_EQ(make_move(colour, p), 1);
      colour = 3 - colour;
    }
    ASSERT_EQ(colour, c.mover);
    search_ply_colour[1] = c.mover;
    search_excluded_point[1] = -1;
    search_move_count[1] = 1;
    search_move_index[1] = 0;
    add_search_move(c.retake, 0, 1, 0);
    const state_snapshot before = state_snapshot::take();
    int32_t played = -1;
    EXPECT_EQ(pick_next_move(1, &played), c.played ? 1 : 0);
    EXPECT_EQ(played, c.retake);
    if (c.played) {
      EXPECT_EQ(BD[c.retake], c.mover);
      take_back();
    }
    EXPECT_EQ(before.differences(state_snapshot::take()), "");
  }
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
      out.insert(out.end(), {lookahead(p, mover), ladderdepth, ko_point});
      out.insert(out.end(), {loose_ladder(p, mover), ll_max_level, ko_point});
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
// reads start with a ko point): each read puts every trial stone back and
// keeps the ko point, and a second pass from a cleared table reads the same
// answers, depths and slime and stores the same table entries.
TEST_F(TrialStonesTest, LadderReadsPutEveryStoneBackAndReadTheSameAgain) {
  fresh_board(19);
  play_level = 100;
  int reads = 0;
  for (int32_t size : {9, 13, 19})
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
      random_play::middle_game(seed, size * size * 2 / 5, size);
      const state_snapshot before = state_snapshot::take();
      const int32_t ko = ko_point;
      std::vector<int32_t> answers[2];
      std::vector<uint8_t> tables[2];
      for (int pass = 0; pass < 2; ++pass) {
        tt_clear();
        answers[pass] = read_all_ladders();
        tables[pass] = bytes_of(trans_table, sizeof trans_table);
        EXPECT_EQ(before.differences(state_snapshot::take()), "") << "pass " << pass;
        EXPECT_EQ(ko_point, ko) << "pass " << pass;
      }
      EXPECT_EQ(answers[0], answers[1]);
      EXPECT_TRUE(tables[0] == tables[1]);
      reads += static_cast<int>(answers[0].size());
    }
  EXPECT_GT(reads, 1000);
}

// Every zone the builder makes on middle and late games, searched twice
// from the same table and history: the position after the zone's restore
// is the one before, and the second search finds the same score, node
// count, root moves, table, history and position bits. Then the whole
// safety board, whose weak-army stage runs every search, twice alike.
TEST_F(TrialStonesTest, SearchesPutEveryStoneBackAndSearchTheSameAgain) {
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
    const std::vector<uint8_t> history = bytes_of(HH, sizeof HH), history_b = bytes_of(HH1B, sizeof HH1B),
                               history_w = bytes_of(HH1W, sizeof HH1W);
    for (int32_t p = first_point; p <= last_point && searched < kSearches; ++p) {
      if ((BD[p] != BLACK && BD[p] != WHITE) || ARMYAT[p] != p || GCBD[p] == 0) continue;
      SCOPED_TRACE(testing::Message() << "seed " << seed << " army " << p);
      const state_snapshot before = state_snapshot::take();
      struct outcome {
        int32_t score, nodes;
        std::vector<int32_t> root;
        std::vector<uint8_t> table, bits, history;
      } got[2];
      for (int pass = 0; pass < 2; ++pass) {
        tt_clear();
        std::memset(position_bit_table, 0, sizeof position_bit_table);
        std::memcpy(HH, history.data(), history.size());
        std::memcpy(HH1B, history_b.data(), history_b.size());
        std::memcpy(HH1W, history_w.data(), history_w.size());
        if (!build_tsume_zone(GCBD, p)) break;
        outcome& o = got[pass];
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
        EXPECT_EQ(before.differences(state_snapshot::take()), "") << "pass " << pass;
        if (pass == 1) {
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
    for (int pass = 0; pass < 2; ++pass) {
      tt_clear();
      std::memset(position_bit_table, 0, sizeof position_bit_table);
      std::memcpy(HH, history.data(), history.size());
      std::memcpy(HH1B, history_b.data(), history_b.size());
      std::memcpy(HH1W, history_w.data(), history_w.size());
      const state_snapshot before = state_snapshot::take();
      makeavsafetyboard(0);
      EXPECT_EQ(before.differences(state_snapshot::take()), "") << "seed " << seed << " pass " << pass;
      for (const uint8_t* board : {AVSBD, TSBD, USBD, SRDB, SRR, MBT}) {
        const std::vector<uint8_t> b = bytes_of(board, BOARD_CELLS);
        boards[pass].insert(boards[pass].end(), b.begin(), b.end());
      }
    }
    EXPECT_TRUE(boards[0] == boards[1]) << "seed " << seed;
#endif
  }
  EXPECT_GE(searched, kSearches);
  EXPECT_GT(verdicts, 0);
}

}  // namespace
