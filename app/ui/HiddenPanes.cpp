/*
 * Builds panes and dialogs from wxWidgets controls and carries values between those controls and
 * plain structs. The comment pane and the logo view enter themselves in the application object
 * when made and take themselves out when destroyed; print commands from both, and keys from the
 * logo, go on to the board view found through that object. The dialogs look their controls up by
 * numeric id or list position, fill them in TransferDataToWindow and read them back in
 * TransferDataFromWindow, so the caller's values must be set before the dialog is shown. The
 * players dialog edits a working copy, which the time-control dialog it opens also feeds, and that
 * copy reaches the caller only on OK.
 */
#include "app/ui/HiddenPanes.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/core/GameController.h"
#include "app/ui/ZentarApp.h"
#include "app/ui/ZentarView.h"
#include "platform/wx/canvas_image.h"
#include "res/resource.h"

namespace {

// 0x00BBGGRR, palette-relative or not.
wxColour FromColorref(uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

constexpr uint32_t kLogoBitmap = 230;

}  // namespace

// With no application object or no board view the command is dropped, not kept for later.
void ForwardCommandToBoardView(uint32_t command) {
  CZentarApp* app = CZentarApp::Get();
  if (app == nullptr || app->m_pBoardView == nullptr) return;
  app->m_pBoardView->SetFocus();
  app->SendToMainWindow(command);
}

void PostKeyToBoardView(const wxKeyEvent& event) {
  CZentarApp* app = CZentarApp::Get();
  if (app == nullptr || app->m_pBoardView == nullptr) return;
  CZentarView* view = app->m_pBoardView;
  view->SetFocus();
  // The original event lives only as long as its handler, while the queue delivers later, so a
  // heap copy is needed. QueueEvent takes ownership of it; it must not be deleted or touched
  // afterwards.
  auto* key = static_cast<wxKeyEvent*>(event.Clone());
  // The copy still names the window that first received the key; handlers in the board view should
  // find their own window as the source.
  key->SetEventObject(view);
  view->GetEventHandler()->QueueEvent(key);
}

// ---- the comment pane -------------------------------------------------------

long CComment::PreCreateWindow() { return wxTE_MULTILINE | wxTE_NOHIDESEL | wxVSCROLL | wxBORDER_SIMPLE; }

// PreCreateWindow is static because its style is needed for the base constructor, before this
// object exists. The text handler runs for SetValue as well as for typing; code that fills the
// pane without reporting an edit has to use ChangeValue.
CComment::CComment(wxWindow* parent) : wxTextCtrl(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, PreCreateWindow()) {
  if (CZentarApp* app = CZentarApp::Get()) app->m_pComment = this;
  ApplyColours();
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnUpdate(); });
  OnCommand(CMD_FILE_PRINT_PREVIEW, [] { ForwardCommandToBoardView(CMD_FILE_PRINT_PREVIEW); });
  OnCommand(CMD_FILE_PRINT, [] { ForwardCommandToBoardView(CMD_FILE_PRINT); });
}

// The entry is cleared only while it still points here. A pane made later may have replaced it,
// and that one must stay registered.
CComment::~CComment() {
  CZentarApp* app = CZentarApp::Get();
  if (app && app->m_pComment == this) app->m_pComment = nullptr;
}

// Reads the colours at the moment of the call. Without a document the default colours stay, and a
// later change in the document shows only after another call.
void CComment::ApplyColours() {
  CZentarApp* app = CZentarApp::Get();
  if (app == nullptr || app->m_pDoc == nullptr) return;
  // The lowest byte is red: 0x00FF8000 becomes red 0, green 128, blue 255.
  SetForegroundColour(FromColorref(app->m_pDoc->m_crText));
  SetBackgroundColour(FromColorref(app->m_pDoc->m_crBackground));
}

// Runs at each change and hands over the whole text as UTF-8, not the difference, together with
// the pending comment.
void CComment::OnUpdate() {
  CZentarApp* app = CZentarApp::Get();
  if (app == nullptr || app->m_pDoc == nullptr) return;
  ApplyCommentEdit(app->m_pDoc->Game(), GetValue().utf8_string(), m_strPending);
}

// ---- the file dialog --------------------------------------------------------

