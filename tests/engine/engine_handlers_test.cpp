// The command handlers that drive the game record through the gateway.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "engine/engine_command.h"
#include "tests/engine/engine_fixture.h"
#include "engine/position/Play.h"
#include "tests/engine/state_snapshot.h"

namespace {

// The tests drive the engine through engine_command, whose arguments are plain integers, so a move
// record travels as its address cast to intptr_t. Small helpers build move and pass records, and
// the Handlers fixture restarts the engine in game mode on an empty board for each test. The
// checks pair the return code with the engine's globals: phase, status, board and move record.
// Where a command must change nothing, a state_snapshot taken beforehand is compared with one
// taken afterwards.
intptr_t rec_word(const engine_move_record& r) { return reinterpret_cast<intptr_t>(&r); }
// Coordinates and colour go in without a range check here, so tests can build records such as
// column 10 or colour 3 and leave the refusal to the handler.
engine_move_record move_at(int32_t colour, int32_t x, int32_t y) {
  return {0, make_stone_value(colour), NO_POINT_WORD, make_interface_point(x, y)};
}
engine_move_record pass_of(int32_t colour) { return {MOVE_FLAG_PASS, make_stone_value(colour), 0, 0}; }
// The record is usually a temporary, which lives until the end of the calling expression, so its
// address is good for this one call only. The result is 1 for an accepted move and 0 for a refused
// one.
int32_t play(const engine_move_record& r) { return engine_command(ENGINE_CMD_PLAY_MOVE, rec_word(r), 0); }

void event_noop() {}
uint32_t clock_zero() { return 0; }
void text_noop(const char*) {}

// A started engine in game mode on an empty 9x9 board, as the host has it.
class Handlers : public ::testing::Test {
 protected:
  // INIT succeeds only from the off state, so a shutdown comes first; its result is ignored
  // because the engine may already be off. Setting the game mode comes last, since it takes the
  // current board as the set-up, which here must be the empty 9x9 one.
  void SetUp() override {
    engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
    ASSERT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 1);
    fresh_board(9);
    colours_swapped = 0;
    phase_cache = 0;
    ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0), 1);
  }
  // Tests may leave colours_swapped at 1, and it is a global, so it is put back before the next
  // test runs.
  void TearDown() override {
    colours_swapped = 0;
    engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
  }
};

TEST_F(Handlers, StartAndStop) {
  EXPECT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 0) << "only from the off state";
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, reinterpret_cast<intptr_t>(event_noop), 200), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, reinterpret_cast<intptr_t>(clock_zero), 1), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_TEXT_CALLBACK, reinterpret_cast<intptr_t>(text_noop), 0), 1);
  ASSERT_NE(fan_buffer, nullptr);

  EXPECT_EQ(engine_command(ENGINE_CMD_SHUTDOWN, 0, 0), 1);
  EXPECT_EQ(engine_phase, 0);
  EXPECT_EQ(engine_status, STATUS_OFF);
  EXPECT_EQ(fan_buffer, nullptr);
  EXPECT_FALSE(engine_callbacks_registered());
  EXPECT_EQ(event_interval, 0u);
  EXPECT_EQ(clock_tick, 0u);
  EXPECT_EQ(text_callback, &text_noop) << "the text callback survives a shutdown";
  EXPECT_EQ(engine_command(ENGINE_CMD_SHUTDOWN, 0, 0), 0) << "already off";

  EXPECT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 1);
  EXPECT_EQ(engine_phase, PHASE_SETUP);
  EXPECT_EQ(engine_status, STATUS_SETUP);
  EXPECT_NE(fan_buffer, nullptr);
  // Shutdown leaves the text callback in place, so TearDown would not remove it; without this line
  // text_noop would still be registered in later tests.
  text_callback = nullptr;
}

