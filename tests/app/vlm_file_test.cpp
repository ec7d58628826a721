// The program's own saved game: its exact bytes, round trips, and files that
// are damaged or refused, each ending as a fresh game untouched by the file.
#include <gtest/gtest.h>

#include "net/NetworkGame.h"

#include "res/resource.h"
#include "tests/app/file_bytes.h"
#include "tests/app/saved_game_fixture.h"

namespace {

// Plays short games, stores them and loads the bytes, whole or damaged, into a second GameFiles,
// so that what is checked there can only have come from the file. TwoMoveGame gives most tests
// their content, and the offset constants say where its fields lie, which lets a test patch one
// field. The offsets hold for that game alone: "Ann", "Bob" and "hi" have variable length, so
// other texts or another move count shift what follows. Files that must fail go through
// ExpectRefused, which expects the receiving engine to stand at size index 1 before the load.
class VlmTest : public SavedGameTest {
 protected:
  // 9x9, Ann (human) against Bob (computer, level 3): black (3,3) in 10 s,
  // white (5,5) in 20 s with the comment "hi" on move 2.
  void TwoMoveGame() {
    // Black is human (0), white the computer (1), and size index 0 is the 9x9 board.
    StartGame(0, 1, 0);
    game->Settings().m_strBlackName = "Ann";
    game->Settings().m_strWhiteName = "Bob";
    game->Settings().m_nLevel[1] = 3;
    // Komi is stored in half points, so 6.5 becomes 13 in the file.
    game->Settings().m_fKomi = 6.5f;
    PlayAt(3, 3, 10);
    PlayAt(5, 5, 20);
    game->SetMoveComment(1, "hi");
    // Marks 0 and 80 are the first and last points of a 9x9 board (81 points), so both ends of the
    // used range are covered.
    game->SetScoreMark(0, MARK_BLACK_TERRITORY);
    game->SetScoreMark(80, MARK_DEAD_BLACK);
  }
  // Offsets in the two-move game's file.
  static constexpr size_t kSize = 16, kBlackType = 20, kHandicap = 40, kLength = 56, kBlock = 60,
                          kCount = kBlock + 1300, kEntry1 = kCount + 4, kEntry2 = kEntry1 + 13,
                          kClock = kEntry2 + 15 + 1 + 8, kMainTime = kClock + 4, kCountDown = kMainTime + 8,
                          kTimed = kCountDown + 8, kMarks = kTimed + 8;
};

// Pins the layout byte by byte, so a change of order or width fails here even when save and load
// still agree with each other. The class header takes 2+2+2+10 = 16 bytes, which is kSize; eight
// 32-bit fields and two 4-byte names lead to kLength at 56 and the block at 60.
TEST_F(VlmTest, GoldenBytes) {
  TwoMoveGame();
  FileBytes block;
  // A point is row times 10 plus column on this board, so (3,3) is 33 and (5,5) is 55; the high
  // bits carry the colour, 0x4000 for black and 0x8000 for white. Move number 3 is the next move,
  // after two entries.
  block.u8(0).u8(88).u8(1).u8(PHASE_PLAYING).u16(3).u16(2).u16(1).u16(0x4000 | 33).u16(0x8000 | 55);
  block.zeros(1300 - block.size());
  FileBytes marks;
  // The mark table has 361 places (19x19) whatever the board size: 1 + 79 + 1 + 280.
  marks.u8(MARK_BLACK_TERRITORY).zeros(79).u8(MARK_DEAD_BLACK).zeros(280);
  FileBytes want;
  want.u16(0xFFFF).u16(1).u16(10).raw("CZentarDoc");
  want.u32(0).u32(0).u32(1).u32(4).u32(3).u32(13).u32(0).u32(0xA00).str("Ann").str("Bob");
  want.u32(1300).raw(block.v);
  want.u32(2).u32(0).u32(10).str("").u32(10).u32(0).u32(20).str("hi").u32(20);
  want.str("").u32(10).u32(20).u32(CLOCK_RUNNING).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).raw(marks.v);
  EXPECT_EQ(Store("game.vlm"), want.v);
  // Ties the offsets to the real file: kMarks is 1429, so the file is 1790 bytes long. If this
  // fails, the tests that patch by offset hit the wrong fields.
  EXPECT_EQ(want.size(), kMarks + 361);
}

