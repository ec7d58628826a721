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

// ---- Opening book (9x9) --------------------------------------------------------
// The book's answer to the position gets 3000 on JOS (cleared by the caller);
// on an empty board at move 5 or earlier one of four first moves at random.
void opening_book_move();
extern int32_t opening_book_hit;   // 1 after the book chose a point; cleared by dobias
extern int32_t opening_book_code;  // 99 after a book move, -1 after dobias
// The check list the book lines are written into, under the orientation
// opening_orientation.
constexpr int32_t OPENING_LIST_SIZE = 16;
struct opening_check_list {
  int32_t point[OPENING_LIST_SIZE];
  int32_t colour[OPENING_LIST_SIZE];
  int32_t count;
  int32_t candidate;  // the answer of the current line
};
extern opening_check_list opening_list;
extern int32_t opening_orientation;
void add_opening_black(int32_t x, int32_t y);
void add_opening_white(int32_t x, int32_t y);
// 1, with 3000 added to JOS at the candidate, when each of the first count
// entries has its colour on BD.
int32_t opening_pattern_matches(int32_t count);
// One book line: its stones as "Bxy" words ("B G3 W C7" style names of the
// 9x9 board under the identity) and the answer.
struct opening_line {
  int32_t stones;
  const char* list;
  const char* answer;
};
constexpr int32_t OPENING_LINES = 80;
extern const opening_line opening_book[OPENING_LINES];
