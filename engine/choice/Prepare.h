// Candidate preparation and the move chooser loop. The preparation values
// the position once, keeps the copies later comparisons need, decides which
// stored values of the previous search still hold and builds the candidate
// board TMBD with its pattern values PATBD; the chooser then values the
// candidates one by one into FVMBD within a budget. Colour 1 is always the
// side to move here.
#pragma once
#include <cstdint>

#include "Workers.h"  // the worker setting

void makevalmoveboard();
void prepare_for_choosing_move();
// Drops the prestat records whose neighbourhood changed. Every prestat record
// unmarked is clear_prestat_status (choiceboards.h).
void check_prestats();
// The neighbourhood fields of point's record from the current boards.
void record_prestat_neighbourhood(int32_t point);
// Base evaluation of the position: BWSF, BWGC, BWBAB, BWWAB (cleared by
// clear_base_evaluation_copies, evalboards.h).
void store_base_evaluation();
void maketrymoveboard();
void pats();
void rank_patbd();
// A forced try from the rethink list first, else (unless only_forced) the
// best untried candidate by LGS; -1 when none.
int32_t get_next_to_try(int32_t only_forced, int32_t* compulsory_out);
void add_to_rethink_list(int32_t point, const char* reason);
// Percent 0..100 of a sente value counted at this stage of the game.
int32_t opening_scale(int32_t value);
int32_t opening_divisor();
// Percent a candidate's value is scaled by for a shape suggestion score m
// (100 neutral), within the two shape thresholds.
int32_t shape_suggestion_percent(int32_t m);
// 100 when all eight neighbours are empty board points, else 5.
int32_t open_space_weight(int32_t point);
// Each line of the comment of a record entry to the board labels.
void show_comment_labels(int32_t record_index);
// Highest FVMBD among points whose evaluation order ATOB is at most limit
// (first in board order on ties); 0 when none.
int32_t best_tried_point(int32_t limit);

// ---- What the life-and-death search reaches of this floor (through the hooks
// of choiceboards.h) ----------------------------------------------------------
// PSBD for the candidate mode of the search.
void make_search_candidates();
// The mean of TSBD and USBD at the search target after val_of_pos(0).
int32_t eval_target_safety();
