/*
 * Builds and drives the network game's windows with wxWidgets: a three-page wizard, the session
 * details, the waiting and progress dialogs and the chat. RunNetworkWizard makes the link before
 * the first page shows, lets the page events load, check and leave each page, and hosts or joins
 * only once the wizard has ended. The pages share the CNetworkGame, whose host flag and
 * m_sessionIndexes decide what the last page shows and whether it may finish. CNetworkWindowsWx
 * holds at most one waiting, one progress and one chat window by pointer, and a null pointer means
 * that window is closed. While a waiting or progress dialog is up the main window is disabled, so
 * closing one has to enable it again before the focus goes back.
 */
#include "net/ui/NetDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include <algorithm>
#include <random>
#include <vector>

#include "net/NetworkDocument.h"
#include "net/NetworkGame.h"
#include "net/NetworkSetup.h"
#include "platform/core/prompt.h"
#include "res/resource.h"

namespace {

wxString Text(uint32_t id) { return wxString::FromUTF8(std::string(res::String(id))); }

constexpr int kStoneEntries = 20;  // stones held in the nigiri combo: 1 to 20

// Gives 0 to 32767, the range RandomComboIndex takes. The engine is static, so it is seeded once
// and later calls continue the same sequence.
int RandomNumber() {
  static std::mt19937 engine{std::random_device{}()};
  return static_cast<int>(engine() % 32768);
}

// The words of text in lines that each fit in width pixels of the
// window's font; a word too long for a line of its own is cut where it
// has to be.
std::vector<wxString> WrapToWidth(const wxWindow& window, const wxString& text, int width) {
  // Greedy wrapping: line collects words while they fit and is pushed when the next one does not.
  // Empty text gives no lines at all.
  std::vector<wxString> lines;
  wxString line;
  auto fits = [&](const wxString& s) { return window.GetTextExtent(s).x <= width; };
  // The '\0' turns off wxSplit's escape character, so a backslash in the text stays as it is.
  for (wxString word : wxSplit(text, ' ', '\0')) {
    // Two spaces in a row yield an empty word; skipping it folds runs of spaces into one.
    if (word.empty()) continue;
    if (!line.empty() && fits(line + " " + word)) {
      line += " " + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    // Each turn cuts off the longest head that fits, but at least one character, so the loop ends
    // even when a single character is wider than width. With room for 4 equal characters, a word
    // of 10 gives pieces of 4 and 4, and the last 2 stay in word.
    while (word.length() > 1 && !fits(word)) {
      size_t n = word.length() - 1;
      while (n > 1 && !fits(word.Left(n))) --n;
      lines.push_back(word.Left(n));
      word = word.Mid(n);
    }
    // What is left starts the next line, so following words may still join the tail of a cut one.
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A window manager draws the title in bold between the window's icon and
// its buttons; a window narrower than all that shows the title cut short.
void WidenForTitle(wxTopLevelWindow& window) {
  wxFont bold = window.GetFont().Bold();
  int width = 0, line = 0;
  window.GetTextExtent(window.GetTitle(), &width, &line, nullptr, nullptr, &bold);
  // Six text heights are allowed for the icon and the buttons: a title 150 pixels wide and 20 high
  // needs 150 + 6 * 20 = 270.
  const int needed = width + 6 * line;
  const wxSize size = window.GetSize();
  if (size.x >= needed) return;
  // The minimum goes up as well, so the user cannot shrink the window back below its title.
  window.SetMinSize(wxSize(needed, size.y));
  window.SetSize(wxSize(needed, size.y));
  window.Layout();
}

// The wizard's buttons as the pages set them: back 1, next 2, finish 4.
enum : int { WIZ_BACK = 1, WIZ_NEXT = 2, WIZ_FINISH = 4 };

// wxWizard uses one button for both Next and Finish, so either bit enables it. WIZ_BACK |
// WIZ_FINISH enables both buttons, WIZ_BACK alone greys the forward one, and 0 greys both.
void SetWizButtons(wxWizard* wizard, int buttons) {
  if (wxWindow* back = wizard->FindWindow(wxID_BACKWARD)) back->Enable((buttons & WIZ_BACK) != 0);
  if (wxWindow* next = wizard->FindWindow(wxID_FORWARD)) next->Enable((buttons & (WIZ_NEXT | WIZ_FINISH)) != 0);
}

// Lists the connections. Activate has to succeed before the wizard runs, as it makes the link that
// Next uses and sets what Buttons answers.
class ServicePage : public wxWizardPageSimple {
 public:
  ServicePage(wxWizard* parent, CNetworkGame& net) : wxWizardPageSimple(parent), m_net(net) {
    SetId(IDD_NET_SERVICES);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(new wxStaticText(this, wxID_ANY, "Choose how to connect:"), 0, wxBOTTOM, 6);
    m_list = new wxListBox(this, IDC_SERVICE_LIST, wxDefaultPosition, wxSize(320, 120));
    box->Add(m_list, 1, wxEXPAND);
    SetSizer(box);
  }
  // False when no link can be made (then the wizard does not run).
  bool Activate() {
    m_net.Disconnect(false);
    if (!m_net.Create()) {
      platform::ShowMessage(res::String(162));
      return false;
    }
    m_list->Clear();
    CDirectPlayLink* link = m_net.Link();
    // An empty name marks the end of the connections, so an empty first name means there are none.
    bool any = link->EnumConnections(NET_ENUM_CONNECTIONS) && !link->GetConnectionName(0).empty();
    if (any) {
      // Rows are added in connection order with none left out, so a row's number is its
      // connection's index; Next relies on this.
      for (int i = 0; !link->GetConnectionName(i).empty(); ++i) m_list->Append(wxString::FromUTF8(link->GetConnectionName(i)));
    } else {
      // This line only tells the user there is nothing to choose. With m_any false, Buttons
      // returns 0 and the page cannot be left forwards.
      m_list->Append(Text(161));
    }
    m_list->SetSelection(0);
    m_any = any;
    return true;
  }
  int Buttons() const { return m_any ? WIZ_NEXT : 0; }
  bool Next() {
    if (m_net.Link() && m_net.Link()->InitializeConnection(m_list->GetSelection())) return true;
    platform::ShowMessage(res::String(162));
    return false;
  }

 private:
  CNetworkGame& m_net;
  wxListBox* m_list;
  bool m_any = false;
};

class OpenPage : public wxWizardPageSimple {
 public:
  OpenPage(wxWizard* parent, CNetworkGame& net) : wxWizardPageSimple(parent), m_net(net) {
    SetId(IDD_NET_OPEN);
    auto* box = new wxBoxSizer(wxVERTICAL);
    m_host = new wxRadioButton(this, IDC_HOST_RADIO, "&Host a new game", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_join = new wxRadioButton(this, wxID_ANY, "&Join a game");
    box->Add(m_host, 0, wxALL, 6);
    box->Add(m_join, 0, wxALL, 6);
    SetSizer(box);
    m_host->SetValue(true);
  }
  // Runs as the page is left forwards, before the session page is shown, because
  // SessionPage::Activate reads the choice through IsHost.
  void Next() { ChooseHostOrJoin(m_net, m_host->GetValue()); }

 private:
  CNetworkGame& m_net;
  wxRadioButton* m_host;
  wxRadioButton* m_join;
};

// One page for two roles: the host chooses colour and nigiri, while the guest picks a session and
// sees its colour greyed. For the guest, list line i belongs to m_sessionIndexes[i], so the lines
// must stay in the order GuestSessionLines gave them.
class SessionPage : public wxWizardPageSimple {
 public:
  SessionPage(wxWizard* parent, CNetworkDocument& doc, CNetworkGame& net)
      : wxWizardPageSimple(parent), m_doc(doc), m_net(net) {
    SetId(IDD_NET_SESSIONS);
    auto* box = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListBox(this, IDC_SESSION_LIST, wxDefaultPosition, wxSize(360, 90));
    box->Add(m_list, 1, wxEXPAND | wxBOTTOM, 6);
    m_details = new wxButton(this, IDC_SESSION_DETAILS, "Session &details...");
    box->Add(m_details, 0, wxBOTTOM, 6);
    m_colourLabel = new wxStaticText(this, IDC_HOST_COLOUR_LABEL, "You play:");
    box->Add(m_colourLabel, 0);
    // wxRB_GROUP starts a new group that the white button joins, so choosing one clears the other.
    m_black = new wxRadioButton(this, IDC_HOST_BLACK, "&Black", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_white = new wxRadioButton(this, IDC_HOST_WHITE, "&White");
    auto* colours = new wxBoxSizer(wxHORIZONTAL);
    colours->Add(m_black, 0, wxRIGHT, 12);
    colours->Add(m_white, 0);
    box->Add(colours, 0, wxBOTTOM, 6);
    auto* nigiri = new wxBoxSizer(wxHORIZONTAL);
    m_nigiri = new wxCheckBox(this, IDC_NIGIRI_CHECK, "&Nigiri, holding");
    m_stones = new wxChoice(this, IDC_NIGIRI_STONES);
    // Entry 0 reads "1", so the stones held are the selection plus one, up to 20 at index 19.
    for (int i = 1; i <= kStoneEntries; ++i) m_stones->Append(wxString::Format("%d", i));
    nigiri->Add(m_nigiri, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 6);
    nigiri->Add(m_stones, 0);
    nigiri->Add(new wxStaticText(this, wxID_ANY, " stones"), 0, wxALIGN_CENTRE_VERTICAL);
    box->Add(nigiri, 0);
    SetSizer(box);
    m_black->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateHostNigiri(); });
    m_white->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateHostNigiri(); });
    m_nigiri->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateHostNigiri(); });
    // The host's list has a single information line, so a click there must not bring in the
    // guest's rules.
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
      if (!m_net.IsHost()) UpdateGuestNigiri();
    });
    m_details->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowDetails(); });
  }
  // Runs each time the page is shown, also after going back and changing role, so each branch sets
  // the controls again instead of trusting their last state. Returns the wizard buttons to enable.
  int Activate() {
    m_list->Clear();
    m_details->Enable(false);
    if (m_net.IsHost()) {
      ShowColour(true);
      m_black->SetValue(true);
      m_black->Enable(true);
      m_white->Enable(true);
      m_colourLabel->Enable(true);
      m_list->Append(Text(165));
      m_list->SetSelection(0);
      m_nigiri->Enable(true);
      // SetValue sends no event, so the bound handlers have not run and the combo must be brought
      // into line here.
      UpdateHostNigiri();
      return WIZ_BACK | WIZ_FINISH;
    }
    m_black->Enable(false);
    m_white->Enable(false);
    m_colourLabel->Enable(false);
    m_nigiri->SetValue(false);
    m_nigiri->Enable(false);
    m_stones->Enable(false);
    const std::vector<std::string> lines = GuestSessionLines(m_net);
    if (lines.empty()) {
      m_list->Append(Text(163));
      // What failed: no answer, a name not found, a refused connection;
      // wrapped over the lines that follow, as it is wider than the list.
      if (m_net.Link() != nullptr && !m_net.Link()->LastFailure().empty()) {
        // Leaves room for a vertical scroll bar, which the added lines may bring up, and two
        // characters of margin. A client width of 350 with a bar of 16 and characters of 7 gives
        // 350 - 16 - 14 = 320; below 40 the floor of 40 is used.
        const int room = m_list->GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list) -
                         2 * m_list->GetCharWidth();
        for (const wxString& line :
             WrapToWidth(*m_list, wxString::FromUTF8(m_net.Link()->LastFailure()), std::max(room, 40)))
          m_list->Append(line);
      }
      m_list->SetSelection(0);
      ShowColour(false);
      return WIZ_BACK;
    }
    m_details->Enable(true);
    for (const std::string& line : lines) m_list->Append(wxString::FromUTF8(line));
    m_list->SetSelection(0);
    // SetSelection sends no list event either, so the first session's colour and combo are set by
    // this call.
    UpdateGuestNigiri();
    return WIZ_BACK | WIZ_FINISH;
  }
  // The guest's test looks at m_sessionIndexes and not at the list, which holds a message line
  // even when there is no session.
  bool CanFinish() const { return m_net.IsHost() || !m_net.m_sessionIndexes.empty(); }
  // The host's session, or the guest's join; the guest may wait for the
  // nigiri answer. False when it failed (told, and the game reset).
  bool Finish() {
    if (m_net.IsHost()) {
      HostOptions o;
      o.host_black = m_black->GetValue();
      o.nigiri = m_nigiri->GetValue();
      // Without a selection wxChoice gives wxNOT_FOUND, which is -1; it is raised to 0, the first
      // entry. That happens when nigiri was never on, as nothing has been picked then.
      o.stones_index = std::max(0, m_stones->GetSelection());
      return HostFinish(m_doc, m_net, o);
    }
    // Waiting for the nigiri answer counts as success; only Failed makes this false.
    return GuestFinish(m_doc, m_net, m_list->GetSelection(), std::max(0, m_stones->GetSelection())) !=
           GuestOutcome::Failed;
  }

 private:
  const NetSessionDesc* Selected() {
    const int line = m_list->GetSelection();
    if (line < 0 || static_cast<size_t>(line) >= m_net.m_sessionIndexes.size() || !m_net.Link()) return nullptr;
    return m_net.Link()->GetSession(static_cast<int>(m_net.m_sessionIndexes[static_cast<size_t>(line)]));
  }
  // Picks only while nothing is selected, so switching options or sessions keeps an earlier pick
  // or the user's own choice.
  void PickRandomly() {
    if (m_stones->GetSelection() == wxNOT_FOUND)
      m_stones->SetSelection(RandomComboIndex(static_cast<int>(m_stones->GetCount()), RandomNumber()));
  }
  void UpdateHostNigiri() {
    // Picked even when the host plays black and the combo stays greyed, so a selection is already
    // there if it changes to white.
    if (m_nigiri->GetValue()) PickRandomly();
    m_stones->Enable(HostComboEnabled(m_nigiri->GetValue(), m_white->GetValue()));
  }
  void UpdateGuestNigiri() {
    const bool on = GuestComboEnabled(Selected());
    m_stones->Enable(on);
    if (on) PickRandomly();
    // The colour this guest will play, greyed; none until the host's nigiri
    // decides it.
    const int32_t colour = GuestColour(Selected());
    ShowColour(colour != 0);
    if (colour != 0) (colour == 1 ? m_black : m_white)->SetValue(true);
  }
  // Hidden controls give up their space in the sizer, so the page is laid out again after each
  // change.
  void ShowColour(bool shown) {
    m_colourLabel->Show(shown);
    m_black->Show(shown);
    m_white->Show(shown);
    Layout();
  }
  void ShowDetails() {
    if (const NetSessionDesc* s = Selected()) {
      CSessionInfoDialog dialog(this, *s);
      dialog.ShowModal();
    }
  }

  CNetworkDocument& m_doc;
  CNetworkGame& m_net;
  wxListBox* m_list;
  wxButton* m_details;
  wxStaticText* m_colourLabel;
  wxRadioButton* m_black;
  wxRadioButton* m_white;
  wxCheckBox* m_nigiri;
  wxChoice* m_stones;
};

}  // namespace

