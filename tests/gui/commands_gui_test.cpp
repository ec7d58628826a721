// Menus, accelerators, toolbars and status panes of the main frame run
// commands only through their update state.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <wx/dcclient.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/profile.h"
#include "platform/wx/app.h"
#include "platform/wx/frame.h"
#include "res/resource.h"
#include "tests/support/wait_until.h"

namespace {

using platform::App;
using platform::CommandUI;
using test_support::WaitUntil;

// A frame built as the program builds its own, with a document target
// whose Pass command can be switched on and off.
struct Fixture {
  Fixture() {
    frame = new platform::Frame(res::Tables(), "Velmora Go", wxSize(640, 480));
    frame->AnswerBarCommand(CMD_VIEW_TOOLBAR, static_cast<int>(ID_MAIN_TOOLBAR_WINDOW));
    EXPECT_TRUE(frame->LoadMenuBar(IDR_MAINFRAME));
    EXPECT_TRUE(frame->LoadAccelerators(IDR_MAINFRAME));
    EXPECT_NE(frame->AddToolBar(IDR_MAINFRAME, ID_MAIN_TOOLBAR_WINDOW, true), nullptr);
    EXPECT_NE(frame->CreatePanes(res::StatusBarPanes()), nullptr);
    doc.OnCommand(CMD_GAME_PASS, [this] { ++passes; });
    doc.OnUpdate(CMD_GAME_PASS, [this](CommandUI& ui) { ui.Enable(pass_enabled); });
    doc.OnCommand(CMD_VIEW_COORDINATES, [] {});
    App::Get()->Router().SetTarget(platform::CommandRouter::kDocument, &doc);
    frame->Show();
  }
  ~Fixture() {
    App::Get()->Router().SetTarget(platform::CommandRouter::kDocument, nullptr);
    frame->Destroy();
    App::Get()->PumpWaiting();
  }
  // A key press as the frame sees it before the focused window does.
  bool PressKey(int code, bool ctrl) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = code;
    key.m_controlDown = ctrl;
    key.SetEventObject(frame);
    return frame->GetEventHandler()->ProcessEvent(key);
  }

  platform::Frame* frame = nullptr;
  platform::CommandTarget doc;
  int passes = 0;
  bool pass_enabled = false;
};

TEST(FrameCommands, DisabledCommandDoesNotRunFromItsAccelerator) {
  Fixture f;
  ASSERT_TRUE(WaitUntil([&] { return f.frame->IsShownOnScreen(); }));
  f.frame->UpdateCommandUI();

  // Ctrl+P is Pass's accelerator: eaten, but nothing runs while disabled.
  EXPECT_TRUE(f.PressKey('P', true));
  EXPECT_EQ(f.passes, 0);
  // Nor from its menu item, its toolbar button or code that sends it.
  wxCommandEvent menu(wxEVT_MENU, platform::Frame::WxId(CMD_GAME_PASS));
  f.frame->GetEventHandler()->ProcessEvent(menu);
  wxCommandEvent tool(wxEVT_TOOL, platform::Frame::WxId(CMD_GAME_PASS));
  tool.SetEventObject(f.frame->Bar(ID_MAIN_TOOLBAR_WINDOW));
  f.frame->GetEventHandler()->ProcessEvent(tool);
  EXPECT_FALSE(App::Get()->Execute(CMD_GAME_PASS));
  EXPECT_EQ(f.passes, 0);
  // The bars show it disabled after idle processing.
  App::Get()->Idle(0);
  EXPECT_FALSE(f.frame->GetMenuBar()->IsEnabled(platform::Frame::WxId(CMD_GAME_PASS)));
  EXPECT_FALSE(f.frame->Bar(ID_MAIN_TOOLBAR_WINDOW)->GetToolEnabled(platform::Frame::WxId(CMD_GAME_PASS)));

  // Enabled later, without any menu being opened: the accelerator runs it
  // once.
  f.pass_enabled = true;
  EXPECT_TRUE(f.PressKey('P', true));
  EXPECT_EQ(f.passes, 1);
  // A key that is no accelerator goes on to the focused window.
  EXPECT_FALSE(f.PressKey('Q', true));
  EXPECT_FALSE(f.PressKey('P', false));
  EXPECT_EQ(f.passes, 1);
}