TEST_F(Handlers, DoublePassEndsAndTakeBackResumes) {
  EXPECT_EQ(engine_phase, PHASE_PLAYING);
  EXPECT_EQ(engine_status, STATUS_GAME);
  ASSERT_EQ(play(pass_of(1)), 1);
  EXPECT_EQ(engine_phase, PHASE_PLAYING) << "one pass as the first entry does not end the game";
  ASSERT_EQ(play(pass_of(2)), 1);
  EXPECT_EQ(engine_phase, PHASE_ENDED);
  // Only the second pass comes off: colour 1's pass stays as the sole move played, so colour 2 is
  // to move and the game is open again.
  EXPECT_EQ(engine_command(ENGINE_CMD_TAKE_BACK, 0, 0), 1);
  EXPECT_EQ(engine_phase, PHASE_PLAYING);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_COLOUR_TO_MOVE, 0, 0), 2);
  ASSERT_EQ(play(move_at(2, 3, 3)), 1);
  ASSERT_EQ(play(pass_of(1)), 1);
  EXPECT_EQ(engine_phase, PHASE_PLAYING);
  ASSERT_EQ(play(pass_of(2)), 1);
  EXPECT_EQ(engine_phase, PHASE_ENDED);
  EXPECT_EQ(engine_status, STATUS_GAME) << "the rule never touches the status";
  // Moving to the start keeps the record, and the phase follows the current position in it. The
  // ended phase therefore returns once the two closing passes are reached again.
  EXPECT_EQ(engine_command(ENGINE_CMD_GOTO_START, 0, 0), 1);
  EXPECT_EQ(engine_phase, PHASE_PLAYING);
  EXPECT_EQ(engine_command(ENGINE_CMD_GOTO_END, 0, 0), 1);
  EXPECT_EQ(engine_phase, PHASE_ENDED);
}

TEST_F(Handlers, PlayMoveRefusals) {
  ASSERT_EQ(play(move_at(1, 5, 5)), 1);
  EXPECT_EQ(BD[pt(5, 5)], BLACK);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_COLOUR_TO_MOVE, 0, 0), 2);
  const state_snapshot before = state_snapshot::take();
  const int32_t moves = game_moves[0];
  engine_move_record bad_tag = move_at(2, 4, 4);
  // The bare number 2 lacks the tag that make_stone_value adds. PLAY_MOVE refuses it, whereas
  // SET_STONE accepts the same value.
  bad_tag.stone = 2;
  engine_move_record no_point_pass = pass_of(2);
  no_point_pass.point = make_interface_point(1, NO_POINT);
  const engine_move_record refused[] = {
      move_at(2, 5, 5),   // occupied
      move_at(2, 10, 1),  // off the board
      move_at(2, 0, 1),   move_at(2, -1, 3), bad_tag, no_point_pass,
      move_at(0, 4, 4),   // no colour
      move_at(3, 4, 4),
  };
  for (const engine_move_record& r : refused) {
    EXPECT_EQ(play(r), 0) << std::hex << r.stone << " " << r.point;
  }
  // A zero address is refused with 0, just like a bad record. The snapshot below covers this call
  // and all eight records together, so a difference there does not tell which one caused it.
  EXPECT_EQ(engine_command(ENGINE_CMD_PLAY_MOVE, 0, 0), 0);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  EXPECT_EQ(game_moves[0], moves);
}

TEST_F(Handlers, TestMoveAnswers) {
  // A ko: black takes at (2, 1) leaves white's retake illegal.
  //   . X O .
  //   X O . O
  //   . X O .
  for (auto [c, x, y] : {std::tuple{1, 2, 1}, {2, 3, 1}, {1, 1, 2}, {2, 2, 2}, {1, 2, 3}, {2, 3, 3}, {2, 4, 2}}) {
    // The last two stones are both colour 2, so PLAY_MOVE does not insist on alternating colours.
    // They leave white (2, 2) with (3, 2) as its only liberty.
    ASSERT_EQ(play(move_at(c, x, y)), 1);
  }
  ASSERT_EQ(play(move_at(1, 3, 2)), 1);  // captures (2, 2)
  EXPECT_EQ(BD[pt(2, 2)], EMPTY);
  // An answer of 0 means either a legal move or that no test was made. The ko point separates the
  // two: a tagged colour 2 at (2, 2) gives ENGINE_ERR_KO, while the untagged 2 at the same point
  // gives 0.
  struct Case {
    engine_move_record r;
    int32_t answer;
  } cases[] = {
      {pass_of(2), 0},
      {move_at(2, 2, 2), ENGINE_ERR_KO},
      {move_at(2, 3, 2), ENGINE_ERR_OCCUPIED},
      {move_at(2, 1, 1), ENGINE_ERR_SUICIDE},
      {move_at(2, 5, 5), 0},
      {move_at(2, 10, 5), ENGINE_ERR_INVALID},
      {move_at(2, 5, 0), ENGINE_ERR_INVALID},
      {move_at(4, 5, 5), ENGINE_ERR_INVALID},
      {{0, 2, 0, make_interface_point(2, 2)}, 0},         // untagged stone: no test
      {{0, 0x50000, 0, make_interface_point(2, 2)}, 0},   // no colour: no test
      {{0, 0x50001, 0, make_interface_point(5, 5)}, ENGINE_ERR_INVALID},
  };
  const state_snapshot before = state_snapshot::take();
  for (const Case& c : cases) {
    EXPECT_EQ(engine_command(ENGINE_CMD_TEST_MOVE, rec_word(c.r), 0), c.answer)
        << std::hex << c.r.stone << " " << c.r.point;
  }
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  // The colours are the host's: with the board swapped, host colour 1 is
  // the internal white, for which (1, 1) is suicide.
  colours_swapped = 1;
  EXPECT_EQ(engine_command(ENGINE_CMD_TEST_MOVE, rec_word(move_at(1, 1, 1)), 0), ENGINE_ERR_SUICIDE);
  EXPECT_EQ(engine_command(ENGINE_CMD_TEST_MOVE, rec_word(move_at(2, 1, 1)), 0), 0);
}

