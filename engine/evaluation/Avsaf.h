// The average safety board and the per-group evaluators it runs.
//
// makeavsafetyboard turns the position into the safety 0..100 of every
// stone on AVSBD (100 = certainly alive), mixed from TSBD (the group's
// go-second safety: the opponent moves first) and USBD (go-first). It runs a
// fixed pipeline: cut points, ladder statuses, fans, groups and their
// network, push damage, eye boards, liberty equivalents, an eye-grade loop
// over up to five eye levels, local shapes, ladder corrections, the per-point
// mix, shape and chase reductions and, at the top level, a life-and-death
// search of weak armies. Like all evaluation it works for black (colour 1).
//
// The evaluators: thrash_score (room a white group has to move about),
// boost_group_safety (a black group's go-second safety from eye space and
// capturable men near the groups it reaches), the thickness boards THICK and
// SAFTH, and the loose-ladder chase boards CHASE1/CHASE2.
#pragma once
#include <cstdint>

#include "boards.h"
#include "options.h"
#include "tacl.h"

// ---- Settings ------------------------------------------------------------------
// The switches of the console menus live with them in Io.h: use_safchains
// (every run at Play Level <= 30 sets it to 0 and leaves it), use_fighting,
// use_thick_adjust, use_tweaks, eyefix (restored by every run), makesafflag,
// location_code and last_trial_point (-1 none).
extern float safety_logistic_steepness;  // k of the black-stone S-curve; <= 0 skips it (initial 0)
extern int32_t use_safety_boost;  // boost_group_safety returns its input when 0 (initial 1)
extern int32_t weak_capture_threshold;  // per eye level: 50, 35, 20, 70, 90 for levels 1..5
extern int32_t screen_dirty;      // console: the screen was cleared by a trace and must be redrawn

// ---- Per-group results --------------------------------------------------------
extern uint8_t group_go2nd_weighted[MAX_GROUPS + 1];  // weighted sum of the go-second safeties over the eye levels
extern uint8_t group_go1st_weighted[MAX_GROUPS + 1];  // weighted sum of the go-first safeties over the eye levels
// Per eye level 1..5 of the last run and group: the safeties the level left
// before they were weighted; eye_level_ran[level] is 1 for the levels that
// ran. For the diagnostics only.
extern uint8_t eye_level_go2nd[6][MAX_GROUPS + 1];
extern uint8_t eye_level_go1st[6][MAX_GROUPS + 1];
extern uint8_t eye_level_ran[6];

// ---- Thrash --------------------------------------------------------------------
constexpr int32_t RANKED_THRASH_SIZE = 368;
extern int32_t ranked_thrash_values[RANKED_THRASH_SIZE];  // values, highest first
extern int32_t ranked_thrash_points[RANKED_THRASH_SIZE];  // their points
extern int32_t ranked_thrash_last;                        // index of the last entry, -1 when empty
extern int32_t force_score;                               // console: (white sum - black sum) / 10 x 2

extern const int32_t thick_curve[32];       // army thickness sum -> thickness 0..100
extern const int32_t eye_patch_curve[32];   // eye-patch value -> support 0..100

// The whole pipeline; argument goes to tsume_weak_armies unchanged.
void makeavsafetyboard(int32_t argument);
// Eye candidates of one level on TBEBD/UBEBD/TWEBD/UWEBD and the level's
// weak_capture_threshold.
void eye_loop(int32_t level);
// DSBD: 1 on the black armies next to last_trial_point.
void mark_adjacent_black_chains();
void adjust_group_safety_by_ladders();
// Scoring mode: black stones to 0 below 50, else 100; white stones to 100 at
// 50 or more, else 2 x (army liberties + 4), at most 49.
void force_dead_stone_safeties();
// Black-stone reshaping of the safety stage: an S-curve through 0, 50, 100.
int32_t safety_logistic(float steepness, int32_t safety);

int32_t thrash_score(int32_t group);
int32_t boost_group_safety(int32_t group, int32_t safety);
void make_thick_board();
void make_safth_board();
void make_chase_boards();
void chase_values(int32_t stone, int32_t* count, int32_t* value);
int32_t chase_follow_ups(int32_t stone);
// Console only.
int32_t go2nd_thrash(int32_t group);
void make_force_boards();
void mark_small_regions();
// Inserts (value, point) after every entry of greater or equal value.
void ranked_thrash_insert(int32_t value, int32_t point);
// 1 when at most one stone of colour stands in the second ring of point.
int32_t at_most_one_in_second_ring(int32_t point, int32_t colour);
// Largest sum of THRASH over an empty point and its 8 neighbours.
int32_t largest_thrash_patch();
// The eye-grade loop's thrash and boost step: white groups below 100 gain
// their thrash value on the go-first safety, black groups below 100 get the
// boosted go-second safety.
void thrash_and_boost_groups();
// English ordinal suffix of n by its last digit: "st", "nd", "rd", "th".
const char* ordinal_suffix(int32_t n);
// qsort comparison of two bytes for descending order.
int compare_bytes_descending(const void* a, const void* b);