// The time settings get values that differ from their neighbours, so swapped or skipped fields
// show up.
TEST_F(VlmTest, RoundTripIsExactAndRestoresTheGame) {
  TwoMoveGame();
  game->Settings().m_countDownTime[0] = 30;
  game->Settings().m_mainTime[0] = 600;
  game->Settings().m_nTimedStrength[0] = 100;
  game->Settings().m_nTimedStrength[1] = 64;
  game->Settings().m_nClockState = CLOCK_STOPPED;
  const std::vector<uint8_t> first = Store("a.vlm");

  GameFiles other;
  // The receiving engine starts on another size, so index 0 afterwards proves that the load set
  // it.
  other.engine.command(ENGINE_CMD_SET_BOARD_SIZE, 2, 0);
  ASSERT_TRUE(other.Load(first, "a.vlm"));
  const CGameController& g = *other.game;
  EXPECT_EQ(other.engine.size_index, 0);
  EXPECT_EQ(g.Settings().m_strBlackName, "Ann");
  EXPECT_EQ(g.Settings().m_strWhiteName, "Bob");
  EXPECT_EQ(g.Settings().m_nLevel[1], 3);
  EXPECT_FLOAT_EQ(g.Settings().m_fKomi, 6.5f);
  ASSERT_EQ(g.Moves().size(), 2u);
  EXPECT_EQ(g.Moves()[1].comment, "hi");
  EXPECT_EQ(g.Moves()[1].total, 20);
  EXPECT_EQ(g.Settings().m_nTimedStrength[0], 100);
  EXPECT_EQ(g.Settings().m_nTimedStrength[1], 64);
  EXPECT_EQ(g.Settings().m_countDownTime[0], 30);
  EXPECT_EQ(g.Settings().m_nClockState, CLOCK_STOPPED);
  EXPECT_EQ(g.Marks()[80], MARK_DEAD_BLACK);
  EXPECT_EQ(other.engine.StoneAt(5, 5), make_stone_value(2));
  EXPECT_EQ(other.host.lines_added, 2);
  EXPECT_TRUE(other.engine.swapped);  // white is the computer
  // Storing again also covers fields without a check of their own, such as the main time.
  EXPECT_EQ(other.Store("a.vlm"), first);
}

