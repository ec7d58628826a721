// Joseki knowledge: the pattern library read from "min_pat.dat" (19x19) or
// "pat13c.dat" (13x13), its index, the text-mode pattern browser, the
// joseki board built by matching every pattern against the position, and
// the bias board made from it.
//
// File format (a byte stream; the file is the library image). Each pattern:
//   a count line  "<decimal>\n"  the line units that follow, comment included;
//   a comment     "COM: ...\n"   ("MAXOFF n" in it: an edge pattern's offset);
//   records:      'B'/'W' hi lo          a stone of that colour (1 unit)
//                 '_' text ' ' hi lo     a labelled point (1 unit)
//                 0x80|x first '0'+n     n empty points first..first+n-1 (n units)
//                 anything else to '\n'  a text line, ignored (1 unit)
// Points are y * (N + 1) + x of the size the file is for.
#pragma once
#include <cstdint>

#include "Misc.h"  // the opening book and its flags
#include "boards.h"

constexpr int32_t PATTERN_MEMORY_SIZE = 500000;  // bytes of mem_for_gen_patterns
constexpr int32_t PATTERN_SIZE_WARNING = 499990; // more bytes than this: "could be too large"
constexpr int32_t MAX_PATTERNS = 2000;           // entries of quick_access_structure
constexpr int32_t MAX_LABEL_TEXT = 10;           // longest label a record may carry
constexpr int32_t MAX_RUN = 21;                  // longest run of empty points
constexpr int32_t MAX_PATTERN_POINT = 420;       // highest point a record may name
constexpr int32_t NO_POINT_MARKER = 14;          // frame point the classification skips
constexpr int32_t JOSEKI_SCALING_FACTOR = 115;   // percent applied to every JOS value
constexpr int32_t STRATEGIC_BOOST = 130;         // percent at X-labelled points
constexpr int32_t JOSEKI_LIST_SIZE = 50;         // points of each per-placement list

struct quick_access_entry {
  const uint8_t* start;         // the count line
  const uint8_t* first_record;  // the record after the comment line
  int32_t records;              // the count line's number minus 1
  int32_t edge;                 // 1: touches line 1 but not the 1-1 point
  int32_t centre;               // 1: never touches line 1
  int32_t max_offset;           // sideways offsets of an edge pattern
};

extern uint8_t* mem_for_gen_patterns;  // PATTERN_MEMORY_SIZE bytes once loaded, else null
extern int32_t pattern_bytes;          // bytes of the loaded file
extern int32_t num_patterns;           // "COM: " count of the loaded file
extern int32_t indexed_patterns;       // entries of quick_access_structure that are valid
extern quick_access_entry quick_access_structure[MAX_PATTERNS];

// ---- Library ---------------------------------------------------------------------
// Loads the file for the current size; a file that cannot be read, or whose
// records run past its end, hold a count line that is no number or name a
// point outside 0..420, leaves the library empty with an alert.
void load_patterns();
// Loads the named file instead (the tests and the data compiler).
void load_pattern_file(const char* name);
// Indexes every pattern; returns num_patterns.
int32_t compile_quick_access_structure();
void free_pattern_memory();
// Copies the loaded file's name with its terminator; returns its length + 1.
int32_t get_pattern_file_name(char* buffer);

// Values of the last read_pattern_record.
extern int32_t record_point;        // point of a 'B', 'W' or '_' record
extern int32_t record_run_first;    // first point of a run
extern int32_t record_run_count;    // points of a run
extern int32_t record_extra_units;  // count - 1 for a run, else 0
// Decodes the record at pos into text ("B", "W", "E" for a run, "_label "
// or a text line without its '\n'; at most MAX_LABEL_TEXT label characters
// are kept, text holds at least 80 bytes) and returns the position after it,
// or null when the record would run past the library.
const uint8_t* read_pattern_record(char* text, const uint8_t* pos);
// Position of pattern n's count line (null past the end); -1 clears the cache.
const uint8_t* pattern_start(int32_t n);

// ---- Joseki board ----------------------------------------------------------------
extern uint8_t strategic_joseki_boost[BOARD_CELLS];  // 1 at X label points of a match
extern uint8_t must_try_board[BOARD_CELLS];          // 1 at TRY label points
extern uint8_t pattern_detected_non_sente[BOARD_CELLS];  // 1 at NS label points

// The per-placement lists of the last match_joseki_pattern.
struct joseki_point_list {
  int32_t count;
  int32_t point[JOSEKI_LIST_SIZE];
  int32_t value[JOSEKI_LIST_SIZE];  // J values; unused by the other lists
};
extern joseki_point_list jl_j, jl_x, jl_fdt, jl_ndt, jl_ns, jl_sen, jl_try, jl_tdj, jl_tdjk;
extern int32_t jl_k;  // K point, 0 none

// Placed point of pattern point p under orientation t moved by (dx, dy)
// columns and rows; 0 when it falls off the board.
int32_t place_pattern_point(int32_t p, int32_t t, int32_t dx, int32_t dy);
// 1 when pattern n matches under orientation t with the offset given as
// columns dx and rows dy; the position is left as it was.
int32_t match_joseki_pattern(int32_t n, int32_t t, int32_t dx, int32_t dy);
// Rebuilds JNB, JCP, CBJ, PBDT, ndt_board, CSB, must_try_board,
// pattern_detected_non_sente and strategic_joseki_boost, and JOS (cleared
// by the caller) from every pattern the level and size allow.
void makejosbd();

// ---- Bias ------------------------------------------------------------------------
void dobias();
void combine_bias_boards();

// ---- Browser (text mode) ---------------------------------------------------------
int32_t label_mode_command(int32_t key);  // 1 when it used the key
void set_up_pattern_board();
void show_pattern_info();
extern int32_t browser_continuation[BOARD_CELLS];  // pattern that continues at a point, -1 none
extern char browser_labels[BOARD_CELLS][5];        // label texts shown per point