TEST(FrameCommands, RealKeysRunAcceleratorsOnceAndLabelKeysOnlyReachTheFocus) {
  Fixture f;
  f.pass_enabled = true;
  int take_backs = 0;
  f.doc.OnCommand(CMD_GAME_TAKE_BACK, [&] { ++take_backs; });
  // The keys go to a child window with the focus, as they go to the board.
  auto* child = new wxPanel(f.frame);
  int child_keys = 0, child_page_ups = 0, marks = 0;
  bool painted = false;
  child->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(child);
    painted = true;
  });
  child->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
    if (e.GetKeyCode() == 'X') ++marks; else ++child_keys;
    if (e.GetKeyCode() == WXK_PAGEUP) ++child_page_ups;
    e.Skip();  // as the board view does while the engine thinks
  });
  f.frame->SendSizeEvent();
  f.frame->Raise();
  child->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return painted; })) << "the frame never reached the screen";
  wxUIActionSimulator sim;
  // Without a window manager the keyboard follows the pointer.
  const wxPoint inside = f.frame->GetScreenRect().GetPosition() + wxPoint(200, 200);
  sim.MouseMove(inside);
  WaitUntil([&] { return wxGetMousePosition() == inside; });
  // Keys arrive in order: once a plain X reaches the child, every key sent
  // before it has been handled.
  auto mark = [&] {
    const int before = marks;
    sim.Char('x');
    return WaitUntil([&] { return marks > before; });
  };
  sim.Char('p', wxMOD_CONTROL);
  if (!mark()) GTEST_SKIP() << "the display gave the frame no keyboard focus";
  // The menu label shows Ctrl+P too; the key must not run Pass twice.
  EXPECT_EQ(f.passes, 1);
  EXPECT_EQ(child_keys, 1);  // only the Ctrl key itself: the P was the frame's
  f.pass_enabled = false;
  App::Get()->Idle(0);
  sim.Char('p', wxMOD_CONTROL);
  ASSERT_TRUE(mark());
  EXPECT_EQ(f.passes, 1);

  // "Page Up" is only the Take Back item's key text: the focused window
  // gets the key and the menu command does not run behind its back.
  sim.Char(WXK_PAGEUP);
  ASSERT_TRUE(mark());
  EXPECT_EQ(child_page_ups, 1);
  EXPECT_EQ(take_backs, 0);
}

TEST(FrameCommands, UpdateHandlersCheckRelabelAndFillPanes) {
  Fixture f;
  bool coordinates = true;
  f.doc.OnUpdate(CMD_VIEW_COORDINATES, [&](CommandUI& ui) { ui.SetCheck(coordinates); });
  f.doc.OnCommand(CMD_GAME_TAKE_BACK, [] {});
  f.doc.OnUpdate(CMD_GAME_TAKE_BACK, [](CommandUI& ui) { ui.SetText("&Undo"); });
  f.doc.OnUpdate(ID_PANE_KOMI, [](CommandUI& ui) { ui.SetText("Komi : 5.5"); });
  f.doc.OnUpdate(ID_PANE_LEVEL, [](CommandUI& ui) { ui.Enable(false); });
  App::Get()->Idle(0);

  wxMenuBar* menus = f.frame->GetMenuBar();
  // Commands without a handler anywhere are greyed; handled ones are not.
  EXPECT_FALSE(menus->IsEnabled(platform::Frame::WxId(CMD_FILE_SAVE_AS)));
  EXPECT_TRUE(menus->IsEnabled(platform::Frame::WxId(CMD_GAME_TAKE_BACK)));
  // The relabelled item keeps its key text.
  EXPECT_EQ(menus->FindItem(platform::Frame::WxId(CMD_GAME_TAKE_BACK))->GetItemLabelText(), "Undo");
  EXPECT_EQ(menus->FindItem(platform::Frame::WxId(CMD_GAME_TAKE_BACK))->GetItemLabel().AfterFirst('\t'), "PgUp");

  // The board menu's Coordinates item is checked through a popup built
  // from the same resource.
  std::unique_ptr<wxMenu> popup(f.frame->BuildMenu(res::FindMenu(IDR_BOARDMENU)->items));
  wxMenu* board = popup->FindItemByPosition(0)->GetSubMenu();
  ASSERT_NE(board, nullptr);
  f.frame->UpdateMenu(board);
  ASSERT_NE(board->FindItem(platform::Frame::WxId(CMD_VIEW_COORDINATES)), nullptr);
  EXPECT_TRUE(board->FindItem(platform::Frame::WxId(CMD_VIEW_COORDINATES))->IsChecked());
  coordinates = false;
  f.frame->UpdateMenu(board);
  EXPECT_FALSE(board->FindItem(platform::Frame::WxId(CMD_VIEW_COORDINATES))->IsChecked());

  // Panes in resource order: level, prisoners, komi, handicap, the rest.
  wxStatusBar* status = f.frame->GetStatusBar();
  ASSERT_EQ(status->GetFieldsCount(), 5);
  EXPECT_EQ(status->GetStatusText(2), "Komi : 5.5");
  EXPECT_EQ(status->GetStatusText(0), "");

  // The toolbar follows the same states.
  wxToolBar* bar = f.frame->Bar(ID_MAIN_TOOLBAR_WINDOW);
  EXPECT_TRUE(bar->GetToolEnabled(platform::Frame::WxId(CMD_GAME_TAKE_BACK)));
  EXPECT_FALSE(bar->GetToolEnabled(platform::Frame::WxId(CMD_GAME_HINT)));

  // The Toolbar command, answered by the frame as the program asked it to,
  // hides and shows the main toolbar and checks its menu item while shown.
  wxMenuItem* toolbar_item = menus->FindItem(platform::Frame::WxId(CMD_VIEW_TOOLBAR));
  ASSERT_NE(toolbar_item, nullptr);
  EXPECT_TRUE(toolbar_item->IsChecked());
  EXPECT_TRUE(App::Get()->Execute(CMD_VIEW_TOOLBAR));
  EXPECT_FALSE(f.frame->IsBarVisible(ID_MAIN_TOOLBAR_WINDOW));
  App::Get()->Idle(0);
  toolbar_item = menus->FindItem(platform::Frame::WxId(CMD_VIEW_TOOLBAR));
  EXPECT_FALSE(toolbar_item->IsChecked());
  EXPECT_TRUE(App::Get()->Execute(CMD_VIEW_TOOLBAR));
  EXPECT_TRUE(f.frame->IsBarVisible(ID_MAIN_TOOLBAR_WINDOW));

  // A second bar: showing it hides the main one (set-up mode), and back.
  ASSERT_NE(f.frame->AddToolBar(IDR_SETUPBAR, IDR_SETUPBAR, false), nullptr);
  EXPECT_FALSE(f.frame->IsBarVisible(IDR_SETUPBAR));
  EXPECT_TRUE(f.frame->ShowBar(IDR_SETUPBAR, true));
  EXPECT_FALSE(f.frame->IsBarVisible(ID_MAIN_TOOLBAR_WINDOW));
  EXPECT_TRUE(f.frame->ShowBar(ID_MAIN_TOOLBAR_WINDOW, true));
  EXPECT_FALSE(f.frame->IsBarVisible(IDR_SETUPBAR));
  EXPECT_FALSE(f.frame->ShowBar(12345, true));
  // New pictures for the main toolbar's buttons (Pause / Play).
  EXPECT_TRUE(f.frame->LoadToolBarImages(ID_MAIN_TOOLBAR_WINDOW, IDR_PLAYBAR));
}

