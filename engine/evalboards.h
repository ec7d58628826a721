// Evaluation boards shared between the evaluation stages. Colour pairs keep
// colour 1's board first with colour 2's directly after it.
#pragma once
#include <cstdint>
#include "engine/boards.h"

extern uint8_t fan_board_pair[2][BOARD_CELLS];       // connection fans, 0..100
extern uint8_t (&BFBD)[BOARD_CELLS];                 // colour-1 fan board
extern uint8_t (&WFBD)[BOARD_CELLS];                 // colour-2 fan board
extern uint8_t trial_eye_board_pair[2][BOARD_CELLS]; // go-second eye grades 0..100
extern uint8_t (&TMBEBD)[BOARD_CELLS];  // colour 1
extern uint8_t (&TMWEBD)[BOARD_CELLS];  // colour 2
extern uint8_t u_eye_patch_pair[2][BOARD_CELLS];     // eye-patch numbers, go-first
extern uint8_t (&UBECBD)[BOARD_CELLS];  // colour 1
extern uint8_t (&UWECBD)[BOARD_CELLS];  // colour 2
extern uint8_t t_eye_patch_pair[2][BOARD_CELLS];     // eye-patch numbers, go-second
extern uint8_t (&TBECBD)[BOARD_CELLS];  // colour 1
extern uint8_t (&TWECBD)[BOARD_CELLS];  // colour 2
extern uint8_t u_eye_cand_pair[2][BOARD_CELLS];      // eye candidates 0/20, go-first
extern uint8_t (&UBEBD)[BOARD_CELLS];  // colour 1
extern uint8_t (&UWEBD)[BOARD_CELLS];  // colour 2
extern uint8_t t_eye_cand_pair[2][BOARD_CELLS];      // eye candidates 0/20, go-second
extern uint8_t (&TBEBD)[BOARD_CELLS];  // colour 1
extern uint8_t (&TWEBD)[BOARD_CELLS];  // colour 2
extern int32_t influence_pair[2][BOARD_CELLS];       // influence sums, uncapped
extern int32_t (&BIBD)[BOARD_CELLS];  // colour-1 influence
extern int32_t (&WIBD)[BOARD_CELLS];  // colour-2 influence

// ---- Connection fans and influence ------------------------------------------
extern uint8_t liberty_after_pair[2][BOARD_CELLS];   // empty point: liberties (low byte) of a stone played there; 0 on stones
extern uint8_t (&BLH)[BOARD_CELLS];                  // colour-1 stone
extern uint8_t (&WLH)[BOARD_CELLS];                  // colour-2 stone
extern uint8_t dead_fan_pair[2][BOARD_CELLS];        // 1 at a trial point whose own neighbour is dead in the ladder sense
extern uint8_t (&BDEADF)[BOARD_CELLS];  // colour-1 trial stones
extern uint8_t (&WDEADF)[BOARD_CELLS];  // colour-2 trial stones
extern int32_t DSPBD[BOARD_CELLS];                   // working cut point: army id of the stone opposite the open side; 0 elsewhere
extern uint8_t SHDSP[BOARD_CELLS];                   // 1 = point of a black diagonal shape with a white peep (shape flag)
extern uint8_t TSJDSP[BOARD_CELLS];                  // 1 = inside a black two-point-jump corner shape (shape flag)
extern uint8_t OSJKN[BOARD_CELLS];                   // 1 = weak point of a black jump plus knight's move (shape flag)
extern uint8_t TSJKN[BOARD_CELLS];                   // 1 = weak point of a black two-point jump plus knight's move (shape flag)
extern uint8_t OSJDSP[BOARD_CELLS];                  // 1 = centre or link point of three black diagonal stones (shape flag)
extern int32_t sole_fan_stone[2][BOARD_CELLS];       // per colour: the one stone whose fan reaches the point, 0 none or several
extern uint8_t distance_pair[2][BOARD_CELLS];        // 0..4: best distance template value of a colour's stones
extern uint8_t (&BDIST)[BOARD_CELLS];  // colour 1
extern uint8_t (&WDIST)[BOARD_CELLS];  // colour 2
extern uint8_t FFMBD[BOARD_CELLS];                   // 1 on stones whose fan was not stamped (TDDBD not 2)
extern uint8_t fan_owner_pair[2][BOARD_CELLS];       // group reached by a colour's fans; 0 none, 255 two groups meet
extern uint8_t (&BGFBD)[BOARD_CELLS];  // colour-1 fans
extern uint8_t (&WGFBD)[BOARD_CELLS];  // colour-2 fans
extern uint8_t opponent_fan_pair[2][BOARD_CELLS];    // 0..100: fans of stones counted for the other colour
extern uint8_t (&OPBFBD)[BOARD_CELLS];  // counted for colour 1
extern uint8_t (&OPWFBD)[BOARD_CELLS];  // counted for colour 2
extern uint8_t WSFW2P[BOARD_CELLS];                  // 0..100: white fans scaled by white safety
extern uint8_t AVSBD[BOARD_CELLS];                   // 0..100: average safety of a stone; 0 on empty points
extern uint8_t GCBD[BOARD_CELLS];                    // fan group number of a stone (colour-1 groups first); 0 elsewhere

