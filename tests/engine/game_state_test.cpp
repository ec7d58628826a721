// The game state record of commands 48 and 49: its bytes, its round trips
// and the records it refuses; and the suicide a host may pass to command 17.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "engine/choice/Genfuncs.h"
#include "engine/position/Play.h"
#include "engine/choice/Prepare.h"
#include "engine/engine_command.h"
#include "engine/ground/evalboards.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"

namespace {

// The command interface passes pointers and small numbers alike as integer words, so each buffer
// address goes through this cast. The buffer must outlive the call, as the locals of the helpers
// below do.
intptr_t word(const void* p) { return reinterpret_cast<intptr_t>(p); }
// Sends a stone move through command 17 and returns its result, which is 1 when the move was
// played. The colour is the host's, 1 black and 2 white, whatever colours_swapped says; x and y
// count from 1, with row 1 at the top.
int32_t play(int32_t colour, int32_t x, int32_t y) {
  const engine_move_record r{0, make_stone_value(colour), NO_POINT_WORD, make_interface_point(x, y)};
  return engine_command(ENGINE_CMD_PLAY_MOVE, word(&r), 0);
}
int32_t pass(int32_t colour) {
  const engine_move_record r{MOVE_FLAG_PASS, make_stone_value(colour), 0, 0};
  return engine_command(ENGINE_CMD_PLAY_MOVE, word(&r), 0);
}
int32_t set_stone(int32_t colour, int32_t x, int32_t y) {
  return engine_command(ENGINE_CMD_SET_STONE, make_interface_point(x, y), make_stone_value(colour));
}
// The block has the full size and starts as zeros for either kind, so bytes the command leaves
// alone read as 0. The command's own result is dropped; tests that need it call the command
// directly.
std::vector<uint8_t> save(int32_t kind) {
  std::vector<uint8_t> block(GAME_STATE_FULL_SIZE, 0);
  engine_command(ENGINE_CMD_SAVE_GAME_STATE, word(block.data()), kind);
  return block;
}
int32_t load(const std::vector<uint8_t>& block, int32_t kind = 2) {
  return engine_command(ENGINE_CMD_LOAD_GAME_STATE, word(block.data()), kind);
}
// Words in the record are stored low byte first, so the bytes 0x21 0x40 read as 0x4021, which is
// point 33 with colour 1 in the top two bits.
uint16_t word_at(const std::vector<uint8_t>& b, int at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
void put_word(std::vector<uint8_t>& b, int at, int v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A started engine in game mode on an empty board of the size index.
class GameState : public ::testing::Test {
 protected:
  // The levels are saved before anything else because the tests change them through commands and
  // loads. The shutdown comes before INIT so that each test starts from an engine that is off, and
  // the two globals are cleared by hand because tests write them directly.
  void SetUp() override {
    saved_level = play_level;
    saved_interface_level = interface_play_level;
    engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
    colours_swapped = 0;
    phase_cache = 0;
    ASSERT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 1);
    start(0);
  }
  // The swap flag is cleared before the shutdown, since a test may end with it set.
  // set_maxmovestotry comes last because it derives the search budget from the play_level just
  // restored.
  void TearDown() override {
    colours_swapped = 0;
    engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
    play_level = saved_level;
    interface_play_level = saved_interface_level;
    set_maxmovestotry();
  }
  int32_t saved_level = 0, saved_interface_level = 0;
  // Index 0 is 9x9 and index 2 is 19x19. The size is set first and game mode entered on the
  // resulting board. A failed ASSERT here leaves only this helper, so the calling test still runs
  // on.
  void start(int32_t size_index) {
    ASSERT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, size_index, 0), 1);
    ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0), 1);
  }
};

