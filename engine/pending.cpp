// Do-nothing stand-ins for the entry points declared in pending.h.
#include "engine/pending.h"

#include "engine/evalboards.h"

void load_patterns() {}
void compile_quick_access_structure() {}
void free_pattern_memory() {}
void reset_breeder_thresholds() {}

int32_t get_pattern_file_name(char* buffer) {
  buffer[0] = 0;
  return 1;
}



void bitboard_set(int32_t) {}
void find_breeder_hits() {}
int32_t label_mode_command(int32_t) { return 0; }
void set_up_pattern_board() {}
void show_pattern_info() {}
void load_game() {}
void save_game() {}
void move_dictionary() {}
void compareplay() {}
void delete_replay_log() {}
void transform_record(int32_t) {}

int32_t find_bad_shapes(int32_t) { return 0; }

int32_t local_shapes_calls = 0;
void local_shapes() { ++local_shapes_calls; }

void dobias() {}
void mark_pointless_points() {}
int32_t calc_current_sente(int32_t) { return 0; }
int32_t new_stone_safety(int32_t) { return 0; }
uint8_t must_try_board[BOARD_CELLS];
int32_t opening_book_hit = 0;
uint8_t pattern_detected_non_sente[BOARD_CELLS];
int32_t sente_response_value = 0;
