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

int32_t local_shapes_calls = 0;
int32_t tsume_weak_armies_calls = 0;
void local_shapes() { ++local_shapes_calls; }
void tsume_weak_armies(int32_t) { ++tsume_weak_armies_calls; }
int32_t read_console_number() { return 0; }
int32_t get_pattern_file_name(char* buffer) {
  buffer[0] = 0;
  return 1;
}

int32_t USE_COMPETITION_TIME_CONTROL = 0;
int32_t no_tenuki__quotient = 0;
int32_t show_stones = 0;

// ---- Eye routines and boards: stand-ins until the eye unit lands ----------------
void make_enclosed_points() {}
void make_eye_boards() {}
void make_eye_stone_counts() {}
void make_capture_eye_values() {}
void number_eye_patches() {}
void make_eye_space() {}
int32_t eye_level = 0;
int32_t consider_nasties = 100;
int32_t consider_shape = 100;
int32_t saftrace = 0;
int32_t capture_eye_value[MAX_GROUPS + 1];
int32_t capture_eye_value_2nd[MAX_GROUPS + 1];
int32_t group_go2nd_eyes[MAX_GROUPS + 1];
int32_t group_toteyes[MAX_GROUPS + 1];
uint8_t go_first_eye_pair[2][BOARD_CELLS];
uint8_t (&UMBEBD)[BOARD_CELLS] = go_first_eye_pair[0];
uint8_t (&UMWEBD)[BOARD_CELLS] = go_first_eye_pair[1];
uint8_t TMBEP1[BOARD_CELLS];
uint8_t SEBD[BOARD_CELLS];
uint8_t WCG[BOARD_CELLS];
uint8_t EKBD[BOARD_CELLS];
uint8_t TMPBD[BOARD_CELLS];
uint8_t fan_before_push_pair[2][BOARD_CELLS];
uint8_t (&BFFBD)[BOARD_CELLS] = fan_before_push_pair[0];
uint8_t (&WFFBD)[BOARD_CELLS] = fan_before_push_pair[1];
uint8_t fan_after_push_pair[2][BOARD_CELLS];
uint8_t (&BFFPBD)[BOARD_CELLS] = fan_after_push_pair[0];
uint8_t (&WFFPBD)[BOARD_CELLS] = fan_after_push_pair[1];
uint8_t WEFW2[BOARD_CELLS];
// ---- end of the eye stand-ins ----

// ---- Area boards: stand-in until the area unit lands ----
uint8_t WAB[BOARD_CELLS];
