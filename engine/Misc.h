// Board geometry builders, point names and the engine's one random generator.
#pragma once
#include <cstdint>

// Geometry builders, called in this order by reinit_boardsize after the size
// values are set.
void init_board_frame();      // clears the frame-dependent boards, writes BD's frame, fills MNQBD/MAXQ/WFA
void setup_offset_tables();   // nb_offsets, nb_offsets_b, orth_offsets, liberty_probe_offsets, ring_path_offsets
void make_symmetry_table();   // symmetry_table for the current stride
void make_twist_tables();     // TWIST; alerts "twist 43 is 0!" if table 0 comes out wrong
void make_point_coords();     // XORD and YORD for the current size; first of all, as on_board reads them
void make_point_tables();     // row_start, XORD, YORD, CLBD and point_names for the current size

// "A19"-style name of a board point, "PAS" for 0, "MKR" for -1, "!?(n)" for
// anything else. The text lives in a static buffer until the next call.
const char* point_name(int32_t point);

int32_t symmetry_point(int32_t x, int32_t y);              // symmetry_table[x][y][current_symmetry]
int32_t transform_point(int32_t x, int32_t y, int32_t t);  // the same point computed directly
const char* point_letter_pairs(int32_t point);             // "@@"-style letter pair of a point
// 1 when the frame cell BD[4] holds 3, every SDBGN value lies in 0..32000
// and no VSW value is above 30000; the first failure goes to alert.
int32_t board_sanity_check(const char* text, int32_t line);
// The next of 20 factors 1 + rand / 32767 * rand_factor / 100, taken in
// turn; made anew (with a key wait) whenever rand_factor changed.
float random_factor_next();

// Random numbers for the whole program: 0..32767, reproducible from a seed.
void engine_srand(uint32_t seed);
int32_t engine_rand();
float random_between(float a, float b);  // a + rand * (b - a) / 32767
