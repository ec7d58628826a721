// Trial stones of one reading step. play() puts a stone down with make_move;
// whatever is still down comes off with take_back, last first, when the
// guard ends, so every early return of a reader leaves the position as it
// found it.
//
//   TrialMove t;
//   if (t.play(colour, p) && libs_at(p) > 1) ...   // p taken back at scope end
#pragma once
#include <cstdint>

#include "Armies.h"
#include "boards.h"
#include "window.h"

class TrialMove {
 public:
  TrialMove() = default;
  TrialMove(const TrialMove&) = delete;
  TrialMove& operator=(const TrialMove&) = delete;
  ~TrialMove() { undo_all(); }

  // False, with nothing to take back, when point is not an empty point of
  // the board (asked quietly: readers try such points all the time) or
  // make_move refuses at its stack limits.
  bool play(int32_t colour, int32_t point) {
    if (!on_board(point) || BD[point] != EMPTY) return false;
    if (make_move(colour, point) == 0) return false;
    ++count_;
    return true;
  }
  // Takes back the last stone still down, if any.
  void undo() {
    if (count_ > 0) {
      take_back();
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
