// Eye space and group eyes. At each eye level the candidates that eye_loop
// marked on TBEBD/UBEBD are cut into numbered patches (go-second patches
// 1..num_eye_patches, then go-first patches up to num_all_eye_patches), each
// valued by flameeye or eye_patch_value, and every group gets a share of
// each patch it can claim, measured by an eye-scooping fan stamped in rings
// around its stones. The shares fill group_patch_matrix.
//
// Ring table: nb_offsets entries 0-3 are ring 1 (weight 100), 4-7 ring 2
// (60), 8-19 ring 3 (30), 20-31 ring 4 (15); every ring point is read as a
// (dx, dy) window cell, so no ring wraps round a side of the board.
#pragma once
#include <cstdint>

#include "tacl.h"

// Each (patch, group) pair has at most one entry.
constexpr int32_t PATCH_SHARE_SIZE = MAX_GROUPS * (PATCH_COLUMNS - 1) + 1;

extern int32_t patch_share_patch[PATCH_SHARE_SIZE];  // entry 1..: patch number
extern int32_t patch_share_group[PATCH_SHARE_SIZE];  // entry 1..: group
extern int32_t patch_share_value[PATCH_SHARE_SIZE];  // entry 1..: the group's share of the patch (not capped)
extern int32_t patch_share_count;                    // next free entry (1 when empty)
extern int32_t patch_share_start;                    // first entry of the group being measured
extern int32_t group_go2nd_eyes[MAX_GROUPS + 1];     // per group: values of the go-second patches it shares
extern int32_t group_toteyes[MAX_GROUPS + 1];        // per group: values of the go-first patches it shares
extern int32_t group_max_tmbebd[MAX_GROUPS + 1];     // per group: largest TMBEBD on the first ring of its stones
extern int32_t simple_empty_point_values;            // switch: the simpler IPBD rule (initial 0)

// Numbers and values every patch of the current eye level, then caps
// patches that share a contact point. Opens at most PATCH_COLUMNS - 1.
void number_eye_patches();
// group_patch_matrix, group_go2nd_eyes, group_toteyes, group_max_tmbebd and
// GEC; leaves the eye-scooping fans on BFBD/WFBD.
void make_eye_space();
// 0..100: 100 less the strongest opponent fan copy (WEFW2 against colour 1,
// BEF against 2) on the points between stone and its ring entry `path`.
int32_t path_quotient(int32_t stone, int32_t path, int32_t colour);
// Adds share to group g's entry for patch (nothing when patch is 0).
void add_patch_share(int32_t patch, int32_t g, int32_t share);
// Clears the rows of groups 0..ngroups, columns 0..num_all_eye_patches.
void clear_group_patch_matrix();
// 1 when the group at point touches a weak enemy stone or an eye of colour c.
int32_t group_touches_eye_or_weak_enemy(int32_t colour, int32_t point);
// IPBD from CTW and the black stones around each empty point.
void make_empty_point_values();
// (dx, dy) of a ring offset of at most three lines each way.
void ring_steps(int32_t offset, int& dx, int& dy);