// Which toolbars are shown is kept in the settings when the frame closes and
// put back when it opens; missing or damaged entries change nothing.
TEST(FrameCommands, BarStateKeptInSettings) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("bar_state_" + std::to_string(::getpid()));
  fs::remove_all(root);
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  platform::ProfileStore store("Quillon Software", "Velmora1\\Go");

  Fixture f;
  ASSERT_NE(f.frame->AddToolBar(IDR_SETUPBAR, IDR_SETUPBAR, false), nullptr);
  // Nothing stored yet: the bars stay as they are.
  EXPECT_FALSE(f.frame->LoadBarState(store, "Toolbars"));
  EXPECT_TRUE(f.frame->IsBarVisible(ID_MAIN_TOOLBAR_WINDOW));

  // The player hid the main toolbar before quitting.
  EXPECT_TRUE(App::Get()->Execute(CMD_VIEW_TOOLBAR));
  ASSERT_TRUE(f.frame->SaveBarState(store, "Toolbars"));
  f.frame->ShowBar(ID_MAIN_TOOLBAR_WINDOW, true);
  EXPECT_TRUE(f.frame->LoadBarState(store, "Toolbars"));
  EXPECT_FALSE(f.frame->IsBarVisible(ID_MAIN_TOOLBAR_WINDOW));
  EXPECT_FALSE(f.frame->IsBarVisible(IDR_SETUPBAR));

  // Shown again and saved: shown after loading, the set-up bar still hidden.
  f.frame->ShowBar(ID_MAIN_TOOLBAR_WINDOW, true);
  ASSERT_TRUE(f.frame->SaveBarState(store, "Toolbars"));
  f.frame->ShowBar(IDR_SETUPBAR, true);
  EXPECT_TRUE(f.frame->LoadBarState(store, "Toolbars"));
  EXPECT_TRUE(f.frame->IsBarVisible(ID_MAIN_TOOLBAR_WINDOW));
  EXPECT_FALSE(f.frame->IsBarVisible(IDR_SETUPBAR));

  // Damaged entries: a huge count, an unknown bar, a visibility that is
  // neither 0 nor 1. Nothing changes and nothing breaks.
  const std::string names[] = {"Toolbars-Summary", "Toolbars-Bar0", "Toolbars-Bar1"};
  store.WriteInt(names[0], "Bars", 1000000000);
  store.WriteInt(names[1], "BarID", 12345);
  store.WriteInt(names[2], "Visible", 7);
  EXPECT_FALSE(f.frame->LoadBarState(store, "Toolbars"));
  EXPECT_TRUE(f.frame->IsBarVisible(ID_MAIN_TOOLBAR_WINDOW));
  fs::remove_all(root);
}

}  // namespace
