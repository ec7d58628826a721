// Entry points of engine units not built yet. Each has a do-nothing
// definition in pending.cpp; the unit that builds the real one removes it
// from both files.
#pragma once
#include <cstdint>

#include "engine/boards.h"
#include "engine/tacl.h"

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

// Hand-coded local shapes (safety stage, above Play Level 30).
void local_shapes();
// Life-and-death search of weak armies; may rewrite their AVSBD.
void tsume_weak_armies(int32_t argument);
extern int32_t local_shapes_calls;       // stand-in bookkeeping: times local_shapes ran
extern int32_t tsume_weak_armies_calls;  // stand-in bookkeeping: times tsume_weak_armies ran
// Reads a number typed at the console (0 when none).
int32_t read_console_number();
// Copies the loaded joseki file's name into buffer; returns its length + 1.
int32_t get_pattern_file_name(char* buffer);

// Option values that appear in the game comment block.
extern int32_t USE_COMPETITION_TIME_CONTROL;  // switch: competition time rules (initial 0)
extern int32_t no_tenuki__quotient;  // percent weight of the no-tenuki factor (initial 5)
extern int32_t show_stones;  // console display switch (initial 1)

// ---- Eye routines and boards: stand-ins until the eye unit lands ----------------
void make_enclosed_points();    // SEBD from BD
void make_eye_boards();         // eye grade boards; push damage (2, 2, 2) above Play Level 70
void make_eye_stone_counts();   // ESB
void make_capture_eye_values(); // fighting pass: capture_eye_value, capture_eye_value_2nd
void number_eye_patches();      // patch numbers and values of the current eye level
void make_eye_space();          // group_patch_matrix, group_go2nd_eyes, group_toteyes
extern int32_t eye_level;         // eye strictness 1..5 inside the eye-level loop
extern int32_t consider_nasties;  // percent of the shape penalty applied
extern int32_t consider_shape;    // percent of the shape value over the size table
extern int32_t saftrace;          // switch: trace lines of the safety and eye stages (initial 0)
extern int32_t capture_eye_value[MAX_GROUPS + 1];      // per group: eye gained by capturing it, capturer first
extern int32_t capture_eye_value_2nd[MAX_GROUPS + 1];  // the same with the group's owner first
extern int32_t group_go2nd_eyes[MAX_GROUPS + 1];       // per group: values of the go-second patches it shares
extern int32_t group_toteyes[MAX_GROUPS + 1];          // per group: values of the go-first patches it shares
extern uint8_t go_first_eye_pair[2][BOARD_CELLS];  // go-first eye grades 0/40/60/80/100
extern uint8_t (&UMBEBD)[BOARD_CELLS];             // colour 1
extern uint8_t (&UMWEBD)[BOARD_CELLS];             // colour 2
extern uint8_t TMBEP1[BOARD_CELLS];   // UMBEBD - TMBEBD, floored at 0
extern uint8_t SEBD[BOARD_CELLS];     // empty point: 2 enclosed, 1 nearly enclosed, 0 open
extern uint8_t WCG[BOARD_CELLS];      // empty point: white go-first eye summary
extern uint8_t EKBD[BOARD_CELLS];     // colour-1 patch point: shape marks
extern uint8_t TMPBD[BOARD_CELLS];    // work marks of the stage using it; cleared by that stage
extern uint8_t fan_before_push_pair[2][BOARD_CELLS];  // fan boards before push damage
extern uint8_t (&BFFBD)[BOARD_CELLS];                 // copy of BFBD
extern uint8_t (&WFFBD)[BOARD_CELLS];                 // copy of WFBD
extern uint8_t fan_after_push_pair[2][BOARD_CELLS];   // fan boards after push damage
extern uint8_t (&BFFPBD)[BOARD_CELLS];                // copy of BFBD
extern uint8_t (&WFFPBD)[BOARD_CELLS];                // copy of WFBD
extern uint8_t WEFW2[BOARD_CELLS];    // WFBD after the fan rebuild, before the second push damage
// ---- end of the eye stand-ins ----

// ---- Area boards: stand-in until the area unit lands ----
extern uint8_t WAB[BOARD_CELLS];  // 0..100: white area estimate
