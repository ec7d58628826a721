// Eye boards and one eye level (patch numbering and eye space) on 19x19
// middle-game positions made by random legal play from fixed seeds, at Play
// Level 30 and 100.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/position/Armies.h"
#include "engine/evaluation/Eyeboards.h"
#include "engine/evaluation/Eyevals.h"
#include "engine/evaluation/Fan.h"
#include "engine/choice/Genfuncs.h"
#include "engine/evaluation/Grpeyes.h"
#include "engine/readers/Ladder.h"
#include "engine/control/M_go.h"
#include "engine/position/Misc.h"
#include "engine/boards.h"
#include "engine/ground/evalboards.h"
#include "engine/position/mrtsrch.h"
#include "engine/evaluation/tacl.h"
#include "tests/support/eye_inputs.h"
#include "tests/support/random_play.h"

namespace {

// The position and the stages that feed the eye boards.
void eye_position(uint32_t seed, int moves, int32_t level) {
  random_play::middle_game(seed, moves, 19, true);
  play_level = level;
  prepare_eye_inputs();
}

// Eye level 2's candidates: black 100, white 80.
void mark_level_two_candidates() {
  for (int32_t p = 0; p < BOARD_CELLS; ++p) {
    UBEBD[p] = UMBEBD[p] >= 100 ? 20 : 0;
    TBEBD[p] = TMBEBD[p] >= 100 ? 20 : 0;
    UWEBD[p] = UMWEBD[p] >= 80 ? 20 : 0;
    TWEBD[p] = TMWEBD[p] >= 80 ? 20 : 0;
  }
}

// range(0): Play Level; range(1): the seed of the position. make_eye_boards
// rebuilds its boards from the fan copies, which it leaves alone, so each
// run sees the same input.
void BM_MakeEyeBoards(benchmark::State& state) {
  const int32_t level = static_cast<int32_t>(state.range(0));
  eye_position(static_cast<uint32_t>(state.range(1)), 150, level);
  static uint8_t fans[2][BOARD_CELLS];
  std::memcpy(fans, fan_board_pair, sizeof fans);
  for (auto _ : state) {
    std::memcpy(fan_board_pair, fans, sizeof fan_board_pair);
    make_eye_boards();
    benchmark::ClobberMemory();
  }
  state.counters["groups"] = ngroups;
  influence_tracking = 0;
}

void BM_EyeLevel(benchmark::State& state) {
  const int32_t level = static_cast<int32_t>(state.range(0));
  eye_position(static_cast<uint32_t>(state.range(1)), 150, level);
  make_eye_boards();
  make_eye_stone_counts();
  mark_level_two_candidates();
  eye_level = 2;
  for (auto _ : state) {
    number_eye_patches();
    make_eye_space();
    benchmark::ClobberMemory();
  }
  state.counters["groups"] = ngroups;
  state.counters["patches"] = num_all_eye_patches;
  influence_tracking = 0;
}

}  // namespace

BENCHMARK(BM_MakeEyeBoards)->ArgsProduct({{30, 100}, {21, 22}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EyeLevel)->ArgsProduct({{30, 100}, {21, 22}})->Unit(benchmark::kMicrosecond);
