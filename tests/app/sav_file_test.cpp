// The fixed-layout saved game: its exact bytes, the times as text with
// their running totals, the resignation marker, and damaged files.
#include <gtest/gtest.h>

#include "tests/app/file_bytes.h"
#include "tests/app/saved_game_fixture.h"

namespace {

// Stores a three-move game through the document and holds the bytes against ones built by hand,
// then loads them, whole, cut short or altered, into a second document. A file is a header, a
// position block and a run of 120-byte entries in move order, where a resignation adds one more
// entry at the end. Loading into a separate GameFiles keeps the writer's own state from hiding a
// value the reader failed to restore. Move times come from the fixture's clock, which is advanced
// before each move or resignation.
class SavTest : public SavedGameTest {
 protected:
  // 9x9, black human, white computer at level 3, komi 6.5: black (3,3) in
  // 1:02:03, white (5,5) in 5 s, black (7,7) in 20 s.
  void ThreeMoveGame() {
    StartGame(0, 1, 0);
    game->Settings().m_nLevel[1] = 3;
    game->Settings().m_fKomi = 6.5f;
    PlayAt(3, 3, 3723);
    PlayAt(5, 5, 5);
    PlayAt(7, 7, 20);
  }
  // 20 header bytes and the 1300-byte block, then two 32-bit words: 20 + 1300 + 8 = 1328.
  static constexpr size_t kEntries = 28 + 1300;
  // Four words, a zero-padded 64-byte time and 40 zero bytes: 16 + 64 + 40 = 120. The time must
  // fit in 64 characters, as the padding is an unsigned difference.
  static FileBytes Entry(uint32_t flags, uint32_t stone, uint32_t reserved, uint32_t point, const std::string& time) {
    FileBytes e;
    e.u32(flags).u32(stone).u32(reserved).u32(point).raw(time).zeros(64 - time.size()).zeros(25 + 3 + 12);
    return e;
  }
};

TEST_F(SavTest, GoldenBytes) {
  ThreeMoveGame();
  FileBytes want;
  want.u16(0).u16(1).u16(0).u16(3).u16(13).u16(0).u16(0).u8(0).u8(0).u32(1300);
  FileBytes block;
  block.u8(0).u8(88).u8(1).u8(PHASE_PLAYING).u16(4).u16(3).u16(1);
  // Each move in the block is a colour bit with y * 10 + x, so black (3,3) is 0x4000 | 33 and
  // white (5,5) is 0x8000 | 55. With the ten bytes before them the three moves fill 16 bytes.
  block.u16(0x4000 | 33).u16(0x8000 | 55).u16(0x4000 | 77).zeros(1300 - 16);
  want.raw(block.v).u32(3).u32(2);
  want.raw(Entry(0, 0x10001, 0x7FFF7FFF, 0x30003, "01:02:03").v);
  want.raw(Entry(0, 0x10002, 0x7FFF7FFF, 0x50005, "00:00:05").v);
  want.raw(Entry(0, 0x10001, 0x7FFF7FFF, 0x70007, "00:00:20").v);
  EXPECT_EQ(Store("g.sav"), want.v);
}

TEST_F(SavTest, RoundTripRestoresTimesTotalsAndTheLevel) {
  ThreeMoveGame();
  // The two levels now differ, but only the computer's is in the file, so both sides come back
  // with 3.
  game->Settings().m_nLevel[0] = 1;
  const std::vector<uint8_t> file = Store("g.sav");
  GameFiles other;
  // Values the load has to clear; left at zero, the checks below would pass even if it ignored
  // them.
  other.game->Settings().m_countDownTime[0] = 30;
  other.game->Settings().m_mainTime[1] = 600;
  other.game->Settings().m_nTimedStrength[0] = 100;
  ASSERT_TRUE(other.Load(file, "g.sav"));
  const CGameController& g = *other.game;
  ASSERT_EQ(g.Moves().size(), 3u);
  EXPECT_EQ(g.Moves()[0].time, 3723);
  EXPECT_EQ(g.Moves()[0].total, 3723);
  EXPECT_EQ(g.Moves()[1].total, 5);
  // Totals run per colour: black has 3723 + 20 = 3743, while white's 5 stays apart.
  EXPECT_EQ(g.Moves()[2].total, 3743);
  EXPECT_EQ(g.Settings().m_nPlayerType[0], 0);
  EXPECT_EQ(g.Settings().m_nPlayerType[1], 1);
  EXPECT_EQ(g.Settings().m_nLevel[0], 3);  // white's level, the computer's
  EXPECT_EQ(g.Settings().m_nLevel[1], 3);
  EXPECT_FLOAT_EQ(g.Settings().m_fKomi, 6.5f);
  // Time control is not part of this format.
  EXPECT_EQ(g.Settings().m_countDownTime[0], 0);
  EXPECT_EQ(g.Settings().m_mainTime[1], 0);
  EXPECT_EQ(g.Settings().m_nTimedStrength[0], 0);
  EXPECT_EQ(g.Settings().m_nClockState, CLOCK_RUNNING);
  EXPECT_EQ(other.host.lines_added, 3);
  EXPECT_EQ(other.Store("g.sav"), file);
}

TEST_F(SavTest, AResignationIsAMarkedEntryWithItsNumberAndTheResignersTotal) {
  ThreeMoveGame();
  now += 7;
  game->Resign();  // white, after 5 s of its own
  const std::vector<uint8_t> file = Store("r.sav");
  ASSERT_EQ(file.size(), kEntries + 4 * 120);
  // The fourth entry, at 1328 + 360 = 1688.
  const size_t marker = kEntries + 3 * 120;
  FileBytes want = Entry(0x1000, 0x10001, 4, 0x70007, "00:00:07");  // the words of move 3
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + marker, file.end()), want.v);

  GameFiles other;
  ASSERT_TRUE(other.Load(file, "r.sav"));
  ASSERT_EQ(other.game->Moves().size(), 4u);
  // The entry's number goes in the high half of kind: number 4 gives 0x40001.
  EXPECT_EQ(other.game->Moves()[3].kind, (4 << 16) | 1);
  EXPECT_EQ(other.game->Moves()[3].total, 12);  // white's 5 + 7
  EXPECT_TRUE(other.game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_EQ(other.host.resign_lines, 1);
  EXPECT_EQ(other.Store("r.sav"), file);
}

