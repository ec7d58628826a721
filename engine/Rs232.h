// The console layer's routines that the board code uses.
#pragma once
#include <cstdint>

// 1 when a stone of colour at point would capture: an orthogonal neighbour
// holds a stone of the other colour whose army has one liberty. Set-up
// editing (legal_move with edit_mode on) refuses such a stone.
int32_t edit_capture_test(int32_t colour, int32_t point);
