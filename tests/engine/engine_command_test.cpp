/*
 * Drives the engine through its one entry point, engine_command, which takes a command number and
 * two machine words that carry numbers or pointers. The gateway tests cover the callback
 * registration, the yield timing derived from it, the state words and the plain queries. Later
 * fixtures add a board and a game record, then call the bookkeeping functions that derive phase,
 * side to move and shown board from them. Everything under test is global state, so the fixtures
 * reset it around each test, and values outside that reset are put back by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/choice/Genfuncs.h"
#include "engine/boards.h"
#include "engine/position/Play.h"
#include "engine/engine_command.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Gateway state back to how the program starts.
void reset_gateway() {
  engine_phase = 0;
  engine_status = STATUS_OFF;
  phase_cache = 0;
  event_callback = nullptr;
  event_interval = 0;
  clock_callback = nullptr;
  clock_tick = 0;
  text_callback = nullptr;
  // The ratio that holds as long as the event and clock callbacks are not both registered.
  yield_ratio = 1000;
  last_yield_time = 0;
  yield_enabled = 0;
  thinking = 0;
  colours_swapped = 0;
}

// Callbacks are bare function pointers without a context argument, so the count and the clock they
// work on are globals. The two "other" functions below differ by address, so a replaced
// registration would show.
int events = 0;
uint32_t fake_clock = 0;
void count_event() { events++; }
uint32_t read_clock() { return fake_clock; }
void other_event() {}
uint32_t other_clock() { return 0; }

// Turns a function or data pointer into the integer argument that engine_command expects.
intptr_t word(auto fn) { return reinterpret_cast<intptr_t>(fn); }

// Resets the gateway before and after each test, so no callback of these tests stays registered
// for a later suite.
class Gateway : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_gateway();
    events = 0;
    fake_clock = 0;
  }
  void TearDown() override { reset_gateway(); }
};

TEST_F(Gateway, UnknownAndEmptyCommandsAnswerZeroAndChangeNothing) {
  // Phase and status start from values other than the reset ones, so a command that cleared them
  // would be noticed. The address of level is passed for the same reason: a write through the
  // argument would show.
  engine_phase = PHASE_PLAYING;
  engine_status = STATUS_GAME;
  int32_t level = 0;
  for (uint32_t cmd : {0u, 16u, 43u, 44u, 51u, 52u, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(cmd);
    EXPECT_EQ(engine_command(cmd, word(&level), 7), 0);
    EXPECT_EQ(engine_command(ENGINE_CMD_IS_IMPLEMENTED, cmd, 0), 0);
  }
  EXPECT_EQ(level, 0);
  EXPECT_EQ(engine_phase, PHASE_PLAYING);
  EXPECT_EQ(engine_status, STATUS_GAME);
  EXPECT_EQ(event_callback, nullptr);
  EXPECT_EQ(yield_ratio, 1000u);
}

TEST_F(Gateway, IsImplementedAnswersForTheNumberedCommands) {
  // Commands 1 to 50 exist except 16, 43 and 44.
  const std::set<int32_t> never = {16, 43, 44};
  for (int32_t cmd = -2; cmd <= 60; cmd++) {
    // Of the numbers 1 to 50 three are missing, so 47 are answered with 1. The loop runs past both
    // ends to catch a lookup outside the table.
    const int32_t want = cmd >= 1 && cmd <= 50 && !never.count(cmd);
    EXPECT_EQ(engine_command(ENGINE_CMD_IS_IMPLEMENTED, cmd, 0), want) << cmd;
  }
  EXPECT_EQ(engine_command(ENGINE_CMD_IS_IMPLEMENTED, 0x7FFFFFFF, 0), 0);
  EXPECT_EQ(engine_command_table[ENGINE_CMD_SET_EVENT_CALLBACK].allowed_states, 0xFFEF);
  EXPECT_EQ(engine_command_table[ENGINE_CMD_GET_SCORE_INFO].allowed_states, 0x1C);
  EXPECT_EQ(engine_command_table[ENGINE_CMD_SET_GAME_MODE].allowed_states, 0xFFEE);
}

TEST_F(Gateway, YieldRatioFromIntervalAndTick) {
  // The ratio is interval divided by tick in whole numbers and never below 1: 200 / 1 = 200, 1000
  // / 3 = 333, and 5 / 10 = 0 becomes 1. It is worked out once both callbacks are there.
  struct Case {
    uint32_t interval, tick;
    bool event, clock;
    uint32_t ratio;
  } cases[] = {
      {200, 1, true, true, 200},
      {5, 10, true, true, 1},
      {200, 1, true, false, 1000},  // only the event callback: no ratio yet
      {200, 1, false, true, 1000},  // only the clock callback
      {1000, 3, true, true, 333},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval * 100 + c.tick);
    // Each case needs an empty registration, or a callback left by the one before would complete
    // the pair.
    reset_gateway();
    if (c.event) {
      EXPECT_EQ(engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, word(count_event), c.interval), 1);
    }
    if (c.clock) {
      EXPECT_EQ(engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, word(read_clock), c.tick), 1);
    }
    EXPECT_EQ(yield_ratio, c.ratio);
  }
  // The clock registered first gives the same ratio.
  reset_gateway();
  // The second registration of the pair does the calculation, whichever callback it is.
  engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, word(read_clock), 10);
  engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, word(count_event), 5);
  EXPECT_EQ(yield_ratio, 1u);
}

// A zero is turned down before anything is stored: the earlier function, its interval or tick, and
// the ratio all stay. A stored zero tick would later be a divisor.
TEST_F(Gateway, ZeroIntervalOrTickIsRefusedAndKeepsTheRegistration) {
  engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, word(count_event), 200);
  engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, word(read_clock), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, word(other_event), 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, word(other_clock), 0), 0);
  EXPECT_EQ(event_callback, &count_event);
  EXPECT_EQ(clock_callback, &read_clock);
  EXPECT_EQ(event_interval, 200u);
  EXPECT_EQ(clock_tick, 1u);
  EXPECT_EQ(yield_ratio, 200u);
}

// The command accepts a null function and answers 1, but the pair then counts as incomplete. The
// clock stands at 5000, far past the ratio, and yet the yield point does nothing and leaves its
// time at 0. A real event callback then completes the pair with the clock kept from before.
TEST_F(Gateway, NullCallbackCountsAsNotRegistered) {
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, 0, 200), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, word(read_clock), 1), 1);
  EXPECT_FALSE(engine_callbacks_registered());
  yield_enabled = 1;
  fake_clock = 5000;
  engine_yield_point();  // must not call through the null pointer
  EXPECT_EQ(last_yield_time, 0u);
  engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, word(count_event), 200);
  EXPECT_TRUE(engine_callbacks_registered());
}

TEST_F(Gateway, YieldPointCallsTheHostOncePerRatio) {
  engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, word(count_event), 200);
  engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, word(read_clock), 1);
  fake_clock = 1000;
  engine_yield_point();
  EXPECT_EQ(events, 0) << "yield points are quiet until the generator enables them";
  yield_enabled = 1;
  struct Step {
    uint32_t clock;
    int events;
  } steps[] = {{1000, 1}, {1100, 1}, {1200, 1}, {1201, 2}, {1300, 2}};
  // With a ratio of 200 the host is called when more than 200 units have passed since the last
  // call. At 1200 exactly 200 have passed since 1000, so nothing happens; at 1201 it is 201. The
  // stored time moves only with a call, which is why 1100 does not delay the next one.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.clock);
    fake_clock = s.clock;
    engine_yield_point();
    EXPECT_EQ(events, s.events);
  }
  EXPECT_EQ(last_yield_time, 1201u);
}

TEST_F(Gateway, ClockWrappingPast32BitsStillYields) {
  engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, word(count_event), 200);
  engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, word(read_clock), 1);
  yield_enabled = 1;
  // The time passed is an unsigned difference, so it survives the wrap: 0x10 - 0xFFFFFF00 is
  // 0x110, or 272 units, which is more than 200. A plain comparison of the two times would stay
  // quiet here.
  last_yield_time = 0xFFFFFF00u;
  fake_clock = 0x10;  // 0x110 units later, after the wrap
  engine_yield_point();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(last_yield_time, 0x10u);
  fake_clock = 0x20;
  engine_yield_point();
  EXPECT_EQ(events, 1);
}

TEST_F(Gateway, StageTextsReachOnlyARegisteredCallback) {
  engine_stage_text("dropped\n");
  // A lambda that captures nothing can become a plain function pointer, and the leading plus
  // forces that. It can still reach a static string. The string outlives the test body, so it is
  // cleared first.
  static std::string seen;
  seen.clear();
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_TEXT_CALLBACK, word(+[](const char* t) { seen += t; }), 0), 1);
  engine_stage_text("vop Stage 1\n");
  EXPECT_EQ(seen, "vop Stage 1\n");
}

// STATE_KEEP leaves a word as it is. A status of 2 is stored as 3, whether it was asked for or
// merely kept. The phase has no such rule: 2 stays 2.
TEST_F(Gateway, SetEngineState) {
  struct Case {
    int32_t phase0, status0, phase, status, phase1, status1;
  } cases[] = {
      {2, 3, STATE_KEEP, STATE_KEEP, 2, 3},
      {1, 1, STATE_KEEP, 2, 1, 3},
      {2, 3, 1, STATE_KEEP, 1, 3},
      {0, 0, PHASE_SETUP, STATUS_SETUP, 1, 1},
      {2, 2, STATE_KEEP, STATE_KEEP, 2, 3},  // a kept 2 becomes 3 too
      {2, 3, STATE_KEEP, 7, 2, 7},           // no other check
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase * 1000 + c.status);
    engine_phase = c.phase0;
    engine_status = c.status0;
    EXPECT_EQ(set_engine_state(c.phase, c.status), 1);
    EXPECT_EQ(engine_phase, c.phase1);
    EXPECT_EQ(engine_status, c.status1);
    // The query commands have to give the stored words, including the status changed from 2 to 3.
    EXPECT_EQ(engine_command(ENGINE_CMD_GET_PHASE, 0, 0), c.phase1);
    EXPECT_EQ(engine_command(ENGINE_CMD_GET_STATUS, 0, 0), c.status1);
  }
}

TEST_F(Gateway, LegalityCodesMapToErrors) {
  // The index is the legality code. Code 1 is a legal move and maps to 0, no error; 2 to 5 have an
  // error each. Codes 0, 6 and -1 lie outside and give ENGINE_ERR_INVALID.
  const int32_t expected[] = {ENGINE_ERR_INVALID, 0, ENGINE_ERR_KO, ENGINE_ERR_SUICIDE,
                              ENGINE_ERR_OCCUPIED, ENGINE_ERR_SETUP_CAPTURE, ENGINE_ERR_INVALID};
  for (int32_t code = 0; code <= 6; code++) EXPECT_EQ(engine_error_from_legal(code), expected[code]);
  EXPECT_EQ(engine_error_from_legal(-1), ENGINE_ERR_INVALID);
}

TEST(InterfaceRecords, PointsStonesAndMoveRecords) {
  // The column sits in the upper 16 bits and the row in the lower 16. A half of 0x7FFF, in either
  // place, marks the word as holding no point.
  EXPECT_EQ(make_interface_point(3, 4), 0x00030004u);
  EXPECT_EQ(interface_point_x(0xFFFF0002u), -1);  // halves are signed
  EXPECT_FALSE(interface_point_on_board(0xFFFF0002u, 19));
  EXPECT_TRUE(interface_point_has_no_point(0x7FFF0001u));
  EXPECT_TRUE(interface_point_has_no_point(0x00017FFFu));
  // 19x19: (x, y) is y * 20 + x and back.
  EXPECT_EQ(point_from_interface(make_interface_point(1, 1), 19), 21);
  EXPECT_EQ(point_from_interface(make_interface_point(19, 19), 19), 399);
  // A point off the board converts to 0, which is also the value of a pass, so callers must test
  // the word before they convert it.
  EXPECT_EQ(point_from_interface(make_interface_point(20, 1), 19), 0);
  EXPECT_EQ(point_from_interface(make_interface_point(10, 0), 9), 0);
  EXPECT_EQ(interface_from_point(399, 19), make_interface_point(19, 19));
  // On 9x9 a row takes 10 cells: 11 + 20 + 3 = 34 = 3 * 10 + 4, which is column 4, row 3.
  EXPECT_EQ(interface_from_point(11 + 2 * 10 + 3, 9), make_interface_point(4, 3));

  // Point 0 makes a pass record: flag 1, with the point and the reserved word both 0. A stone has
  // flag 0 and the no-point mark in the reserved word. The lower half of the stone word is the
  // colour.
  engine_move_record pass = make_engine_move_record(2, 0, 19);
  EXPECT_EQ(pass.flags, 1u);
  EXPECT_EQ(pass.stone, 0x10002u);
  EXPECT_EQ(pass.reserved, 0u);
  EXPECT_EQ(pass.point, 0u);
  engine_move_record move = make_engine_move_record(1, 21, 19);
  EXPECT_EQ(move.flags, 0u);
  EXPECT_EQ(move.stone, 0x10001u);
  EXPECT_EQ(move.reserved, 0x7FFF7FFFu);
  EXPECT_EQ(move.point, 0x00010001u);

  colours_swapped = 1;
  EXPECT_EQ(convert_colour(1), 2);
  EXPECT_EQ(convert_colour(2), 1);
  EXPECT_EQ(convert_colour(0), 0);
  // Put back by hand, because this test runs without the fixture that resets the flag.
  colours_swapped = 0;
  EXPECT_EQ(convert_colour(1), 1);
}

TEST_F(Gateway, QueriesAndSettings) {
  EXPECT_EQ(engine_command(ENGINE_CMD_RETURN_ONE, 0, 0), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_RETURN_TWO, 0, 0), 2);
  for (uint32_t nop : {27u, 40u, 45u}) EXPECT_EQ(engine_command(nop, 1, 1), 0);

  int32_t lo = 0, hi = 0;
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_LEVEL_RANGE, word(&lo), word(&hi)), 0);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 100);

  board_size_record sizes[3] = {};
  // A null buffer asks for the number of entries alone, so a host can find out how much room to
  // provide before it asks again.
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_SIZES, 0, 0), 3);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_SIZES, word(sizes), 0), 3);
  EXPECT_EQ(sizes[1].width, 13);
  EXPECT_STREQ(sizes[2].name, "19x19");
  char rules[2][32] = {};
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_RULE_SETS, word(rules), 0), 2);
  EXPECT_STREQ(rules[1], "Japanese");

  // The size queries describe the index the host set.
  board_size_index = 0;
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_SIZE, 0, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_WIDTH, 0, 0), 9);
  board_size_index = 2;
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_HEIGHT, 0, 0), 19);

  // The reset of the fixture does not cover the level. It is saved here and written back below,
  // followed by set_maxmovestotry so that the value derived from it fits again.
  int32_t saved_level = play_level;
  // Levels outside 5 to 100 are refused with 0 and change nothing. An accepted level also sets the
  // number of moves to try: 25 gives 15.
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_PLAY_LEVEL, 4, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_PLAY_LEVEL, 101, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_PLAY_LEVEL, -1, 0), 0);
  EXPECT_EQ(play_level, saved_level);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_PLAY_LEVEL, 25, 0), 1);
  EXPECT_EQ(interface_play_level, 25);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_PLAY_LEVEL, 0, 0), 25);
  EXPECT_EQ(maxmovestotry, 15);
  play_level = saved_level;
  set_maxmovestotry();

  EXPECT_EQ(engine_command(ENGINE_CMD_IS_THINKING, 0, 0), 0);
  thinking = 1;
  EXPECT_EQ(engine_command(ENGINE_CMD_IS_THINKING, 0, 0), 1);

  unsigned char info[264];
  // The buffer is filled with a nonzero byte first, so padding that was never written could not
  // pass for zeros.
  std::memset(info, 0xAB, sizeof info);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_ENGINE_INFO, word(info), 0), 1212);
  int32_t words[10];
  // Copied out rather than read through a cast pointer, since a byte array need not be aligned for
  // 32-bit words.
  std::memcpy(words, info, sizeof words);
  const int32_t expected[10] = {1, 8, 0, 1212, 1997, 4, 3, 16, 56, 23};
  for (int i = 0; i < 10; i++) EXPECT_EQ(words[i], expected[i]) << i;
  EXPECT_EQ(info[263], 0) << "texts are zero-padded";
}

}  // namespace

namespace {

// Game record entries through the game unit: colours alternate from black.
void record_entry(int32_t point) { ASSERT_EQ(play_game_move(2 - movenumber % 2, point), 1); }
// Removes the last entry, the counterpart of record_entry.
void take_back_entry() { game_takeback(); }

// Adds an empty 9x9 game. The phase starts as PHASE_SETUP, a value the bookkeeping does not write
// in these tests, so an untouched phase can be told from a written one. It is set after the base
// SetUp, which would zero it.
class Bookkeeping : public Gateway {
 protected:
  void SetUp() override {
    Gateway::SetUp();
    fresh_board(9);
    engine_phase = PHASE_SETUP;
    engine_status = STATUS_GAME;
  }
};

// The game has ended when the last two entries are passes. A stone between two passes breaks the
// pair.
TEST_F(Bookkeeping, DoublePassRule) {
  struct Case {
    const char* name;
    std::vector<int32_t> entries;  // 0 = pass
    int32_t phase;
  } cases[] = {
      {"empty record", {}, PHASE_PLAYING},
      {"one pass", {0}, PHASE_PLAYING},
      {"two passes", {0, 0}, PHASE_ENDED},
      {"move then pass", {45, 0}, PHASE_PLAYING},
      {"pass, move, pass", {0, 45, 0}, PHASE_PLAYING},
      {"move, pass, pass", {45, 0, 0}, PHASE_ENDED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called again for each case, so the record is empty and the remembered verdict is 0, not yet
    // known.
    SetUp();
    for (int32_t p : c.entries) record_entry(p);
    position_bookkeeping();
    EXPECT_EQ(engine_phase, c.phase);
    // The remembered verdict is 1 for an ended game and 2 for one that goes on.
    EXPECT_EQ(phase_cache, c.phase == PHASE_ENDED ? 1 : 2);
    EXPECT_EQ(engine_status, STATUS_GAME);
  }
}

TEST_F(Bookkeeping, MoveNumberIsTestedBeforeTheEntriesBelowIt) {
  // movenumber 0 and 1 must not read game_moves[-1] or [-2].
  for (int32_t m : {0, 1, 2}) {
    SCOPED_TRACE(m);
    SetUp();
    movenumber = m;
    position_bookkeeping();
    EXPECT_EQ(engine_phase, PHASE_PLAYING);
  }
  movenumber = GAME_RECORD_SIZE + 5;  // beyond the record: no read past it
  // Without a remembered verdict the next one counts as new and is written to the phase, so a
  // wrong verdict could not hide.
  phase_cache = 0;
  position_bookkeeping();
  EXPECT_EQ(engine_phase, PHASE_PLAYING);
}

// The phase is written when the verdict differs from the remembered one. The first stone gives
// "going on". After the phase is set from elsewhere, the second stone gives the same verdict and
// must not overwrite it. Two passes, a take-back and another pass each turn the verdict, and the
// phase follows each time.
TEST_F(Bookkeeping, PhaseChangesOnlyWithTheVerdict) {
  record_entry(45);
  position_bookkeeping();
  EXPECT_EQ(engine_phase, PHASE_PLAYING);
  set_engine_state(PHASE_SETUP, STATE_KEEP);  // another writer of the phase
  record_entry(46);
  position_bookkeeping();
  EXPECT_EQ(engine_phase, PHASE_SETUP) << "verdict unchanged: the phase is left alone";

  record_entry(0);
  record_entry(0);
  position_bookkeeping();
  EXPECT_EQ(engine_phase, PHASE_ENDED);
  take_back_entry();
  position_bookkeeping();
  EXPECT_EQ(engine_phase, PHASE_PLAYING) << "taking back the second pass resumes the game";
  record_entry(0);
  position_bookkeeping();
  EXPECT_EQ(engine_phase, PHASE_ENDED);
}

}  // namespace

namespace {

// The tests here write the game record and its counters by hand. SetUp therefore clears the
// record, slot 0 with its entry count included, and TearDown restores a 19x19 board and both
// counters to 1.
class BoardQueries : public Gateway {
 protected:
  void SetUp() override {
    Gateway::SetUp();
    fresh_board(9);
    engine_status = STATUS_GAME;  // as after INIT; the queries refuse an engine that is off
    std::memset(game_moves, 0, sizeof game_moves);
    std::memset(game_colours, 0, sizeof game_colours);
  }
  void TearDown() override {
    Gateway::TearDown();
    fresh_board(19);
    movenumber = 1;
    first_move = 1;
    std::memset(game_moves, 0, sizeof game_moves);
  }
};

TEST_F(BoardQueries, StoneAndBoardAgreeWithOrWithoutSwappedColours) {
  edit_place_stone(BLACK, 1 * 10 + 1);  // (1, 1) top left
  edit_place_stone(WHITE, 9 * 10 + 3);  // (3, 9) bottom row
  for (int32_t swapped : {0, 1}) {
    SCOPED_TRACE(swapped);
    colours_swapped = swapped;
    uint32_t board[81];
    // Filled with nonzero bytes, so a cell the command skipped would be counted as a stone below.
    std::memset(board, 0xEE, sizeof board);
    EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD, reinterpret_cast<intptr_t>(board), 0), 0);
    const uint32_t black = swapped ? 0x10002u : 0x10001u, white = swapped ? 0x10001u : 0x10002u;
    EXPECT_EQ(board[0], black);
    // The 81 words run row by row from the top left: (3, 9) is word 8 * 9 + 2 = 74. Swapped
    // colours change the answers and not the board itself.
    EXPECT_EQ(board[8 * 9 + 2], white);
    int stones = 0;
    for (uint32_t w : board) stones += w != 0;
    EXPECT_EQ(stones, 2);
    for (int32_t y = 1; y <= 9; y++)
      for (int32_t x = 1; x <= 9; x++)
        EXPECT_EQ(static_cast<uint32_t>(engine_command(ENGINE_CMD_GET_STONE, make_interface_point(x, y), 0)),
                  board[(y - 1) * 9 + x - 1]);
  }
  // Off the board, including the frame column and negative halves.
  for (uint32_t v : {make_interface_point(0, 1), make_interface_point(10, 1), make_interface_point(1, 10),
                     make_interface_point(-1, 1), NO_POINT_WORD, 0u}) {
    EXPECT_EQ(engine_command(ENGINE_CMD_GET_STONE, v, 0), 0) << std::hex << v;
  }
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD, 0, 0), 0);
}

TEST_F(BoardQueries, MoveCountNumberAndRecords) {
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_COUNT, 0, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_NUMBER, 0, 0), 1);
  // Two set-up entries, then black (3, 2), a white pass and black (9, 9).
  const int32_t points[] = {11, 12, 2 * 10 + 3, 0, 99};
  const int32_t colours[] = {1, 1, 1, 2, 1};
  for (int i = 0; i < 5; i++) {
    // Slot 0 holds the number of entries, so the entries themselves begin at 1.
    game_moves[i + 1] = points[i];
    game_colours[i + 1] = colours[i];
  }
  game_moves[0] = 5;
  first_move = 3;
  movenumber = 5;
  // Set-up entries do not count: five entries with the first game move at 3 leave 5 - 3 + 1 = 3.
  // The move number comes from movenumber in the same way.
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_COUNT, 0, 0), 3);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_NUMBER, 0, 0), 3);

  engine_move_record r{};
  auto out = reinterpret_cast<intptr_t>(&r);
  // Game move n is entry first_move + n - 1, so move 1 is entry 3, the point 23, which is column 3
  // and row 2.
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_RECORD, out, 1), 1);
  EXPECT_EQ(r.flags, 0u);
  EXPECT_EQ(r.stone, 0x10001u);
  EXPECT_EQ(r.reserved, 0x7FFF7FFFu);
  EXPECT_EQ(r.point, make_interface_point(3, 2));
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_RECORD, out, 2), 1);
  EXPECT_EQ(r.flags, 1u);
  EXPECT_EQ(r.stone, 0x10002u);
  EXPECT_EQ(r.reserved, 0u);
  EXPECT_EQ(r.point, 0u);
  colours_swapped = 1;
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_RECORD, out, 3), 1);
  EXPECT_EQ(r.stone, 0x10002u);
  EXPECT_EQ(r.point, make_interface_point(9, 9));

  // Cleared first, to show that a refused number leaves the host's buffer alone. Move 4 is one
  // past the last of the three.
  r = {};
  for (intptr_t n : {intptr_t{0}, intptr_t{4}, intptr_t{-1}}) {
    EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_RECORD, out, n), 0) << n;
  }
  EXPECT_EQ(r.stone, 0u);
  // A count that would reach past the record is refused, not read.
  game_moves[0] = GAME_RECORD_SIZE + 10;
  first_move = 1;
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_RECORD, out, GAME_RECORD_SIZE + 5), 0);
}

}  // namespace

namespace {

TEST_F(Bookkeeping, NavigationSetsSideToMoveShownBoardAndPhase) {
  // One set-up stone (black), then white 45, black pass, white pass.
  game_moves[1] = 11;
  game_colours[1] = 1;
  game_moves[2] = 45;
  game_colours[2] = 2;
  game_moves[3] = 0;
  game_colours[3] = 1;
  game_moves[4] = 0;
  game_colours[4] = 2;
  game_moves[0] = 4;
  first_move = 2;
  ASSERT_EQ(BD[45], EMPTY);
  // Placed directly on the board and not through the record, to show that the shown board is
  // refreshed from the board.
  edit_place_stone(WHITE, 45);
  area_cache_valid = 1;
  // movenumber is the entry to be played next, so the entry below it was the last one played. The
  // side to move is the other colour than that entry's, or the first entry's own colour if nothing
  // has been played. Swapping is applied at the end: at 4 the last entry is black's pass, so white
  // (2) is to move and is reported as 1. The ended case comes before the last one, so the phase
  // also has to come back.
  struct Case {
    int32_t movenumber, swapped, to_move, phase;
  } cases[] = {
      {2, 0, 2, PHASE_PLAYING},  // at the first game move: that move's colour
      {2, 1, 1, PHASE_PLAYING},
      {3, 0, 1, PHASE_PLAYING},  // after white 45
      {5, 0, 1, PHASE_ENDED},    // after the two passes
      {4, 1, 1, PHASE_PLAYING},  // after black's pass, colours swapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movenumber * 10 + c.swapped);
    movenumber = c.movenumber;
    colours_swapped = c.swapped;
    navigation_bookkeeping();
    EXPECT_EQ(colour_to_move, c.to_move);
    EXPECT_EQ(engine_phase, c.phase);
    EXPECT_EQ(area_cache_valid, 0);
    EXPECT_EQ(shown_board[45], WHITE);
  }
  // No game move recorded yet: the side to move is left to the host.
  game_moves[0] = 1;
  movenumber = 2;
  colour_to_move = 2;
  navigation_bookkeeping();
  EXPECT_EQ(colour_to_move, 2);
  // The stone was never in the record, so it is taken off the same way it was put on.
  edit_remove_stone(45);
}

TEST_F(Gateway, ClearingHostCallbacksKeepsTheTextCallback) {
  engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, word(count_event), 200);
  engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, word(read_clock), 1);
  engine_text_fn text = +[](const char*) {};
  engine_command(ENGINE_CMD_SET_TEXT_CALLBACK, word(text), 0);
  ASSERT_TRUE(engine_callbacks_registered());
  // Drops the event and clock functions together with their interval and tick. The text callback
  // is registered apart from them and stays.
  clear_host_callbacks();
  EXPECT_FALSE(engine_callbacks_registered());
  EXPECT_EQ(event_interval, 0u);
  EXPECT_EQ(clock_tick, 0u);
  EXPECT_EQ(text_callback, text);
  // Registering again works from the cleared state.
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_EVENT_CALLBACK, word(count_event), 5), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_CLOCK_CALLBACK, word(read_clock), 10), 1);
  // 5 / 10 rounds down to 0 and is raised to 1, so the new numbers are in use and nothing of the
  // earlier 200 is left.
  EXPECT_EQ(yield_ratio, 1u);
  EXPECT_TRUE(engine_callbacks_registered());
}

}  // namespace
