// The main frame with its bars, fixed splitter, splash and move-list pane,
// over a game controller on the scripted engine (no board view yet: a
// plain window stands in the right pane).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/core/GameController.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MoveList.h"
#include "app/ui/SplashWnd.h"
#include "platform/core/bmp8.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "platform/wx/canvas_image.h"
#include "platform/text/text8.h"
#include "res/resource.h"
#include "tests/app/fake_engine.h"
#include "tests/support/screen_capture.h"
#include "tests/support/virtual_clock.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using platform::App;
using test_support::VirtualClock;
using test_support::WaitUntil;

// What the document will do for the pane and the frame: lines, timers and
// the deferred close.
class PaneHost : public GameControllerHost {
 public:
  static CMoveList& List() { return *CMoveList::Current(); }
  void MoveListAddMove(const engine_move_record& r, const MoveListEntry& e) override {
    List().AppendMoveLine(&r, e.time, e.MoveNumber());
  }
  void MoveListAddResign(int32_t, const MoveListEntry& e) override { List().AppendMoveLine(nullptr, e.time, e.MoveNumber()); }
  void MoveListRedraw() override { List().Refresh(false); }
  void MoveListReset() override { List().ResetList(); }
  void SetTimer(uint32_t id, uint32_t ms) override { List().SetClockTimer(id, ms); }
  void KillTimer(uint32_t id) override { List().KillClockTimer(id); }
  void RunDeferredCommand(int32_t command) override {
    deferred.push_back(command);
    if (command == PENDING_CLOSE && frame != nullptr) frame->Close();
  }
  bool IsHintActive() const override { return hint; }

  CMainFrame* frame = nullptr;
  bool hint = false;
  std::vector<int32_t> deferred;
};

class MainFrameTest : public ::testing::Test {
 protected:
  MainFrameTest() : root_(fs::temp_directory_path() / ("main_frame_" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    App::Get()->Profile().SetCompanyKey("Quillon Software");
    App::Get()->Profile().SetProfileName("Velmora1\\Go");
  }
  ~MainFrameTest() override {
    if (frame != nullptr && !wxTheApp->IsScheduledForDestruction(frame)) frame->Destroy();
    App::Get()->Idle(0);
    fs::remove_all(root_);
  }

  // The frame over a controller on the scripted engine.
  void MakeFrame(bool with_game = true) {
    if (with_game) {
      game = std::make_unique<CGameController>(engine, &host);
      game->SetMoveClock(&clock);
      clock.Attach(game.get());
    }
    MainFrameServices services;
    services.game = [this] { return game.get(); };
    services.hint_active = [this] { return host.hint; };
    services.engine_phase = [this] { return engine.phase; };
    services.make_view = [this](wxWindow* parent) {
      view = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(500, 500));
      view->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        ++view_keys;
        e.Skip();
      });
      return view;
    };
    services.view_key = [this](wxKeyEvent&) { ++list_keys_to_view; };
    frame = CMainFrame::Create(std::move(services));
    ASSERT_NE(frame, nullptr);
    host.frame = frame;
  }

  // A started game with n moves through the controller (fake engine).
  void StartGame(int n, int32_t black = 0, int32_t white = 0) {
    game->Settings().m_nPlayerType[0] = black;
    game->Settings().m_nPlayerType[1] = white;
    game->NewGame(1);
    game->Settings().m_nGameFlags &= ~(GF_STOPPED | GF_MARKING | GF_GAME_OVER);
    for (int i = 0; i < n; ++i) {
      engine_move_record r{0, make_stone_value(game->GetSideToMove()), NO_POINT_WORD, engine.FirstEmpty()};
      ASSERT_TRUE(game->PlayPointMove(&r));
    }
  }

  void ShowAt(int width, int height) {
    frame->SetSize(0, 0, width, height);
    frame->Show();
    frame->SendSizeEvent();
    App::Get()->PumpWaiting();
  }

  CMoveListBox& List() { return *frame->MoveList()->ListBox(); }

  fs::path root_;
  // The frame's timers and the move clock run on it.
  VirtualClock time;
  platform::ScriptedPrompts prompts;
  FakeEngine engine;
  PaneHost host;
  CMoveClock clock;
  std::unique_ptr<CGameController> game;
  CMainFrame* frame = nullptr;
  wxWindow* view = nullptr;
  int view_keys = 0, list_keys_to_view = 0;
};