void RunNetworkWizard(CNetworkDocument& doc, wxWindow* parent) {
  CNetworkGame* net = doc.NetGame();
  if (net == nullptr) return;
  wxWizard wizard(parent, wxID_ANY, "Network Game");
  // The pages are children of the wizard, which deletes them; they are not deleted here. The
  // wizard lives until this function returns, so Finish can still read their controls after
  // RunWizard.
  auto* services = new ServicePage(&wizard, *net);
  auto* open = new OpenPage(&wizard, *net);
  auto* sessions = new SessionPage(&wizard, doc, *net);
  wxWizardPageSimple::Chain(services, open);
  wxWizardPageSimple::Chain(open, sessions);
  // Adding the first page is enough: the wizard's sizer follows the chain from it and makes room
  // for the largest page.
  wizard.GetPageAreaSizer()->Add(services);
  int buttons = WIZ_NEXT;
  // Fires on every showing, in both directions, so going back and forward again looks up the
  // sessions anew. The buttons are set last, from what the shown page allows.
  wizard.Bind(wxEVT_WIZARD_PAGE_SHOWN, [&](wxWizardEvent& e) {
    if (e.GetPage() == services) buttons = services->Buttons();
    if (e.GetPage() == open) buttons = WIZ_BACK | WIZ_NEXT;
    if (e.GetPage() == sessions) buttons = sessions->Activate();
    SetWizButtons(&wizard, buttons);
  });
  wizard.Bind(wxEVT_WIZARD_PAGE_CHANGING, [&](wxWizardEvent& e) {
    // Going back is not checked. Going forward, a veto keeps the page open; Finish on the last
    // page sends this event too, so CanFinish can hold the wizard there.
    if (!e.GetDirection()) return;
    if (e.GetPage() == services && !services->Next()) e.Veto();
    if (e.GetPage() == open) open->Next();
    if (e.GetPage() == sessions && !sessions->CanFinish()) e.Veto();
  });
  if (!services->Activate()) {
    net->Disconnect(true);
    return;
  }
  const bool finished = wizard.RunWizard(services);
  // The hosting or joining happens after the wizard has closed. A cancelled wizard skips it and is
  // disconnected below, while a failed Finish has already reset the game itself.
  const bool session = finished && sessions->Finish();
  doc.RedrawMoveList();
  if (!finished) {
    net->Disconnect(true);
    return;
  }
  if (session && net->IsHost() && net->Link() != nullptr)
    net->Windows().ShowWaitingDialog(std::string(res::String(257)));
}

