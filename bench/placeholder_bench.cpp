/*
 * Times a single clock_ms call per iteration, keeping its result alive.
 */
#include <benchmark/benchmark.h>

#include "sinks.h"

static void BM_ClockSink(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(clock_ms());
}
BENCHMARK(BM_ClockSink);
