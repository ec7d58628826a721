// The program in its main frame: the window's size classes on the screen,
// move-list lines chosen with the mouse, and a game of two computers kept
// going by the run loop's timers.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/ui/MainFrame.h"
#include "app/ui/MoveList.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/ZentarApp.h"
#include "tests/gui/game_values.h"
#include "app/ui/ZentarView.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "tests/app/fake_engine.h"
#include "tests/support/screen_capture.h"
#include "tests/support/wait_until.h"

namespace {

using test_support::WaitUntil;
platform::App& app() { return *platform::App::Get(); }

class FrameProgram : public CZentarApp {
 public:
  explicit FrameProgram(EngineSeam& engine) : CZentarApp(app(), engine) { m_bSplashWanted = false; }
  bool RunNewGameDialog(NewGameValues& v) override {
    if (!answer) return false;
    v = *answer;
    return true;
  }
  std::optional<NewGameValues> answer;
};

class ProgramFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    config_ = std::filesystem::temp_directory_path() / ("velmora-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config_);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  void TearDown() override {
    program.reset();
    std::filesystem::remove_all(config_);
  }
  void Start(EngineSeam& seam, const std::vector<std::string>& args = {}, bool splash = false) {
    program = std::make_unique<FrameProgram>(seam);
    program->m_bSplashWanted = splash;
    ASSERT_TRUE(program->InitInstance(args));
    frame = static_cast<CMainFrame*>(program->MainFrame());
    view = program->m_pBoardView;
    ASSERT_TRUE(WaitUntil([&] { return view->IsShownOnScreen() && view->IsBoardShown(); }));
  }
  // A 9x9 game by the New Game dialog.
  void NewGame(int black, int white) {
    program->answer = Game9Values(black, white);
    ASSERT_TRUE(program->m_pDoc->FileNew());
  }
  PixelPoint Centre(int x, int y) {
    const CBoardGraphics& g = program->m_pDoc->m_graphics;
    const PixelPoint p = g.PointToPixel(make_interface_point(x, y));
    return {p.x + g.CellWidth() / 2 - 2, p.y + g.CellWidth() / 2 - 2};
  }

  std::filesystem::path config_;
  FakeEngine engine;  // outlives the program, which stops it
  std::unique_ptr<FrameProgram> program;
  CMainFrame* frame = nullptr;
  CZentarView* view = nullptr;
};

// Each size class on the screen: the move list's column, the board bitmap
// of the class, and the board as wide on the screen (the light wood between
// the dark backdrop) as the layout made it, wider with each class.
TEST_F(ProgramFrameTest, EachSizeClassShowsItsBoardAndMoveList) {
  Start(RealEngine());
  ASSERT_EQ(program->m_pMoveList, frame->MoveList());
  ASSERT_EQ(frame->Splitter()->GetWindow2(), view);
  struct Case {
    int w, h, column, bitmap;
  } cases[] = {{640, 480, 176, 0}, {800, 600, 200, 1}, {1024, 768, 248, 2}};
  int previous_board = 0;
  for (const Case& c : cases) {
    frame->SetSize(0, 0, c.w, c.h);
    int shown_column = 0, shown_board = 0;
    auto matches = [&] {
      view->Refresh(false);
      const wxImage list = test_support::CaptureWindow(frame->MoveList());
      const wxImage board = test_support::CaptureWindow(view);
      if (!list.IsOk() || !board.IsOk()) return false;
      shown_column = list.GetWidth();
      // A row a few pixels inside the board's top edge: no grid line there.
      const PixelRect& r = program->m_pDoc->m_graphics.BoardRect();
      const int y = r.top + 4;
      if (y < 0 || y >= board.GetHeight()) return false;
      int first = -1, last = -1;
      for (int x = 0; x < board.GetWidth(); ++x) {
        const int light = board.GetRed(x, y) + board.GetGreen(x, y) + board.GetBlue(x, y);
        if (light > 450) {
          if (first < 0) first = x;
          last = x;
        }
      }
      shown_board = first < 0 ? 0 : last - first + 1;
      return shown_column == c.column && r.width() > previous_board && std::abs(shown_board - r.width()) <= 3;
    };
    EXPECT_TRUE(WaitUntil(matches)) << c.w << "x" << c.h << ": move list " << shown_column << " wide, board "
                                    << shown_board;
    EXPECT_EQ(BoardBitmapIndexForFrameWidth(frame->GetSize().GetWidth()), c.bitmap);
    EXPECT_GT(shown_board, previous_board);
    previous_board = shown_board;
  }
}

// A file on the command line: no splash, the window shown at its stored
// place at once; the pane takes the document's background colour.
TEST_F(ProgramFrameTest, WithAFileArgumentNoSplashAndThePlacementAtOnce) {
  platform::ProfileStore store("Quillon Software", "Velmora1\\Go");
  store.WriteInt("Settings", "Top", 20);
  store.WriteInt("Settings", "Left", 30);
  store.WriteInt("Settings", "Bottom", 620);
  store.WriteInt("Settings", "Right", 830);
  platform::ScriptedPrompts prompts;  // the missing file's complaint
  Start(engine, {(config_ / "missing.vlm").string()}, true);
  EXPECT_EQ(CSplashWnd::Window(), nullptr);
  EXPECT_FALSE(CSplashWnd::WasShownBySplash());
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->GetRect(), wxRect(30, 20, 800, 600));
  EXPECT_EQ(frame->MoveList()->BackgroundColour(), program->m_pDoc->m_crBackground & 0xFFFFFF);
}

