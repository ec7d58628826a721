// Definitions of the boards declared in evalboards.h.
#include "evalboards.h"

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
int32_t influence_pair[2][BOARD_CELLS];
int32_t (&BIBD)[BOARD_CELLS] = influence_pair[0];
int32_t (&WIBD)[BOARD_CELLS] = influence_pair[1];
