// The program in its window on the real engine: start-up, the board click
// before a game, a game by clicks, the status panes and what the screen
// shows.
#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/ZentarApp.h"
#include "tests/gui/printed_page.h"
#include "tests/gui/game_values.h"
#include "app/ui/ZentarView.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "platform/wx/frame.h"
#include "res/resource.h"
#include "tests/support/screen_capture.h"
#include "tests/support/wait_until.h"

namespace {

// The program with its New Game dialog answered by the test.
class ScriptedProgram : public CZentarApp {
 public:
  // No splash: the tests look at the window at once.
  ScriptedProgram() : CZentarApp(*platform::App::Get()) { m_bSplashWanted = false; }
  bool RunNewGameDialog(NewGameValues& v) override {
    ++dialogs;
    if (on_dialog) on_dialog();
    if (!answer) return false;
    v = *answer;
    return true;
  }
  bool RunGameSettingsDialog(int32_t& numbering) override {
    if (!numbering_answer) return false;
    numbering = *numbering_answer;
    return true;
  }
  std::optional<NewGameValues> answer;
  std::optional<int32_t> numbering_answer;
  std::function<void()> on_dialog;
  int dialogs = 0;
};

// Settings of the test's own, so no earlier run leaks in.
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    config_ = std::filesystem::temp_directory_path() / ("velmora-gui-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config_);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  void TearDown() override {
    program.reset();
    std::filesystem::remove_all(config_);
  }
  void Start() {
    program = std::make_unique<ScriptedProgram>();
    ASSERT_TRUE(program->InitInstance({}));
    view = program->m_pBoardView;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test_support::WaitUntil([&] { return view->IsShownOnScreen() && IsBoardLaidOut(); }));
  }
  bool IsBoardLaidOut() { return program->m_pDoc->m_graphics.CellWidth() >= 2; }
  // The pixel in the middle of a point's stone.
  PixelPoint Centre(int x, int y) {
    const CBoardGraphics& g = program->m_pDoc->m_graphics;
    const PixelPoint p = g.PointToPixel(make_interface_point(x, y));
    const int d = StoneSizeAt(g.StoneSizeIndex()).discDiameter;
    return {p.x + d / 2, p.y + d / 2};
  }
  void Click(int x, int y) { view->OnLButtonDown(Centre(x, y)); }
  // Accepts the offer a click on the stopped board makes and starts the 9x9
  // human game; true once the new board is laid out.
  bool StartHumanGame9(platform::ScriptedPrompts& prompts) {
    program->answer = HumanGame9();
    prompts.QueueAnswer(platform::Answer::Yes);
    Click(5, 5);
    view->Refresh(false);
    return test_support::WaitUntil(
        [&] { return IsBoardLaidOut() && program->m_pDoc->m_graphics.BoardSize() == 9; });
  }
  NewGameValues HumanGame9() { return Game9Values(kPlayerHuman, kPlayerHuman); }
  // Brightness of the screen at a point's stone centre.
  int ShownBrightness(const wxImage& shot, int x, int y) {
    const PixelPoint c = Centre(x, y);
    return (shot.GetRed(c.x, c.y) + shot.GetGreen(c.x, c.y) + shot.GetBlue(c.x, c.y)) / 3;
  }

  // The run loop until done() holds (false after a time limit): the
  // computer's reply comes from the loop.
  bool RunLoopUntil(const std::function<bool()>& done) {
    platform::App& app = *platform::App::Get();
    bool ok = false;
    wxTimer check;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (done()) {
        ok = true;
        app.Quit(0);
      } else if (std::chrono::steady_clock::now() > end) {
        app.Quit(1);
      }
    });
    check.Start(10);
    app.RunLoop();
    return ok;
  }

  std::filesystem::path config_;
  std::unique_ptr<ScriptedProgram> program;
  CZentarView* view = nullptr;
};

