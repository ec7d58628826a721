// What the life-and-death search keeps instead of recounting, checked against
// the recount: the leaf's trial liberties against a stone really played, the
// reply history's row maxima and column sums after real searches, and the
// influence lists against the five clipped stamps they replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/evaluation/Avsaf.h"
#include "engine/evaluation/Fan.h"
#include "engine/boards.h"
#include "engine/ground/evalboards.h"
#include "engine/position/mrtsrch.h"
#include "engine/ground/options.h"
#include "engine/ground/run_state.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/random_play.h"

namespace {

constexpr int32_t kMustPlay = -1, kJoins = -2;

// Random positions with many short armies: every stone may be filled into
// eyes, so captures of one and of many stones come up at the empty points.
int32_t random_position(uint32_t seed, int moves, int size) {
  fresh_board(size);
  influence_tracking = 0;
  engine_srand(seed);
  int32_t colour = BLACK;
  for (int i = 0; i < moves; ++i, colour = 3 - colour) {
    const int32_t p = random_play::choose(colour, true);
    if (p == 0 || !make_move(colour, p)) break;
  }
  return colour;
}

struct trial_counts {
  int answered = 0, played = 0, joined = 0, capturing = 0, capturing_joins = 0;
};

// Every empty point, both colours: the trial count equals the stone played,
// a joining stone is reported as such, and nothing of the position changes.
void check_every_empty_point(trial_counts& n) {
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (!on_board(q) || BD[q] != EMPTY) continue;
    for (int32_t c : {BLACK, WHITE}) {
      bool captures = false, joins = false;
      for (int k = 0; k < 4; ++k) {
        const int32_t r = q + nb_offsets[k];
        joins |= BD[r] == c;
        captures |= BD[r] == 3 - c && libs_at(r) == 1;
      }
      const state_snapshot before = state_snapshot::take();
      const int32_t got = tsume_trial_libs(c, q, 0);
      const int32_t alone = tsume_trial_libs(c, q, 1);
      EXPECT_EQ(state_snapshot::take().differences(before), "") << "at " << q;
      ASSERT_TRUE(make_move(c, q));
      const int32_t libs = std::min(libs_at(q), 4);
      const bool single = ASIZEI[ARMYAT[q]] == 1;
      take_back();
      if (got == kMustPlay) {
        ++n.played;
      } else {
        ++n.answered;
        n.capturing += captures;
        n.capturing_joins += captures && joins;
        EXPECT_EQ(got, libs) << "colour " << c << " at " << q;
      }
      if (alone == kJoins) {
        ++n.joined;
        EXPECT_TRUE(joins && !single) << "at " << q;
      } else if (alone != kMustPlay) {
        EXPECT_TRUE(single) << "at " << q;
        EXPECT_EQ(alone, libs) << "colour " << c << " at " << q;
      }
    }
  }
}

// tsume_alive with every fill played and taken back as it stands.
int32_t alive_by_playing_every_fill() {
  const int32_t attacker = search_attacker, target = search_target_colour;
  const int32_t captured_before = prisoners[target];
  int32_t played = 0;
  bool captured = false;
  for (bool filled = true; filled && !captured;) {
    filled = false;
    for (int32_t z = 0; z < size_of_tsume_zone && !captured; ++z) {
      const int32_t q = tsume_zone_points[z];
      if (BD[q] != EMPTY || eye_candidate(q, target) || !make_move(attacker, q)) continue;
      if (libs_at(q) == 0) {
        take_back();
        continue;
      }
      ++played;
      filled = true;
      captured = prisoners[target] > captured_before;
    }
  }
  while (played-- > 0) take_back();
  return captured ? 0 : 1;
}

struct TsumeIncrementalTest : ::testing::Test {
  int32_t saved_level = play_level, saved_tsume = allow_tsume_saf_mods;
  void TearDown() override {
    play_level = saved_level;
    allow_tsume_saf_mods = saved_tsume;
    influence_tracking = 0;
    boardsize = 19;
    reinit_boardsize();
  }
};

}  // namespace

TEST_F(TsumeIncrementalTest, TrialLibertiesEqualTheStonePlayed) {
  trial_counts n;
  const struct {
    uint32_t seed;
    int moves, size;
  } cases[] = {{1, 40, 9}, {2, 70, 9}, {3, 120, 9}, {4, 100, 13}, {5, 160, 19}, {6, 260, 19}, {7, 400, 19}};
  for (const auto& k : cases) {
    random_position(k.seed, k.moves, k.size);
    check_every_empty_point(n);
  }
  // The table reaches every kind of answer, captures included, those of
  // stones that join an army too; only the stack limits need the stone
  // played (the next test).
  EXPECT_GT(n.answered, 500) << n.capturing << " " << n.played << " " << n.joined;
  EXPECT_GT(n.capturing, 20);
  EXPECT_GT(n.capturing_joins, 10) << n.capturing_joins;
  EXPECT_EQ(n.played, 0);
  EXPECT_GT(n.joined, 100);
}