CCustomFileDialog::CCustomFileDialog(bool open, wxWindow* parent, const std::string& name,
                                     const std::string& wildcard, const std::string& folder)
    : platform::FileDialog(parent, open ? "Open" : "Save As", folder, name, wildcard, open) {}

void CCustomFileDialog::OnInitDialog() {
  // The last pair of the wildcard ("All files") goes.
  std::string w = Wildcard();
  // A wildcard is a row of "description|pattern" pairs, so one pair has one bar and two pairs have
  // three. Below three bars there is a single pair, which is kept so that the dialog still has a
  // file type.
  size_t bars = 0;
  for (char c : w) bars += c == '|';
  if (bars < 3) return;
  size_t cut = w.size();
  // Each search starts just before the bar found last, or it would find the same one again. In
  // "Games|*.sgf|All files|*.*" the bars found are at 21 and then 11, and cutting at 11 leaves
  // "Games|*.sgf".
  for (int i = 0; i < 2; ++i) cut = w.rfind('|', cut - 1);
  w.resize(cut);
  SetWildcard(w);
}

void CCustomFileDialog::OnTypeChange() {
  if (IsOpen()) {
    SetFileName("");
    return;
  }
  SetFileName(RenameForFilter(FileName(), FilterIndex(), res::String(238)));
}

// ---- time control -----------------------------------------------------------

namespace {

// These ids must stay consecutive and in this order: an id minus kBlackMain is the position in
// m_lists, so 1064 gives 2, the white main time.
constexpr int kBlackMain = 1062, kBlackCountdown = 1063, kWhiteMain = 1064, kWhiteCountdown = 1065;

// The position of an entry is the value exchanged with the caller: 2 means "30 minutes". Adding or
// moving an entry changes the meaning of the indexes and of what CountdownListEnabled is given.
wxArrayString MainTimeItems() {
  wxArrayString a;
  for (const char* s : {"No time limit", "60 minutes", "30 minutes", "20 minutes", "10 minutes", "Count-down only"}) a.Add(s);
  return a;
}
wxArrayString CountdownItems() {
  wxArrayString a;
  for (const char* s : {"60 seconds", "30 seconds", "20 seconds", "10 seconds"}) a.Add(s);
  return a;
}

}  // namespace

CTimeControlDialog::CTimeControlDialog(wxWindow* parent) : wxDialog(parent, 267, "Time Control") {
  auto* grid = new wxFlexGridSizer(3, 8, 8);
  grid->Add(new wxStaticText(this, wxID_ANY, ""));
  grid->Add(new wxStaticText(this, wxID_ANY, "Main time"));
  grid->Add(new wxStaticText(this, wxID_ANY, "Count-down"));
  const int ids[2][2] = {{kBlackMain, kBlackCountdown}, {kWhiteMain, kWhiteCountdown}};
  for (int colour = 0; colour < 2; ++colour) {
    grid->Add(new wxStaticText(this, wxID_ANY, colour == 0 ? "Black" : "White"), 0, wxALIGN_CENTER_VERTICAL);
    auto* main = new wxChoice(this, ids[colour][0], wxDefaultPosition, wxDefaultSize, MainTimeItems());
    auto* countdown = new wxChoice(this, ids[colour][1], wxDefaultPosition, wxDefaultSize, CountdownItems());
    grid->Add(main);
    grid->Add(countdown);
    m_lists[ids[colour][0] - kBlackMain] = main;
    m_lists[ids[colour][1] - kBlackMain] = countdown;
    // Only the main-time lists need a handler, as each count-down list is enabled or disabled by
    // the main time of its colour alone.
    main->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateCountdownLists(); });
  }
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 0, wxALL, 12);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);
}

bool CTimeControlDialog::TransferDataToWindow() {
  const int32_t values[4] = {m_indexes.black_main, m_indexes.black_countdown, m_indexes.white_main,
                             m_indexes.white_countdown};
  for (int i = 0; i < 4; ++i) {
    const int32_t v = values[i];
    // An index outside the list shows as no selection. The main time has six entries, so 5 picks
    // "Count-down only" while 6 or -1 picks nothing.
    m_lists[i]->SetSelection(v >= 0 && v < static_cast<int32_t>(m_lists[i]->GetCount()) ? v : wxNOT_FOUND);
  }
  // SetSelection sends no choice event, so the handlers bound in the constructor have not run and
  // the enabled states must be set here.
  UpdateCountdownLists();
  return true;
}

