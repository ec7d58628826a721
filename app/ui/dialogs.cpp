/*
 * Builds the program's wxWidgets dialogs and carries values between them and their callers. New
 * Game, its options and Game Settings are given values first, show them when wx calls
 * TransferDataToWindow, and store the edits in TransferDataFromWindow on OK, so Cancel leaves the
 * given values alone. The options sheet instead hands its page's values to a function from its
 * caller, on Apply as well as OK, so Cancel does not take back what was already applied. The
 * engine notice is modeless: it shows itself from its constructor and lives until Close. Controls
 * belong to their wx parents, so the pointers kept to them are never deleted here.
 */
#include "app/ui/dialogs.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/notebook.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "platform/core/bmp8.h"
#include "app/core/file_version_reader.h"
#include "app/ui/hyperlink.h"
#include "res/resource.h"

namespace {

wxArrayString ToArray(const std::vector<std::string>& items) {
  wxArrayString out;
  for (const auto& s : items) out.Add(wxString::FromUTF8(s));
  return out;
}

wxChoice* MakeList(wxWindow* parent, int id, const std::vector<std::string>& items) {
  return new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, ToArray(items));
}

// A drop-down list that also reports when its list closes.
wxComboBox* MakePlayerList(wxWindow* parent, int id) {
  // Read-only, so the text cannot be typed over and the selection index alone says which player is
  // chosen.
  return new wxComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, ToArray(PlayerItems()),
                        wxCB_READONLY | wxCB_DROPDOWN);
}

int32_t Selection(const wxComboBox* list) { return list->GetSelection(); }

void Select(wxComboBox* list, int32_t index) {
  // An index outside the list clears the selection instead of reaching wx, which asserts on it:
  // with 4 items, 3 selects the last one, while 4 and -1 both show nothing.
  list->SetSelection(index >= 0 && unsigned(index) < list->GetCount() ? index : wxNOT_FOUND);
}

// The main window's icon, else the program's icon file; transparent where
// the picture holds the transparent index.
wxIcon ProgramIcon(wxWindow* parent) {
  // The parent may be null or a child control, so the search goes up to its top-level window; the
  // cast gives null when that window cannot carry an icon.
  auto* owner = parent ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(parent)) : nullptr;
  if (owner && owner->GetIcon().IsOk()) return owner->GetIcon();
  Canvas8 pic;
  std::string error;
  // An unreadable file yields an empty icon rather than an error; the caller tests IsOk and leaves
  // the picture out.
  if (!read_bmp8(icon_file_name(IDI_MAINFRAME), pic, error)) return {};
  wxImage image(pic.width(), pic.height());
  // The image needs an alpha channel before SetAlpha may be called on it.
  image.InitAlpha();
  for (int32_t y = 0; y < pic.height(); ++y) {
    for (int32_t x = 0; x < pic.width(); ++x) {
      uint8_t index = pic.at(x, y);
      const PaletteEntry& c = pic.colours()[index];
      image.SetRGB(x, y, c.r, c.g, c.b);
      image.SetAlpha(x, y, index == kTransparentIndex ? 0 : 255);
    }
  }
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

// A list's index, -1 when nothing is selected.
int32_t Selection(const wxChoice* list) { return list->GetSelection(); }

void Select(wxChoice* list, int32_t index) {
  list->SetSelection(index >= 0 && unsigned(index) < list->GetCount() ? index : wxNOT_FOUND);
}

// OK (default) and Cancel in a row at the bottom.
wxSizer* ButtonRow(wxDialog* dlg) {
  auto* row = new wxStdDialogButtonSizer();
  auto* ok = new wxButton(dlg, wxID_OK, "OK");
  ok->SetDefault();
  row->AddButton(ok);
  row->AddButton(new wxButton(dlg, wxID_CANCEL, "Cancel"));
  // Realize puts the buttons in the platform's usual order and spacing, so it has to follow the
  // last AddButton.
  row->Realize();
  return row;
}

