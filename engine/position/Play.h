// Game record and game flow: every game position is rebuilt by replaying the
// record from an empty board, never with take_back.
#pragma once
#include <cstdint>

#include "boards.h"

void initplay();     // starts a record from the stones now on BD
void clearboards();  // empties the board and the army state
// Records and plays one game move (point 0 = pass). Returns 1, or 0 when the
// record is full (399 entries) or the point is not a playable point; then
// nothing changes.
int32_t play_game_move(int32_t colour, int32_t point);
void game_takeback();
void goto_move(int32_t n);  // position before entry first_move + n; -1 asks at the console
void step_forward();
// Liberty statistics of step_forward for the breeder: while the switch is
// on, a point whose stone_liberties_max5 changes gets the entry number.
extern int32_t liberty_stats_switch;
extern int32_t liberty_change_move[BOARD_CELLS];
// 0 for a point without a stone, else its army's liberties capped at 5.
int32_t stone_liberties_max5(int32_t point);
void rebuild_armies();
void rebuild_armies_2();
void rebuild_armies_3(int32_t count, const int32_t* points, const int32_t* colours);

void clear_move_notes();
void append_move_note(int32_t point, const char* text);
void show_move_note(int32_t point);  // the point's notes to the debug sink
void add_move_comment();
void clear_comments();
void record_from_board();
void clear_army_arrays();
void append_pending_record_text(const char* text);  // onto pending_record_text, when it fits
// Goes to the move the game comment names ("mv 57", "move 57" or a number
// in 20..399, else the first number after a blank).
void goto_comment_move();
// Goes to the next entry in direction step (+1/-1) whose comment exists
// (and holds comment_search_text when that is set) and shows the comment.
void goto_commented_move(int32_t step);
extern char comment_search_text[64];  // console search text, empty = any comment

void save_go_file(const char* name);
void clear_ishi_command_list();

// The handicap option's stones as recorded black moves (2..9, else none).
void place_handicap();

// ---- What the game record reaches above its floor ------------------------------
// Set at start-up by install_engine_hooks (M_go.cpp); a null hook does
// nothing (an empty game comment).
extern void (*game_comment_hook)(char* text, int32_t size);  // make_auto_game_comment (M_go.cpp)
extern void (*base_evaluation_hook)();  // store_base_evaluation (Prepare.cpp)
extern void (*prestat_check_hook)();    // check_prestats (Prepare.cpp)
