// Do-nothing stand-ins for the entry points declared in pending.h.
#include "engine/pending.h"

uint8_t* fan_buffer = nullptr;

void invalidate_shape_suggestions(int32_t) {}
void invalidate_prevals(const char*) {}
void make_distance_board(int32_t) {}
void store_base_evaluation() {}
void check_prestats() {}
void clear_prestat_status() {}
void clear_base_evaluation_copies() {}
void clear_size_dependent_boards() {}
void trace_point(const char*, int32_t) {}
int32_t show_point(int32_t) { return 0; }
int32_t getkey() { return 0; }
void place_handicap() {}
void load_patterns() {}
void compile_quick_access_structure() {}
void free_pattern_memory() {}
void reset_breeder_thresholds() {}
void init_shape_regions() {}
void load_shape_block() {}
void change_board(const char*) {}
int32_t gcs_at(int32_t) { return 0; }

void push_damage_all(int32_t, int32_t, int32_t) {}
int32_t push_damage_mode = 0;
int32_t use_extended_fan_for_area = 1;
int32_t read_console_number() { return 0; }
int32_t get_pattern_file_name(char* buffer) {
  buffer[0] = 0;
  return 1;
}

int32_t USE_COMPETITION_TIME_CONTROL = 0;
int32_t no_tenuki__quotient = 0;
int32_t show_stones = 0;

int32_t board_complexity_counts() { return 0; }
int32_t empty_region_count = 0;
int32_t chain_count = 0;
int32_t big_army_flag = 0;
void make_ownership_marks() {}
uint8_t DBAB[421];
uint8_t DWAB[421];
int32_t val_of_pos(int32_t) { return 0; }
void NewSwapColours() {}