// Lays the dialog out and gives it at least its template's size.
void Finish(wxDialog* dlg, wxSizer* top, int widthDu, int heightDu) {
  // Call this after the last control is added, since the fitting size is measured from the sizer's
  // contents. The template size is in dialog units, which scale with the dialog's font. The larger
  // value wins on each axis: a template of 300 x 150 pixels and contents needing 340 x 120 give
  // 340 x 150.
  dlg->SetSizer(top);
  wxSize templ = dlg->ConvertDialogToPixels(wxSize(widthDu, heightDu));
  wxSize fit = top->ComputeFittingClientSize(dlg);
  wxSize size(std::max(templ.x, fit.x), std::max(templ.y, fit.y));
  dlg->SetMinClientSize(size);
  dlg->SetClientSize(size);
  // Centring uses the dialog's size, so it comes after the size is set.
  dlg->CentreOnParent();
}

// Wide enough for the group's own label, which the box sizer does not count.
void FitLabel(wxStaticBoxSizer* group) {
  wxStaticBox* box = group->GetStaticBox();
  // The label is measured without its '&' mnemonic mark, and the extra 24 is scaled to the
  // display's DPI to leave room for the box's edges.
  int labelWidth = box->GetTextExtent(box->GetLabelText()).x + box->FromDIP(24);
  // A height of -1 leaves the height to the sizer; only the width is given a minimum.
  group->SetMinSize(wxSize(labelWidth, -1));
}

// Index of the button that is on, or -1.
int32_t CheckedIndex(wxRadioButton* const* buttons, int count) {
  for (int i = 0; i < count; ++i)
    if (buttons[i]->GetValue()) return i;
  // Reached when no button is on; callers store it like an index, so -1 can end up as the
  // setting's value.
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// New Game
// ---------------------------------------------------------------------------
CNewGameDialog::CNewGameDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "New Game", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  // The constructor only builds controls and binds events. The values appear later, when ShowModal
  // has wx call TransferDataToWindow.
  SetId(IDD_NEW_GAME);
  auto* players = new wxFlexGridSizer(2, wxSize(8, 6));
  players->Add(new wxStaticText(this, wxID_ANY, "&Black"), 0, wxALIGN_CENTRE_VERTICAL);
  m_black = MakePlayerList(this, IDC_BLACK_PLAYER);
  players->Add(m_black, 1, wxEXPAND);
  players->Add(new wxStaticText(this, wxID_ANY, "&White"), 0, wxALIGN_CENTRE_VERTICAL);
  m_white = MakePlayerList(this, IDC_WHITE_PLAYER);
  players->Add(m_white, 1, wxEXPAND);
  players->AddGrowableCol(1);

  auto* levelSizer = new wxStaticBoxSizer(wxHORIZONTAL, this, "&Level");
  m_levelGroup = levelSizer->GetStaticBox();
  FitLabel(levelSizer);
  m_levelGroup->SetId(IDC_LEVEL_GROUP);
  for (int i = 0; i < 5; ++i) {
    // The level ids must be consecutive, as each is computed from the first. The stored level
    // counts from 0 while the label counts from 1, so level 2 is the button "3". wxRB_GROUP on the
    // first button alone makes the five exclude one another.
    m_levels[i] = new wxRadioButton(m_levelGroup, IDC_LEVEL_1 + i, wxString::Format("%d", i + 1),
                                    wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    levelSizer->Add(m_levels[i], 0, wxALL, 3);
    // A click means the buttons now show a real choice, so ReadControls may take the level from
    // them again.
    m_levels[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_levelShownUnset = false; });
  }

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(players, 0, wxEXPAND);
  left->Add(levelSizer, 0, wxEXPAND | wxTOP, 8);

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND | wxBOTTOM, 4);
  auto* options = new wxButton(this, IDC_NEW_GAME_OPTIONS, "&Options");
  buttons->Add(options, 0, wxEXPAND);
  // Keys reach the controls in the template's order: Options before OK.
  options->MoveBeforeInTabOrder(ok);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(left, 1, wxEXPAND | wxALL, 8);
  top->Add(buttons, 0, wxALL, 8);
  Finish(this, top, 207, 83);

  // A change or a close-up of a list runs the rule for that list.
  for (auto type : {wxEVT_COMBOBOX, wxEVT_COMBOBOX_CLOSEUP}) {
    // The close-up event also arrives when the list closes on the item it already showed, so the
    // rule runs for a player picked again, not just for a changed one.
    m_black->Bind(type, [this](wxCommandEvent&) { OnPlayerList(PlayerListEvent::BlackChanged); });
    m_white->Bind(type, [this](wxCommandEvent&) { OnPlayerList(PlayerListEvent::WhiteChanged); });
  }
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOptions(); }, IDC_NEW_GAME_OPTIONS);
}