// Disabled lists are read too, so a count-down choice survives while its list is closed. A list
// with no selection gives -1, the same as an unset index.
bool CTimeControlDialog::TransferDataFromWindow() {
  m_indexes.black_main = m_lists[0]->GetSelection();
  m_indexes.black_countdown = m_lists[1]->GetSelection();
  m_indexes.white_main = m_lists[2]->GetSelection();
  m_indexes.white_countdown = m_lists[3]->GetSelection();
  return true;
}

void CTimeControlDialog::UpdateCountdownLists() {
  m_lists[1]->Enable(CountdownListEnabled(m_lists[0]->GetSelection()));
  m_lists[3]->Enable(CountdownListEnabled(m_lists[2]->GetSelection()));
}

// ---- players ----------------------------------------------------------------

namespace {

constexpr int kBlackName = 1002, kWhiteName = 1004, kHandicap = 1006, kKomi = 1011;
constexpr int kBlackLevel = 196, kWhiteLevel = 197, kCheck = 125;
constexpr int kNetwork = 1007, kLocal = 1008, kNoHandicapRadio = 1009, kHandicapRadio = 1010;
constexpr int kBlackHuman = 134, kWhiteHuman = 135, kBlackComputer = 1093, kWhiteComputer = 1094;
// The ids run downwards: 278 is Black, 277 White, 276 Either. FirstPlayerRadio's result is used
// directly as one of these ids, so the two must agree.
constexpr int kFirst0 = 278, kFirst1 = 277, kFirst2 = 276, kTimeButton = 1060;
constexpr int kNameChars = 20;

}  // namespace

// Only lays out the controls and binds their handlers; the values arrive in TransferDataToWindow.
CPlayersDialog::CPlayersDialog(wxWindow* parent, int32_t doc_flags, int32_t game_flags)
    : wxDialog(parent, 173, "Players"), m_nDocFlags(doc_flags), m_nGameFlags(game_flags) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto row = [&](std::initializer_list<wxWindow*> items) {
    auto* r = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* w : items) r->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    top->Add(r, 0, wxLEFT | wxRIGHT | wxTOP, 10);
  };
  // wxRB_GROUP starts a group that the radio buttons created after it join, so creation order
  // matters. A braced list is evaluated from left to right, which guarantees that order here and
  // in the rows below.
  row({new wxRadioButton(this, kNetwork, "Network game", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
       new wxRadioButton(this, kLocal, "On this computer")});
  wxArrayString levels;
  for (const char* s : {"1", "2", "3", "4", "5"}) levels.Add(s);
  const char* colour_names[2] = {"Black", "White"};
  const int humans[2] = {kBlackHuman, kWhiteHuman}, computers[2] = {kBlackComputer, kWhiteComputer};
  const int names[2] = {kBlackName, kWhiteName}, level_ids[2] = {kBlackLevel, kWhiteLevel};
  for (int c = 0; c < 2; ++c) {
    auto* name = new wxTextCtrl(this, names[c], "", wxDefaultPosition, wxSize(160, -1));
    name->SetMaxLength(kNameChars);
    // The id is captured by value, since the names array is gone by the time the handler runs.
    name->Bind(wxEVT_TEXT, [this, id = names[c]](wxCommandEvent&) { OnName(id); });
    row({new wxStaticText(this, wxID_ANY, colour_names[c]),
         new wxRadioButton(this, humans[c], "Human", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
         new wxRadioButton(this, computers[c], "Computer"), name,
         new wxStaticText(this, wxID_ANY, "Level"),
         new wxChoice(this, level_ids[c], wxDefaultPosition, wxDefaultSize, levels)});
    // The handlers number the colours 1 for black and 2 for white, while the arrays here count
    // from 0.
    Bind(wxEVT_RADIOBUTTON, [this, c](wxCommandEvent&) { OnHumanRadio(c + 1); }, humans[c]);
    Bind(wxEVT_RADIOBUTTON, [this, c](wxCommandEvent&) { OnComputerRadio(c + 1); }, computers[c]);
  }
  wxArrayString handicaps, komis;
  handicaps.Add("None");
  // There is no entry for one stone, so the stored handicap is a list position and not a number of
  // stones: 0 is "None", 1 is "2 stones" and 8 is "9 stones".
  for (int h = 2; h <= 9; ++h) handicaps.Add(wxString::Format("%d stones", h));
  for (const char* k : {"0.5", "5.5", "6.5", "7.5"}) komis.Add(k);
  row({new wxRadioButton(this, kNoHandicapRadio, "Even game", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
       new wxRadioButton(this, kHandicapRadio, "Handicap"),
       new wxChoice(this, kHandicap, wxDefaultPosition, wxDefaultSize, handicaps),
       new wxStaticText(this, wxID_ANY, "Komi"), new wxChoice(this, kKomi, wxDefaultPosition, wxDefaultSize, komis)});
  row({new wxStaticText(this, wxID_ANY, "First move"),
       new wxRadioButton(this, kFirst0, "Black", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
       new wxRadioButton(this, kFirst1, "White"), new wxRadioButton(this, kFirst2, "Either")});
  row({new wxCheckBox(this, kCheck, "Show the clock"), new wxButton(this, kTimeButton, "Time Control...")});
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);

  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnNetworkRadio(true); }, kNetwork);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnNetworkRadio(false); }, kLocal);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnHandicap(); }, kHandicap);
  // Shows "None" but leaves m_work.handicap alone, so that the Handicap radio can bring the old
  // choice back. With 3 set by the caller, Even game shows position 0 and Handicap then shows
  // position 3, "4 stones", again.
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
    static_cast<wxChoice*>(FindWindow(kHandicap))->SetSelection(0);
    EnableId(kHandicap, false);
  }, kNoHandicapRadio);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
    static_cast<wxChoice*>(FindWindow(kHandicap))->SetSelection(m_work.handicap);
    EnableId(kHandicap, true);
  }, kHandicapRadio);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTimeControl(); }, kTimeButton);
}

