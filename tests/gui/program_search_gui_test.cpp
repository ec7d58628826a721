// The program against the scripted engine: the computer's reply from the
// run loop, navigation keys, a double click, and what a search defers
// (New, a dropped file).
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/ui/ZentarApp.h"
#include "tests/gui/game_values.h"
#include "app/ui/ZentarView.h"
#include "app/ui/dialogs.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "platform/wx/frame.h"
#include "res/resource.h"
#include "tests/app/fake_engine.h"
#include "tests/support/virtual_clock.h"
#include "tests/support/wait_until.h"

namespace {

platform::App& app() { return *platform::App::Get(); }

class ScriptedProgram : public CZentarApp {
 public:
  // No splash: the tests look at the window at once.
  explicit ScriptedProgram(EngineSeam& engine) : CZentarApp(app(), engine) { m_bSplashWanted = false; }
  bool RunNewGameDialog(NewGameValues& v) override {
    ++dialogs;
    dialog_while_thinking = dialog_while_thinking || m_pDoc->m_game.IsThinking();
    if (on_dialog) on_dialog();
    if (!answer) return false;
    v = *answer;
    return true;
  }
  std::function<void()> on_dialog;
  std::optional<NewGameValues> answer;
  int dialogs = 0;
  bool dialog_while_thinking = false;
};

class ProgramSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    config_ = std::filesystem::temp_directory_path() / ("velmora-search-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config_);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    program = std::make_unique<ScriptedProgram>(engine);
    ASSERT_TRUE(program->InitInstance({}));
    view = program->m_pBoardView;
    ASSERT_TRUE(test_support::WaitUntil([&] { return view->IsShownOnScreen() && view->IsBoardShown(); }));
  }
  void TearDown() override {
    program.reset();
    std::filesystem::remove_all(config_);
  }
  // A 9x9 game by the New Game dialog: black human, white as given.
  void NewGame(int white) {
    program->answer = Game9Values(kPlayerHuman, white);
    platform::ScriptedPrompts prompts;
    ASSERT_TRUE(program->m_pDoc->FileNew());
    engine.phase = PHASE_PLAYING;
    engine.status = STATUS_GAME;
    view->Refresh(false);
    ASSERT_TRUE(test_support::WaitUntil([&] { return view->IsBoardShown() && program->m_pDoc->m_graphics.BoardSize() == 9; }));
  }
  PixelPoint Centre(int x, int y) {
    const CBoardGraphics& g = program->m_pDoc->m_graphics;
    const PixelPoint p = g.PointToPixel(make_interface_point(x, y));
    return {p.x + g.CellWidth() / 2 - 2, p.y + g.CellWidth() / 2 - 2};
  }
  void Click(int x, int y) { view->OnLButtonDown(Centre(x, y)); }
  // The run loop until done() holds (false after a time limit).
  bool RunLoopUntil(std::function<bool()> done) {
    bool ok = false;
    wxTimer check;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (done()) {
        ok = true;
        app().Quit(0);
      } else if (std::chrono::steady_clock::now() > end) {
        app().Quit(1);
      }
    });
    check.Start(10);
    app().RunLoop();
    return ok;
  }
  int32_t MoveCount() { return static_cast<int32_t>(engine.record.size()); }

  FakeEngine engine;
  std::filesystem::path config_;
  std::unique_ptr<ScriptedProgram> program;
  CZentarView* view = nullptr;
};

