// Sente and response boards. After a candidate has been evaluated the move
// chooser asks two questions of the position: does the move make new
// threats against white (sente), and what threats against black does it
// leave white? calc_current_sente builds black's threat board SENTEP and,
// through make_response_boards, white's threat board RSP; both are compared
// with the base copies OSENTE and ORSP, taken once before any candidate, and
// reduced to sente_total and sente_response_value. new_stone_safety gives the
// chooser a safety for the candidate's stone from its liberties and a few
// local shapes.
//
// All three read the evaluation boards of the position as it was last
// evaluated (fans, areas, safeties, ladder statuses). Every trial stone is
// taken back: the position, hash and armies are left as they were found.
#pragma once
#include <cstdint>

extern int32_t sente_total;           // last result of calc_current_sente
extern int32_t sente_response_value;  // response value of the move just examined

// Rebuilds SENTEP, NSENTE, TSM, ESBD (and OSR at move_point when it is a
// point) and the response boards; returns sente_total. Below Play Level 20 it
// clears SENTEP, NSENTE, ESBD and TSM, sets sente_response_value to 0 and
// returns 0. Black's push damage raises BFBD on the way.
int32_t calc_current_sente(int32_t move_point);

// RSP, RES and RNSP from white's fans, black's area and the black armies
// white can catch; RTSM cleared; sets sente_response_value.
void make_response_boards(int32_t move_point);

// Safety 0..100 of a black stone at the empty point: 100 at a CSB point,
// else AVSBD[point] (the candidate's safety, still on the board) scaled by a
// value from the stone's liberties, an escape test and the shape tests. 0
// when the point is not an empty board point. May mark ESH.
int32_t new_stone_safety(int32_t point);
