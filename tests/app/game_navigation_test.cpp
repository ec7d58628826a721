// New games and their settings, navigation, handicap stones, set-up and hint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/core/ZentarDoc.h"
#include "engine/control/M_go.h"
#include "engine/boards.h"
#include "platform/core/prompt.h"
#include "tests/app/controller_fixture.h"

namespace {

// The size command is not in the engine yet: the size set as it would.
void SetEngineSize(int32_t index) {
  // The index runs from 0 to 2 and subscripts this table directly, so 1 gives 13 lines.
  // reinit_boardsize takes no argument and can only work from the engine's globals, so both of
  // them must be set before it is called.
  static const int32_t lines[3] = {9, 13, 19};
  board_size_index = index;
  boardsize = lines[index];
  reinit_boardsize();
}

// ---- new game -----------------------------------------------------------------

TEST_F(ControllerTest, NewGameWithHandicapLetsWhiteMoveFirstInTheGamePhase) {
  // The times and strength are seeded with nonzero values so that the zeros checked below can only
  // come from NewGame clearing them. The recorded moves and the advanced clock serve the same end
  // for the position and the move start time.
  game->Settings().m_nHandicap = 4;
  game->Settings().m_countDownTime[0] = 30;
  game->Settings().m_mainTime[1] = 60;
  game->Settings().m_nTimedStrength[0] = 70;
  game->Settings().m_nClockState = CLOCK_STOPPED;
  engine.PlayRecordMoves(3);
  now += 50;
  game->NewGame(1);
  EXPECT_EQ(game->Settings().m_nFirstSide, 2);
  EXPECT_EQ(game->GetSideToMove(), 2);
  EXPECT_EQ(engine.position, 0);
  EXPECT_EQ(engine.SetStonePoints().size(), 4u);
  // The board is one flat array with the first coordinate choosing the run of nine: (7,3) in the
  // comment sits at (3 - 1) * 9 + (7 - 1) = 24. A black stone is the word 0x10001 and a white one
  // 0x10002.
  EXPECT_EQ(game->Board()[(3 - 1) * 9 + (7 - 1)], 0x10001u);  // (7,3) copied from the engine
  EXPECT_EQ(game->Settings().m_countDownTime[0], 0);
  EXPECT_EQ(game->Settings().m_mainTime[1], 0);
  EXPECT_EQ(game->Settings().m_nTimedStrength[0], 0);
  EXPECT_EQ(engine.complexity_resets, 1);
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_RUNNING);
  EXPECT_TRUE(game->IsTimerRunning(IDT_GAME_CLOCK));  // the stopped clock was started
  EXPECT_EQ(engine.phase, PHASE_PLAYING);
  EXPECT_EQ(clock.m_timeMoveStart, now);
  EXPECT_FALSE(host.modified);
  // NewGame leaves the stop, marking and game-over bits to the dialog.
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_STOPPED);
}

TEST_F(ControllerTest, NewGameKeepsASetUpPosition) {
  // The stone goes straight to the engine. With the set-up position flag on, NewGame must not send
  // the engine's new-game command, which is why both the command count and the surviving stone are
  // checked.
  engine.command(ENGINE_CMD_SET_STONE, make_interface_point(5, 5), 0x10002);
  game->Settings().m_nGameFlags |= GF_SETUP_POSITION;
  game->NewGame(1);
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_NEW_GAME), 0);
  EXPECT_EQ(engine.StoneAt(5, 5), 0x10002u);
}

TEST_F(ControllerTest, NewGameInSetUpModeShowsTheSetUpBar) {
  // Starting from the remove tool makes the reset visible: NewGame has to swap it for alternating
  // stones with black next. The comparison is for equality of the whole flag word, so a leftover
  // bit would fail it too.
  game->Settings().m_nGameFlags = GF_SETUP_MODE | GF_TOOL_REMOVE;
  game->NewGame(1);
  EXPECT_EQ(game->Settings().m_nGameFlags, GF_SETUP_MODE | GF_TOOL_ALTERNATE | GF_TOOL_BLACK);
  EXPECT_EQ(host.setup_entered, 1);
  EXPECT_EQ(engine.status, STATUS_SETUP);
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_NEW_GAME), 1);
}

// ---- settings ------------------------------------------------------------------