TEST_F(SavTest, ANetworkGameLoadsWithTwoHumansAndASetupPositionKeepsItsBit) {
  ThreeMoveGame();
  game->Settings().m_nGameFlags |= GF_SETUP_POSITION;
  const std::vector<uint8_t> file = Store("n.sav");
  EXPECT_EQ(file[14], 1);
  GameFiles other;
  // Of these only GF_NETWORK outlives the load. It also makes white human, though the file was
  // written with a computer playing white.
  other.game->Settings().m_nGameFlags = GF_NETWORK | GF_MARKING | GF_TOOL_BLACK;
  ASSERT_TRUE(other.Load(file, "n.sav"));
  EXPECT_EQ(other.game->Settings().m_nGameFlags, GF_NETWORK | GF_SETUP_POSITION);
  EXPECT_EQ(other.game->Settings().m_nPlayerType[1], 0);
}

TEST_F(SavTest, EveryTruncationIsRefused) {
  ThreeMoveGame();
  const std::vector<uint8_t> file = Store("t.sav");
  GameFiles other;
  // Every proper prefix is tried, from the empty file to one byte short. The same document serves
  // all of them, so its messages and engine calls are cleared on each pass.
  for (size_t n = 0; n < file.size(); ++n) {
    SCOPED_TRACE(n);
    other.prompts.messages.clear();
    other.engine.calls.clear();
    EXPECT_FALSE(other.Load(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<ptrdiff_t>(n)), "t.sav"));
    EXPECT_EQ(other.Texts(), std::vector<std::string>{"t.sav has a bad format."});
    EXPECT_EQ(other.engine.CountOf(ENGINE_CMD_LOAD_GAME_STATE), 0);
    other.ExpectFreshGame();
  }
}

TEST_F(SavTest, EachBadFieldIsRefused) {
  ThreeMoveGame();
  now += 7;
  game->Resign();
  const std::vector<uint8_t> good = Store("b.sav");
  // Entry 2 is white's (5,5) at 00:00:05; the marker is the resignation, numbered 4.
  const size_t e2 = kEntries + 120, marker = kEntries + 3 * 120;
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  };
  // Each case overwrites bytes at one offset of a good file, low byte first. Byte 1 of an entry
  // holds flag 0x1000, the colour starts at byte 4 and the time text at byte 16, so '6' at 16 + 3
  // turns the minutes into 60. The entry count of 5 is one more than the file holds.
  const Case cases[] = {
      {"size index", 0, {3, 0}},
      {"black is human", 2, {2, 0}},
      {"handicap", 12, {10, 0}},
      {"block length", 16, {0x29, 0x03, 0, 0}},  // 809
      {"entry count", kEntries - 8, {5, 0, 0, 0}},
      {"marker on a move", e2 + 1, {0x10}},
      {"marker without its flag", marker + 1, {0}},
      {"marker number", marker + 8, {5}},
      {"stone colour", e2 + 4, {3}},
      {"time without its colon", e2 + 16 + 2, {'-'}},
      {"minutes", e2 + 16 + 3, {'6'}},
      {"time not digits", e2 + 16, {'x'}},
  };
  GameFiles other;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<ptrdiff_t>(c.at));
    other.prompts.messages.clear();
    other.engine.calls.clear();
    EXPECT_FALSE(other.Load(bad, "b.sav"));
    // The refusal has to come before the engine is given any state.
    EXPECT_EQ(other.engine.CountOf(ENGINE_CMD_LOAD_GAME_STATE), 0);
    other.ExpectFreshGame();
  }
}

}  // namespace