TEST_F(ProgramTest, BeforeAnyGameAClickOffersANewGameAndNoChangesNothing) {
  platform::ScriptedPrompts prompts;
  Start();
  CZentarDoc& doc = *program->m_pDoc;
  EXPECT_NE(doc.m_game.Settings().m_nGameFlags & GF_STOPPED, 0);
  prompts.QueueAnswer(platform::Answer::No);
  Click(3, 3);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, res::String(132));
  EXPECT_EQ(prompts.messages[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_EQ(program->dialogs, 0);
  EXPECT_EQ(doc.EngineCommand(ENGINE_CMD_GET_MOVE_COUNT), 0);
  // Yes opens the New Game dialog; cancelling it keeps the stopped game.
  prompts.QueueAnswer(platform::Answer::Yes);
  Click(3, 3);
  EXPECT_EQ(program->dialogs, 1);
  EXPECT_NE(doc.m_game.Settings().m_nGameFlags & GF_STOPPED, 0);
}

TEST_F(ProgramTest, HumanAgainstHumanByClicksShowsTheStonesAndPanes) {
  platform::ScriptedPrompts prompts;
  Start();
  CZentarDoc& doc = *program->m_pDoc;
  program->answer = HumanGame9();
  prompts.QueueAnswer(platform::Answer::Yes);
  Click(5, 5);
  ASSERT_EQ(program->dialogs, 1);
  EXPECT_EQ(doc.m_game.Settings().m_nGameFlags & GF_STOPPED, 0);
  ASSERT_EQ(doc.m_graphics.BoardSize(), 9);
  // The new size lays the board out again.
  view->Refresh(false);
  ASSERT_TRUE(test_support::WaitUntil([&] { return IsBoardLaidOut(); }));
  const struct {
    int x, y;
  } moves[] = {{3, 3}, {7, 7}, {3, 7}, {7, 3}};
  for (const auto& m : moves) Click(m.x, m.y);
  EXPECT_TRUE(prompts.messages.size() == 1) << prompts.messages.back().text;
  EXPECT_EQ(doc.EngineCommand(ENGINE_CMD_GET_MOVE_COUNT), 4);
  // A click on an occupied point is refused by the controller.
  Click(3, 3);
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1].text, res::String(133));
  EXPECT_EQ(doc.EngineCommand(ENGINE_CMD_GET_MOVE_COUNT), 4);

  // What reached the screen: black stones dark, white stones light, an
  // empty point neither.
  view->Refresh(false);
  wxImage shot;
  ASSERT_TRUE(test_support::WaitUntil([&] {
    shot = test_support::CaptureWindow(view);
    return shot.IsOk() && ShownBrightness(shot, 3, 3) < 80 && ShownBrightness(shot, 7, 7) > 170;
  }));
  EXPECT_LT(ShownBrightness(shot, 3, 7), 80);
  EXPECT_GT(ShownBrightness(shot, 7, 3), 170);
  // Beside the grid lines' crossing, which a stone's centre may fall on.
  const PixelPoint off = Centre(5, 2);
  const int empty = (shot.GetRed(off.x + 4, off.y + 4) + shot.GetGreen(off.x + 4, off.y + 4) +
                     shot.GetBlue(off.x + 4, off.y + 4)) / 3;
  EXPECT_GT(empty, 80);
  EXPECT_LT(empty, 200);

  program->MainFrame()->UpdateCommandUI();
  wxStatusBar* bar = program->MainFrame()->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  const auto pane = [&](uint32_t id) {
    const auto panes = res::StatusBarPanes();
    const auto at = std::find(panes.begin(), panes.end(), id);
    return at == panes.end() ? std::string("missing") : bar->GetStatusText(static_cast<int>(at - panes.begin())).utf8_string();
  };
  EXPECT_EQ(pane(ID_PANE_KOMI), "Komi : 5.5");
  EXPECT_EQ(pane(ID_PANE_HANDICAP).rfind("Handicap : 0", 0), 0u);
  EXPECT_EQ(pane(ID_PANE_PRISONERS).rfind("Prisoner : 0, 0", 0), 0u);
}

