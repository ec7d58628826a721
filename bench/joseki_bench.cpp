// dobias: the joseki board and the bias board made from the shipped
// library, on 19x19 at Play Level 79 (corner and edge patterns) and 80
// (centre patterns too) and on 13x13 (corner patterns only). Positions:
// the empty board, four corners in the middle of a joseki, and a board of
// 60 random stones.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/position/Armies.h"
#include "engine/choice/Genfuncs.h"
#include "engine/choice/Label.h"
#include "engine/control/M_go.h"
#include "engine/position/Play.h"
#include "engine/position/mrtsrch.h"
#include "engine/boards.h"
#include "tests/support/random_play.h"

namespace {

// A 4-4 stone approached low, answered with the knight's move, and a 3-4
// stone approached and attached, in column and row from the top-left corner.
const int32_t corner_moves[][2] = {{4, 4}, {6, 3}, {3, 6}, {9, 3}};

void set_up(int32_t size, int32_t kind) {
  boardsize = size;
  reinit_boardsize();
  clearboards();
  if (kind == 1) {
    for (int32_t t : {0, 2, 5, 6}) {
      int32_t colour = BLACK;
      for (const auto& m : corner_moves) {
        make_move(colour, symmetry_table[m[0]][m[1]][t]);
        colour = 3 - colour;
      }
    }
  } else if (kind == 2) {
    random_play::play(7, 60);
  }
}

void BM_Dobias(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  const int32_t level = static_cast<int32_t>(state.range(1));
  const int32_t kind = static_cast<int32_t>(state.range(2));
  static const bool keys = load_randfile() == 1;
  if (!keys) {
    state.SkipWithError("randfile.dat must sit beside the benchmark");
    return;
  }
  set_up(size, kind);
  if (indexed_patterns == 0) {
    state.SkipWithError("the joseki library must sit beside the benchmark");
    return;
  }
  play_level = level;
  for (auto _ : state) {
    dobias();
    clear_move_notes();
  }
  state.counters["patterns"] = indexed_patterns;
  play_level = 100;
}

void positions(benchmark::internal::Benchmark* b) {
  for (int32_t kind : {0, 1, 2}) {
    b->Args({19, 79, kind});
    b->Args({19, 80, kind});
    b->Args({13, 100, kind});
  }
}

BENCHMARK(BM_Dobias)->Apply(positions)->Unit(benchmark::kMicrosecond);

}  // namespace