// The resignation is an entry of its own after the three moves: move number 4 in the high half, 1
// in the low half.
TEST_F(VlmTest, AResignedGameKeepsItsMarkerAndFlag) {
  StartGame(0, 0, 0);
  PlayMoves(3, 5);
  game->Resign();  // white resigns at move 4
  const std::vector<uint8_t> file = Store("r.vlm");
  GameFiles other;
  ASSERT_TRUE(other.Load(file, "r.vlm"));
  ASSERT_EQ(other.game->Moves().size(), 4u);
  EXPECT_EQ(other.game->Moves()[3].kind, (4 << 16) | 1);
  EXPECT_TRUE(other.game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_EQ(other.game->GetMoveCount(), 4);
  EXPECT_EQ(other.host.resign_lines, 1);
  // Black made moves 1 and 3: black was first, whatever the marker adds.
  EXPECT_EQ(other.game->Settings().m_nFirstSide, 1);
}

TEST_F(VlmTest, TheFirstSideOfAGameResignedAfterOneMoveIsTheSideOfThatMove) {
  StartGame(0, 0, 0);
  PlayMoves(1);
  game->Resign();
  const std::vector<uint8_t> file = Store("r.vlm");
  GameFiles other;
  // Starts from the wrong side, so the load has to work out black from the single move.
  other.game->Settings().m_nFirstSide = 2;
  ASSERT_TRUE(other.Load(file, "r.vlm"));
  EXPECT_EQ(other.game->Settings().m_nFirstSide, 1);
}

// All five entries are stored, the marker included, but the shown position is move 3. The
// resignation flag belongs to standing at the marker, so it stays off.
TEST_F(VlmTest, AMarkerSavedWhileAnEarlierMoveWasShownLoadsWithoutTheFlag) {
  StartGame(0, 0, 0);
  PlayMoves(4);
  game->Resign();
  ASSERT_TRUE(game->GoToMove(3));
  ASSERT_FALSE(game->Settings().m_nGameFlags & GF_RESIGNED);
  GameFiles other;
  ASSERT_TRUE(other.Load(Store("r.vlm"), "r.vlm"));
  EXPECT_EQ(other.game->Moves().size(), 5u);
  EXPECT_FALSE(other.game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_EQ(other.game->CurrentMoveNumber(), 3);
}

TEST_F(VlmTest, AStoredResignationFlagWithoutAMarkerIsDropped) {
  TwoMoveGame();
  std::vector<uint8_t> file = Store("f.vlm");
  // Offset 44 holds the game flags; the stored value is kept and just the resignation bit is
  // added.
  Patch32(file, 44, 0xA00 | GF_RESIGNED);
  GameFiles other;
  ASSERT_TRUE(other.Load(file, "f.vlm"));
  EXPECT_FALSE(other.game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_EQ(other.game->CurrentMoveNumber(), 3);
  EXPECT_EQ(other.game->GetMoveCount(), 2);
}

TEST_F(VlmTest, AHandicapGameTakenBackToTheStartLoadsWithWhiteFirst) {
  // Set before StartGame so that the stones are placed when the game begins.
  game->Settings().m_nHandicap = 2;
  StartGame(0, 0, 0);
  PlayMoves(2);
  ASSERT_TRUE(game->GoToMove(1));
  GameFiles other;
  other.engine.first_colour = 2;  // as the engine's record says after handicap stones
  ASSERT_TRUE(other.Load(Store("h.vlm"), "h.vlm"));
  EXPECT_EQ(other.game->Settings().m_nFirstSide, 2);
  EXPECT_EQ(other.engine.StoneAt(3, 7), make_stone_value(1));  // handicap stone A
}

// Levels are the exception among bad values: 0 becomes 1 and 9 becomes 5, and the file still
// loads. Offsets 28 and 32 are black's and white's level.
TEST_F(VlmTest, LevelsOutsideOneToFiveAreClamped) {
  TwoMoveGame();
  std::vector<uint8_t> file = Store("l.vlm");
  Patch32(file, 28, 0);
  Patch32(file, 32, 9);
  GameFiles other;
  ASSERT_TRUE(other.Load(file, "l.vlm"));
  EXPECT_EQ(other.game->Settings().m_nLevel[0], 1);
  EXPECT_EQ(other.game->Settings().m_nLevel[1], 5);
}

// A refused file: the message, a fresh game on the settings from before the
// load, and no engine command of the file's.
void ExpectRefused(GameFiles& t, std::vector<uint8_t> file, const char* name = "bad.vlm") {
  // Cleared first, so the counts below belong to this load alone and one GameFiles can serve many
  // refusals in a row.
  t.prompts.messages.clear();
  t.engine.calls.clear();
  EXPECT_FALSE(t.Load(std::move(file), name));
  EXPECT_EQ(t.Texts(), std::vector<std::string>{std::string(name) + " has a bad format."});
  // The damage must be found before the engine is asked to load, since its position would
  // otherwise already be replaced.
  EXPECT_EQ(t.engine.CountOf(ENGINE_CMD_LOAD_GAME_STATE), 0);
  EXPECT_EQ(t.engine.CountOf(ENGINE_CMD_NEW_GAME), 1);
  t.ExpectFreshGame();
  EXPECT_EQ(t.game->Settings().m_strBlackName, "Human1");
  EXPECT_EQ(t.game->Settings().m_nPlayerType[1], 1);
  EXPECT_EQ(t.engine.size_index, 1);  // the size from before the load
}

// Runs from the empty file to one byte short. The same receiver is used throughout, so a refusal
// that left something behind would show in the next round.
TEST_F(VlmTest, EveryTruncationIsRefused) {
  TwoMoveGame();
  const std::vector<uint8_t> file = Store("t.vlm");
  GameFiles other;
  other.engine.command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0);
  for (size_t n = 0; n < file.size(); ++n) {
    SCOPED_TRACE(n);
    ExpectRefused(other, std::vector<uint8_t>(file.begin(), file.begin() + static_cast<ptrdiff_t>(n)));
  }
}

TEST_F(VlmTest, EachBadFieldIsRefused) {
  TwoMoveGame();
  const std::vector<uint8_t> good = Store("b.vlm");
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    int width;
  };
  // Each value lies just outside what is accepted or contradicts another field: an entry count of
  // 3 disagrees with the block's 2. The comment length of 200 swallows the fields after it; the
  // text starts at 1386, so 204 bytes remain, too few for the 361 marks.
  const Case cases[] = {
      {"class tag", 0, 0x8001, 2},
      {"schema 2", 2, 2, 2},
      {"class name length", 4, 9, 2},
      {"class name", 6, 'X', 1},
      {"size index", kSize, 3, 4},
      {"player type", kBlackType, 2, 4},
      {"handicap", kHandicap, 10, 4},
      {"block length below 810", kLength, 809, 4},
      {"block length beyond the file", kLength, 0x7FFFFFFF, 4},
      {"block size byte", kBlock, 1, 1},
      {"block entry count", kBlock + 6, 401, 2},
      {"block first move", kBlock + 8, 4, 2},
      {"block move number", kBlock + 4, 4, 2},
      {"block entry colour", kBlock + 11, 0x00, 1},
      {"block point on the frame", kBlock + 10, 10, 1},
      {"entry count", kCount, 3, 4},
      {"marker on a move", kEntry1, 1, 4},
      {"comment longer than the file", kEntry2 + 8, 200, 1},
      {"clock state", kClock, 3, 4},
      {"main time beyond an int", kMainTime, 0x80000000u, 4},
      {"timed strength", kTimed, 101, 4},
      {"score mark", kMarks + 5, 7, 1},
  };
  GameFiles other;
  other.engine.command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy each time, so exactly one field is wrong.
    std::vector<uint8_t> bad = good;
    if (c.width == 4) Patch32(bad, c.at, c.value);
    if (c.width == 2) Patch16(bad, c.at, c.value);
    if (c.width == 1) bad[c.at] = static_cast<uint8_t>(c.value);
    ExpectRefused(other, bad);
  }
}