class SettingsTest : public ControllerTest {
 protected:
  // Each test gets an empty folder named after the process id, so test programs running side by
  // side do not share settings. The old variable is copied into a string at once, because the
  // pointer from getenv may not stay valid after setenv. The hooks are copied from those in force
  // and only the profile is replaced.
  SettingsTest() {
    dir_ = std::filesystem::temp_directory_path() / ("controller_settings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const char* old = std::getenv("XDG_CONFIG_HOME");
    if (old) old_ = old;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    platform::HostHooks h = platform::GetHostHooks();
    h.profile = [this] { return &store; };
    scoped_ = std::make_unique<platform::ScopedHostHooks>(h);
  }
  // The hooks go first because the profile hook points into this object's store. The environment
  // is then put back, and the folder is removed last, when the variable no longer names it.
  ~SettingsTest() override {
    scoped_.reset();
    if (old_.empty()) {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    }
    std::filesystem::remove_all(dir_);
  }
  // The store is declared before scoped_, and members are destroyed in reverse order, so it
  // outlives the hook that hands out its address even without the explicit reset.
  platform::ProfileStore store{"Quillon Software", "Velmora1\\Go"};
  std::filesystem::path dir_;
  std::string old_;
  std::unique_ptr<platform::ScopedHostHooks> scoped_;
};

// A settings write that fails (here a file where the settings folder would
// be, as a full disc fails every write) is told once, with its reason, until
// the desktop's next session; the game goes on.
TEST_F(SettingsTest, AFailedSettingsWriteIsToldOncePerSession) {
  // The stream is a temporary that closes at the end of this statement, so the blocking file is
  // already on disc when the first save is tried.
  std::ofstream(dir_ / "Quillon Software") << "in the way";
  TellSettingsWriteFailures(true);
  game->SaveGameSettings();
  game->SaveGameSettings();
  ASSERT_EQ(prompts.messages.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. Whatever reason follows the folder's path is left free, as it may differ between
  // systems.
  EXPECT_EQ(prompts.messages[0].text.rfind("The settings could not be saved: cannot make the settings folder " +
                                               (dir_ / "Quillon Software").string(), 0),
            0u)
      << prompts.messages[0].text;
  EXPECT_EQ(prompts.messages[0].icon, platform::MessageIcon::Warning);
  TellSettingsWriteFailures(true);  // another session
  game->SaveGameSettings();
  EXPECT_EQ(prompts.messages.size(), 2u);
  // Passing false turns the telling off: the save after it meets the same blocked folder, yet the
  // message count stays at two.
  TellSettingsWriteFailures(false);
  game->SaveGameSettings();
  EXPECT_EQ(prompts.messages.size(), 2u);
}

TEST_F(SettingsTest, MissingAndOutOfRangeValuesFallBack) {
  struct Case {
    const char* name;
    int32_t stored;  // INT32_MIN: missing
    int32_t expected;
  };
  // The rows pair values at the edge of a range with values just outside it. Player types are 0 or
  // 1, levels 1 to 5, size indexes 0 to 2, and handicaps go up to 9. Komi is stored in half points
  // from 0 to 20, so the fallback 11 means 5.5 and a stored 21, or 10.5, is refused. A bad value
  // takes the default and is not clamped: level 6 becomes 1, not 5.
  const Case cases[] = {
      {"BlackPlayer", INT32_MIN, 0}, {"BlackPlayer", 2, 0},   {"BlackPlayer", 1, 1},
      {"WhitePlayer", INT32_MIN, 1}, {"WhitePlayer", -1, 1},  {"WhitePlayer", 0, 0},
      {"BlackLevel", INT32_MIN, 1},  {"BlackLevel", 6, 1},    {"BlackLevel", 5, 5},
      {"WhiteLevel", 0, 1},          {"WhiteLevel", 3, 3},    {"BoardSize", INT32_MIN, 2},
      {"BoardSize", 3, 2},           {"BoardSize", 1, 1},     {"Komi", INT32_MIN, 11},
      {"Komi", 21, 11},              {"Komi", 20, 20},        {"Komi", 0, 0},
      {"Handicap", 10, 0},           {"Handicap", 9, 9},      {"Handicap", INT32_MIN, 0},
      {"BlackTotalTime", INT32_MIN, 0}, {"WhiteCountDownTime", 30, 30},
  };
  for (const Case& c : cases) {
    // Emptying the folder leaves at most one stored key for each load. The controller itself is
    // reused, so a fallback must overwrite the old value: handicap 9 is loaded just before the
    // missing handicap, which has to come back as 0.
    std::filesystem::remove_all(dir_);
    if (c.stored != INT32_MIN) {
      ASSERT_TRUE(store.WriteInt("Game Settings", c.name, c.stored));
    }
    game->LoadGameSettings(true);
    const std::string n = c.name;
    // The final branch has no name test and stands for WhiteCountDownTime. A case with a new name
    // needs its own branch, or it would be compared with white's countdown time.
    int32_t got = n == "BlackPlayer" ? game->Settings().m_nPlayerType[0]
                  : n == "WhitePlayer" ? game->Settings().m_nPlayerType[1]
                  : n == "BlackLevel" ? game->Settings().m_nLevel[0]
                  : n == "WhiteLevel" ? game->Settings().m_nLevel[1]
                  : n == "BoardSize" ? game->Settings().m_nBoardSizeSetting
                  : n == "Komi" ? static_cast<int32_t>(game->Settings().m_fKomi * 2)
                  : n == "Handicap" ? game->Settings().m_nHandicap
                  : n == "BlackTotalTime" ? game->Settings().m_mainTime[0]
                  : game->Settings().m_countDownTime[1];
    EXPECT_EQ(got, c.expected) << c.name << " stored " << c.stored;
  }
  EXPECT_EQ(engine.size_index, 2);  // the last case had no size: 19x19
}

TEST_F(SettingsTest, NamesFallBackAndTheStoredSettingsReadBack) {
  // Loading with false must leave the engine's board size alone, hence the zero count of size
  // commands. Loading with true does pass the size on, as the previous test checks.
  game->LoadGameSettings(false);
  EXPECT_EQ(game->Settings().m_strBlackName, "Human1");
  EXPECT_EQ(game->Settings().m_strWhiteName, "Human2");
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_SET_BOARD_SIZE), 0);
  game->Settings().m_nPlayerType[0] = 1;
  game->Settings().m_nLevel[1] = 3;
  game->Settings().m_fKomi = 6.5f;
  game->Settings().m_strWhiteName = "Zed";
  game->Settings().m_nHandicap = 5;
  game->Settings().m_mainTime[0] = 900;
  // The size is changed only in the engine, not in the settings, so reading back 1 at the end
  // shows that saving takes the size from the engine.
  engine.size_index = 1;
  game->SaveGameSettings();
  EXPECT_EQ(store.GetString("Game Settings", "WhiteNmae", ""), "Zed");
  // Komi is written as a whole number of half points: 6.5 * 2 = 13.
  EXPECT_EQ(store.GetInt("Game Settings", "Komi", -1), 13);
  CGameController& g = *game;
  // Changing the player type and clearing the name first makes their checks below depend on the
  // load and not on values left in memory.
  g.Settings().m_nPlayerType[0] = 0;
  g.Settings().m_strWhiteName.clear();
  g.LoadGameSettings(true);
  EXPECT_EQ(g.Settings().m_nPlayerType[0], 1);
  EXPECT_EQ(g.Settings().m_nLevel[1], 3);
  EXPECT_FLOAT_EQ(g.Settings().m_fKomi, 6.5f);
  EXPECT_EQ(g.Settings().m_strWhiteName, "Zed");
  EXPECT_EQ(g.Settings().m_nHandicap, 5);
  EXPECT_EQ(g.Settings().m_mainTime[0], 900);
  EXPECT_EQ(g.Settings().m_nBoardSizeSetting, 1);
}

