// Do-nothing stand-ins for the entry points declared in pending.h.
#include "engine/pending.h"

uint8_t* fan_buffer = nullptr;

void invalidate_shape_suggestions(int32_t) {}
void make_distance_board(int32_t) {}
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

void dobias() {}
void make_shape_suggestions() {}
void mark_pointless_points() {}
int32_t find_bad_shapes(int32_t) { return 0; }
int32_t calc_current_sente(int32_t) { return 0; }
int32_t new_stone_safety(int32_t) { return 0; }
void two_ply_test_find_threats(int32_t) {}
int32_t JOS[BOARD_CELLS];
int32_t JCP[BOARD_CELLS];
int32_t BIAS[BOARD_CELLS];
int32_t PSM[BOARD_CELLS];
uint8_t PGBS[BOARD_CELLS];
uint8_t SSV[BOARD_CELLS];
int32_t BBBD[BOARD_CELLS];
int32_t BABD[BOARD_CELLS];
int32_t BTBD[BOARD_CELLS];
uint8_t COMP[BOARD_CELLS];
uint8_t PDT[BOARD_CELLS];
uint8_t BSE[BOARD_CELLS];
uint8_t must_try_board[BOARD_CELLS];
int32_t opening_book_hit = 0;
uint8_t SENTEP[BOARD_CELLS];
uint8_t RSP[BOARD_CELLS];
int32_t OSR[BOARD_CELLS];
uint8_t pattern_detected_non_sente[BOARD_CELLS];
int32_t sente_response_value = 0;
int32_t threat_count = 0;
int32_t threat_point[MAX_TWOPLY_THREATS];
int32_t TPT[BOARD_CELLS];
int32_t SWI[BOARD_CELLS];
int32_t VSW[BOARD_CELLS];

// ---- Safety and value routines and boards: stand-ins until those units land ----
void makeavsafetyboard(int32_t) {}
int32_t val_of_pos(int32_t) { ++vop_count; return 0; }
int32_t ehm(int32_t) { return 0; }
void eval_move_with_patch(int32_t, int32_t) {}
int32_t move_patch_score(int32_t, int32_t) { return 0; }
float win_probability(int32_t* certainty, int32_t) {
  if (certainty) *certainty = 0;
  return 50.0f;
}
int32_t colour_area(int32_t) { return 0; }
void makeareaboards() {}
int32_t area_spread = 3;
int32_t black_area_total = 0;
int32_t white_area_total = 0;
int32_t vop_stop_allowed = 0;
int32_t vop_lookahead_flag = 0;
int32_t vop_count = 0;
uint8_t BAB[BOARD_CELLS];
uint8_t WAB[BOARD_CELLS];
uint8_t TSBD[BOARD_CELLS];
uint8_t USBD[BOARD_CELLS];
uint8_t FIGHT[BOARD_CELLS];
uint8_t WCG3[BOARD_CELLS];
int32_t BME[BOARD_CELLS];
int32_t SHAPE[BOARD_CELLS];
uint8_t SWH[BOARD_CELLS];
uint8_t DTPS[BOARD_CELLS];
uint8_t TDTPS[BOARD_CELLS];
// ---- end of the safety and value stand-ins ----
