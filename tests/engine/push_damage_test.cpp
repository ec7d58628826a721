// Push damage and the diagonal protection of white's area.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/evaluation/Avsaf.h"
#include "engine/evaluation/Eyepats.h"
#include "engine/evaluation/Eyevals.h"
#include "engine/evaluation/Fan.h"
#include "engine/readers/Ladder.h"
#include "engine/evaluation/Newpoke.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/safety_support.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/alert_capture.h"
#include "tests/support/random_play.h"

namespace {

struct PushDamageTest : ::testing::Test {
  alert_capture capture;
  void SetUp() override {
    fresh_eval_board(9);
    push_damage_mode = 0;
    std::memset(BFBD, 0, sizeof BFBD);
    std::memset(WFBD, 0, sizeof WFBD);
    std::memset(WCG, 0, sizeof WCG);
    std::memset(WSFW2P, 0, sizeof WSFW2P);
    // A run over an empty fan board pushes nothing and makes WFBD the
    // board the single pushes below read.
    push_damage_all(WHITE, 1, 1);
  }
  void TearDown() override {
    influence_tracking = 0;
    push_damage_mode = 0;
    EXPECT_EQ(capture.alerts, std::vector<std::string>{});
  }
};

// The push point E5 with fan 80; its diagonal neighbours as strong, so only
// the orthogonal ones are candidates.
void fan_around_centre(bool diagonals_strong) {
  const int32_t p = pt(5, 5);
  WFBD[p] = 80;
  if (diagonals_strong)
    for (int i = 4; i < 8; ++i) WFBD[p + nb_offsets[i]] = 80;
}

int32_t chance_of(int32_t q) {
  for (int32_t i = 1; i <= damage_count; ++i)
    if (damage_points[i] == q) return damage_chances[i];
  return -1;
}

}  // namespace

TEST_F(PushDamageTest, NeighboursWithAsMuchFanGetNoCredit) {
  fan_around_centre(true);
  for (int i = 0; i < 4; ++i) WFBD[pt(5, 5) + nb_offsets[i]] = 95;
  push_damage(pt(5, 5), WHITE, 0);
  EXPECT_EQ(damage_points[0], pt(5, 5));
  EXPECT_EQ(damage_count, 0);
}

