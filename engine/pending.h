// Entry points of engine units not built yet. Each has a do-nothing
// definition in pending.cpp; the unit that builds the real one removes it
// from both files.
#pragma once
#include <cstdint>

#include "engine/boards.h"

// Joseki library for the current size.
void load_patterns();
void compile_quick_access_structure();
// Frees the joseki pattern memory (shutdown).
void free_pattern_memory();
void reset_breeder_thresholds();

// Copies the loaded joseki file's name into buffer; returns its length + 1.
int32_t get_pattern_file_name(char* buffer);

// Stages the console keys reach.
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

// Hand-coded local shapes (safety stage, above Play Level 30).
void local_shapes();
extern int32_t local_shapes_calls;       // stand-in bookkeeping: times local_shapes ran

// Shape and pattern knowledge and the sente boards.
// Empty, they change nothing: PSM 0 scales no value at the default
// thresholds.
void dobias();                             // BIAS
void mark_pointless_points();              // PDT
int32_t calc_current_sente(int32_t point); // sente_total
int32_t new_stone_safety(int32_t point);   // 0..100
extern uint8_t must_try_board[BOARD_CELLS];  // points every search must evaluate
extern int32_t opening_book_hit;    // the opening book chose this move
extern uint8_t pattern_detected_non_sente[BOARD_CELLS];  // a pattern says the move is gote
extern int32_t sente_response_value;  // response value of the move just examined
