// Evaluation boards shared between the evaluation stages. Colour pairs keep
// colour 1's board first with colour 2's directly after it.
#pragma once
#include <cstddef>
#include <cstdint>
#include "boards.h"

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
// Adds (sign 1) or removes (sign -1) the influence of one stone; the
// armies call it for every stone change while influence_tracking is set.
void update_influence(int32_t colour, int32_t point, int32_t sign);
// The 7x7 influence template of a stone at column x, row y (which may lie off
// the board, for the mirror images at the edges) added or removed, clipped
// to the board.
void stamp_influence(int32_t colour, int32_t x, int32_t y, int32_t sign);
// Influence of a stone at stone on point, its edge mirrors included.
int32_t influence_at(int32_t stone, int32_t point);
// BIBD/WIBD from the stones alone.
void rebuild_influence();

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

// ---- Hand-coded local shapes (Localshape.cpp) ------------------------------------
extern uint8_t COMP[BOARD_CELLS];  // 1 at the key point of a shape a move there completes
extern int32_t BBBD[BOARD_CELLS];  // move adjustment in percent, -50..+80; the chooser scales by (100 + BBBD) / 100
extern int32_t BTBD[BOARD_CELLS];  // point a shape prefers to this one, 0 none
extern int32_t BABD[BOARD_CELLS];  // value added to the candidate at this point
extern uint8_t BPS[BOARD_CELLS];   // 0..100 on colour-1 stones: shape floor of the group's go-second safety
extern uint8_t PATD[BOARD_CELLS];  // 0..100: shape cap of the group's go-second safety; 100 none
extern uint8_t PDT[BOARD_CELLS];   // 1 on pointless points (own eyes), mark_pointless_points

// ---- Boards of the move chooser and its stages, and boards that stay zero ----
// BCG, GOTE, LOWAB, WABA, FUS, SCOREB and RTSM stay zero: no stage of this engine
// fills them (the routines that would are not part of it), but the size
// change clears them, the console's named-board table shows them and the
// score information reads SCOREB, so they keep their cells here. RTSM is
// cleared with the response boards of the sente stage, FUS by the joseki
// board before it reads it, and nothing else writes either.
// Every other board below is written by its stage.
extern uint8_t BCG[BOARD_CELLS];         // stays zero (see above)
extern int32_t BIAS[BOARD_CELLS];        // joseki bias of a point (Label), 0 where no joseki move is
extern uint8_t BSE[BOARD_CELLS];         // 1 where a joseki or a shape suggestion lets a bad shape be
extern uint8_t BSHAPE[BOARD_CELLS];      // 1 on the points of a bad shape (Badshape)
extern uint8_t BWGC[BOARD_CELLS];        // base copy of the group board
extern uint8_t BWSF[BOARD_CELLS];        // base copy of the safety board
// BWSF and BWGC to 0, base_evaluation_valid cleared.
void clear_base_evaluation_copies();
extern int32_t DTPF[BOARD_CELLS];        // double-threat factor in percent
extern int32_t FVMBD[BOARD_CELLS];       // evaluated value of each candidate
extern uint8_t FVMBDM[BOARD_CELLS];      // adjustments made: 1 shape, 2 double threat, 8 tie-break
extern uint8_t GCS[BOARD_CELLS];         // fan group of a stone as the searches see it
extern uint8_t GOTE[BOARD_CELLS];        // stays zero (see above)
extern int32_t JCP[BOARD_CELLS];         // joseki continuation penalty subtracted from FVMBD (Label)
extern int32_t JOS[BOARD_CELLS];         // value of the best joseki move at a point (Label)
extern uint8_t LOWAB[BOARD_CELLS];       // stays zero (see above)
extern uint8_t NSENTE[BOARD_CELLS];      // SENTEP - OSENTE where positive: new threats
extern int32_t PATBD[BOARD_CELLS];       // pattern value of each candidate
extern uint8_t PGBS[BOARD_CELLS];        // shape suggestion score 0..100 of an empty point (Database)
extern uint8_t PSM[BOARD_CELLS];         // PGBS + 100 on empty points, 0 elsewhere
// Point -1 clears SSV everywhere, 0 nothing, any other point clears SSV
// within 4 columns and 4 rows of it; the game record calls it when stones
// change.
void invalidate_shape_suggestions(int32_t point);
extern uint8_t SCOREB[BOARD_CELLS];      // score marks of score information type 3 (1 black, 2 white territory, 9 show the stone); nothing fills it
extern int32_t SDBGN[BOARD_CELLS];       // shape database group number of a point, 0..32000
extern uint8_t TMBD[BOARD_CELLS];        // candidate marks of the move chooser
extern int32_t VSW[BOARD_CELLS];         // value of a candidate move; the sanity check wants at most 30000
extern uint8_t WABA[BOARD_CELLS];        // stays zero (see above)
extern uint8_t TRIED[BOARD_CELLS];       // candidates already tried
extern int32_t PSBD[BOARD_CELLS];        // candidate values of the search's candidate mode
extern uint8_t TZDB[BOARD_CELLS];        // tsume zone: 1 a zone point, 2 an added outside point, 0 not in the zone
extern uint8_t SENTEP[BOARD_CELLS];      // black's threat value on each point
extern uint8_t TPT[BOARD_CELLS];         // 1 at every two-ply threat point
extern uint8_t RSP[BOARD_CELLS];         // white's threat value on each point (response needed)
extern int32_t FSV[BOARD_CELLS];         // sente bonus added to FVMBD
extern int32_t FVIKT[BOARD_CELLS];       // value of the candidate as a ko threat

