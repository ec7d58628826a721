// Do-nothing stand-ins for the entry points declared in pending.h.
#include "engine/pending.h"

#include "engine/evalboards.h"





void bitboard_set(int32_t) {}

int32_t find_bad_shapes(int32_t) { return 0; }

int32_t local_shapes_calls = 0;
void local_shapes() { ++local_shapes_calls; }

void mark_pointless_points() {}
