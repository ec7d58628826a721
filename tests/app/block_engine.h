// The scripted engine with the game state block of commands 48 and 49
// (set-up stones first, in board order, then the moves), so saved games
// round-trip through it. Used by the saved-game tests and fuzz targets.
#pragma once

#include "tests/app/fake_engine.h"

class BlockEngine : public FakeEngine {
 public:
  int32_t command(uint32_t n, intptr_t a, intptr_t b) override;
  // 0 makes command 49 refuse; PLAY_MOVE refusals by move number (1 = first).
  int32_t load_answer = 1;
  int32_t refuse_play_at = 0;
  int32_t plays = 0;  // PLAY_MOVE commands so far

 private:
  int32_t Save(uint8_t* out, intptr_t kind);
  int32_t Load(const uint8_t* in, intptr_t kind);
};