// Copies the lists and the level into m_work. While m_levelShownUnset is set the buttons do not
// stand for the stored level, so it is kept: a level of 7 stays 7 until a button is clicked.
void CNewGameDialog::ReadControls() {
  m_work.blackPlayer = Selection(m_black);
  m_work.whitePlayer = Selection(m_white);
  if (!m_levelShownUnset) m_work.level = CheckedIndex(m_levels, 5);
}

void CNewGameDialog::WriteControls() {
  Select(m_black, m_work.blackPlayer);
  Select(m_white, m_work.whitePlayer);
  // Levels 0 to 4 have a button. For others no button is set and the flag is raised, which also
  // keeps the array index in range.
  m_levelShownUnset = m_work.level < 0 || m_work.level > 4;
  if (!m_levelShownUnset) m_levels[m_work.level]->SetValue(true);
  bool enable = LevelChoiceEnabled(m_work);
  m_levelGroup->Enable(enable);
  // A disabled button keeps its mark, so ReadControls still gets the level while the choice is
  // greyed out.
  for (auto* b : m_levels) b->Enable(enable);
}

// The order matters: the controls are read first so that the rule sees what the user just picked,
// and written last so that its corrections show. Selecting items from code sends no wx command
// event, so writing the lists does not call this again.
void CNewGameDialog::OnPlayerList(PlayerListEvent event) {
  ReadControls();
  ApplyPlayerChoiceRule(m_work, event);
  WriteControls();
}

bool CNewGameDialog::TransferDataToWindow() {
  // Editing happens on a copy. m_values changes only when OK is confirmed, so cancelling drops the
  // edits, including those made in the options dialog.
  m_work = m_values;
  WriteControls();
  return true;
}

bool CNewGameDialog::TransferDataFromWindow() {
  // The rule runs once more with the Confirmed event before the result is stored, so m_values
  // receives the choice as the rule leaves it. Returning true lets wx close the dialog.
  OnPlayerList(PlayerListEvent::Confirmed);
  m_values = m_work;
  return true;
}

// Opens the options on top of New Game and exchanges values with m_work, not m_values: accepted
// options still depend on OK in the New Game dialog. Cancel in the options returns before anything
// is copied. The setters must run before ShowModal, which is when the lists are filled from them.
void CNewGameDialog::OnOptions() {
  CNewGameOptionsDialog options(this);
  options.SetBoardSizeIndex(m_work.boardSizeIndex);
  options.SetHandicapIndex(OptionsHandicapIndex(m_work.handicapIndex));
  options.SetKomiIndex(m_work.komiIndex);
  if (options.ShowModal() != wxID_OK) return;
  m_work.boardSizeIndex = options.GetBoardSizeIndex();
  m_work.handicapIndex = options.GetHandicapIndex();
  m_work.komiIndex = options.GetKomiIndex();
}

