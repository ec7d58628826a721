// Breeder patterns: learned local patterns with statistics of where each
// side played after them, matched at every empty point under the eight
// symmetries with the colours as they are or swapped. The hits mark BREED
// and NHH and give colour 1's suggestion values in BPPGH; only the console
// displays read them.
#pragma once
#include <cstdint>
#include <string>

#include "boards.h"

constexpr int32_t BREEDER_PATTERNS = 2;      // room in the store
constexpr int32_t BREEDER_STRING = 650;      // bytes of a cell string or statistics string
constexpr int32_t BREEDER_HIT_POINTS = 20;   // hit points kept per pattern
constexpr int32_t BREEDER_NO_OFFSET = 100 | 100 << 8;  // packed offset of the anchor itself

struct breeder_record {
  int32_t food;         // total hits
  int32_t game_number;  // index into the feeder's game list
  int32_t move_number;  // game move at which it was learned
  int32_t hit_count;    // 0..BREEDER_HIT_POINTS
  int32_t hit_points[BREEDER_HIT_POINTS];
};
// cells: 3-byte cells {code, a, b}, 'N' first, ended by 'X'; for 'N' a, b are
// the anchor's signature (low byte first), else dx + 100, dy + 100.
// stats: 7-byte entries {role 'B'/'W', offset (2), count (2), score sum (2)},
// ended by 'X'.
struct breeder_pattern {
  breeder_record info;
  uint8_t cells[BREEDER_STRING];
  uint8_t stats[BREEDER_STRING];
};
extern breeder_pattern breedpats[BREEDER_PATTERNS];
extern int32_t current_number_of_breeder_patterns;

extern uint16_t breeder_signature[BOARD_CELLS];
extern int32_t breeder_first_index[65536];
extern int32_t BDBM[BOARD_CELLS];
extern int32_t BDWM[BOARD_CELLS];
extern int32_t highest_movenumber_in_pattern;
extern int32_t breeder_move_offset;
extern int32_t breeder_feeding;
extern int32_t breeder_trace;
extern int32_t breeder_suggestions_on;  // 1 at start

// Learning. The fed move is the game move about to be replayed; while
// feeding, the hits at its point are kept as snapshots (1 on the cells of
// each match) so that a new pattern does not repeat one.
constexpr int32_t BREEDER_SNAPSHOTS = 64;
extern uint8_t breeder_snapshots[BREEDER_SNAPSHOTS][BOARD_CELLS];
extern int32_t breeder_snapshot_count;
extern int32_t PHBN;                                    // the snapshot a new pattern repeated
extern uint8_t breeder_shown_snapshot[BOARD_CELLS];     // that snapshot, for the display
extern char breeder_labels[BOARD_CELLS];                // cell codes of a traced or shown pattern
extern int32_t breeder_fed_point, breeder_fed_colour;
extern int32_t breeder_fed_in_pattern;  // the last match holds the fed point as an 'E' cell
extern int32_t breeder_fed_offset;      // at that packed offset
extern int32_t breeder_game_number;

int32_t pack_offset(int32_t dx, int32_t dy);
// The anchor moved by the packed offset under symmetry 0-7; may lie outside
// the 421 cells (callers check).
int32_t transform_offset(int32_t anchor, int32_t packed, int32_t symmetry);
void neighbour_signature();
// 1 match, 0 no match, -1 the signature differs or a failing cell lies on the anchor.
int32_t breeder_pattern_hit(int32_t anchor, int32_t symmetry, int32_t pattern, int32_t colour_swap);
// F2 (with breeder_trace on).
void find_breeder_hits();
// 1 added; 0 when the statistics string has no room.
int32_t add_breeder_stat(int32_t pattern, int32_t role, int32_t packed, int32_t score);
void reset_breeder_thresholds();
// 10 + 10 ln(moves since the pattern's last stone changed), lower is sooner.
int32_t breeder_move_score(int32_t moves_since);

// Sorts the store by signature and sets breeder_first_index.
void sort_breeder_store();
// Puts a pattern into the store; empty on success, else why it was refused
// (the store is full, a string does not fit, more hit points than 20).
std::string add_breeder_pattern(const breeder_pattern& pattern);

// "breed.dat": the bytes of the store, and a checked reader that replaces
// the store only when the whole file holds (empty result), else says why.
std::string breedpats_bytes();
std::string read_breedpats(const std::string& bytes);
// Up to three new patterns around the fed move (its point and neighbours;
// a band more; grown towards stones, then a band), each dropped when it
// holds no stone, when a wider one holds 6 stones or more or no more cells
// than the one before, or when it repeats a match at the fed move; the
// store takes what fits. The number stored.
int32_t breed_new_pattern();
// Replays the record as it stands from its start with feeding on: before
// each move the hits, and while the store is empty new patterns.
void feed_breeder_game(int32_t game_number, const char* name);
// Pattern n around the centre of the board: its cell codes as labels, its
// averages in BDBM/BDWM.
void show_breeder_pattern(int32_t n);

// The file itself, by bare name; 1 when loaded (or saved).
int32_t load_breedpats();
int32_t save_breedpats();
