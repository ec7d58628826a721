// Eye boards: every empty point graded as a potential eye of each colour,
// 0/40/60/80/100, once with the opponent moving first (go-second boards
// TMBEBD/TMWEBD) and once with the owner moving first (go-first boards
// UMBEBD/UMWEBD), from the opponent's fans around the point, the stones and
// ladder statuses of its neighbours, a false-eye test and two shape
// evaluators. The same stage builds the kill marks EKILL, the white go-first
// summary WCG, TMBEP1, and (earlier in the evaluation) the enclosed points SEBD.
//
// Inputs: the fan boards BFBD/WFBD and their copies BFFBD/WFFBD (before push
// damage) and BFFPBD/WFFPBD (after it), WDEADF, the ladder statuses
// TDDBD/UDDBD, and play_level. Every trial stone is taken back.
#pragma once
#include <cstdint>

extern int32_t low_inf_eye_boost;       // switch: raise black go-second grades where white has no influence (initial 0)
extern int32_t eye_two_lib_neighbour;   // set by the evaluators: an orthogonal neighbour's army has two liberties

// Builds the four eye boards, NWFG, WCG, EKILL, BEF, WEF, the second-colour
// spread and TMBEP1; runs the eye patterns above Play Level 30 and push
// damage above 70.
void make_eye_boards();
// SEBD from BD alone.
void make_enclosed_points();
// 1 when the eye of colour c at p is false: a neighbouring army of c is
// captured first, or the opponent can fill one of its two liberties safely.
// Looks only when eye_two_lib_neighbour is set. Sets NWFG[p] for c = 1.
int32_t false_eye_test(int32_t colour, int32_t point);
// Raise c's go-first / go-second grade at p by the four-grade shape tests.
void eye_grade_go_first(int32_t point, int32_t colour);
void eye_grade_go_second(int32_t point, int32_t colour);
// Grade 0..3 thresholds on the opponent's fans at p (c the eye's colour).
int32_t opponent_fan_strong(int32_t point, int32_t grade, int32_t colour);

// The steps of make_eye_boards on their own.
void grade_white_eyes(int32_t point);           // TMWEBD and UMWEBD at an empty point
void grade_black_go_first(int32_t point);       // UMBEBD at an empty point
void grade_black_go_second(int32_t point);      // TMBEBD at an empty point
void make_white_go_first_summary();             // WCG
void widen_white_fans();                        // WFBD raised by white stones two lines out
void clear_false_eyes();                        // go-second grades beside over-cut points
void make_kill_marks();                         // EKILL
