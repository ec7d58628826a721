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
// Fills the proximity board PROX from point (whole board for point <= 0).
void make_distance_board(int32_t point);
// Evaluates the position and keeps the base copies.
void store_base_evaluation();
// Drops prestat records whose neighbourhood changed.
void check_prestats();
// Clears the status of every prestat record.
void clear_prestat_status();
// Clears the base-evaluation copies BWSF/BWGC and the chooser's cached flag.
void clear_base_evaluation_copies();
// Clears the per-point evaluation boards that a size change must reset.
void clear_size_dependent_boards();
// Trace hook with source unit and line.
void trace_point(const char* file, int32_t line);
// Console redraw of one point (0: the whole board); returns display_enabled.
int32_t show_point(int32_t point);
// Next console key.
int32_t getkey();
// Places the handicap option's stones as recorded moves.
void place_handicap();
// Joseki library for the current size.
void load_patterns();
void compile_quick_access_structure();
// Frees the joseki pattern memory (shutdown).
void free_pattern_memory();
void reset_breeder_thresholds();
// Shape database.
void init_shape_regions();
void load_shape_block();
// The GCS byte of a point, for the information-board display.
int32_t gcs_at(int32_t point);
// Console board display by name.
void change_board(const char* name);

// Fan store of 50740 bytes, allocated by engine_init.
extern uint8_t* fan_buffer;  // fan cells 0..100 through fan_offset; null before engine_init

// Push damage over the board (colour, mode, save).
void push_damage_all(int32_t colour, int32_t mode, int32_t save);
extern int32_t push_damage_mode;           // push damage reads and raises the safety-scaled white fans
extern int32_t use_extended_fan_for_area;  // switch: push damage widens the fans of the area boards
// Reads a number typed at the console (0 when none).
int32_t read_console_number();
// Copies the loaded joseki file's name into buffer; returns its length + 1.
int32_t get_pattern_file_name(char* buffer);

// Option values that appear in the game comment block.
extern int32_t USE_COMPETITION_TIME_CONTROL;  // switch: competition time rules (initial 0)
extern int32_t no_tenuki__quotient;  // percent weight of the no-tenuki factor (initial 5)
extern int32_t show_stones;  // console display switch (initial 1)

// Bad-shape count of the candidate on the board (mode 0) or marking (1); 0.
int32_t find_bad_shapes(int32_t mode);
// Values one two-ply threat into patch_up_score; leaves it 0.
void try_threat_and_defence(int32_t threat);
extern int32_t patch_up_score;                  // result of the last try_threat_and_defence
extern int32_t original_simplified_val_of_pos;  // val_of_pos(0) before the threat is tried
extern int32_t FVMBD[BOARD_CELLS];              // final value of each evaluated candidate
extern int32_t location_code;                   // numeric code stored before risky steps
// BIBD/WIBD afresh from the stones on BD (after a colour swap).
void rebuild_influence();

// ---- Eye and safety routines and boards: stand-ins until those units land ----
void makeavsafetyboard(int32_t argument);
extern uint8_t TSBD[BOARD_CELLS];   // stone: go-second safety 0..100
extern uint8_t USBD[BOARD_CELLS];   // stone: go-first safety 0..100
extern uint8_t BEWEP[BOARD_CELLS];  // white eye-patch support
extern uint8_t BEBEP[BOARD_CELLS];  // black eye-patch support
extern int32_t last_trial_point;    // ko point the candidate left, -1 none
void test_diagonal_protection();
void make_empty_point_values();
extern uint8_t IPBD[BOARD_CELLS];   // empty point off the first line: territory value
extern uint8_t CTW[BOARD_CELLS];    // 0..100: white fan dilated by one orthogonal step
extern uint8_t FETB[BOARD_CELLS];   // work marks of a flood; all 0 between calls
int32_t group_touches_eye_or_weak_enemy(int32_t colour, int32_t point);
// ---- end of the eye and safety stand-ins ----