TEST_F(MainFrameTest, BarsPanesAndTheSplitter) {
  MakeFrame();
  EXPECT_FALSE(CMainFrame::PreCreateWindow(wxDEFAULT_FRAME_STYLE) & wxMAXIMIZE_BOX);
  EXPECT_FALSE(frame->GetWindowStyle() & wxMAXIMIZE_BOX);
  EXPECT_EQ(frame->GetMinSize(), wxSize(300, 300));

  wxToolBar* main = frame->Bar(ID_MAIN_TOOLBAR_WINDOW);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(frame->IsBarVisible(ID_MAIN_TOOLBAR_WINDOW));
  const uint32_t buttons[] = {CMD_FILE_NEW,       CMD_FILE_LOAD,   CMD_FILE_SAVE,      0,
                              CMD_GAME_GO_TO_START, CMD_GAME_TAKE_BACK, CMD_GAME_REPLAY, CMD_GAME_GO_TO_END,
                              0,                  CMD_GAME_PASS,   CMD_GAME_MOVE_NOW,  CMD_GAME_STOP,
                              CMD_GAME_HINT};
  ASSERT_EQ(main->GetToolsCount(), std::size(buttons));
  for (size_t i = 0; i < std::size(buttons); ++i) {
    const wxToolBarToolBase* tool = main->GetToolByPos(static_cast<int>(i));
    if (buttons[i] == 0) EXPECT_TRUE(tool->IsSeparator()) << i;
    else EXPECT_EQ(platform::Frame::CommandOf(tool->GetId()), buttons[i]) << i;
  }
  wxToolBar* setup = frame->Bar(IDR_SETUPBAR);
  ASSERT_NE(setup, nullptr);
  EXPECT_FALSE(frame->IsBarVisible(IDR_SETUPBAR));
  const uint32_t setup_buttons[] = {CMD_SETUP_END, CMD_SETUP_RESET, CMD_SETUP_BLACK, CMD_SETUP_WHITE,
                                    CMD_SETUP_ALTERNATE, CMD_SETUP_REMOVE};
  ASSERT_EQ(setup->GetToolsCount(), std::size(setup_buttons));
  for (size_t i = 0; i < std::size(setup_buttons); ++i)
    EXPECT_EQ(platform::Frame::CommandOf(setup->GetToolByPos(static_cast<int>(i))->GetId()), setup_buttons[i]);
  // One toolbar at a time: set-up mode swaps them.
  EXPECT_TRUE(frame->ShowBar(IDR_SETUPBAR, true));
  EXPECT_FALSE(frame->IsBarVisible(ID_MAIN_TOOLBAR_WINDOW));
  EXPECT_TRUE(frame->ShowBar(ID_MAIN_TOOLBAR_WINDOW, true));
  EXPECT_FALSE(frame->IsBarVisible(IDR_SETUPBAR));

  ASSERT_NE(frame->GetStatusBar(), nullptr);
  EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 5);
  EXPECT_TRUE(frame->RedrawMenuBar(true));
  EXPECT_TRUE(frame->EnableTopMenus(false));
  EXPECT_FALSE(frame->GetMenuBar()->IsEnabledTop(2));
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabledTop(3));
  EXPECT_TRUE(frame->EnableTopMenus(true));
  EXPECT_EQ(frame->QueryFrame(), 1);

  ASSERT_NE(frame->Splitter(), nullptr);
  EXPECT_EQ(frame->Splitter()->GetWindow1(), frame->MoveList());
  EXPECT_EQ(frame->Splitter()->GetWindow2(), view);
  EXPECT_EQ(CMoveList::Current(), frame->MoveList());
}