// ---- navigation ----------------------------------------------------------------

TEST_F(ControllerTest, TakeBackAgainstTheComputerReturnsToTheHumanAndOnlyOneStepWhenPaused) {
  StartGame(0, 1);
  PlayMoves(4, 1);  // black to move
  // White is the computer, so undoing its answer alone would leave it to move again. Both the
  // answer and black's own move go, taking the position from 4 to 2. With the clock stopped the
  // next call undoes a single move, from 2 to 1.
  ASSERT_TRUE(game->TakeBack());
  EXPECT_EQ(engine.position, 2);
  EXPECT_EQ(host.taken_back.size(), 2u);
  EXPECT_EQ(game->GetSideToMove(), 1);
  game->Settings().m_nClockState = CLOCK_STOPPED;
  ASSERT_TRUE(game->TakeBack());
  EXPECT_EQ(engine.position, 1);
  // Two humans: one step.
  StartGame(0, 0);
  PlayMoves(4);
  ASSERT_TRUE(game->TakeBack());
  EXPECT_EQ(engine.position, 3);
}

TEST_F(ControllerTest, TakeBackAtTheStartIsRefused) {
  StartGame(0, 0);
  EXPECT_FALSE(game->TakeBack());
  PlayMoves(1);
  // GoToMove(1) means the position before move 1. The move is still in the record, but nothing
  // lies behind the current position to take back.
  game->GoToMove(1);
  EXPECT_FALSE(game->TakeBackOne());
}

