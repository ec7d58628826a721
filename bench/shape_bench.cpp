// The shape suggestions of one move choice on 19x19: positions of an
// installed professional game (Debian's goban-original-games) in the
// opening and the middle game, with the shipped "shape.blk".
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/evaluation/Database.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/M_go.h"
#include "engine/position/Play.h"
#include "engine/boards.h"
#include "engine/ground/evalboards.h"
#include "engine/position/mrtsrch.h"
#include "tools/shapes/game_records.h"

namespace {

// Sets up the first `count` moves of the first installed record; false when
// the keys, the table or the record are missing.
bool set_up_position(size_t count, std::string& why) {
  static const bool keys = load_randfile() == 1;
  if (!keys) {
    why = "randfile.dat must sit beside the benchmark";
    return false;
  }
  init_shape_regions();
  load_shape_block();
  if (size_of_shape_database == 0) {
    why = "shape.blk must sit beside the benchmark";
    return false;
  }
  boardsize = 19;
  reinit_boardsize();
  play_level = 50;
  const std::vector<std::string> files = list_game_records("/usr/share/goban");
  game_record record;
  std::vector<shape_game_move> moves;
  if (files.empty() || !read_game_record(files[0], record, why) || !set_up_game_record(record, moves, why)) {
    if (why.empty()) why = "install goban-original-games";
    return false;
  }
  for (size_t i = 0; i < count && i < moves.size(); ++i)
    if (play_game_move(moves[i].colour, moves[i].point) != 1) break;
  return true;
}

void BM_ShapeSuggestions(benchmark::State& state) {
  std::string why;
  if (!set_up_position(static_cast<size_t>(state.range(0)), why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) {
    invalidate_shape_suggestions(-1);
    make_shape_suggestions();
  }
  int suggested = 0;
  for (int32_t p = first_point; p <= last_point; ++p) suggested += PGBS[p] > 0;
  state.counters["suggested_points"] = suggested;
}

// Moves 12 and 30: the opening; 120 and 200: the middle game.
BENCHMARK(BM_ShapeSuggestions)->Arg(12)->Arg(30)->Arg(120)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
