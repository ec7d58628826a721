// The hand-coded local shapes on 19x19 middle-game positions made by random
// legal play from fixed seeds, at Play Level 100: the safety stage's boards
// (influence, groups) come from one makeavsafetyboard run per position.
#include <benchmark/benchmark.h>

#include "engine/evaluation/Avsaf.h"
#include "engine/evaluation/Localshape.h"
#include "engine/boards.h"
#include "engine/position/mrtsrch.h"
#include "engine/ground/options.h"
#include "tests/support/random_play.h"

namespace {

void prepare_position(uint32_t seed) {
  random_play::middle_game(seed, 120);
  use_safchains = 1;
  makeavsafetyboard(0);
}

void BM_LocalShapes(benchmark::State& state) {
  const int32_t saved = play_level;
  play_level = 100;
  prepare_position(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    local_shapes();
    benchmark::ClobberMemory();
  }
  play_level = saved;
}

void BM_MarkPointlessPoints(benchmark::State& state) {
  const int32_t saved = play_level;
  play_level = 100;
  prepare_position(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    mark_pointless_points();
    benchmark::ClobberMemory();
  }
  play_level = saved;
}

}  // namespace

BENCHMARK(BM_LocalShapes)->Arg(11)->Arg(12)->Arg(13)->Arg(14)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkPointlessPoints)->Arg(11)->Arg(12)->Arg(13)->Arg(14)->Unit(benchmark::kMicrosecond);