// GTK gives a tool button the theme's size unless told otherwise: the
// allocation the toolkit makes is what the player sees. Main bar: buttons
// 39 x 38 around 32 x 32 images; set-up bar: its 34 x 34 images with the
// usual 7 pixels around them.
TEST_F(MainFrameTest, ToolButtonsAreAllocatedTheirSizes) {
  MakeFrame(false);
  ShowAt(800, 600);
  struct Case {
    int window_id;
    size_t buttons;
    wxSize button, image;
  };
  const Case cases[] = {{static_cast<int>(ID_MAIN_TOOLBAR_WINDOW), 11, {39, 38}, {32, 32}},
                        {static_cast<int>(IDR_SETUPBAR), 6, {41, 41}, {34, 34}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window_id);
    ASSERT_TRUE(frame->ShowBar(c.window_id, true));
    wxToolBar* bar = frame->Bar(c.window_id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetToolBitmapSize(), c.image);
    GtkToolbar* toolbar = bar->GTKGetToolbar();
    ASSERT_NE(toolbar, nullptr);
    auto allocated = [](GtkWidget* w) {
      GtkAllocation a;
      gtk_widget_get_allocation(w, &a);
      return wxSize(a.width, a.height);
    };
    // Laid out once the bar is mapped and sized for the new rules.
    ASSERT_TRUE(WaitUntil([&] {
      GtkToolItem* first = gtk_toolbar_get_nth_item(toolbar, 0);
      return first != nullptr && gtk_widget_get_mapped(GTK_WIDGET(first)) && allocated(GTK_WIDGET(first)) == c.button;
    })) << "first button " << allocated(GTK_WIDGET(gtk_toolbar_get_nth_item(toolbar, 0))).x << " x "
         << allocated(GTK_WIDGET(gtk_toolbar_get_nth_item(toolbar, 0))).y;
    size_t buttons = 0;
    for (int i = 0; i < gtk_toolbar_get_n_items(toolbar); ++i) {
      GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, i);
      if (GTK_IS_SEPARATOR_TOOL_ITEM(item)) continue;
      ++buttons;
      SCOPED_TRACE(i);
      EXPECT_EQ(allocated(GTK_WIDGET(item)), c.button);
      GtkWidget* button = gtk_bin_get_child(GTK_BIN(item));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(allocated(button), c.button);
      // The picture GTK draws is the image size, not the theme's icon size.
      GtkWidget* icon = gtk_tool_button_get_icon_widget(GTK_TOOL_BUTTON(item));
      ASSERT_NE(icon, nullptr);
      GtkRequisition natural;
      gtk_widget_get_preferred_size(icon, nullptr, &natural);
      EXPECT_EQ(wxSize(natural.width, natural.height), c.image);
    }
    EXPECT_EQ(buttons, c.buttons);
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
      const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
      if (!tool->IsSeparator()) {
        EXPECT_EQ(tool->GetNormalBitmap().GetSize(), c.image) << i;
      }
    }
  }
  frame->ShowBar(ID_MAIN_TOOLBAR_WINDOW, true);
}

// A bar's sizes set again replace the earlier ones, larger or smaller;
// a size without room or a bar the frame lacks changes nothing.
TEST_F(MainFrameTest, ToolButtonSizesSetAgainReplaceTheOldOnes) {
  MakeFrame(false);
  ShowAt(800, 600);
  const int main_bar = static_cast<int>(ID_MAIN_TOOLBAR_WINDOW);
  GtkToolbar* toolbar = frame->Bar(main_bar)->GTKGetToolbar();
  ASSERT_NE(toolbar, nullptr);
  auto first_button = [&] {
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(gtk_toolbar_get_nth_item(toolbar, 0)), &a);
    return wxSize(a.width, a.height);
  };
  EXPECT_FALSE(frame->SetBarSizes(main_bar, wxSize(0, 38), wxSize(32, 32)));
  EXPECT_FALSE(frame->SetBarSizes(main_bar, wxSize(39, 38), wxSize(32, -1)));
  EXPECT_FALSE(frame->SetBarSizes(12345, wxSize(39, 38), wxSize(32, 32)));
  for (const wxSize button : {wxSize(52, 47), wxSize(39, 38), wxSize(44, 40)}) {
    ASSERT_TRUE(frame->SetBarSizes(main_bar, button, wxSize(32, 32)));
    EXPECT_TRUE(WaitUntil([&] { return first_button() == button; }))
        << "wanted " << button.x << " x " << button.y << ", got " << first_button().x << " x " << first_button().y;
  }
}

// The main bar's 32 x 30 pictures sit in the middle of their 32 x 32
// images; the rows added above and below are not drawn.
TEST_F(MainFrameTest, MainToolbarPicturesAreCentredInTheirImages) {
  MakeFrame(false);
  wxToolBar* bar = frame->Bar(ID_MAIN_TOOLBAR_WINDOW);
  ASSERT_NE(bar, nullptr);
  const wxImage strip = platform::LoadBitmapImage(bitmap_file_name(IDR_MAINFRAME), true);
  ASSERT_TRUE(strip.IsOk());
  int picture = 0;
  for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
    if (tool->IsSeparator()) continue;
    SCOPED_TRACE(i);
    const wxImage image = tool->GetNormalBitmap().ConvertToImage();
    ASSERT_EQ(image.GetSize(), wxSize(32, 32));
    const wxImage cell = strip.GetSubImage(wxRect(picture * 32, 0, 32, 30));
    for (int x = 0; x < 32; ++x) {
      EXPECT_TRUE(image.IsTransparent(x, 0)) << x;
      EXPECT_TRUE(image.IsTransparent(x, 31)) << x;
      for (int y = 0; y < 30; ++y) {
        if (cell.IsTransparent(x, y)) {
          EXPECT_TRUE(image.IsTransparent(x, y + 1)) << x << "," << y;
          continue;
        }
        ASSERT_FALSE(image.IsTransparent(x, y + 1)) << x << "," << y;
        ASSERT_EQ(image.GetRed(x, y + 1), cell.GetRed(x, y)) << x << "," << y;
        ASSERT_EQ(image.GetGreen(x, y + 1), cell.GetGreen(x, y)) << x << "," << y;
        ASSERT_EQ(image.GetBlue(x, y + 1), cell.GetBlue(x, y)) << x << "," << y;
      }
    }
    ++picture;
  }
  EXPECT_EQ(picture, 11);
}