// ---- session details ----------------------------------------------------------

CSessionInfoDialog::CSessionInfoDialog(wxWindow* parent, const NetSessionDesc& session)
    : wxDialog(parent, IDD_SESSION_INFO, "Session Details") {
  const SessionDetails d = DescribeSession(session);
  auto* grid = new wxFlexGridSizer(2, 6, 12);
  // The rows hold references into d, so d has to outlive this table.
  const struct {
    const char* label;
    int id;
    const std::string& value;
  } rows[] = {{"Board lines:", IDC_SESSION_LINES, d.lines},
              {"Handicap:", IDC_SESSION_HANDICAP, d.handicap},
              {"Komi:", IDC_SESSION_KOMI, d.komi},
              {"Set-up position:", IDC_SESSION_SETUP, d.setup}};
  for (const auto& r : rows) {
    grid->Add(new wxStaticText(this, wxID_ANY, r.label));
    grid->Add(new wxStaticText(this, r.id, wxString::FromUTF8(r.value)));
  }
  auto* box = new wxBoxSizer(wxVERTICAL);
  box->Add(grid, 0, wxALL, 12);
  box->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_CENTRE | wxBOTTOM, 10);
  SetSizerAndFit(box);
  // Comes after the fit, since it compares the title with the fitted size, and before centring,
  // since it may change that size.
  WidenForTitle(*this);
  Centre();
}