TEST_F(VlmTest, AMarkerNeedsTheNextMoveNumber) {
  StartGame(0, 0, 0);
  PlayMoves(2);
  game->Resign();
  std::vector<uint8_t> file = Store("m.vlm");
  // Counted back from the end: marks, timed strengths, main and count-down times, clock state, two
  // times, an empty string, then the 13-byte entry itself.
  const size_t marker = file.size() - 361 - 8 - 16 - 4 - 8 - 1 - 13;  // the last entry
  ASSERT_EQ(file[marker], 1);
  // After two moves the marker must carry move 3; 5 leaves a gap.
  Patch32(file, marker, (5 << 16) | 1);
  GameFiles other;
  other.engine.command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0);
  ExpectRefused(other, file);
}

TEST_F(VlmTest, TheEnginesRefusalOfTheBlockRefusesTheFileAndPutsTheSettingsBack) {
  TwoMoveGame();
  const std::vector<uint8_t> file = Store("e.vlm");
  GameFiles other;
  other.engine.command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0);
  // The file is sound, but the engine answers no. The load command is therefore sent, which is why
  // ExpectRefused does not fit here.
  other.engine.load_answer = 0;
  EXPECT_FALSE(other.Load(file, "e.vlm"));
  EXPECT_EQ(other.Texts(), std::vector<std::string>{"e.vlm has a bad format."});
  other.ExpectFreshGame();
  EXPECT_EQ(other.game->Settings().m_strBlackName, "Human1");
  EXPECT_FLOAT_EQ(other.game->Settings().m_fKomi, 5.5f);
  EXPECT_EQ(other.engine.size_index, 1);
}

// The check comes before any setting is taken over: the count-down stays 0, the name stays, and
// the network bit survives the refusal.
TEST_F(VlmTest, ATimeGameIsRefusedInANetworkGameWithNothingApplied) {
  TwoMoveGame();
  game->Settings().m_countDownTime[1] = 30;
  const std::vector<uint8_t> file = Store("n.vlm");
  GameFiles other;
  other.game->Settings().m_nGameFlags |= GF_NETWORK;
  other.doc->NetGame()->m_nLastAck = 1;  // the peer has acknowledged
  EXPECT_FALSE(other.Load(file, "n.vlm"));
  EXPECT_EQ(other.Texts(), std::vector<std::string>{std::string(res::String(269))});
  EXPECT_EQ(other.game->Settings().m_countDownTime[1], 0);
  EXPECT_EQ(other.game->Settings().m_strBlackName, "Human1");
  EXPECT_EQ(other.engine.CountOf(ENGINE_CMD_LOAD_GAME_STATE), 0);
  EXPECT_TRUE(other.game->Settings().m_nGameFlags & GF_NETWORK);
  other.ExpectFreshGame();
}

// The file has a computer as white, yet both sides come out as human.
TEST_F(VlmTest, ANetworkGameLoadsWithTwoHumansAndItsNetworkBit) {
  TwoMoveGame();
  const std::vector<uint8_t> file = Store("n.vlm");
  GameFiles other;
  other.game->Settings().m_nGameFlags |= GF_NETWORK;
  other.doc->NetGame()->m_nLastAck = 1;  // the peer has acknowledged
  ASSERT_TRUE(other.Load(file, "n.vlm"));
  EXPECT_TRUE(other.game->Settings().m_nGameFlags & GF_NETWORK);
  EXPECT_EQ(other.game->Settings().m_nPlayerType[0], 0);
  EXPECT_EQ(other.game->Settings().m_nPlayerType[1], 0);
}

TEST_F(VlmTest, ReceivedFilesMayEndInPadding) {
  TwoMoveGame();
  std::vector<uint8_t> file = Store("p.vlm");
  // The padding is 49 zero bytes after the last mark; the loader stops at the end of the marks and
  // accepts the rest.
  file.insert(file.end(), 49, 0);
  GameFiles other;
  EXPECT_TRUE(other.Load(file, "p.vlm"));
}

}  // namespace
