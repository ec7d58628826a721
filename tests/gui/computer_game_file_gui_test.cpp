// A game of two computers at Level 1 on 9x9, saved and opened again as a
// file, on the real engine: nothing is pressed, and the run loop, kept busy
// by the move list's clock, plays it on.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/timer.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ui/MainFrame.h"
#include "app/ui/MoveList.h"
#include "app/ui/ZentarApp.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "tests/gui/game_values.h"
#include "tests/support/wait_until.h"

namespace {

platform::App& app() { return *platform::App::Get(); }

class GameFileProgram : public CZentarApp {
 public:
  GameFileProgram() : CZentarApp(app()) { m_bSplashWanted = false; }
  bool RunNewGameDialog(NewGameValues& v) override {
    v = answer;
    return true;
  }
  NewGameValues answer = Game9Values(kPlayerHuman, kPlayerHuman);
};

// Answers no to marking the score and ends the run loop at the count (or
// at the move limit, which a game that never ends in two passes reaches).
class CountEndsTheLoop : public platform::ScriptedPrompts {
 public:
  platform::Answer Message(const platform::MessageRequest& request) override {
    const platform::Answer a = ScriptedPrompts::Message(request);
    if (request.text.find("points") != std::string::npos || request.text.find("No more stones") != std::string::npos)
      app().Quit(0);
    return a;
  }
};

TEST(ComputerGameFromAFile, PlaysOnByTheMoveListsTimerToTheCount) {
  const auto dir = std::filesystem::temp_directory_path() / ("velmora-cgame-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  const std::string path = (dir / "computers.vlm").string();
  {
    CountEndsTheLoop prompts;
    GameFileProgram program;
    ASSERT_TRUE(program.InitInstance({}));
    CZentarDoc& doc = *program.m_pDoc;
    CGameController& g = doc.m_game;
    // The dialog never gives two computers: the game is made so, stored,
    // and replaced by a game of two humans before it is opened.
    program.answer = Game9Values(kPlayerHuman, kPlayerComputer);
    ASSERT_TRUE(doc.FileNew());
    g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 1;
    g.Settings().m_nLevel[0] = g.Settings().m_nLevel[1] = 1;
    ASSERT_TRUE(doc.OnSaveDocument(path));
    program.answer = Game9Values(kPlayerHuman, kPlayerHuman);
    ASSERT_TRUE(doc.FileNew());
    ASSERT_FALSE(g.IsComputer(1));
    ASSERT_TRUE(doc.OpenFile(path));
    ASSERT_TRUE(g.IsComputer(1) && g.IsComputer(2));
    EXPECT_EQ(g.Settings().m_nLevel[0], 1);
    EXPECT_EQ(g.Settings().m_nLevel[1], 1);
    EXPECT_EQ(doc.EngineCommand(ENGINE_CMD_GET_BOARD_SIZE), 0);
    ASSERT_EQ(doc.EngineCommand(ENGINE_CMD_GET_MOVE_COUNT), 0);
    CMoveList* list = static_cast<CMainFrame*>(program.MainFrame())->MoveList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsClockTimerRunning(IDT_GAME_CLOCK));
    ASSERT_TRUE(prompts.messages.empty());

    // Nothing but a far deadline besides the program's own timers.
    bool late = false;
    wxTimer deadline;
    deadline.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      late = true;
      app().Quit(1);
    });
    deadline.StartOnce(180 * 1000);
    app().RunLoop();
    ASSERT_FALSE(late) << "the game did not end; " << doc.EngineCommand(ENGINE_CMD_GET_MOVE_COUNT) << " moves";

    // Two passes ended it; every move is in the list, black and white in
    // turn; the count was the only thing said, and two computers stop the
    // clock after it.
    const int32_t moves = doc.EngineCommand(ENGINE_CMD_GET_MOVE_COUNT);
    ASSERT_GE(moves, 3);
    EXPECT_EQ(doc.EngineCommand(ENGINE_CMD_GET_PHASE), PHASE_ENDED);
    EXPECT_EQ(static_cast<int32_t>(g.Moves().size()), moves);
    EXPECT_EQ(list->ListBox()->GetCount(), moves + 1);
    for (int32_t k = 1; k <= moves; ++k) {
      engine_move_record r{};
      ASSERT_NE(doc.EngineCommand(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(&r), k), 0);
      EXPECT_EQ(stone_value_colour(r.stone), k % 2 == 1 ? 1 : 2) << "move " << k;
      // The opening book starts from a random first move, so a pass may
      // come earlier too; the last two end the game.
      if (k > moves - 2) {
        EXPECT_NE(r.flags & MOVE_FLAG_PASS, 0u) << "move " << k;
      }
    }
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, "Do you want to mark the score yourself?");
    EXPECT_TRUE(g.Settings().m_nGameFlags & GF_GAME_OVER);
    EXPECT_EQ(g.Settings().m_nClockState, CLOCK_STOPPED);
    EXPECT_FALSE(list->IsClockTimerRunning(IDT_GAME_CLOCK));
    doc.SetModified(false);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
