// The bad-shape catalogue: 37 named shapes of black's (colour 1's) stones
// that good players avoid, each a fixed pattern of cells around a reference
// point, tried in the window orientations of engine/ground/window.h.
//
// Marking (mode 1), before the candidates of a move choice are tried: BSHAPE
// is cleared and gets a 1 at the marked point of every shape already on the
// board, except where BSE exempts the point. Counting (mode 0), with a
// candidate on the board: every match (one per shape, orientation and
// reference point) whose marked point BSHAPE does not hold counts once, so
// only the shapes the candidate made count against it.
//
// Three shapes play trial stones ("Gote push", "Edge gote push" and, when
// counting, "empty triangle"); each call leaves the position as it found it.
#pragma once
#include <cstdint>

// Below Play Level 70: 0 at once, BSHAPE untouched. Mode 1: marks BSHAPE and
// returns 0. Any other mode counts: minus the number of new matches.
//
// With bad_shape_info and the candidate trace both on, every match whose
// marked point is the console cursor prints ">>> Bad shape [name] at (point)"
// to the debug sink. bad_shape_info is the same after the call as before it.
int32_t find_bad_shapes(int32_t mode);
