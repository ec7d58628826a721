// Boards and values of the move choice: the best-move routine, the candidate
// preparation and the move chooser loop. The engine always thinks for colour
// 1 here; bestmove swaps the position around the search for colour 2.
#pragma once
#include <cstdint>

#include "boards.h"

// ---- Best move -----------------------------------------------------------------
extern int32_t pass_threshold;            // lowest value a chosen move needs not to become a pass
extern int32_t level_adjustment;          // level change the chooser proposes (-10, -5 or 0)
extern int32_t level_adjust_count;        // consecutive moves with a non-negative adjustment
extern int32_t try_list[BOARD_CELLS];     // listed tries in order, ended by -1
extern int32_t try_count;                 // entries of try_list before the -1

// ---- Candidate preparation -------------------------------------------------------
// The memory of the previous evaluation of a point; valid while its
// neighbourhood is unchanged.
struct prestat_record {
  uint8_t status;          // 1 = valid
  int32_t move_number;     // movenumber when the value was stored
  int32_t value;           // stored value, before the no-tenuki factor
  int32_t sente_value;     // unweighed sente value of that evaluation
  int32_t sente_bonus;     // the sente bonus added then
  int32_t tdtps;           // TDTPS of that evaluation
  int32_t dtps;            // never written; stays 0
  int32_t stone_sum;       // cell values of the eight neighbours (1 and 2; frame not counted)
  uint8_t pc;              // shown by the board display; never written
  uint8_t bf[8];           // BFBD of the eight neighbours
  uint8_t wf[8];           // WFBD of the eight neighbours
  uint8_t beye[8];         // UMBEBD + TMBEBD of the eight neighbours
  uint8_t weye[8];         // TMWEBD + UMWEBD of the eight neighbours
  int32_t bi;              // BIBD summed over the eight neighbours
  int32_t wi;              // WIBD summed over the eight neighbours
  uint8_t safety[8];       // USBD + TSBD of the eight neighbours
  uint8_t swh;             // SWH of that evaluation
};
extern prestat_record prestat[BOARD_CELLS];  // one record per point
// Clears SSV and every prestat record's status; tag names the caller. The
// game record calls it when the position changes behind the search's back.
void invalidate_prevals(const char* tag);
// Every prestat record unmarked (status 0).
void clear_prestat_status();

extern int32_t PATRD[BOARD_CELLS];   // PATR below 100, else 0
extern uint8_t TGBD[BOARD_CELLS];    // 100 where UBEBD is set and BAB below 50
extern uint8_t PBA[BOARD_CELLS];     // 1 on empty points without a colour-2 orthogonal neighbour
extern uint8_t PWA[BOARD_CELLS];     // 1 on empty points without a colour-1 orthogonal neighbour
extern uint8_t BOLBD[BOARD_CELLS];   // copy of BGFBD (255: two groups' fans meet)
extern uint8_t WOLBD[BOARD_CELLS];   // copy of WGFBD
extern uint8_t quadrant_has_joseki[5];  // by CLBD quadrant (0 middle lines): an empty joseki point lies there

extern int32_t originalarea;       // val_of_pos(1) of the position before any trial move
extern int32_t base_black_area;    // colour_area(1) after the sente stage
extern int32_t base_white_area;    // colour_area(2) after the sente stage
extern int32_t base_area_spread;   // area spread of the preparation's win probability
extern int32_t move_start_seconds; // clock seconds at the start of the preparation

extern uint8_t BPWAB[BOARD_CELLS];   // copy of WAB at preparation
extern uint8_t OWF[BOARD_CELLS];     // copy of WFBD
extern uint8_t OWEFW2[BOARD_CELLS];  // copy of WEFW2
extern uint8_t OWSFW2P[BOARD_CELLS]; // copy of WSFW2P
extern uint8_t ORSP[BOARD_CELLS];    // copy of RSP after the sente stage
extern uint8_t BWWAB[BOARD_CELLS];   // base evaluation: WAB
extern int32_t FRBD[BOARD_CELLS];    // cleared by the preparation; nothing else uses it
extern int32_t SENTEMX[BOARD_CELLS]; // cleared by the preparation; nothing else uses it

extern int32_t search_candidates_mode; // 1 while the life-and-death search builds its candidates

