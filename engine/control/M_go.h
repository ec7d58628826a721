// Engine start-up and board-size re-initialisation, and the small routines
// of the start-up unit.
#pragma once
#include <cstddef>
#include <cstdint>

#include "evalboards.h"
#include "options.h"
#include "sinks.h"


// Starts the engine: fan store, keys, shape knowledge, level settings, a
// 19x19 board. Returns 1, or 0 when "randfile.dat" could not be loaded or
// no fan store could be had.
int32_t engine_init();
void engine_startup();
// Points the hooks of the lower floors (status_line_hook, the choice floor's
// hooks in choiceboards.h, the game record's in Play.h) at the routines
// above them. engine_startup and every reinit_boardsize call it first.
void install_engine_hooks();
// Re-shapes the engine for the size now in boardsize and starts an empty game.
void reinit_boardsize();
// Per-point boards a size change clears, over the points of the old size.
void clear_size_dependent_boards();
void make_auto_game_comment(char* text, int32_t size);
void point_names_copy();
void print_settings();
// Ends the process with exit code 0 (the console's quit key).
void quit_program();

// Drops the quotes of text and turns the blanks between them into c.
void unquote_spaces(char* text, char c);
// Turns every c of text into a blank.
void blank_char(char* text, char c);
// The player's name, grade and console switches from "who.dat"; 1 when read.
int32_t read_who_dat();
extern char game_file_name[260];  // console game file
// 0 reads the file times of game_file_name, 1 writes them back; 1 on success.
int32_t keep_file_times(int32_t restore);
// "games/AUTOnnn.GO" after the largest number of "games/au*.go" into text
// (size bytes).
void next_auto_game_name(char* text, int32_t size);
int32_t keyboard_poll();  // 0: no key waiting
