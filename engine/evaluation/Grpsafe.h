// Group safety from liberties and neighbours. Every fan group (GCBD) gets a
// liberty equivalent in which dead enemy men, internal eye points and
// protected liberties count as liberties; each group's enemy neighbours are
// listed; then the liberty races against those neighbours raise the go-first
// and go-second safeties (group_go1st_safety / group_go2nd_safety of tacl.h).
//
// Every table here is rebuilt by each evaluation and describes the groups of
// the last make_fan_groups.
#pragma once
#include <cstdint>

#include "tacl.h"

// Record per group: -1, the group, each enemy neighbour once; a final -1.
constexpr int32_t NEIGHBOUR_LIST_SIZE = MAX_GROUPS * (MAX_GROUPS + 2) + 1;

extern int32_t group_us_first[MAX_GROUPS + 1];        // UDDBD of the group's first stone
extern int32_t group_them_first[MAX_GROUPS + 1];      // TDDBD of the group's first stone
extern int32_t group_dsbd[MAX_GROUPS + 1];            // DSBD of the group's first stone
extern int32_t group_lib_equivalent[MAX_GROUPS + 1];  // >= 0: liberty equivalent of the group alone
extern int32_t group_best_extension[MAX_GROUPS + 1];  // liberties an extension gains, minus 1; -10 without liberty
extern int32_t group_go2nd_dead_men[MAX_GROUPS + 1];  // largest gain from an enemy army that dies only if the group moves first
extern int32_t group_type_a_libs[MAX_GROUPS + 1];     // liberty equivalent with the allies, best capture and best extension
extern int32_t neighbour_group_lists[NEIGHBOUR_LIST_SIZE];  // the records above
extern int32_t neighbour_list_length;                       // index of the final -1
extern int32_t neighbour_record_start[MAX_GROUPS + 1];      // per group: index of its record's leading -1
extern uint8_t weak_neighbour_value_1st[MAX_GROUPS + 1];    // working go-second safety of safetyfromneighbours
extern uint8_t weak_neighbour_value_2nd[MAX_GROUPS + 1];    // working go-first safety of safetyfromneighbours

// Liberties that `size` captured stones or internal eye points are worth:
// 0, 1, 2, 3, 5, 8, 12, 17 for 0..7, 99 above (and 0 below 0).
int32_t dead_men_liberty_table(int32_t size);
// Liberty-race tables by m (the smaller count) and d (own - other).
int32_t liberty_race_table_a(int32_t m, int32_t d);
int32_t liberty_race_table_b(int32_t m, int32_t d);
// Table A: g's liberty equivalent against h's type-A liberties; 100 outright
// when h dies even moving first and g escapes with h moving first.
int32_t liberty_race_a(int32_t g, int32_t h);
// Table B: g's type-A liberties against h's liberty equivalent; 100 outright
// when h dies with g moving first and g escapes moving first.
int32_t liberty_race_b(int32_t g, int32_t h);

void copy_group_ladder_status();
void list_neighbour_groups();
void group_liberty_equivalents();
void group_liberty_count(int32_t group);
void scan_group_stone(int32_t group, int32_t stone, int32_t colour, int32_t opponent);
void safetyfromneighbours();
void neighbour_group_safety(int32_t group);
int32_t neighbour_capture_safety(int32_t group);
void mark_fight_group(int32_t group);
int32_t toteyes_to_safety(int32_t eye_total);
// Cells first_point..last_point of a float board to 0.
void clear_float_board(float (&board)[BOARD_CELLS]);

// Colour of group g: 1 for 1..black_group_count, else 2.
inline int32_t group_colour(int32_t g) { return g <= black_group_count ? BLACK : WHITE; }