TEST_F(ControllerTest, UsedTimesFollowNavigation) {
  StartGame(0, 0);
  PlayMoves(1, 5);  // black total 5
  PlayMoves(1, 7);  // white total 7
  PlayMoves(1, 2);  // black total 7
  // Each side's used time becomes the total at its latest move still on the board. Undoing the
  // third move returns black from 7 to 5, and undoing the second leaves white with no move and so
  // 0. Replaying reads the same totals forward again.
  ASSERT_TRUE(game->TakeBackOne());
  EXPECT_EQ(game->UsedTime(1), 5);
  EXPECT_EQ(game->UsedTime(2), 7);
  ASSERT_TRUE(game->TakeBackOne());
  EXPECT_EQ(game->UsedTime(1), 5);
  EXPECT_EQ(game->UsedTime(2), 0);
  ASSERT_TRUE(game->TakeBackOne());
  EXPECT_EQ(game->UsedTime(1), 0);
  ASSERT_TRUE(game->ReplayOne());
  ASSERT_TRUE(game->ReplayOne());
  ASSERT_TRUE(game->ReplayOne());
  EXPECT_EQ(game->UsedTime(1), 7);
  EXPECT_EQ(game->UsedTime(2), 7);
  EXPECT_FALSE(game->ReplayOne());
  EXPECT_EQ(clock.m_bNoShift, 1);
}

TEST_F(ControllerTest, ReplayShowsEachMoveQuietlyAndStepsOverTheComputer) {
  StartGame(0, 1);
  PlayMoves(4);
  game->GoToMove(1);
  EXPECT_EQ(engine.position, 0);
  host.shown.clear();
  // From the start one step would leave the computer to move, so Replay takes two. Each replayed
  // move is shown on its own, giving two entries of mode 1.
  ASSERT_TRUE(game->Replay());
  EXPECT_EQ(engine.position, 2);
  EXPECT_EQ(host.show_modes, (std::vector<int>{1, 1}));
}

TEST_F(ControllerTest, GoToEndWithAResignationShowsTheMarkerAndTakeBackLiftsOnlyIt) {
  StartGame(0, 0);
  PlayMoves(3, 2);  // totals: black 2, white 2, black 4
  now += 5;
  game->Resign();   // white, total 7
  ASSERT_TRUE(game->GoToMove(1));
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_EQ(engine.position, 0);
  EXPECT_EQ(game->UsedTime(1) + game->UsedTime(2), 0);
  // Three stones and the resignation marker make four entries, so this is GoToMove(5), one past
  // the last. White's time becomes 7 again: the total of 2 at its stone plus the 5 that passed
  // before it resigned.
  ASSERT_TRUE(game->GoToMove(game->GetMoveCount() + 1));
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_EQ(engine.position, 3);
  EXPECT_EQ(game->UsedTime(1), 4);
  EXPECT_EQ(game->UsedTime(2), 7);
  // Lifting the marker is a whole step by itself. The engine stays at position 3, and white's time
  // drops from 7 to the 2 of its last stone.
  ASSERT_TRUE(game->TakeBack());
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_EQ(engine.position, 3);
  EXPECT_EQ(game->UsedTime(1), 4);
  EXPECT_EQ(game->UsedTime(2), 2);
  EXPECT_EQ(game->Moves().size(), 4u);  // the marker stays until a move cuts it
  ASSERT_TRUE(game->Replay());           // only the marker is ahead
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_FALSE(game->Replay());
  // With four entries the accepted numbers are 1 to 5, so 6 and 0 are both refused.
  EXPECT_FALSE(game->GoToMove(game->GetMoveCount() + 2));
  EXPECT_FALSE(game->GoToMove(0));
}

TEST_F(ControllerTest, GoToMoveStepsOverTheComputer) {
  StartGame(0, 1);
  PlayMoves(4);
  ASSERT_TRUE(game->GoToMove(2));  // white, the computer, would move: one more
  EXPECT_EQ(engine.position, 2);
  // Once the game is stopped the computer will not answer, so the extra step is dropped and
  // GoToMove(2) stops exactly after the first move.
  game->Settings().m_nGameFlags |= GF_STOPPED;
  ASSERT_TRUE(game->GoToMove(2));
  EXPECT_EQ(engine.position, 1);
}

