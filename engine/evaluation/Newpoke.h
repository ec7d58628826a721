// Push damage: how far a colour's fans would reach if it pushed at the edge
// of its fan area and the opponent answered with its best block. For every
// empty point with fan the colour plays there, the opponent blocks, and the
// empty neighbours the pushing stone still reaches are credited on EXF with
// the push point's fan value scaled by the chance of reaching them; EXF then
// raises the colour's fan board.
//
// The same unit holds test_diagonal_protection, which caps white's area WAB
// next to black stones by the protection level B1ST.
//
// Every trial stone is taken back: the position, hash and armies are left as
// they were found.
#pragma once
#include <cstdint>

extern int32_t push_colour;                // baseline of the run: 1 fan alone, else max(fan, WCG)
extern int32_t push_damage_mode;           // push damage reads WSFW2P and raises WFBD
// 1: a push none of whose neighbours could end empty below its fan value is
// not played out (the list stays empty either way); 0 plays every push.
extern int32_t push_damage_shortcut;

// Damage list of the last push: entry 0 the push point, then up to 8 reached
// neighbours with their chances 0..100, in neighbour order.
extern int32_t damage_points[9];   // [0] push point, [1..damage_count] reached points
extern int32_t damage_chances[9];  // [1..damage_count] chance 0..100 of each reached point
extern int32_t damage_count;       // reached entries of the last push
extern int32_t damage_block;         // block the opponent chose against the last push, 0 none
extern int32_t damage_block_stayed;  // 1 when that block survived and stayed for the reading

// Raises the fan board of colour by the credits of every push. kind is the
// baseline (push_colour); kind 1 with save 2 keeps a copy of the previous
// run's fan board, the next kind-2 run puts that copy back first (once; with
// no copy waiting it puts nothing back). No copy is made or put back under
// push_damage_mode or before the first run.
void push_damage_all(int32_t colour, int32_t kind, int32_t save);
// Damage list of one push of colour at point; show 1 traces to the console.
void push_damage(int32_t point, int32_t colour, int32_t show);
// The opponent's best block around the stone just pushed, 0 for none.
int32_t choose_block();
// Largest second-best gain next to q, plus 110 when an opponent army beside
// q has two liberties.
int32_t second_best_block(int32_t point);
// B1ST from the black stones next to empty points; caps WAB by 100 - B1ST.
void test_diagonal_protection();

// 1 when one of point's 8 neighbours holds colour, else 0.
int32_t has_neighbour_of_colour(int32_t point, int32_t colour);
// percent x (sum of WAB over point's empty orthogonal neighbours) / 100.
int32_t share_of_orthogonal_area(int32_t point, int32_t percent);
