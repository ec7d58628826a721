// Commands of the program that no menu shows or that reach outside the
// game: the network commands and the recent files behind the network-game
// flag, help, print set-up, the toolbar command, the options sheet's
// display page; and a start-up without the splash picture.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/cmndata.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "app/ui/SplashWnd.h"
#include "app/ui/ZentarApp.h"
#include "platform/wx/frame.h"
#include "app/ui/ZentarView.h"
#include "app/ui/dialogs.h"
#include "app/ui/hyperlink.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "res/resource.h"
#include "tests/gui/printed_page.h"
#include "tests/app/fake_engine.h"
#include "tests/gui/game_values.h"
#include "tests/support/wait_until.h"
#include "tests/support/program_fixture.h"

namespace {

platform::App& app() { return *platform::App::Get(); }

using test_support::Program;

// The network side of the program is the stand-in's, so the commands can be
// tried for either side without a peer.
class ProgramCommandsTest : public test_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    program->network_stand_in = true;
  }
  void TearDown() override {
    SetShellOpen({});
    CBackdrop::SetColourChooser({});
    ProgramFixture::TearDown();
  }
  bool Enabled(uint32_t id) { return app().Router().IsEnabled(id); }
  std::optional<bool> Checked(uint32_t id) {
    platform::CommandUI ui(id);
    app().Router().Update(ui);
    return ui.checked();
  }
  void Network(bool on) {
    int32_t& f = program->m_pDoc->m_game.Settings().m_nGameFlags;
    f = on ? f | GF_NETWORK : f & ~GF_NETWORK;
  }
};

