// The windows nothing in the program opens, each made through its
// constructor and worked by the user's events: the players and time-control
// dialogs, the file dialog with its type changes, the comment pane over a
// running program's move list, the logo view and the plain dialog.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/HiddenPanes.h"
#include "app/ui/ZentarApp.h"
#include "app/ui/ZentarView.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "platform/wx/frame.h"
#include "res/resource.h"
#include "tests/app/fake_engine.h"
#include "tests/gui/dialog_script.h"
#include "tests/gui/game_values.h"
#include "tests/support/screen_capture.h"
#include "tests/support/wait_until.h"
#include "tests/support/program_fixture.h"

namespace {

using namespace dialog_script;

// Searches under dlg only, so a control with the same id in another window is not picked up. A
// missing control is reported by its number, which tells the many checks of one dialog apart.
wxWindow* Find(wxWindow* dlg, int id) {
  wxWindow* w = wxWindow::FindWindowById(id, dlg);
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}
bool On(wxWindow* dlg, int id) { return Find(dlg, id)->IsEnabled(); }
// The cast is unchecked, so id must be that of a radio button.
bool Checked(wxWindow* dlg, int id) { return static_cast<wxRadioButton*>(Find(dlg, id))->GetValue(); }

// wxChoice::SetSelection sends no event, so the choice event a user would cause is built by hand.
// It is handled before ProcessWindowEvent returns, and callers can read the changed file name
// straight away.
void ChooseType(CCustomFileDialog* d, int index) {
  wxChoice* c = d->TypeList();
  ASSERT_NE(c, nullptr);
  c->SetSelection(index);
  wxCommandEvent ev(wxEVT_CHOICE, c->GetId());
  ev.SetEventObject(c);
  ev.SetInt(index);
  c->ProcessWindowEvent(ev);
}
void Type(wxWindow* dlg, int id, const std::string& text) {
  static_cast<wxTextCtrl*>(Find(dlg, id))->SetValue(wxString::FromUTF8(text));
}

// Black is a person and moves first, white is a computer. Flag 0x20 is there to show that OK keeps
// a bit the dialog was given, and the cancel test compares against a fresh copy of these values.
PlayersValues SomePlayers() {
  PlayersValues v;
  v.blackName = "Ann";
  v.whiteName = "Computer";
  v.blackType = 0;
  v.whiteType = 1;
  v.handicap = 0;
  v.komi = 1;
  v.blackLevel = 0;
  v.whiteLevel = 3;
  v.firstPlayer = 1;
  v.flags = 0x20;
  return v;
}

TEST(PlayersDialog, TakesTheUsersChoicesAndReturnsThemOnOk) {
  CPlayersDialog dlg(nullptr, 0x4, 0);
  dlg.m_values = SomePlayers();
  // Takes the place of the time-control dialog when button 1060 is pressed; returning true counts
  // as its OK. The indexes run black count-down, black main, white count-down, white main.
  dlg.m_runTimeControl = [](CTimeControlDialog& t) {
    EXPECT_EQ(t.m_indexes, (TimeControlIndexes{0, 0, 0, 0}));  // no count-down yet
    t.m_indexes = {1, 2, 3, 4};  // black 30 s / 30 min, white 10 s / 10 min
    return true;
  };
  Script script({[&] {
    CPlayersDialog* d = Open<CPlayersDialog>();
    // ShowModal blocks the test body, so the checks run from this step; it returns false while the
    // dialog is not up.
    if (!d) return false;
    EXPECT_TRUE(On(d, 1007));
    EXPECT_TRUE(Checked(d, 1008));
    EXPECT_TRUE(Checked(d, 1010));
    EXPECT_TRUE(Checked(d, 277));
    EXPECT_TRUE(Checked(d, 134));
    EXPECT_TRUE(Checked(d, 1094));
    // A person has a name field but no level (196), while the computer on the white side has its
    // level list (197) open.
    EXPECT_TRUE(On(d, 1002));
    EXPECT_FALSE(On(d, 196));
    EXPECT_TRUE(On(d, 197));
    // A network game: both human, no computer radios, no white name.
    ClickRadio(d, 1007);
    EXPECT_TRUE(Checked(d, 134));
    EXPECT_TRUE(Checked(d, 135));
    EXPECT_FALSE(On(d, 1093));
    EXPECT_FALSE(On(d, 1094));
    EXPECT_FALSE(On(d, 1004));
    // Leaving the network game brings back the earlier choice: white is the computer again, with
    // its level open.
    ClickRadio(d, 1008);
    EXPECT_TRUE(On(d, 1093));
    EXPECT_TRUE(Checked(d, 1094));
    EXPECT_TRUE(On(d, 197));
    // Black to the computer.
    ClickRadio(d, 1093);
    EXPECT_FALSE(On(d, 1002));
    EXPECT_TRUE(On(d, 196));
    // A handicap locks the handicap radios on 1010; none frees them.
    Choose(d, 1006, 3);
    EXPECT_FALSE(On(d, 1009));
    EXPECT_TRUE(Checked(d, 1010));
    Choose(d, 1006, 0);
    EXPECT_TRUE(On(d, 1009));
    // The other handicap radio closes the handicap list, which was set back to 0 just before.
    ClickRadio(d, 1009);
    EXPECT_FALSE(On(d, 1006));
    // Count-down time keeps the computers' levels closed.
    Press(d, 1060);
    // Both sides are computers by now, so without the count-down both level lists would be open.
    EXPECT_FALSE(On(d, 196));
    EXPECT_FALSE(On(d, 197));
    ClickRadio(d, 276);
    Type(d, 1004, "Deep Thought");
    static_cast<wxCheckBox*>(Find(d, 125))->SetValue(true);
    Press(d, wxID_OK);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  EXPECT_TRUE(script.Finished());
  const PlayersValues& v = dlg.m_values;
  // The incoming 0x20 survives and the dialog adds 0x12, which gives 0x32.
  EXPECT_EQ(v.flags, 0x20 | 0x12);
  EXPECT_EQ(v.blackType, 1);
  EXPECT_EQ(v.whiteType, 1);
  EXPECT_EQ(v.firstPlayer, 2);
  EXPECT_EQ(v.handicap, 0);
  EXPECT_EQ(v.whiteName, "Deep Thought");
  EXPECT_EQ(v.check, 1);
  // The picked indexes come back as seconds: black's 30 minutes of main time are 1800, white's 10
  // minutes are 600.
  EXPECT_EQ(v.times.countdown[0], 30);
  EXPECT_EQ(v.times.main[0], 1800);
  EXPECT_EQ(v.times.countdown[1], 10);
  EXPECT_EQ(v.times.main[1], 600);
}

TEST(PlayersDialog, CancelReturnsNothing) {
  CPlayersDialog dlg(nullptr, 0x4, 0);
  dlg.m_values = SomePlayers();
  Script script({[&] {
    CPlayersDialog* d = Open<CPlayersDialog>();
    if (!d) return false;
    ClickRadio(d, 1007);
    Type(d, 1002, "Bob");
    Press(d, wxID_CANCEL);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
  EXPECT_TRUE(script.Finished());
  // The clicked radio and the typed name stayed in the controls; only OK copies them into
  // m_values.
  EXPECT_EQ(dlg.m_values, SomePlayers());
}

TEST(PlayersDialog, OpeningRulesWithoutNetworkSupportAndInANetworkGame) {
  {
    CPlayersDialog d(nullptr, 0, 0);
    d.m_values = SomePlayers();
    // Fills the controls without showing the dialog, so the opening state can be checked with no
    // script.
    d.TransferDataToWindow();
    EXPECT_FALSE(On(&d, 1007));
    EXPECT_FALSE(On(&d, 1008));
    EXPECT_TRUE(Checked(&d, 1008));
  }
  // The 0x4 offers the network choice and the 0x1 says a network game is on, which locks both the
  // choice and the player settings.
  CPlayersDialog d(nullptr, 0x4, 0x1);
  d.m_values = SomePlayers();
  d.TransferDataToWindow();
  EXPECT_TRUE(Checked(&d, 1007));
  for (int id : {1007, 1008, 1002, 1004, 1093, 1094, 196, 197}) EXPECT_FALSE(On(&d, id)) << id;
  EXPECT_TRUE(Checked(&d, 134));
  EXPECT_TRUE(Checked(&d, 135));
}

TEST(PlayersDialog, NamesStopAtTwentyCharactersOrSeventyPixels) {
  CPlayersDialog d(nullptr, 0x4, 0);
  d.m_values = SomePlayers();
  d.TransferDataToWindow();
  auto* edit = static_cast<wxTextCtrl*>(Find(&d, 1002));
  edit->SetValue("ii");  // narrow
  // WriteText inserts as typing does. With the two letters already there, 30 more would make 32.
  // The check allows fewer than 20, since the pixel limit may stop the text first.
  edit->WriteText(wxString(wxUniChar('i'), 30));
  EXPECT_LE(edit->GetValue().length(), 20u);
  edit->SetValue("WWWWWWWWWWWW");  // wider than 70 pixels
  // How many of these letters fit depends on the font, so the test takes the length as it finds it
  // and only asks that one more letter adds nothing.
  const size_t wide = edit->GetValue().length();
  edit->WriteText("W");
  EXPECT_EQ(edit->GetValue().length(), wide);
}

TEST(TimeControlDialog, CountDownListsFollowTheMainTimeLists) {
  CTimeControlDialog dlg(nullptr);
  // An index of -1 means nothing chosen, which leaves white's lists empty and its count-down list
  // closed.
  dlg.m_indexes = {2, 1, -1, -1};
  Script script({[&] {
    CTimeControlDialog* d = Open<CTimeControlDialog>();
    if (!d) return false;
    EXPECT_TRUE(On(d, 1063));
    EXPECT_FALSE(On(d, 1065));  // nothing chosen
    EXPECT_EQ(static_cast<wxChoice*>(Find(d, 1065))->GetSelection(), wxNOT_FOUND);
    Choose(d, 1062, 0);
    EXPECT_FALSE(On(d, 1063));
    Choose(d, 1064, 5);
    EXPECT_TRUE(On(d, 1065));
    Choose(d, 1065, 3);
    Press(d, wxID_OK);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  EXPECT_TRUE(script.Finished());
  // Black's count-down index is still 2 although main time 0 closed its list: closing a list does
  // not clear its choice.
  EXPECT_EQ(dlg.m_indexes, (TimeControlIndexes{2, 0, 3, 5}));

  CTimeControlDialog cancelled(nullptr);
  cancelled.m_indexes = {1, 1, 1, 1};
  Script cancel({[&] {
    CTimeControlDialog* d = Open<CTimeControlDialog>();
    if (!d) return false;
    Choose(d, 1064, 0);
    Press(d, wxID_CANCEL);
    return true;
  }});
  EXPECT_EQ(cancelled.ShowModal(), wxID_CANCEL);
  EXPECT_EQ(cancelled.m_indexes, (TimeControlIndexes{1, 1, 1, 1}));
}

// Five name and pattern pairs. Entries 0 and 3 share the pattern *.vlm, so the tests can reach
// that type at two positions.
constexpr const char* kWildcard =
    "Velmora games (*.vlm)|*.vlm|Saved games (*.sav)|*.sav|SGF files (*.sgf)|*.sgf|"
    "Velmora games (*.vlm)|*.vlm|All files (*)|*";

TEST(CustomFileDialog, SaveRenamesOnTypeChangeAndKeepsTheWorkingFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::string folder = testing::TempDir();
  CCustomFileDialog dlg(false, nullptr, "game.sgf", kWildcard, folder);
  Script script({[&] {
    CCustomFileDialog* d = Open<CCustomFileDialog>();
    if (!d) return false;
    EXPECT_EQ(d->TypeList()->GetCount(), 4u);  // "All files" dropped
    // Only the two *.vlm entries put an extension on the name; the .sav and .sgf entries strip it.
    // The order used here goes back and forth, so each change has something to add or remove.
    ChooseType(d, 2);
    EXPECT_EQ(d->FileName(), "game");
    ChooseType(d, 3);
    EXPECT_EQ(d->FileName(), "game.vlm");
    ChooseType(d, 1);
    EXPECT_EQ(d->FileName(), "game");
    ChooseType(d, 0);
    EXPECT_EQ(d->FileName(), "game.vlm");
    Press(d, wxID_OK);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  EXPECT_TRUE(script.Finished());
  // Compared as paths, so a doubled separator after the temporary folder makes no difference.
  EXPECT_EQ(std::filesystem::path(dlg.Path()), std::filesystem::path(folder) / "game.vlm");
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(CustomFileDialog, OpenEmptiesTheNameOnTypeChangeAndCancelGivesNothing) {
  CCustomFileDialog dlg(true, nullptr, "game.sgf", kWildcard, testing::TempDir());
  Script script({[&] {
    CCustomFileDialog* d = Open<CCustomFileDialog>();
    if (!d) return false;
    ChooseType(d, 1);
    EXPECT_EQ(d->FileName(), "");
    Press(d, wxID_CANCEL);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
  EXPECT_TRUE(script.Finished());
}

TEST(Template107Dialog, IsAPlainDialog) {
  CTemplate107Dialog dlg(nullptr);
  EXPECT_EQ(dlg.GetId(), 107);
  Script script({[&] {
    if (!Open<CTemplate107Dialog>()) return false;
    Press(Open<CTemplate107Dialog>(), wxID_OK);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
}

// ---- panes in the running program -------------------------------------------

class PanesTest : public test_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    // A fatal failure inside StartProgram returns only from that function; this passes it on, so
    // no test body runs without a program.
    ASSERT_NO_FATAL_FAILURE(StartProgram());
  }
  CGameController& Game() { return program->m_pDoc->Game(); }
  // The side to move and the first empty point are read afresh for each move, so the colours
  // follow the game and no point is used twice.
  void PlayMoves(int n) {
    for (int i = 0; i < n; ++i) {
      engine_move_record r{0, make_stone_value(Game().GetSideToMove()), NO_POINT_WORD, engine.FirstEmpty()};
      ASSERT_TRUE(Game().PlayPointMove(&r));
    }
  }
  // n is the move number, counted from 1. A move that is not in the list fails the test.
  std::string Comment(int32_t n) {
    MoveListEntry e;
    EXPECT_TRUE(Game().GetMoveEntry(n, e));
    return e.comment;
  }
};

TEST_F(PanesTest, TheCommentPaneEditsTheMoveList) {
  wxWindow* frame = program->MainFrame();
  auto* pane = new CComment(frame);
  EXPECT_EQ(program->m_pComment, pane);
  EXPECT_TRUE(pane->IsMultiLine());
  PlayMoves(3);
  // All three moves are played and none follows, so the text is held for a move not yet made.
  pane->SetValue("for move four");
  EXPECT_EQ(pane->PendingComment(), "for move four");
  ASSERT_TRUE(Game().TakeBackOne());
  ASSERT_TRUE(Game().TakeBackOne());
  // Two moves taken back from three leave the game after move 1. The pane edits the comment of the
  // move that comes next, here move 2, and move 3 stays untouched.
  pane->SetValue("move two");
  EXPECT_EQ(Comment(2), "move two");
  EXPECT_EQ(Comment(3), "");
  pane->DeleteContents();
  EXPECT_EQ(pane->PendingComment(), "");
  // Print preview goes on to the board view (which says it cannot).
  platform::ScriptedPrompts prompts;
  EXPECT_TRUE(pane->RunCommand(CMD_FILE_PRINT_PREVIEW));
  EXPECT_EQ(prompts.messages.size(), 1u);
  // A child window is deleted at once by Destroy, so the program's pointer must already be cleared
  // on the next line.
  pane->Destroy();
  EXPECT_EQ(program->m_pComment, nullptr);
}

TEST_F(PanesTest, TheLogoViewIsBlackAndPassesKeysOn) {
  wxWindow* frame = program->MainFrame();
  auto* logo = new CSmallLogoWindow(frame);
  EXPECT_EQ(program->m_pLogoWnd, logo);
  EXPECT_FALSE(logo->HasLogo());
  // Over the board view, where the ground shows nothing but black.
  logo->SetSize(wxRect(frame->ScreenToClient(program->m_pBoardView->GetScreenPosition()), wxSize(60, 40)));
  logo->Raise();
  logo->Refresh();
  wxImage shown;
  EXPECT_TRUE(test_support::WaitUntil([&] {
    // Read back from the screen, which may lag behind the refresh; a missing or too narrow picture
    // counts as not ready and is tried again.
    shown = test_support::CaptureWindow(logo);
    if (!shown.IsOk() || shown.GetWidth() < 60) return false;
    for (int y = 0; y < shown.GetHeight(); ++y)
      for (int x = 0; x < shown.GetWidth(); ++x)
        if (shown.GetRed(x, y) || shown.GetGreen(x, y) || shown.GetBlue(x, y)) return false;
    return true;
  })) << "the logo view is not black";
  PlayMoves(2);
  const int32_t before = engine.command(ENGINE_CMD_GET_MOVE_NUMBER, 0, 0);
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_HOME;  // the board view goes to the start
  // The key is handed to the logo view itself, whatever has the focus. The logo does nothing with
  // the game, so a changed move number shows that the board view received the key.
  logo->ProcessWindowEvent(key);
  EXPECT_TRUE(test_support::WaitUntil([&] { return engine.command(ENGINE_CMD_GET_MOVE_NUMBER, 0, 0) != before; }));
  logo->Destroy();
  EXPECT_EQ(program->m_pLogoWnd, nullptr);
}

}  // namespace