TEST_F(MainFrameTest, ReplaceViewPutsANewWindowInAPane) {
  MakeFrame(false);
  wxWindow* made = nullptr;
  auto make = [&](wxWindow* parent) { return made = new wxWindow(parent, wxID_ANY); };
  EXPECT_FALSE(frame->ReplaceView(1, 0, make));
  EXPECT_FALSE(frame->ReplaceView(0, 2, make));
  EXPECT_EQ(made, nullptr);
  ASSERT_TRUE(frame->ReplaceView(0, 1, make));
  EXPECT_EQ(frame->Splitter()->GetWindow2(), made);
  EXPECT_EQ(frame->BoardView(), made);
  EXPECT_EQ(frame->Splitter()->GetWindow1(), frame->MoveList());
}

// The progress bar lies over the first status pane, counts to 50 in steps
// of one, 50 ms apart, and is gone afterwards.
TEST_F(MainFrameTest, TheProgressDemoStepsOverTheFirstStatusPane) {
  MakeFrame(false);
  ShowAt(800, 600);
  wxStatusBar* bar = frame->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  const size_t children = bar->GetChildren().size();
  wxRect pane;
  ASSERT_TRUE(bar->GetFieldRect(0, pane));
  std::vector<int> values;
  std::vector<uint32_t> times;
  bool placed = true;
  const uint32_t start = time.NowMs();
  frame->ShowProgressDemo([&](const wxGauge& gauge) {
    values.push_back(gauge.GetValue());
    times.push_back(time.NowMs() - start);
    placed = placed && gauge.GetParent() == bar && gauge.GetRange() == 50 && gauge.GetRect() == pane;
  });
  std::vector<int> counted(50);
  std::vector<uint32_t> spaced(50);
  for (int i = 0; i < 50; ++i) {
    counted[i] = i + 1;
    spaced[i] = static_cast<uint32_t>(i * 50);
  }
  EXPECT_EQ(values, counted);
  EXPECT_EQ(times, spaced);
  EXPECT_EQ(time.NowMs() - start, 50u * 50);
  EXPECT_TRUE(placed);
  App::Get()->Idle(0);
  EXPECT_EQ(bar->GetChildren().size(), children);
}

TEST_F(MainFrameTest, TheSplitterBarCannotBeDragged) {
  MakeFrame();
  ShowAt(800, 600);
  CFixedSplitterWnd* splitter = frame->Splitter();
  const int before = splitter->GetSashPosition();
  ASSERT_EQ(before, 200);
  // Press on the bar and drag it 80 pixels to the right.
  wxUIActionSimulator sim;
  const wxPoint bar = splitter->ClientToScreen(wxPoint(before + splitter->GetSashSize() / 2, 100));
  sim.MouseMove(bar);
  WaitUntil([&] { return wxGetMousePosition() == bar; });
  sim.MouseDown();
  sim.MouseMove(bar + wxPoint(80, 0));
  sim.MouseUp();
  ASSERT_TRUE(test_support::InputHandledUpTo(bar + wxPoint(80, 20)));
  EXPECT_EQ(splitter->GetSashPosition(), before);
  EXPECT_FALSE(splitter->IsSashInvisible());
}

// Each size class gives the move list its own column width and title
// height, on the screen as in the layout.
TEST_F(MainFrameTest, SizeClassesSetTheColumnAndTitle) {
  MakeFrame();
  struct Case {
    int w, h, column, title;
  } cases[] = {{640, 480, 176, 60}, {800, 600, 200, 68}, {1024, 768, 248, 84}};
  for (const Case& c : cases) {
    ShowAt(c.w, c.h);
    ASSERT_TRUE(WaitUntil([&] { return frame->MoveList()->GetSize().GetWidth() == c.column; }))
        << c.w << ": column " << frame->MoveList()->GetSize().GetWidth();
    EXPECT_EQ(frame->Splitter()->GetSashPosition(), c.column);
    EXPECT_EQ(frame->SizeClass(), FrameSizeClass(c.w));
    EXPECT_EQ(frame->MoveList()->TitlePicture()->GetSize(), wxSize(c.column + 1, c.title)) << c.w;
    // The title picture reached the screen: its middle row is not one
    // plain colour.
    int shot_width = 0;
    auto varied = [&] {
      const wxImage shot = test_support::CaptureWindow(frame->MoveList()->TitlePicture());
      if (!shot.IsOk()) return false;
      shot_width = shot.GetWidth();
      for (int x = 1; x < shot.GetWidth(); ++x)
        if (shot.GetRed(x, c.title / 2) != shot.GetRed(0, c.title / 2) ||
            shot.GetGreen(x, c.title / 2) != shot.GetGreen(0, c.title / 2))
          return true;
      return false;
    };
    EXPECT_TRUE(WaitUntil(varied)) << c.w << ": the title shows one colour";
    EXPECT_EQ(shot_width, c.column + 1);
  }
  // Wider than 1026: back to (0, 0) at 1024 x 768.
  frame->SetSize(40, 30, 1030, 700);
  App::Get()->PumpWaiting();
  EXPECT_EQ(frame->GetRect(), wxRect(0, 0, 1024, 768));
}