// The printed numbers follow the position shown, as the screen's do: after
// going back only the moves still on the board are numbered, and after a
// resignation every stone keeps its number.
TEST_F(ProgramTest, PrintedNumbersFollowTheShownMoveAndSurviveAResignation) {
  platform::ScriptedPrompts prompts;
  Start();
  CZentarDoc& doc = *program->m_pDoc;
  ASSERT_TRUE(StartHumanGame9(prompts));
  const struct {
    int x, y;
  } moves[] = {{3, 3}, {7, 7}, {3, 7}, {7, 3}};
  for (const auto& m : moves) Click(m.x, m.y);
  ASSERT_EQ(doc.EngineCommand(ENGINE_CMD_GET_MOVE_COUNT), 4);
  using Numbers = std::vector<std::pair<uint32_t, int>>;
  const auto numbers = [&] {
    Numbers out;
    for (const auto& s : view->PrintedNumbers()) out.push_back({s.point, s.number});
    return out;
  };
  const uint32_t p1 = make_interface_point(3, 3), p2 = make_interface_point(7, 7), p3 = make_interface_point(3, 7),
                 p4 = make_interface_point(7, 3);
  EXPECT_EQ(numbers(), (Numbers{{p4, 4}, {p3, 3}, {p2, 2}, {p1, 1}}));
  ASSERT_TRUE(doc.m_game.TakeBack());  // two humans: one move back
  ASSERT_TRUE(doc.m_game.TakeBack());
  ASSERT_EQ(doc.EngineCommand(ENGINE_CMD_GET_MOVE_NUMBER), 3);
  EXPECT_EQ(numbers(), (Numbers{{p2, 2}, {p1, 1}}));
  doc.m_game.GoToMove(5);
  prompts.QueueAnswer(platform::Answer::Yes);
  doc.OnResign();
  ASSERT_NE(doc.m_game.Settings().m_nGameFlags & GF_RESIGNED, 0);
  EXPECT_EQ(numbers(), (Numbers{{p4, 4}, {p3, 3}, {p2, 2}, {p1, 1}}));

  // The page itself: a picture file with dark stones on a light page.
  const std::string file = (config_ / "page.png").string();
  ASSERT_TRUE(SavePrintedPage(*program, *program->m_pBoardView, file));
  wxImage page;
  ASSERT_TRUE(page.LoadFile(file));
  EXPECT_EQ(page.GetWidth(), 2250);
  const CBoardGraphics& g = doc.m_graphics;
  const PixelPoint stone = g.PointToPixel(p1);
  const int cx = stone.x + g.CellWidth() / 2, cy = stone.y + g.CellWidth() / 2;
  EXPECT_LT(page.GetRed(cx - g.CellWidth() / 4, cy), 60);
  EXPECT_GT(page.GetRed(5, page.GetHeight() / 2), 200);
}

TEST_F(ProgramTest, TwoPassesStartScoringClicksCycleMarksAndEndMarkingCounts) {
  platform::ScriptedPrompts prompts;
  Start();
  CZentarDoc& doc = *program->m_pDoc;
  ASSERT_TRUE(StartHumanGame9(prompts));
  Click(3, 3);
  Click(7, 7);
  const size_t before = prompts.messages.size();
  ASSERT_TRUE(platform::App::Get()->Execute(CMD_GAME_PASS));
  ASSERT_TRUE(platform::App::Get()->Execute(CMD_GAME_PASS));
  ASSERT_EQ(doc.EngineCommand(ENGINE_CMD_GET_PHASE), PHASE_ENDED);
  // The run loop's check after the next message starts the marking.
  prompts.QueueAnswer(platform::Answer::Yes);
  program->AfterMessage();
  ASSERT_NE(doc.m_game.Settings().m_nGameFlags & GF_MARKING, 0);
  ASSERT_GT(prompts.messages.size(), before);
  EXPECT_EQ(prompts.messages[before].text, res::String(141));
  // A click on a stone cycles its mark; no new game is offered.
  const size_t index = (3 - 1) * 9 + (3 - 1);
  const uint8_t mark = doc.m_game.Marks()[index];
  const size_t shown = prompts.messages.size();
  Click(3, 3);
  EXPECT_NE(doc.m_game.Marks()[index], mark);
  EXPECT_EQ(prompts.messages.size(), shown);
  EXPECT_TRUE(platform::App::Get()->Router().IsEnabled(CMD_GAME_END_MARKING));
  ASSERT_TRUE(platform::App::Get()->Execute(CMD_GAME_END_MARKING));
  EXPECT_EQ(doc.m_game.Settings().m_nGameFlags & GF_MARKING, 0);
  ASSERT_GT(prompts.messages.size(), shown);
  EXPECT_NE(prompts.messages.back().text.find("points"), std::string::npos) << prompts.messages.back().text;
  // The game is over: a click offers a new one.
  prompts.QueueAnswer(platform::Answer::No);
  Click(5, 5);
  EXPECT_EQ(prompts.messages.back().text, res::String(132));
}

