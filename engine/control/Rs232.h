// Console layer: the key queue, number and coordinate input, the named-board
// display, the distance board and handicap placement. The screen and the
// keyboard behind it are the inert sinks of engine/ground/sinks.h.
#pragma once
#include <cstdint>

#include "boards.h"
#include "sinks.h"


// ---- Keys ----------------------------------------------------------------------
// The key queue and getkey are the sinks' (sinks.h).

// Asks for coordinates ("D4") until an empty point of the board is named;
// an empty answer gives the pass point 0.
int32_t read_coords();

// ---- Named boards --------------------------------------------------------------
// One entry of the diagnostics table: the board's name and, when it still
// exists, its cells (cell_size 1 byte, 4 int32, 5 float; 0 no board).
struct named_board {
  const char* name;
  const void* board;
  int32_t cell_size;
  constexpr named_board(const char* n, std::nullptr_t) : name(n), board(nullptr), cell_size(0) {}
  constexpr named_board(const char* n, const uint8_t* b) : name(n), board(b), cell_size(1) {}
  constexpr named_board(const char* n, const int32_t* b) : name(n), board(b), cell_size(4) {}
  constexpr named_board(const char* n, const float* b) : name(n), board(b), cell_size(5) {}
};
constexpr int32_t NAMED_BOARD_COUNT = 380;  // 376 names, three blank names, the empty end
extern const named_board named_board_table[NAMED_BOARD_COUNT];
// Value of an entry's board at a point, 0 when it has none or the point is
// off the 421 cells; a float board reads truncated.
int32_t named_board_value(const named_board& entry, int32_t point);

// The GCS byte of a point (0 off the 421 cells), for the information display.
int32_t gcs_at(int32_t point);

extern int32_t displayed_board_index;       // entry shown by the console, -1 none
extern const void* displayed_board;         // its board, null none
extern const char* displayed_board_name;    // its name, null none
extern int32_t display_mode;                // 2 three-blank entry, 3 two-blank entry, 4 a board

// Selects the board the console shows; an empty name asks for one. An
// unknown name asks again; an empty answer leaves the display as it was.
void change_board(const char* name);
// Draws the points whose BD differs from shown_board.
void redraw_changes();
void comment_indicator();
// Prints the value of the named board at point (console diagnostics), for
// the boards of its fixed list only.
void show_named_int_board(const char* name, int32_t point);
// "%3d" of board[point] when name equals wanted ("   " when there is no board).
void show_named_value(const char* name, const uint8_t* board, const char* wanted, int32_t point);
// Code-page-437 glyph of an empty point; sets the text colour.
int32_t point_glyph(int32_t point);
extern int32_t stone_char;  // console stone character
void stone_glyph();  // stone_char = 'O'
void dos_shell();    // clears the screen: no command interpreter is started
// Edits text (size bytes with its zero) from the keys: Enter adds a line
// end, Backspace deletes, Esc or key 0 ends.
void line_editor(char* text, int32_t size);
void show_cursor();

// ---- Moves --------------------------------------------------------------------
// The console human's move at p and, unless two humans play, the reply.
void human_move_and_reply(int32_t p);
// The console's status line: times, prisoners, the last move and the score;
// every floor reaches it as status_line (sinks.h).
void console_status_line();
