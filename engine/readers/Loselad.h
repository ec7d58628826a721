// Loose-ladder reader: the ladder question with a wider move choice. The
// defender may also play any point the plain ladder touched (the slime) or
// pass at two liberties; the attacker may also save his own stones in atari,
// capture defender stones that threaten them, and play the liberties of his
// armies with two liberties. An explicit-stack AND/OR search bounded by a
// tree-size estimate, a depth limit and its stack; good moves are kept as
// ladder entries of the transposition table and tried first next time.
// Leaves the position exactly as it found it; colour 1 never relies on
// winning a ko.
#pragma once
#include <cstdint>

#include "boards.h"

// ---- Search stack -------------------------------------------------------------
// Attacker moves judged at an index of 100 or more end their line, so no
// reachable read needs more than about 100 + 3 full candidate segments of the
// stack and about 55 levels, whatever maxlooseladdepth says; the sizes below
// leave room, and a push that would not fit decides its node as an escape.
constexpr int LL_STACK_SIZE = 4096;        // cells of ll_moves / ll_results
constexpr int LL_LEVELS = 128;             // levels 0..127 (0 = the position before the first move)
constexpr int LL_BUFFER_SIZE = 800;        // candidate buffer; at most 799 entries are used
constexpr int32_t LL_CANDIDATE_INDEX_LIMIT = 100;  // attacker moves at this stack index or beyond escape
constexpr int32_t LL_PASS = -1;            // a pass in a candidate list
constexpr int32_t LL_TERMINATOR = 1;       // ends every segment

extern int32_t ll_moves[LL_STACK_SIZE];    // candidate points (-1 pass), one segment per level
extern int32_t ll_results[LL_STACK_SIZE];  // per candidate: 0 unknown, 1 captured, 2 escapes
extern int32_t ll_level;                    // current level
extern uint8_t ll_mover[LL_LEVELS];         // per level: colour that moves there
extern int32_t ll_cursor[LL_LEVELS];        // per level: index of the candidate being tried
extern int32_t ll_level_start[LL_LEVELS];   // per level: index of its first candidate
extern int32_t ll_level_end[LL_LEVELS];     // per level: index of its last candidate
extern int32_t ll_branching[LL_LEVELS];     // per level: number of candidates
extern int32_t ll_top;                      // next free index of ll_moves
extern int32_t ll_done;                     // the current level is decided
extern int32_t ll_value;                    // decided value handed to the level above
extern int32_t ll_max_level;                // deepest level of this read

extern int32_t ll_cand_point[LL_BUFFER_SIZE];  // generator output: points (-1 pass)
extern int32_t ll_cand_order[LL_BUFFER_SIZE];  // their order values, highest tried first
extern int32_t ll_cand_count;                  // entries in the buffer

// ---- Options -----------------------------------------------------------------
extern int32_t maxbush;            // tree-size limit, 14000
extern int32_t maxlooseladdepth;   // depth limit, 100
extern int32_t restricted_ll;      // 1: reads deeper than 3 levels, or off the first attacker move, escape
extern int32_t ll_hash_hints;      // 1: moves remembered in the table are tried first

// 1 captured, 2 escapes for the army at seed with whonext to move.
int32_t loose_ladder(int32_t seed, int32_t whonext);

// Results of ll_expand.
constexpr int32_t LL_NO_CANDIDATE = 0;
constexpr int32_t LL_PUSHED = 1;
constexpr int32_t LL_LADDER_CAPTURES = 2;  // attacker to move and the plain ladder already captures
constexpr int32_t LL_NO_ROOM = 3;          // the level would not fit: the node counts as an escape
int32_t ll_expand();

// Candidate generators: fill the buffer, return its count; ll_chase_moves
// returns -1 when the plain ladder captures.
int32_t ll_escape_moves();
int32_t ll_chase_moves();
// Order of a defender stone at point, or -1 when it would have no liberty.
int32_t ll_escape_order(int32_t point);
int32_t ll_move_order(int32_t point, int32_t seed);
int32_t ll_liberty_score(int32_t point, int32_t colour);

int32_t loose_ladder_step();           // 1 when a level was pushed, 0 when the level is decided
int32_t ll_judge_chase_move(int32_t p);   // verdict after an attacker stone at p
int32_t ll_judge_escape_move(int32_t p);  // verdict after a defender stone at p
int32_t ll_bush_exceeded();             // the tree-size estimate reaches maxbush
// 100 + the most liberties an extension of the army at point reaches - its liberties.
int32_t ll_escape_potential(int32_t point);
