// Trial stones of one reading step. play() puts a stone down with make_move;
// whatever is still down comes off with take_back, last first, when the
// guard ends, so every early return of a reader leaves the position as it
// found it.
//
//   TrialMove t;
//   if (t.play(colour, p) && libs_at(p) > 1) ...   // p taken back at scope end
//
// ReaderTrialMove is the same with the readers' light stones
// (trial_make_move / trial_take_back): for the ladder readers and the
// life-and-death search, which never look at the repetition flag after one.
#pragma once
#include <cstdint>

#include "Armies.h"
#include "boards.h"
#include "window.h"

template <bool kLight>
class BasicTrialMove {
 public:
  BasicTrialMove() = default;
  BasicTrialMove(const BasicTrialMove&) = delete;
  BasicTrialMove& operator=(const BasicTrialMove&) = delete;
  ~BasicTrialMove() { undo_all(); }

  // False, with nothing to take back, when point is not an empty point of
  // the board (asked quietly: readers try such points all the time) or
  // make_move refuses at its stack limits.
  bool play(int32_t colour, int32_t point) {
    if (!on_board(point) || BD[point] != EMPTY) return false;
    if ((kLight ? trial_make_move(colour, point) : make_move(colour, point)) == 0) return false;
    ++count_;
    return true;
  }
  // Takes back the last stone still down, if any.
  void undo() {
    if (count_ > 0) {
      if (kLight) trial_take_back();
      else take_back();
      --count_;
    }
  }
  void undo_all() {
    while (count_ > 0) undo();
  }
  int stones() const { return count_; }  // stones still down

 private:
  int count_ = 0;
};

using TrialMove = BasicTrialMove<false>;
using ReaderTrialMove = BasicTrialMove<true>;
