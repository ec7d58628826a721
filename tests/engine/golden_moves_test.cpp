// The moves the engine chooses, pinned. Restructuring the engine must not
// change a single one: each row is a position made by fixed-seed random play,
// the level, the two moves bestmove chooses (the side to move, then the other
// side after that move is played, so the stored values of the first search
// and the colour swap of the second are both exercised) and a checksum of the
// boards the second search leaves behind. The values were taken from the
// engine as it chose them; a change here is a change of play. Searches leave
// state that later searches read, so each row holds for a fresh process, as
// ctest runs every test (GOLDEN_PRINT=1 prints a row's actual values).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/position/Armies.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/Io.h"
#include "engine/choice/Label.h"
#include "engine/control/M_go.h"
#include "engine/position/Play.h"
#include "engine/choice/Prepare.h"
#include "engine/ground/choiceboards.h"
#include "engine/engine_command.h"
#include "engine/ground/evalboards.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/random_play.h"

namespace {

struct golden_row {
  int size;
  uint32_t seed;
  int opening;  // random moves before the searches
  int level;
  int32_t first, second;  // points chosen, 0 a pass
  uint32_t checksum;      // boards after the second search
};

// Shown in test names and failures instead of the bytes of the row.
void PrintTo(const golden_row& r, std::ostream* os) {
  *os << r.size << "x" << r.size << " seed " << r.seed << " after " << r.opening << " moves, level " << r.level;
}

// FNV-1a over the points of a board.
template <typename T>
uint32_t mix(uint32_t h, const T* board) {
  for (int32_t p = first_point; p <= last_point; ++p) {
    const auto v = static_cast<uint32_t>(board[p]);
    for (int shift = 0; shift < 32; shift += 8) {
      h ^= (v >> shift) & 0xffu;
      h *= 16777619u;
    }
  }
  return h;
}

// The position, the safety of its stones and the value of every candidate.
uint32_t board_checksum() {
  uint32_t h = 2166136261u;
  h = mix(h, BD);
  h = mix(h, AVSBD);
  h = mix(h, FVMBD);
  h = mix(h, TMBD);
  return h;
}

constexpr golden_row kRows[] = {
    // size seed opening level first second checksum
    {9, 1, 0, 28, 63, 47, 0x2af2a67au},  // the opening book answers the empty board
    {9, 2, 10, 28, 63, 76, 0x55b5310au},
    {9, 3, 24, 64, 87, 48, 0xecfe6ad3u},
    {9, 4, 36, 64, 75, 26, 0x618d57dcu},
    {9, 5, 16, 100, 43, 63, 0xc9452726u},  // boards with the two-ply test and the tsume stage
    {9, 6, 44, 100, 84, 23, 0x22f8950bu},
    {9, 7, 30, 100, 42, 59, 0x5f853334u},
    {19, 11, 0, 28, 343, 63, 0x540eece3u},  // joseki points raise candidates
    {19, 12, 40, 28, 218, 132, 0xc5d5cbfau},
    {19, 13, 80, 64, 104, 171, 0x2ba56386u},
    {19, 14, 150, 64, 192, 315, 0x21597565u},
    {19, 15, 60, 100, 50, 236, 0x558826e5u},
    {19, 16, 120, 100, 297, 272, 0xa370958au},
};

class GoldenMoves : public ::testing::TestWithParam<golden_row> {
 protected:
  void SetUp() override { saved_level = play_level; }
  void TearDown() override {
    play_level = saved_level;
    set_maxmovestotry();
    clear_int_board(JCP);
    clear_byte_board(must_try_board);
  }
  int32_t saved_level = 0;
};

TEST_P(GoldenMoves, SameMovesAndBoards) {
  const golden_row& row = GetParam();
#ifdef ENGINE_EXPENSIVE_CHECKS
  // The checked build verifies the armies after every trial stone, which
  // makes one 19x19 search above level 28 take minutes; the optimised build
  // runs these rows.
  if (row.size == 19 && row.level > 28) GTEST_SKIP() << "19x19 above level 28 runs in the optimised build";
#endif
  fresh_board(row.size);
  initplay();
  clear_int_board(JCP);
  clear_byte_board(must_try_board);
  auto_level_adjust = 0;
  level_adjustment = 0;
  pass_banned_for_this_move = 0;
  evaluation_workers = 0;
  play_level = 5;
  engine_srand(row.seed);
  int32_t colour = BLACK;
  for (int i = 0; i < row.opening; ++i, colour = 3 - colour)
    ASSERT_EQ(play_game_move(colour, random_play::choose(colour)), 1);
  play_level = row.level;
  set_maxmovestotry();
  const int32_t first = bestmove(colour);
  ASSERT_EQ(play_game_move(colour, first), 1);
  const int32_t second = bestmove(3 - colour);
  const uint32_t sum = board_checksum();
  if (std::getenv("GOLDEN_PRINT"))
    std::printf("    {%d, %u, %d, %d, %d, %d, 0x%08xu},\n", row.size, row.seed, row.opening, row.level, first,
                second, sum);
  EXPECT_EQ(first, row.first) << point_name(first);
  EXPECT_EQ(second, row.second) << point_name(second);
  EXPECT_EQ(sum, row.checksum);
  expect_consistent();
}

INSTANTIATE_TEST_SUITE_P(Table, GoldenMoves, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<golden_row>& row_info) {
                           const golden_row& r = row_info.param;
                           return "size" + std::to_string(r.size) + "_seed" + std::to_string(r.seed) + "_level" +
                                  std::to_string(r.level);
                         });

}  // namespace
