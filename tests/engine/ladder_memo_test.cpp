// The ladder reader's shortcuts (the read memory of LadderMemoScope, the
// defender stones decided without playing them, the chase read without
// slime) against the plain reads, on positions where they could differ.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "engine/evaluation/Fan.h"
#include "engine/readers/Ladder.h"
#include "engine/readers/Loselad.h"
#include "engine/control/Rs232.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/ground/evalboards.h"
#include "engine/position/mrtsrch.h"
#include "engine/position/trial.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/alert_capture.h"
#include "tests/support/checksum.h"
#include "tests/support/random_play.h"

namespace {

struct Switches {
  int32_t kept_check = ladder_memo_check;
  ~Switches() {
    use_ladder_memo = 1;
    use_quiet_ladder_steps = 1;
    ladder_memo_check = kept_check;
    play_level = 100;
    slime_on = 0;
  }
};

void fast(bool on) {
  use_ladder_memo = on;
  use_quiet_ladder_steps = on;
  ladder_memo_check = 0;
}

// What a read leaves that a caller may look at.
struct Read {
  int32_t answer, depth, value, done;
  bool operator==(const Read&) const = default;
};

Read read(int32_t seed, int32_t whonext) {
  const int32_t a = lookahead(seed, whonext);
  return {a, ladderdepth, ladder_value, ladder_done};
}

// Every army with at most three liberties, both movers, twice each (the
// second read of a kept answer comes from memory), then the loose reads,
// with every stone of the trial list put down in turn: the memory sees the
// same seeds under different stones and the same stones more than once.
std::vector<int32_t> read_under_trials(const std::vector<int32_t>& trials) {
  std::vector<int32_t> out;
  // Left by earlier reads (an early answer sets none of them).
  ladderdepth = ladder_value = ladder_done = 0;
  auto read_all = [&] {
    for (int32_t p = first_point; p <= last_point; ++p) {
      if ((BD[p] != BLACK && BD[p] != WHITE) || ALIBSI[ARMYAT[p]] > 3) continue;
      for (int32_t mover : {BLACK, WHITE})
        for (int twice = 0; twice < 2; ++twice) {
          const Read r = read(p, mover);
          out.insert(out.end(), {p, r.answer, r.depth, r.value, r.done});
        }
    }
  };
  const LadderMemoScope memo;
  read_all();
  for (int32_t q : trials)
    for (int32_t colour : {BLACK, WHITE}) {
      TrialMove stone;
      if (!stone.play(colour, q)) continue;
      read_all();
      for (int32_t p = first_point; p <= last_point; ++p)
        if ((BD[p] == BLACK || BD[p] == WHITE) && ALIBSI[ARMYAT[p]] <= 3) out.push_back(loose_ladder(p, 3 - BD[p]));
    }
  read_all();
  return out;
}

std::vector<int32_t> empty_points(int every) {
  std::vector<int32_t> out;
  int k = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (on_board(p) && BD[p] == EMPTY && k++ % every == 0) out.push_back(p);
  return out;
}

std::vector<uint8_t> table_bytes() {
  const auto* b = reinterpret_cast<const uint8_t*>(trans_table);
  return std::vector<uint8_t>(b, b + sizeof trans_table);
}

class LadderMemoTest : public ::testing::Test {
 protected:
  Switches restore;
};

TEST_F(LadderMemoTest, ReadsUnderTrialStonesMatchThePlainReads) {
  alert_capture capture;
  for (int size : {9, 13, 19})
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
      fresh_board(size);
      random_play::play(seed, size * size * 2 / 5);
      const std::vector<int32_t> trials = empty_points(size == 19 ? 9 : 4);
      const state_snapshot before = state_snapshot::take();

      fast(false);
      tt_clear();
      const std::vector<int32_t> plain = read_under_trials(trials);
      const std::vector<uint8_t> plain_table = table_bytes();

      fast(true);
      tt_clear();
      const int64_t hits = ladder_memo_hits;
      EXPECT_EQ(read_under_trials(trials), plain);
      EXPECT_GT(ladder_memo_hits, hits) << "the memory was never used";
      EXPECT_TRUE(table_bytes() == plain_table) << "loose reads left other table entries";

      // The same with every kept answer read again and compared.
      ladder_memo_check = 1;
      tt_clear();
      const int64_t mismatches = ladder_memo_mismatches;
      EXPECT_EQ(read_under_trials(trials), plain);
      EXPECT_EQ(ladder_memo_mismatches, mismatches);
      EXPECT_EQ(state_snapshot::take().differences(before), "");
    }
  EXPECT_EQ(capture.alerts, std::vector<std::string>{});
}

// A ladder and its breaker: the kept answer belongs to the stones that were
// down when it was read, never to the seed alone.
TEST_F(LadderMemoTest, KeptAnswersFollowTheStonesPutDown) {
  fresh_board(9);
  set_position({".........", ".........", ".........", "....A....", "...ADA...", ".....A...",
                ".........", ".........", "........."},
               BLACK);
  const int32_t seed = pt(5, 5), breaker = pt(2, 8), far = pt(9, 1);
  const LadderMemoScope memo;
  EXPECT_EQ(lookahead(seed, BLACK), 1);
  {
    TrialMove stone;
    ASSERT_TRUE(stone.play(BLACK, breaker));
    EXPECT_EQ(lookahead(seed, BLACK), 2);
    ASSERT_TRUE(stone.play(WHITE, far));
    EXPECT_EQ(lookahead(seed, BLACK), 2);
  }
  {
    // The same count of stones, a different stone: not the breaker's answer.
    TrialMove stone;
    ASSERT_TRUE(stone.play(BLACK, far));
    EXPECT_EQ(lookahead(seed, BLACK), 1);
    // The breaker's colour matters too.
    TrialMove other;
    ASSERT_TRUE(other.play(WHITE, breaker));
    EXPECT_EQ(lookahead(seed, BLACK), 1);
  }
  EXPECT_EQ(lookahead(seed, BLACK), 1);
  {
    TrialMove stone;
    ASSERT_TRUE(stone.play(BLACK, breaker));
    const int64_t hits = ladder_memo_hits;
    EXPECT_EQ(lookahead(seed, BLACK), 2);
    EXPECT_EQ(ladder_memo_hits, hits + 1);
  }
}