// A move shows at once in the picture (before any paint); Game Settings and
// the coordinates command change the flags the paint reads; the preview
// refuses.
TEST_F(ProgramTest, MovesShowAtOnceAndDisplayCommandsApply) {
  platform::ScriptedPrompts prompts;
  Start();
  CZentarDoc& doc = *program->m_pDoc;
  ASSERT_TRUE(StartHumanGame9(prompts));
  view->Update();
  const auto shown = [&](int x, int y) {
    const PixelPoint c = Centre(x, y);
    const PaletteEntry p = view->Picture().colour_at(c.x, c.y);
    return (p.r + p.g + p.b) / 3;
  };
  const int empty = shown(4, 4);
  Click(4, 4);  // no paint in between: the stone is drawn at once
  EXPECT_LT(shown(4, 4), empty - 40);
  Click(6, 6);
  EXPECT_GT(shown(6, 6), empty + 40);

  EXPECT_NE(doc.m_nDocFlags & DF_COORDINATES, 0);
  ASSERT_TRUE(platform::App::Get()->Execute(CMD_VIEW_COORDINATES));
  EXPECT_EQ(doc.m_nDocFlags & DF_COORDINATES, 0);
  program->numbering_answer = MOVE_NUMBERS_ALL;
  ASSERT_TRUE(platform::App::Get()->Execute(CMD_GAME_SETTINGS));
  EXPECT_EQ(doc.m_nDocFlags & (DF_NUMBERS_ALL | DF_NUMBERS_NONE), DF_NUMBERS_ALL);
  program->numbering_answer = MOVE_NUMBERS_NONE;
  ASSERT_TRUE(platform::App::Get()->Execute(CMD_GAME_SETTINGS));
  EXPECT_EQ(doc.m_nDocFlags & (DF_NUMBERS_ALL | DF_NUMBERS_NONE), DF_NUMBERS_NONE);
  EXPECT_TRUE(platform::App::Get()->Router().Target(platform::CommandRouter::kView)->RunCommand(CMD_FILE_PRINT_PREVIEW));
  ASSERT_FALSE(prompts.messages.empty());
  EXPECT_EQ(prompts.messages.back().text, "Command failed.");
}