// A time-out in a tick nested in the search stops the game; navigation asked
// for then must not run engine commands inside the search.
TEST_F(ControllerTest, NavigationInsideASearchChangesNothing) {
  StartGame(0, 1);
  game->Settings().m_mainTime[1] = 10;
  game->Settings().m_countDownTime[1] = 5;
  PlayMoves(3, 1);  // white, the computer, to move
  // This callback runs while ComputerMove waits for its search, so the timer call in it is truly
  // nested. The jump of 60 exceeds white's main time of 10 and countdown of 5 together. A failed
  // ASSERT here leaves only the callback, not the test.
  engine.on_generate = [&](engine_move_record*, int32_t) {
    now += 60;
    game->OnClockTimer(IDT_GAME_CLOCK);
    ASSERT_TRUE(game->Settings().m_nGameFlags & GF_STOPPED);
    // Only calls made from this index on are examined. The refused requests may still query the
    // engine; what they must not send is a command that moves its position.
    const size_t before = engine.calls.size();
    EXPECT_FALSE(game->TakeBack());
    EXPECT_FALSE(game->Replay());
    EXPECT_FALSE(game->GoToMove(1));
    for (size_t i = before; i < engine.calls.size(); ++i) {
      const uint32_t n = engine.calls[i].n;
      EXPECT_TRUE(n != ENGINE_CMD_TAKE_BACK && n != ENGINE_CMD_REPLAY && n != ENGINE_CMD_GOTO_MOVE) << n;
    }
  };
  // ComputerMove still returns true although the search was cut short; the unchanged position of 3
  // shows that no move was played.
  ASSERT_TRUE(game->ComputerMove());
  EXPECT_EQ(engine.position, 3);
  EXPECT_EQ(engine.stop_mode_seen, 2);
  EXPECT_EQ(Texts(), std::vector<std::string>{"White player lost by time out."});
}

// ---- handicap --------------------------------------------------------------------

struct HandicapCase {
  int32_t size_index, handicap;
  bool white_computer;
  std::vector<std::pair<int, int>> points;
};

// The order of the points matters, because the lists are compared as sequences. With three stones,
// a computer playing white moves the third to another corner: on 9 lines (3,3) replaces (7,7). The
// centre is filled for 5, 7 and 9 stones, while 6 and 8 use the sides without it.
const HandicapCase kHandicaps[] = {
    {0, 2, false, {{3, 7}, {7, 3}}},
    {0, 3, false, {{3, 7}, {7, 3}, {7, 7}}},
    {0, 3, true, {{3, 7}, {7, 3}, {3, 3}}},
    {0, 9, false, {{3, 7}, {7, 3}, {7, 7}, {3, 3}, {5, 5}, {3, 5}, {7, 5}, {5, 3}, {5, 7}}},
    {1, 5, false, {{4, 10}, {10, 4}, {10, 10}, {4, 4}, {7, 7}}},
    {1, 8, false, {{4, 10}, {10, 4}, {10, 10}, {4, 4}, {4, 7}, {10, 7}, {7, 4}, {7, 10}}},
    {2, 3, false, {{4, 16}, {16, 4}, {16, 16}}},
    {2, 3, true, {{4, 16}, {16, 4}, {4, 4}}},
    {2, 6, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {4, 10}, {16, 10}}},
    {2, 7, true, {{4, 16}, {16, 4}, {16, 16}, {4, 4}, {10, 10}, {4, 10}, {16, 10}}},
};

TEST_F(ControllerTest, HandicapStonesByTable) {
  for (const HandicapCase& c : kHandicaps) {
    engine.command(ENGINE_CMD_SET_BOARD_SIZE, c.size_index, 0);
    engine.calls.clear();
    game->Settings().m_nHandicap = c.handicap;
    game->Settings().m_nPlayerType[1] = c.white_computer ? 1 : 0;
    ASSERT_TRUE(game->PlaceHandicapStones());
    std::vector<uint32_t> expected;
    for (auto [x, y] : c.points) expected.push_back(make_interface_point(x, y));
    EXPECT_EQ(engine.SetStonePoints(), expected) << c.size_index << " " << c.handicap;
    for (const auto& call : engine.calls) {
      if (call.n == ENGINE_CMD_SET_STONE) {
        EXPECT_EQ(call.b, 0x10001);
      }
    }
  }
  // A handicap of 1 is accepted but places no stone. The values 0, 10 and -1 are refused, also
  // without a stone.
  for (int32_t h : {0, 1, 10, -1}) {
    engine.calls.clear();
    game->Settings().m_nHandicap = h;
    EXPECT_EQ(game->PlaceHandicapStones(), h == 1) << h;
    EXPECT_TRUE(engine.SetStonePoints().empty());
  }
}

