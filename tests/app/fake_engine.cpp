/*
 * Answers engine commands from plain fields instead of a real engine. Commands enter through
 * command(), which logs them and then reads or changes the shared state. The board is never
 * stored: StoneAt rebuilds it from the setup stones plus the first `position` moves of the record,
 * so taking back or replaying only moves that counter. Changes to the position during play go
 * through Bookkeeping, which keeps the phase in step.
 */
#include "tests/app/fake_engine.h"

#include <algorithm>
#include <cstring>

namespace {
engine_move_record* Rec(intptr_t a) { return reinterpret_cast<engine_move_record*>(a); }
}  // namespace

// Both buffers must hold 421 bytes, the full size of the arrays.
void FakeEngine::ownership_marks(uint8_t* dbab_out, uint8_t* dwab_out) {
  std::memcpy(dbab_out, dbab.data(), dbab.size());
  std::memcpy(dwab_out, dwab.data(), dwab.size());
}

uint32_t FakeEngine::StoneAt(int32_t x, int32_t y) const {
  const int32_t n = Lines();
  if (x < 1 || y < 1 || x > n || y > n) return 0;
  // Rows are packed by the current line count: (3, 2) on 9 lines is index 11. A size change
  // therefore has to clear the setup.
  uint32_t cell = setup[(y - 1) * n + (x - 1)];
  for (int32_t i = 0; i < position; ++i) {
    const engine_move_record& r = record[i];
    // No early exit, so the latest move on a point wins over earlier ones and over the setup
    // stone.
    if (!(r.flags & MOVE_FLAG_PASS) && r.point == make_interface_point(x, y)) cell = r.stone;
  }
  return cell;
}

uint32_t FakeEngine::FirstEmpty() const {
  const int32_t n = Lines();
  for (int32_t y = 1; y <= n; ++y)
    for (int32_t x = 1; x <= n; ++x)
      if (StoneAt(x, y) == 0) return make_interface_point(x, y);
  return 0;
}

void FakeEngine::PlayRecordMoves(int count, int32_t first, bool pass) {
  // Drops moves that were taken back, so record.back() below is the last move on the board.
  // `first` counts only when no move has been played.
  record.resize(position);
  int32_t colour = position > 0 ? 3 - stone_value_colour(record.back().stone) : first;
  for (int i = 0; i < count; ++i) {
    engine_move_record r{0, make_stone_value(colour), NO_POINT_WORD, FirstEmpty()};
    if (pass) r = {MOVE_FLAG_PASS, make_stone_value(colour), 0, 0};
    record.push_back(r);
    // Must advance inside the loop, or the next FirstEmpty would not see this stone and would
    // return the same point.
    ++position;
    colour = 3 - colour;
  }
  Bookkeeping();
}

// Two passes in a row end the game, and taking one back reopens it. Other phases, such as setup,
// stay untouched.
void FakeEngine::Bookkeeping() {
  if (phase != PHASE_PLAYING && phase != PHASE_ENDED) return;
  const bool ended = position >= 2 && (record[position - 1].flags & MOVE_FLAG_PASS) &&
                     (record[position - 2].flags & MOVE_FLAG_PASS);
  phase = ended ? PHASE_ENDED : PHASE_PLAYING;
}

int FakeEngine::CountOf(uint32_t n) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [n](const Call& c) { return c.n == n; }));
}

std::vector<uint32_t> FakeEngine::SetStonePoints() const {
  std::vector<uint32_t> out;
  for (const Call& c : calls)
    if (c.n == ENGINE_CMD_SET_STONE) out.push_back(static_cast<uint32_t>(c.a));
  return out;
}