// A stone below the scope's start taken back and another put in its place
// (nothing inside the safety board does it) leaves nothing usable.
TEST_F(LadderMemoTest, KeptAnswersNeedTheStonesBelowTheScope) {
  fresh_board(9);
  set_position({".........", ".........", ".........", "....A....", "...ADA...", ".....A...",
                ".........", ".........", "........."},
               BLACK);
  const int32_t seed = pt(5, 5), breaker = pt(2, 8), far = pt(9, 1);
  TrialMove below;
  ASSERT_TRUE(below.play(WHITE, far));
  const LadderMemoScope memo;
  EXPECT_EQ(lookahead(seed, BLACK), 1);
  below.undo();
  TrialMove instead;
  ASSERT_TRUE(instead.play(BLACK, breaker));
  const int64_t hits = ladder_memo_hits;
  EXPECT_EQ(lookahead(seed, BLACK), 2);
  EXPECT_EQ(ladder_memo_hits, hits);
}

// Nothing is kept outside a scope, nor across scopes, nor while slime is
// collected (the slime list is the read's product then).
TEST_F(LadderMemoTest, NothingIsKeptOutsideAScopeOrWhileSlimeIsCollected) {
  fresh_board(9);
  set_position({".........", ".........", ".........", "....A....", "...ADA...", ".....A...",
                ".........", ".........", "........."},
               BLACK);
  const int32_t seed = pt(5, 5);
  const int64_t hits = ladder_memo_hits;
  EXPECT_EQ(lookahead(seed, BLACK), 1);
  EXPECT_EQ(lookahead(seed, BLACK), 1);
  {
    const LadderMemoScope memo;
    EXPECT_EQ(lookahead(seed, BLACK), 1);
  }
  {
    const LadderMemoScope memo;
    EXPECT_EQ(lookahead(seed, BLACK), 1);
    slime_on = 1;
    EXPECT_EQ(lookahead(seed, BLACK), 1);
    EXPECT_GT(slime_count, 0);
    slime_on = 0;
  }
  EXPECT_EQ(ladder_memo_hits, hits);
}

// The readers switch the influence tracking off while they read: the
// verdicts, the table and the influence boards come out as with it on.
TEST_F(LadderMemoTest, ReadsWithTheInfluenceTrackedAreTheSame) {
  for (uint32_t seed = 4; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    fresh_board(19);
    random_play::play(seed, 150);
    auto reads = [] {
      tt_clear();
      std::vector<int32_t> out;
      for (int32_t p = first_point; p <= last_point; ++p) {
        if ((BD[p] != BLACK && BD[p] != WHITE) || ALIBSI[ARMYAT[p]] > 3) continue;
        for (int32_t mover : {BLACK, WHITE}) out.insert(out.end(), {lookahead(p, mover), loose_ladder(p, mover)});
      }
      return std::make_pair(out, table_bytes());
    };
    const auto untracked = reads();
    const state_snapshot before = state_snapshot::take();
    influence_tracking = 1;
    const auto tracked = reads();
    EXPECT_EQ(influence_tracking, 1);
    influence_tracking = 0;
    EXPECT_EQ(tracked.first, untracked.first);
    EXPECT_TRUE(tracked.second == untracked.second);
    EXPECT_EQ(state_snapshot::take().differences(before), "");
  }
}

// Everything the position value leaves (every named board, the fan store,
// the table) is the same with the shortcuts as without.
struct Evaluation {
  int32_t value = 0;
  uint64_t boards = 0;
  std::vector<uint8_t> fans, table;
};

Evaluation evaluate() {
  tt_clear();
  Evaluation e;
  e.value = val_of_pos(1);
  checksum sum;
  for (int32_t i = 0; i < NAMED_BOARD_COUNT; ++i) {
    // SLIME holds the generation stamps of the slime lists, which differ
    // from one read to the next (two plain evaluations differ there too).
    if (named_board_table[i].board == nullptr || std::strcmp(named_board_table[i].name, "SLIME") == 0)
      continue;
    for (int32_t p = 0; p < BOARD_CELLS; ++p) {
      const int32_t v = named_board_value(named_board_table[i], p);
      sum.add(&v, sizeof v);
    }
  }
  e.boards = sum.value();
  e.fans.assign(fan_buffer, fan_buffer + FAN_BUFFER_SIZE);
  e.table = table_bytes();
  return e;
}

TEST_F(LadderMemoTest, PositionValueIsTheSameWithTheShortcuts) {
  for (int size : {13, 19}) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    fresh_board(size);
    random_play::play(7, size * size / 3);
    fast(false);
    const Evaluation plain = evaluate();
    const Evaluation plain2 = evaluate();
    ASSERT_EQ(plain2.boards, plain.boards) << "two plain evaluations differ: nothing to compare";
    fast(true);
    const int64_t hits = ladder_memo_hits;
    const Evaluation quick = evaluate();
    EXPECT_GT(ladder_memo_hits, hits);
    EXPECT_EQ(quick.value, plain.value);
    EXPECT_EQ(quick.boards, plain.boards);
    EXPECT_TRUE(quick.fans == plain.fans);
    EXPECT_TRUE(quick.table == plain.table);
  }
}

}  // namespace