TEST_F(ProgramSearchTest, TheComputerAnswersAndTheKeysNavigate) {
  NewGame(kPlayerComputer);
  platform::ScriptedPrompts prompts;
  Click(3, 3);
  ASSERT_EQ(MoveCount(), 1);
  // The reply comes from the run loop's check after a message.
  ASSERT_TRUE(RunLoopUntil([&] { return MoveCount() == 2; }));
  EXPECT_EQ(stone_value_colour(engine.record[1].stone), 2);
  EXPECT_TRUE(prompts.messages.empty());
  Click(5, 5);
  ASSERT_TRUE(RunLoopUntil([&] { return MoveCount() == 4; }));
  ASSERT_EQ(engine.position, 4);
  // Page Up takes back the computer's move and the human's.
  view->OnKeyDown(WXK_PAGEUP, 1);
  EXPECT_EQ(engine.position, 2);
  view->OnKeyDown(WXK_HOME, 1);
  EXPECT_EQ(engine.position, 0);
  view->OnKeyDown(WXK_END, 1);
  EXPECT_EQ(engine.position, 4);
  // While the engine thinks the keys do nothing.
  engine.status = STATUS_THINKING;
  view->OnKeyDown(WXK_PAGEUP, 1);
  engine.status = STATUS_GAME;
  EXPECT_EQ(engine.position, 4);
}

// The second press of a double click is a click of its own: on the same
// point it is refused as an occupied point, and nothing more happens.
TEST_F(ProgramSearchTest, ADoubleClickActsAsTwoClicks) {
  NewGame(kPlayerHuman);
  platform::ScriptedPrompts prompts;
  engine.test_move_answer = 0;
  int clicks = 0;
  view->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) { ++clicks; e.Skip(); });
  view->Bind(wxEVT_LEFT_DCLICK, [&](wxMouseEvent& e) { ++clicks; e.Skip(); });
  const PixelPoint c = Centre(4, 4);
  wxUIActionSimulator sim;
  sim.MouseMove(view->ClientToScreen(wxPoint(c.x, c.y)));
  ASSERT_TRUE(test_support::WaitUntil([&] { return true; }));
  sim.MouseDblClick();
  ASSERT_TRUE(test_support::WaitUntil([&] { return clicks >= 2; }));
  ASSERT_TRUE(test_support::InputHandledUpTo(view->ClientToScreen(wxPoint(c.x + 3, c.y + 3))));
  EXPECT_EQ(clicks, 2);
  // Both clicks played: the fake engine accepts every move, so two stones.
  EXPECT_EQ(MoveCount(), 2);
}

TEST_F(ProgramSearchTest, NewDuringASearchRunsAfterItAndDropsTheMove) {
  NewGame(kPlayerComputer);
  platform::ScriptedPrompts prompts;
  Click(3, 3);
  ASSERT_EQ(MoveCount(), 1);
  bool asked_inside = false;
  bool once = false;
  engine.on_generate = [&](engine_move_record*, int32_t) {
    if (std::exchange(once, true)) return;
    // Ctrl+N from inside the search: the save question, answered No.
    prompts.QueueAnswer(platform::Answer::No);
    app().Execute(CMD_FILE_NEW, platform::CommandUI::Source::Accelerator);
    asked_inside = prompts.messages.size() == 1;
    engine.event_fn();
  };
  program->answer.reset();  // the dialog is cancelled: the old game stays
  int32_t moves_at_dialog = -1;
  size_t messages_at_dialog = 0;
  program->on_dialog = [&] {
    moves_at_dialog = MoveCount();
    messages_at_dialog = prompts.messages.size();
    // No further search once the deferred New has run.
    program->m_pDoc->m_game.Settings().m_nPlayerType[1] = 0;
  };
  ASSERT_TRUE(RunLoopUntil([&] { return program->dialogs == 2; }));
  EXPECT_TRUE(asked_inside);
  EXPECT_EQ(engine.stop_request_seen, 1);
  EXPECT_EQ(engine.stop_mode_seen, 2);
  EXPECT_FALSE(program->dialog_while_thinking);
  // The computed stone was not played, and the question was asked once.
  EXPECT_EQ(moves_at_dialog, 1);
  EXPECT_EQ(messages_at_dialog, 1u);
}

