// Evaluation boards shared between the evaluation stages. Colour pairs keep
// colour 1's board first with colour 2's directly after it.
#pragma once
#include <cstdint>
#include "boards.h"

extern uint8_t fan_board_pair[2][BOARD_CELLS];       // connection fans, 0..100
extern uint8_t (&BFBD)[BOARD_CELLS];                 // colour-1 fan board
extern uint8_t (&WFBD)[BOARD_CELLS];                 // colour-2 fan board
extern uint8_t trial_eye_board_pair[2][BOARD_CELLS]; // go-second eye grades 0..100
extern uint8_t (&TMBEBD)[BOARD_CELLS];
extern uint8_t (&TMWEBD)[BOARD_CELLS];
extern uint8_t u_eye_patch_pair[2][BOARD_CELLS];     // eye-patch numbers, go-first
extern uint8_t (&UBECBD)[BOARD_CELLS];
extern uint8_t (&UWECBD)[BOARD_CELLS];
extern uint8_t t_eye_patch_pair[2][BOARD_CELLS];     // eye-patch numbers, go-second
extern uint8_t (&TBECBD)[BOARD_CELLS];
extern uint8_t (&TWECBD)[BOARD_CELLS];
extern uint8_t u_eye_cand_pair[2][BOARD_CELLS];      // eye candidates 0/20, go-first
extern uint8_t (&UBEBD)[BOARD_CELLS];
extern uint8_t (&UWEBD)[BOARD_CELLS];
extern uint8_t t_eye_cand_pair[2][BOARD_CELLS];      // eye candidates 0/20, go-second
extern uint8_t (&TBEBD)[BOARD_CELLS];
extern uint8_t (&TWEBD)[BOARD_CELLS];
extern int32_t influence_pair[2][BOARD_CELLS];       // influence sums, uncapped
extern int32_t (&BIBD)[BOARD_CELLS];
extern int32_t (&WIBD)[BOARD_CELLS];