// ---------------------------------------------------------------------------
// New Game Options
// ---------------------------------------------------------------------------
CNewGameOptionsDialog::CNewGameOptionsDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "New Game Options") {
  // The three lists hold item indices, not sizes, stones or points; the caller does the
  // translating.
  SetId(IDD_NEW_GAME_OPTIONS);
  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  auto add = [&](const char* label, int id, const std::vector<std::string>& items) {
    grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTRE_VERTICAL);
    wxChoice* list = MakeList(this, id, items);
    grid->Add(list, 1, wxEXPAND);
    return list;
  };
  m_boardSizeList = add("&Board Size:", IDC_BOARD_SIZE, BoardSizeItems());
  m_handicapList = add("&Handicap:", IDC_HANDICAP, HandicapItems());
  m_komiList = add("&Komi:", IDC_KOMI, KomiItems());
  grid->AddGrowableCol(1);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 1, wxEXPAND | wxALL, 8);
  top->Add(ButtonRow(this), 0, wxEXPAND | wxALL, 8);
  Finish(this, top, 173, 68);
}

bool CNewGameOptionsDialog::TransferDataToWindow() {
  // A value with no matching item leaves its list blank, which TransferDataFromWindow recognises
  // later.
  Select(m_boardSizeList, m_boardSize);
  Select(m_handicapList, m_handicap);
  Select(m_komiList, m_komi);
  return true;
}

bool CNewGameOptionsDialog::TransferDataFromWindow() {
  // A list that shows nothing (its value was not one of the items, such as
  // a komi of 10 from a loaded game) keeps the value it was given rather
  // than handing back -1, which the caller would turn into a komi of -0.5.
  auto take = [](const wxChoice* list, int32_t& value) {
    if (Selection(list) >= 0) value = Selection(list);
  };
  take(m_boardSizeList, m_boardSize);
  take(m_handicapList, m_handicap);
  take(m_komiList, m_komi);
  return true;
}

// ---------------------------------------------------------------------------
// Game Settings
// ---------------------------------------------------------------------------
CGameSettingsDialog::CGameSettingsDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Game Settings") {
  // A small group of three buttons for one number from 0 to 2, with the same guard for values out
  // of range as the level in New Game.
  SetId(IDD_GAME_SETTINGS);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "&Move numbering");
  FitLabel(group);
  // Group order None, Last, All: the value is the position, not the id.
  const struct { int id; const char* text; } buttons[3] = {
      {IDC_NUMBERS_NONE, "&None"}, {IDC_NUMBERS_LAST, "&Last"}, {IDC_NUMBERS_ALL, "&All "}};
  for (int i = 0; i < 3; ++i) {
    m_buttons[i] = new wxRadioButton(group->GetStaticBox(), buttons[i].id, buttons[i].text,
                                     wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    // Once the user picks a button, the buttons are the truth and OK may read them.
    m_buttons[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_shownUnset = false; });
    group->Add(m_buttons[i], 0, wxALL, 2);
  }
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(group, 1, wxEXPAND | wxALL, 8);
  auto* side = new wxBoxSizer(wxVERTICAL);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  side->Add(ok, 0, wxEXPAND | wxBOTTOM, 4);
  side->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND);
  top->Add(side, 0, wxALL, 8);
  Finish(this, top, 140, 63);
}

bool CGameSettingsDialog::TransferDataToWindow() {
  // A numbering of 5, for example, sets no button and raises the flag; OK without a click then
  // leaves it at 5 instead of replacing it by a button's position.
  m_shownUnset = m_numbering < 0 || m_numbering > 2;
  if (!m_shownUnset) m_buttons[m_numbering]->SetValue(true);
  return true;
}

bool CGameSettingsDialog::TransferDataFromWindow() {
  if (!m_shownUnset) m_numbering = CheckedIndex(m_buttons, 3);
  return true;
}

// ---------------------------------------------------------------------------
// About
// ---------------------------------------------------------------------------
const char* CAboutDialog::WebAddress() { return "https://www.quillon-software.example/velmora-go/"; }

