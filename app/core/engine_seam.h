// The one way the game controller reaches the engine: the numbered command
// gateway and the few evaluation routines the front end calls directly.
// The default goes to the real engine; tests put in a scripted engine.
#pragma once

#include <cstdint>

// What the complexity test of the controller looks at.
struct ComplexityCounts {
  int32_t empty_regions = 0;
  int32_t chains = 0;
  int32_t big_army = 0;
  int32_t capture_top = 0;  // words in use on the capture stack
};

class EngineSeam {
 public:
  virtual ~EngineSeam() = default;
  virtual int32_t command(uint32_t n, intptr_t a, intptr_t b);
  // board_complexity_counts and its results, with the capture stack's top.
  virtual ComplexityCounts complexity_counts();
  // Sets the three complexity results to 0 (a new game).
  virtual void reset_complexity_counts();
  // NewSwapColours.
  virtual void swap_colours();
  // val_of_pos(1) of the finished position.
  virtual void evaluate_final_position();
  // make_ownership_marks, then its two boards (421 bytes each).
  virtual void ownership_marks(uint8_t* dbab, uint8_t* dwab);
};

// The real engine.
EngineSeam& RealEngine();
