// storefanall on 19x19 middle-game positions made by random legal play from
// fixed seeds, at the reading-free level 30 and the full level 100.
#include <benchmark/benchmark.h>

#include <vector>

#include "Armies.h"
#include "Fan.h"
#include "Genfuncs.h"
#include "M_go.h"
#include "Misc.h"
#include "boards.h"
#include "mrtsrch.h"

namespace {

// Random legal play that never fills a single-point eye of its own colour.
void middle_game(uint32_t seed, int moves) {
  static const bool keys = load_randfile() == 1;
  (void)keys;
  boardsize = 19;
  reinit_boardsize();
  influence_tracking = 1;
  engine_srand(seed);
  int colour = BLACK;
  for (int i = 0; i < moves; ++i) {
    std::vector<int32_t> options;
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] != EMPTY || legal_move(colour, p) != MOVE_LEGAL) continue;
      bool own_eye = true;
      for (int k = 0; k < 4; ++k) {
        const int v = BD[p + nb_offsets[k]];
        if (v != colour && v != OFFBOARD) own_eye = false;
      }
      if (!own_eye) options.push_back(p);
    }
    if (options.empty()) break;
    make_move(colour, options[engine_rand() % options.size()]);
    colour = 3 - colour;
  }
  // The evaluation runs with the influence hook off: its trial stones read
  // the influence of the position, they do not change it.
  influence_tracking = 0;
}

void BM_Storefanall(benchmark::State& state) {
  const int32_t saved = play_level;
  play_level = static_cast<int32_t>(state.range(0));
  const uint32_t seeds[] = {11, 12, 13, 14};
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    middle_game(seeds[i++ % 4], 120);
    mark_cut_points();
    state.ResumeTiming();
    storefanall();
    benchmark::ClobberMemory();
  }
  play_level = saved;
}

}  // namespace

BENCHMARK(BM_Storefanall)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
