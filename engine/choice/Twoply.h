// Two-ply threat test: points where colour 2 could atari a colour-1 army or
// break a colour-1 shape next, each with colour 1's plausible answers, valued
// by playing the threat and every answer. The threat list is declared in
// choiceboards.h, with the hook through which the position value below this
// floor reaches try_threat_and_defence.
#pragma once
#include <cstdint>

#include "choiceboards.h"

// Values threat number threat (colour 2 plays it, colour 1's best answer
// against original_simplified_val_of_pos, weighted by its strength) into
// patch_up_score; every stone is taken back. 0 for a number not listed, an
// occupied threat point or a void threat.
void try_threat_and_defence(int32_t threat);

// Lists every threat of the position (below Play Level 60 none) and marks TPT
// and SWI; with only_mark 0 also values each threat into VSW at its point.
// Always computes original_simplified_val_of_pos; vop_lookahead_flag is set
// while it runs and restored after.
void two_ply_test_find_threats(int32_t only_mark);
// The listing alone: clears TPT, SWI and the list, then tries the 29 shapes
// at every empty point in all eight orientations. It reads the safety and
// fan boards as they stand (two_ply_test_find_threats evaluates first).
void list_twoply_threats();
// Records a threat at point (a second shape at a listed point only adds
// answers; the first keeps its strength, kind and target) and adds the
// liberties of a colour-2 stone there when it would have 1 to 3. Returns the
// threat number, or -1 when the list is full or point is no board point.
int32_t add_twoply_threat(int32_t point, const char* name, int32_t strength, int32_t kind, int32_t target);
// Adds point to the answers of threat (board points only, no point twice, at
// most MAX_TWOPLY_RESPONSES).
void add_twoply_response(int32_t threat, int32_t point);
// Console diagnostics: the points next to a colour-2 army of two liberties,
// each with the army's other liberty, and the double threats among them.
void collect_atari_threats();
void double_threat_detection();
