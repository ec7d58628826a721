// One generated move (bestmove for colour 1) on 9x9 and 19x19 middle-game
// positions made by random legal play from fixed seeds, at the strengths of
// the front end's five levels. Stored values are dropped before every move,
// so each one is a full search.
#include <benchmark/benchmark.h>

#include "engine/Genfuncs.h"
#include "engine/M_go.h"
#include "engine/Play.h"
#include "engine/Prepare.h"
#include "engine/boards.h"
#include "engine/mrtsrch.h"
#include "tests/support/random_play.h"

namespace {

void BM_BestMove(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int32_t level = static_cast<int32_t>(state.range(1));
  static const bool keys = load_randfile() == 1;
  if (!keys) {
    state.SkipWithError("randfile.dat must sit beside the benchmark");
    return;
  }
  boardsize = size;
  reinit_boardsize();
  influence_tracking = 1;
  random_play::play(11, size == 9 ? 30 : 120);
  influence_tracking = 0;
  initplay();
  play_level = level;
  set_maxmovestotry();
  for (auto _ : state) {
    clear_prestat_status();
    benchmark::DoNotOptimize(bestmove(BLACK));
  }
  play_level = 100;
}

BENCHMARK(BM_BestMove)
    ->ArgsProduct({{9, 19}, {5, 28, 64, 88, 100}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
