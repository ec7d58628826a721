// One generated move, driven as the game controller drives the engine
// (engine_command), over 36 19x19 positions of professional games: after
// moves 30, 81 and 150 of twelve games of goban-original-games
// (pro_positions.h). The middle games hold several enclosed groups, the
// life-and-death stage's slow kind. Every position starts from a new game;
// the set-up moves are played at Play Level 5 except the last two, played at
// the measured level (so the base evaluation a Level 5 game stores after a
// move is there, as in play). Timed is the genmove alone, in wall time
// (the workers run beside the parent): "median_ms" and "max_ms" over the
// positions, "slowest" the index of the slowest. "moves" is a checksum of
// the moves chosen, for comparing two builds. The third argument is the
// number of worker processes: 0, and what the program takes here.
//
// BM_NineByNine: the same over ten positions of a 9x9 game the engine plays
// against itself at Play Level 28 from a fixed seed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/pro_positions.h"
#include "engine/choice/Prepare.h"
#include "engine/boards.h"
#include "engine/engine_command.h"
#include "engine/position/Misc.h"
#include "engine/ground/run_state.h"

namespace {

void no_events() {}
uint32_t still_clock() { return 0; }
int32_t cmd(uint32_t n, intptr_t a = 0, intptr_t b = 0) { return engine_command(n, a, b); }

bool engine_started() {
  static const bool started = [] {
    if (cmd(ENGINE_CMD_INIT) == 0) return false;
    cmd(ENGINE_CMD_SET_GAME_MODE, 1);
    cmd(ENGINE_CMD_SET_EVENT_CALLBACK, reinterpret_cast<intptr_t>(&no_events), 200);
    cmd(ENGINE_CMD_SET_CLOCK_CALLBACK, reinterpret_cast<intptr_t>(&still_clock), 1);
    return true;
  }();
  return started;
}

void new_game(int size) {
  if (cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  cmd(ENGINE_CMD_SET_BOARD_SIZE, size == 9 ? 0 : size == 13 ? 1 : 2);
  if (cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  engine_srand(1);
  cmd(ENGINE_CMD_NEW_GAME);
  if (cmd(ENGINE_CMD_GET_PHASE) != PHASE_PLAYING) cmd(ENGINE_CMD_SET_GAME_MODE, 2);
}

void set_level(int32_t level) {
  auto_level_adjust = 0;
  allow_tsume_saf_mods = 1;
  if (cmd(ENGINE_CMD_GET_PLAY_LEVEL) != level) cmd(ENGINE_CMD_SET_PLAY_LEVEL, level);
}

// colour 1 black, 2 white; p an engine point (0 pass).
bool play(int32_t colour, int32_t p, int size) {
  engine_move_record m = make_engine_move_record(colour, p, size);
  return cmd(ENGINE_CMD_PLAY_MOVE, reinterpret_cast<intptr_t>(&m)) != 0;
}

int32_t genmove(int32_t colour, int size) {
  stop_request = 0;
  engine_move_record m{};
  if (cmd(ENGINE_CMD_GENERATE_MOVE, reinterpret_cast<intptr_t>(&m), colour) == 0) return -1;
  int32_t p = 0;
  if (!(m.flags & MOVE_FLAG_PASS)) {
    // Back to an engine point through the board: the one that changed.
    for (int32_t q = first_point; q <= last_point; ++q)
      if (make_engine_move_record(colour, q, size).point == m.point) p = q;
  }
  return p;
}

int32_t sgf_point(const char* two) {
  const int32_t x = two[0] - 'a' + 1, y = two[1] - 'a' + 1;
  return y * 20 + x;
}

// Sets up game g after `count` moves; answers the colour to move.
int32_t set_up_pro(const pro_positions::Game& g, int count, int32_t level) {
  new_game(19);
  set_level(5);
  for (int i = 0; i < count; ++i) {
    if (i == count - 2) set_level(level);
    play(i % 2 == 0 ? 1 : 2, sgf_point(g.moves + 2 * i), 19);
  }
  set_level(level);
  return count % 2 == 0 ? 1 : 2;
}

void report(benchmark::State& state, std::vector<double> ms, double checksum) {
  if (ms.empty()) return;
  const auto slowest = std::max_element(ms.begin(), ms.end()) - ms.begin();
  state.counters["slowest"] = static_cast<double>(slowest);
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
  state.counters["max_ms"] = ms.back();
  state.counters["moves"] = checksum;
}

constexpr int kPositions = static_cast<int>(std::size(pro_positions::kGames) * std::size(pro_positions::kCuts));

void BM_ProMove(benchmark::State& state) {
  const auto level = static_cast<int32_t>(state.range(0));
  const auto workers = static_cast<int32_t>(state.range(1));
  if (!engine_started()) {
    state.SkipWithError("the engine did not start (randfile.dat beside the benchmark?)");
    return;
  }
  std::vector<double> ms;
  double checksum = 0;
  int next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int i = next++ % kPositions;
    const auto& game = pro_positions::kGames[i / std::size(pro_positions::kCuts)];
    const int cut = pro_positions::kCuts[i % std::size(pro_positions::kCuts)];
    const int32_t colour = set_up_pro(game, cut, level);
    evaluation_workers = workers;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int32_t p = genmove(colour, 19);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    checksum += static_cast<double>(i + 1) * p;
  }
  evaluation_workers = 0;
  report(state, ms, checksum);
}

void BM_NineByNine(benchmark::State& state) {
  const auto level = static_cast<int32_t>(state.range(0));
  if (!engine_started()) {
    state.SkipWithError("the engine did not start (randfile.dat beside the benchmark?)");
    return;
  }
  static std::vector<int32_t> game;
  if (game.empty()) {
    new_game(9);
    set_level(28);
    for (int i = 0; i < 40; ++i) {
      const int32_t c = i % 2 == 0 ? 1 : 2;
      const int32_t p = genmove(c, 9);
      if (p < 0) break;
      game.push_back(p);
    }
  }
  std::vector<double> ms;
  double checksum = 0;
  int next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int count = 4 * (next++ % 10) + 4;
    new_game(9);
    set_level(5);
    for (int i = 0; i < count && i < static_cast<int>(game.size()); ++i) {
      if (i == count - 2) set_level(level);
      play(i % 2 == 0 ? 1 : 2, game[i], 9);
    }
    set_level(level);
    evaluation_workers = 0;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int32_t p = genmove(count % 2 == 0 ? 1 : 2, 9);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    checksum += static_cast<double>(next) * p;
  }
  report(state, ms, checksum);
}

void pro_args(benchmark::internal::Benchmark* b) {
  const int own = default_evaluation_workers();
  for (int level : {64, 100})
    for (int workers : {0, own}) b->Args({level, workers});
}

}  // namespace

BENCHMARK(BM_ProMove)->Apply(pro_args)->Unit(benchmark::kMillisecond)->Iterations(kPositions)->UseRealTime();
BENCHMARK(BM_NineByNine)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
