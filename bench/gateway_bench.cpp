#include <benchmark/benchmark.h>

#include "engine/choice/Genfuncs.h"
#include "engine/engine_command.h"

namespace {
uint32_t bench_clock_value = 0;
uint32_t bench_clock() { return bench_clock_value++; }
void bench_event() { benchmark::ClobberMemory(); }
}  // namespace

// Cost of a stage point while the host is not being called back.
static void BM_YieldPointIdle(benchmark::State& state) {
  yield_enabled = 0;
  for (auto _ : state) {
    engine_yield_point();
    benchmark::ClobberMemory();  // the flag is read afresh, as between real stages
  }
}
BENCHMARK(BM_YieldPointIdle);

// Enabled, with a clock that advances one unit per read: one event call per
// 100 reads at a ratio of 200.
static void BM_YieldPointEnabled(benchmark::State& state) {
  engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, reinterpret_cast<intptr_t>(bench_event), 200);
  engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, reinterpret_cast<intptr_t>(bench_clock), 1);
  yield_enabled = 1;
  for (auto _ : state) engine_yield_point();
  yield_enabled = 0;
  clear_host_callbacks();
}
BENCHMARK(BM_YieldPointEnabled);

static void BM_DispatchQuery(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine_command(ENGINE_CMD_GET_PHASE, 0, 0));
}
BENCHMARK(BM_DispatchQuery);

static void BM_LookupCurve(benchmark::State& state) {
  int32_t table[32];
  for (int i = 0; i < 16; i++) {
    table[i] = 100 * i;
    table[16 + i] = 1000 - 60 * i;
  }
  int32_t v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lookup_curve(table, v));
    v = (v + 37) % 1500;
  }
}
BENCHMARK(BM_LookupCurve);

// Engine start with the host's first size: INIT then SET_BOARD_SIZE, as the
// game controller does when the document is created.
static void BM_InitAndFirstSize(benchmark::State& state) {
  const intptr_t size_index = state.range(0);
  for (auto _ : state) {
    engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
    benchmark::DoNotOptimize(engine_command(ENGINE_CMD_INIT, 0, 0));
    benchmark::DoNotOptimize(engine_command(ENGINE_CMD_SET_BOARD_SIZE, size_index, 0));
  }
  engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
}
BENCHMARK(BM_InitAndFirstSize)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// A generated move through the gateway, colour swap included (white moves
// swap the board once, so black and white alternate here).
static void BM_GenerateMove(benchmark::State& state) {
  engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
  engine_command(ENGINE_CMD_INIT, 0, 0);
  engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, reinterpret_cast<intptr_t>(bench_event), 200);
  engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, reinterpret_cast<intptr_t>(bench_clock), 1);
  engine_command(ENGINE_CMD_SET_BOARD_SIZE, state.range(0), 0);
  engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0);
  engine_move_record out{};
  intptr_t colour = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine_command(ENGINE_CMD_GENERATE_MOVE, reinterpret_cast<intptr_t>(&out), colour));
    colour = 3 - colour;
  }
  engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
  colours_swapped = 0;
}
BENCHMARK(BM_GenerateMove)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
