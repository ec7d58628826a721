// Eye values: an eye patch is a set of eye candidates of one colour joined
// through orthogonal neighbours. flameeye values a go-second patch (marked
// on TBEBD) 0..100 from its size, its shape and the solidity of its
// surroundings, scaled by eye_level; eye_patch_value values a go-first patch
// (UBEBD) as the eye it adds over the go-second patches it covers. Each
// writes its patch number on the points of the patch.
#pragma once
#include <cstdint>

#include "tacl.h"

extern int32_t eye_level;          // eye strictness 1..5 inside the safety stage's eye-level loop
extern int32_t consider_nasties;   // percent of the shape penalty applied; reduced by each penalised patch
extern int32_t consider_shape;     // percent of the shape value over the size table
extern int32_t eye_patch_size[PATCH_COLUMNS];  // per patch: its number of points
extern int32_t flameeye_stamp;                 // mark of the current flameeye call on flameeye_marks
extern int32_t flameeye_marks[BOARD_CELLS];    // empty non-candidate point: stamp of the call that counted its liberty value

// Value 0..100 of the go-second patch of colour c around seed; numbers it k.
int32_t flameeye(int32_t seed, int32_t colour, int32_t k);
// Extra value of the go-first patch of colour c around seed; numbers it k.
int32_t eye_patch_value(int32_t seed, int32_t colour, int32_t k);
// ESB over the points graded on TMBEBD (colour 1), then TMWEBD (colour 2).
void make_eye_stone_counts();
// Forgets which liberties flameeye has counted.
void clear_flameeye_marks();
