// The commands as a host drives them: a scripted session, the generate-move
// colour swap, score information and the commands' refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/choice/Genfuncs.h"
#include "engine/position/Play.h"
#include "engine/engine_command.h"
#include "tests/engine/engine_fixture.h"

namespace {

// engine_command takes its arguments as integers, so records, buffers and callbacks all pass
// through this cast. The object must outlive the call.
intptr_t word(const void* p) { return reinterpret_cast<intptr_t>(p); }
int32_t events = 0;
void on_event() { ++events; }
uint32_t ticks = 0;
// Time moves 50 on with each reading and stands still otherwise, so it does not depend on the
// speed of the machine.
uint32_t host_clock() { return ticks += 50; }
void on_text(const char*) {}

// A stone on the board has no flags and NO_POINT_WORD in the reserved word. A pass has
// MOVE_FLAG_PASS and zeros in both reserved and point, as the pass records in the scripted session
// show.
engine_move_record move_of(int32_t colour, int32_t x, int32_t y) {
  return {0, make_stone_value(colour), NO_POINT_WORD, make_interface_point(x, y)};
}
int32_t play(const engine_move_record& r) { return engine_command(ENGINE_CMD_PLAY_MOVE, word(&r), 0); }

// Gives each test a freshly started engine with all three callbacks registered, and leaves it shut
// down. The play level is kept across the test because the commands change it globally.
class Host : public ::testing::Test {
 protected:
  void SetUp() override {
    level = play_level;
    // Shut down first, so that the start below is a real one whatever an earlier test left
    // running. The swap flag and the phase cache are reset by hand before it.
    engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
    colours_swapped = 0;
    phase_cache = 0;
    ASSERT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 1);
    ASSERT_EQ(engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, word(reinterpret_cast<void*>(on_event)), 200), 1);
    ASSERT_EQ(engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, word(reinterpret_cast<void*>(host_clock)), 1), 1);
    ASSERT_EQ(engine_command(ENGINE_CMD_SET_TEXT_CALLBACK, word(reinterpret_cast<void*>(on_text)), 0), 1);
  }
  void TearDown() override {
    engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
    colours_swapped = 0;
    text_callback = nullptr;
    play_level = level;
    // Derives the engine's move limit from play_level again; without it the limit would still
    // belong to the level the test had set.
    set_maxmovestotry();
  }
  int32_t level = 0;
};

TEST_F(Host, ScriptedSession) {
  // The argument is a size code, not a width: 0 is 9x9 and 1 is 13x13, while 3 and -1 are refused.
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_WIDTH, 0, 0), 13);
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_PLAY_LEVEL, 28, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_PLAY_LEVEL, 0, 0), 28);
  // Two handicap stones set up, then the game.
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 1, 0), 1);
  // Unlike the commands that answer 1 on success, placing a stone answers 0 here. The later query
  // of the phase and number shows that set-up stones are no moves.
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_STONE, make_interface_point(4, 4), make_stone_value(1)), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_STONE, make_interface_point(10, 10), make_stone_value(1)), 0);
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_PHASE, 0, 0), PHASE_PLAYING);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_NUMBER, 0, 0), 1);

  engine_move_record white = move_of(2, 10, 4);
  // 0 is the answer for a playable move, as the accepted play on the next line confirms.
  EXPECT_EQ(engine_command(ENGINE_CMD_TEST_MOVE, word(&white), 0), 0);
  ASSERT_EQ(play(white), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_COLOUR_TO_MOVE, 0, 0), 1);
  engine_move_record generated{};
  stop_request = 0;
  ASSERT_EQ(engine_command(ENGINE_CMD_GENERATE_MOVE, word(&generated), 1), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_STATUS, 0, 0), STATUS_GAME);
  EXPECT_EQ(engine_command(ENGINE_CMD_IS_THINKING, 0, 0), 0);
  EXPECT_EQ(generated.stone, make_stone_value(1));
  // Either outcome is legitimate for the engine, so the test checks the form of the record and not
  // the choice of move.
  if (generated.flags & MOVE_FLAG_PASS) {
    EXPECT_EQ(generated.reserved, 0u);
    EXPECT_EQ(generated.point, 0u);
  } else {
    EXPECT_EQ(generated.reserved, NO_POINT_WORD);
  }
  // The host may drop the generated move; it plays its own.
  ASSERT_EQ(play(move_of(1, 4, 10)), 1);
  const engine_move_record pass_w{MOVE_FLAG_PASS, make_stone_value(2), 0, 0};
  const engine_move_record pass_b{MOVE_FLAG_PASS, make_stone_value(1), 0, 0};
  ASSERT_EQ(play(pass_w), 1);
  ASSERT_EQ(play(pass_b), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_PHASE, 0, 0), PHASE_ENDED);
  // White's stone, Black's own move and two passes make 4. The generated move was never played by
  // the engine, and the two handicap stones are not counted.
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_COUNT, 0, 0), 4);
  ASSERT_EQ(engine_command(ENGINE_CMD_TAKE_BACK, 0, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_PHASE, 0, 0), PHASE_PLAYING);
  engine_move_record r{};
  // Records count from 1, and number 1 is White's first move, not a handicap stone.
  ASSERT_EQ(engine_command(ENGINE_CMD_GET_MOVE_RECORD, word(&r), 1), 1);
  EXPECT_EQ(r.point, make_interface_point(10, 4));
  EXPECT_EQ(r.stone, make_stone_value(2));
  // Filled with -1, so the zeros expected below must have been written by the command.
  int32_t caught[2] = {-1, -1};
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, 1, word(caught)), 1);
  EXPECT_EQ(caught[0], 0);
  EXPECT_EQ(caught[1], 0);
  // A new game keeps size, level and mode.
  ASSERT_EQ(engine_command(ENGINE_CMD_NEW_GAME, 0, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_COUNT, 0, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_STONE, make_interface_point(4, 4), 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_SIZE, 0, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_PHASE, 0, 0), PHASE_PLAYING);
}

