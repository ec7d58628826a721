// The position-edit interface of the armies: every writer of the board other
// than make_move and take_back goes through it, so each edit must leave the
// armies, the hash and the influence exactly as a fresh build from the
// stones would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/position/Armies.h"
#include "engine/position/Play.h"
#include "engine/ground/evalboards.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/random_play.h"

namespace {

class PositionEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    initplay();
    random_play::play(5, 30);
    rebuild_armies();
    rebuild_influence();
  }
  // The armies and the hash agree with the stones, and the influence is
  // what the stones alone give.
  static void expect_matches_stones(const std::string& what) {
    SCOPED_TRACE(what);
    expect_consistent();
    int32_t kept[2][BOARD_CELLS];
    std::memcpy(kept, influence_pair, sizeof kept);
    rebuild_influence();
    EXPECT_EQ(std::memcmp(kept, influence_pair, sizeof kept), 0) << "influence differs from the stones'";
  }
  static int32_t first_point_holding(int32_t colour) {
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == colour) return p;
    return 0;
  }
};

TEST_F(PositionEdit, PlaceAndRemoveKeepArmiesHashAndInfluence) {
  const int32_t empty = first_point_holding(EMPTY);
  ASSERT_NE(empty, 0);
  ASSERT_EQ(legal_move(BLACK, empty), MOVE_LEGAL);
  edit_place_stone(BLACK, empty);
  EXPECT_EQ(BD[empty], BLACK);
  expect_matches_stones("after placing");
  const int32_t white = first_point_holding(WHITE);
  ASSERT_NE(white, 0);
  edit_remove_stone(white);
  EXPECT_EQ(BD[white], EMPTY);
  expect_matches_stones("after removing");
}

TEST_F(PositionEdit, SwapTwiceGivesThePositionBack) {
  prisoners[BLACK] = 3;
  prisoners[WHITE] = 5;
  const state_snapshot before = state_snapshot::take();
  const int32_t black = first_point_holding(BLACK);
  edit_swap_colours();
  EXPECT_EQ(BD[black], WHITE);
  EXPECT_EQ(prisoners[BLACK], 5);
  EXPECT_EQ(prisoners[WHITE], 3);
  expect_matches_stones("after one swap");
  edit_swap_colours();
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
}

// A whole position at once, as the console's position files and the joseki
// browser set it: stones put down and taken off in one edit, the frame left.
TEST_F(PositionEdit, SetBoardTakesAWholePositionAndKeepsTheFrame) {
  uint8_t cells[BOARD_CELLS];
  std::memcpy(cells, BD, sizeof cells);
  const int32_t white = first_point_holding(WHITE), empty = first_point_holding(EMPTY);
  ASSERT_NE(white, 0);
  ASSERT_NE(empty, 0);
  cells[white] = EMPTY;
  cells[empty] = BLACK;
  uint8_t frame_cells[BOARD_CELLS];
  std::memcpy(frame_cells, BD, sizeof frame_cells);
  edit_set_board(cells);
  for (int32_t p = 0; p < BOARD_CELLS; ++p)
    EXPECT_EQ(BD[p], frame_cells[p] == OFFBOARD ? OFFBOARD : cells[p]) << p;
  expect_matches_stones("after setting the board");
  // The empty board from it: every stone off, nothing of the old armies left.
  for (int32_t p = first_point; p <= last_point; ++p)
    if (cells[p] != OFFBOARD) cells[p] = EMPTY;
  edit_set_board(cells);
  EXPECT_EQ(first_point_holding(BLACK), 0);
  EXPECT_EQ(first_point_holding(WHITE), 0);
  EXPECT_EQ(hashcode, 0);
  expect_matches_stones("after emptying");
}

TEST_F(PositionEdit, ClearLeavesAnEmptyBoardInsideItsFrame) {
  edit_clear_board();
  for (int32_t p = first_point; p <= last_point; ++p)
    EXPECT_TRUE(BD[p] == EMPTY || BD[p] == OFFBOARD) << p;
  EXPECT_EQ(hashcode, 0);
  expect_consistent();
}

}  // namespace
