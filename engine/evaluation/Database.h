// Shape database: a sorted table of 32-byte records keyed by the local hash
// of the stones in one region around an empty point, each saying how often
// expert players played at such a point (goodhits) and how often the same
// shape stood around a nearby point that was not played (badhits). Before
// every move choice make_shape_suggestions turns the best match of each empty
// point into its suggestion score PGBS and PSM = PGBS + 100.
//
// The table is read from "shape.blk" at engine start; the maintenance
// routines at the end build it from game records that a tool supplies.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "boards.h"
#include "evalboards.h"

// ---- Region types ----------------------------------------------------------
constexpr int32_t MAX_SHAPE_REGION_TYPES = 150;
constexpr int32_t SHAPE_MASK_SIZE = 150;  // (2r+1)^2 <= 121 characters and the zero

struct shape_region_type {
  int32_t radius;        // 1..5: the window is (2r+1) x (2r+1) around the point
  int32_t template_flag; // 1: the mask selects the cells; 0: the whole window
  int32_t edge_flag;     // 1: used only at points on the first line
  int32_t shape_number;  // 0..28: the base shape; seeds the hash
  int32_t orientation;   // 0..7: how a copy's mask was turned from its base
  char mask[SHAPE_MASK_SIZE];  // rows dy = -r..r top down, each dx = -r..r; 'x' region, '.' not
  const char* name;
};

extern shape_region_type shape_region_types[MAX_SHAPE_REGION_TYPES];
extern int32_t shape_region_count;  // 98 once built
constexpr int32_t SHAPE_NUMBERS = 29;

// Builds the 98 region types (engine start-up).
void init_shape_regions();
// 1 when the cell (dx, dy) of the window belongs to type t's region.
inline bool shape_region_cell(const shape_region_type& t, int dx, int dy) {
  const int w = 2 * t.radius + 1;
  return !t.template_flag || t.mask[(dy + t.radius) * w + dx + t.radius] == 'x';
}

// ---- Records -------------------------------------------------------------------
struct shape_record {
  int32_t local_hash;            // hash of the region, compared as unsigned; the sort key
  int32_t numhits;               // times seen at a played point while collecting
  int32_t movenumber;            // movenumber - 1 when first seen
  int32_t shape;                 // region type (0..97) under which it was first seen
  int32_t game;                  // record index in which it was first seen (0..32000)
  int32_t av_moves_till_played;  // mean moves between the region's newest stone and the play
  int32_t goodhits;              // times the shape stood around the played point
  int32_t badhits;               // times it stood around a nearby point not played
};
static_assert(sizeof(shape_record) == 32);

constexpr int32_t SHAPE_DB_MAX_SIZE = 95000;
constexpr int32_t SHAPE_RECORD_BYTES = 32;
extern shape_record shape_database[SHAPE_DB_MAX_SIZE];  // ascending unsigned local_hash, each once
extern int32_t size_of_shape_database;                  // records in use

// Reads "shape.blk" from the working folder. A missing or bad file (size not
// a whole number of records, more than SHAPE_DB_MAX_SIZE records, hashes not
// strictly ascending, a shape outside 0..97, negative goodhits or badhits)
// leaves the table empty with an alert that names the fault.
void load_shape_block();
// Reads records from bytes as they lie in "shape.blk". Returns 1 and fills
// the table, or 0 with an empty table and the fault in why.
int32_t load_shape_records(const unsigned char* bytes, size_t size, std::string* why);

// Record index of hash, or -1 with the insertion place left in
// shape_insert_place. All comparisons unsigned.
int32_t find_in_shape_database(uint32_t hash);
extern int32_t shape_insert_place;

// ---- Point boards ----------------------------------------------------------
extern uint8_t shape_paint_board[BOARD_CELLS];  // 'x' on the cells of the regions best_match chose so far
extern int32_t SDBAN[BOARD_CELLS];  // av_moves_till_played of the record matched at a point, 0 none
extern int32_t SDBNH[BOARD_CELLS];  // numhits of the record matched at a point, 0 none
extern int32_t SDBCO[BOARD_CELLS];  // unweighted score 0..100 of the record matched at a point
// NEAR, SSV, PGBS, PSM, SDB and SDBGN are declared with the evaluation boards.

extern int32_t num_empty_rivals;       // empty region cells near the point, left by make_local_hash
extern int32_t shape_best_orientation; // best orientation of the last make_local_hash
extern int32_t shape_newest_stone;     // largest MNBD among the region's stones (not on the point)
extern int32_t shape_colour_swap;      // 1: make_local_hash takes colour 1 as 2 and 2 as 1

// NEAR[p]: Chebyshev distance to the nearest other stone, 8 when none lies
// within 7.
void make_near_board();

// Local hash of the region of type t around p. legal is 1 when the region
// could be hashed: it lies on the board, holds at most 7 stones, an edge type
// sits on the first line and q (when not 0) is an empty cell of the region.
uint32_t make_local_hash(int32_t p, int32_t t, int32_t* legal, int32_t q);

// Suggestion score of a record: goodhits share in percent less 100 /
// rivals, floored at 0. A record with no hits at all scores 0 ("g_p_b = 0"
// goes to alert).
int32_t shape_record_score(const shape_record& r, int32_t rivals);
// Weight in percent of av_moves_till_played.
int32_t shape_age_weight(int32_t av_moves);

// Record of the best and largest region chain around empty point p, or -1.
int32_t best_match(int32_t p);
// Fills PGBS, PSM and the SDB boards (called by candidate preparation).
void make_shape_suggestions();
// invalidate_shape_suggestions is declared and defined with the shape boards
// (evalboards.h): the game record calls it.

// ---- Maintenance ----------------------------------------------------------------
// One move of a game record: colour 1 or 2, point 0 a pass.
struct shape_game_move {
  int32_t colour;
  int32_t point;
};

// Where build_shape_database gets its games. set_up(i, moves, why) clears
// the board, places record i's set-up stones, calls initplay and lists the
// record's moves; it answers false (with why) when the record cannot be
// read. The board size is set by the caller.
struct shape_game_source {
  int32_t count = 0;
  std::function<bool(int32_t index, std::vector<shape_game_move>& moves, std::string& why)> set_up;
};

struct shape_build_report {
  int32_t games_read = 0;        // records replayed
  int32_t games_ended_early = 0; // records a refused move or engine limit cut short
  int32_t table_full_alerts = 0; // shapes dropped because the table was full
  int32_t collected = 0;         // records after collection
  int32_t kept = 0;              // records after remove_low_hitters
  std::vector<std::string> notes;  // one line per record that could not be read or was cut short
};

// Builds the table for shape numbers first..last from the source, each
// number on its own, and writes one dump per number (write_shape_dat). The
// report, when given, gathers what happened.
void build_shape_database(const shape_game_source& source, int32_t first, int32_t last, int32_t minimum,
                          shape_build_report* report);
// Counts hash under type t: a new record, or one more hit with the running
// mean of elapsed (moves x 100) in av_moves_till_played.
void add_to_shape_database(uint32_t hash, int32_t t, int32_t game, int32_t elapsed);
// Drops the records with fewer than minimum numhits, keeping the order.
void remove_low_hitters(int32_t minimum);
// Writes the text dump "xx%03d.dat" of shape number n ("shape.dat" for -1)
// in the working folder. Returns 1, or 0 when the file cannot be written.
int32_t write_shape_dat(int32_t n);
