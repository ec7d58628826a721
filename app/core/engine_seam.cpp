/*
 * Forwards each call to the engine's global functions and variables. The object has no data of its
 * own, so every plain EngineSeam acts on the same engine. A stop request stays set here until
 * clear_stop_request is called.
 */
#include "app/core/engine_seam.h"

#include <cstring>

#include "engine/evaluation/Area2.h"
#include "engine/choice/Prepare.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/boards.h"
#include "engine/engine_command.h"
#include "engine/ground/evalboards.h"

int32_t EngineSeam::command(uint32_t n, intptr_t a, intptr_t b) { return engine_command(n, a, b); }

ComplexityCounts EngineSeam::complexity_counts() {
  // Must run before the return, which reads the globals it fills.
  board_complexity_counts();
  return {empty_region_count, chain_count, big_army_flag, capture_top};
}

// capture_top is left alone, since it is the capture stack's level and not a counted result.
void EngineSeam::reset_complexity_counts() {
  empty_region_count = 0;
  chain_count = 0;
  big_army_flag = 0;
}

void EngineSeam::swap_colours() { NewSwapColours(); }

void EngineSeam::evaluate_final_position() {
  // The caller's setting is put back afterwards, so forcing the win probability affects this one
  // evaluation only.
  const int32_t saved = use_win_probability;
  use_win_probability = 1;
  val_of_pos(1);
  use_win_probability = saved;
}

void EngineSeam::ownership_marks(uint8_t* dbab, uint8_t* dwab) {
  make_ownership_marks();
  // The engine arrays' sizes set the copy length, so each caller buffer must have room for a whole
  // board.
  std::memcpy(dbab, DBAB, sizeof DBAB);
  std::memcpy(dwab, DWAB, sizeof DWAB);
}

void EngineSeam::request_stop(int32_t mode) {
  stop_request = 1;
  stop_mode = mode;
}

void EngineSeam::clear_stop_request() { stop_request = 0; }

// The :: is needed because the member function hides the engine global of the same name.
bool EngineSeam::colours_swapped() { return ::colours_swapped != 0; }

void EngineSeam::set_colours_swapped(bool swapped) { ::colours_swapped = swapped ? 1 : 0; }

void EngineSeam::set_timed_play(bool timed) {
  auto_level_adjust = timed ? 1 : 0;
  allow_tsume_saf_mods = timed ? 0 : 1;
}

// The worker count is set once, on the first call; an EngineSeam built elsewhere does not set it.
EngineSeam& RealEngine() {
  // The program's engine shares a search out to worker processes.
  static const bool workers_set = (evaluation_workers = default_evaluation_workers(), true);
  (void)workers_set;
  static EngineSeam engine;  // stateless: every call goes to the engine's globals
  return engine;
}