TEST_F(PushDamageTest, WithoutABlockPointThePushIsReadUnblocked) {
  fan_around_centre(false);
  push_damage(pt(5, 5), WHITE, 0);
  EXPECT_EQ(damage_block, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(chance_of(pt(5, 5) + nb_offsets[i]), 100) << i;
  push_damage_all(WHITE, 1, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(WFBD[pt(5, 5) + nb_offsets[i]], 80) << i;
  EXPECT_EQ(WFBD[pt(5, 5)], 80);
  EXPECT_EQ(WFBD[pt(5, 2)], 0);
}

TEST_F(PushDamageTest, SingleBlockIsUsedUnscored) {
  struct block_case {
    const char* what;
    std::vector<std::string> rows;
    int32_t stayed;
    int32_t chance_at_block;  // the block point's entry, -1 when absent
  };
  const block_case cases[] = {
      {"block that connects stays and shuts the point", {"", "", "", "", "......X"}, 1, -1},
      {"block that would be captured is taken back", {"", "", "", ".....OO", "......X", ".....OO"}, 0, 100},
  };
  for (const block_case& c : cases) {
    fresh_eval_board(9);
    std::memset(WFBD, 0, sizeof WFBD);
    push_damage_all(WHITE, 1, 1);
    set_position(c.rows);
    fan_around_centre(true);
    push_damage(pt(5, 5), WHITE, 0);
    EXPECT_EQ(damage_block, pt(6, 5)) << c.what;
    EXPECT_EQ(damage_block_stayed, c.stayed) << c.what;
    EXPECT_EQ(chance_of(pt(6, 5)), c.chance_at_block) << c.what;
    EXPECT_EQ(chance_of(pt(4, 5)), 100) << c.what;
  }
}

TEST_F(PushDamageTest, EqualBlocksChooseTheFirstInNeighbourOrder) {
  // Mirror-image blocks at F5 (the +1 neighbour, first) and D5.
  set_position({"", "", "", "", "..X...X"});
  fan_around_centre(true);
  push_damage(pt(5, 5), WHITE, 0);
  EXPECT_EQ(damage_block, pt(6, 5));
}

// The copy taken by a kind-1 save-2 run is what a kind-2 run puts back:
// every change made to the board in between is discarded.
TEST_F(PushDamageTest, SaveAndRestorePairUp) {
  WFBD[pt(2, 2)] = 40;
  push_damage_all(WHITE, 1, 1);  // records WFBD
  uint8_t before[BOARD_CELLS];
  std::memcpy(before, WFBD, sizeof before);
  push_damage_all(WHITE, 1, 2);  // saves the copy, then pushes
  WFBD[pt(7, 7)] = 90;           // a later stage raises the board
  WFBD[pt(2, 2)] = 0;
  push_damage_all(WHITE, 2, 2);
  // The restore brought back the saved board; the push of B2 then credits
  // its neighbours once more, exactly as the saving run did.
  uint8_t after_save_run[BOARD_CELLS];
  std::memcpy(after_save_run, WFBD, sizeof after_save_run);
  std::memcpy(WFBD, before, sizeof before);
  push_damage_all(WHITE, 1, 1);
  EXPECT_EQ(std::memcmp(after_save_run, WFBD, sizeof WFBD), 0);
  EXPECT_EQ(after_save_run[pt(7, 7)], 0);
}

TEST_F(PushDamageTest, NothingIsCopiedInSafetyScaledMode) {
  push_damage_all(WHITE, 1, 2);  // saves the empty WFBD
  WFBD[pt(7, 7)] = 90;
  push_damage_mode = 1;
  WSFW2P[pt(5, 5)] = 80;
  push_damage_all(WHITE, 2, 2);
  EXPECT_EQ(WFBD[pt(7, 7)], 90);  // not restored
  // The credits of the scaled fans raise WFBD, not WSFW2P.
  EXPECT_EQ(WFBD[pt(5, 4)], 80);
  EXPECT_EQ(WSFW2P[pt(5, 4)], 0);
}

TEST_F(PushDamageTest, SafetyScaledModeForBlackIsAGoof) {
  push_damage_mode = 1;
  WSFW2P[pt(5, 5)] = 80;
  push_damage_all(BLACK, 1, 1);
  EXPECT_EQ(capture.alerts, std::vector<std::string>{"goof!"});
  EXPECT_EQ(WFBD[pt(5, 4)], 80);  // the run went on with the white fans
  capture.clear();
}

TEST_F(PushDamageTest, RandomPositionsKeepThePositionAndOnlyRaiseTheFans) {
  for (uint32_t seed : {3u, 4u}) {
    fresh_eval_board(19);
    random_play::play(seed, 110);
    build_groups();
    make_fan_boards();
    const state_snapshot before = state_snapshot::take();
    uint8_t fans[BOARD_CELLS];
    std::memcpy(fans, WFBD, sizeof fans);
    push_damage_all(WHITE, 1, 1);
    EXPECT_EQ(state_snapshot::take().differences(before), "");
    int32_t raised = 0;
    for (int32_t p = first_point; p <= last_point; ++p) {
      ASSERT_GE(WFBD[p], fans[p]);
      ASSERT_LE(WFBD[p], 100);
      if (BD[p] != EMPTY) {
        ASSERT_EQ(WFBD[p], fans[p]);
      }
      raised += WFBD[p] > fans[p];
    }
    EXPECT_GT(raised, 0) << seed;
  }
}

TEST_F(PushDamageTest, LoneWhiteTrialStoneProtectsItsSurroundings) {
  set_position({"", "", "", "", "....X"});
  std::memset(WAB, 0, sizeof WAB);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) WAB[p] = 100;
  AVSBD[pt(5, 5)] = 70;
  test_diagonal_protection();
  struct cell {
    int x, y, wab;
  };
  const cell cells[] = {{5, 4, 30}, {4, 5, 30}, {5, 3, 30}, {4, 4, 30}, {3, 4, 30},
                        {6, 7, 30}, {5, 2, 100}, {3, 3, 100}, {8, 5, 100}};
  for (const cell& c : cells) EXPECT_EQ(WAB[pt(c.x, c.y)], c.wab) << c.x << "," << c.y;
  EXPECT_EQ(B1ST[pt(5, 4)], 70);
  EXPECT_EQ(location_code, 846300);
}

TEST_F(PushDamageTest, DiagonalProtectionOnRandomPositions) {
  for (uint32_t seed : {5u, 6u}) {
    fresh_eval_board(19);
    random_play::play(seed, 120);
    build_groups();
    for (int32_t p = first_point; p <= last_point; ++p) {
      WAB[p] = BD[p] == EMPTY ? 100 : 0;
      AVSBD[p] = BD[p] == BLACK ? static_cast<uint8_t>(p % 101) : 0;
    }
    const state_snapshot before = state_snapshot::take();
    test_diagonal_protection();
    EXPECT_EQ(state_snapshot::take().differences(before), "");
    for (int32_t p = first_point; p <= last_point; ++p) {
      ASSERT_LE(B1ST[p], 100);
      if (BD[p] == EMPTY) {
        ASSERT_LE(WAB[p], 100 - B1ST[p]);
      }
    }
  }
}

// The second-best gain around E5 after a white push of fan 80 elsewhere:
// for each empty orthogonal neighbour n, the second largest of
// 80 - baseline over n's other empty neighbours; 110 more when a black army
// of two liberties stands beside E5. Every fan not listed is 80 (gain 0).
TEST_F(PushDamageTest, SecondBestBlock) {
  struct fan_at {
    int x, y, fan;
  };
  struct second_case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<fan_at> fans;
    int32_t kind, wcg_d4;
    int32_t expected;
  };
  const second_case cases[] = {
      {"second of 60, 30, 70 around E4", {}, {{4, 4, 20}, {6, 4, 50}, {5, 3, 10}}, 1, 0, 60},
      {"equal gains count separately", {}, {{4, 4, 20}, {6, 4, 20}}, 1, 0, 60},
      {"a single empty point gives 0", {"", "", "", "...X.X"}, {{5, 3, 10}}, 1, 0, 0},
      {"a black army of two liberties beside E5", {"", "", "....O", "...OX"}, {}, 1, 0, 110},
      {"kind 2 reads WCG where it is larger", {}, {{4, 4, 20}, {6, 4, 50}, {5, 3, 10}}, 2, 70, 30},
  };
  for (const second_case& c : cases) {
    fresh_eval_board(9);
    set_position(c.rows);
    std::memset(WCG, 0, sizeof WCG);
    for (int32_t p = first_point; p <= last_point; ++p)
      if (on_board(p)) WFBD[p] = 80;
    for (const fan_at& f : c.fans) WFBD[pt(f.x, f.y)] = static_cast<uint8_t>(f.fan);
    WCG[pt(4, 4)] = static_cast<uint8_t>(c.wcg_d4);
    push_colour = c.kind;
    push_damage(pt(2, 8), WHITE, 0);  // makes f 80, the pusher white
    EXPECT_EQ(second_best_block(pt(5, 5)), c.expected) << c.what;
  }
  std::memset(WFBD, 0, sizeof WFBD);
  std::memset(WCG, 0, sizeof WCG);
  push_colour = 1;
}