// Without a file the splash comes first and the window waits for it.
TEST_F(ProgramFrameTest, WithoutAFileTheSplashComesFirst) {
  program = std::make_unique<FrameProgram>(engine);
  program->m_bSplashWanted = true;
  ASSERT_TRUE(program->InitInstance({}));
  ASSERT_NE(CSplashWnd::Window(), nullptr);
  EXPECT_FALSE(program->MainFrame()->IsShown());
  CSplashWnd::HideSplashScreen();
  EXPECT_TRUE(program->MainFrame()->IsShown());
  EXPECT_TRUE(CSplashWnd::WasShownBySplash());
}

// Quitting closes the frame; the program then has no windows left to
// reach or to delete.
TEST_F(ProgramFrameTest, QuittingLeavesNoWindowBehind) {
  Start(engine);
  platform::ScriptedPrompts prompts;
  prompts.QueueAnswer(platform::Answer::Yes);
  frame->Close();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Do you really want to quit?");
  ASSERT_TRUE(WaitUntil([&] { return program->MainFrame() == nullptr; }));
  EXPECT_EQ(program->m_pBoardView, nullptr);
  EXPECT_EQ(program->m_pMoveList, nullptr);
  program->AfterMessage();
  program.reset();
}

// The music plays from the start; leaving the program stops it, coming
// back plays it on (a window of its own taking the focus does neither); the end of a streamed track starts the next one.
TEST_F(ProgramFrameTest, MusicFollowsActivationAndRestartsAtItsEnd) {
  Start(engine);
  CSoundManager& sound = program->m_pDoc->m_sound;
  ASSERT_EQ(sound.MusicList().size(), 5u);  // "No Music", three tracks, "Random"
  const int32_t slot = sound.MusicSlot();
  ASSERT_GE(slot, 0);
  auto music = [&] { return sound.Sound().Slot(sound.MusicSlot()); };
  EXPECT_TRUE(music()->IsPlaying());
  wxActivateEvent frame_off(wxEVT_ACTIVATE, false);
  frame->GetEventHandler()->ProcessEvent(frame_off);
  EXPECT_TRUE(music()->IsPlaying());
  wxActivateEvent off(wxEVT_ACTIVATE_APP, false), on(wxEVT_ACTIVATE_APP, true);
  wxTheApp->ProcessEvent(off);
  EXPECT_FALSE(music()->IsPlaying());
  wxTheApp->ProcessEvent(on);
  EXPECT_TRUE(music()->IsPlaying());

  // The notice restarts the track, even a paused one: the old stream is
  // released (its own notice follows) and a new one plays.
  wxTheApp->ProcessEvent(off);
  ASSERT_FALSE(music()->IsPlaying());
  app().PostMessage(WM_MUSIC_STREAM_END, slot, 0);
  ASSERT_TRUE(WaitUntil([&] { return sound.MusicSlot() >= 0 && music()->IsPlaying(); }));
}

// A line chosen with the mouse goes to its move; one selected from code
// does not; a key in the list reaches the board view.
TEST_F(ProgramFrameTest, ChoosingALineGoesToItsMove) {
  Start(engine);
  platform::ScriptedPrompts prompts;
  NewGame(kPlayerHuman, kPlayerHuman);
  engine.phase = PHASE_PLAYING;
  engine.status = STATUS_GAME;
  for (auto [x, y] : {std::pair{3, 3}, {7, 7}, {3, 7}, {7, 3}}) view->OnLButtonDown(Centre(x, y));
  ASSERT_EQ(engine.record.size(), 4u);
  CMoveListBox& list = *frame->MoveList()->ListBox();
  ASSERT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.Lines().Shown(4), "(7, C)");
  EXPECT_EQ(list.GetCurSel(), 4);

  list.SetCurSel(1);
  app().PumpWaiting();
  EXPECT_EQ(engine.position, 4);

  wxUIActionSimulator sim;
  const wxPoint line2 = list.ClientToScreen(wxPoint(60, 2 * CMoveListBox::MeasureItem() + 7));
  sim.MouseMove(line2);
  WaitUntil([&] { return wxGetMousePosition() == line2; });
  sim.MouseClick();
  ASSERT_TRUE(WaitUntil([&] { return engine.position == 2; })) << "at move " << engine.position;
  EXPECT_EQ(list.GetCurSel(), 2);
  // The board shows the position after move 2: (3, 7) is empty again.
  EXPECT_EQ(engine.StoneAt(3, 7), 0u);
  EXPECT_NE(engine.StoneAt(7, 7), 0u);
}

// Two computers, nothing pressed: the run loop plays one move after each
// message (the pane's one-second tick keeps them coming when nothing else
// does).
TEST_F(ProgramFrameTest, TwoComputersPlayOnByTheTimers) {
  Start(engine);
  platform::ScriptedPrompts prompts;
  NewGame(kPlayerComputer, kPlayerComputer);
  engine.phase = PHASE_PLAYING;
  engine.status = STATUS_GAME;
  ASSERT_TRUE(frame->MoveList()->IsClockTimerRunning(IDT_GAME_CLOCK));
  // Ends after the third move; the limit only keeps a failure from hanging.
  int generated = 0;
  engine.on_generate = [&](engine_move_record*, int32_t) {
    if (++generated == 3) app().Quit(0);
  };
  wxTimer limit;
  limit.Bind(wxEVT_TIMER, [](wxTimerEvent&) { app().Quit(1); });
  limit.StartOnce(10000);
  EXPECT_EQ(app().RunLoop(), 0) << "moves played: " << engine.record.size();
  const size_t moves = engine.record.size();
  EXPECT_GE(moves, 3u);
  EXPECT_EQ(frame->MoveList()->ListBox()->GetCount(), static_cast<int32_t>(moves) + 1);
}

}  // namespace