// Pins the layout of the record. Byte 0 is the size index, byte 1 the level and byte 3 the phase.
// The words at 4, 6 and 8 are the next entry (5), the entry count (4) and the first move (2, as
// one set-up stone precedes it). Each entry is row * 10 + column on 9x9, plus the colour shifted
// left by 14: black at (3,3) is 33 + 16384 = 16417.
TEST_F(GameState, GoldenBytes) {
  ASSERT_EQ(set_stone(1, 3, 3), 0);
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0), 1);
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_PLAY_LEVEL, 64, 0), 1);
  ASSERT_EQ(play(2, 7, 7), 1);
  ASSERT_EQ(pass(1), 1);
  ASSERT_EQ(play(2, 1, 9), 1);
  const std::vector<uint8_t> full = save(2);
  const uint8_t header[10] = {0, 64, 1, 2, 5, 0, 4, 0, 2, 0};
  EXPECT_EQ(std::memcmp(full.data(), header, sizeof header), 0);
  EXPECT_EQ(word_at(full, 10), 3 * 10 + 3 + (1 << 14));
  EXPECT_EQ(word_at(full, 12), 7 * 10 + 7 + (2 << 14));
  EXPECT_EQ(word_at(full, 14), 1 << 14) << "a pass is its colour alone";
  EXPECT_EQ(word_at(full, 16), 9 * 10 + 1 + (2 << 14));
  for (int i = 18; i < GAME_STATE_FULL_SIZE; ++i) ASSERT_EQ(full[i], 0) << "byte " << i;

  // Without a buffer the command only reports the size needed. The short form is 10 header bytes
  // plus two for each entry, here 10 + 4 * 2 = 18.
  EXPECT_EQ(engine_command(ENGINE_CMD_SAVE_GAME_STATE, 0, 2), 1300);
  EXPECT_EQ(engine_command(ENGINE_CMD_SAVE_GAME_STATE, 0, 1), 18);
  // The filler is not 0, so a byte written past the 18 would show up; a block of zeros would hide
  // a stray zero.
  std::vector<uint8_t> short_form(GAME_STATE_FULL_SIZE, 0xEE);
  EXPECT_EQ(engine_command(ENGINE_CMD_SAVE_GAME_STATE, word(short_form.data()), 1), 18);
  EXPECT_EQ(std::memcmp(short_form.data(), full.data(), 18), 0);
  EXPECT_EQ(short_form[18], 0xEE) << "the short form writes nothing past its entries";
}

TEST_F(GameState, SevenEntriesInTheShortFormAre24Bytes) {
  // The stones stand side by side in the top row in alternating colours, each keeping its liberty
  // in row 2, so nothing is captured: 10 + 7 * 2 = 24 bytes.
  for (int i = 1; i <= 7; ++i) ASSERT_EQ(play(i % 2 ? 1 : 2, i, 1), 1);
  EXPECT_EQ(engine_command(ENGINE_CMD_SAVE_GAME_STATE, 0, 1), 24);
}

// A record saved in the middle of a game must restore the current position and also keep the moves
// after it. Three set-up stones fill entries 1 to 3, so the first move is entry 4, and 27 moves
// bring the count to 30.
TEST_F(GameState, LoadsTheStoredMoveOfAGameWithSetUp) {
  start(2);
  for (int x = 1; x <= 3; ++x) ASSERT_EQ(set_stone(1, x, 10), 0);
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0), 1);
  // White moves first, as even i gives colour 2. The moves fill row 1 for i = 0 to 18, then
  // columns 1 to 8 of row 3, clear of the set-up stones in row 10 and without captures.
  for (int i = 0; i < 27; ++i) ASSERT_EQ(play(i % 2 ? 1 : 2, 1 + i % 19, 1 + 2 * (i / 19)), 1);
  ASSERT_EQ(game_moves[0], 30);
  // The host's move 9 is the one to be played next, so eight moves are on the board: 4 + 9 - 1 =
  // 12.
  ASSERT_EQ(engine_command(ENGINE_CMD_GOTO_MOVE, 9, 0), 1);  // next entry 12
  ASSERT_EQ(movenumber, 12);
  const state_snapshot at_12 = state_snapshot::take();
  const std::vector<uint8_t> block = save(2);

  // Going to an empty 9x9 board first makes sure that size, stones and counters all come from the
  // record and are not left over from the saved game.
  start(0);
  ASSERT_EQ(load(block), 1);
  EXPECT_EQ(boardsize, 19);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_SIZE, 0, 0), 2);
  EXPECT_EQ(movenumber, 12);
  EXPECT_EQ(first_move, 4);
  EXPECT_EQ(game_moves[0], 30);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_COUNT, 0, 0), 27);
  EXPECT_EQ(engine_status, STATUS_GAME);
  EXPECT_EQ(state_snapshot::take().differences(at_12), "");
  // Entry 11 is the move with i = 11 - 4 = 7, which is odd and so black, hence white is to move.
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_COLOUR_TO_MOVE, 0, 0), 2) << "entry 11 was black's";
}

