// Storage of the move-choice boards declared in choiceboards.h.
#include "choiceboards.h"

#include "evalboards.h"
#include "sinks.h"

// Holds the working state of the move choice: candidate boards, the running best move, the
// remembered evaluation of each point and the two-ply threat list. The two routines drop
// remembered evaluations by zeroing their status, which leaves the rest of each record in place
// but no longer valid. Three function pointers let lower units call into the choice code without
// linking to it.
int32_t pass_threshold;
int32_t level_adjustment;
int32_t level_adjust_count;
int32_t try_list[BOARD_CELLS];
int32_t try_count;
prestat_record prestat[BOARD_CELLS];
int32_t PATRD[BOARD_CELLS];
uint8_t TGBD[BOARD_CELLS];
uint8_t PBA[BOARD_CELLS];
uint8_t PWA[BOARD_CELLS];
uint8_t BOLBD[BOARD_CELLS];
uint8_t WOLBD[BOARD_CELLS];
uint8_t quadrant_has_joseki[5];
int32_t originalarea;
int32_t base_black_area;
int32_t base_white_area;
int32_t base_area_spread;
int32_t move_start_seconds;
uint8_t BPWAB[BOARD_CELLS];
uint8_t OWF[BOARD_CELLS];
uint8_t OWEFW2[BOARD_CELLS];
uint8_t OWSFW2P[BOARD_CELLS];
uint8_t ORSP[BOARD_CELLS];
uint8_t BWWAB[BOARD_CELLS];
int32_t FRBD[BOARD_CELLS];
int32_t SENTEMX[BOARD_CELLS];
int32_t search_candidates_mode;
int32_t RVMBD[BOARD_CELLS];
int32_t BVMBD[BOARD_CELLS];
int32_t WVMBD[BOARD_CELLS];
int32_t ATOB[BOARD_CELLS];
uint8_t SDBD[BOARD_CELLS];
uint8_t evaluated_marks[BOARD_CELLS];
uint8_t prestat_used[BOARD_CELLS];
int32_t PREVAL[BOARD_CELLS];
int32_t FVB2P[BOARD_CELLS];
int32_t FG2PM[BOARD_CELLS];
int32_t PCB[BOARD_CELLS];
int32_t DLGS[BOARD_CELLS];
uint8_t TPT_before[BOARD_CELLS];
int32_t VSW_before[BOARD_CELLS];
int32_t DWW[BOARD_CELLS];
int32_t SFVMBD[BOARD_CELLS];
int32_t OPTOB[BOARD_CELLS];
int32_t PGS[BOARD_CELLS];
int32_t SPI[BOARD_CELLS];
int32_t DTCS[BOARD_CELLS];
int32_t best_value_so_far;
// -1 means no best move yet; 0 would read as a pass.
int32_t bestpossofar = -1;
int32_t best_nonko_value;
int32_t best_move_throughly_evaluated;
int32_t numchecked_excluding_compulsory_additions;
int32_t tries_made;
int32_t only_forced_tries;
int32_t compulsory;
int32_t suggested_maxmovestotry;
int32_t min_tries;
int32_t pass_banned_for_this_move;
int32_t positive_recheck_seen;
int32_t ko_threat_extension_allowed = 1;
int32_t tsume_changed_safety;
int32_t search_count;
int32_t USE_COMPETITION_TIME_CONTROL;
int32_t no_tenuki__quotient = 5;
int32_t show_stones = 1;

// The threat arrays run in parallel: one threat number selects the same threat in each of them.
int32_t threat_count = 0;
int32_t threat_point[MAX_TWOPLY_THREATS];
int32_t threat_strength[MAX_TWOPLY_THREATS];
int32_t threat_kind[MAX_TWOPLY_THREATS];
int32_t threat_target[MAX_TWOPLY_THREATS];
int32_t threat_response_count[MAX_TWOPLY_THREATS];
int32_t threat_responses[MAX_TWOPLY_THREATS][MAX_TWOPLY_RESPONSES];
int32_t patch_up_score = 0;
int32_t original_simplified_val_of_pos = 0;
int32_t twoply_eval_count = 0;

// The hooks stay null until install_engine_hooks runs, so it must come before any call through
// them.
void (*search_candidates_hook)() = nullptr;
int32_t (*target_safety_hook)() = nullptr;
void (*threat_and_defence_hook)(int32_t threat) = nullptr;

// Covers all cells, frame included, and leaves SSV alone, unlike invalidate_prevals.
void clear_prestat_status() {
  for (prestat_record& r : prestat) r.status = 0;
}

// Clears only first_point to last_point, so the geometry must be set beforehand. A null tag is
// printed as empty text, because passing null to %s is undefined.
void invalidate_prevals(const char* tag) {
  debug_printf("invalidate_prevals(%s)\n", tag ? tag : "");
  for (int32_t p = first_point; p <= last_point; ++p) {
    SSV[p] = 0;
    prestat[p].status = 0;
  }
}