TEST_F(Handlers, SetStone) {
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 1, 0), 1);
  // The point and stone are passed directly as values, not through a record. Success is 0 here and
  // failures are error codes, the reverse of PLAY_MOVE, where 1 is success.
  auto set = [](int32_t x, int32_t y, uint32_t stone) {
    return engine_command(ENGINE_CMD_SET_STONE, make_interface_point(x, y), stone);
  };
  EXPECT_EQ(set(3, 3, make_stone_value(0)), 0);
  EXPECT_EQ(BD[pt(3, 3)], EMPTY);
  EXPECT_EQ(set(3, 3, make_stone_value(1)), 0);
  EXPECT_EQ(BD[pt(3, 3)], BLACK);
  EXPECT_EQ(set(3, 3, make_stone_value(0)), 0);
  EXPECT_EQ(BD[pt(3, 3)], EMPTY) << "colour 0 removes the stone";
  EXPECT_EQ(set(3, 3, 2), 0) << "an untagged colour is accepted";
  EXPECT_EQ(BD[pt(3, 3)], WHITE);

  // A refused replacement puts the removed stone back: white on (1, 1)
  // between black stones has no liberty.
  EXPECT_EQ(set(1, 1, make_stone_value(1)), 0);
  EXPECT_EQ(set(2, 1, make_stone_value(1)), 0);
  EXPECT_EQ(set(1, 2, make_stone_value(1)), 0);
  const state_snapshot before = state_snapshot::take();
  // The black stone must come off before white can be tried. White at (1, 1) then has only (2, 1)
  // and (1, 2) as neighbours, both black and both with other liberties, so nothing is captured and
  // the stone has no liberty. The snapshot proves that the black stone's return restores the
  // recorded state as well as the point.
  EXPECT_EQ(set(1, 1, make_stone_value(2)), ENGINE_ERR_SUICIDE);
  EXPECT_EQ(BD[pt(1, 1)], BLACK);
  EXPECT_EQ(state_snapshot::take().differences(before), "");
  expect_consistent();
  EXPECT_EQ(set(4, 4, make_stone_value(1)), 0);
  EXPECT_EQ(set(4, 4, make_stone_value(1)), 0) << "a stone may replace one of its own colour";
  EXPECT_EQ(BD[pt(4, 4)], BLACK);
  colours_swapped = 1;
  EXPECT_EQ(set(6, 6, make_stone_value(1)), 0);
  EXPECT_EQ(BD[pt(6, 6)], WHITE) << "host colours are converted";
  // The stones below rely on host colour 1 being black again.
  colours_swapped = 0;
  // A set-up stone may not capture: the black corner stone in atari stays.
  EXPECT_EQ(set(9, 9, make_stone_value(1)), 0);
  EXPECT_EQ(set(8, 9, make_stone_value(2)), 0);
  // White on (8, 9) has left the corner stone one liberty, (9, 8), so this stone would capture it.
  // The refusal must leave both points as they were.
  EXPECT_EQ(set(9, 8, make_stone_value(2)), ENGINE_ERR_SETUP_CAPTURE);
  EXPECT_EQ(BD[pt(9, 8)], EMPTY);
  EXPECT_EQ(BD[pt(9, 9)], BLACK);

  for (auto [x, y, stone] : {std::tuple{0, 1, make_stone_value(1)}, {10, 1, make_stone_value(1)},
                             {1, -1, make_stone_value(1)}, {5, 5, make_stone_value(3)}, {5, 5, 0x20001u}}) {
    EXPECT_EQ(set(x, y, stone), ENGINE_ERR_BAD_ARGUMENT) << x << "," << y << " " << std::hex << stone;
  }
  EXPECT_EQ(BD[pt(5, 5)], EMPTY);
  expect_consistent();
}