TEST_F(MainFrameTest, ASizeChangeSnapsOnceItSettles) {
  MakeFrame();
  ShowAt(640, 480);
  frame->SetSize(0, 0, 760, 500);  // the right edge dragged to 760
  ASSERT_TRUE(WaitUntil([&] { return frame->GetSize() == wxSize(760, 500); }));
  // Still being dragged: no snap before the size has stood for 300 ms.
  time.Advance(299);
  EXPECT_EQ(frame->GetSize(), wxSize(760, 500));
  time.Advance(1);
  EXPECT_TRUE(WaitUntil([&] { return frame->GetSize() == wxSize(800, 600); }))
      << frame->GetSize().GetWidth() << "x" << frame->GetSize().GetHeight();
  frame->SnapToSize(EDGE_RIGHT);
  EXPECT_EQ(frame->GetSize(), wxSize(800, 600));
}

TEST_F(MainFrameTest, PlacementIsSavedAndRestoredUnlessUnusable) {
  MakeFrame();
  ShowAt(800, 600);
  frame->SetSize(20, 10, 800, 600);
  App::Get()->PumpWaiting();
  ASSERT_TRUE(frame->SaveWindowPlacement());
  platform::ProfileStore& profile = App::Get()->Profile();
  EXPECT_EQ(profile.GetInt("Settings", "Left", -7), 20);
  EXPECT_EQ(profile.GetInt("Settings", "Bottom", -7), 610);
  EXPECT_EQ(profile.GetInt("Settings", "Show", -7), 1);
  EXPECT_EQ(profile.GetInt("Settings", "Width", -7), 200);
  frame->SetSize(0, 0, 640, 480);
  ASSERT_TRUE(frame->LoadWindowPlacement());
  EXPECT_EQ(frame->GetRect(), wxRect(20, 10, 800, 600));
  // Minimised comes back normal.
  profile.WriteInt("Settings", "Show", 2);
  EXPECT_TRUE(frame->LoadWindowPlacement());
  EXPECT_TRUE(frame->IsShown());
  // An entry of -1, or a rectangle turned inside out, is no placement.
  profile.WriteInt("Settings", "Right", -1);
  EXPECT_FALSE(frame->LoadWindowPlacement());
  profile.WriteInt("Settings", "Right", 1024);
  profile.WriteInt("Settings", "Top", 200);
  profile.WriteInt("Settings", "Bottom", -40);
  EXPECT_FALSE(frame->LoadWindowPlacement());
  EXPECT_EQ(frame->GetRect(), wxRect(20, 10, 800, 600));
}