// An id with no control, or with one that is not a radio button, counts as not selected.
bool CPlayersDialog::Selected(int id) const {
  auto* b = dynamic_cast<wxRadioButton*>(FindWindow(id));
  return b && b->GetValue();
}
// Clears the other buttons of the group but sends no event, so callers must adjust the dependent
// controls themselves.
void CPlayersDialog::Select(int id) {
  if (auto* b = dynamic_cast<wxRadioButton*>(FindWindow(id))) b->SetValue(true);
}
void CPlayersDialog::EnableId(int id, bool on) {
  if (wxWindow* w = FindWindow(id)) w->Enable(on);
}

// A human's name can be edited, except white's in a network game; a computer's level can be chosen
// only while that colour has no count-down. White as a computer with a count-down of 30 therefore
// has both its name and its level closed.
void CPlayersDialog::ShowColour(int colour, bool computer) {
  const int i = colour - 1;
  Select(computer ? (i ? kWhiteComputer : kBlackComputer) : (i ? kWhiteHuman : kBlackHuman));
  EnableId(i ? kWhiteName : kBlackName, !computer && !(i == 1 && Selected(kNetwork)));
  EnableId(i ? kWhiteLevel : kBlackLevel, computer && m_work.times.countdown[i] == 0);
}

bool CPlayersDialog::TransferDataToWindow() {
  // Starts from the caller's values at each call, dropping edits left from an earlier showing that
  // was cancelled.
  m_work = m_values;
  // ChangeValue sends no text event, so OnName does not run and the length limit is not worked out
  // again for these names.
  static_cast<wxTextCtrl*>(FindWindow(kBlackName))->ChangeValue(wxString::FromUTF8(m_work.blackName));
  static_cast<wxTextCtrl*>(FindWindow(kWhiteName))->ChangeValue(wxString::FromUTF8(m_work.whiteName));
  auto set_choice = [this](int id, int32_t v) {
    auto* c = static_cast<wxChoice*>(FindWindow(id));
    c->SetSelection(v >= 0 && v < static_cast<int32_t>(c->GetCount()) ? v : wxNOT_FOUND);
  };
  set_choice(kHandicap, m_work.handicap);
  set_choice(kKomi, m_work.komi);
  set_choice(kBlackLevel, m_work.blackLevel);
  set_choice(kWhiteLevel, m_work.whiteLevel);
  static_cast<wxCheckBox*>(FindWindow(kCheck))->SetValue(m_work.check != 0);
  if (!(m_nDocFlags & DF_NETWORK_AVAILABLE)) {
    EnableId(kNetwork, false);
    EnableId(kLocal, false);
  }
  Select(static_cast<int>(FirstPlayerRadio(m_work.firstPlayer)));
  Select(kHandicapRadio);
  // In a running network game both players are human and their names, types' computer buttons and
  // levels are locked, along with the choice of network or local play. Handicap, komi and first
  // move are left as they are.
  if (m_nGameFlags & GF_NETWORK) {
    Select(kNetwork);
    for (int id : {kNetwork, kLocal, kBlackName, kWhiteName, kBlackComputer, kWhiteComputer, kBlackLevel, kWhiteLevel})
      EnableId(id, false);
    Select(kBlackHuman);
    Select(kWhiteHuman);
  } else {
    // Must come before ShowColour, which reads the network radio: with that one still selected,
    // white's name would stay closed.
    Select(kLocal);
    ShowColour(1, m_work.blackType != 0);
    ShowColour(2, m_work.whiteType != 0);
  }
  return true;
}

