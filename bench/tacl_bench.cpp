// Fan groups, the group network and the group connection list on 19x19
// middle-game positions made by random legal play from fixed seeds, with the
// fans of level 100.
#include <benchmark/benchmark.h>

#include <vector>

#include "Armies.h"
#include "Fan.h"
#include "Genfuncs.h"
#include "Ladder.h"
#include "M_go.h"
#include "Misc.h"
#include "boards.h"
#include "mrtsrch.h"
#include "tacl.h"

namespace {

// Random legal play that never fills a single-point eye of its own colour.
void group_position(uint32_t seed, int moves) {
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
  mark_cut_points();
  mdb();
  storefanall();
}

// range(0): 0 fan groups, 1 the group network, 2 the connection list;
// range(1): the seed of the position. The stages rebuild their tables from
// the fans, so the position is made once and each stage repeated on it.
void BM_GroupStages(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  group_position(static_cast<uint32_t>(state.range(1)), 120);
  make_fan_groups();
  for (auto _ : state) {
    if (stage == 0) make_fan_groups();
    if (stage == 1) build_group_network();
    if (stage == 2) make_group_connections();
    benchmark::ClobberMemory();
  }
  state.counters["groups"] = ngroups;
  if (stage == 2) state.counters["list"] = tacl_length;
  influence_tracking = 0;
}

}  // namespace

BENCHMARK(BM_GroupStages)->ArgsProduct({{0, 1, 2}, {11, 12}})->Unit(benchmark::kMicrosecond);
