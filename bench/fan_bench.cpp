// storefanall on 19x19 middle-game positions made by random legal play from
// fixed seeds, at the reading-free level 30 and the full level 100.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/position/Armies.h"
#include "engine/boards.h"
#include "engine/evaluation/Fan.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/M_go.h"
#include "engine/position/Misc.h"
#include "engine/position/mrtsrch.h"
#include "tests/support/random_play.h"

namespace {

void BM_Storefanall(benchmark::State& state) {
  const int32_t saved = play_level;
  play_level = static_cast<int32_t>(state.range(0));
  const uint32_t seeds[] = {11, 12, 13, 14};
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    random_play::middle_game(seeds[i++ % 4], 120);
    mark_cut_points();
    state.ResumeTiming();
    storefanall();
    benchmark::ClobberMemory();
  }
  play_level = saved;
}

}  // namespace

BENCHMARK(BM_Storefanall)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
