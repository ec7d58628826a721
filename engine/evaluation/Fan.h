// Connection fans and influence.
//
// A fan is, for one stone (or a trial stone on an empty point), the chance
// 0..100 that it connects to each same-coloured stone of the 7x7 window around
// it. Fans live in one byte store, fan_buffer, addressed only through
// fan_offset: the cell of target t in the window of the colour-c stone at p is
// fan_buffer[fan_offset[c][p] + t]. A link is always written in both windows.
//
// Influence: BIBD/WIBD hold the sum of a fixed 7x7 template per stone (with
// its mirror images across the lines between the first and second lines),
// kept incrementally by update_influence.
#pragma once
#include <cstdint>

#include "boards.h"

constexpr int32_t FAN_BUFFER_SIZE = 50740;

extern int32_t fan_offset[3][BOARD_CELLS];  // [colour][point]: window base; rows 1 and 2 used
extern int32_t fan_extent;          // layout counter after the last point; clears cover 0..fan_extent
extern int32_t fan_origin;          // point whose fan is being computed
extern uint8_t fan_colour;          // its colour c
extern uint8_t fan_enemy;           // 3 - c
extern int32_t fan_of_real_stone;   // raised by storefanall on occupied points (see storefanall)
extern int32_t fan_of_trial_stone;  // 1 while the fan of a trial stone is computed
extern int32_t use_full_fan;        // switch: two-point jumps and large knight's moves (initial 1)
extern int32_t use_fanadjust;       // switch: fan_adjust after storefanall (initial 0)
extern int32_t quickfansaf_alternative;  // 1: quickfansaf merges by max (candidate preparation)

// The fan cell of target `to` in the window of the colour-c stone at `from`;
// both points must be board points within three lines of each other.
uint8_t& fan_cell(int32_t c, int32_t from, int32_t to);
// Writes v into both windows of a link between a and b (colour c).
void link_fan(int32_t c, int32_t a, int32_t b, int32_t v);

// Fan store layout for the current board size (allocates the store if the
// start-up allocation did not).
void layout_fans();
void clear_fan_buffer();
// All fans and shape-flag boards for the current position; leaves the
// position unchanged.
void storefanall();
void simple_fan();
void make_shape_flags();  // OSJDSP, TSJDSP, OSJKN, TSJKN, SHDSP in that order
void mark_cut_points();   // DSPBD
void fan_adjust();

int32_t diagonal_link_chance(int32_t s, int32_t t, int32_t p1, int32_t p2);
int32_t cut_survival_chance(int32_t k, int32_t attacker);
int32_t link_to_diagonal_chance(int32_t s, int32_t d);
int32_t fan_ladder_status(int32_t seed, int32_t whonext);
// Traces a connection chance with its reason when from or to is the cursor point.
void trace_connection_chance(int32_t from, int32_t to, int32_t chance, const char* reason,
                             const char* file, int32_t line);

// Influence.
void make_distance_boards();

// Fan boards.
void stamp_fan(int32_t stone, int32_t colour);
void stamp_fan5(int32_t stone, int32_t colour);
void stamp_fan3(int32_t stone, int32_t colour);
void make_fan_boards();
void make_ladder_fan_boards();
void add_weak_white_fans();
void make_fan_owner_boards();
void quickfansaf();
void make_safety_fan_sum();
void add_region_fan_contacts(int32_t point, int32_t colour);
int32_t shared_points_of_colour(int32_t a, int32_t b, int32_t colour);
void reduce_safety_by_shape();
int32_t safety_floor(int32_t a, int32_t b);  // a when b < a, else b - (b - a) / 3