TEST_F(MainFrameTest, CloseAsksAndSavesOrStaysOpen) {
  MakeFrame();
  ShowAt(640, 480);
  prompts.QueueAnswer(platform::Answer::No);
  frame->Close();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Do you really want to quit?");
  EXPECT_EQ(prompts.messages[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
  // During a hint the close box does nothing at all.
  host.hint = true;
  frame->Close();
  EXPECT_EQ(prompts.messages.size(), 1u);
  host.hint = false;
  prompts.QueueAnswer(platform::Answer::Yes);
  frame->Close();
  EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
  EXPECT_EQ(App::Get()->Profile().GetInt("Settings", "Right", -7), 640);
  EXPECT_EQ(App::Get()->Profile().GetInt("Toolbars-Summary", "Bars", -7), 2);
  frame = nullptr;
}

// While the engine thinks, Close only stops the search; the question comes
// once the search has returned, through the controller's deferred close.
TEST_F(MainFrameTest, ClosingWhileTheEngineThinksAsksOnlyAfterTheSearch) {
  MakeFrame();
  ShowAt(640, 480);
  StartGame(0, 1, 0);
  size_t asked_in_search = 99;
  bool closed_in_search = false;
  engine.on_generate = [&](engine_move_record* move, int32_t colour) {
    frame->Close();
    asked_in_search = prompts.messages.size();
    closed_in_search = wxTheApp->IsScheduledForDestruction(frame);
    *move = {0, make_stone_value(colour), NO_POINT_WORD, engine.FirstEmpty()};
  };
  prompts.QueueAnswer(platform::Answer::No);
  game->ComputerMove();
  EXPECT_EQ(asked_in_search, 0u);
  EXPECT_FALSE(closed_in_search);
  EXPECT_EQ(engine.stop_request, 1);
  ASSERT_EQ(host.deferred, std::vector<int32_t>{PENDING_CLOSE});
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Do you really want to quit?");
  EXPECT_EQ(game->GetMoveCount(), 0);  // the computed stone was dropped
}

TEST_F(MainFrameTest, MoveLinesCutAfterGoingBackAndChooseMoves) {
  MakeFrame();
  ShowAt(800, 600);
  StartGame(8);
  CMoveListBox& list = List();
  ASSERT_EQ(list.GetCount(), 9);
  EXPECT_EQ(list.Lines().Shown(0), "Moves");
  EXPECT_EQ(list.Lines().Shown(1), "(1, A)");
  EXPECT_EQ(list.Lines().Shown(2), "(2, A)");
  EXPECT_EQ(list.Lines().Line(1).substr(6), "\n00:00:00");
  EXPECT_EQ(list.GetCurSel(), 8);

  // A line selected from code goes nowhere.
  list.SetCurSel(3);
  App::Get()->PumpWaiting();
  EXPECT_EQ(game->GetMoveCount(), 8);
  EXPECT_EQ(engine.position, 8);

  // Clicking line 5 goes to move 5: five stones on the board.
  frame->Raise();
  wxUIActionSimulator sim;
  const wxPoint line5 = list.ClientToScreen(wxPoint(40, 5 * CMoveListBox::MeasureItem() + 7));
  sim.MouseMove(line5);
  WaitUntil([&] { return wxGetMousePosition() == line5; });
  sim.MouseClick();
  ASSERT_TRUE(WaitUntil([&] { return engine.position == 5; })) << "at move " << engine.position;
  EXPECT_EQ(list.GetCurSel(), 5);

  // A new move after going back replaces the later lines.
  engine_move_record r{0, make_stone_value(game->GetSideToMove()), NO_POINT_WORD, make_interface_point(4, 9)};
  ASSERT_TRUE(game->PlayPointMove(&r));
  EXPECT_EQ(list.GetCount(), 7);
  EXPECT_EQ(list.Lines().Shown(6), "(4, J)");
  EXPECT_EQ(list.GetCurSel(), 6);
  ASSERT_TRUE(game->Pass());
  EXPECT_EQ(list.Lines().Shown(7), "Pass");
  ASSERT_TRUE(game->Resign());
  EXPECT_EQ(list.Lines().Line(list.GetCount() - 1), "Resign\n");

  // A computer to move during play: the choice is put back.
  game->Settings().m_nGameFlags &= ~(GF_RESIGNED | GF_STOPPED | GF_GAME_OVER);
  game->Settings().m_nPlayerType[game->GetSideToMove() - 1] = 1;
  engine.phase = PHASE_PLAYING;
  const int32_t position = engine.position;
  list.SetCurSel(2);
  frame->MoveList()->OnSelChange();
  EXPECT_EQ(engine.position, position);
  EXPECT_EQ(list.GetCurSel(), frame->MoveList()->CurrentLine());

  frame->MoveList()->ResetList();
  EXPECT_EQ(list.GetCount(), 1);
}

// The backdrop moves up with the lines: scrolled down by two lines, the
// list shows the backdrop that stood two lines lower before.
TEST_F(MainFrameTest, TheBackdropScrollsWithTheLines) {
  MakeFrame();
  ShowAt(640, 480);
  StartGame(60);
  CMoveListBox& list = List();
  ASSERT_GT(list.GetCount(), list.VisibleLines() + 2);
  auto picture_at = [&](int32_t top) {
    list.SetTopIndex(top);
    list.Refresh(false);
    list.Update();
    App::Get()->PumpWaiting();
    return list.Picture();
  };
  const Canvas8 first = picture_at(0);
  const Canvas8 scrolled = picture_at(2);
  ASSERT_EQ(list.GetTopIndex(), 2);
  ASSERT_EQ(first.width(), scrolled.width());
  // A column right of every line's text, left of the scroll bar.
  const int x = list.GetClientSize().GetWidth() - list.GetChildren()[0]->GetSize().GetWidth() - 3;
  const int shift = 2 * CMoveListBox::MeasureItem();
  int differing = 0, unlike_unshifted = 0;
  for (int y = 0; y + shift < first.height(); ++y) {
    differing += scrolled.at(x, y) != first.at(x, y + shift);
    unlike_unshifted += scrolled.at(x, y) != first.at(x, y);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(unlike_unshifted, 0);  // the backdrop has rows to tell apart
}

// The discs follow the side that moved first; the pane's pictures show the
// side to move and its player.
TEST_F(MainFrameTest, DiscsAndPlayerPictures) {
  MakeFrame();
  ShowAt(800, 600);
  StartGame(2, 0, 1);
  CMoveList& pane = *frame->MoveList();
  pane.Refresh();
  ASSERT_TRUE(WaitUntil([&] { return pane.SidePicture()->IsShown(); }));
  EXPECT_EQ(pane.SidePicture()->BitmapId(), IDB_SIDE_BLACK);  // black to move after two moves
  EXPECT_EQ(pane.PlayerPicture()->BitmapId(), IDB_PLAYER_HUMAN);
  const wxRect side = pane.SidePicture()->GetRect(), player = pane.PlayerPicture()->GetRect();
  EXPECT_EQ(side.GetRight() + 1, player.GetLeft());
  EXPECT_EQ(side.GetBottom() + 1, pane.GetClientSize().GetHeight());
  pane.ShowPlayerPictures(true, 2);
  EXPECT_EQ(pane.SidePicture()->BitmapId(), IDB_SIDE_WHITE);
  EXPECT_EQ(pane.PlayerPicture()->BitmapId(), IDB_PLAYER_COMPUTER);

  // Line 1's disc, read back from the screen: black with black first,
  // white once white moves first.
  CMoveListBox& list = List();
  int32_t w = 0, h = 0;
  platform::MeasureText8("999: ", platform::TextFont{}, w, h);
  const int disc_x = MoveLineIndent(list.GetClientSize().GetWidth()) + w + std::min(h, 14) / 2;
  const int disc_y = CMoveListBox::MeasureItem() + 1 + std::min(h, 14) / 2;
  auto disc_brightness = [&] {
    list.Refresh();
    list.Update();
    App::Get()->PumpWaiting();
    const wxImage shot = test_support::CaptureWindow(&list);
    return shot.IsOk() ? shot.GetRed(disc_x, disc_y) + shot.GetGreen(disc_x, disc_y) + shot.GetBlue(disc_x, disc_y) : -1;
  };
  EXPECT_LT(disc_brightness(), 100);
  game->Settings().m_nFirstSide = 2;
  EXPECT_GT(disc_brightness(), 600);
}

TEST_F(MainFrameTest, TheClockTicksOnceASecondAndTwiceInTheCountDown) {
  MakeFrame();
  ShowAt(640, 480);
  StartGame(1);
  engine.phase = PHASE_PLAYING;
  CMoveList& pane = *frame->MoveList();
  ASSERT_TRUE(pane.IsClockTimerRunning(IDT_GAME_CLOCK));
  // A tick measures the move's time: the clock's reading of now.
  const auto ticks_at = [&](uint32_t period) {
    clock.m_timeNow = -1;
    time.Advance(period - 1);
    const bool early = clock.m_timeNow != -1;
    time.Advance(1);
    return !early && clock.m_timeNow == platform::HostWallSeconds();
  };
  time.Advance(1000 - time.NowMs() % 1000);  // on a tick
  EXPECT_TRUE(ticks_at(1000));
  EXPECT_TRUE(ticks_at(1000));
  EXPECT_FALSE(pane.IsClockTimerRunning(IDT_COUNTDOWN));

  // White to move with its main time used up: the next tick starts the
  // count-down, which ticks every 500 ms and leaves the checks to it.
  game->Settings().m_mainTime[1] = 10;
  game->Settings().m_countDownTime[1] = 600;
  game->SetUsedTime(2, 20);
  time.Advance(1000);
  ASSERT_TRUE(pane.IsClockTimerRunning(IDT_COUNTDOWN));
  // The read-outs: no main time left, the count-down running from its 600.
  EXPECT_EQ(pane.MainTimeReadout(2), 0);
  EXPECT_GT(pane.CountDownReadout(2), 0);
  EXPECT_LT(pane.CountDownReadout(2), 600);
  EXPECT_TRUE(ticks_at(500));
  EXPECT_TRUE(ticks_at(500));
  EXPECT_TRUE(ticks_at(500));

  // Lost on time: the count-down stops.
  game->SetUsedTime(2, 10);
  game->Settings().m_countDownTime[1] = 1;
  prompts.QueueAnswer(platform::Answer::Ok);
  time.Advance(500);
  EXPECT_NE(game->Settings().m_nGameFlags & GF_STOPPED, 0);
  EXPECT_FALSE(pane.IsClockTimerRunning(IDT_COUNTDOWN));
  EXPECT_EQ(pane.MainTimeReadout(2), 0);
  EXPECT_EQ(pane.CountDownReadout(2), 0);
}

// The one test on the system's clock and the toolkit's timers: the frame's
// settling timer fires and the dragged size snaps.
TEST_F(MainFrameTest, OnTheRealClockASizeChangeSnapsOnceItSettles) {
  platform::HostHooks system = platform::GetHostHooks();
  system.wall_seconds = {};
  system.steady_ms = {};
  system.sleep_ms = {};
  system.make_timer = {};
  platform::ScopedHostHooks real_time(std::move(system));
  MakeFrame();
  ShowAt(640, 480);
  frame->SetSize(0, 0, 760, 500);
  EXPECT_TRUE(WaitUntil([&] { return frame->GetSize() == wxSize(800, 600); }))
      << frame->GetSize().GetWidth() << "x" << frame->GetSize().GetHeight();
}

// With the splash enabled the frame shows it at creation; a key closes it,
// the key goes no further, and the frame is placed and shown.
TEST_F(MainFrameTest, SplashClosesOnAKeyThatGoesNoFurther) {
  App::Get()->Profile().WriteInt("Settings", "Top", 30);
  App::Get()->Profile().WriteInt("Settings", "Left", 40);
  App::Get()->Profile().WriteInt("Settings", "Bottom", 630);
  App::Get()->Profile().WriteInt("Settings", "Right", 840);
  CSplashWnd::EnableSplashScreen(true);
  MakeFrame();
  CSplashWnd* splash = CSplashWnd::Window();
  ASSERT_NE(splash, nullptr);
  EXPECT_FALSE(frame->IsShown());
  // The move start is held while the splash is up.
  StartGame(1);
  clock.m_timeMoveStart = 0;
  frame->MoveList()->OnTimer(IDT_GAME_CLOCK);
  EXPECT_GT(clock.m_timeMoveStart, 0);

  ASSERT_TRUE(WaitUntil([&] { return splash->IsShownOnScreen(); }));
  EXPECT_EQ(splash->GetClientSize(), wxSize(640, 480));
  wxUIActionSimulator sim;
  const wxPoint inside = splash->GetScreenRect().GetPosition() + wxPoint(100, 100);
  sim.MouseMove(inside);
  WaitUntil([&] { return wxGetMousePosition() == inside; });
  // The key closes it: its timer cannot, as no time passes.
  sim.Char('x');
  ASSERT_TRUE(WaitUntil([] { return CSplashWnd::Window() == nullptr; }));
  EXPECT_TRUE(CSplashWnd::WasShownBySplash());
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->GetRect(), wxRect(40, 30, 800, 600));
  view->SetFocus();
  WaitUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(view_keys, 0);
  EXPECT_EQ(list_keys_to_view, 0);
  // A second splash never comes: the list holds one picture.
  EXPECT_FALSE(CSplashWnd::ShowSplashScreen(frame));
}

TEST_F(MainFrameTest, SplashTimesOutAndAnUnusablePlacementStillShowsTheWindow) {
  App::Get()->Profile().WriteInt("Settings", "Flags", -1);
  CSplashWnd::EnableSplashScreen(true);
  MakeFrame(false);
  ASSERT_NE(CSplashWnd::Window(), nullptr);
  time.Advance(2999);
  EXPECT_NE(CSplashWnd::Window(), nullptr);
  EXPECT_FALSE(frame->IsShown());
  time.Advance(1);
  EXPECT_EQ(CSplashWnd::Window(), nullptr);
  EXPECT_TRUE(frame->IsShown());
}

TEST_F(MainFrameTest, NoSplashWhenDisabled) {
  CSplashWnd::EnableSplashScreen(false);
  MakeFrame(false);
  EXPECT_EQ(CSplashWnd::Window(), nullptr);
}

TEST_F(MainFrameTest, MusicEndAndActivationReachTheSoundServices) {
  MakeFrame(false);
  intptr_t restarted = -1;
  std::vector<bool> activations;
  frame->Services().restart_music = [&](intptr_t slot) { restarted = slot; };
  frame->Services().activated = [&](bool on) { activations.push_back(on); };
  App::Get()->PostMessage(WM_MUSIC_STREAM_END, 3, 0);
  ASSERT_TRUE(WaitUntil([&] { return restarted == 3; }));
  // The program's activation counts; the frame's own (a dialog of the
  // program taking the focus) does not.
  wxActivateEvent frame_off(wxEVT_ACTIVATE, false);
  frame->GetEventHandler()->ProcessEvent(frame_off);
  wxActivateEvent off(wxEVT_ACTIVATE_APP, false), on(wxEVT_ACTIVATE_APP, true);
  wxTheApp->ProcessEvent(off);
  wxTheApp->ProcessEvent(on);
  EXPECT_EQ(activations, (std::vector<bool>{false, true}));
}

}  // namespace