// ---- waiting and progress ---------------------------------------------------------

CWaitingDialog::CWaitingDialog(wxWindow* parent, const std::string& text, CNetworkGame& net)
    : wxDialog(parent, IDD_WAITING, "Network Game"), m_net(net) {
  auto* box = new wxBoxSizer(wxVERTICAL);
  box->Add(new wxStaticText(this, IDC_WAIT_TEXT, wxString::FromUTF8(text)), 0, wxALL, 16);
  auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
  box->Add(cancel, 0, wxALIGN_CENTRE | wxBOTTOM, 10);
  SetSizerAndFit(box);
  CentreOnParent();
  // Cancel and the close box both end the network game rather than just hide the window. Neither
  // handler destroys the dialog; that is left to CloseDialog.
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_net.Disconnect(true); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_net.Disconnect(true); });
}

void CWaitingDialog::CloseDialog() {
  // The parent is enabled before this window goes, since a disabled window cannot become active in
  // its place. Destroy only queues the deletion of a top-level window, so a handler of this dialog
  // that led here can still return.
  if (GetParent()) GetParent()->Enable(true);
  Destroy();
}

// With wxCAPTION alone there is no close box, and no button is added, so the user cannot dismiss
// it; it stays until CloseDialog.
CProgressDialog::CProgressDialog(wxWindow* parent, const std::string& text, int range)
    : wxDialog(parent, IDD_PROGRESS, "Network Game", wxDefaultPosition, wxDefaultSize, wxCAPTION) {
  auto* box = new wxBoxSizer(wxVERTICAL);
  box->Add(new wxStaticText(this, IDC_WAIT_TEXT, wxString::FromUTF8(text)), 0, wxALL, 10);
  // The gauge gets a range of at least 1, even when there are no steps to count.
  m_bar = new wxGauge(this, IDC_PROGRESS_BAR, std::max(1, range), wxDefaultPosition, wxSize(260, 18));
  box->Add(m_bar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(box);
  CentreOnParent();
}

// position counts from 0, so the bar shows the steps done: with a range of 10, position 0 gives 1
// and 9 gives 10. Anything higher stays at 10.
void CProgressDialog::Step(int position) { m_bar->SetValue(std::min(position + 1, m_bar->GetRange())); }

void CProgressDialog::CloseDialog() {
  if (GetParent()) GetParent()->Enable(true);
  Destroy();
}

// ---- chat ------------------------------------------------------------------------

CMessageWindow::CMessageWindow(wxWindow* parent, CNetworkGame& net)
    : wxDialog(parent, IDD_MESSAGE_WINDOW, "Messages", wxDefaultPosition, wxSize(320, 320),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_net(net) {
  m_typing = new wxTextCtrl(this, IDC_CHAT_TYPING, "", wxPoint(10, 10), wxDefaultSize, wxTE_MULTILINE);
  m_label = new wxStaticText(this, IDC_CHAT_LABEL, "Your opponent writes:");
  // Starts with the chat the game already holds, because the positions of later remote edits count
  // from the beginning of that text.
  m_received = new wxTextCtrl(this, IDC_CHAT_RECEIVED, wxString::FromUTF8(net.ReceivedChat()), wxDefaultPosition,
                              wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY);
  m_cancel = new wxButton(this, wxID_CANCEL, "Close");
  SetMinSize(wxSize(200, 200));
  m_typing->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnTyping(); });
  // Bound only after all four controls exist, as LayoutPanes uses each of them. Skip lets the
  // default size handling run too.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    const wxSize c = GetClientSize();
    LayoutPanes(c.GetWidth(), c.GetHeight());
    e.Skip();
  });
  const wxSize c = GetClientSize();
  LayoutPanes(c.GetWidth(), c.GetHeight());
}

