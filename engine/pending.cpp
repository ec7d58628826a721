// Do-nothing stand-ins for the entry points declared in pending.h.
#include "engine/pending.h"

#include "engine/Fan.h"
#include "engine/evalboards.h"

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

int32_t find_bad_shapes(int32_t) { return 0; }
void try_threat_and_defence(int32_t) { patch_up_score = 0; }
int32_t patch_up_score = 0;
int32_t original_simplified_val_of_pos = 0;
int32_t FVMBD[BOARD_CELLS];
int32_t location_code = 0;
// The best-move unit will own this; it is the same small job, done for real
// so that a colour swap never leaves the influence of the other colours.
void rebuild_influence() {
  for (int32_t p = first_point; p <= last_point; ++p) BIBD[p] = WIBD[p] = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) update_influence(BD[p], p, 1);
}

// ---- Eye and safety routines and boards: stand-ins until those units land ----
void makeavsafetyboard(int32_t) {}
uint8_t TSBD[BOARD_CELLS];
uint8_t USBD[BOARD_CELLS];
uint8_t BEWEP[BOARD_CELLS];
uint8_t BEBEP[BOARD_CELLS];
int32_t last_trial_point = -1;
void test_diagonal_protection() {}
void make_empty_point_values() {}
uint8_t IPBD[BOARD_CELLS];
uint8_t CTW[BOARD_CELLS];
uint8_t FETB[BOARD_CELLS];
int32_t group_touches_eye_or_weak_enemy(int32_t, int32_t) { return 0; }
// ---- end of the eye and safety stand-ins ----