TEST_F(Host, WhiteGenerationsSwapOnceAndQueriesAgree) {
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, 0, 0), 1);
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0), 1);
  ASSERT_EQ(play(move_of(1, 3, 3)), 1);
  engine_move_record out{};
  // Asking for white makes the engine exchange the colours on its own board. The host must not
  // notice: its queries and moves keep the host's colours, while BD shows the exchanged ones.
  ASSERT_EQ(engine_command(ENGINE_CMD_GENERATE_MOVE, word(&out), 2), 1);
  EXPECT_EQ(colours_swapped, 1);
  EXPECT_EQ(BD[pt(3, 3)], WHITE) << "the engine thinks for its internal black";
  EXPECT_EQ(out.stone, make_stone_value(2));
  ASSERT_EQ(engine_command(ENGINE_CMD_GENERATE_MOVE, word(&out), 2), 1);
  EXPECT_EQ(colours_swapped, 1) << "a second white generation swaps nothing";
  EXPECT_EQ(BD[pt(3, 3)], WHITE);
  std::vector<uint32_t> board(81);
  engine_command(ENGINE_CMD_GET_BOARD, word(board.data()), 0);
  for (int32_t y = 1; y <= 9; ++y)
    for (int32_t x = 1; x <= 9; ++x)
      EXPECT_EQ(board[static_cast<size_t>((y - 1) * 9 + x - 1)],
                static_cast<uint32_t>(engine_command(ENGINE_CMD_GET_STONE, make_interface_point(x, y), 0)));
  // Row 3, column 3 is index 2 * 9 + 2 = 20. The host still sees its black stone although BD holds
  // WHITE there.
  EXPECT_EQ(board[2 * 9 + 2], make_stone_value(1));
  ASSERT_EQ(play(move_of(2, 5, 5)), 1);
  EXPECT_EQ(BD[pt(5, 5)], BLACK) << "host white is internal black";
  int32_t caught[2];
  // A black generation undoes the exchange, so both stones return to the colours the host gave
  // them.
  ASSERT_EQ(engine_command(ENGINE_CMD_GENERATE_MOVE, word(&out), 1), 1);
  EXPECT_EQ(colours_swapped, 0);
  EXPECT_EQ(BD[pt(3, 3)], BLACK);
  EXPECT_EQ(BD[pt(5, 5)], WHITE);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, 1, word(caught)), 1);
}