// Black by clicks against the engine's own moves at Level 1: each click is
// answered from the run loop, and the keys walk the record.
TEST_F(ProgramTest, TheComputerAtLevelOneAnswersAndTheKeysNavigate) {
  platform::ScriptedPrompts prompts;
  Start();
  CZentarDoc& doc = *program->m_pDoc;
  NewGameValues v = HumanGame9();
  v.whitePlayer = kPlayerComputer;
  v.level = 0;
  program->answer = v;
  prompts.QueueAnswer(platform::Answer::Yes);
  Click(5, 5);
  ASSERT_EQ(program->dialogs, 1);
  view->Refresh(false);
  ASSERT_TRUE(test_support::WaitUntil([&] { return IsBoardLaidOut() && doc.m_graphics.BoardSize() == 9; }));
  const auto count = [&] { return doc.EngineCommand(ENGINE_CMD_GET_MOVE_COUNT); };
  const auto shown = [&] { return doc.EngineCommand(ENGINE_CMD_GET_MOVE_NUMBER) - 1; };
  // Black's points in order; one the computer took is refused and skipped.
  const std::pair<int, int> wanted[] = {{3, 3}, {7, 7}, {3, 7}, {7, 3}, {5, 3}};
  size_t next = 0;
  for (int32_t turn = 1; turn <= 2; ++turn) {
    while (count() == 2 * (turn - 1)) {
      ASSERT_LT(next, std::size(wanted)) << "no empty point left";
      Click(wanted[next].first, wanted[next].second);
      ++next;
    }
    ASSERT_EQ(count(), 2 * turn - 1);
    ASSERT_TRUE(RunLoopUntil([&] { return count() == 2 * turn && !doc.m_game.IsThinking(); }))
        << "no reply to black's move " << turn;
  }
  ASSERT_EQ(shown(), 4);
  // Page Up takes back the computer's move and the human's; Home and End
  // go to either end of the record, which taking back keeps whole.
  view->OnKeyDown(WXK_PAGEUP, 1);
  EXPECT_EQ(shown(), 2);
  view->OnKeyDown(WXK_HOME, 1);
  EXPECT_EQ(shown(), 0);
  view->OnKeyDown(WXK_END, 1);
  EXPECT_EQ(shown(), 4);
  EXPECT_EQ(count(), 4);
}

// A 19x19 game, black by clicks against the computer at Level 5 (its
// searches are the longest). Black plays on the next empty point of a
// spread-out order until a reply's search lasts long enough to pump
// messages (early replies can be quicker than that); inside() then runs
// once from a timer in that pumping, and the run loop goes on until done().
// False, with a failure, when no search could be interrupted.

class ProgramSearchRealTest : public ProgramTest {
 protected:
  void Start19() {
    Start();
    NewGameValues v = HumanGame9();
    v.whitePlayer = kPlayerComputer;
    v.boardSizeIndex = 2;
    v.level = 4;
    program->answer = v;
    prompts.QueueAnswer(platform::Answer::Yes);
    Click(10, 10);
    ASSERT_EQ(program->dialogs, 1);
    view->Refresh(false);
    ASSERT_TRUE(test_support::WaitUntil([&] { return IsBoardLaidOut() && Doc().m_graphics.BoardSize() == 19; }));
  }
  CZentarDoc& Doc() { return *program->m_pDoc; }
  int32_t Count() { return Doc().EngineCommand(ENGINE_CMD_GET_MOVE_COUNT); }
  bool InterruptASearch(const std::function<void()>& inside, const std::function<bool()>& done) {
    bool ran = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (ran || !Doc().m_game.IsThinking()) return;
      ran = true;
      inside();
    });
    timer.Start(20);
    int next = 0;
    for (int turn = 0; turn < 60 && !ran; ++turn) {
      const int32_t before = Count();
      while (Count() == before && next < 361) {
        const int p = (next++ * 37) % 361;
        if (Doc().m_game.Board()[p] <= 0xFFFF) Click(p % 19 + 1, p / 19 + 1);
      }
      if (Count() != before + 1) {
        ADD_FAILURE() << "no empty point left";
        return false;
      }
      if (!RunLoopUntil([&] { return ran ? done() : Count() == before + 2; })) {
        ADD_FAILURE() << "turn " << turn << (ran ? ": not done after the interruption" : ": no reply");
        return false;
      }
    }
    if (!ran) ADD_FAILURE() << "no search lasted long enough";
    return ran;
  }

  // Message boxes answered as scripted, each noted with the move count and
  // whether the engine was thinking when it came up.
  class WatchingPrompts : public platform::ScriptedPrompts {
   public:
    explicit WatchingPrompts(ProgramSearchRealTest& t) : t_(t) {}
    platform::Answer Message(const platform::MessageRequest& request) override {
      if (t_.program && t_.program->m_pDoc) {
        moves.push_back(t_.Count());
        thinking.push_back(t_.Doc().m_game.IsThinking());
      }
      return ScriptedPrompts::Message(request);
    }
    std::vector<int32_t> moves;
    std::vector<bool> thinking;

   private:
    ProgramSearchRealTest& t_;
  };
  WatchingPrompts prompts{*this};
};

