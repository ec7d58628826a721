// Position hash keys and the transposition table shared by the readers.
#pragma once
#include <cstdint>

// Loads the keys from "randfile.dat" (12 x 421 signed integers, one a line)
// and seeds the random generator with 1. Returns 1, or 0 when the file is
// missing or short: then every key is 0 and "failed to load randfile.dat"
// has gone to the alert sink.
int32_t load_randfile();
// Hash of the stones on BD from the keys, computed from scratch.
int32_t compute_hashcode();

void tt_clear();
void tt_store(int32_t key_point, int32_t colour, int32_t score, int32_t best_move,
              int32_t depth_to_go, int32_t boundcode);
// 0 no entry; 1 an entry of another depth to go; 2 the same depth to go.
int32_t tt_probe(int32_t key_point, int32_t colour, int32_t depth_to_go, int32_t* best_move,
                 int32_t* score, int32_t* boundcode);
void ladder_tt_store(int32_t flag, int32_t point, int32_t colour);
int32_t ladder_tt_probe(int32_t flag, int32_t colour);  // stored point or -1
// Asks the cache for the entry ladder_tt_probe would read in this position.
void ladder_tt_prefetch();
void tt_report();
void tt_dump();
void tt_print_entry(int32_t index);
void tt_occupancy_map();

int32_t position_bit_get();  // the flag of the position, -1 when not stored
void position_bit_set(int32_t flag);
void army_status_store(int32_t point, int32_t colour, int32_t result);
int32_t army_status_probe(int32_t point, int32_t colour);  // result or -1
