// The sente stage on 19x19 middle-game positions made by random legal play
// from fixed seeds, at Play Level 100, each position evaluated once first
// (val_of_pos) so the boards the stage reads are those of the position:
// calc_current_sente for a candidate on the board, and new_stone_safety for
// every empty point in turn (the figure is per point).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/control/M_go.h"
#include "engine/evaluation/Sente.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/boards.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/options.h"
#include "engine/position/trial.h"
#include "engine/ground/window.h"
#include "tests/support/random_play.h"

namespace {

// The position of the seed after 120 random stones, evaluated; its empty
// points.
std::vector<int32_t> evaluated_position(uint32_t seed) {
  random_play::middle_game(seed, 120);
  play_level = 100;
  set_maxmovestotry();
  val_of_pos(1);
  std::vector<int32_t> empty;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (on_board(p) && BD[p] == EMPTY) empty.push_back(p);
  return empty;
}

void BM_CalcCurrentSente(benchmark::State& state) {
  const int32_t saved = play_level;
  const std::vector<int32_t> empty = evaluated_position(static_cast<uint32_t>(state.range(0)));
  static uint8_t fans[BOARD_CELLS];
  std::memcpy(fans, BFBD, sizeof fans);
  size_t i = 0;
  for (auto _ : state) {
    // Black's push damage raises BFBD: every call starts from the position's.
    state.PauseTiming();
    std::memcpy(BFBD, fans, sizeof fans);
    const int32_t p = empty[i++ % empty.size()];
    TrialMove t;
    t.play(BLACK, p);
    state.ResumeTiming();
    benchmark::DoNotOptimize(calc_current_sente(p));
  }
  play_level = saved;
  set_maxmovestotry();
}

void BM_NewStoneSafety(benchmark::State& state) {
  const int32_t saved = play_level;
  const std::vector<int32_t> empty = evaluated_position(static_cast<uint32_t>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(new_stone_safety(empty[i++ % empty.size()]));
  play_level = saved;
  set_maxmovestotry();
}

}  // namespace

BENCHMARK(BM_CalcCurrentSente)->Arg(41)->Arg(42)->Arg(43)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewStoneSafety)->Arg(41)->Arg(42)->Arg(43)->Unit(benchmark::kMicrosecond);
