// Entry points of engine units not built yet. Each has a do-nothing
// definition in pending.cpp; the unit that builds the real one removes it
// from both files.
#pragma once
#include <cstdint>

#include "engine/boards.h"


// Bad-shape count of the candidate on the board (mode 0) or marking (1); 0.
int32_t find_bad_shapes(int32_t mode);

// Shape and pattern knowledge and the sente boards.
// Empty, they change nothing: PSM 0 scales no value at the default
// thresholds.
int32_t calc_current_sente(int32_t point); // sente_total
int32_t new_stone_safety(int32_t point);   // 0..100
extern int32_t sente_response_value;  // response value of the move just examined
