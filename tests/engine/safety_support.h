// Set-up shared by the safety tests: the evaluation stages the group safety
// routines read, run on the position on the board.
#pragma once
#include <cstring>

#include "engine/evaluation/Fan.h"
#include "engine/evaluation/Grpsafe.h"
#include "engine/readers/Ladder.h"
#include "engine/evaluation/tacl.h"
#include "tests/engine/engine_fixture.h"

// Cut points, ladder statuses, fans, fan groups with their ladder statuses
// and neighbour lists, the group network and the connection list.
inline void build_groups() {
  std::memset(DSBD, 0, sizeof DSBD);
  mark_cut_points();
  mdb();
  storefanall();
  make_fan_groups();
  copy_group_ladder_status();
  list_neighbour_groups();
  build_group_network();
  make_group_connections();
}

inline int32_t group_at(int32_t p) { return GCBD[p]; }

// A fresh board whose stones keep the influence boards, which the fans read.
inline void fresh_eval_board(int size) {
  fresh_board(size);
  influence_tracking = 1;
}
