// Engine start-up and board-size re-initialisation.
#pragma once
#include <cstdint>

// Starts the engine: keys, shape knowledge, level settings, a 19x19 board.
// Returns 1, or 0 when "randfile.dat" could not be loaded.
int32_t engine_init();
void engine_startup();
// Re-shapes the engine for the size now in boardsize and starts an empty game.
void reinit_boardsize();
void make_auto_game_comment(char* text, int32_t size);
void point_names_copy();
void clear_screen();
void beep();
