// Fan groups, the group network and the group connection list on 19x19
// middle-game positions made by random legal play from fixed seeds, with the
// fans of level 100.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/position/Armies.h"
#include "engine/boards.h"
#include "engine/evaluation/Fan.h"
#include "engine/choice/Genfuncs.h"
#include "engine/readers/Ladder.h"
#include "engine/control/M_go.h"
#include "engine/position/Misc.h"
#include "engine/position/mrtsrch.h"
#include "tests/support/random_play.h"
#include "engine/evaluation/tacl.h"

namespace {

void group_position(uint32_t seed, int moves) {
  random_play::middle_game(seed, moves, 19, true);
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