TEST_F(ProgramSearchTest, AFileDroppedDuringASearchOpensAfterIt) {
  NewGame(kPlayerComputer);
  const int dialogs = program->dialogs;
  platform::ScriptedPrompts prompts;
  Click(3, 3);
  bool held = false;
  size_t messages_inside = 0;
  bool once = false;
  engine.on_generate = [&](engine_move_record*, int32_t) {
    if (std::exchange(once, true)) return;
    program->OnDropFile((config_ / "dropped.vlm").string());
    held = program->HasDroppedFile();
    engine.event_fn();
    messages_inside = prompts.messages.size();
    // No search after this one (the failed open leaves white to move): the
    // stop request looked at below is this search's.
    program->m_pDoc->m_game.Settings().m_nPlayerType[1] = 0;
  };
  // Opening asks about the unsaved game first: only after the search.
  prompts.QueueAnswer(platform::Answer::No);
  ASSERT_TRUE(RunLoopUntil([&] { return !program->HasDroppedFile() && engine.stop_request_seen == 1; }));
  EXPECT_TRUE(held);
  EXPECT_EQ(engine.stop_mode_seen, 2);
  // Opened by name: no Load prompt came up.
  EXPECT_TRUE(prompts.file_requests.empty());
  EXPECT_EQ(messages_inside, 0u);
  // The file named by the drop was the one read (the test's does not exist).
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[0].text.rfind("Save changes", 0), 0u);
  EXPECT_NE(prompts.messages[1].text.find("dropped.vlm"), std::string::npos);
  // A file that could not be opened leaves the game: no New Game dialog.
  EXPECT_EQ(program->dialogs, dialogs);
}

// The Load prompt offers the three formats; a typed name keeps a format's
// extension, gets the program's when it has none, and any other extension
// is refused with the bad-format message.
TEST(ProgramFilePrompt, TheLoadPromptKeepsAFormatsExtension) {
  FakeEngine engine;
  CZentarApp program(app(), engine);
  program.m_strDefaultExt = ".vlm";
  program.m_strFilterName = "Velmora Go Files (*.vlm)";
  const struct {
    const char* typed;
    const char* result;  // nothing: refused
  } cases[] = {{"game", "game.vlm"},         {"game.vlm", "game.vlm"}, {"game.sgf", "game.sgf"},
               {"GAME.VLM", "GAME.VLM"},     {".vlm", ".vlm.vlm"},     {"game.sav", "game.sav"},
               {"notes.txt", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    platform::ScriptedPrompts prompts;
    prompts.QueueFile(c.typed);
    std::string name;
    EXPECT_EQ(program.PromptFileName(name, IDS_OPEN_TITLE, true), c.result != nullptr);
    // A refused name brings the prompt back (here cancelled).
    ASSERT_EQ(prompts.file_requests.size(), c.result != nullptr ? 1u : 2u);
    EXPECT_EQ(prompts.file_requests[0].pattern, "*.vlm");
    EXPECT_EQ(prompts.file_requests[0].more_filters.size(), 2u);
    EXPECT_EQ(prompts.file_requests[0].title, "Open");
    if (c.result != nullptr) {
      EXPECT_EQ(name, c.result);
      EXPECT_TRUE(prompts.messages.empty());
    } else {
      ASSERT_EQ(prompts.messages.size(), 1u);
      EXPECT_EQ(prompts.messages[0].text,
                std::string(c.typed) + ": a game is saved and loaded only as .vlm, .sgf or .sav. Choose another name.");
    }
  }
  // The offered name loses the extension; a cancelled prompt still ends in it.
  platform::ScriptedPrompts prompts;
  prompts.QueueFile(std::nullopt);
  std::string name = "old.vlm";
  EXPECT_FALSE(program.PromptFileName(name, IDS_OPEN_TITLE, true));
  EXPECT_EQ(std::filesystem::path(prompts.file_requests[0].name).filename(), "old");
  EXPECT_EQ(name, "old.vlm");
}

// Hint: while the engine looks for the move, the close box is gone, the
// hint flag disables commands and board clicks; the move then blinks (three
// times, half a second on and off) and the flag goes.
TEST_F(ProgramSearchTest, HintBlocksCommandsAndClicksWhileItIsComputed) {
  NewGame(kPlayerHuman);
  platform::ScriptedPrompts prompts;
  Click(3, 3);
  ASSERT_EQ(MoveCount(), 1);
  bool flag_inside = false, close_box_inside = true, pass_enabled_inside = true;
  size_t moves_inside = 0;
  engine.on_generate = [&](engine_move_record* out, int32_t colour) {
    flag_inside = (program->m_pDoc->m_nDocFlags & DF_HINT) != 0;
    close_box_inside = (program->MainFrame()->GetWindowStyleFlag() & wxCLOSE_BOX) != 0;
    pass_enabled_inside = app().Router().IsEnabled(CMD_GAME_PASS);
    Click(5, 5);  // ignored during the hint
    moves_inside = engine.record.size();
    *out = {0, make_stone_value(colour), NO_POINT_WORD, make_interface_point(7, 7)};
  };
  // The blink's halves pass on this clock, at once.
  test_support::VirtualClock time;
  ASSERT_TRUE(app().Execute(CMD_GAME_HINT));
  EXPECT_TRUE(flag_inside);
  EXPECT_FALSE(close_box_inside);
  EXPECT_FALSE(pass_enabled_inside);
  EXPECT_EQ(moves_inside, 1u);
  EXPECT_EQ(time.NowMs(), 6u * 500);
  EXPECT_EQ(program->m_pDoc->m_nDocFlags & DF_HINT, 0);
  EXPECT_NE(program->MainFrame()->GetWindowStyleFlag() & wxCLOSE_BOX, 0);
  EXPECT_EQ(MoveCount(), 1);  // a hint plays nothing
  EXPECT_TRUE(prompts.messages.empty());
  // A pass as the hint is told in words.
  engine.on_generate = [&](engine_move_record* out, int32_t colour) { *out = {MOVE_FLAG_PASS, make_stone_value(colour), 0, 0}; };
  ASSERT_TRUE(app().Execute(CMD_GAME_HINT));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, res::String(263));
}

