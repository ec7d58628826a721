// Definitions of the boards declared in evalboards.h.
#include "engine/evalboards.h"

// Gives the evaluation stages their shared storage, zeroed at program start. Each named half of a
// pair is a reference to one row, so a write through either name shows in both. The references
// keep the array type, so sizeof still yields the whole board when a stage clears or copies one.
uint8_t fan_board_pair[2][BOARD_CELLS];
uint8_t (&BFBD)[BOARD_CELLS] = fan_board_pair[0];
uint8_t (&WFBD)[BOARD_CELLS] = fan_board_pair[1];
uint8_t trial_eye_board_pair[2][BOARD_CELLS];
uint8_t (&TMBEBD)[BOARD_CELLS] = trial_eye_board_pair[0];
uint8_t (&TMWEBD)[BOARD_CELLS] = trial_eye_board_pair[1];
uint8_t u_eye_patch_pair[2][BOARD_CELLS];
uint8_t (&UBECBD)[BOARD_CELLS] = u_eye_patch_pair[0];
uint8_t (&UWECBD)[BOARD_CELLS] = u_eye_patch_pair[1];
uint8_t t_eye_patch_pair[2][BOARD_CELLS];
uint8_t (&TBECBD)[BOARD_CELLS] = t_eye_patch_pair[0];
uint8_t (&TWECBD)[BOARD_CELLS] = t_eye_patch_pair[1];
uint8_t u_eye_cand_pair[2][BOARD_CELLS];
uint8_t (&UBEBD)[BOARD_CELLS] = u_eye_cand_pair[0];
uint8_t (&UWEBD)[BOARD_CELLS] = u_eye_cand_pair[1];
uint8_t t_eye_cand_pair[2][BOARD_CELLS];
uint8_t (&TBEBD)[BOARD_CELLS] = t_eye_cand_pair[0];
uint8_t (&TWEBD)[BOARD_CELLS] = t_eye_cand_pair[1];
// Wider than the byte boards because these sums have no cap and would wrap at 256.
int32_t influence_pair[2][BOARD_CELLS];
int32_t (&BIBD)[BOARD_CELLS] = influence_pair[0];
int32_t (&WIBD)[BOARD_CELLS] = influence_pair[1];

uint8_t liberty_after_pair[2][BOARD_CELLS];
uint8_t (&BLH)[BOARD_CELLS] = liberty_after_pair[0];
uint8_t (&WLH)[BOARD_CELLS] = liberty_after_pair[1];
uint8_t dead_fan_pair[2][BOARD_CELLS];
uint8_t (&BDEADF)[BOARD_CELLS] = dead_fan_pair[0];
uint8_t (&WDEADF)[BOARD_CELLS] = dead_fan_pair[1];
int32_t DSPBD[BOARD_CELLS];
uint8_t SHDSP[BOARD_CELLS];
uint8_t TSJDSP[BOARD_CELLS];
uint8_t OSJKN[BOARD_CELLS];
uint8_t TSJKN[BOARD_CELLS];
uint8_t OSJDSP[BOARD_CELLS];
// Holds point numbers, which pass 255 on a full-size board, so a byte would not do.
int32_t sole_fan_stone[2][BOARD_CELLS];
uint8_t distance_pair[2][BOARD_CELLS];
uint8_t (&BDIST)[BOARD_CELLS] = distance_pair[0];
uint8_t (&WDIST)[BOARD_CELLS] = distance_pair[1];
uint8_t FFMBD[BOARD_CELLS];
// The value 255 marks a meeting of two groups, so no group may carry that number.
uint8_t fan_owner_pair[2][BOARD_CELLS];
uint8_t (&BGFBD)[BOARD_CELLS] = fan_owner_pair[0];
uint8_t (&WGFBD)[BOARD_CELLS] = fan_owner_pair[1];
uint8_t opponent_fan_pair[2][BOARD_CELLS];
uint8_t (&OPBFBD)[BOARD_CELLS] = opponent_fan_pair[0];
uint8_t (&OPWFBD)[BOARD_CELLS] = opponent_fan_pair[1];
uint8_t WSFW2P[BOARD_CELLS];
// score_both_sides ends by restoring black stones' values from its first pass, leaving each colour
// judged from its own side.
uint8_t AVSBD[BOARD_CELLS];
uint8_t GCBD[BOARD_CELLS];
uint8_t eye_fan_pair[2][BOARD_CELLS];
uint8_t (&BEF)[BOARD_CELLS] = eye_fan_pair[0];
uint8_t (&WEF)[BOARD_CELLS] = eye_fan_pair[1];
uint8_t WFS[BOARD_CELLS];
uint8_t WFSX[BOARD_CELLS];
// A 0 is ambiguous: a stone, or an empty point where WFS is 100.
uint8_t WFG[BOARD_CELLS];
uint8_t WFGX[BOARD_CELLS];

uint8_t EXF[BOARD_CELLS];
uint8_t saved_push_fan[BOARD_CELLS];
uint8_t B1ST[BOARD_CELLS];

uint8_t TSBD[BOARD_CELLS];
uint8_t USBD[BOARD_CELLS];
uint8_t BEWEP[BOARD_CELLS];
// Caps white's strict area: a value of 30 here holds WST to at most 70.
uint8_t BEBEP[BOARD_CELLS];
uint8_t FIGHT[BOARD_CELLS];

uint8_t THRASH[BOARD_CELLS];
uint8_t THICK[BOARD_CELLS];
uint8_t SAFTH[BOARD_CELLS];
uint8_t CHASE1[BOARD_CELLS];
uint8_t CHASE2[BOARD_CELLS];
uint8_t BFORCE[BOARD_CELLS];
uint8_t WFORCE[BOARD_CELLS];
uint8_t SZBD[BOARD_CELLS];