CAboutDialog::CAboutDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "About Velmora Go") {
  SetId(IDD_ABOUT);
  // Text 527 with the version; its lines are separated by carriage returns.
  std::string text(res::String(IDS_ABOUT_TEXT));
  // The placeholder is replaced by hand rather than through a format call, so other percent signs
  // in the text stay as they are. Only the first "%s" is filled, and a text without one is shown
  // unchanged.
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, FileVersionText(""));
  // Turns carriage returns into the line feeds the label needs without doubling lines. In
  // "a\r\nb\rc" the first return is erased, which moves the line feed to its place, and the second
  // is overwritten: the result is "a\nb\nc".
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') text.erase(i, 1);
      else text[i] = '\n';
    }
  }

  auto* frame = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString());
  wxIcon icon = ProgramIcon(parent);
  // Without a usable icon the text simply takes the whole frame.
  if (icon.IsOk()) frame->Add(new wxStaticBitmap(frame->GetStaticBox(), wxID_ANY, icon), 0, wxALL, 6);
  auto* label = new wxStaticText(frame->GetStaticBox(), IDC_ABOUT_TEXT, wxString(), wxDefaultPosition,
                                 wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
  label->SetLabelText(wxString::FromUTF8(text));  // no '&' mnemonics
  frame->Add(label, 1, wxALL | wxALIGN_CENTRE_VERTICAL, 6);

  auto* link = new wxButton(this, IDC_ABOUT_LINK, WebAddress());
  link->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLink(); });
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(frame, 1, wxEXPAND | wxALL, 8);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(link, 1, wxRIGHT, 8);
  row->Add(ok, 0);
  top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  Finish(this, top, 225, 95);
}

void CAboutDialog::OnLink() { ShellOpen(WebAddress()); }

void ShowAboutBox(wxWindow* parent) {
  CAboutDialog about(parent);
  about.ShowModal();
}

// ---------------------------------------------------------------------------
// Engine start notice
// ---------------------------------------------------------------------------
CInitEngineDialog::CInitEngineDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Velmora Go", wxDefaultPosition, wxDefaultSize, wxCAPTION) {
  // The notice has only a caption and no buttons; the code that created it has to end it with
  // Close. It must be made with new, because Close destroys it.
  SetId(IDD_INIT_ENGINE);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->AddStretchSpacer();
  top->Add(new wxStaticText(this, wxID_ANY, "Initializing engine ..."), 0, wxALIGN_CENTRE | wxALL, 8);
  top->AddStretchSpacer();
  Finish(this, top, 196, 38);
  // Records the first paint for the wait below. Skip passes the event on, so the window is still
  // drawn in the normal way.
  Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
    m_bPainted = true;
    event.Skip();
  });
  Show();
  // The engine starts without returning to the event loop: let the notice
  // draw itself first, taking no input. Under a window manager it maps
  // only once the manager has framed it, so its first paint is waited for
  // (a moment at most); it stood unpainted through the engine's start.
  if (wxTheApp == nullptr) return;
  // The wait is capped at 500 ms, so a window that never gets painted, such as a hidden or covered
  // one, cannot hold up the engine's start.
  const wxLongLong end = wxGetLocalTimeMillis() + 500;
  do {
    // Only user interface events are handled here, enough for the paint to arrive without other
    // pending work running in the middle of the constructor.
    wxTheApp->SafeYieldFor(this, wxEVT_CATEGORY_UI);
    if (m_bPainted) break;
    // The short sleep keeps the loop from using a full processor while it waits.
    wxMilliSleep(5);
  } while (wxGetLocalTimeMillis() < end);
}

void CInitEngineDialog::Close() {
  // The parent was disabled when the notice was shown. It is enabled before the notice goes,
  // because a window system looking for the next window to activate passes over a disabled one and
  // could bring another program forward.
  if (wxWindow* parent = GetParent()) parent->Enable();
  Destroy();
}

