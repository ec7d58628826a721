// Console game and position files in the folder "games" beside the
// program: a small binary record with the board size in the extension, a
// raw position, and the names of a numbered series. Every file is checked
// whole before the board changes; a refused file leaves it as it was.
#pragma once
#include <cstdint>
#include <string>

#include "Io.h"

extern int32_t game_file_name_fixed;  // set: read_game_file_name keeps the name

// "GAMES\" + a name read from the console, into game_file_name.
void read_game_file_name();
// The path of a console name: "GAMES\x" or "games\\x" is games/x ('/' for '\').
std::string console_path(const char* name);

// Bytes of a game file for the record as it stands (version-3 layout).
std::string game_file_bytes();
// Checks a game file of the given layout version (1, 2, 3 and later) and,
// when it holds, replaces the record and goes to move 1. Empty on success,
// else why it was refused (nothing changed then).
std::string load_game_bytes(const std::string& bytes, int32_t version);
// Checks a 421-byte position and, when it holds, sets it up as the position
// (its stones set-up entries of a new record). Empty on success, else why.
std::string load_position_bytes(const std::string& bytes);

// Loads "games/<name>" with the extension of file_format_version and the
// size into the record (game_file_name becomes "GAMES\<name>"); 1 loaded,
// 0 missing or refused (reported; nothing changed).
int32_t load_game_file(const char* name);
void save_game();  // '8': the record into "games/<name>.G<size>"
void load_game();  // '7': a checked game file, then move 1
void save_position();
void load_position(int32_t named);  // named 0 asks for the name

// "games\\" + the two characters of the computer's name + the counter of
// "lastgame.dat" raised by one ("%06d") + ".go"; the counter is written back.
void next_game_name();
void resave_game();       // the game again into game_file_name
void append_auto_list();  // the game's name and move onto "auto.lst"
// A comment entry at the end of the batch list comment_list_file (made with
// its menu lines when missing; refused when it holds the end character 3).
// 1 written.
extern char comment_list_file[260];
int32_t append_comment_list_entry(const char* text);
// Stops at the last move when it was played into colour 1's enclosure: no
// colour-2 neighbour, at least three of colour 1 or the frame, none of
// colour 1's neighbours in atari before it. Then "<game> <move>", the cursor
// on it and a key wait; 1 when it stopped.
int32_t jump_to_surrounded_move();
std::string base_name(const char* path);
void strip_crlf(char* text);