// Odd size and level bytes do not make a load fail. Size index 7 becomes 2, so the 9x9 record
// loads as 19x19, which works because it holds no entries. Levels 3 and 101 both come out as 1,
// while 100 is kept; the last load also covers kind 1.
TEST_F(GameState, ClampsSizeAndLevelBytes) {
  std::vector<uint8_t> block = save(2);
  block[0] = 7;
  block[1] = 3;
  ASSERT_EQ(load(block), 1);
  EXPECT_EQ(boardsize, 19);
  EXPECT_EQ(board_size_index, 2);
  EXPECT_EQ(play_level, 1);
  EXPECT_EQ(interface_play_level, 1);
  block[1] = 101;
  ASSERT_EQ(load(block), 1);
  EXPECT_EQ(play_level, 1);
  block[1] = 100;
  ASSERT_EQ(load(block, 1), 1);
  EXPECT_EQ(play_level, 100);
}

// The record holds host colours, while BD holds the engine's own, which are exchanged when
// colours_swapped is 1. A save must undo the exchange and a load must apply it again, so that the
// host reads the same stone under either flag.
TEST_F(GameState, RoundTripUnderSwappedColours) {
  ASSERT_EQ(play(1, 3, 3), 1);
  ASSERT_EQ(play(2, 5, 5), 1);
  NewSwapColours();  // the engine's board as after a white generation
  ASSERT_EQ(colours_swapped, 1);
  ASSERT_EQ(BD[pt(3, 3)], WHITE);
  const std::vector<uint8_t> block = save(2);
  EXPECT_EQ(word_at(block, 10) >> 14, 1) << "saved in host colours";
  // Only the flag is changed here, not the board, which still has its colours exchanged. The load
  // therefore has to rebuild BD from the record under the flag it finds.
  colours_swapped = 0;
  ASSERT_EQ(load(block), 1);
  EXPECT_EQ(BD[pt(3, 3)], BLACK);
  EXPECT_EQ(BD[pt(5, 5)], WHITE);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_STONE, make_interface_point(3, 3), 0), 0x10001);
  colours_swapped = 1;
  ASSERT_EQ(load(block), 1);
  EXPECT_EQ(BD[pt(3, 3)], WHITE) << "internal colours follow the flag";
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_STONE, make_interface_point(3, 3), 0), 0x10001);
}

// For a position that has not ended, the phase after a load depends on phase_cache and not on the
// saved byte alone: cache 2 gives the ended phase, 1 and 0 give playing.
TEST_F(GameState, PhaseAfterLoadingFollowsTheCache) {
  ASSERT_EQ(play(1, 3, 3), 1);
  std::vector<uint8_t> block = save(2);
  block[3] = 1;  // set-up phase byte, position not ended
  struct Case {
    int32_t cache, phase;
  };
  for (const Case c : {Case{2, PHASE_ENDED}, Case{1, PHASE_PLAYING}, Case{0, PHASE_PLAYING}}) {
    phase_cache = c.cache;
    ASSERT_EQ(load(block), 1);
    EXPECT_EQ(engine_phase, c.phase) << "cache " << c.cache;
  }
  // The last case left the phase at playing, so both passes are accepted. Two in a row end the
  // game, and the saved phase byte then says so.
  ASSERT_EQ(pass(2), 1);
  ASSERT_EQ(pass(1), 1);
  block = save(2);
  ASSERT_EQ(block[3], PHASE_ENDED);
  phase_cache = 2;
  ASSERT_EQ(load(block), 1);
  EXPECT_EQ(engine_phase, PHASE_ENDED);
}