TEST_F(ProgramCommandsTest, DisconnectAndChatOnlyInANetworkGame) {
  platform::ScriptedPrompts prompts;
  EXPECT_FALSE(Enabled(CMD_NET_DISCONNECT));
  EXPECT_FALSE(Enabled(CMD_NET_CHAT));
  EXPECT_FALSE(app().Execute(CMD_NET_DISCONNECT));
  EXPECT_TRUE(prompts.messages.empty());
  Network(true);
  ASSERT_TRUE(Enabled(CMD_NET_DISCONNECT));
  ASSERT_TRUE(Enabled(CMD_NET_CHAT));
  // The question first; only Yes leaves the game, with the reset.
  prompts.QueueAnswer(platform::Answer::No);
  EXPECT_TRUE(app().Execute(CMD_NET_DISCONNECT));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Do you really want to disconnect?");
  EXPECT_EQ(prompts.messages[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_TRUE(program->disconnects.empty());
  prompts.QueueAnswer(platform::Answer::Yes);
  EXPECT_TRUE(app().Execute(CMD_NET_DISCONNECT));
  EXPECT_EQ(program->disconnects, std::vector<bool>{true});
  // The chat command toggles the window and is checked while it exists.
  EXPECT_EQ(Checked(CMD_NET_CHAT), false);
  EXPECT_TRUE(app().Execute(CMD_NET_CHAT));
  EXPECT_EQ(Checked(CMD_NET_CHAT), true);
  EXPECT_TRUE(app().Execute(CMD_NET_CHAT));
  EXPECT_EQ(Checked(CMD_NET_CHAT), false);
}

TEST_F(ProgramCommandsTest, RecentFilesFollowTheListTheHintAndTheNetworkTurn) {
  program->RecentFiles().Add((config_ / "a.vlm").string());
  program->RecentFiles().Add((config_ / "b.vlm").string());
  EXPECT_TRUE(Enabled(CMD_FILE_RECENT_FIRST));
  EXPECT_TRUE(Enabled(CMD_FILE_RECENT_FIRST + 1));
  EXPECT_FALSE(Enabled(CMD_FILE_RECENT_FIRST + 2));  // no third entry
  program->m_pDoc->m_nDocFlags |= DF_HINT;
  EXPECT_FALSE(Enabled(CMD_FILE_RECENT_FIRST));
  program->m_pDoc->m_nDocFlags &= ~DF_HINT;
  // Network game, black (the side to move before any move) is local or not,
  // during play and once the game has ended.
  Network(true);
  const struct {
    int32_t local, phase;
    bool enabled;
  } cases[] = {{1, PHASE_PLAYING, true}, {2, PHASE_PLAYING, false}, {1, PHASE_ENDED, false}, {2, PHASE_ENDED, true}};
  for (const auto& c : cases) {
    program->local_side = c.local;
    engine.phase = c.phase;
    EXPECT_EQ(Enabled(CMD_FILE_RECENT_FIRST), c.enabled) << "local " << c.local << " phase " << c.phase;
  }
}

TEST_F(ProgramCommandsTest, HelpOpensThePageBesideTheProgram) {
  platform::ScriptedPrompts prompts;
  std::vector<std::string> opened;
  SetShellOpen([&](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  // F1 is the help's accelerator; the command is always there.
  ASSERT_TRUE(Enabled(CMD_HELP_ONLINE));
  ASSERT_TRUE(app().Execute(CMD_HELP_ONLINE, platform::CommandUI::Source::Accelerator));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(prompts.messages.empty());
  const std::string prefix = "file://";
  ASSERT_EQ(opened[0].rfind(prefix, 0), 0u) << opened[0];
  const std::filesystem::path page(opened[0].substr(prefix.size()));
  EXPECT_TRUE(page.is_absolute());
  EXPECT_EQ(page.filename(), "help.html");
  std::ifstream in(page);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<h2 id=\"contents\">"), std::string::npos);
  EXPECT_NE(text.find("End Marking Score"), std::string::npos);
  // Every entry of the main menu, with its key when it shows one.
  const res::MenuResource* menu = res::FindMenu(IDR_MAINFRAME);
  ASSERT_NE(menu, nullptr);
  for (const res::MenuItem& popup : menu->items)
    for (const res::MenuItem& item : popup.items) {
      if (item.kind != res::MenuItemKind::Command) continue;
      std::string label(item.text);
      std::string key;
      if (const size_t tab = label.find('\t'); tab != std::string::npos) {
        key = label.substr(tab + 1);
        label.erase(tab);
      }
      std::erase(label, '&');
      EXPECT_NE(text.find(label), std::string::npos) << label;
      if (!key.empty()) {
        EXPECT_NE(text.find("<kbd>" + key + "</kbd>"), std::string::npos) << key;
      }
    }
  // Every accelerator.
  const platform::AcceleratorTable* keys = res::FindAccelerators(IDR_MAINFRAME);
  ASSERT_NE(keys, nullptr);
  for (const res::Accelerator& a : keys->entries) {
    std::string key = a.key == res::KEY_F1 ? "F1" : a.key == res::KEY_RETURN ? "Enter" : std::string(1, char(a.key));
    if (a.modifiers & res::ACCEL_CTRL) key = "Ctrl+" + key;
    EXPECT_NE(text.find("<kbd>" + key + "</kbd>"), std::string::npos) << key;
  }
  // The three formats, the network game and the serial link as they are.
  for (const char* said : {"<code>.vlm</code>", "<code>.sgf</code>", "<code>.sav</code>", "games/Network Game.vlm",
                           "47013", "velmora-gmp", "/usr/games/gnugo", "-p board.ps"})
    EXPECT_NE(text.find(said), std::string::npos) << said;
  EXPECT_EQ(text.find("always writes"), std::string::npos) << "Save As writes by extension";
  // A viewer that cannot be started is told, with the page's path.
  SetShellOpen([](const std::string&) { return false; });
  ASSERT_TRUE(app().Execute(CMD_HELP_ONLINE));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "The help contents could not be opened in a web browser. The help is the file " +
                                          page.string() + ": open it in a browser of your choice.");
}

// The home-page command asks first; the file-prompt command's choice is
// not used.
TEST_F(ProgramCommandsTest, HomePageAsksFirstAndTheSelectFilePromptOpensNothing) {
  platform::ScriptedPrompts prompts;
  std::vector<std::string> opened;
  SetShellOpen([&](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  prompts.QueueAnswer(platform::Answer::No);
  ASSERT_TRUE(app().Execute(CMD_HELP_HOME_PAGE));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Do you want to go to Velmora Go home page?");
  EXPECT_EQ(prompts.messages[0].icon, platform::MessageIcon::Question);
  EXPECT_TRUE(opened.empty());
  prompts.QueueAnswer(platform::Answer::Yes);
  ASSERT_TRUE(app().Execute(CMD_HELP_HOME_PAGE));
  EXPECT_EQ(opened, std::vector<std::string>{CAboutDialog::WebAddress()});

  const std::string chosen = (config_ / "some.vlm").string();
  std::ofstream(chosen) << "not a game";
  prompts.QueueFile(chosen);
  program->m_pDoc->SetModified(false);
  ASSERT_TRUE(app().Execute(CMD_PROMPT_FILE));
  ASSERT_EQ(prompts.file_requests.size(), 1u);
  EXPECT_EQ(prompts.file_requests[0].title, "Select File");
  EXPECT_TRUE(prompts.file_requests[0].open);
  EXPECT_EQ(prompts.messages.size(), 2u);  // nothing read, nothing refused
  EXPECT_EQ(engine.record.size(), 0u);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ProgramCommandsTest, ThePageSetUpIsKeptForThePrintsThatFollow) {
  const std::string file = (config_ / "page.png").string();
  const auto printed = [&] {
    EXPECT_TRUE(SavePrintedPage(*program, *program->m_pBoardView, file));
    wxImage page;
    EXPECT_TRUE(page.LoadFile(file));
    return wxSize(page.GetWidth(), page.GetHeight());
  };
  EXPECT_EQ(printed(), wxSize(2250, 3200));  // A4 before any set-up
  // A5 with 10 mm margins: 128 x 190 mm at 300 dots per inch.
  program->page_answer = [](wxPageSetupDialogData& d) {
    d.SetPaperSize(wxSize(148, 210));
    d.SetMarginTopLeft(wxPoint(10, 10));
    d.SetMarginBottomRight(wxPoint(10, 10));
    d.GetPrintData().SetOrientation(wxPORTRAIT);
  };
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT_SETUP));
  EXPECT_EQ(program->page_setups, 1);
  EXPECT_EQ(printed(), wxSize(1511, 2244));
  // A cancelled set-up keeps the last; landscape turns the page.
  program->page_answer = nullptr;
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT_SETUP));
  EXPECT_EQ(printed(), wxSize(1511, 2244));
  bool offered_last = false;
  program->page_answer = [&](wxPageSetupDialogData& d) {
    offered_last = d.GetPaperSize() == wxSize(148, 210);
    d.GetPrintData().SetOrientation(wxLANDSCAPE);
  };
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT_SETUP));
  EXPECT_TRUE(offered_last);
  EXPECT_EQ(printed(), wxSize(2244, 1511));
}