int32_t FakeEngine::command(uint32_t n, intptr_t a, intptr_t b) {
  // Logged before any check, so refused commands count too.
  calls.push_back({n, a, b});
  const int32_t lines = Lines();
  switch (n) {
    case ENGINE_CMD_INIT:
      if (status != STATUS_OFF || !init_answer) return 0;
      status = STATUS_SETUP;
      phase = PHASE_SETUP;
      return 1;
    case ENGINE_CMD_SHUTDOWN:
      if (status == STATUS_OFF) return 0;
      status = STATUS_OFF;
      phase = 0;
      return 1;
    case ENGINE_CMD_NEW_GAME:
      record.clear();
      position = 0;
      setup.fill(0);
      prisoners[0] = prisoners[1] = 0;
      return 1;
    case ENGINE_CMD_SET_EVENT_CALLBACK:
      event_fn = reinterpret_cast<engine_event_fn>(a);
      return 1;
    case ENGINE_CMD_SET_CLOCK_CALLBACK:
    case ENGINE_CMD_SET_TEXT_CALLBACK:
      return 1;
    case ENGINE_CMD_GET_LEVEL_RANGE:
      if (a) *reinterpret_cast<int32_t*>(a) = 5;
      if (b) *reinterpret_cast<int32_t*>(b) = 100;
      return 0;
    case ENGINE_CMD_SET_BOARD_SIZE:
      if (a < 0 || a > 2) return 0;
      size_index = static_cast<int32_t>(a);
      setup.fill(0);
      record.clear();
      position = 0;
      return 1;
    case ENGINE_CMD_SET_PLAY_LEVEL:
      if (a < 5 || a > 100) return 0;
      play_level = static_cast<int32_t>(a);
      return 1;
    case ENGINE_CMD_GET_PLAY_LEVEL:
      return play_level;
    case ENGINE_CMD_SET_STONE: {
      const auto point = static_cast<uint32_t>(a);
      if (!interface_point_on_board(point, lines)) return ENGINE_ERR_BAD_ARGUMENT;
      // A nonzero scripted answer refuses the stone and leaves the setup unchanged; zero lets it
      // be placed.
      if (set_stone_answer) {
        const int32_t answer = set_stone_answer(point, static_cast<uint32_t>(b));
        if (answer != 0) return answer;
      }
      // A value without a colour is stored as 0, which is what FirstEmpty takes as empty.
      setup[(interface_point_y(point) - 1) * lines + interface_point_x(point) - 1] =
          stone_value_colour(static_cast<uint32_t>(b)) ? static_cast<uint32_t>(b) : 0;
      return 0;
    }
    case ENGINE_CMD_PLAY_MOVE: {
      const engine_move_record* r = Rec(a);
      if (!r) return 0;
      // A new move discards any moves still available for replay.
      record.resize(position);
      record.push_back(*r);
      ++position;
      Bookkeeping();
      return 1;
    }
    // Only proposes a move: the record stays as it is until PLAY_MOVE. A nested search, started
    // from the hook, is refused.
    case ENGINE_CMD_GENERATE_MOVE: {
      if (status == STATUS_THINKING || !Rec(a)) return 0;
      const int32_t before = status;
      status = STATUS_THINKING;
      engine_move_record* out = Rec(a);
      *out = {0, make_stone_value(static_cast<int32_t>(b)), NO_POINT_WORD, FirstEmpty()};
      if (on_generate) on_generate(out, static_cast<int32_t>(b));
      // Sampled after the hook, so a stop requested during the search is seen.
      stop_request_seen = stop_request;
      stop_mode_seen = stop_mode;
      if (level_after_search) play_level = level_after_search;
      // A search begun in setup leaves the engine in the game status; otherwise the earlier status
      // returns.
      status = before == STATUS_SETUP ? STATUS_GAME : before;
      return generate_answer;
    }
    case ENGINE_CMD_TAKE_BACK:
      if (position == 0) return 0;
      --position;
      Bookkeeping();
      return 1;
    case ENGINE_CMD_REPLAY:
      if (position >= static_cast<int32_t>(record.size())) return 0;
      ++position;
      Bookkeeping();
      return 1;
    case ENGINE_CMD_GOTO_MOVE:
      // Takes the number of the next move, counted from 1: with 10 moves recorded, 11 is the
      // highest and puts all 10 on the board.
      if (a < 1 || a > static_cast<intptr_t>(record.size()) + 1) return 0;
      position = static_cast<int32_t>(a) - 1;
      Bookkeeping();
      return 1;
    case ENGINE_CMD_GET_MOVE_COUNT:
      return static_cast<int32_t>(record.size());
    case ENGINE_CMD_GET_MOVE_NUMBER:
      return position + 1;
    case ENGINE_CMD_GET_SCORE_INFO:
      // Without a buffer, item 1 answers 2, the number of values it would write.
      if (a != 1 || !b) return a == 1 ? 2 : 0;
      reinterpret_cast<int32_t*>(b)[0] = prisoners[0];
      reinterpret_cast<int32_t*>(b)[1] = prisoners[1];
      return 1;
    case ENGINE_CMD_GET_PHASE:
      return phase;
    case ENGINE_CMD_GET_STATUS:
      return status;
    case ENGINE_CMD_SET_GAME_MODE:
      if (a == 1) {
        phase = PHASE_SETUP;
        status = STATUS_SETUP;
      } else if (a == 2) {
        phase = PHASE_PLAYING;
        status = STATUS_GAME;
        Bookkeeping();
      }
      return 1;
    case ENGINE_CMD_GET_BOARD_SIZE:
      return size_index;
    case ENGINE_CMD_GET_COLOUR_TO_MOVE:
      return position > 0 ? 3 - stone_value_colour(record[position - 1].stone) : first_colour;
    case ENGINE_CMD_GET_BOARD: {
      if (!a) return 0;
      auto* out = reinterpret_cast<uint32_t*>(a);
      for (int32_t y = 1; y <= lines; ++y)
        for (int32_t x = 1; x <= lines; ++x) *out++ = StoneAt(x, y);
      return 0;
    }
    case ENGINE_CMD_NOP_40:
      return nop40_answer;
    case ENGINE_CMD_TEST_MOVE:
      return test_move_answer;
    case ENGINE_CMD_GET_MOVE_RECORD:
      // Counts from 1 over the whole record, including moves taken back.
      if (!a || b < 1 || b > static_cast<intptr_t>(record.size())) return 0;
      *Rec(a) = record[b - 1];
      return 1;
    default:
      return 0;
  }
}