// The real engine's stones for handicaps 2 to 9 on every size.
TEST(HandicapOnTheEngine, EveryHandicapOnEverySize) {
  platform::ScriptedPrompts prompts;
  CGameController game;
  const int32_t lines[3] = {9, 13, 19};
  for (int32_t size = 0; size < 3; ++size) {
    for (int32_t h = 2; h <= 9; ++h) {
      engine_command(ENGINE_CMD_SET_GAME_MODE, 1, 0);
      // Setting the size again for each handicap gives every round a fresh board; stones left from
      // the previous round would spoil the count.
      SetEngineSize(size);
      game.Settings().m_nHandicap = h;
      ASSERT_TRUE(game.PlaceHandicapStones());
      game.CopyBoard();
      int stones = 0;
      for (int32_t i = 0; i < lines[size] * lines[size]; ++i) {
        if (game.Board()[i] == 0) continue;
        EXPECT_EQ(game.Board()[i], 0x10001u);
        ++stones;
      }
      EXPECT_EQ(stones, h) << lines[size] << "x" << lines[size] << " handicap " << h;
      // The middle line is 5, 7 or 10 for the three sizes. Three stones is the one odd handicap
      // that stays on the corners, hence the exception in the check below.
      const int32_t c = (lines[size] + 1) / 2;
      const bool centre = game.GetBoardCell(make_interface_point(c, c)) != 0;
      EXPECT_EQ(centre, h % 2 == 1 && h != 3) << h;
    }
  }
  EXPECT_TRUE(prompts.messages.empty());
}

// ---- set-up -------------------------------------------------------------------------

TEST_F(ControllerTest, SetUpClicksWithEachTool) {
  game->Settings().m_nGameFlags = GF_SETUP_MODE | GF_TOOL_ALTERNATE | GF_TOOL_BLACK;
  uint32_t word = 99;
  // The record carries only a point, so the colour must come from the tool in force. The word
  // receives what the point held before the click: 0 when a stone is placed, 0x10001 when the
  // black one is removed. It starts at 99 so that the 0 is known to have been written.
  auto click = [&](int x, int y) {
    engine_move_record r{0, 0, 0, make_interface_point(x, y)};
    const bool ok = game->SetupClick(&r, &word);
    game->CopyBoard();
    return ok;
  };
  ASSERT_TRUE(click(1, 1));
  ASSERT_TRUE(click(2, 1));
  EXPECT_EQ(engine.StoneAt(1, 1), 0x10001u);
  EXPECT_EQ(engine.StoneAt(2, 1), 0x10002u);
  EXPECT_EQ(word, 0u);
  EXPECT_FALSE(click(1, 1));  // occupied
  game->SetSetupTool(GF_TOOL_WHITE);
  EXPECT_EQ(game->Settings().m_nGameFlags & GF_TOOLS, GF_TOOL_WHITE);
  ASSERT_TRUE(click(3, 1));
  EXPECT_EQ(engine.StoneAt(3, 1), 0x10002u);
  game->SetSetupTool(GF_TOOL_REMOVE);
  EXPECT_FALSE(click(5, 5));
  ASSERT_TRUE(click(1, 1));
  EXPECT_EQ(word, 0x10001u);
  EXPECT_EQ(engine.StoneAt(1, 1), 0u);
  // Choosing the alternating tool afresh starts with black. Choosing it again while it is in force
  // must not restart it: after the black stone on (4,4), white remains next.
  game->SetSetupTool(GF_TOOL_ALTERNATE);
  EXPECT_EQ(game->Settings().m_nGameFlags & GF_TOOLS, GF_TOOL_ALTERNATE | GF_TOOL_BLACK);
  ASSERT_TRUE(click(4, 4));
  game->SetSetupTool(GF_TOOL_ALTERNATE);  // already in force: white stays next
  EXPECT_EQ(game->Settings().m_nGameFlags & GF_TOOLS, GF_TOOL_ALTERNATE | GF_TOOL_WHITE);
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_SETUP_MODE);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ControllerTest, ARefusedSetUpStoneKeepsTheColourAndSaysSo) {
  game->Settings().m_nGameFlags = GF_SETUP_MODE | GF_TOOL_ALTERNATE | GF_TOOL_BLACK;
  engine.set_stone_answer = [](uint32_t, uint32_t) { return ENGINE_ERR_SETUP_CAPTURE; };
  uint32_t word = 0;
  engine_move_record r{0, 0, 0, make_interface_point(2, 2)};
  EXPECT_FALSE(game->SetupClick(&r, &word));
  // The colour changes over only after the engine accepts the stone, so a refusal leaves black
  // next.
  EXPECT_EQ(game->Settings().m_nGameFlags & GF_TOOLS, GF_TOOL_ALTERNATE | GF_TOOL_BLACK);
  EXPECT_EQ(Texts(), std::vector<std::string>{"You cannot set up a position like this."});
}

