// Position hash keys and the transposition table shared by the readers.
#pragma once
#include <cstdint>

#include "boards.h"

// Loads the keys from "randfile.dat" (12 x 421 signed integers, one a line)
// and seeds the random generator with 1. Returns 1, or 0 when the file is
// missing or short: then every key is 0 and "failed to load randfile.dat"
// has gone to the alert sink.
int32_t load_randfile();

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
// The deepest entries of the table (20 at most) to the debug sink.
void tt_dump();
// Entry index of the table to the debug sink.
void tt_print_entry(int32_t index);
// The table's use, a character per ten entries, to the file "xx".
void tt_occupancy_map();

int32_t position_bit_get();  // the flag of the position, -1 when not stored
void position_bit_set(int32_t flag);
void army_status_store(int32_t point, int32_t colour, int32_t result);
int32_t army_status_probe(int32_t point, int32_t colour);  // result or -1

// ---- Life-and-death search -------------------------------------------------------
// A negamax alpha-beta search over the tsume zone (mode 4) with the table
// above, history counts, a node budget and an effort estimate. Scores seen
// from the target's side: 5000 alive, -9000 dead, 3000 mixed; anything else
// (1000 for an abandoned search) is no verdict.
constexpr int32_t MAX_SEARCH_PLIES = 50;        // plies below the root
constexpr int32_t MAX_SEARCH_MOVES = 50;        // move records per ply; more are dropped
constexpr int32_t MAX_TSUME_ZONE_SIZE = 20;     // a zone must stay below it
constexpr int32_t TZ_MAX_INTERNAL_EMPTIES = 12; // a zone with this many empties is refused
constexpr int32_t TOO_COMPLEX_SIZE = 200;

struct search_move_record {
  int32_t point;  // 0 pass
  int32_t order;
  int32_t score;  // -9999999 none
  char tag[4];    // leaf that scored it
  bool leaf_open;  // the leaf found the position after the move neither dead nor alive
};

extern int32_t search_mode;              // 0 test, 1 capture race, 2 candidate board, 4 tsume
extern int32_t tsume_window;             // mode 4: root window (-9000, 5000)
extern int32_t search_window;            // pass the narrowed window to children
extern int32_t tsume_zone_hints;         // table moves of another depth as hints in the zone
extern int32_t search_display;           // console search display
extern int32_t search_trace;             // write every line to "search.dat"
extern int32_t tsume_leaf_history;       // history terms in the leaf value
extern int32_t search_target;            // target point
extern int32_t search_target_colour;
extern int32_t search_attacker;
extern int32_t tne;                      // nodes evaluated by this search
extern int32_t deepest_actually_gone;
extern int32_t maxd;                     // requested depth, clamped to the ply arrays
extern int32_t search_effort_slack;
extern int32_t search_abort;
extern int32_t search_ply_colour[MAX_SEARCH_PLIES + 2];
extern search_move_record search_moves[MAX_SEARCH_PLIES + 2][MAX_SEARCH_MOVES];
extern int32_t search_move_count[MAX_SEARCH_PLIES + 2];
extern int32_t search_move_index[MAX_SEARCH_PLIES + 2];
extern int32_t search_excluded_point[MAX_SEARCH_PLIES + 2];
extern int32_t search_try_weight[MAX_SEARCH_PLIES + 2];
extern int32_t search_line_probability[MAX_SEARCH_PLIES + 2];

// Score of the root from first_colour's view; depth is clamped to
// 1..MAX_SEARCH_PLIES - 2.
int32_t search_position(int32_t point, int32_t first_colour, int32_t depth);
int32_t alphabetasearch(int32_t depth_from_root, int32_t depth_to_go, int32_t lower, int32_t upper);
int32_t evaluate_position(int32_t depth, int32_t end_flag, int32_t verdict);
int32_t generate_search_moves(int32_t depth, int32_t depth_to_go, int32_t hint);
void add_search_move(int32_t point, int32_t order, int32_t ply, int32_t index);
int32_t pick_next_move(int32_t ply, int32_t* point);
int64_t ets(int32_t depth);  // expected tree size; 64 bits, saturating

// ---- The search's own console display ------------------------------------------
// Switched on when the search goes past depth 33; with search_display each
// move scored there shows the tree (show_search_tree), and 'S' switches it off.
extern int32_t per_move_display;
// The rows of plies 1..plies: each ply's moves as "DEF :" (the target's side)
// or "ATK :", their order values ("guess  :"), their scores ("score  :") and
// the ply's ko point; then a key: 'Q' ends the program, 'S' ends the per-move
// display, any other key goes on.
void show_search_tree(int32_t plies, const char* text);
// Mode 2: the table's line from the root, a key wait after each stone, all
// taken back at the end.
void show_principal_variation(int32_t depth);