TEST_F(Host, GenerateMoveRefusals) {
  engine_move_record out{};
  EXPECT_EQ(engine_command(ENGINE_CMD_GENERATE_MOVE, 0, 1), 0) << "no record";
  EXPECT_EQ(engine_command(ENGINE_CMD_GENERATE_MOVE, word(&out), 3), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_GENERATE_MOVE, word(&out), 0), 0);
  thinking = 1;
  EXPECT_EQ(engine_command(ENGINE_CMD_GENERATE_MOVE, word(&out), 1), 0) << "already thinking";
  thinking = 0;
  // Left null at the end; SetUp registers it again for the next test.
  event_callback = nullptr;
  EXPECT_EQ(engine_command(ENGINE_CMD_GENERATE_MOVE, word(&out), 1), 0) << "callbacks missing";
}

TEST_F(Host, ScoreInformation) {
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0), 1);
  struct Case {
    intptr_t type;
    int32_t size;
  };
  // Without a buffer the command answers how many elements the type needs: type 3 is a map of 13 *
  // 13 = 169 points. Types it does not know answer 0, with or without a buffer.
  for (const Case c : {Case{1, 2}, Case{2, 2}, Case{3, 169}, Case{4, 2}, Case{5, 0}, Case{0, 0}})
    EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, c.type, 0), c.size) << c.type;
  int32_t two[2] = {};
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, 5, word(two)), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, 4, word(two)), 1);
  EXPECT_EQ(static_cast<uint32_t>(two[0]), NO_POINT_WORD);
  EXPECT_EQ(static_cast<uint32_t>(two[1]), NO_POINT_WORD);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, 2, word(two)), 1);
  EXPECT_EQ(area_cache_valid, 1);

  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0), 1);
  // Black captures a white stone in the corner.
  ASSERT_EQ(play(move_of(2, 1, 1)), 1);
  ASSERT_EQ(play(move_of(1, 2, 1)), 1);
  EXPECT_EQ(area_cache_valid, 0) << "a move invalidates the cache";
  // Keeps the turns alternating, and gives the map below a white stone to show.
  ASSERT_EQ(play(move_of(2, 9, 9)), 1);
  ASSERT_EQ(play(move_of(1, 1, 2)), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, 1, word(two)), 1);
  EXPECT_EQ(two[0], 1) << "white stones captured by black";
  EXPECT_EQ(two[1], 0);
  NewSwapColours();
  ASSERT_EQ(colours_swapped, 1);
  ASSERT_EQ(prisoners[BLACK], 1) << "internally the captured stone is black now";
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, 1, word(two)), 1);
  EXPECT_EQ(two[0], 1) << "host colours under a swap";
  EXPECT_EQ(two[1], 0);
  // 0xEE is no value expected in the map, so a point left unwritten would show. A point is at (y -
  // 1) * 13 + x - 1: the stone on 9, 9 is at 8 * 13 + 8 = 112.
  std::vector<uint8_t> map(169, 0xEE);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, 3, word(map.data())), 1);
  EXPECT_EQ(map[0], 0) << "the captured corner is empty";
  EXPECT_EQ(map[1], 1);
  EXPECT_EQ(map[13], 1);
  EXPECT_EQ(map[112], 2);
  EXPECT_EQ(map[5], 0);
}

TEST_F(Host, OtherRefusals) {
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_SCORING_MODE, 2, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_SCORING_MODE, -1, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_SCORING_MODE, 0, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORING_MODE, 0, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, 3, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, -1, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_ENGINE_INFO, 0, 0), 0) << "no buffer";
  std::vector<uint8_t> info(264);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_ENGINE_INFO, word(info.data()), 0), 1212);
  for (intptr_t i : {intptr_t{0}, intptr_t{379}, intptr_t{380}, intptr_t{-1}, intptr_t{100000}})
    EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_DIAGNOSTICS, i, 0), 0) << i;
  // The comparisons bind before the conditional, so commands 16, 43 and 44 must answer 0 and the
  // other numbers up to 50 must answer 1.
  for (uint32_t cmd = 1; cmd <= 50; ++cmd)
    EXPECT_EQ(engine_command(ENGINE_CMD_IS_IMPLEMENTED, cmd, 0), cmd == 16 || cmd == 43 || cmd == 44 ? 0 : 1)
        << cmd;
}

}  // namespace