// Scored blocks against the push at E5: a block the pusher captures scores
// 2000 and loses to any other; an orthogonal block with open, low fan
// beyond it scores 50 less and wins over its mirror image, found first.
TEST_F(PushDamageTest, BlockScores) {
  struct block_case {
    const char* what;
    std::vector<std::string> rows;
    int32_t fan_h5;
    int32_t expected;
  };
  const block_case cases[] = {
      {"F5 would be captured", {"", "", "", ".....OO", "..X...X", ".....OO"}, 0, pt(4, 5)},
      {"open space beyond D5, fan beyond F5", {"", "", "", "..X...X"}, 50, pt(4, 5)},
      {"mirror images: the first in neighbour order", {"", "", "", "..X...X"}, 0, pt(6, 5)},
  };
  for (const block_case& c : cases) {
    fresh_eval_board(9);
    std::memset(WFBD, 0, sizeof WFBD);
    set_position(c.rows);
    fan_around_centre(true);
    WFBD[pt(8, 5)] = static_cast<uint8_t>(c.fan_h5);
    push_damage(pt(5, 5), WHITE, 0);
    EXPECT_EQ(damage_block, c.expected) << c.what;
  }
}

namespace {

// Fans with flat plateaus (where pushes reach nothing) beside uneven ground.
void uneven_fans(uint32_t seed) {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    const int x = XORD[p], y = YORD[p];
    const bool plateau = (x + seed) % 7 < 3 && (y + seed) % 5 < 3;
    WFBD[p] = static_cast<uint8_t>(plateau ? 100 : (p * 37 + seed * 11) % 101);
    BFBD[p] = static_cast<uint8_t>(plateau ? 60 : (p * 53 + seed * 7) % 101);
    WCG[p] = static_cast<uint8_t>((p * 29 + seed) % 101);
  }
}