// ---------------------------------------------------------------------------
// Options sheet and its display page
// ---------------------------------------------------------------------------
namespace {

// Holds the replacement colour chooser in a function-local static, so it exists whenever it is
// first asked for. While it is empty, the system's colour dialog is used.
CBackdrop::ColourChooser& ColourChooserHook() {
  static CBackdrop::ColourChooser hook;
  return hook;
}

// Colour words keep red in the low byte, then green, then blue: 0x336699 opens the dialog on red
// 0x99, green 0x66, blue 0x33. The return packs them the same way. Cancel gives no value, which
// differs from choosing black, whose word is 0.
std::optional<uint32_t> DesktopColourChooser(wxWindow* parent, uint32_t current) {
  wxColourData data;
  data.SetColour(wxColour(current & 0xFF, (current >> 8) & 0xFF, (current >> 16) & 0xFF));
  wxColourDialog dialog(parent, &data);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  const wxColour c = dialog.GetColourData().GetColour();
  return static_cast<uint32_t>(c.Red()) | static_cast<uint32_t>(c.Green()) << 8 | static_cast<uint32_t>(c.Blue()) << 16;
}

// Palette-relative colour words carry 0x02 in their top byte.
constexpr uint32_t kPaletteRelative = 0x02000000;

}  // namespace

// Applies to the pages of the whole program, not to one; an empty function brings the system's
// dialog back.
void CBackdrop::SetColourChooser(ColourChooser chooser) { ColourChooserHook() = std::move(chooser); }

// The page works on its own copy of the values; the caller's are never written. Boxes and buttons
// are read only when Values is called, whereas colours go straight into the copy.
CBackdrop::CBackdrop(wxWindow* parent, const DisplayOptions& values) : wxPanel(parent, 193), m_values(values) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  m_coordinates = new wxCheckBox(this, CMD_VIEW_COORDINATES, "Show &coordinates");
  m_digitalClock = new wxCheckBox(this, CMD_ANALOGUE_CLOCK, "&Digital clock in the move list");
  m_flash = new wxCheckBox(this, CMD_FLASH_LAST_MOVE, "&Flash the last move");
  m_sound = new wxCheckBox(this, CMD_STONE_SFX, "Stone &sound");
  for (wxCheckBox* box : {m_coordinates, m_digitalClock, m_flash, m_sound}) {
    box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(true); });
    column->Add(box, 0, wxALL, 4);
  }
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "&Move numbers");
  const struct {
    int id;
    const char* text;
  } numbers[3] = {{CMD_SHOW_LAST, "On the &last move"}, {CMD_SHOW_NONE, "&None"}, {CMD_SHOW_ALL, "On &all moves"}};
  // The order here is last, none, all. OnSetActive and Values rely on these positions, so changing
  // the table means changing both.
  for (int i = 0; i < 3; ++i) {
    m_numbers[i] = new wxRadioButton(group->GetStaticBox(), numbers[i].id, numbers[i].text, wxDefaultPosition,
                                     wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    m_numbers[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetModified(true); });
    group->Add(m_numbers[i], 0, wxALL, 2);
  }
  column->Add(group, 0, wxEXPAND | wxALL, 4);
  auto* colours = new wxBoxSizer(wxHORIZONTAL);
  const struct {
    int id;
    const char* text;
  } buttons[3] = {{kTextColourButton, "&Text colour..."},
                  {kHiTextColourButton, "&Highlight colour..."},
                  {kBackgroundColourButton, "&Background colour..."}};
  for (const auto& b : buttons) {
    auto* button = new wxButton(this, b.id, b.text);
    button->Bind(wxEVT_BUTTON, [this, id = b.id](wxCommandEvent&) { OnColourButton(id); });
    colours->Add(button, 0, wxALL, 4);
  }
  column->Add(colours, 0, wxALL, 0);
  SetSizerAndFit(column);
  // Shows the starting values. Setting a control from code sends no event, so the page does not
  // count as modified yet.
  OnSetActive();
}