// A refused load must return 0 and change nothing, so a record has to be checked in full before
// the engine's game is touched. Each record below is a good one with a single word changed.
TEST_F(GameState, HostileRecordsAreRefusedWithTheEngineUnchanged) {
  ASSERT_EQ(play(1, 3, 3), 1);
  ASSERT_EQ(play(2, 4, 4), 1);
  const std::vector<uint8_t> good = save(2);
  // Changes a copy, so good stays intact both for the next record and for restoring the game after
  // the one record that loads.
  auto with = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  const std::vector<std::vector<uint8_t>> hostile = {
      with([](auto& b) { put_word(b, 6, 400); }),        // more entries than the record holds
      with([](auto& b) { put_word(b, 6, 0xFFFF); }),
      with([](auto& b) { put_word(b, 8, 0); }),          // first move before entry 1
      with([](auto& b) { put_word(b, 8, 4); }),          // first move past count + 1
      with([](auto& b) { put_word(b, 10, 95 | (1 << 14)); }),  // frame point of 9x9 (column 5 of row 9 is 95: fine) ...
      with([](auto& b) { put_word(b, 10, 10 | (1 << 14)); }),  // ... but 10 is the frame
      with([](auto& b) { put_word(b, 10, 200 | (1 << 14)); }), // past the board
      with([](auto& b) { put_word(b, 10, 33); }),               // a stone without a colour
      with([](auto& b) { put_word(b, 10, 33 | (3 << 14)); }),   // colour 3 reads as none
      with([](auto& b) { put_word(b, 12, 33 | (2 << 14)); }),   // onto the stone of entry 1
  };
  const state_snapshot before = state_snapshot::take();
  // The counters of the game record are compared one by one beside the snapshot, because a refused
  // load must not move them either.
  const int32_t moves = game_moves[0], number = movenumber, first = first_move;
  for (size_t i = 0; i < hostile.size(); ++i) {
    const int32_t result = load(hostile[i]);
    // Record 4 is the valid one: 95 is row 9, column 5, a real point. Loading it replaces the
    // game, so the good record is loaded again to bring back the state that the later comparisons
    // expect. Inserting a row before it means changing this index.
    if (i == 4) {
      EXPECT_EQ(result, 1) << "a board point is fine";
      ASSERT_EQ(load(good), 1);
      continue;
    }
    EXPECT_EQ(result, 0) << "record " << i;
    EXPECT_EQ(state_snapshot::take().differences(before), "") << "record " << i;
    EXPECT_EQ(game_moves[0], moves);
    EXPECT_EQ(movenumber, number);
    EXPECT_EQ(first_move, first);
  }
  EXPECT_EQ(load(good, 3), 0) << "kind 3";
  EXPECT_EQ(engine_command(ENGINE_CMD_LOAD_GAME_STATE, 0, 2), 0) << "no buffer";

  // A stone onto a point its capture emptied is fine.
  std::vector<uint8_t> capture(GAME_STATE_FULL_SIZE, 0);
  // White takes (1,1), black plays (2,1) and (1,2) and captures it, then black plays on (1,1). The
  // check for occupied points must follow captures; one that only looked for repeated points would
  // refuse entry 4.
  const int entries[] = {11 | (2 << 14), 12 | (1 << 14), 21 | (1 << 14), 11 | (1 << 14)};
  // Next entry 5, count 4 and first move 1 describe a finished run of four moves without set-up
  // stones. Byte 0 stays 0, so the points are read as 9x9.
  put_word(capture, 4, 5);
  put_word(capture, 6, 4);
  put_word(capture, 8, 1);
  for (int i = 0; i < 4; ++i) put_word(capture, 10 + 2 * i, entries[i]);
  capture[1] = 5;
  EXPECT_EQ(load(capture), 1);
  EXPECT_EQ(BD[11], BLACK);
  EXPECT_EQ(prisoners[WHITE], 1);
}