void CMessageWindow::LayoutPanes(int w, int h) {
  const int left = 10, top = 10;
  // The 120 covers the top margin of 10, the gap of 30 and 80 below for the button. A client
  // height of 320 gives edits of 100: the first from 10 to 110, the second from 140 to 240. The
  // floor of 1 keeps sizes positive in a tiny window.
  const int width = std::max(1, w - 2 * left), height = std::max(1, (h - 120) / 2);
  m_typing->SetSize(left, top, width, height);
  const wxSize label = m_label->GetBestSize();
  // The label sits centred in a gap between the two edits.
  const int gap = 30;
  m_label->SetSize(left, top + height + (gap - label.GetHeight()) / 2, width, label.GetHeight());
  const int second = top + height + gap;
  m_received->SetSize(left, second, width, height);
  const wxSize b = m_cancel->GetBestSize();
  const int below = second + height;
  // Centres the button in the strip under the second edit: with 240 to 320 free, a button 30 high
  // starts at 240 + 25 = 265.
  m_cancel->SetSize((w - b.GetWidth()) / 2, below + (h - below - b.GetHeight()) / 2, b.GetWidth(), b.GetHeight());
}

// Places and counts are characters (as the control counts them); the text
// goes as UTF-8.
void CMessageWindow::OnTyping() {
  // Works out the edit from the change in length and the caret, which stands just after typed text
  // or where text was removed.
  const wxString value = m_typing->GetValue();
  const size_t length = value.length();
  const size_t caret = static_cast<size_t>(m_typing->GetInsertionPoint());
  if (length > m_lastLength) {
    const size_t k = length - m_lastLength;
    // "helo" made into "hello" by an l typed at place 3 leaves the caret at 4: k is 1, from is 3,
    // and "l" is sent for place 3. The test keeps the unsigned subtraction from wrapping below 0.
    const size_t from = caret >= k ? caret - k : 0;
    m_net.SendChatEdit(value.Mid(from, k).utf8_string(), static_cast<uint32_t>(from), 0);
  } else if (length < m_lastLength) {
    // Taking "ll" out of "hello" leaves the caret at 2 and the length 3, so a removal of 2
    // characters at place 2 is sent.
    m_net.SendChatEdit("", static_cast<uint32_t>(caret), static_cast<uint32_t>(m_lastLength - length));
  }
  m_lastLength = length;
}

