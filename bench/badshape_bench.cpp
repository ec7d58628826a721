// The bad-shape catalogue on 19x19 middle-game positions (fixed-seed random
// play, 120 stones) at Play Level 100: the marking pass a move choice makes
// once, the counting pass every candidate evaluation makes, and that
// evaluation itself (ehm), whose time the counting pass is a share of.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/position/Armies.h"
#include "engine/evaluation/Badshape.h"
#include "engine/choice/Genfuncs.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/boards.h"
#include "engine/ground/window.h"
#include "tests/support/random_play.h"

namespace {

// The position of a seed with its safety board and its shapes marked, and
// the legal black points to try as candidates.
std::vector<int32_t> prepare(uint32_t seed) {
  play_level = 100;
  set_maxmovestotry();
  random_play::middle_game(seed, 120);
  val_of_pos(0);
  find_bad_shapes(1);
  std::vector<int32_t> candidates;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (on_board(p) && legal_move(BLACK, p) == MOVE_LEGAL) candidates.push_back(p);
  return candidates;
}

void BM_BadShapesMarking(benchmark::State& state) {
  const int32_t saved = play_level;
  prepare(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(find_bad_shapes(1));
  play_level = saved;
  set_maxmovestotry();
}

// One candidate on the board, counted, taken back; the candidates in turn.
void BM_BadShapesCounting(benchmark::State& state) {
  const int32_t saved = play_level;
  const std::vector<int32_t> candidates = prepare(static_cast<uint32_t>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    const int32_t c = candidates[i++ % candidates.size()];
    make_move(BLACK, c);
    try_point = c;
    benchmark::DoNotOptimize(find_bad_shapes(0));
    try_point = -1;
    take_back();
  }
  play_level = saved;
  set_maxmovestotry();
}

// The whole candidate evaluation, the counting pass included.
void BM_CandidateEvaluation(benchmark::State& state) {
  const int32_t saved = play_level;
  const std::vector<int32_t> candidates = prepare(static_cast<uint32_t>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ehm(candidates[i++ % candidates.size()]));
  play_level = saved;
  set_maxmovestotry();
}

}  // namespace

BENCHMARK(BM_BadShapesMarking)->Arg(11)->Arg(12)->Arg(13)->Arg(14)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BadShapesCounting)->Arg(11)->Arg(12)->Arg(13)->Arg(14)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CandidateEvaluation)->Arg(11)->Arg(12)->Arg(13)->Arg(14)->Unit(benchmark::kMicrosecond);
