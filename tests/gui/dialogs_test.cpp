// The game dialogs on screen: each opens with the values it was given,
// enforces its rules while the user works it, hands the values back on OK
// and nothing on Cancel.
#include "app/ui/dialogs.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/hyperlink.h"
#include "res/resource.h"
#include "tests/gui/dialog_script.h"
#include "tests/support/wait_until.h"

namespace {

using namespace dialog_script;

// Reads through wxItemContainer, so one helper serves choices and combo boxes; -1 (wxNOT_FOUND)
// means no entry is selected.
int Sel(wxWindow* dlg, int id) { return List(dlg, id)->GetSelection(); }

// Entries become UTF-8 strings in list order, so one EXPECT_EQ checks texts, order and count
// together.
std::vector<std::string> Items(wxWindow* dlg, int id) {
  std::vector<std::string> out;
  for (const wxString& s : List(dlg, id)->GetStrings()) out.push_back(s.utf8_string());
  return out;
}

// Level group box and all five buttons enabled alike.
bool LevelEnabled(wxWindow* dlg) {
  bool group = Control<wxStaticBox>(dlg, IDC_LEVEL_GROUP)->IsEnabled();
  // The loop counts through the ids, so IDC_LEVEL_1 to IDC_LEVEL_5 must stay consecutive. The
  // group box sets the standard: a button that differs from it fails under its own id, and the
  // box's state is still returned.
  for (int id = IDC_LEVEL_1; id <= IDC_LEVEL_5; ++id)
    EXPECT_EQ(Control<wxRadioButton>(dlg, id)->IsEnabled(), group) << id;
  return group;
}

// Gives the zero-based level that SetLevel takes: IDC_LEVEL_5 yields 4. With no button checked the
// result is -1.
int CheckedLevel(wxWindow* dlg) {
  for (int id = IDC_LEVEL_1; id <= IDC_LEVEL_5; ++id)
    if (Control<wxRadioButton>(dlg, id)->GetValue()) return id - IDC_LEVEL_1;
  return -1;
}

// Komi, handicap and size are list positions, not the numbers shown: size 2 is the entry "19" and
// handicap 3 is the entry "4", because the handicap list has no "1". A handicap of -1 stands for
// one not set yet.
void Fill(CNewGameDialog& d, int level, int black, int white, int komi, int handicap, int size) {
  d.SetLevel(level);
  d.SetBlackPlayer(black);
  d.SetWhitePlayer(white);
  d.SetKomiIndex(komi);
  d.SetHandicapIndex(handicap);
  d.SetBoardSizeIndex(size);
}

// Used both as player values and as list positions, so the tests rely on the player lists holding
// Human first and Computer second.
constexpr int H = kPlayerHuman, C = kPlayerComputer;

TEST(NewGameDialog, ShowsValuesAndReturnsTheUsersChoiceOnOk) {
  CNewGameDialog dlg(nullptr);
  Fill(dlg, 2, H, C, 11, -1, 2);
  // The script has to be made before ShowModal, which does not return until the dialog ends; the
  // timer then runs the step inside that loop. A tick that finds no modal dialog yet returns false
  // and the step is asked again.
  Script script({[&] {
    CNewGameDialog* d = Open<CNewGameDialog>();
    if (!d) return false;
    EXPECT_EQ(Sel(d, IDC_BLACK_PLAYER), H);
    EXPECT_EQ(Sel(d, IDC_WHITE_PLAYER), C);
    EXPECT_EQ(Items(d, IDC_BLACK_PLAYER), (std::vector<std::string>{"Human", "Computer"}));
    EXPECT_EQ(CheckedLevel(d), 2);
    EXPECT_TRUE(LevelEnabled(d));
    Choose(d, IDC_BLACK_PLAYER, C);  // black takes the computer: white gives way
    // Choose sends its event synchronously, so the dialog's rule has already run when the other
    // list is read here.
    EXPECT_EQ(Sel(d, IDC_WHITE_PLAYER), H);
    ClickRadio(d, IDC_LEVEL_5);
    Press(d, wxID_OK);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(dlg.GetBlackPlayer(), C);
  EXPECT_EQ(dlg.GetWhitePlayer(), H);
  EXPECT_EQ(dlg.GetLevel(), 4);
  EXPECT_EQ(dlg.GetKomiIndex(), 11);
  // Options was not opened, so the unset handicap comes back as -1 and is not turned into the
  // list's first entry.
  EXPECT_EQ(dlg.GetHandicapIndex(), -1);
  EXPECT_EQ(dlg.GetBoardSizeIndex(), 2);
}

TEST(NewGameDialog, CancelKeepsTheCallersValues) {
  CNewGameDialog dlg(nullptr);
  Fill(dlg, 0, C, H, 1, 3, 1);
  Script script({[&] {
    CNewGameDialog* d = Open<CNewGameDialog>();
    if (!d) return false;
    Choose(d, IDC_WHITE_PLAYER, C);
    // The fourth button, level 3, to differ from the 0 filled in.
    ClickRadio(d, IDC_LEVEL_1 + 3);
    Press(d, wxID_CANCEL);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
  EXPECT_TRUE(script.Finished());
  // On screen the dialog now holds human, computer and level 3, since choosing the computer for
  // white moved black to human. Getting back computer, human and 0 shows that the controls were
  // not copied into the values.
  NewGameValues v = dlg.Values();
  EXPECT_EQ(v.level, 0);
  EXPECT_EQ(v.blackPlayer, C);
  EXPECT_EQ(v.whitePlayer, H);
  EXPECT_EQ(v.komiIndex, 1);
  EXPECT_EQ(v.handicapIndex, 3);
  EXPECT_EQ(v.boardSizeIndex, 1);
}

// The player lists never leave two computers, and the level is open only
// while the computer plays.
TEST(NewGameDialog, PlayerRuleWhileTheUserChooses) {
  CNewGameDialog dlg(nullptr);
  Fill(dlg, 1, H, H, 11, 0, 2);
  // The rows run in order in one dialog, each starting from the state the row before left. From
  // two humans, white to computer gives H, C; black to computer then gives C, H, because the list
  // just changed wins and the other gives way.
  struct Action { int list, index, wantBlack, wantWhite; bool levelEnabled; } actions[] = {
      {IDC_WHITE_PLAYER, C, H, C, true},
      {IDC_BLACK_PLAYER, C, C, H, true},
      {IDC_WHITE_PLAYER, C, H, C, true},
      {IDC_WHITE_PLAYER, H, H, H, false},
      {IDC_BLACK_PLAYER, C, C, H, true},
      {IDC_BLACK_PLAYER, H, H, H, false},
  };
  Script script({[&] {
    CNewGameDialog* d = Open<CNewGameDialog>();
    if (!d) return false;
    EXPECT_FALSE(LevelEnabled(d));  // two humans from the start
    for (const auto& a : actions) {
      Choose(d, a.list, a.index);
      EXPECT_EQ(Sel(d, IDC_BLACK_PLAYER), a.wantBlack) << a.list << " " << a.index;
      EXPECT_EQ(Sel(d, IDC_WHITE_PLAYER), a.wantWhite) << a.list << " " << a.index;
      EXPECT_EQ(LevelEnabled(d), a.levelEnabled) << a.list << " " << a.index;
    }
    Press(d, wxID_OK);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  EXPECT_EQ(dlg.GetBlackPlayer(), H);
  EXPECT_EQ(dlg.GetWhitePlayer(), H);
  // The level survives although its buttons were disabled when OK was pressed.
  EXPECT_EQ(dlg.GetLevel(), 1);
}

// Two computers handed in by the caller are shown as they are; OK settles
// them in black's favour.
TEST(NewGameDialog, OkNeverReturnsTwoComputers) {
  CNewGameDialog dlg(nullptr);
  Fill(dlg, 3, C, C, 11, 0, 2);
  Script script({[&] {
    CNewGameDialog* d = Open<CNewGameDialog>();
    if (!d) return false;
    EXPECT_EQ(Sel(d, IDC_BLACK_PLAYER), C);
    EXPECT_EQ(Sel(d, IDC_WHITE_PLAYER), C);
    EXPECT_TRUE(LevelEnabled(d));
    // No list event has been sent, so the pair is still C, C here and it is OK itself that must
    // turn white into a human.
    Press(d, wxID_OK);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  EXPECT_EQ(dlg.GetBlackPlayer(), C);
  EXPECT_EQ(dlg.GetWhitePlayer(), H);
  EXPECT_EQ(dlg.GetLevel(), 3);
}

// Closing a list without changing it settles two computers for that list.
TEST(NewGameDialog, CloseUpOfAListAppliesItsRule) {
  CNewGameDialog dlg(nullptr);
  Fill(dlg, 3, C, C, 11, 0, 2);
  Script script({[&] {
    CNewGameDialog* d = Open<CNewGameDialog>();
    if (!d) return false;
    // Sends the close-up event alone, with the selection unchanged and no selection event. White's
    // list was the one closed, so white keeps the computer and black gives way, the reverse of
    // what OK does with an untouched pair.
    CloseUp(d, IDC_WHITE_PLAYER);
    EXPECT_EQ(Sel(d, IDC_BLACK_PLAYER), H);
    EXPECT_EQ(Sel(d, IDC_WHITE_PLAYER), C);
    CloseUp(d, IDC_BLACK_PLAYER);  // black is human: nothing to settle
    EXPECT_EQ(Sel(d, IDC_WHITE_PLAYER), C);
    Press(d, wxID_OK);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  EXPECT_EQ(dlg.GetBlackPlayer(), H);
  EXPECT_EQ(dlg.GetWhitePlayer(), C);
}

// Options opens over New Game: OK brings its three values back, Cancel
// leaves them.
TEST(NewGameDialog, OptionsDialogEditsSizeHandicapAndKomi) {
  CNewGameDialog dlg(nullptr);
  Fill(dlg, 0, H, C, 11, -1, 2);
  Script script({
      [&] {
        if (!Open<CNewGameDialog>()) return false;
        // The button's handler runs the Options dialog's own modal loop. Pressed directly, it
        // would keep this step from returning, and the timer would ask the same step again inside
        // the new loop. CallAfter lets the step finish and leave the queue first.
        Open<CNewGameDialog>()->CallAfter([] { Press(Open<CNewGameDialog>(), IDC_NEW_GAME_OPTIONS); });
        return true;
      },
      [&] {
        auto* o = Open<CNewGameOptionsDialog>();
        if (!o) return false;
        EXPECT_EQ(Sel(o, IDC_BOARD_SIZE), 2);
        EXPECT_EQ(Sel(o, IDC_HANDICAP), 0);  // unset handicap shows "0"
        EXPECT_EQ(Sel(o, IDC_KOMI), 11);
        EXPECT_EQ(Items(o, IDC_BOARD_SIZE), (std::vector<std::string>{"9", "13", "19"}));
        auto handicaps = Items(o, IDC_HANDICAP);
        EXPECT_EQ(handicaps, (std::vector<std::string>{"0", "2", "3", "4", "5", "6", "7", "8", "9"}));
        auto komi = Items(o, IDC_KOMI);
        // Twenty entries from 0 to 9.5 are half-point steps, so position 11 is 5.5 and position 13
        // is 6.5.
        EXPECT_EQ(komi.size(), 20u);
        EXPECT_EQ(komi.front(), "0");
        EXPECT_EQ(komi.back(), "9.5");
        Choose(o, IDC_BOARD_SIZE, 0);
        Choose(o, IDC_HANDICAP, 3);
        Choose(o, IDC_KOMI, 13);
        Press(o, wxID_OK);
        return true;
      },
      [&] {
        // Waits until the first Options dialog has left its loop, so the second press goes to New
        // Game when it is on top again.
        if (Open<CNewGameOptionsDialog>() || !Open<CNewGameDialog>()) return false;
        Open<CNewGameDialog>()->CallAfter([] { Press(Open<CNewGameDialog>(), IDC_NEW_GAME_OPTIONS); });
        return true;
      },
      [&] {
        auto* o = Open<CNewGameOptionsDialog>();
        if (!o) return false;
        EXPECT_EQ(Sel(o, IDC_BOARD_SIZE), 0);  // shows what the first visit chose
        EXPECT_EQ(Sel(o, IDC_HANDICAP), 3);
        EXPECT_EQ(Sel(o, IDC_KOMI), 13);
        // Differs from the first visit, so a Cancel that leaked would show up as size 1 or komi 0
        // in the final checks.
        Choose(o, IDC_BOARD_SIZE, 1);
        Choose(o, IDC_KOMI, 0);
        Press(o, wxID_CANCEL);
        return true;
      },
      [&] {
        if (Open<CNewGameOptionsDialog>() || !Open<CNewGameDialog>()) return false;
        // Pressed directly, unlike Options: OK ends a loop and starts none.
        Press(Open<CNewGameDialog>(), wxID_OK);
        return true;
      },
  });
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(dlg.GetBoardSizeIndex(), 0);
  EXPECT_EQ(dlg.GetHandicapIndex(), 3);
  EXPECT_EQ(dlg.GetKomiIndex(), 13);
}

// A value that no item shows (a komi of 10 from a loaded game) comes back
// as it went in instead of as -1; Cancel returns nothing the user chose.
TEST(NewGameOptionsDialog, OkAndCancel) {
  // A chooseKomi of -1 leaves the list alone. The rows cover an unlisted komi kept, an unlisted
  // komi replaced by 7, and a choice of 3 dropped by Cancel so that 11 stays.
  struct Case { int32_t size, handicap, komi; int chooseKomi; bool ok; int32_t wantKomi; } cases[] = {
      {2, 0, 20, -1, true, 20},
      {1, 8, 20, 7, true, 7},
      {0, 4, 11, 3, false, 11},
  };
  for (const auto& c : cases) {
    CNewGameOptionsDialog dlg(nullptr);
    dlg.SetBoardSizeIndex(c.size);
    dlg.SetHandicapIndex(c.handicap);
    dlg.SetKomiIndex(c.komi);
    Script script({[&] {
      auto* o = Open<CNewGameOptionsDialog>();
      if (!o) return false;
      // The list's positions are 0 to 19, so a komi index of 20 selects nothing and reads as -1.
      EXPECT_EQ(Sel(o, IDC_KOMI), c.komi < 20 ? c.komi : -1);
      if (c.chooseKomi >= 0) Choose(o, IDC_KOMI, c.chooseKomi);
      // Chosen in each case, Cancel included: the result must be 1 after OK and the starting
      // handicap after Cancel.
      Choose(o, IDC_HANDICAP, 1);
      Press(o, c.ok ? wxID_OK : wxID_CANCEL);
      return true;
    }});
    EXPECT_EQ(dlg.ShowModal(), c.ok ? wxID_OK : wxID_CANCEL);
    EXPECT_EQ(dlg.GetKomiIndex(), c.wantKomi) << c.komi;
    EXPECT_EQ(dlg.GetHandicapIndex(), c.ok ? 1 : c.handicap) << c.komi;
    EXPECT_EQ(dlg.GetBoardSizeIndex(), c.size) << c.komi;
  }
}

// The value is the button's place in the group (None, Last, All), not the
// order of the control ids.
TEST(GameSettingsDialog, RadioOrderAndOkCancel) {
  // A click of 0 presses no button, so the last row checks that OK alone hands back the starting
  // value. In the Cancel row All is clicked, yet the start value 1 must return.
  struct Case { int32_t start; int click; bool ok; int32_t want; } cases[] = {
      {0, IDC_NUMBERS_ALL, true, MOVE_NUMBERS_ALL},
      {2, IDC_NUMBERS_LAST, true, MOVE_NUMBERS_LAST},
      {1, IDC_NUMBERS_NONE, true, MOVE_NUMBERS_NONE},
      {1, IDC_NUMBERS_ALL, false, MOVE_NUMBERS_LAST},
      {2, 0, true, MOVE_NUMBERS_ALL},
  };
  // In group order, so that ids[i] is the button for value i; the loop below uses this to check
  // that the start value's button alone is set.
  const int ids[3] = {IDC_NUMBERS_NONE, IDC_NUMBERS_LAST, IDC_NUMBERS_ALL};
  for (const auto& c : cases) {
    CGameSettingsDialog dlg(nullptr);
    dlg.SetMoveNumbering(c.start);
    Script script({[&] {
      auto* d = Open<CGameSettingsDialog>();
      if (!d) return false;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Control<wxRadioButton>(d, ids[i])->GetValue(), i == c.start);
      if (c.click) ClickRadio(d, c.click);
      Press(d, c.ok ? wxID_OK : wxID_CANCEL);
      return true;
    }});
    EXPECT_EQ(dlg.ShowModal(), c.ok ? wxID_OK : wxID_CANCEL);
    EXPECT_EQ(dlg.GetMoveNumbering(), c.want) << c.start << " " << c.click;
  }
}

TEST(AboutDialog, ShowsTheVersionAndOpensTheAddress) {
  std::vector<std::string> opened;
  // Takes the place of the real shell, so no browser starts. The lambda holds a reference to a
  // local, which is why the test passes an empty function before it ends.
  SetShellOpen([&](const std::string& a) { opened.push_back(a); return true; });
  CAboutDialog dlg(nullptr);
  Script script({[&] {
    auto* d = Open<CAboutDialog>();
    if (!d) return false;
    std::string text = Control<wxStaticText>(d, IDC_ABOUT_TEXT)->GetLabel().utf8_string();
    // rfind with position 0 tests for a prefix: it can match at the very start or not at all.
    EXPECT_EQ(text.rfind("Velmora Go v1.0.0.1\n", 0), 0u) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(Control<wxButton>(d, IDC_ABOUT_LINK)->GetLabel(), CAboutDialog::WebAddress());
    Press(d, IDC_ABOUT_LINK);
    EXPECT_TRUE(d->IsShown());  // the link leaves the box open
    Press(d, wxID_OK);
    return true;
  }});
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  // Comparing the whole vector also proves that one press opened the address once.
  EXPECT_EQ(opened, (std::vector<std::string>{CAboutDialog::WebAddress()}));
  SetShellOpen({});
}

TEST(HyperLink, VisitedOnlyAfterTheShellOpensIt) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "link");
  auto* link = new CHyperLink(frame, 1, "https://example.org/a");
  frame->Show();
  EXPECT_TRUE(link->GetFont().GetUnderlined());

  std::vector<std::string> opened;
  bool succeed = false;
  // Captures succeed by reference, so changing the variable later changes the outcome of the next
  // click without installing another function. Failed attempts are recorded too.
  SetShellOpen([&](const std::string& a) { opened.push_back(a); return succeed; });
  wxMouseEvent click(wxEVT_LEFT_UP);
  click.SetEventObject(link);
  link->ProcessWindowEvent(click);  // the shell fails: still a fresh link
  EXPECT_FALSE(link->Visited());
  EXPECT_EQ(link->TextColour(), wxColour(0, 0, 255));
  EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));

  succeed = true;
  link->SetAddress("https://example.org/b");
  link->ProcessWindowEvent(click);
  EXPECT_TRUE(link->Visited());
  EXPECT_EQ(link->GetForegroundColour(), wxColour(0x80, 0, 0x80));
  // Both addresses appear, the failed one first: the link did try the shell the first time, and
  // SetAddress took effect for the second click.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));
  SetShellOpen({});
  frame->Destroy();
}

TEST(InitEngineDialog, ShownOverTheMainWindowAndClosedWithIt) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
  frame->Show();
  frame->Disable();
  // The weak reference turns null when the window is deleted, which lets the test watch for that;
  // a plain pointer would dangle.
  wxWeakRef<CInitEngineDialog> notice = new CInitEngineDialog(frame);
  EXPECT_TRUE(notice->IsShown());
  // Shown by its constructor without a modal loop, so the caller's code goes on running while the
  // notice is up.
  EXPECT_FALSE(notice->IsModal());
  EXPECT_EQ(notice->GetTitle(), "Velmora Go");
  bool found = false;
  for (wxWindow* child : notice->GetChildren())
    if (auto* t = dynamic_cast<wxStaticText*>(child)) found |= t->GetLabel() == "Initializing engine ...";
  EXPECT_TRUE(found);
  notice->Close();
  // The test disabled the frame itself; closing the notice must enable it at once, before the
  // notice is deleted.
  EXPECT_TRUE(frame->IsEnabled());
  // Destroyed at the next idle time.
  EXPECT_TRUE(test_support::WaitUntil([&] { return !notice; }));
  frame->Destroy();
}

}  // namespace