// Choosing the network shows both sides as human without changing the types in m_work. Going back
// to local play restores them: a white type of 1 shows as Computer again.
void CPlayersDialog::OnNetworkRadio(bool network) {
  if (network) {
    Select(kBlackHuman);
    Select(kWhiteHuman);
    EnableId(kBlackComputer, false);
    EnableId(kWhiteComputer, false);
    EnableId(kWhiteName, false);
    EnableId(kBlackName, true);
    EnableId(kBlackLevel, false);
    EnableId(kWhiteLevel, false);
  } else {
    EnableId(kBlackComputer, true);
    EnableId(kWhiteComputer, true);
    ShowColour(1, m_work.blackType != 0);
    ShowColour(2, m_work.whiteType != 0);
  }
}

// The type is stored at once, because OnNetworkRadio and UpdateLevelLists take it from m_work and
// not from the radio buttons.
void CPlayersDialog::OnHumanRadio(int colour) {
  (colour == 1 ? m_work.blackType : m_work.whiteType) = 0;
  if (colour == 1) EnableId(kBlackName, true);
  else EnableId(kWhiteName, !Selected(kNetwork));
  EnableId(colour == 1 ? kBlackLevel : kWhiteLevel, false);
}

void CPlayersDialog::OnComputerRadio(int colour) {
  (colour == 1 ? m_work.blackType : m_work.whiteType) = 1;
  EnableId(colour == 1 ? kBlackName : kWhiteName, false);
  EnableId(colour == 1 ? kBlackLevel : kWhiteLevel, m_work.times.countdown[colour - 1] == 0);
}

// A handicap picked from the list locks both radio buttons on Handicap until the list is back at
// "None".
void CPlayersDialog::OnHandicap() {
  const int sel = static_cast<wxChoice*>(FindWindow(kHandicap))->GetSelection();
  if (sel > 0) {
    m_work.handicap = sel;
    EnableId(kNoHandicapRadio, false);
    EnableId(kHandicapRadio, false);
    Select(kHandicapRadio);
  } else {
    // No selection, -1, frees the radio buttons but keeps the stored handicap.
    if (sel == 0) m_work.handicap = 0;
    EnableId(kNoHandicapRadio, true);
    EnableId(kHandicapRadio, true);
  }
}

// The limit follows the text: its length in characters and its width in pixels in the field's own
// font are worked out at each edit, and the result replaces the starting limit of 20.
void CPlayersDialog::OnName(int id) {
  auto* edit = static_cast<wxTextCtrl*>(FindWindow(id));
  const wxString text = edit->GetValue();
  int width = 0, height = 0;
  edit->GetTextExtent(text, &width, &height);
  edit->SetMaxLength(static_cast<unsigned long>(NameEditLimit(static_cast<int32_t>(text.length()), width)));
}

void CPlayersDialog::OnTimeControl() {
  CTimeControlDialog dlg(this);
  dlg.m_indexes = ToTimeIndexes(m_work.times);
  // When the hook answers, the window is not shown and wxWidgets does not run the dialog's
  // transfers, so the hook is expected to set dlg.m_indexes directly.
  const bool ok = m_runTimeControl ? m_runTimeControl(dlg) : dlg.ShowModal() == wxID_OK;
  if (!ok) return;
  // Goes into the working copy only, so cancelling the players dialog afterwards discards the new
  // times as well.
  m_work.times = FromTimeIndexes(dlg.m_indexes);
  UpdateLevelLists();
}

