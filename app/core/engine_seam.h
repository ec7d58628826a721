// The one way the game controller reaches the engine: the numbered command
// gateway, the few evaluation routines the front end calls directly and the
// run state it sets (a stop request, the swapped colours, timed play).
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
  // val_of_pos(1) of the finished position, with the win probability on.
  virtual void evaluate_final_position();
  // make_ownership_marks, then its two boards (421 bytes each).
  virtual void ownership_marks(uint8_t* dbab, uint8_t* dwab);

  // A running search is to stop: at once (STOP_AT_ONCE), once its best is
  // not far behind (STOP_UNLESS_LOSING) or once it is ahead (STOP_WHEN_AHEAD).
  virtual void request_stop(int32_t mode);
  // No stop pending: before a search starts.
  virtual void clear_stop_request();
  // The engine's board has black and white exchanged (the computer plays
  // white as the engine's black).
  virtual bool colours_swapped();
  virtual void set_colours_swapped(bool swapped);
  // A side on the clock: the engine adjusts its level to the time and
  // leaves out the life-and-death changes of safety.
  virtual void set_timed_play(bool timed);
};

// Stop modes of request_stop.
enum : int32_t { STOP_WHEN_AHEAD = 0, STOP_UNLESS_LOSING = 1, STOP_AT_ONCE = 2 };

// The real engine.
EngineSeam& RealEngine();
