// Do-nothing stand-ins for the entry points declared in pending.h.
#include "engine/pending.h"

#include "engine/evalboards.h"





void bitboard_set(int32_t) {}

int32_t local_shapes_calls = 0;
void local_shapes() { ++local_shapes_calls; }

void mark_pointless_points() {}
int32_t calc_current_sente(int32_t) { return 0; }
int32_t new_stone_safety(int32_t) { return 0; }
int32_t sente_response_value = 0;