void CMessageWindow::ApplyRemoteEdit(const std::string& text, size_t position, size_t count) {
  // The network game clamps to the text it has shown, which this edit
  // holds; clamped again to what the control holds all the same.
  const auto last = static_cast<size_t>(std::max(m_received->GetLastPosition(), 0L));
  const size_t from = std::min(position, last);
  // count is limited to what remains before it is added, so a huge count cannot overflow. With 10
  // characters held, position 8 and count 5 replace 8 to 10, and position 20 appends at 10.
  const size_t to = from + std::min(count, last - from);
  m_received->SetSelection(static_cast<long>(from), static_cast<long>(to));
  m_received->ShowPosition(static_cast<long>(from));
  // OnTyping is bound to the typing edit alone, so text placed here is not sent back to the
  // opponent.
  m_received->Replace(static_cast<long>(from), static_cast<long>(to), wxString::FromUTF8(text));
}

// ---- the windows of the network game ------------------------------------------------------

CNetworkWindowsWx::CNetworkWindowsWx(wxWindow* main, CNetworkGame& net) : m_main(main), m_net(net) {
  // The tick is a message for the run loop's check; it also keeps the
  // session alive while a modal dialog or a search pumps instead.
  m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    if (CDirectPlayLink* link = m_net.Link()) link->KeepAlive();
  });
}

