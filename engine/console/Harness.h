// Replay harness: the engine chooses a move at every turn of colour 1 of a
// recorded game and the log "godata" says whether it chose the recorded
// one and why; and the record transforms that turn or mirror a game.
#pragma once
#include <cstdint>

#include "Io.h"

void compareplay();        // F9: the replay harness, logging into "godata"
void delete_replay_log();  // Esc F: deletes "godata"
// Alt-E, Alt-X, Alt-Y, Alt-D: the whole record turned or mirrored.
void rotate_record_clockwise();
void rotate_record_anticlockwise();
void mirror_record_left_right();
void mirror_record_top_bottom();
void compareplay_log(int32_t chosen);
// Text of a move reason code (one buffer, overwritten by the next call).
const char* reason_code_name(int32_t code);
extern int32_t compareplay_active;
extern int32_t compareplay_multi_game;  // go on with the next game of a numbered series (1)
// Raises the two digits before ".go" (or at the end) of the name, up to 99;
// 0 when the name ends no series or the series is at 99.
int32_t next_series_name(char* name, int32_t size);