// A stone that joins armies of its colour and takes enemy armies beside it
// is counted without being played: over many crowded positions of each
// size, every such point and colour gives the liberties of the stone played
// (capped at 4), with the position untouched.
TEST_F(TsumeIncrementalTest, CapturingJoinsCountAsTheStonePlayed) {
  int checked = 0, below_four = 0, many_taken = 0;
  for (uint32_t seed = 40; seed < 70; ++seed)
    for (int size : {9, 13, 19}) {
      random_position(seed, size * size * 3 / 4, size);
      for (int32_t q = first_point; q <= last_point; ++q) {
        if (!on_board(q) || BD[q] != EMPTY) continue;
        for (int32_t c : {BLACK, WHITE}) {
          bool joins = false;
          int taken = 0;
          for (int k = 0; k < 4; ++k) {
            const int32_t r = q + nb_offsets[k];
            joins |= BD[r] == c;
            taken += BD[r] == 3 - c && libs_at(r) == 1;
          }
          if (!joins || taken == 0) continue;
          const state_snapshot before = state_snapshot::take();
          const int32_t got = tsume_trial_libs(c, q, 0);
          EXPECT_EQ(state_snapshot::take().differences(before), "") << "at " << q;
          ASSERT_TRUE(make_move(c, q));
          const int32_t libs = std::min(libs_at(q), 4);
          many_taken += prisoners[3 - c] - before.prisoners_[3 - c] > 1;
          take_back();
          EXPECT_EQ(got, libs) << "seed " << seed << " size " << size << " colour " << c << " at " << q;
          ++checked;
          below_four += libs < 4;
        }
      }
    }
  EXPECT_GT(checked, 300);
  EXPECT_GT(below_four, 100);
  EXPECT_GT(many_taken, 30);
}

TEST_F(TsumeIncrementalTest, TrialLibertiesRefuseWhatMakeMoveWouldRefuseOrTrack) {
  random_position(8, 60, 9);
  int32_t q = first_point;
  while (BD[q] != EMPTY) ++q;
  EXPECT_EQ(tsume_trial_libs(BLACK, 0, 0), kMustPlay);
  EXPECT_EQ(tsume_trial_libs(3, q, 0), kMustPlay);
  int32_t stone = first_point;
  while (BD[stone] != BLACK && BD[stone] != WHITE) ++stone;
  EXPECT_EQ(tsume_trial_libs(BLACK, stone, 0), kMustPlay);
  influence_tracking = 1;
  EXPECT_EQ(tsume_trial_libs(BLACK, q, 0), kMustPlay);
}

// A stone that joins two or more armies takes its liberty count from the
// smaller armies walked against the largest; the board's recount agrees, for
// every such point of positions full of short armies, captures included.
TEST_F(TsumeIncrementalTest, JoiningStonesKeepTheRecountedLiberties) {
  int joins = 0;
  for (uint32_t seed : {31u, 32u, 33u, 34u, 35u})
    for (int size : {9, 19}) {
      random_position(seed, size == 9 ? 60 : 240, size);
      for (int32_t q = first_point; q <= last_point; ++q) {
        if (!on_board(q) || BD[q] != EMPTY) continue;
        for (int32_t c : {BLACK, WHITE}) {
          int32_t armies[4], n = 0;
          for (int k = 0; k < 4; ++k) {
            const int32_t r = q + nb_offsets[k];
            if (BD[r] != c || std::find(armies, armies + n, ARMYAT[r]) != armies + n) continue;
            armies[n++] = ARMYAT[r];
          }
          if (n < 2) continue;
          ++joins;
          ASSERT_TRUE(make_move(c, q));
          std::string why;
          ASSERT_TRUE(check_board_consistency(&why)) << "colour " << c << " at " << q << ": " << why;
          take_back();
          ASSERT_TRUE(check_board_consistency(&why)) << why;
        }
      }
    }
  EXPECT_GT(joins, 200);
}

