// The inputs of the eye boards, built from the current position, for tests
// and benchmarks.
#pragma once
#include <cstring>

#include "engine/evaluation/Fan.h"
#include "engine/readers/Ladder.h"
#include "engine/ground/evalboards.h"
#include "engine/evaluation/tacl.h"

// The stages that run before the eye boards, on the current position: ladder
// statuses, fans, groups with their network and connection list, the fan
// boards and the copies the eye boards read.
inline void prepare_eye_inputs() {
  clear_fan_buffer();
  mark_cut_points();
  mdb();
  storefanall();
  make_fan_groups();
  build_group_network();
  make_group_connections();
  make_fan_boards();
  std::memcpy(BFFBD, BFBD, sizeof BFFBD);
  std::memcpy(WFFBD, WFBD, sizeof WFFBD);
  std::memcpy(BFFPBD, BFBD, sizeof BFFPBD);
  std::memcpy(WFFPBD, WFBD, sizeof WFFPBD);
  std::memcpy(WEFW2, WFBD, sizeof WEFW2);
}
