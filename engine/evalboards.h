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

// ---- Area boards and score count ---------------------------------------------
extern uint8_t BAB[BOARD_CELLS];     // 0..100 on empty points: black area, strict; on stones (Chinese rules) the black fan
extern uint8_t B1A[BOARD_CELLS];     // 0..100 on empty points: black area, loose (100 minus white pressure)
extern uint8_t WAB[BOARD_CELLS];     // 0..100 on empty points: white area, loose; on stones (Chinese rules) the white fan
extern uint8_t WST[BOARD_CELLS];     // 0..100 on empty points: white area, strict
extern uint8_t BFONI[BOARD_CELLS];   // 0..100: black fan dilated into open empty points
extern uint8_t CPBD[BOARD_CELLS];    // on stones: twice the opponent's claim on the stone (Japanese counting), 0..200
extern uint8_t WCG2[BOARD_CELLS];    // 0..100 on empty points: white eye-support density from BEWEP
extern uint8_t AIP[BOARD_CELLS];     // 0..100 on empty points off the first line: IPBD around the point / 20
extern uint8_t WCG3[BOARD_CELLS];    // 0..100: max(WCG2, AIP, WSFW2P)
extern uint8_t BABBIM[BOARD_CELLS];  // copy of BAB taken after the spreading stage
extern uint8_t FEB[BOARD_CELLS];     // empty point: false-eye test counter (shape weights, +100 when the stones hold)
extern uint8_t NBAB[BOARD_CELLS];    // 0..100 on empty points: black area at risk in a fight (subtracted by the count)
extern uint8_t NWAB[BOARD_CELLS];    // 0..100 on empty points: white area at risk in a fight (subtracted by the count)
extern uint8_t BSS[BOARD_CELLS];     // empty point: black support sum 0..184 of the eight blocks around it
extern uint8_t WSS[BOARD_CELLS];     // empty point: white support sum 0..184
extern uint8_t BSS2[BOARD_CELLS];    // point with a positive BSS: mean of the 4th and 5th largest neighbour values
extern uint8_t WSS2[BOARD_CELLS];    // the same for WSS
extern uint8_t BABM[BOARD_CELLS];    // empty point: 0..100 support factor applied to B1A
extern uint8_t WABM[BOARD_CELLS];    // empty point: 0..100 support factor applied to WAB
extern uint8_t DBAB[BOARD_CELLS];    // 0/100: empty point white territory, stone owned by black (see make_ownership_marks)
extern uint8_t DWAB[BOARD_CELLS];    // 0/100: empty point black territory, stone owned by white
extern uint8_t MAA[BOARD_CELLS];     // final ownership: 0 none, 1 black, 2 white (console)
extern uint8_t UBA[BOARD_CELLS];     // BAB of the black pass of score_both_sides
extern uint8_t UWA[BOARD_CELLS];     // BAB of the white pass of score_both_sides
extern uint8_t score_black_safety[BOARD_CELLS];  // colour-1 stones: AVSBD kept by score_both_sides
extern uint8_t score_white_safety[BOARD_CELLS];  // colour-2 stones: AVSBD kept by score_both_sides
extern uint8_t B1AR[BOARD_CELLS];    // 1 where win_probability counted a black gain at diagnostic_prob_threshold
extern uint8_t B1ANR[BOARD_CELLS];   // 1 where it counted a black stone lost at that threshold

// ---- Position value and candidate evaluation ----------------------------------
extern uint8_t white_fan_when_here[8][BOARD_CELLS];  // [k][candidate]: WFBD at its neighbour nb_offsets[k]
extern uint8_t DTPS[BOARD_CELLS];    // candidate: double-threat protection score 0..200
extern uint8_t NAB[BOARD_CELLS];     // black area gained by the candidate: BAB - OBAB where positive, else 0
extern uint8_t DWF[BOARD_CELLS];     // white eye support lost: OWCG3 - WCG3 where positive, else 0
extern uint8_t NEB[BOARD_CELLS];     // black go-second eye gain (TMBEBD - OTMBEBD where positive) x DWF / 100
extern uint8_t BNDTPS[BOARD_CELLS];  // first two lines: NAB gains no other black stone touches (taken out of NAB)
extern uint8_t LBAC[BOARD_CELLS];    // NAB values seen around the examined points (display)
extern int32_t BME[BOARD_CELLS];     // BAB after the candidate minus BPBAB, -100..100
extern int32_t SHAPE[BOARD_CELLS];   // -10 at a candidate that made bad shape, else 0
extern uint8_t SWH[BOARD_CELLS];     // candidate: AVSBD of its stone after the move
extern uint8_t TSD[BOARD_CELLS];     // white stones: max(0, BPTS - TSBD), go-second safety lost
// Base copies taken by the candidate preparation before candidates are tried.
extern uint8_t BPBAB[BOARD_CELLS];   // BAB of the prepared position
extern uint8_t BPTS[BOARD_CELLS];    // TSBD of the prepared position
extern uint8_t OBAB[BOARD_CELLS];    // BAB of the prepared position, the double-threat score's base
extern uint8_t OTMBEBD[BOARD_CELLS]; // TMBEBD of the prepared position
extern uint8_t OWCG3[BOARD_CELLS];   // WCG3 of the prepared position
// Joseki label boards (stay empty until the joseki board is built).
extern uint8_t PBDT[BOARD_CELLS];       // 1 at FDT label points
extern uint8_t ndt_board[BOARD_CELLS];  // 1 at NDT label points