// The fatal path: the error shown, the modified game offered for saving,
// the window hidden, and the loop ends with -1.
TEST_F(ProgramSearchTest, AnEscapedExceptionOffersTheGameAndEndsTheLoop) {
  NewGame(kPlayerHuman);
  platform::ScriptedPrompts prompts;
  Click(3, 3);
  ASSERT_TRUE(program->m_pDoc->IsModified());
  prompts.QueueFile(std::nullopt);  // Save As cancelled
  try {
    throw std::runtime_error("drawing failed");
  } catch (...) {
    EXPECT_FALSE(program->HandleLoopException());
  }
  ASSERT_FALSE(prompts.messages.empty());
  EXPECT_EQ(prompts.messages[0].text, "drawing failed");
  ASSERT_EQ(prompts.file_requests.size(), 1u);
  EXPECT_EQ(prompts.file_requests[0].title, "Save As");
  EXPECT_FALSE(program->MainFrame()->IsShown());
  EXPECT_EQ(app().RunLoop(), -1);
}

// The engine's start runs behind the modeless "Initializing engine ..."
// notice, which is gone once the program's window is up.
class NoticeWatchingEngine : public FakeEngine {
 public:
  int32_t command(uint32_t n, intptr_t a, intptr_t b) override {
    if (n == ENGINE_CMD_INIT)
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* notice = dynamic_cast<CInitEngineDialog*>(w)) {
          notice_shown = notice->IsShown();
          notice_modal = notice->IsModal();
        }
    return FakeEngine::command(n, a, b);
  }
  bool notice_shown = false, notice_modal = true;
};

TEST(ProgramStart, TheEngineStartsBehindTheInitializingNotice) {
  const auto config = std::filesystem::temp_directory_path() / ("velmora-notice-" + std::to_string(::getpid()));
  std::filesystem::create_directories(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  NoticeWatchingEngine engine;
  {
    ScriptedProgram program(engine);
    ASSERT_TRUE(program.InitInstance({}));
    EXPECT_EQ(engine.CountOf(ENGINE_CMD_INIT), 1);
    EXPECT_TRUE(engine.notice_shown);
    EXPECT_FALSE(engine.notice_modal);
    EXPECT_TRUE(test_support::WaitUntil([] {
      for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<CInitEngineDialog*>(w)) return false;
      return true;
    }));
  }
  std::filesystem::remove_all(config);
}

}  // namespace