TEST_F(ControllerTest, SetUpRefusals) {
  game->Settings().m_nGameFlags = GF_SETUP_MODE | GF_TOOL_BLACK;
  uint32_t word = 0;
  engine_move_record r{0, 0, 0, make_interface_point(2, 2)};
  // Both refusals in this test come before a stone is sent, as the zero counts show. Each has its
  // own message, and the first condition is cleared so that the second can be reached.
  engine.nop40_answer = 1;
  EXPECT_FALSE(game->SetupClick(&r, &word));
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_SET_STONE), 0);
  engine.nop40_answer = 0;
  // A fixture position too complex to add to: 71 empty regions.
  engine.counts = {71, 0, 0, 0};
  EXPECT_FALSE(game->SetupClick(&r, &word));
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_SET_STONE), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"You cannot set up a position like this.", "The board is too complex. "}));
}

TEST_F(ControllerTest, EndSetupAsksWhoMovesFirstAndKeepsTheTimes) {
  game->Settings().m_nGameFlags = GF_SETUP_MODE | GF_TOOL_BLACK;
  // NewGame alone zeroes these times, so finding 30 and 300 afterwards shows that ending set-up
  // preserves them. The answer No makes white, side 2, move first.
  game->Settings().m_countDownTime[0] = 30;
  game->Settings().m_mainTime[1] = 300;
  prompts.QueueAnswer(platform::Answer::No);
  game->EndSetup();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Do you want the black player to move first?"});
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_SETUP_MODE);
  EXPECT_EQ(game->Settings().m_nFirstSide, 2);
  EXPECT_EQ(game->Settings().m_countDownTime[0], 30);
  EXPECT_EQ(game->Settings().m_mainTime[1], 300);
  EXPECT_EQ(host.setup_left, 1);
  EXPECT_EQ(engine.phase, PHASE_PLAYING);
}

TEST_F(ControllerTest, EndSetupOfAGameThatAsksForTheWizardMakesItANetworkGame) {
  int wizards = 0;
  struct WizardHost : RecordingHost {
    // A local class cannot use the enclosing function's variables, so the counter is reached
    // through this pointer, which must be set before the host is handed to the controller.
    int* runs;
    void RunNetworkWizard() override { ++*runs; }
  } wizard_host;
  wizard_host.runs = &wizards;
  game->SetHost(&wizard_host);
  game->Settings().m_nGameFlags = GF_SETUP_MODE | GF_RUN_WIZARD | GF_TOOL_BLACK;
  game->Settings().m_countDownTime[0] = 30;
  prompts.QueueAnswer(platform::Answer::Yes);
  game->EndSetup();
  EXPECT_EQ(wizards, 1);
  EXPECT_EQ(game->Settings().m_nGameFlags & (GF_NETWORK | GF_RUN_WIZARD | GF_SETUP_MODE), GF_NETWORK);
  EXPECT_EQ(game->Settings().m_countDownTime[0], 0);  // the times are not put back
  EXPECT_EQ(game->Settings().m_nFirstSide, 1);
  // The fixture's host is put back before wizard_host goes out of scope, so the controller is not
  // left with a pointer to a destroyed object.
  game->SetHost(&host);
}

TEST_F(ControllerTest, ResetAsksFirst) {
  engine.command(ENGINE_CMD_SET_STONE, make_interface_point(5, 5), 0x10002);
  game->ResetBoard();  // the cautious answer is no
  EXPECT_EQ(engine.StoneAt(5, 5), 0x10002u);
  prompts.QueueAnswer(platform::Answer::Yes);
  game->ResetBoard();
  EXPECT_EQ(engine.StoneAt(5, 5), 0u);
}

// ---- hint ----------------------------------------------------------------------------

TEST_F(ControllerTest, TheHintSearchesAtLevelOneForTheSideToMove) {
  StartGame(0, 1);
  PlayMoves(1);
  // Black has made the one move, so the search must be asked for colour 2. The position is still 1
  // afterwards: a hint is reported, not played. A generate answer of 0 makes GetHint return false.
  engine.on_generate = [](engine_move_record* r, int32_t c) {
    EXPECT_EQ(c, 2);
    r->point = make_interface_point(5, 5);
  };
  engine_move_record hint{};
  ASSERT_TRUE(game->GetHint(&hint));
  EXPECT_EQ(hint.point, make_interface_point(5, 5));
  EXPECT_EQ(engine.play_level, 5);
  EXPECT_EQ(engine.position, 1);
  engine.generate_answer = 0;
  EXPECT_FALSE(game->GetHint(&hint));
}

