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

// ---- Move choice -------------------------------------------------------------
// The engine's move for colour 1 or 2 (colour 2 swaps the position around
// the search): a point, or 0 for a pass.
int32_t bestmove(int32_t colour);
// Exchanges the colours on BD and the prisoners and rebuilds the influence;
// the armies are left as they are (console only).
void swapcolours();
// BIBD/WIBD from the stones alone.
void rebuild_influence();
// Clears SSV and every prestat record's status; tag names the caller.
void invalidate_prevals(const char* tag);
// Stone and liberty balance that breaks ties between equal moves.
int32_t quick_material_score();
// try_list: up to maxmovestotry untried TMBD points by LGS (BIAS + PATBD).
void choose_best_tries();
// The point choose_best_tries would list next, or -1.
int32_t best_untried_point();
// 1 when an orthogonal neighbour of point lies on FIGHT.
int32_t touches_fight(int32_t point);
// Removes candidates that would fill an own eye.
void prune_own_eye_points();
int32_t accept_point(int32_t point);  // always 1
// FAB: liberties that keep a strong enemy army short of liberties.
void make_force_avoid();
// Diagnostics and routines that nothing on the road of a move calls.
int32_t army_value(int32_t point, int32_t weight);
void double_threat();
int32_t double_threat_value(int32_t point, int32_t index, int32_t cap);
void scale_lone_stone_safety();
int32_t fan_reach_value(int32_t point);