CNetworkWindowsWx::~CNetworkWindowsWx() { m_poll.Stop(); }

void CNetworkWindowsWx::StartPolling() {
  // A running timer is left alone, so repeated calls do not put off its next tick. 50 ms is about
  // 20 ticks a second, and they go on until the destructor stops them.
  if (!m_poll.IsRunning()) m_poll.Start(50);
}

void CNetworkWindowsWx::GiveKeysHome() {
  // A window under a disabled parent cannot take the focus, so callers close their dialog, which
  // enables the main window, before calling this.
  if (m_home != nullptr && m_home->IsEnabled()) m_home->SetFocus();
}

void CNetworkWindowsWx::ShowWaitingDialog(const std::string& text) {
  CloseWaitingDialog();
  StartPolling();
  m_waiting = new CWaitingDialog(m_main, text, m_net);
  // The dialog is modeless and Show returns at once; disabling the main window is what keeps the
  // user out of it meanwhile.
  if (m_main) m_main->Enable(false);
  m_waiting->Show();
}

void CNetworkWindowsWx::CloseWaitingDialog() {
  if (m_waiting == nullptr) return;
  CWaitingDialog* w = m_waiting;
  // Cleared before the dialog is closed, so a call that comes back here during closing finds null
  // and returns.
  m_waiting = nullptr;
  w->CloseDialog();
  GiveKeysHome();
}

void CNetworkWindowsWx::BeginProgress(const std::string& text, int range) {
  EndProgress();
  m_progress = new CProgressDialog(m_main, text, range);
  if (m_main) m_main->Enable(false);
  m_progress->Show();
  // Update paints at once, so the dialog is visible even if the caller works on without returning
  // to the event loop.
  m_progress->Update();
}

void CNetworkWindowsWx::StepProgress(int position) {
  if (m_progress) {
    m_progress->Step(position);
    m_progress->Update();
  }
}

void CNetworkWindowsWx::EndProgress() {
  if (m_progress == nullptr) return;
  CProgressDialog* p = m_progress;
  // Cleared first for the same reason as m_waiting in CloseWaitingDialog.
  m_progress = nullptr;
  p->CloseDialog();
  GiveKeysHome();
}

void CNetworkWindowsWx::OpenChat() {
  if (m_chat) return;
  m_chat = new CMessageWindow(m_main, m_net);
  // Command events travel up from the button to the dialog, so binding there by id catches Close.
  // Both ways out go through CloseChat, which clears m_chat; otherwise it would point at a
  // destroyed window.
  m_chat->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseChat(); }, wxID_CANCEL);
  m_chat->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseChat(); });
  m_chat->Show();
}

void CNetworkWindowsWx::CloseChat() {
  if (m_chat == nullptr) return;
  CMessageWindow* c = m_chat;
  m_chat = nullptr;
  c->Destroy();
}

void CNetworkWindowsWx::ToggleChat() {
  if (m_chat) CloseChat();
  else OpenChat();
}

void CNetworkWindowsWx::ApplyRemoteEdit(const std::string& text, size_t position, size_t count) {
  // With the chat closed nothing is shown or kept here; the next window to open fills itself from
  // ReceivedChat.
  if (m_chat) m_chat->ApplyRemoteEdit(text, position, count);
}
