// The two-ply threat phase (marks only and with the values) on 9x9 and 19x19,
// and the life-and-death stage on 19x19, over middle-game positions made by
// random legal play from fixed seeds. The safety boards the stages read are
// made before the timing.
#include <benchmark/benchmark.h>

#include "engine/evaluation/Avsaf.h"
#include "engine/choice/Twoply.h"
#include "engine/boards.h"
#include "engine/ground/choiceboards.h"
#include "engine/position/mrtsrch.h"
#include "engine/ground/options.h"
#include "engine/ground/run_state.h"
#include "tests/support/random_play.h"

namespace {

void BM_TwoPlyThreats(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int32_t only_mark = static_cast<int32_t>(state.range(1));
  const int32_t saved = play_level;
  const uint32_t seeds[] = {21, 22, 23, 24};
  size_t i = 0;
  int64_t threats = 0;
  for (auto _ : state) {
    state.PauseTiming();
    random_play::middle_game(seeds[i++ % 4], size == 9 ? 40 : 120, size);
    play_level = 88;
    state.ResumeTiming();
    two_ply_test_find_threats(only_mark);
    threats += threat_count;
  }
  state.counters["threats"] = benchmark::Counter(static_cast<double>(threats), benchmark::Counter::kAvgIterations);
  play_level = saved;
}

void BM_TsumeWeakArmies(benchmark::State& state) {
  const int32_t saved_level = play_level, saved_mods = allow_tsume_saf_mods;
  const uint32_t seeds[] = {11, 12, 13, 14};
  size_t i = 0;
  int64_t verdicts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    random_play::middle_game(seeds[i++ % 4], static_cast<int>(state.range(0)));
    play_level = 100;
    allow_tsume_saf_mods = 0;
    makeavsafetyboard(0);
    tt_clear();  // every search from an empty table
    state.ResumeTiming();
    tsume_weak_armies(0);
    state.PauseTiming();
    for (int32_t p = first_point; p <= last_point; ++p) verdicts += SRDB[p] == 'A' || SRDB[p] == 'S' || SRDB[p] == 'D';
    state.ResumeTiming();
  }
  state.counters["marked_stones"] =
      benchmark::Counter(static_cast<double>(verdicts), benchmark::Counter::kAvgIterations);
  play_level = saved_level;
  allow_tsume_saf_mods = saved_mods;
}

}  // namespace

BENCHMARK(BM_TwoPlyThreats)->Args({9, 1})->Args({9, 0})->Args({19, 1})->Args({19, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsumeWeakArmies)->Arg(80)->Arg(120)->Arg(160)->Unit(benchmark::kMillisecond);
