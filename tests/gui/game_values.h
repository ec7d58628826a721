// New Game dialog answers the program tests give.
#pragma once
#include "app/core/dialog_values.h"

// A 9x9 game with no handicap at Level 1 and komi index 11, the players as given.
inline NewGameValues Game9Values(int32_t black, int32_t white) {
  NewGameValues v;
  v.blackPlayer = black;
  v.whitePlayer = white;
  v.level = 0;
  v.boardSizeIndex = 0;
  v.handicapIndex = 0;
  v.komiIndex = 11;
  return v;
}
