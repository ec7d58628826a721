// Eye patterns and capture eye values: two passes of hand-made local shapes
// tried at every point in the TWIST orientations (cells as (dx, dy), dx to
// the right, dy downwards; "black" is colour 1).
//
// eye_patterns corrects the eye boards of make_eye_boards: it caps black
// go-second grades (TMBEBD) in eight shapes, lifts one grade to 100 in one
// and raises go-first grades on the second line in another.
//
// make_capture_eye_values gives every group the eye its capturer would gain:
// capture_eye_value with the capturer moving first, capture_eye_value_2nd
// with the group's owner moving first.
#pragma once
#include <cstdint>

#include "tacl.h"

extern int32_t capture_eye_value[MAX_GROUPS + 1];      // per group 1..ngroups: eye gained by capturing it, capturer first
extern int32_t capture_eye_value_2nd[MAX_GROUPS + 1];  // the same with the group's owner first

// Plays stones only in pattern 9, and takes them back.
void eye_patterns();
// mark_compact_shapes, every group measured, then capture_eye_patterns.
void make_capture_eye_values();
// 1 when the stone s of colour c has support among its diagonals; may try
// one stone and take it back.
int32_t stone_has_diagonal_support(int32_t stone, int32_t colour);
// AESBD: 20 on every army shaped as a square four, T four, square five,
// cross five or cross six.
void mark_compact_shapes();
// Pair and lone-stone adjustments of the two per-group values.
void capture_eye_patterns();
// 100 for one group, else the strength spread_connections reaches b's group
// with from a's group (0 when not reached).
int32_t group_link_strength(int32_t a, int32_t b);