extern uint8_t ESBD[BOARD_CELLS];        // threat value from white stones that die when black moves first, and from short-of-liberty black stones that white can capture
extern uint8_t NEAR[BOARD_CELLS];        // Chebyshev distance 1..7 to the nearest other stone, 8 none within 7
extern uint8_t OSENTE[BOARD_CELLS];      // copy of SENTEP after the sente stage
extern uint8_t TDTPS[BOARD_CELLS];       // double-threat value kept from the prestat records (Prepare)
extern int32_t PRS[BOARD_CELLS];         // stored value, grown by 5% every search it stays valid
extern uint8_t SRDB[BOARD_CELLS];        // life-and-death verdict letter of a stone: 'A', 'S', 'D' or 'X'

extern int32_t JNB[BOARD_CELLS];         // number of the joseki pattern whose move JOS holds (Label)
extern int32_t SENTEV[BOARD_CELLS];      // sente value of the candidate
extern uint8_t SSV[BOARD_CELLS];         // shape suggestion still valid; only ever cleared
extern uint8_t SWI[BOARD_CELLS];         // used to detect new threat points cheaply
extern uint8_t AFB[BOARD_CELLS];         // first-line points next to a second-line stone of the tsume group
extern uint8_t BPPGH[BOARD_CELLS];       // breeder: colour 1's best suggestion value (F2)
extern uint8_t BRZ[BOARD_CELLS];         // colour-1 reach value of an empty point
extern uint8_t FET[BOARD_CELLS];         // rethink marks (forced tries)
extern int32_t FRSV[BOARD_CELLS];        // response-sente bonus
extern int32_t FUS[BOARD_CELLS];         // stays zero (see above); the joseki bias reads it
extern int32_t LGS[BOARD_CELLS];         // BIAS + PATBD: the order candidates are taken in
extern uint8_t MBT[BOARD_CELLS];         // stones the life-and-death stage has handled in this pass
extern uint8_t ME2[BOARD_CELLS];         // moves the two-ply re-check examined
extern uint8_t SENTEPR[BOARD_CELLS];     // new stone's safety weighing the sente value
extern uint8_t TSM[BOARD_CELLS];         // 1 on the point with the largest local sum of new threats and on its 20 nearest neighbours
extern int32_t AVMBD[BOARD_CELLS];       // what ehm returned

extern uint8_t CBJ[BOARD_CELLS];         // 1 on the points a matched joseki pattern covers (Label)
extern int32_t NTF[BOARD_CELLS];         // no-tenuki measure
extern int32_t OSR[BOARD_CELLS];         // move point: liberty of a white army in atari it threatens (white's answer), 0 none
extern int32_t PATR[BOARD_CELLS];        // rank by PATBD, 1 = highest
extern float PWB[BOARD_CELLS];           // win probability after the trial move
extern uint8_t RES[BOARD_CELLS];         // white's capturing threats against short-of-liberty black armies
extern uint8_t RNSP[BOARD_CELLS];        // ORSP - RSP where positive: white threats the candidate removed
extern uint8_t RTSM[BOARD_CELLS];        // cleared with the response boards; nothing else writes it
extern uint8_t SDB[BOARD_CELLS];         // shape + 1, 0 when none
extern uint8_t SWB[BOARD_CELLS];         // the tsume zone wall to be filled (bits: 1, 4 diagonal/orthogonal to an added point; 2, 8 to a group stone)
extern int32_t TSPLIT[BOARD_CELLS];      // material gain of each tied best move
extern int32_t USENTE[BOARD_CELLS];      // unweighed sente value
extern int32_t WME[BOARD_CELLS];         // BAB - BWBAB: colour-1 area change since the base evaluation
extern uint8_t WRZ[BOARD_CELLS];         // colour-2 reach value of an empty point
extern uint8_t BBE[BOARD_CELLS];         // UMBEBD - TMBEBD on empty points (8-bit difference)
extern int32_t BREED[BOARD_CELLS];       // breeder: number + 1 of the last pattern that hit
extern uint8_t BWBAB[BOARD_CELLS];       // base evaluation: BAB
extern uint8_t CIWL[BOARD_CELLS];        // certainty reported with PWB
extern uint8_t CLHBD[BOARD_CELLS];       // 1 on or next to a UBEBD point, and on 3-3 points
extern uint8_t CSB[BOARD_CELLS];         // 1 at joseki points that are certainly sente
extern uint8_t ESH[BOARD_CELLS];         // shape marks (1, 2, 3) of new_stone_safety
extern uint8_t FAB[BOARD_CELLS];         // 1 on liberties that keep a strong enemy army short (value at least 2)
extern uint8_t MTMBD[BOARD_CELLS];       // the manual try-move board
extern uint8_t MXSF[BOARD_CELLS];        // highest AVSBD seen after a trial move elsewhere
extern uint8_t NHH[BOARD_CELLS];         // breeder: hits at the point
extern int32_t PATBM[BOARD_CELLS];       // display: bits of the pattern terms that applied
extern uint8_t WBE[BOARD_CELLS];         // UMWEBD - TMWEBD on empty points (8-bit difference)

// ---- Fan store (allocated by M_go.cpp's engine_init) ----------------------------
// Fan store of 50740 bytes, allocated by engine_init (or the first fan
// layout) and freed by the shutdown command.
extern uint8_t* fan_buffer;
// Allocator of the fan store; tests replace it to see a failed allocation.
extern void* (*fan_buffer_calloc)(size_t count, size_t size);