// Needed after new times, since a count-down closes the level list of its colour. The level
// selected in a closed list is kept.
void CPlayersDialog::UpdateLevelLists() {
  EnableId(kBlackLevel, m_work.blackType != 0 && m_work.times.countdown[0] == 0);
  EnableId(kWhiteLevel, m_work.whiteType != 0 && m_work.times.countdown[1] == 0);
}

// Reads closed controls as well as open ones; a list with no selection gives -1.
bool CPlayersDialog::TransferDataFromWindow() {
  m_work.flags = PlayersOptionFlags(m_work.flags, Selected(kNetwork), Selected(kNoHandicapRadio));
  m_work.blackType = Selected(kBlackHuman) ? 0 : 1;
  m_work.whiteType = Selected(kWhiteHuman) ? 0 : 1;
  m_work.firstPlayer = FirstPlayerChoice(Selected(kFirst0), Selected(kFirst1));
  m_work.blackName = static_cast<wxTextCtrl*>(FindWindow(kBlackName))->GetValue().utf8_string();
  m_work.whiteName = static_cast<wxTextCtrl*>(FindWindow(kWhiteName))->GetValue().utf8_string();
  m_work.handicap = static_cast<wxChoice*>(FindWindow(kHandicap))->GetSelection();
  m_work.komi = static_cast<wxChoice*>(FindWindow(kKomi))->GetSelection();
  m_work.blackLevel = static_cast<wxChoice*>(FindWindow(kBlackLevel))->GetSelection();
  m_work.whiteLevel = static_cast<wxChoice*>(FindWindow(kWhiteLevel))->GetSelection();
  m_work.check = static_cast<wxCheckBox*>(FindWindow(kCheck))->GetValue() ? 1 : 0;
  // Copied last and as a whole. The times and the extra strings have no control here and come
  // through from the working copy.
  m_values = m_work;
  return true;
}

// ---- the logo view ----------------------------------------------------------

CSmallLogoWindow::CSmallLogoWindow(wxWindow* parent) : wxWindow(parent, wxID_ANY) {
  if (CZentarApp* app = CZentarApp::Get()) app->m_pLogoWnd = this;
  try {
    m_logo.LoadFromResource(kLogoBitmap);
  } catch (const ResourceError&) {
    // The resources hold no logo: the view shows its black ground only.
  }
  // wxAutoBufferedPaintDC requires this style. It also stops the system from erasing the ground
  // first, so the paint handler has to fill the whole window itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    OnDraw(dc);
  });
  Bind(wxEVT_KEY_DOWN, [](wxKeyEvent& e) {
    PostKeyToBoardView(e);
    // Lets the normal handling of the key go on here after its copy has been queued for the board
    // view.
    e.Skip();
  });
  OnCommand(CMD_FILE_PRINT_PREVIEW, [] { ForwardCommandToBoardView(CMD_FILE_PRINT_PREVIEW); });
  OnCommand(CMD_FILE_PRINT, [] { ForwardCommandToBoardView(CMD_FILE_PRINT); });
}

// As with the comment pane, a logo window registered later keeps its entry.
CSmallLogoWindow::~CSmallLogoWindow() {
  CZentarApp* app = CZentarApp::Get();
  if (app && app->m_pLogoWnd == this) app->m_pLogoWnd = nullptr;
}

void CSmallLogoWindow::OnDraw(wxDC& dc) {
  if (!m_logo.IsLoaded()) return;
  const wxSize size = GetClientSize();
  const wxBitmap picture(platform::CanvasToImage(m_logo.Picture()));
  // Centres the logo: 120 pixels in a width of 200 start at 40. In a width of 100 they start at
  // -10, which cuts off both sides equally.
  dc.DrawBitmap(picture, (size.x - m_logo.Width()) / 2, (size.y - m_logo.Height()) / 2);
}

// ---- template 107 -----------------------------------------------------------

CTemplate107Dialog::CTemplate107Dialog(wxWindow* parent) : wxDialog(parent, 107, "Velmora Go") {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // No handlers are bound: wxDialog itself closes on OK and Cancel and returns the button's id.
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
}
