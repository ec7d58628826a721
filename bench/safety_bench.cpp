// makeavsafetyboard on 19x19 middle-game positions made by random legal play
// from fixed seeds, at Play Levels 30, 70 and 100.
#include <benchmark/benchmark.h>

#include "engine/evaluation/Avsaf.h"
#include "engine/choice/Genfuncs.h"
#include "engine/position/Misc.h"
#include "engine/control/M_go.h"
#include "engine/boards.h"
#include "engine/position/mrtsrch.h"
#include "tests/support/random_play.h"

namespace {

void BM_Makeavsafetyboard(benchmark::State& state) {
  const int32_t saved = play_level;
  play_level = static_cast<int32_t>(state.range(0));
  const uint32_t seeds[] = {11, 12, 13, 14};
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    random_play::middle_game(seeds[i++ % 4], 120);
    use_safchains = 1;
    state.ResumeTiming();
    makeavsafetyboard(0);
    benchmark::ClobberMemory();
  }
  play_level = saved;
  use_safchains = 1;
}

}  // namespace

BENCHMARK(BM_Makeavsafetyboard)->Arg(30)->Arg(70)->Arg(100)->Unit(benchmark::kMillisecond);