// A printer twice as fine across as down: the page's cells are half as
// many dots high as wide, so they print square, and the grid and stones
// follow both steps.
TEST_F(ProgramCommandsTest, UnequalPrinterResolutionsKeepPrintedCellsSquare) {
  platform::ScriptedPrompts prompts;
  CZentarView& view = *program->m_pBoardView;
  ASSERT_TRUE(test_support::WaitUntil([&] { return view.IsBoardShown(); }));
  const CBoardGraphics& g = program->m_pDoc->m_graphics;
  const PixelPoint o = g.PointToPixel(make_interface_point(3, 3));
  view.OnLButtonDown({o.x + g.CellWidth() / 2, o.y + g.CellHeight() / 2});
  ASSERT_EQ(engine.record.size(), 1u);
  for (const int dpi_x : {300, 600}) {
    SCOPED_TRACE(dpi_x);
    Canvas8 page(dpi_x * 8, 300 * 8);  // 8 inches square
    view.PrintPage(page, dpi_x, 300, "2026/12/19");
    const int32_t cw = g.CellWidth(), ch = g.CellHeight();
    ASSERT_GT(ch, 10);
    EXPECT_NEAR(cw, ch * dpi_x / 300, 1);
    const PixelRect& b = g.BoardRect();
    const auto dark = [&](int32_t x, int32_t y) {
      const PaletteEntry p = page.colour_at(x, y);
      return (p.r + p.g + p.b) / 3 < 60;
    };
    // Row 5's grid line, between columns 1 and 2; and no line half a cell
    // below it.
    const int32_t row5 = b.top + 3 + ch / 2 + 4 * ch, between = b.left + 3 + cw / 2 + cw / 2;
    EXPECT_TRUE(dark(between, row5));
    EXPECT_FALSE(dark(between, row5 + ch / 2));
    // The stone fills its cell at (3, 3).
    const PixelPoint s = g.PointToPixel(make_interface_point(3, 3));
    EXPECT_TRUE(dark(s.x + cw / 2 - cw / 5, s.y + ch / 2));
    EXPECT_TRUE(dark(s.x + cw / 2, s.y + ch / 2 + ch / 5));
  }
}

