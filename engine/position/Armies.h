// Armies (chains) and stone moves. make_move and take_back keep BD, the army
// tables, the hash, the prisoners and the stacks of boards.h in step; every
// trial make_move is undone by take_back in last-in first-out order.
#pragma once
#include <cstdint>
#include <string>

#include "boards.h"

// Puts a stone of colour 1 or 2 on an empty board point (the rest of
// legality is the caller's business). Returns 1, or 0 when the colour is not
// 1 or 2, the point is not an empty point of the board (reported to alert),
// or a stack would overflow; after 0 nothing at all has changed and the
// caller must not call take_back for it.
int32_t make_move(int32_t colour, int32_t point);
// Undoes the stone on top of move_stack exactly.
void take_back();
// 1 when the position after the stone on top of move_stack repeats one of
// the ten before it (entry 1 at the lowest); asked right after make_move.
int32_t repeats_recent_position();
// The liberties the army of a stone of colour at point would have, and
// (when watched_libs is not null) those the army watched_army would have
// then, worked out without playing; it leaves the state as make_move
// followed by take_back would. -1, with nothing changed, when the stone
// would capture, when make_move would refuse it or the point is no empty
// board point, or while the influence is tracked: play it then.
int32_t quiet_stone_libs(int32_t colour, int32_t point, int32_t watched_army, int32_t* watched_libs);

// Legality codes of legal_move, tested in the order 4, 3, 2, 5.
constexpr int32_t MOVE_LEGAL = 1;
constexpr int32_t MOVE_KO = 2;             // the point is game_ko_point
constexpr int32_t MOVE_SUICIDE = 3;
constexpr int32_t MOVE_OCCUPIED = 4;       // occupied, pass point or off the board
constexpr int32_t MOVE_EDIT_CAPTURE = 5;   // would capture while edit_mode is on
int32_t legal_move(int32_t colour, int32_t point);
int32_t is_suicide(int32_t colour, int32_t point);

int32_t remove_army(int32_t army, int32_t capturing_colour);  // pushes a capture frame; returns pair count
void restore_armies(int32_t captured_colour);                 // pops one capture frame

int32_t count_army_libs(int32_t army);             // liberties counted afresh
int32_t new_libs(int32_t army, int32_t point);     // liberties a stone just appended at point adds (may be -1)
// The liberties army would have, as make_move counts them, after a stone of
// its colour on the empty point beside it that touches no other army of
// that colour and captures nothing; nothing is played.
int32_t extension_libs(int32_t army, int32_t point);
void list_army_libs(int32_t point);                // lib_list[1..lib_count]
void list_army_libs2(int32_t point);               // lib_list2[1..]
void list_libs_flag_atari(int32_t stone);          // lib_list[1..lib_count], atari_nearby
int32_t capture_makes_ko(int32_t point);           // 1 when capturing the lone stone at point is a ko
void reset_army_stamp();
// Next visit mark; clears the stamp board when the mark passes STAMP_LIMIT.
int32_t next_army_stamp();

// nb_offsets[0..3] held in locals: a loop that stores to an int32 board
// would otherwise load the offsets again at every step, since the board may
// alias them as far as the compiler knows.
struct local_orth {
  int32_t d[4];
  local_orth() : d{nb_offsets[0], nb_offsets[1], nb_offsets[2], nb_offsets[3]} {}
};

// Liberties of the army of the stone on point, any cell of the boards
// (0..BOARD_CELLS-1); 0 when it holds no stone (an empty point, the frame,
// the pass point).
inline int32_t libs_at(int32_t point) {
  return BD[point] == BLACK || BD[point] == WHITE ? ALIBSI[ARMYAT[point]] : 0;
}
int32_t army_libs_at(int32_t point);  // libs_at for any point; 0 outside the boards
// The size and the id of the army at point, as army_libs_at its liberties.
int32_t army_size_at(int32_t point);
int32_t army_at(int32_t point);

// Console helpers. parse_coord: "PASS" or a leading '-' give 0, "D4"-style
// text its point (I and J both name column 9), anything else -1.
int32_t parse_coord(const char* text);
void show_illegal_move(int32_t code);

// Rebuilds every army, its stone list, size and liberties, the hash and the
// frame from BD alone and compares them with the kept tables. Returns true
// when all agree; otherwise false with a description of the first
// differences in *why (when why is not null).
bool check_board_consistency(std::string* why);

// ---- Editing the position ------------------------------------------------------
// Besides make_move and take_back these are the only writers of BD. Each
// leaves the armies, the hash and the influence matching the stones, and the
// checked build (ENGINE_EXPENSIVE_CHECKS) verifies the board after it.
// A set-up stone of colour on an empty point (legality is the caller's); the
// armies are rebuilt from the board.
void edit_place_stone(int32_t colour, int32_t point);
// The stone at point taken off; the armies are rebuilt from the board.
void edit_remove_stone(int32_t point);
// A whole position at once: every board point takes the value of cells
// (EMPTY, BLACK or WHITE; the caller checks them), the influence follows each
// stone put down or taken off, and the armies are rebuilt from the board once
// (a replay in board order, as rebuild_armies does). Frame cells are left.
void edit_set_board(const uint8_t (&cells)[BOARD_CELLS]);
// Colours 1 and 2 exchanged on the board and in the prisoners, the influence
// rebuilt and the hash made from the stones. The armies keep their shapes,
// which do not depend on colour.
void edit_swap_colours();
// Every board point empty (the frame stays), no armies, empty stacks, hash
// 0. The influence is the caller's: a replay that follows keeps it.
void edit_clear_board();
// A board-size change: BD all frame except the N x N interior, which is
// empty. The caller rebuilds the point tables and the armies after it.
void edit_reset_frame();
// Display only: the stone at from shown at to (or back, called again with
// the points exchanged). The armies are left as they are, so the caller puts
// the stone back before anything reads the position.
void edit_show_stone_at(int32_t from, int32_t to);