// With the engine off, these commands must refuse and leave it off. Most answer 0, but SET_STONE
// answers ENGINE_ERR_INVALID, since 0 is its result for a stone that was placed. The closing INIT
// succeeds only if none of the refused calls started the engine.
TEST_F(GameState, CommandsThatTouchThePositionWaitForInit) {
  ASSERT_EQ(engine_command(ENGINE_CMD_SHUTDOWN, 0, 0), 1);
  const std::vector<uint8_t> block(GAME_STATE_FULL_SIZE, 0);
  engine_move_record r{0, make_stone_value(1), NO_POINT_WORD, make_interface_point(3, 3)};
  EXPECT_EQ(engine_command(ENGINE_CMD_NEW_GAME, 0, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_STONE, make_interface_point(3, 3), make_stone_value(1)),
            ENGINE_ERR_INVALID);
  EXPECT_EQ(engine_command(ENGINE_CMD_PLAY_MOVE, word(&r), 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_GENERATE_MOVE, word(&r), 1), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_TEST_MOVE, word(&r), 0), ENGINE_ERR_INVALID);
  for (uint32_t cmd : {ENGINE_CMD_TAKE_BACK, ENGINE_CMD_REPLAY, ENGINE_CMD_GOTO_START, ENGINE_CMD_GOTO_END})
    EXPECT_EQ(engine_command(cmd, 0, 0), 0) << cmd;
  EXPECT_EQ(engine_command(ENGINE_CMD_GOTO_MOVE, 1, 0), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0), 0);
  EXPECT_EQ(engine_status, STATUS_OFF) << "no mode lets INIT run over a live engine";
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_RECORD, word(&r), 1), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_LOAD_GAME_STATE, word(block.data()), 2), 0);
  int32_t two[2];
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, 1, word(two)), 0);
  EXPECT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 1);
}

// The board after any command equals a fresh replay of the record: the
// position, armies, influence, hash and prisoners (the stacks a rebuild
// leaves differ from those play left, the position must not).
void expect_equals_replay() {
  const state_snapshot now = state_snapshot::take();
  // movenumber is the next entry, so the difference is the number of moves played: with entry 5
  // next and first move 1, four moves are replayed. The engine stays on the rebuilt position, so
  // whatever a test does afterwards starts from there.
  goto_move(movenumber - first_move);
  const state_snapshot replay = state_snapshot::take();
  // The arrays arrive by reference and keep their type, so sizeof covers the whole array and not
  // just a pointer.
  auto same = [](const auto& a, const auto& b) { return std::memcmp(a, b, sizeof a) == 0; };
  EXPECT_TRUE(same(now.bd, replay.bd));
  EXPECT_TRUE(same(now.armyat, replay.armyat));
  EXPECT_TRUE(same(now.asizei, replay.asizei));
  EXPECT_TRUE(same(now.alibsi, replay.alibsi));
  EXPECT_TRUE(same(now.nextm, replay.nextm));
  EXPECT_TRUE(same(now.endi, replay.endi));
  EXPECT_TRUE(same(now.bibd, replay.bibd));
  EXPECT_TRUE(same(now.wibd, replay.wibd));
  EXPECT_TRUE(same(now.prisoners_, replay.prisoners_));
  EXPECT_EQ(now.hash, replay.hash);
  expect_consistent();
}

