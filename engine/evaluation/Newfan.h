// Reading fans: the connection fan of the stone at fan_origin decided by
// shape tests and short tactical sequences (every trial stone taken back).
#pragma once
#include <cstdint>

// Fan of fan_origin (colour fan_colour) into the fan store.
void newfan();
// Percent kept of a link between the armies at a and b for short liberties;
// mode 99 counts one liberty fewer on each side.
int32_t liberty_shortage_factor(int32_t a, int32_t b, int32_t mode);
