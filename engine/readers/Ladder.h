// Ladder reader: is an army short of liberties captured by a ladder-like
// chase? The attacker keeps it in atari (or at two liberties), the defender
// extends on its liberties or captures an attacking stone. The search is a
// depth-first AND/OR walk over an explicit stack of candidate segments; stones
// go down with make_move and come up with take_back, so the position is left
// exactly as it was found. Colour 1 never relies on winning a ko.
#pragma once
#include <cstddef>
#include <cstdint>

#include "boards.h"

// Reader answers.
constexpr int32_t LADDER_CAPTURED = 1;
constexpr int32_t LADDER_ESCAPES = 2;

// ---- Search stack -------------------------------------------------------------
constexpr int LADDER_STACK_SIZE = 2504;   // cells of ladder_moves / ladder_results
constexpr int LADDER_STACK_LIMIT = 2500;  // a level may not reach this index
constexpr int LADDER_LEVELS = 180;        // levels 1..179 (the root is 1)
constexpr int32_t LADDER_TERMINATOR = 1;  // ends every segment; a frame point, never a move

extern int32_t ladder_moves[LADDER_STACK_SIZE];    // candidate points, one segment per open level
extern int32_t ladder_results[LADDER_STACK_SIZE];  // per candidate: 0 unknown, 1 captured, 2 escapes
extern int32_t ladder_level;                        // current level, 1 = root, 0 = idle
extern int32_t ladder_cursor[LADDER_LEVELS];        // per level: index of the candidate being tried
extern int32_t ladder_level_start[LADDER_LEVELS];   // per level: index of its first candidate
extern int32_t ladder_level_end[LADDER_LEVELS];     // per level: index of its last candidate
extern uint8_t ladder_mover[LADDER_LEVELS];         // per level: colour to move
extern int32_t ladder_top;                          // next free index of ladder_moves
extern int32_t ladder_done;                         // the current level is decided
extern int32_t ladder_value;                        // decided value handed to the level above
extern int32_t ladder_extra_move;                   // capture point for the next defender level, 0 none
extern int32_t ladderdepth;                         // deepest level reached in this call

// ---- Slime: the points a plain read touched ----------------------------------
extern int32_t SLIME[BOARD_CELLS];         // slime_generation when the point is on slime_list
extern int32_t slime_generation;           // 1..STAMP_LIMIT
extern int32_t slime_list[BOARD_CELLS + 1];  // touched points from index 1
extern int32_t slime_count;                // entries of slime_list
extern int32_t ladder_army_stamp_board[BOARD_CELLS];  // ladder_army_generation on armies extend_slime visited
extern int32_t ladder_army_generation;     // 1..STAMP_LIMIT

// ---- Results -----------------------------------------------------------------
extern uint8_t UDDBD[BOARD_CELLS];  // on stones: 1 captured / 2 escapes with the army's own side first; 0 elsewhere
extern uint8_t TDDBD[BOARD_CELLS];  // on stones: the same with the opponent first
extern uint8_t DSBD[BOARD_CELLS];   // 1 on stones that count as escaping (next to the trial stone)

// ---- Switches ----------------------------------------------------------------
extern int32_t ladder_ko_test_all;  // 0: only a white army in atari is tested for a ko capture
extern int32_t ladder_info;         // console trace with a key wait at every node
extern int32_t use_loose_ladders;   // mdb re-reads escapes with loose_ladder
extern int32_t slime_on;            // lookahead collects slime_list

// 1 captured, 2 escapes for the army at seed with whonext to move.
int32_t lookahead(int32_t seed, int32_t whonext);

// While a scope is open, lookahead keeps the answers of its reads and gives
// a read it has made before its kept answer. A read is known by the stones
// put down since the scope opened (colour and point, in order), ko_point, the
// seed and whonext: from one starting position the same stones give the same
// position, armies and stacks, so the read would repeat itself. Only while
// the position changes by make_move and take_back alone may a scope stay
// open (the safety board and storefanall hold one). Reads that collect
// slime, trace, or send stage texts are always made.
struct LadderMemoScope {
  LadderMemoScope();
  ~LadderMemoScope();
  LadderMemoScope(const LadderMemoScope&) = delete;
  LadderMemoScope& operator=(const LadderMemoScope&) = delete;
};
extern int32_t use_ladder_memo;      // switch (initial 1): 0 makes every read in full
extern int32_t use_quiet_ladder_steps;  // switch (initial 1): 0 plays every defender stone
extern int32_t ladder_memo_check;    // 1: a kept answer is read again in full and compared
extern int64_t ladder_memo_hits;     // kept answers given (counts up; tests read it)
extern int64_t ladder_memo_mismatches;  // kept answers that a full read contradicted
// Ladder status of every army into UDDBD/TDDBD, then the double-atari pass.
void mdb();

// Slime collection; nothing while slime_on is 0.
void extend_slime(int32_t point);
// Adds the empty diagonal neighbours of the army at point to slime_list.
void extend_slime_diagonals(int32_t point);
void clear_slime();  // clears SLIME

// 1 when some enemy army in atari touches both the army at a and the army at b.
int32_t shared_atari_army(int32_t a, int32_t b);

// Writes format into out (size bytes, always terminated when size > 0) with
// each "%d" replaced by the next of the count values, as snprintf would with
// a format of plain text and "%d" only; returns the length the whole text
// needs. The ladder's stage texts are made with it.
size_t format_decimals(char* out, size_t size, const char* format, const int32_t* values, int count);

// Steps of lookahead, exposed for the loose-ladder reader and for tests.
int32_t ladder_forward();          // one step at the current level; 1 when a level was opened
int32_t handlefriend(int32_t p);   // verdict after a defender stone at p: 0, 1 or 2
int32_t handleenemy(int32_t p);    // verdict after an attacker stone at p: 0, 1 or 2
