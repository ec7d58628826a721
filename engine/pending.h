// Entry points of engine units not built yet. Each has a do-nothing
// definition in pending.cpp; the unit that builds the real one removes it
// from both files.
#pragma once
#include <cstdint>

#include "engine/boards.h"

// Clears the shape suggestions (all for -1, near point otherwise).
void invalidate_shape_suggestions(int32_t point);
// Fills the proximity board PROX from point (whole board for point <= 0).
void make_distance_board(int32_t point);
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

// Shape and pattern knowledge, sente boards and the two-ply threat test.
// Empty, they change nothing: PSM 0 scales no value at the default
// thresholds, PGBS 0 leaves PATBD, no threat is ever listed.
void dobias();                             // BIAS
void make_shape_suggestions();             // PGBS, PSM
void mark_pointless_points();              // PDT
int32_t find_bad_shapes(int32_t mode);     // SHAPE marks; negative when new bad points appeared
int32_t calc_current_sente(int32_t point); // sente_total
int32_t new_stone_safety(int32_t point);   // 0..100
void two_ply_test_find_threats(int32_t only_mark);  // TPT, SWI, VSW and the threat list
extern int32_t JOS[BOARD_CELLS];    // joseki or opening-book value
extern int32_t JCP[BOARD_CELLS];    // JOS spread to nearby points
extern int32_t BIAS[BOARD_CELLS];   // combined bias
extern int32_t PSM[BOARD_CELLS];    // shape suggestion score, 100 neutral (0 when none was made)
extern uint8_t PGBS[BOARD_CELLS];   // shape suggestion strength
extern uint8_t SSV[BOARD_CELLS];    // shape suggestion still valid
extern int32_t BBBD[BOARD_CELLS];   // local shape: value change in percent
extern int32_t BABD[BOARD_CELLS];   // local shape: value added
extern int32_t BTBD[BOARD_CELLS];   // local shape: the point preferred to this one, 0 none
extern uint8_t COMP[BOARD_CELLS];   // local shape marks
extern uint8_t PDT[BOARD_CELLS];    // 1 on pointless points
extern uint8_t BSE[BOARD_CELLS];    // 1 where bad-shape penalties do not apply
extern uint8_t must_try_board[BOARD_CELLS];  // points every search must evaluate
extern int32_t opening_book_hit;    // the opening book chose this move
extern uint8_t SENTEP[BOARD_CELLS]; // colour-1 threat value of each point
extern uint8_t RSP[BOARD_CELLS];    // colour-2 threat value of each point
extern int32_t OSR[BOARD_CELLS];    // the opponent's answer to a sente move, 0 none
extern uint8_t pattern_detected_non_sente[BOARD_CELLS];  // a pattern says the move is gote
extern int32_t sente_response_value;  // response value of the move just examined
constexpr int32_t MAX_TWOPLY_THREATS = 200;
extern int32_t threat_count;                        // threats listed
extern int32_t threat_point[MAX_TWOPLY_THREATS];    // where colour 2 would play
extern int32_t TPT[BOARD_CELLS];    // 1 at every threat point
extern int32_t SWI[BOARD_CELLS];    // threat number at its point
extern int32_t VSW[BOARD_CELLS];    // value of the threat at its point

// ---- Safety and value routines and boards: stand-ins until those units land ----
void makeavsafetyboard(int32_t argument);
int32_t val_of_pos(int32_t base);
int32_t ehm(int32_t point);
void eval_move_with_patch(int32_t point, int32_t reply);
int32_t move_patch_score(int32_t point, int32_t reply);
float win_probability(int32_t* certainty, int32_t spread);
int32_t colour_area(int32_t colour);
void makeareaboards();
extern int32_t area_spread;        // spread of the area estimate, at least 3
extern int32_t black_area_total;   // colour_area(1) of the last area()
extern int32_t white_area_total;   // colour_area(2) of the last area()
extern int32_t vop_stop_allowed;   // val_of_pos may stop early on a stop request
extern int32_t vop_lookahead_flag; // val_of_pos runs inside a trial sequence
extern int32_t vop_count;          // val_of_pos calls
extern uint8_t BAB[BOARD_CELLS];   // colour-1 area
extern uint8_t WAB[BOARD_CELLS];   // colour-2 area
extern uint8_t TSBD[BOARD_CELLS];  // go-second safety of a stone
extern uint8_t USBD[BOARD_CELLS];  // go-first safety of a stone
extern uint8_t FIGHT[BOARD_CELLS]; // points of a group the neighbour passes changed
extern uint8_t WCG3[BOARD_CELLS];  // white eye support
extern int32_t BME[BOARD_CELLS];   // BAB after the candidate - BPBAB
extern int32_t SHAPE[BOARD_CELLS]; // -10 at a candidate that made bad shape
extern uint8_t SWH[BOARD_CELLS];   // AVSBD of the candidate stone after the move
extern uint8_t DTPS[BOARD_CELLS];  // double-threat protection score
extern uint8_t TDTPS[BOARD_CELLS]; // double-threat score of the trial
// ---- end of the safety and value stand-ins ----
