// Do-nothing stand-ins for the entry points declared in pending.h.
#include "engine/pending.h"


void invalidate_shape_suggestions(int32_t) {}
void load_patterns() {}
void compile_quick_access_structure() {}
void free_pattern_memory() {}
void reset_breeder_thresholds() {}
void init_shape_regions() {}
void load_shape_block() {}

int32_t get_pattern_file_name(char* buffer) {
  buffer[0] = 0;
  return 1;
}


void score_both_sides() {}
int32_t black_points = 0;
int32_t white_points = 0;

int32_t proper_blackscore() { return 0; }
void make_ownership_marks() {}
void make_final_ownership() {}
void make_fight_area_marks() {}
int32_t eval_target_safety() { return 0; }
int32_t search_position(int32_t, int32_t, int32_t) { return 0; }
void build_tsume_zone(int32_t) {}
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
int32_t board_complexity_counts() { return 0; }
int32_t empty_region_count = 0;
int32_t chain_count = 0;
int32_t big_army_flag = 0;

int32_t local_shapes_calls = 0;
int32_t tsume_weak_armies_calls = 0;
void local_shapes() { ++local_shapes_calls; }
void tsume_weak_armies(int32_t) { ++tsume_weak_armies_calls; }

void dobias() {}
void make_shape_suggestions() {}
void mark_pointless_points() {}
int32_t find_bad_shapes(int32_t) { return 0; }
int32_t calc_current_sente(int32_t) { return 0; }
int32_t new_stone_safety(int32_t) { return 0; }
void two_ply_test_find_threats(int32_t) {}
uint8_t must_try_board[BOARD_CELLS];
int32_t opening_book_hit = 0;
uint8_t pattern_detected_non_sente[BOARD_CELLS];
int32_t sente_response_value = 0;
int32_t threat_count = 0;
int32_t threat_point[MAX_TWOPLY_THREATS];

// ---- Safety and value routines and boards: stand-ins until those units land ----
int32_t val_of_pos(int32_t) { ++vop_count; return 0; }
int32_t ehm(int32_t) { return 0; }
void eval_move_with_patch(int32_t, int32_t) {}
int32_t move_patch_score(int32_t, int32_t) { return 0; }
double win_probability(int32_t* certainty, int32_t) {
  if (certainty) *certainty = 0;
  return 50.0;
}
int32_t colour_area(int32_t) { return 0; }
void makeareaboards() {}
int32_t area_spread = 3;
int32_t black_area_total = 0;
int32_t white_area_total = 0;
int32_t vop_stop_allowed = 0;
int32_t vop_lookahead_flag = 0;
int32_t vop_count = 0;
// ---- end of the safety and value stand-ins ----
