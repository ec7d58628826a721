// Small routines shared by the board set-up, the evaluation stages, the
// readers and the move chooser, and the strength setting they all read.
#pragma once
#include <cstdint>

#include "engine/boards.h"

extern int32_t play_level;     // strength 0..100 (110 a special budget), default 100
extern int32_t maxmovestotry;  // candidate budget derived from play_level, default 1000

// maxmovestotry from play_level.
void set_maxmovestotry();

// Time options of the console game (seconds; engine_time_used lives with the
// game record).
extern int32_t game_time_limit;    // default 3600
extern int32_t move_overhead;      // default 5
extern int32_t max_num_our_moves;  // default 126

// Seconds for the next move: (limit - used) / max(2, moves - movenumber / 2)
// - overhead, integer division toward zero.
int32_t time_for_move();

// Line of a point from the nearer edge (1 = edge line), as MNQBD holds it;
// alerts when bisect or boardsize is 0.
int32_t line_of_point(int32_t point);
// The larger of the two line values, as MAXQ holds it.
int32_t max_line_of_point(int32_t point);

// Whole per-point boards to 0.
template <typename T>
  requires(sizeof(T) == 1)
void clear_byte_board(T (&board)[BOARD_CELLS]) {
  for (T& cell : board) cell = 0;
}
template <typename T>
  requires(sizeof(T) == 4)
void clear_int_board(T (&board)[BOARD_CELLS]) {
  for (T& cell : board) cell = 0;
}

// Piecewise-linear curve: 16 increasing x values then 16 y values. The
// result for v interpolates between the last x at most v and the next one
// (integer arithmetic); a v at or beyond the last x gives the last y.
constexpr int CURVE_POINTS = 16;
int32_t lookup_curve(const int32_t (&table)[2 * CURVE_POINTS], int32_t v);

// Over nb_offsets[first..last] around point: bit 0 when a stone of colour
// is found, bit 1 when one of the other colour is.
int32_t neighbour_colours(int32_t point, int32_t colour, int32_t first, int32_t last);

// Corners in the order top left, top right, bottom left, bottom right, and
// the neighbour of each along the edge.
extern int32_t corner_points[4];       // (1,1), (N,1), (1,N), (N,N)
extern int32_t corner_neighbour_a[4];  // (2,1), (N,2), (2,N), (N-1,N)
extern int32_t corner_neighbour_b[4];  // (1,2), (N-1,1), (1,N-1), (N,N-1)
void make_corner_tables();

// Diagnostics nothing calls: libcheck reports stones whose army has no
// liberty; profile_section times the stretches between its calls (mode -1
// starts, mode 1 also reports the longest).
void libcheck(const char* tag);
void profile_section(const char* file, int32_t line, int32_t mode);