// The reply history's kept maxima and sums after the searches of the
// highest level over middle games, across games (the table is cleared by a
// new game) and a change of board size.
TEST_F(TsumeIncrementalTest, KeptHistoryEqualsARecountAfterSearches) {
  play_level = 100;
  allow_tsume_saf_mods = 1;
  tt_clear();
  EXPECT_EQ(tsume_history_consistent(), 1);
  int32_t some_history = 0;
  for (uint32_t seed : {11u, 12u, 13u, 14u}) {
    random_play::middle_game(seed, 120 + 10 * static_cast<int>(seed % 4), 19);
    makeavsafetyboard(0);
    for (int32_t q = 0; q < BOARD_CELLS; ++q) some_history += HH1B[q] + HH1W[q];
    EXPECT_EQ(tsume_history_consistent(), 1) << "seed " << seed;
  }
  EXPECT_GT(some_history, 0);  // the searches gave reply bonuses
  random_play::middle_game(21, 50, 9);
  EXPECT_EQ(tsume_history_consistent(), 1);
  tt_clear();
  EXPECT_EQ(tsume_history_consistent(), 1);
}

// Each army's zone in middle and late games of four seeds, with the
// search's target and attacker set: visit(seed, army) runs inside the zone,
// which is restored after it.
template <class Visit>
void for_each_middle_game_zone(Visit visit) {
  for (const auto& g : {std::pair{51u, 90}, std::pair{52u, 150}, std::pair{53u, 210}, std::pair{54u, 260}}) {
    random_play::middle_game(g.first, g.second, 19);
    play_level = 100;
    makeavsafetyboard(0);
    for (int32_t p = first_point; p <= last_point; ++p) {
      if ((BD[p] != BLACK && BD[p] != WHITE) || ARMYAT[p] != p || GCBD[p] == 0) continue;
      const int32_t target = BD[p];
      if (!build_tsume_zone(GCBD, p)) continue;
      search_target_colour = target;
      search_attacker = 3 - target;
      visit(g.first, p);
      restore_tsume_zone();
    }
  }
}

// The fill test leaves out the fills it knows are taken back (no liberty)
// and those that capture; in the zones of middle and late games, and after
// every stone of either colour in them, it answers as the fills all played.
TEST_F(TsumeIncrementalTest, FillTestAnswersAsEveryFillPlayed) {
  int positions = 0, alive = 0;
  for_each_middle_game_zone([&](unsigned seed, int32_t p) {
    auto compare = [&](int32_t stone) {
      const int32_t want = alive_by_playing_every_fill();
      ASSERT_EQ(tsume_alive(), want) << "seed " << seed << " target " << p << " stone " << stone;
      ++positions;
      alive += want;
    };
    compare(0);
    for (int32_t z = 0; z < size_of_tsume_zone; ++z) {
      const int32_t q = tsume_zone_points[z];
      for (int32_t c : {BLACK, WHITE}) {
        if (BD[q] != EMPTY || !make_move(c, q)) continue;
        compare(q);
        take_back();
      }
    }
  });
  EXPECT_GT(positions, 1000);
  EXPECT_GT(alive, 0);
  EXPECT_GT(positions - alive, 0);
}

// tsume_dead as its rule reads, point by point through the zone.
int32_t dead_by_reading_every_point() {
  for (int32_t w = 0; w < tsume_wall_count; ++w)
    if (BD[tsume_wall_points[w]] == EMPTY) return 1;
  const int32_t a = search_attacker;
  int32_t first = 0, count = 0;
  for (int32_t z = 0; z < size_of_tsume_zone; ++z) {
    const int32_t q = tsume_zone_points[z];
    const bool wall = wall_army_point != 0 && BD[q] == BD[wall_army_point] && ARMYAT[q] == ARMYAT[wall_army_point];
    if (BD[q] == a && !wall) return 0;
    if (BD[q] != EMPTY || !eye_candidate(q, a)) continue;
    if (++count == 1) first = q;
    else if (count >= 3 || !points_adjacent(first, q)) return 0;
  }
  return 1;
}

// The dead test in the zones of middle and late games, after each pair of
// stones of either colour in them (captures of wall and inner stones
// included): the answer of the rule read point by point.
TEST_F(TsumeIncrementalTest, DeadTestAnswersAsItsRuleReads) {
  int positions = 0, dead = 0;
  for_each_middle_game_zone([&](unsigned seed, int32_t p) {
    auto compare = [&](int32_t stone) {
      const int32_t want = dead_by_reading_every_point();
      ASSERT_EQ(tsume_dead(), want) << "seed " << seed << " target " << p << " stone " << stone;
      ++positions;
      dead += want;
    };
    compare(0);
    for (int32_t z = 0; z < size_of_tsume_zone; ++z)
      for (int32_t c : {BLACK, WHITE}) {
        const int32_t q = tsume_zone_points[z];
        if (BD[q] != EMPTY || !make_move(c, q)) continue;
        compare(q);
        for (int32_t y = z + 1; y < size_of_tsume_zone; ++y) {
          const int32_t r = tsume_zone_points[y];
          if (BD[r] != EMPTY || !make_move(search_attacker, r)) continue;
          compare(r);
          take_back();
        }
        take_back();
      }
  });
  EXPECT_GT(positions, 5000);
  EXPECT_GT(dead, 100);
  EXPECT_GT(positions - dead, 100);
}