TEST_F(GameState, SuicidePassedByTheHostIsPlayedAndTakenOff) {
  // White at (1,1) into black's corner: no liberty, captures nothing.
  ASSERT_EQ(play(1, 2, 1), 1);
  ASSERT_EQ(play(2, 5, 5), 1);
  ASSERT_EQ(play(1, 1, 2), 1);
  ASSERT_EQ(play(2, 1, 1), 1) << "a suicide passed by the host is played";
  EXPECT_EQ(BD[pt(1, 1)], EMPTY);
  EXPECT_EQ(prisoners[WHITE], 1) << "the white stone counts for black";
  EXPECT_EQ(game_moves[0], 4) << "the record keeps the move";
  expect_equals_replay();
  ASSERT_EQ(play(1, 7, 7), 1);
  // Only black's move at (7,7) is taken back. The suicide before it stays in the record, so its
  // prisoner must be counted once, neither lost nor doubled.
  ASSERT_EQ(engine_command(ENGINE_CMD_TAKE_BACK, 0, 0), 1);
  EXPECT_EQ(BD[pt(1, 1)], EMPTY);
  EXPECT_EQ(prisoners[WHITE], 1);
  expect_equals_replay();
  ASSERT_EQ(engine_command(ENGINE_CMD_GOTO_START, 0, 0), 1);
  ASSERT_EQ(engine_command(ENGINE_CMD_GOTO_END, 0, 0), 1);
  EXPECT_EQ(prisoners[WHITE], 1);
  // Move 4 is the suicide. Going there stops just before it, and the replay command then plays it
  // alone, a different path from running to the end.
  ASSERT_EQ(engine_command(ENGINE_CMD_GOTO_MOVE, 4, 0), 1);
  ASSERT_EQ(engine_command(ENGINE_CMD_REPLAY, 0, 0), 1);
  EXPECT_EQ(BD[pt(1, 1)], EMPTY);
  expect_equals_replay();
}

// The influence the stones on the board give when summed afresh.
void expect_influence_recounted(const char* when) {
  int32_t kept[2][BOARD_CELLS];
  // update_influence adds into influence_pair itself, so the engine's values are set aside, the
  // board is summed from zero, and the kept values go back at the end. The test then continues on
  // what the engine had, even if the comparison failed.
  std::memcpy(kept, influence_pair, sizeof kept);
  std::memset(influence_pair, 0, sizeof influence_pair);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) update_influence(BD[p], p, 1);
  EXPECT_EQ(std::memcmp(kept, influence_pair, sizeof kept), 0) << "influence " << when;
  std::memcpy(influence_pair, kept, sizeof kept);
}

// A suicide the host passes to command 17, of either colour, in corners, on
// sides and of several stones, on 19x19 at Play Level 100 (where a colour-1
// move is evaluated at once): it is taken off at once, and the board, the
// armies and the influence stay those of a rebuild from the record, through
// the evaluation a search starts with, later moves and a take back.
struct host_suicide {
  const char* name;
  // Played in this order through command 17, which also takes two moves in a row by the same
  // colour.
  std::vector<std::array<int32_t, 3>> before;  // colour, x, y (interface, row 1 the top)
  std::array<int32_t, 3> suicide;
  // Includes stones from the earlier moves when the suicide fills the last liberty of a group.
  std::vector<std::array<int32_t, 2>> gone;    // the suicide's stones
};

