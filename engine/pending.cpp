// Do-nothing stand-ins for the entry points declared in pending.h.
#include "engine/pending.h"

#include "engine/Fan.h"
#include "engine/evalboards.h"

void invalidate_shape_suggestions(int32_t) {}
void invalidate_prevals(const char*) {}
void store_base_evaluation() {}
void check_prestats() {}
void clear_prestat_status() {}
void clear_base_evaluation_copies() {}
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

int32_t USE_COMPETITION_TIME_CONTROL = 0;
int32_t no_tenuki__quotient = 0;
int32_t show_stones = 0;

int32_t bestmove(int32_t) { return 0; }
void swapcolours() {}

void maketrymoveboard() {}
void prepare_for_choosing_move() {}
void double_threat() {}
void dobias() {}
void calc_current_sente(int32_t) {}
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

int32_t find_bad_shapes(int32_t) { return 0; }
void try_threat_and_defence(int32_t) { patch_up_score = 0; }
int32_t patch_up_score = 0;
int32_t original_simplified_val_of_pos = 0;
// The best-move unit will own this; it is the same small job, done for real
// so that a colour swap never leaves the influence of the other colours.
void rebuild_influence() {
  for (int32_t p = first_point; p <= last_point; ++p) BIBD[p] = WIBD[p] = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) update_influence(BD[p], p, 1);
}

int32_t local_shapes_calls = 0;
int32_t tsume_weak_armies_calls = 0;
void local_shapes() { ++local_shapes_calls; }
void tsume_weak_armies(int32_t) { ++tsume_weak_armies_calls; }
