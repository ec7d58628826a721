// A scripted engine for the game controller's tests: a plain game record
// without captures, answers that a test can set, a hook that runs inside a
// move search (as the real engine's event callback does), and a log of
// every command.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/core/engine_seam.h"
#include "engine/engine_command.h"

class FakeEngine : public EngineSeam {
 public:
  struct Call {
    uint32_t n;
    intptr_t a, b;
  };

  int32_t command(uint32_t n, intptr_t a, intptr_t b) override;
  ComplexityCounts complexity_counts() override { return counts; }
  void reset_complexity_counts() override { ++complexity_resets; }
  void swap_colours() override { ++swaps; }
  void evaluate_final_position() override { ++evaluations; }
  void ownership_marks(uint8_t* dbab_out, uint8_t* dwab_out) override;
  // The run state is the scripted engine's own: nothing of the real engine's.
  void request_stop(int32_t mode) override {
    stop_request = 1;
    stop_mode = mode;
  }
  void clear_stop_request() override { stop_request = 0; }
  bool colours_swapped() override { return swapped; }
  void set_colours_swapped(bool on) override { swapped = on; }
  void set_timed_play(bool on) override { timed_play = on ? 1 : 0; }

  // Lines of the current size.
  int32_t Lines() const { return size_index == 0 ? 9 : size_index == 1 ? 13 : 19; }
  // Plays moves straight into the record (no controller involved): colours
  // alternate from `first`, each on the next free point; pass = true plays passes.
  void PlayRecordMoves(int count, int32_t first = 1, bool pass = false);
  // The stone word of (x, y) in the current position.
  uint32_t StoneAt(int32_t x, int32_t y) const;
  // The first empty point in board order (0 when full).
  uint32_t FirstEmpty() const;
  // Commands number n received since the log was last cleared.
  int CountOf(uint32_t n) const;
  // Points of the SET_STONE calls in order.
  std::vector<uint32_t> SetStonePoints() const;

  // ---- state ----
  int32_t status = STATUS_OFF;
  int32_t phase = 0;
  int32_t size_index = 0;
  int32_t play_level = 0;
  int32_t first_colour = 1;  // colour to move with no moves
  std::vector<engine_move_record> record;
  int32_t position = 0;  // moves of the record on the board
  std::array<uint32_t, 361> setup{};
  int32_t prisoners[2] = {0, 0};
  int32_t stop_request = 0, stop_mode = -1;
  bool swapped = false;
  int32_t timed_play = -1;  // -1 until set

  // ---- scripted answers ----
  int32_t init_answer = 1;
  int32_t test_move_answer = 0;
  int32_t nop40_answer = 0;
  std::function<int32_t(uint32_t point, uint32_t stone)> set_stone_answer;
  // Runs inside GENERATE_MOVE while the status says thinking; fills the move
  // (the default: a move of the colour on the first empty point).
  std::function<void(engine_move_record*, int32_t colour)> on_generate;
  // Level the engine's own adjustment leaves after a search (0: unchanged).
  int32_t level_after_search = 0;
  int32_t generate_answer = 1;
  ComplexityCounts counts;
  std::array<uint8_t, 421> dbab{}, dwab{};

  // ---- observations ----
  std::vector<Call> calls;
  int complexity_resets = 0, swaps = 0, evaluations = 0;
  int32_t stop_request_seen = 0, stop_mode_seen = -1;  // after the search hook
  engine_event_fn event_fn = nullptr;

 private:
  void Bookkeeping();
};