// ---- Group connection list unit ---------------------------------------------
extern uint8_t eye_fan_pair[2][BOARD_CELLS];         // 0..100: copies of the fan boards taken by the eye-board stage
extern uint8_t (&BEF)[BOARD_CELLS];                  // copy of BFBD
extern uint8_t (&WEF)[BOARD_CELLS];                  // copy of WFBD
extern uint8_t WFS[BOARD_CELLS];                     // 0..100: WEF smoothed over empty neighbours
extern uint8_t WFSX[BOARD_CELLS];                    // 0..100 on empty points: largest WFS of the orthogonal neighbours
extern uint8_t WFG[BOARD_CELLS];                     // 100 - WFS on empty points; 0 on stones
extern uint8_t WFGX[BOARD_CELLS];                    // 100 - WFSX on empty points; 0 on stones

// ---- Push damage ----------------------------------------------------------------
extern uint8_t EXF[BOARD_CELLS];             // 0..100: credits of the current push_damage_all run
extern uint8_t saved_push_fan[BOARD_CELLS];  // 0..100: copy of a previous push run's fan board
extern uint8_t B1ST[BOARD_CELLS];            // 0..100 on empty points: protection level of black stones nearby

// ---- Average safety board and group safety -----------------------------------
extern uint8_t TSBD[BOARD_CELLS];   // 0..100 on stones: the group's go-second safety; 0 elsewhere
extern uint8_t USBD[BOARD_CELLS];   // 0..100 on stones: the group's go-first safety; 0 elsewhere
extern uint8_t BEWEP[BOARD_CELLS];  // 0..100: white eye-patch support summed over the eye levels
extern uint8_t BEBEP[BOARD_CELLS];  // 0..100: black eye-patch support summed over the eye levels
extern uint8_t FIGHT[BOARD_CELLS];  // 1 on the points of a group the neighbour passes changed

// ---- Safety boosts, thrash and chase values --------------------------------------
extern uint8_t THRASH[BOARD_CELLS];  // thrash value of each candidate point of the group last examined
extern uint8_t THICK[BOARD_CELLS];   // 0..100 on black stones: thickness weighted by group safety
extern uint8_t SAFTH[BOARD_CELLS];   // 0..100 on white stones: pressure of black thickness on the group
extern uint8_t CHASE1[BOARD_CELLS];  // at black army ids: liberties where a white stone starts a loose-ladder capture
extern uint8_t CHASE2[BOARD_CELLS];  // at black army ids: 100 when no defence escapes, else the fewest follow-ups
extern uint8_t BFORCE[BOARD_CELLS];  // console: black forcing points, the TSBD of the stone threatened
extern uint8_t WFORCE[BOARD_CELLS];  // console: white forcing points, the same
extern uint8_t SZBD[BOARD_CELLS];    // console: label 1.. of the small region a point belongs to, 0 none