// 1 (and search_abort set) once 15001 ms or more have passed since the
// search began, with "[COM]Aborted %s after 15 seconds cos too slow! (tne=%d)\n".
int32_t search_time_check();
void search_take_back();  // the last stone played, when there is one
// The moves of plies 1..depth, as the search holds them, to "search.dat".
void trace_search_line(int32_t depth);
// The leaf value of the node of depth d from its mover's view (counts a node).
int32_t evaluate_for_mover(int32_t depth);
// Lists of the army ids of a group (GCBD numbers), 50 at most each.
constexpr int32_t GROUP_ARMY_LISTS = 4;
constexpr int32_t GROUP_ARMY_LIST_SIZE = 50;
extern int32_t search_army_list[GROUP_ARMY_LISTS][GROUP_ARMY_LIST_SIZE];
extern int32_t search_army_count[GROUP_ARMY_LISTS];
void reset_group_army_lists();
// The army ids of group into the next free list; its index, -1 when every
// list is taken.
int32_t collect_group_armies(int32_t group);
int32_t patbd_at(int32_t point);  // PATBD of a point, 0 off the cells

// ---- Tsume zones and weak-army verdicts ------------------------------------------
extern int32_t tsume_zone_points[BOARD_CELLS];  // zone points in zone order
extern int32_t size_of_tsume_zone;
extern int32_t empties_INSIDE_tsume_zone;
extern int32_t tsume_wall_points[BOARD_CELLS];  // a stone of each of the group's armies in the interior
extern int32_t tsume_wall_count;
extern int32_t wall_army_point;                 // a stone of the filled wall, 0 none
extern int32_t weakness_quotient;               // 0..100
extern int32_t too_complex_list[TOO_COMPLEX_SIZE];
extern int32_t tsume_attacker_two_eyes;         // find_two_eyes after the last decided alive search
extern uint8_t SFB[BOARD_CELLS];                // flood marks
extern uint8_t SFB2[BOARD_CELLS];               // the zone's interior
extern uint8_t SFB2A[BOARD_CELLS];              // visited marks of the first interior flood
extern uint8_t SRR[BOARD_CELLS];                // wall weakness of an 'S' or 'D' verdict, 101 none
extern int32_t HH10[BOARD_CELLS], HH100[BOARD_CELLS];      // HH / 10, HH / 100 after a search
extern int32_t HH1B10[BOARD_CELLS], HH1B100[BOARD_CELLS];  // the same for HH1B
extern int32_t HH1W10[BOARD_CELLS], HH1W100[BOARD_CELLS];  // the same for HH1W

// Runs the search for every army the zone builder can isolate and writes the
// verdicts into AVSBD, TSBD, USBD, SRDB and SRR. The position is restored.
// The argument is the safety run's and is not used.
void tsume_weak_armies(int32_t argument);
// 1 with the board replaced by the isolated problem around the group of
// group_board[point]; 0 with the position untouched.
int32_t build_tsume_zone(const uint8_t* group_board, int32_t point);
// Back to the position before the accepted zone: board, armies, stacks,
// hash and prisoners exactly.
void restore_tsume_zone();
void wall_weakness(int32_t target_colour);
void apply_tsume_verdict(int32_t score, int32_t point);
int32_t tsume_dead();
int32_t tsume_alive();
int32_t eye_candidate(int32_t point, int32_t colour);
int32_t find_two_eyes();
int32_t evaluate_tsume_leaf(int32_t point);  // -99: no move point
// The leaf value after a defender (attacker) stone at point, from that side's view.
int32_t defender_order(int32_t point);
int32_t attacker_order(int32_t point);
int32_t attacker_move_allowed(int32_t point);
int32_t defender_move_allowed(int32_t point);
int32_t find_too_complex(int32_t hash);
void add_too_complex(int32_t hash);
int32_t points_adjacent(int32_t a, int32_t b);
// The liberties, capped at 4, a stone of colour would have on the empty
// point as make_move counts them, found without playing it; -1 when the
// stone must be played to know, -2 (with joins_only) when it would join an
// army of its colour. The leaf evaluation's trial stones.
int32_t tsume_trial_libs(int32_t colour, int32_t point, int32_t joins_only);
// 1 when the history kept with each bonus (the reply rows' maxima and the
// column sums) equals a recount of the reply history.
int32_t tsume_history_consistent();