struct push_list {
  int32_t count, block, stayed;
  std::vector<int32_t> points, chances;
  bool operator==(const push_list&) const = default;
};

push_list last_push() {
  push_list l{damage_count, damage_block, damage_block_stayed, {}, {}};
  for (int32_t i = 1; i <= damage_count; ++i) {
    l.points.push_back(damage_points[i]);
    l.chances.push_back(damage_chances[i]);
  }
  return l;
}

}  // namespace

// A push whose neighbours are all off the board, its own stones or at its
// fan value already is not played out: its list is the one playing it out
// gives, for single pushes of both colours and for whole runs of each kind,
// and the position is left as it was.
TEST_F(PushDamageTest, UnreachablePushesMatchPlayingThemOut) {
  for (int size : {9, 13, 19})
    for (uint32_t seed : {2u, 5u}) {
      fresh_eval_board(size);
      random_play::play(seed, size * size / 3);
      const state_snapshot before = state_snapshot::take();
      int32_t shortcuts = 0;
      for (int32_t c : {BLACK, WHITE}) {
        uneven_fans(seed);
        push_damage_mode = 0;
        push_damage_all(c, 1, 1);  // the colour's fan board becomes the one read
        uneven_fans(seed);
        const uint8_t* fan = c == BLACK ? BFBD : WFBD;
        for (int32_t p = first_point; p <= last_point; ++p) {
          if (!on_board(p) || BD[p] != EMPTY || fan[p] == 0) continue;
          bool flat = true;
          for (int i = 0; i < 8; ++i) {
            const int32_t q = p + nb_offsets[i];
            flat &= BD[q] == OFFBOARD || BD[q] == c || fan[q] >= fan[p];
          }
          shortcuts += flat;
          push_damage_shortcut = 0;
          push_damage(p, c, 0);
          const push_list plain = last_push();
          push_damage_shortcut = 1;
          push_damage(p, c, 0);
          ASSERT_EQ(last_push(), plain) << size << " " << seed << " " << c << " " << p;
        }
      }
      for (int32_t kind : {1, 2}) {
        uint8_t fans[2][BOARD_CELLS], exf[2][BOARD_CELLS];
        for (int32_t shortcut : {0, 1}) {
          uneven_fans(seed);
          push_damage_shortcut = shortcut;
          push_damage_all(WHITE, 1, 1);
          uneven_fans(seed);
          push_damage_all(WHITE, kind, kind);
          std::memcpy(fans[shortcut], WFBD, BOARD_CELLS);
          std::memcpy(exf[shortcut], EXF, BOARD_CELLS);
        }
        push_damage_shortcut = 1;
        for (int32_t p = first_point; p <= last_point; ++p) {
          ASSERT_EQ(fans[0][p], fans[1][p]) << size << " " << seed << " " << kind << " " << p;
          ASSERT_EQ(exf[0][p], exf[1][p]) << size << " " << seed << " " << kind << " " << p;
        }
      }
      EXPECT_GT(shortcuts, 0) << size << " " << seed;
      EXPECT_EQ(before.differences(state_snapshot::take()), "") << size << " " << seed;
    }
}