// Works the options sheet from a timer inside its modal loop.
class SheetScript : public wxTimer {
 public:
  explicit SheetScript(std::deque<std::function<bool(COptionsSheet&)>> steps) : steps_(std::move(steps)) { Start(10); }
  void Notify() override {
    COptionsSheet* sheet = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* s = dynamic_cast<COptionsSheet*>(w); s && s->IsShown()) sheet = s;
    if (sheet == nullptr) return;
    if (steps_.empty() || ++ticks_ > 1000) {
      if (!steps_.empty()) ADD_FAILURE() << "sheet script stalled";
      Stop();
      sheet->EndModal(wxID_CANCEL);
      return;
    }
    if (steps_.front()(*sheet)) steps_.pop_front();
  }
  bool Finished() const { return steps_.empty(); }

 private:
  std::deque<std::function<bool(COptionsSheet&)>> steps_;
  int ticks_ = 0;
};

template <typename T>
T* Control(wxWindow* w, int id) {
  return dynamic_cast<T*>(wxWindow::FindWindowById(id, w));
}
void Click(wxWindow* w, int id) {
  wxWindow* c = wxWindow::FindWindowById(id, w);
  ASSERT_NE(c, nullptr) << id;
  if (auto* box = dynamic_cast<wxCheckBox*>(c)) {
    box->SetValue(!box->GetValue());
    wxCommandEvent e(wxEVT_CHECKBOX, id);
    e.SetEventObject(box);
    e.SetInt(box->GetValue());
    box->GetEventHandler()->ProcessEvent(e);
  } else if (auto* radio = dynamic_cast<wxRadioButton*>(c)) {
    radio->SetValue(true);
    wxCommandEvent e(wxEVT_RADIOBUTTON, id);
    e.SetEventObject(radio);
    radio->GetEventHandler()->ProcessEvent(e);
  } else {
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(c);
    c->GetEventHandler()->ProcessEvent(e);
  }
}