TEST_F(Handlers, Navigation) {
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_COUNT, 0, 0), 0);
  // The move number names the next move to be played, counting from 1, so it is 1 on an empty
  // record and one more than the move count at the end.
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_NUMBER, 0, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_TAKE_BACK, 0, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_REPLAY, 0, 0), 0);
  ASSERT_EQ(play(move_at(1, 3, 3)), 1);
  ASSERT_EQ(play(move_at(2, 7, 7)), 1);
  ASSERT_EQ(play(move_at(1, 3, 7)), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_COUNT, 0, 0), 3);
  EXPECT_EQ(engine_command(ENGINE_CMD_REPLAY, 0, 0), 0) << "at the end of the record";
  const state_snapshot end = state_snapshot::take();

  EXPECT_EQ(engine_command(ENGINE_CMD_GOTO_START, 0, 0), 1);
  const state_snapshot start = state_snapshot::take();
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_COLOUR_TO_MOVE, 0, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GOTO_MOVE, 3, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_NUMBER, 0, 0), 3);
  EXPECT_EQ(engine_command(ENGINE_CMD_GOTO_MOVE, 1, 0), 1);
  EXPECT_EQ(start.differences(state_snapshot::take()), "") << "move 1 is the start";
  EXPECT_EQ(engine_command(ENGINE_CMD_GOTO_MOVE, 4, 0), 1);
  EXPECT_EQ(end.differences(state_snapshot::take()), "") << "move count + 1 is the end";
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_COLOUR_TO_MOVE, 0, 0), 2);
  EXPECT_EQ(std::memcmp(shown_board, BD, sizeof shown_board), 0);
  // With three moves the accepted targets run from 1 to 4, so 0 and 5 are the nearest values
  // outside the range on each side.
  for (intptr_t n : {intptr_t{0}, intptr_t{5}, intptr_t{-1}}) {
    EXPECT_EQ(engine_command(ENGINE_CMD_GOTO_MOVE, n, 0), 0) << n;
  }
  // Stepping back from the end goes from number 4 to 3 without dropping the third move, which is
  // why REPLAY can restore exactly the same state.
  EXPECT_EQ(engine_command(ENGINE_CMD_TAKE_BACK, 0, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_NUMBER, 0, 0), 3);
  EXPECT_EQ(engine_command(ENGINE_CMD_REPLAY, 0, 0), 1);
  EXPECT_EQ(end.differences(state_snapshot::take()), "");
  expect_consistent();
}

TEST_F(Handlers, GameModeMakesTheBoardTheSetUp) {
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 1, 0), 1);
  EXPECT_EQ(engine_phase, PHASE_SETUP);
  EXPECT_EQ(engine_status, STATUS_SETUP);
  engine_command(ENGINE_CMD_SET_STONE, make_interface_point(3, 3), make_stone_value(1));
  engine_command(ENGINE_CMD_SET_STONE, make_interface_point(7, 7), make_stone_value(1));
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0), 1);
  EXPECT_EQ(engine_phase, PHASE_PLAYING);
  EXPECT_EQ(engine_status, STATUS_GAME);
  // The two set-up stones occupy entries 1 and 2 of the record, so play begins at entry 3. The
  // move count starts from first_move and is therefore 0, and TAKE_BACK cannot go below that
  // entry.
  EXPECT_EQ(game_moves[0], 2);
  EXPECT_EQ(first_move, 3);
  EXPECT_EQ(movenumber, 3);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_COUNT, 0, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_TAKE_BACK, 0, 0), 0) << "set-up stones are not taken back";
  EXPECT_EQ(BD[pt(7, 7)], BLACK);
  // Other modes would store themselves as the status: refused.
  for (intptr_t mode : {0, 3, 4, 7}) {
    EXPECT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, mode, 0), 0) << mode;
    EXPECT_EQ(engine_phase, PHASE_PLAYING);
    EXPECT_EQ(engine_status, STATUS_GAME);
  }
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, STATE_KEEP, 0), 1) << "99 keeps both words";
  EXPECT_EQ(engine_status, STATUS_GAME);
}

}  // namespace
