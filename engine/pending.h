// Entry points of engine units not built yet. Each has a do-nothing
// definition in pending.cpp; the unit that builds the real one removes it
// from both files.
#pragma once
#include <cstdint>

#include "engine/boards.h"


// Stages the console keys reach.
void bitboard_set(int32_t point);

// Bad-shape count of the candidate on the board (mode 0) or marking (1); 0.
int32_t find_bad_shapes(int32_t mode);

// Hand-coded local shapes (safety stage, above Play Level 30).
void local_shapes();
extern int32_t local_shapes_calls;       // stand-in bookkeeping: times local_shapes ran

// Shape and pattern knowledge.
// Empty, they change nothing: PSM 0 scales no value at the default
// thresholds.
void mark_pointless_points();              // PDT
