// Small routines shared by the board set-up, the evaluation stages, the
// readers and the move chooser, and the strength setting they all read.
#pragma once
#include <cstdint>

#include "boards.h"
#include "choiceboards.h"
#include "options.h"


// Seconds for the next move: (limit - used) / max(2, moves - movenumber / 2)
// - overhead, integer division toward zero.
int32_t time_for_move();





void make_corner_tables();

// Diagnostics: libcheck reports stones whose army has no liberty;
// profile_section times the stretches between its calls (mode -1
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
// The army at point valued by its size and the area beside its liberties.
int32_t army_value(int32_t point, int32_t weight);
// Reports the ataris after which a second army falls to a loose ladder.
void double_threat();
// The largest follow-up threat of a colour-1 stone at point, at most cap.
int32_t double_threat_value(int32_t point, int32_t index, int32_t cap);
// Scales AVSBD of lone colour-1 stones by their neighbours' TMBEBD.
void scale_lone_stone_safety();
// A fifth of the most area (WAB) the fan of the stone at point reaches.
int32_t fan_reach_value(int32_t point);