TEST_F(GameState, HostPassedSuicideOfEitherColourIsTakenOffAndKeepsEveryBoard) {
  const std::vector<host_suicide> cases = {
      {"black in the top-left corner", {{2, 2, 1}, {2, 1, 2}}, {1, 1, 1}, {{1, 1}}},
      {"black alternating", {{1, 10, 10}, {2, 2, 1}, {1, 16, 16}, {2, 1, 2}}, {1, 1, 1}, {{1, 1}}},
      {"black in the top-right corner", {{2, 18, 1}, {2, 19, 2}}, {1, 19, 1}, {{19, 1}}},
      {"white in the top-left corner", {{1, 2, 1}, {1, 1, 2}}, {2, 1, 1}, {{1, 1}}},
      {"white in the bottom-right corner", {{1, 18, 19}, {2, 10, 10}, {1, 19, 18}}, {2, 19, 19}, {{19, 19}}},
      {"black on the left side", {{2, 1, 4}, {2, 2, 5}, {2, 1, 6}}, {1, 1, 5}, {{1, 5}}},
      {"white on the bottom side", {{1, 4, 19}, {1, 5, 18}, {1, 6, 19}}, {2, 5, 19}, {{5, 19}}},
      {"black of three stones on the top side",
       {{1, 3, 1}, {1, 4, 1}, {2, 2, 1}, {2, 6, 1}, {2, 3, 2}, {2, 4, 2}, {2, 5, 2}},
       {1, 5, 1},
       {{3, 1}, {4, 1}, {5, 1}}},
      {"white of three stones in the bottom-left corner",
       {{2, 1, 18}, {2, 2, 19}, {1, 1, 17}, {1, 2, 18}, {1, 3, 19}, {1, 10, 10}},
       {2, 1, 19},
       {{1, 18}, {2, 19}, {1, 19}}},
  };
  for (const host_suicide& c : cases) {
    SCOPED_TRACE(c.name);
    start(2);
    ASSERT_EQ(engine_command(ENGINE_CMD_SET_PLAY_LEVEL, 100, 0), 1);
    for (const auto& m : c.before) ASSERT_EQ(play(m[0], m[1], m[2]), 1);
    const int32_t colour = c.suicide[0];
    // Prisoners are compared as a difference, so the check counts only what the suicide itself
    // cost. In the three-stone cases two stones were already there and the passed move is the
    // third.
    const int32_t lost_before = prisoners[colour];
    ASSERT_EQ(play(colour, c.suicide[1], c.suicide[2]), 1);
    // The evaluation runs on the tables the removal left behind, before any rebuild could repair
    // them. That is why expect_equals_replay, which replays the game, comes only later.
    store_base_evaluation();  // as the next search begins
    for (const auto& g : c.gone)
      EXPECT_EQ(engine_command(ENGINE_CMD_GET_STONE, make_interface_point(g[0], g[1]), 0), 0)
          << "(" << g[0] << "," << g[1] << ") is taken off";
    EXPECT_EQ(prisoners[colour] - lost_before, static_cast<int32_t>(c.gone.size()));
    expect_consistent();
    expect_influence_recounted("right after the suicide");
    // Neither (7,3) nor (3,7) occurs in any case, so both moves are legal everywhere. The take
    // back further down removes only the second of them.
    ASSERT_EQ(play(3 - colour, 7, 3), 1);
    ASSERT_EQ(play(colour, 3, 7), 1);
    store_base_evaluation();
    expect_influence_recounted("two moves later");
    expect_equals_replay();
    ASSERT_EQ(engine_command(ENGINE_CMD_TAKE_BACK, 0, 0), 1);
    expect_influence_recounted("after a take back");
    expect_equals_replay();
  }
}

// The same corner, reached through set-up stones. Placing the white stone in set-up is an error,
// while passing it as a move in game mode plays it and takes it off. The replay then starts from
// the two set-up stones instead of an empty board.
TEST_F(GameState, SuicideInSetUpThenGameMode) {
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 1, 0), 1);
  ASSERT_EQ(set_stone(1, 2, 1), 0);
  ASSERT_EQ(set_stone(1, 1, 2), 0);
  EXPECT_EQ(set_stone(2, 1, 1), ENGINE_ERR_SUICIDE) << "set-up refuses it";
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_GAME_MODE, 2, 0), 1);
  ASSERT_EQ(play(2, 1, 1), 1);
  EXPECT_EQ(BD[pt(1, 1)], EMPTY);
  expect_equals_replay();
  ASSERT_EQ(play(1, 5, 5), 1);
  ASSERT_EQ(engine_command(ENGINE_CMD_TAKE_BACK, 0, 0), 1);
  expect_equals_replay();
}

}  // namespace
