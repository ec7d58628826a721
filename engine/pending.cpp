// Do-nothing stand-ins for the entry points declared in pending.h.
#include "engine/pending.h"

#include "engine/evalboards.h"





int32_t find_bad_shapes(int32_t) { return 0; }

