// val_of_pos on 19x19 middle-game positions made by random legal play from
// fixed seeds, at Play Levels 30, 70 and 100: the unit of work the move
// chooser repeats for every candidate.
#include <benchmark/benchmark.h>

#include "engine/position/Armies.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/M_go.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/boards.h"
#include "tests/support/random_play.h"

namespace {

void BM_ValOfPos(benchmark::State& state) {
  const int32_t saved = play_level;
  play_level = static_cast<int32_t>(state.range(0));
  set_maxmovestotry();
  const uint32_t seeds[] = {11, 12, 13, 14};
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    random_play::middle_game(seeds[i++ % 4], 120);
    state.ResumeTiming();
    benchmark::DoNotOptimize(val_of_pos(0));
    benchmark::ClobberMemory();
  }
  play_level = saved;
  set_maxmovestotry();
}

}  // namespace

BENCHMARK(BM_ValOfPos)->Arg(30)->Arg(70)->Arg(100)->Unit(benchmark::kMicrosecond);