// Ctrl+N while the engine searches for the computer's reply: the save
// question comes at once (answered No), the search is stopped, the New Game
// dialog comes only after the search returned, and the stone it computed is
// not played.
TEST_F(ProgramSearchRealTest, CtrlNDuringA19x19SearchRunsNewAfterItAndDropsTheMove) {
  Start19();
  size_t asked_from = 0;
  int32_t moves_when_sent = -1;
  bool thinking_at_dialog = true;
  int32_t moves_at_dialog = -1;
  size_t messages_at_dialog = 0;
  program->on_dialog = [&] {
    thinking_at_dialog = Doc().m_game.IsThinking();
    moves_at_dialog = Count();
    messages_at_dialog = prompts.messages.size();
  };
  program->answer = HumanGame9();  // the new game: two humans, no further search
  ASSERT_TRUE(InterruptASearch(
      [&] {
        moves_when_sent = Count();
        asked_from = prompts.messages.size();
        // The key as the main frame gets it, through its accelerators.
        wxKeyEvent press(wxEVT_CHAR_HOOK);
        press.m_keyCode = 'N';
        press.m_controlDown = true;
        press.SetEventObject(program->MainFrame());
        prompts.QueueAnswer(platform::Answer::No);  // do not save the game
        program->MainFrame()->GetEventHandler()->ProcessEvent(press);
      },
      [&] { return program->dialogs == 2; }));
  // The save question, once, from inside the search.
  ASSERT_EQ(prompts.messages.size(), asked_from + 1);
  EXPECT_NE(prompts.messages[asked_from].text.find("Save"), std::string::npos) << prompts.messages[asked_from].text;
  EXPECT_TRUE(prompts.thinking[asked_from]);
  EXPECT_EQ(messages_at_dialog, asked_from + 1);
  EXPECT_FALSE(thinking_at_dialog);
  EXPECT_EQ(moves_at_dialog, moves_when_sent);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Doc().m_graphics.BoardSize(), 9);
}

// A file dropped while the engine searches is kept; the search stops and,
// once it returned, that file is opened (no Load prompt): the save question
// first, then the file's own complaint (it does not exist). The computed
// stone is not played.
TEST_F(ProgramSearchRealTest, AFileDroppedDuringA19x19SearchOpensAfterIt) {
  Start19();
  const std::string dropped = (config_ / "dropped.vlm").string();
  bool held = false;
  size_t messages_inside = 0, asked_from = 0;
  int32_t moves_when_dropped = -1;
  ASSERT_TRUE(InterruptASearch(
      [&] {
        moves_when_dropped = Count();
        asked_from = prompts.messages.size();
        prompts.QueueAnswer(platform::Answer::No);  // the save question, after the search
        program->OnDropFile(dropped);
        held = program->HasDroppedFile();
        messages_inside = prompts.messages.size() - asked_from;
      },
      [&] { return !program->HasDroppedFile() && !Doc().m_game.IsThinking(); }));
  EXPECT_TRUE(held);
  EXPECT_EQ(messages_inside, 0u);
  EXPECT_TRUE(prompts.file_requests.empty());
  ASSERT_EQ(prompts.messages.size(), asked_from + 2);
  EXPECT_NE(prompts.messages[asked_from].text.find("Save"), std::string::npos);
  EXPECT_FALSE(prompts.thinking[asked_from]);
  EXPECT_EQ(prompts.moves[asked_from], moves_when_dropped);
  EXPECT_NE(prompts.messages[asked_from + 1].text.find("dropped.vlm"), std::string::npos)
      << prompts.messages[asked_from + 1].text;
}

}  // namespace
