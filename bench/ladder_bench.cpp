// Speed of the ladder readers on 19x19 middle-game positions made by random
// legal play (one-point eyes of the mover are never filled) from fixed seeds.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/position/Armies.h"
#include "engine/boards.h"
#include "engine/choice/Genfuncs.h"
#include "engine/readers/Ladder.h"
#include "engine/readers/Loselad.h"
#include "engine/control/M_go.h"
#include "engine/position/Misc.h"
#include "engine/position/mrtsrch.h"
#include "engine/position/Play.h"
#include "tests/support/random_play.h"

namespace {

constexpr int kStones = 150;
constexpr uint32_t kSeeds[] = {3, 17, 29, 41, 58, 73, 90, 101};

// Parallel arrays in playing order: move i puts colours[i] on points[i].
struct Position {
  std::vector<int32_t> points, colours;
};

Position make_position(uint32_t seed) {
  clearboards();
  Position pos;
  random_play::play(seed, kStones, &pos.points, &pos.colours);
  return pos;
}

// Replays the moves from an empty board in their original order, so captures along the way come
// out as they did when the position was made.
void set_up(const Position& pos) {
  clearboards();
  for (size_t i = 0; i < pos.points.size(); ++i) make_move(pos.colours[i], pos.points[i]);
}

// Built on the first call only, which also sets the board size to 19; both benchmarks call this
// before any set_up. Building leaves the last seed's stones on the board, so callers must still
// set up each position.
const std::vector<Position>& positions() {
  static const std::vector<Position> all = [] {
    boardsize = 19;
    reinit_boardsize();
    std::vector<Position> v;
    for (uint32_t s : kSeeds) v.push_back(make_position(s));
    return v;
  }();
  return all;
}

// One mdb over every position per iteration (range 0: plain ladders only).
void BM_Mdb19(benchmark::State& state) {
  const auto& all = positions();
  use_loose_ladders = static_cast<int32_t>(state.range(0));
  int64_t boards = 0;
  for (auto _ : state) {
    for (const Position& p : all) {
      state.PauseTiming();
      set_up(p);
      // Cleared for each position, so an mdb run cannot gain from results stored by an earlier
      // one.
      tt_clear();
      state.ResumeTiming();
      mdb();
      benchmark::DoNotOptimize(TDDBD[first_point]);
      ++boards;
    }
  }
  // The flag is global and would otherwise carry the last range value into later benchmarks.
  use_loose_ladders = 1;
  // One iteration adds 8 boards, one per seed, so 4 ms an iteration shows as 2000 mdb/s.
  state.counters["mdb/s"] = benchmark::Counter(double(boards), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mdb19)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// lookahead (range 0) or loose_ladder (range 1) for every army with at most
// three liberties, both movers.
void BM_LadderReads19(benchmark::State& state) {
  const auto& all = positions();
  const bool loose = state.range(0) != 0;
  std::vector<std::vector<int32_t>> seeds;
  for (const Position& p : all) {
    set_up(p);
    std::vector<int32_t> s;
    // An army is taken only at the point where ARMYAT names the point itself, so it enters the
    // list once however many stones it has.
    for (int32_t q = first_point; q <= last_point; ++q)
      if ((BD[q] == BLACK || BD[q] == WHITE) && ARMYAT[q] == q && ALIBSI[q] <= 3) s.push_back(q);
    seeds.push_back(s);
  }
  int64_t reads = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < all.size(); ++i) {
      state.PauseTiming();
      set_up(all[i]);
      // Cleared once per position, not per read: later reads may meet entries left by earlier
      // ones, so the read order is part of what is measured.
      tt_clear();
      state.ResumeTiming();
      for (int32_t s : seeds[i])
        for (int32_t mover : {BLACK, WHITE}) {
          benchmark::DoNotOptimize(loose ? loose_ladder(s, mover) : lookahead(s, mover));
          ++reads;
        }
    }
  }
  state.counters["reads/s"] = benchmark::Counter(double(reads), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LadderReads19)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
