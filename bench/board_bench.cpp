// Speed of the board core: stone/undo pairs and random playouts.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/position/Armies.h"
#include "engine/boards.h"
#include "engine/control/M_go.h"
#include "engine/position/Misc.h"
#include "engine/position/mrtsrch.h"
#include "engine/position/Play.h"
#include "tests/support/random_play.h"

namespace {

using random_play::own_eye;

void board_of_size(int size) {
  boardsize = size;
  reinit_boardsize();
}

// Random legal play to two passes, never filling a one-point eye of the
// mover's own colour nor repeating one of the last ten positions. Returns the number of stones played.
int playout(uint32_t seed) {
  clearboards();
  engine_srand(seed);
  game_ko_point = -1;
  int32_t empties[BOARD_CELLS], count = 0;
  auto collect = [&] {
    count = 0;
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == EMPTY) empties[count++] = p;
  };
  collect();
  int passes = 0, stones = 0;
  int32_t colour = BLACK;
  while (passes < 2) {
    int32_t tries[BOARD_CELLS];
    int32_t n = count, chosen = -1;
    for (int32_t i = 0; i < n; ++i) tries[i] = i;
    int32_t captured_before = 0;
    while (n > 0) {
      const int32_t k = engine_rand() % n;
      const int32_t p = empties[tries[k]];
      if (!own_eye(colour, p) && legal_move(colour, p) == MOVE_LEGAL) {
        captured_before = prisoners[1] + prisoners[2];
        if (!make_move(colour, p)) return stones;  // stacks full: the playout ends
        // Several kos can cycle for ever; a repeated position is refused.
        if (!repeats_recent_position()) {
          chosen = tries[k];
          break;
        }
        take_back();
      }
      tries[k] = tries[--n];
    }
    if (chosen < 0) {
      ++passes;
      game_ko_point = 0;
    } else {
      passes = 0;
      ++stones;
      game_ko_point = ko_point;
      if (prisoners[1] + prisoners[2] != captured_before)
        collect();
      else
        empties[chosen] = empties[--count];
    }
    colour = 3 - colour;
  }
  return stones;
}

}  // namespace

// make_move + take_back on every legal point of a middle-game position.
static void BM_MakeTakeBack(benchmark::State& state) {
  board_of_size(static_cast<int>(state.range(0)));
  // About a quarter of the board filled at random, so moves meet friends,
  // enemies and captures.
  clearboards();
  random_play::play(11, boardsize * boardsize / 4);
  game_ko_point = -1;
  std::vector<std::pair<int32_t, int32_t>> moves;
  for (int32_t p = first_point; p <= last_point; ++p)
    for (int32_t colour : {BLACK, WHITE})
      if (legal_move(colour, p) == MOVE_LEGAL) moves.emplace_back(colour, p);
  for (auto _ : state)
    for (const auto& [colour, p] : moves) {
      make_move(colour, p);
      take_back();
    }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(moves.size()));
  state.counters["pairs/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(moves.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MakeTakeBack)->Arg(9)->Arg(19);

static void BM_RandomPlayout(benchmark::State& state) {
  board_of_size(static_cast<int>(state.range(0)));
  uint32_t seed = 1;
  int64_t stones = 0;
  for (auto _ : state) stones += playout(seed++);
  state.counters["playouts/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["stones/playout"] =
      static_cast<double>(stones) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RandomPlayout)->Arg(9)->Arg(19);