// Moves, navigation and the resignation marker on the real engine's record.
TEST(ControllerOnTheEngine, MovesAndNavigation) {
  platform::ScriptedPrompts prompts;
  CGameController game;
  SetEngineSize(0);
  // With two humans no step is doubled for a computer's answer, so each TakeBack and Replay below
  // moves by one.
  game.Settings().m_nPlayerType[0] = game.Settings().m_nPlayerType[1] = 0;
  game.NewGame(1);
  ASSERT_EQ(engine_command(ENGINE_CMD_GET_PHASE, 0, 0), PHASE_PLAYING);
  const uint32_t points[] = {make_interface_point(3, 3), make_interface_point(7, 7), make_interface_point(3, 7),
                             make_interface_point(7, 3)};
  for (uint32_t p : points) {
    engine_move_record r{0, make_stone_value(game.GetSideToMove()), NO_POINT_WORD, p};
    ASSERT_TRUE(game.PlayPointMove(&r));
  }
  EXPECT_EQ(game.GetMoveCount(), 4);
  engine_move_record occupied{0, make_stone_value(1), NO_POINT_WORD, points[0]};
  EXPECT_FALSE(game.PlayPointMove(&occupied));
  EXPECT_EQ(prompts.messages.back().text, "Invalid move.");
  engine_move_record last{};
  EXPECT_EQ(game.GetLastMove(&last, true), 4);
  EXPECT_EQ(last.point, points[3]);
  ASSERT_TRUE(game.TakeBack());
  game.CopyBoard();
  EXPECT_EQ(game.GetBoardCell(points[3]), 0u);
  EXPECT_EQ(game.GetBoardCell(points[2]), 0x10001u);
  ASSERT_TRUE(game.GoToMove(1));
  EXPECT_EQ(game.GetBoardCell(points[0]), 0u);
  ASSERT_TRUE(game.Replay());
  EXPECT_EQ(game.GetBoardCell(points[0]), 0x10001u);
  // GetMoveCount counts the whole record, not the current position. Only one move is on the board
  // here, yet the count is still 4, so GoToMove(5) brings back all the stones.
  ASSERT_TRUE(game.GoToMove(game.GetMoveCount() + 1));
  EXPECT_EQ(game.GetBoardCell(points[3]), 0x10002u);
  ASSERT_TRUE(game.Resign());
  EXPECT_EQ(game.GetMoveCount(), 5);
  ASSERT_TRUE(game.GoToMove(3));
  ASSERT_TRUE(game.GoToMove(game.GetMoveCount() + 1));
  EXPECT_TRUE(game.Settings().m_nGameFlags & GF_RESIGNED);
  // The engine's record counts the resignation as move 5, but it does not pass the turn: after
  // four stones black was to move, and side 1 still is.
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_MOVE_NUMBER, 0, 0), 5);
  EXPECT_EQ(game.GetSideToMove(), 1);
}

// Two computers at different levels on the engine: each search runs at the
// strength of the side to move, set before it only when the engine's own
// level differs, so the level the engine reports after a move must be the
// mover's.
TEST(ControllerOnTheEngine, EachComputerSearchesAtItsOwnLevel) {
  platform::ScriptedPrompts prompts;
  CGameController game;
  SetEngineSize(0);
  game.Settings().m_nPlayerType[0] = game.Settings().m_nPlayerType[1] = 1;
  game.Settings().m_nLevel[0] = 1;
  game.Settings().m_nLevel[1] = 4;
  game.NewGame(1);
  // NewGame does not touch the stop bit, so it is cleared by hand before the computers are asked
  // to move.
  game.Settings().m_nGameFlags &= ~GF_STOPPED;
  for (int32_t move = 1; move <= 4; ++move) {
    // The side is read before the move because ComputerMove passes the turn. Levels 1 and 4
    // alternate, so a level kept from the previous search would show up at once.
    const int32_t side = game.GetSideToMove();
    ASSERT_TRUE(game.ComputerMove());
    ASSERT_EQ(game.GetMoveCount(), move);
    EXPECT_EQ(engine_command(ENGINE_CMD_GET_PLAY_LEVEL, 0, 0), LevelToStrength(game.Settings().m_nLevel[side - 1]))
        << "after move " << move << " of colour " << side;
  }
  EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
