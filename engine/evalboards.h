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

// ---- Fan copies of the average-safety stages ---------------------------------
extern uint8_t fan_before_push_pair[2][BOARD_CELLS]; // 0..100: fan boards before push damage
extern uint8_t (&BFFBD)[BOARD_CELLS];                // copy of BFBD
extern uint8_t (&WFFBD)[BOARD_CELLS];                // copy of WFBD
extern uint8_t fan_after_push_pair[2][BOARD_CELLS];  // 0..100: fan boards after push damage
extern uint8_t (&BFFPBD)[BOARD_CELLS];               // copy of BFBD
extern uint8_t (&WFFPBD)[BOARD_CELLS];               // copy of WFBD
extern uint8_t WEFW2[BOARD_CELLS];                   // 0..100: WFBD after the fan rebuild, before the second push damage

// ---- Eye boards, eye values and eye space ---------------------------------------
extern uint8_t go_first_eye_pair[2][BOARD_CELLS];    // go-first eye grades 0/40/60/80/100 on empty points
extern uint8_t (&UMBEBD)[BOARD_CELLS];               // colour 1
extern uint8_t (&UMWEBD)[BOARD_CELLS];               // colour 2
extern uint8_t TMBEP1[BOARD_CELLS];                  // UMBEBD - TMBEBD, 0 where the go-second grade is higher
extern uint8_t SEBD[BOARD_CELLS];                    // empty point: 2 enclosed, 1 nearly enclosed, 0 open
extern uint8_t NWFG[BOARD_CELLS];                    // 1 = black eye point spoiled by a false-eye finding (display)
extern uint8_t WCG[BOARD_CELLS];                     // empty point: white go-first eye summary 0/10/20/40/60/100
extern uint8_t EKILL[BOARD_CELLS];                   // empty point: 3 or 4 = killing point (empty neighbours), else 0
extern uint8_t ESB[BOARD_CELLS];                     // eye-graded point: own stones among its 8 neighbours, 0..8
extern uint8_t EKBD[BOARD_CELLS];                    // colour-1 patch point: shape marks (1 corner, 2 edge, 4 open), summed
extern uint8_t AESBD[BOARD_CELLS];                   // 20 on every stone of a compact-shaped army, else 0
extern uint8_t IPBD[BOARD_CELLS];                    // empty point off the first line: territory value 0..250
extern uint8_t CTW[BOARD_CELLS];                     // 0..100: white fan dilated by one orthogonal step (area boards)
extern uint8_t FETB[BOARD_CELLS];                    // work marks of a flood; all 0 between calls
extern uint8_t TMPBD[BOARD_CELLS];                   // work marks of the stage using it; cleared by that stage
extern int32_t GEC[BOARD_CELLS];                     // stone: its group's group_max_tmbebd; 0 elsewhere
extern int32_t saftrace;                             // switch: trace lines of the safety and eye stages (initial 0)