// Loads the controls from m_values. Changes made in them but not yet collected by Values are
// overwritten if it runs again; chosen colours survive, being stored in m_values already.
bool CBackdrop::OnSetActive() {
  m_coordinates->SetValue(m_values.coordinates);
  m_digitalClock->SetValue(m_values.digitalClock);
  m_flash->SetValue(m_values.flashMove);
  m_sound->SetValue(m_values.stoneSound);
  // A numbering that is neither none nor all shows as "last move", and Values then returns it as
  // such.
  const int shown = m_values.numbering == MOVE_NUMBERS_NONE ? 1 : m_values.numbering == MOVE_NUMBERS_ALL ? 2 : 0;
  m_numbers[shown]->SetValue(true);
  return true;
}

// Collects the controls into m_values and returns a reference to that member, so the result
// changes with the next call or colour choice; copy it to keep it.
const DisplayOptions& CBackdrop::Values() {
  m_values.coordinates = m_coordinates->GetValue();
  m_values.digitalClock = m_digitalClock->GetValue();
  m_values.flashMove = m_flash->GetValue();
  m_values.stoneSound = m_sound->GetValue();
  m_values.numbering = m_numbers[0]->GetValue()   ? MOVE_NUMBERS_LAST
                       : m_numbers[2]->GetValue() ? MOVE_NUMBERS_ALL
                                                  : MOVE_NUMBERS_NONE;
  return m_values;
}

// The callback runs only when the mark is set, not when it is cleared. Apply depends on this:
// clearing the mark must not switch its button on again.
void CBackdrop::SetModified(bool modified) {
  m_bModified = modified;
  if (modified && m_onModified) m_onModified();
}

void CBackdrop::OnColourButton(int id) {
  // A reference to the stored colour, so the choice below lands in m_values directly. An id other
  // than the two text ones means the background.
  uint32_t& colour = id == kTextColourButton     ? m_values.text
                     : id == kHiTextColourButton ? m_values.hiText
                                                 : m_values.background;
  const ColourChooser& choose = ColourChooserHook();
  // The top byte is a flag and not part of the colour, so it is masked off before the chooser sees
  // the word.
  const std::optional<uint32_t> chosen =
      choose ? choose(this, colour & 0xFFFFFF) : DesktopColourChooser(this, colour & 0xFFFFFF);
  if (!chosen) return;
  // Puts the flag back whatever the chooser returned: 0xC0C0C0 is stored as 0x02C0C0C0.
  colour = (*chosen & 0xFFFFFF) | kPaletteRelative;
  SetModified(true);
}

COptionsSheet::COptionsSheet(wxWindow* parent, const DisplayOptions& values,
                             std::function<bool(const DisplayOptions&)> apply)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(std::string(res::String(IDS_OPTIONS)))), m_applyFn(std::move(apply)) {
  // The page is a child of the notebook, and the notebook of the sheet, so closing the sheet
  // destroys them together.
  auto* book = new wxNotebook(this, wxID_ANY);
  m_page = new CBackdrop(book, values);
  book->AddPage(m_page, "Display", true);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(book, 1, wxEXPAND | wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  m_apply = new wxButton(this, wxID_APPLY, "&Apply");
  // Nothing has changed yet; the page's callback enables the button at the first edit.
  m_apply->Disable();
  buttons->Add(ok, 0, wxALL, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
  buttons->Add(m_apply, 0, wxALL, 4);
  column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
  SetSizerAndFit(column);
  // Set only after m_apply exists, since the callback uses it.
  m_page->m_onModified = [this] { m_apply->Enable(); };
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); }, wxID_APPLY);
  // Takes the place of the dialog's own OK handling, as the event is not skipped. The sheet closes
  // only if the values were accepted, and OK applies them even when nothing was changed.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (Apply()) EndModal(wxID_OK);
  }, wxID_OK);
}

// Returns false when the caller's function refuses the values; the page then stays modified, Apply
// stays as it was and OK leaves the sheet open. With no function given, the values count as
// accepted.
bool COptionsSheet::Apply() {
  if (m_applyFn && !m_applyFn(m_page->Values())) return false;
  m_page->SetModified(false);
  m_apply->Disable();
  return true;
}
