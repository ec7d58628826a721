// Territory: the area boards made from the fans and stone safeties, their
// corrections by edge patterns, the score count, the ownership marks, the
// board complexity test and the win probability.
//
// Every empty point gets a black and a white area value 0..100 (100 =
// certainly that side's), each as a strict estimate (BAB, WST) and a loose
// one (B1A, WAB); how far the two disagree over the board is area_spread,
// the uncertainty the win probability works with. Cells of windows reaching
// past the edge are read through engine/ground/window.h, never by raw offsets.
#pragma once
#include <cstdint>

#include "boards.h"
#include "options.h"

// ---- Area boards ---------------------------------------------------------------
extern int32_t area_spread;                  // uncertainty of the last makeareaboards, at least 3
extern int32_t captured_stone_credit_black;  // sum of BFBD over the white stones (Japanese counting)
extern int32_t captured_stone_credit_white;  // sum of the credits of the black stones

// Rebuilds every area board from BD, the fan boards, AVSBD, the eye-patch
// supports BEWEP/BEBEP, TMBEBD, IPBD and WSFW2P. Changes BFBD/WFBD only at
// the corners (a zero fan there takes the smaller fan of its two neighbours).
void makeareaboards();
// The spreading stage: support factors on WAB, and on B1A while
// use_win_probability is on; then area_shape_adjust.
void spread_area();
void area_shape_adjust();
// WCG2 from BEWEP.
void make_eye_support_board();

// The steps of makeareaboards on their own, in order.
void dilate_black_fan();            // BFONI
void fill_zero_corner_fans();       // corners of BFBD/WFBD
void credit_stones();               // stones: Chinese fans or capture credits and CPBD
void dilate_white_fan();            // CTW
void scan_area_point(int32_t p);    // BAB, B1A, WST, WAB at one empty point
void correct_white_area(int32_t p); // the two window corrections of WAB at p
void apply_eye_potential();         // WST by BEBEP, BABBIM, AIP, WCG3 and the cap of BAB
void false_eye_test();              // FEB, FETB and the caps of BAB/WAB at false eyes
void measure_area_spread();         // area_spread

// ---- Area adjustments by pattern ---------------------------------------------------
// make_fight_area_marks, then (with use_area_templates) the edge rules.
void areaadjustbypatterns();
// NBAB/NWAB: area that short-of-liberty armies in a fight put at risk.
// Every trial stone is taken back.
void make_fight_area_marks();

// ---- Score count -------------------------------------------------------------
extern int32_t black_area_total;       // colour_area(1) of the last area()
extern int32_t white_area_total;       // colour_area(2) of the last area()
extern int32_t black_points;           // points of black (proper_blackscore, score_both_sides)
extern int32_t white_points;           // points of white
extern int32_t black_net;              // territory + dead enemy stones - own dead and captured stones
extern int32_t white_net;              // the same for white
extern int32_t ownership_score;        // counter of make_ownership_marks
extern int32_t ownership_white_count;  // counter of make_ownership_marks
extern int32_t empty_region_count;     // board_complexity_counts: orthogonally joined empty regions
extern int32_t chain_count;            // board_complexity_counts: chains (diagonal links count)
extern int32_t big_army_flag;          // board_complexity_counts: 1 when an army has over 150 stones
extern int32_t scoring_safety_mode;    // 1 while score_both_sides evaluates: AVSBD = (TSBD + USBD) / 2

// black_area_total - white_area_total.
int32_t area();
// Area of colour 1 or 2 in tenths of BAB/WAB plus credits and prisoners.
int32_t colour_area(int32_t colour);
// black_points, white_points, black_net, white_net from the area boards.
void proper_blackscore();
// Both sides evaluated with each as colour 1 at Play Level 100; leaves
// black_points and white_points, and restores BD, prisoners, hash, influence,
// play_level and scoring_safety_mode.
void score_both_sides();
// DBAB/DWAB and the two counters (meaning by colours_swapped).
void make_ownership_marks();
// MAA.
void make_final_ownership();
// Returns chain_count; sets the three complexity results.
int32_t board_complexity_counts();
// Percentage 0..100 that black wins; *certainty gets 0..100. spread -1 uses
// area_spread, a positive spread replaces it for this call.
double win_probability(int32_t* certainty, int32_t spread);
int32_t iabs(int32_t v);

// The float pieces of win_probability.
double erfc_approximation(double z);          // Numerical Recipes erfcc, z >= 0
double normal_probability_below(double x);    // standard normal P(X < x), from erfc_approximation
int32_t win_certainty(double probability);    // ((p - 50) x 0.02)^2 x 100, truncated
