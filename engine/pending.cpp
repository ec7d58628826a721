// Do-nothing stand-ins for the entry points declared in pending.h.
#include "engine/pending.h"

#include "engine/evalboards.h"





int32_t eval_target_safety() { return 0; }
int32_t search_position(int32_t, int32_t, int32_t) { return 0; }
void build_tsume_zone(int32_t) {}
void bitboard_set(int32_t) {}

int32_t find_bad_shapes(int32_t) { return 0; }
void try_threat_and_defence(int32_t) { patch_up_score = 0; }
int32_t patch_up_score = 0;
int32_t original_simplified_val_of_pos = 0;

int32_t local_shapes_calls = 0;
int32_t tsume_weak_armies_calls = 0;
void local_shapes() { ++local_shapes_calls; }
void tsume_weak_armies(int32_t) { ++tsume_weak_armies_calls; }

void mark_pointless_points() {}
int32_t calc_current_sente(int32_t) { return 0; }
int32_t new_stone_safety(int32_t) { return 0; }
void two_ply_test_find_threats(int32_t) {}
int32_t sente_response_value = 0;
int32_t threat_count = 0;
int32_t threat_point[MAX_TWOPLY_THREATS];
