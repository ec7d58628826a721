// The position value for black and the evaluation of one candidate point.
//
// val_of_pos runs the safety board, the safety-scaled fans, the area boards
// and their pattern corrections, and answers black's area minus white's.
// ehm plays a black stone at a candidate, evaluates, records the side
// results the move chooser reads (area change, bad shape, the stone's
// safety, white's safety loss), adds a bonus for attacking threats whose
// best answers still leave black better off, and takes the stone back.
#pragma once
#include <cstdint>

#include "boards.h"
#include "options.h"

extern int32_t vop_lookahead_flag;  // set while val_of_pos runs inside a trial sequence
extern int32_t vop_stop_allowed;    // set by the move chooser: with stop_request, val_of_pos stops early
extern int32_t vop_count;           // val_of_pos calls so far

// One attacking threat of find_attack_threats: a white point and the black
// replies to try after it, in order.
constexpr int32_t MAX_ATTACK_THREATS = 4;
constexpr int32_t MAX_THREAT_REPLIES = 2 * BOARD_CELLS;  // near points plus two armies' liberties
struct attack_threat {
  int32_t point;
  int32_t reply_count;
  int32_t replies[MAX_THREAT_REPLIES];
};
extern attack_threat attack_threats[MAX_ATTACK_THREATS];  // the threats of the last find_attack_threats
extern int32_t attack_threat_count;                       // entries of attack_threats
extern const char* attack_threat_kind;                    // kind text of the last match, "" when none

// base 1 marks the position before any candidate; it goes on to
// makeavsafetyboard. Returns black's area minus white's.
int32_t val_of_pos(int32_t base);
// Value of black playing at point; the position is left as it was and
// try_point is -1 again.
int32_t ehm(int32_t point);
// Bonus >= 0 for the threats black's stone at point creates.
int32_t attacking_2ply_modulation(int32_t point);
// Weight of the first threat shape around black's stone at point (0: none);
// fills attack_threats.
int32_t find_attack_threats(int32_t point);
// Two-ply re-check of the move chooser: black plays point, threat reply is
// valued by try_threat_and_defence; the non-positive patch is added to
// FVMBD[point] or returned.
void eval_move_with_patch(int32_t point, int32_t reply);
int32_t move_patch_score(int32_t point, int32_t reply);

// The double-threat protection score of try_point into DTPS (step of val_of_pos).
void double_threat_protection_score();
