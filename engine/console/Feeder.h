// Breeder learning from recorded games: the console game files of the
// folder games/breed (at most 50, in name order, of the board size and
// layout version in force) are replayed one by one through the breeder,
// and the store is saved to "breed.dat" after each. No game is shipped.
#pragma once
#include <cstdint>

constexpr int32_t BREEDER_FEED_GAMES = 50;

// The games fed; the game in hand is kept and comes back at the end.
int32_t feed_breeder();
