// Entry points of engine units not built yet. Each has a do-nothing
// definition in pending.cpp; the unit that builds the real one removes it
// from both files.
#pragma once
#include <cstdint>

#include "engine/boards.h"

// Clears the shape suggestions (all for -1, near point otherwise).
void invalidate_shape_suggestions(int32_t point);
// Clears every cached evaluation; tag names the caller.
void invalidate_prevals(const char* tag);
// Evaluates the position and keeps the base copies.
void store_base_evaluation();
// Drops prestat records whose neighbourhood changed.
void check_prestats();
// Clears the status of every prestat record.
void clear_prestat_status();
// Clears the base-evaluation copies BWSF/BWGC and the chooser's cached flag.
void clear_base_evaluation_copies();
// Joseki library for the current size.
void load_patterns();
void compile_quick_access_structure();
// Frees the joseki pattern memory (shutdown).
void free_pattern_memory();
void reset_breeder_thresholds();
// Shape database.
void init_shape_regions();
void load_shape_block();

// Copies the loaded joseki file's name into buffer; returns its length + 1.
int32_t get_pattern_file_name(char* buffer);

// Option values that appear in the game comment block.
extern int32_t USE_COMPETITION_TIME_CONTROL;  // switch: competition time rules (initial 0)
extern int32_t no_tenuki__quotient;  // percent weight of the no-tenuki factor (initial 5)
extern int32_t show_stones;  // console display switch (initial 1)

// Move choice: the internal point chosen for colour, 0 for a pass.
int32_t bestmove(int32_t colour);
// Exchanges colours 1 and 2 of the whole engine state.
void swapcolours();

// Stages the console keys reach.
void maketrymoveboard();
void prepare_for_choosing_move();
void double_threat();
void dobias();
void calc_current_sente(int32_t mode);
int32_t eval_target_safety();
int32_t search_position(int32_t point, int32_t colour, int32_t depth);
void build_tsume_zone(int32_t army);
void bitboard_set(int32_t point);
void find_breeder_hits();
// Pattern browser of the joseki library.
int32_t label_mode_command(int32_t key);  // 1 when it used the key
void set_up_pattern_board();
void show_pattern_info();
// Serial link and console tools.
void load_game();
void save_game();
void move_dictionary();
void compareplay();
void delete_replay_log();
// Record transforms: 0 rotate clockwise, 1 anticlockwise, 2 mirror left-right, 3 top-bottom.
void transform_record(int32_t kind);

// Bad-shape count of the candidate on the board (mode 0) or marking (1); 0.
int32_t find_bad_shapes(int32_t mode);
// Values one two-ply threat into patch_up_score; leaves it 0.
void try_threat_and_defence(int32_t threat);
extern int32_t patch_up_score;                  // result of the last try_threat_and_defence
extern int32_t original_simplified_val_of_pos;  // val_of_pos(0) before the threat is tried
// BIBD/WIBD afresh from the stones on BD (after a colour swap).
void rebuild_influence();

// Hand-coded local shapes (safety stage, above Play Level 30).
void local_shapes();
// Life-and-death search of weak armies; may rewrite their AVSBD.
void tsume_weak_armies(int32_t argument);
extern int32_t local_shapes_calls;       // stand-in bookkeeping: times local_shapes ran
extern int32_t tsume_weak_armies_calls;  // stand-in bookkeeping: times tsume_weak_armies ran
