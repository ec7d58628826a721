// One generated move on 9x9 and 19x19 at the strengths of the front end's
// five levels, over positions of a game the engine played against itself
// at Level 2 strength (fixed random opening, so the same game every run).
// Stored values are dropped before every move, so each one is a full
// search. The "median_ms" counter is the median over the positions and
// "max_ms" the slowest of them. The
// third figure is the number of worker processes the chooser may use: 0,
// and what the program itself takes on this machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/evaluation/Database.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/M_go.h"
#include "engine/position/Play.h"
#include "engine/choice/Prepare.h"
#include "engine/boards.h"
#include "engine/position/mrtsrch.h"
#include "tests/support/random_play.h"

namespace {

void fresh_game(int size) {
  boardsize = size;
  reinit_boardsize();
  initplay();
}

// The moves of one self-play game on the size: a few random stones, then
// bestmove at play level 28 (the front end's Level 2) for both sides.
const std::vector<int32_t>& self_play_game(int size) {
  static std::map<int, std::vector<int32_t>> games;
  auto& moves = games[size];
  if (!moves.empty()) return moves;
  fresh_game(size);
  play_level = 28;
  set_maxmovestotry();
  engine_srand(11);
  const int random_stones = size == 9 ? 6 : 20;
  const int length = size == 9 ? 50 : 170;
  int32_t colour = BLACK;
  for (int i = 0; i < length; ++i, colour = 3 - colour) {
    const int32_t p = i < random_stones ? random_play::choose(colour) : bestmove(colour);
    if (play_game_move(colour, p) != 1) break;
    moves.push_back(p);
  }
  return moves;
}

// Replays the game's first `count` moves; answers the side to move.
int32_t set_position(int size, size_t count) {
  const auto& moves = self_play_game(size);
  fresh_game(size);
  play_level = 5;  // below 100 a played move stores no base evaluation
  int32_t colour = BLACK;
  for (size_t i = 0; i < count && i < moves.size(); ++i, colour = 3 - colour) play_game_move(colour, moves[i]);
  return colour;
}

void BM_BestMove(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int32_t level = static_cast<int32_t>(state.range(1));
  const int32_t workers = static_cast<int32_t>(state.range(2));
  static const bool keys = load_randfile() == 1;
  if (!keys) {
    state.SkipWithError("randfile.dat must sit beside the benchmark");
    return;
  }
  // The shape table as the program loads it ("shape.blk" beside it).
  static const bool shapes = (init_shape_regions(), load_shape_block(), true);
  (void)shapes;
  const std::vector<size_t> points = size == 9 ? std::vector<size_t>{8, 16, 24, 32, 40}
                                               : std::vector<size_t>{30, 60, 90, 120, 150};
  self_play_game(size);
  std::vector<double> ms;
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int32_t colour = set_position(size, points[next++ % points.size()]);
    play_level = level;
    set_maxmovestotry();
    clear_prestat_status();
    evaluation_workers = workers;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bestmove(colour));
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
  state.counters["game_moves"] = static_cast<double>(self_play_game(size).size());
  evaluation_workers = 0;
  play_level = 100;
  set_maxmovestotry();
}

void positions(benchmark::internal::Benchmark* b) {
  const int own = default_evaluation_workers();
  for (int workers : {0, own})
    for (int size : {9, 19})
      for (int level : {5, 28, 64, 88, 100}) b->Args({size, level, workers});
}

BENCHMARK(BM_BestMove)->Apply(positions)->Unit(benchmark::kMillisecond)->Iterations(5);  // each position once

}  // namespace