TEST_F(ProgramCommandsTest, TheOptionsSheetShowsAndAppliesTheDisplayFlags) {
  CZentarDoc& doc = *program->m_pDoc;
  // Coordinates on, the analogue clock (0x100) on, numbers on all stones.
  doc.m_nDocFlags = (doc.m_nDocFlags | DF_COORDINATES | DF_ANALOGUE_CLOCK | DF_NUMBERS_ALL) & ~(DF_FLASH_LAST | DF_NUMBERS_NONE);
  const uint32_t background = doc.m_crBackground;
  CBackdrop::SetColourChooser([](wxWindow*, uint32_t) { return std::optional<uint32_t>(0x00123456); });
  bool shown_right = false, apply_off_at_first = false, applied_by_apply = false;
  SheetScript script({
      [&](COptionsSheet& s) {
        EXPECT_EQ(s.GetTitle(), "Options");
        shown_right = Control<wxCheckBox>(&s, CMD_VIEW_COORDINATES)->GetValue() &&
                      !Control<wxCheckBox>(&s, CMD_ANALOGUE_CLOCK)->GetValue() &&
                      !Control<wxCheckBox>(&s, CMD_FLASH_LAST_MOVE)->GetValue() &&
                      Control<wxRadioButton>(&s, CMD_SHOW_ALL)->GetValue();
        apply_off_at_first = !Control<wxButton>(&s, wxID_APPLY)->IsEnabled();
        return true;
      },
      [&](COptionsSheet& s) {
        Click(&s, CMD_VIEW_COORDINATES);   // off
        Click(&s, CMD_ANALOGUE_CLOCK);     // the digital clock: 0x100 goes
        Click(&s, CMD_FLASH_LAST_MOVE);    // on
        Click(&s, CMD_SHOW_NONE);
        Click(&s, CBackdrop::kBackgroundColourButton);
        EXPECT_TRUE(Control<wxButton>(&s, wxID_APPLY)->IsEnabled());
        Click(&s, wxID_APPLY);
        applied_by_apply = !(doc.m_nDocFlags & DF_COORDINATES);
        return true;
      },
      [&](COptionsSheet& s) {
        Click(&s, wxID_CANCEL);
        return true;
      },
  });
  ASSERT_TRUE(app().Execute(CMD_OPTIONS_SHEET));
  script.Stop();
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(shown_right);
  EXPECT_TRUE(apply_off_at_first);
  EXPECT_TRUE(applied_by_apply);
  EXPECT_EQ(doc.m_nDocFlags & (DF_COORDINATES | DF_ANALOGUE_CLOCK | DF_FLASH_LAST), DF_FLASH_LAST);
  EXPECT_EQ(doc.m_nDocFlags & (DF_NUMBERS_ALL | DF_NUMBERS_NONE), DF_NUMBERS_NONE);
  EXPECT_NE(doc.m_crBackground, background);
  EXPECT_EQ(doc.m_crBackground, 0x02123456u);
  // OK applies too; the stone-sound box changes nothing of the document.
  const int32_t before = doc.m_nDocFlags;
  SheetScript ok({[&](COptionsSheet& s) {
    Click(&s, CMD_STONE_SFX);
    Click(&s, CMD_SHOW_LAST);
    Click(&s, wxID_OK);
    return true;
  }});
  ASSERT_TRUE(app().Execute(CMD_OPTIONS_SHEET));
  EXPECT_TRUE(ok.Finished());
  EXPECT_EQ(doc.m_nDocFlags, before & ~(DF_NUMBERS_ALL | DF_NUMBERS_NONE));
}

TEST_F(ProgramCommandsTest, TheToolbarCommandTogglesTheBarExceptInSetUpMode) {
  CGameController& g = program->m_pDoc->m_game;
  const int bar = static_cast<int>(ID_MAIN_TOOLBAR_WINDOW);
  ASSERT_TRUE(program->MainFrame()->IsBarVisible(bar));
  EXPECT_EQ(Checked(CMD_VIEW_TOOLBAR), true);
  g.SetShownClockState(CLOCK_RUNNING);
  ASSERT_TRUE(app().Execute(CMD_VIEW_TOOLBAR));
  EXPECT_FALSE(program->MainFrame()->IsBarVisible(bar));
  EXPECT_EQ(Checked(CMD_VIEW_TOOLBAR), false);
  // The Pause / Play picture is loaded again at the next update.
  EXPECT_EQ(g.ShownClockState(), 0);
  ASSERT_TRUE(app().Execute(CMD_VIEW_TOOLBAR));
  EXPECT_TRUE(program->MainFrame()->IsBarVisible(bar));
  g.Settings().m_nGameFlags |= GF_SETUP_MODE;
  EXPECT_FALSE(Enabled(CMD_VIEW_TOOLBAR));
  g.Settings().m_nGameFlags &= ~GF_SETUP_MODE;
}

// Without its picture the splash cannot be made: the main window is shown
// at once instead of waiting for a splash that never comes.
TEST(ProgramStartWithoutSplash, TheWindowShowsWhenTheSplashPictureIsMissing) {
  const auto config = std::filesystem::temp_directory_path() / ("velmora-nosplash-" + std::to_string(::getpid()));
  std::filesystem::create_directories(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const auto picture = folder / "bitmap357.bmp", aside = folder / "bitmap357.bmp.aside";
  ASSERT_TRUE(std::filesystem::exists(picture));
  std::filesystem::rename(picture, aside);
  struct PutBack {
    std::filesystem::path from, to;
    ~PutBack() { std::filesystem::rename(from, to); }
  } put_back{aside, picture};
  FakeEngine engine;
  {
    Program program(engine);
    program.m_bSplashWanted = true;
    ASSERT_TRUE(program.InitInstance({}));
    EXPECT_EQ(CSplashWnd::Window(), nullptr);
    EXPECT_TRUE(program.MainFrame()->IsShown());
  }
  std::filesystem::remove_all(config);
}

}  // namespace