// ---- Move chooser loop ---------------------------------------------------------------
extern int32_t RVMBD[BOARD_CELLS];   // AVMBD - originalarea
extern int32_t BVMBD[BOARD_CELLS];   // colour-1 area gained by the trial move
extern int32_t WVMBD[BOARD_CELLS];   // colour-2 area lost by the trial move
extern int32_t ATOB[BOARD_CELLS];    // evaluation order, 1 first
extern uint8_t SDBD[BOARD_CELLS];    // 1 on evaluated candidates with all eight neighbours occupied
extern uint8_t evaluated_marks[BOARD_CELLS];  // evaluated this search or queued for rethinking
extern uint8_t prestat_used[BOARD_CELLS];     // 1 where a stored value went into FVMBD
extern int32_t PREVAL[BOARD_CELLS];  // value stored for reuse
extern int32_t FVB2P[BOARD_CELLS];   // FVMBD before the two-ply re-check
extern int32_t FG2PM[BOARD_CELLS];   // penalty for new two-ply threats
extern int32_t PCB[BOARD_CELLS];     // win-probability correction
extern int32_t DLGS[BOARD_CELLS];    // display copy of LGS
extern uint8_t TPT_before[BOARD_CELLS];  // threat marks of the first two-ply phase
extern int32_t VSW_before[BOARD_CELLS];  // threat values of the first two-ply phase
extern int32_t DWW[BOARD_CELLS];     // display board, cleared only
extern int32_t SFVMBD[BOARD_CELLS];  // display board, cleared only
extern int32_t OPTOB[BOARD_CELLS];   // display board, cleared only
extern int32_t PGS[BOARD_CELLS];     // display board, cleared only
extern int32_t SPI[BOARD_CELLS];     // display board, cleared only
extern int32_t DTCS[BOARD_CELLS];    // display board, cleared only

// move_reason_code values on TRIED.
constexpr uint8_t LISTED_TRY = 1;            // only while choose_best_tries builds its list
constexpr uint8_t PREVIOUS_EVALUATION = 10;  // value copied from the point's prestat record
constexpr uint8_t EVALUATED_MOVE = 40;
constexpr uint8_t BIAS_OVERRIDES_EVAL = 50;

extern int32_t best_value_so_far;       // best value, the ko point included
extern int32_t bestpossofar;            // its point, -1 none
extern int32_t best_nonko_value;        // best value without game_ko_point
extern int32_t best_move_throughly_evaluated;  // the loop's finished flag
extern int32_t numchecked_excluding_compulsory_additions;  // evaluated candidates that were not forced
extern int32_t tries_made;              // all evaluated candidates
extern int32_t only_forced_tries;       // argument of get_next_to_try
extern int32_t compulsory;              // 1 when the point came from the rethink list
extern int32_t suggested_maxmovestotry; // budget after which a move beating the pass threshold ends the loop
extern int32_t min_tries;               // lowest budget
extern int32_t pass_banned_for_this_move;  // a move worth playing was found
extern int32_t positive_recheck_seen;   // latch: a re-check started from a positive best
extern int32_t ko_threat_extension_allowed;  // switch: one wider search for a ko threat (initial 1)
extern int32_t tsume_changed_safety;    // cleared at the start of each search
extern int32_t search_count;            // cleared at the start and after the preparation

extern int32_t USE_COMPETITION_TIME_CONTROL;  // switch: competition time rules (initial 0)
extern int32_t no_tenuki__quotient;     // percent weight of the no-tenuki factor (initial 5)
extern int32_t show_stones;             // console display switch (initial 1)

// ---- The two-ply threat list ------------------------------------------------
// Filled by two_ply_test_find_threats (Twoply.cpp). The position value below
// the choice floor values one listed threat through threat_and_defence_hook.
constexpr int32_t MAX_TWOPLY_THREATS = 200;  // threats beyond it are ignored
constexpr int32_t MAX_TWOPLY_RESPONSES = 10; // answers beyond it are ignored
extern int32_t threat_count;                                  // threats listed
extern int32_t threat_point[MAX_TWOPLY_THREATS];              // where colour 2 would play
extern int32_t threat_strength[MAX_TWOPLY_THREATS];           // percent weight
extern int32_t threat_kind[MAX_TWOPLY_THREATS];               // 1 for the atari threat "at", else 0
extern int32_t threat_target[MAX_TWOPLY_THREATS];             // "at": the colour-1 stone attacked, else 0
extern int32_t threat_response_count[MAX_TWOPLY_THREATS];     // answers listed
extern int32_t threat_responses[MAX_TWOPLY_THREATS][MAX_TWOPLY_RESPONSES];  // colour 1's answers, no point twice
extern int32_t patch_up_score;                  // result of the last try_threat_and_defence
extern int32_t original_simplified_val_of_pos;  // val_of_pos(0) before the threat is tried
extern int32_t twoply_eval_count;               // answers evaluated by the last threat phase

// ---- Routines of the choice floor that lower floors call ----------------------
// Set at start-up by install_engine_hooks (M_go.cpp), so a unit below the
// choice floor calls them without linking to it.
// try_threat_and_defence (Twoply.cpp): values threat number threat (colour 2
// plays it, colour 1's best answer against original_simplified_val_of_pos,
// weighted by its strength) into patch_up_score; every stone is taken back.
extern void (*threat_and_defence_hook)(int32_t threat);
// make_search_candidates (Prepare.cpp): PSBD for the candidate mode of the
// life-and-death search.
extern void (*search_candidates_hook)();
// eval_target_safety (Prepare.cpp): the mean of TSBD and USBD at the search
// target after val_of_pos(0).
extern int32_t (*target_safety_hook)();
