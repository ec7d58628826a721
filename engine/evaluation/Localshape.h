// Hand-coded local shapes of the engine's own (colour-1) stones, the
// pointless-point marks and the bitboard utilities of the console.
//
// local_shapes looks, around every point with colour-1 influence and in the
// eight window orientations, for 57 fixed shapes. A shape that a candidate
// stone at try_point completes raises its stones' shape floor BPS and may set
// the move adjustment BBBD; a shape still missing its key point marks it on
// COMP; other shapes steer the coming move choice through BBBD, BTBD and
// BABD, or cap their stones' safety on PATD. The group pass then lifts each
// group's go-second safety to its highest BPS and caps it at its lowest PATD.
// It reads the board and never plays a stone.
#pragma once
#include <cstdint>

#include "boards.h"

// Runs the six lists of tests and the group pass; BPS cleared and PATD set
// to 100 first.
void local_shapes();
// The second to sixth lists of tests (the third line, firm shapes, side
// reinforcement, corner fights, the 3-3 point); local_shapes calls them in
// this order.
void local_shapes_2();
void local_shapes_3();
void local_shapes_4();
void local_shapes_5();
void local_shapes_6();

// PDT: 1 on empty points that only fill the engine's own eyes (and, unless
// chinese_rules is on, on points that capture a dead stone inside them).
void mark_pointless_points();

// A bitboard: one 32-bit word per row, point (x, y) in bit x - 1 of word y - 1.
constexpr int BITBOARD_WORDS = 19;
extern int32_t BITT[BITBOARD_WORDS];  // console bitboard test: the colour-1 stones

// Stores bit (0 or 1) at the point; a value above 1 raises an alert and the
// truth of its low byte is stored. A point off the board changes nothing.
void bitboard_set(int32_t* bitboard, int32_t point, int32_t bit);
// The bit at the point: 0 or 1 (0 off the board).
int32_t bitboard_test(const int32_t* bitboard, int32_t point);