// A generated move's record says when its leaf found the position after it
// neither dead nor alive, and the node's own leaf then leaves both tests
// out: after real searches every root move so marked is, played again,
// neither dead nor alive.
TEST_F(TsumeIncrementalTest, MovesMarkedOpenAreNeitherDeadNorAlive) {
  fresh_board(19);  // the hash keys: the leaves keep their flags by position
  const struct {
    uint32_t seed;
    int moves, size;
  } games[] = {{61, 120, 19}, {62, 170, 19}, {63, 220, 19}};
#ifdef ENGINE_EXPENSIVE_CHECKS
  // The checked build verifies the armies after every trial stone: a few searches.
  constexpr int kEnough = 10;
#else
  constexpr int kEnough = 1000;
#endif
  int open = 0;
  for (const auto& g : games) {
    if (open >= kEnough) break;
    random_play::middle_game(g.seed, g.moves, g.size);
    play_level = 100;
    allow_tsume_saf_mods = 0;
    makeavsafetyboard(0);
    tt_clear();
    for (int32_t p = first_point; p <= last_point && open < kEnough; ++p) {
      if ((BD[p] != BLACK && BD[p] != WHITE) || ARMYAT[p] != p || GCBD[p] == 0) continue;
      if (!build_tsume_zone(GCBD, p)) continue;
      // Without the flags of earlier searches the leaves run both tests.
      std::memset(position_bit_table, 0, sizeof position_bit_table);
      search_position(p, WHITE, max_tsume_search_depth_in_game_play);
      for (int32_t i = 0; i < search_move_count[1]; ++i) {
        const search_move_record& r = search_moves[1][i];
        if (!r.leaf_open) continue;
        ++open;
        const bool played = r.point != 0;
        if (played) {
          ASSERT_TRUE(make_move(search_ply_colour[1], r.point));
        }
        EXPECT_EQ(tsume_dead(), 0) << "seed " << g.seed << " target " << p << " move " << r.point;
        EXPECT_EQ(tsume_alive(), 0) << "seed " << g.seed << " target " << p << " move " << r.point;
        if (played) take_back();
      }
      restore_tsume_zone();
    }
  }
  EXPECT_GE(open, std::min(kEnough, 100));
}

// One update adds what the five stamps (the stone's and its four mirror
// images over the edges), each clipped to the board, add; taking it back
// leaves the boards as they were.
TEST_F(TsumeIncrementalTest, InfluenceListsEqualTheFiveStamps) {
  for (int size : {9, 13, 19}) {
    fresh_board(size);
    for (int32_t p = 0; p < BOARD_CELLS; ++p) {
      if (!on_board(p)) continue;
      for (int32_t c : {BLACK, WHITE}) {
        std::memset(influence_pair, 0, sizeof influence_pair);
        update_influence(c, p, 1);
        std::vector<int32_t> lists(&influence_pair[0][0], &influence_pair[0][0] + 2 * BOARD_CELLS);
        std::memset(influence_pair, 0, sizeof influence_pair);
        const int32_t x = p % stride, y = p / stride;
        stamp_influence(c, x, y, 1);
        stamp_influence(c, 3 - x, y, 1);
        stamp_influence(c, x, 3 - y, 1);
        stamp_influence(c, 2 * size - 1 - x, y, 1);
        stamp_influence(c, x, 2 * size - 1 - y, 1);
        const std::vector<int32_t> stamps(&influence_pair[0][0], &influence_pair[0][0] + 2 * BOARD_CELLS);
        ASSERT_EQ(lists, stamps) << "size " << size << " point " << p << " colour " << c;
        update_influence(c, p, -1);
        const std::vector<int32_t> after(&influence_pair[0][0], &influence_pair[0][0] + 2 * BOARD_CELLS);
        ASSERT_EQ(after, std::vector<int32_t>(2 * BOARD_CELLS, 0)) << "size " << size << " point " << p;
      }
    }
  }
}
