// The network game's windows on screen: the chat window's layout and its
// typing, which the peer receives as edits; the received edit; the wizard
// hosting a game through its three pages; the session details.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "app/core/ZentarDoc.h"
#include "net/NetworkGame.h"
#include "net/NetworkSetup.h"
#include "net/ui/NetDialogs.h"
#include "platform/core/prompt.h"
#include "platform/core/tcp_socket.h"
#include "res/resource.h"
#include "tests/app/fake_engine.h"
#include "tests/net/net_support.h"
#include "tests/support/wait_until.h"

namespace {

using test_support::WaitUntil;

// A hosting document whose guest is a raw peer of the test.
class NetWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    doc = std::make_unique<CZentarDoc>(engine);
    net().SetPieceDelay(0);
    ASSERT_TRUE(net().Create());
    net().Link()->SetAddress("127.0.0.1", 0);
    ASSERT_TRUE(HostFinish(*doc, net(), {}));
    raw = std::make_unique<RawPeer>(net().Link()->ListeningPort());
    std::atomic<bool> done{false};
    std::thread t([&] {
      EXPECT_TRUE(raw->Join());
      done = true;
    });
    while (!done) net().ReceiveMessages();
    t.join();
    ASSERT_TRUE(WaitUntil([&] {
      net().ReceiveMessages();
      return doc->Game().Settings().m_strWhiteName == "Mallory";
    }));
    std::vector<uint8_t> m;
    while (raw->NextGame(m, 100)) {}  // the join's parameters and acknowledgement
  }
  void TearDown() override {
    if (chat) chat->Destroy();
    raw.reset();
    doc.reset();
  }
  CNetworkGame& net() { return *doc->NetGame(); }
  // The chat edits the raw peer receives: (position, replaced, text).
  std::vector<std::tuple<uint32_t, uint32_t, std::string>> Edits() {
    std::vector<std::tuple<uint32_t, uint32_t, std::string>> out;
    std::vector<uint8_t> m;
    std::string text;
    while (raw->NextGame(m, 200)) {
      if (net::GetU32(m.data()) != NETMSG_CHAT) continue;
      const uint32_t length = net::GetU32(m.data() + 4), index = net::GetU32(m.data() + 8);
      if (index == 0) text.clear();
      if (m[20] != 0) text.push_back(static_cast<char>(m[20]));
      if (index + 1 == length) out.emplace_back(net::GetU32(m.data() + 12), net::GetU32(m.data() + 16), text);
    }
    return out;
  }

  platform::ScriptedPrompts prompts;
  FakeEngine engine;
  std::unique_ptr<CZentarDoc> doc;
  std::unique_ptr<RawPeer> raw;
  CMessageWindow* chat = nullptr;
};

TEST_F(NetWindowTest, TheChatWindowKeepsItsLayoutAndMinimumSize) {
  chat = new CMessageWindow(nullptr, net());
  chat->Show();
  chat->SetClientSize(300, 400);
  ASSERT_TRUE(WaitUntil([&] { return chat->GetClientSize() == wxSize(300, 400); }));
  chat->LayoutPanes(300, 400);
  const wxRect typing = chat->Typing()->GetRect(), received = chat->Received()->GetRect();
  EXPECT_EQ(typing, wxRect(10, 10, 280, 140));
  EXPECT_EQ(received.GetSize(), typing.GetSize());
  EXPECT_GT(received.GetTop(), typing.GetBottom());
  const wxRect button = chat->FindWindow(wxID_CANCEL)->GetRect();
  EXPECT_NEAR(button.GetLeft() + button.GetWidth() / 2, 150, 1);
  EXPECT_NEAR(button.GetTop() + button.GetHeight() / 2, (received.GetBottom() + 1 + 400) / 2, 1);
  chat->SetSize(120, 120);
  WaitUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_GE(chat->GetSize().GetWidth(), 200);
  EXPECT_GE(chat->GetSize().GetHeight(), 200);
}

TEST_F(NetWindowTest, TypingPastingAndDeletingReachThePeerAsEdits) {
  chat = new CMessageWindow(nullptr, net());
  chat->Show();
  wxTextCtrl* edit = chat->Typing();
  edit->SetFocus();
  edit->WriteText("h");
  edit->WriteText("i");
  // A paste at the end: exactly its characters at its position.
  edit->SetInsertionPointEnd();
  edit->WriteText(" there");
  // One character deleted before the caret (as Backspace does: the caret
  // goes to the place of the deleted character).
  edit->SetInsertionPoint(3);
  edit->Remove(2, 3);
  const auto edits = Edits();
  using E = std::tuple<uint32_t, uint32_t, std::string>;
  EXPECT_EQ(edits, (std::vector<E>{{0, 0, "h"}, {1, 0, "i"}, {2, 0, " there"}, {2, 1, ""}}));
}

// Places and counts are characters, not bytes of the UTF-8 text sent.
TEST_F(NetWindowTest, NonAsciiTypingSendsCharacterPlaces) {
  chat = new CMessageWindow(nullptr, net());
  chat->Show();
  wxTextCtrl* edit = chat->Typing();
  edit->SetFocus();
  edit->WriteText(wxString::FromUTF8("ž"));
  edit->WriteText(wxString::FromUTF8("é"));
  edit->SetInsertionPointEnd();
  edit->WriteText(wxString::FromUTF8("ü!"));
  edit->SetInsertionPoint(1);
  edit->Remove(1, 2);
  using E = std::tuple<uint32_t, uint32_t, std::string>;
  EXPECT_EQ(Edits(), (std::vector<E>{{0, 0, "ž"}, {1, 0, "é"}, {2, 0, "ü!"}, {1, 1, ""}}));
}

TEST_F(NetWindowTest, ARemoteEditReplacesTheReceivedText) {
  chat = new CMessageWindow(nullptr, net());
  chat->Show();
  chat->ApplyRemoteEdit("hello world", 0, 0);
  chat->ApplyRemoteEdit("W", 6, 1);
  chat->ApplyRemoteEdit("", 0, 6);
  EXPECT_EQ(chat->Received()->GetValue(), "World");
  // Characters of non-ASCII text; a place or count past the end is the end.
  chat->ApplyRemoteEdit("žluť", 0, 5);
  chat->ApplyRemoteEdit("L", 1, 1);
  chat->ApplyRemoteEdit("!", 40, 7);
  EXPECT_EQ(chat->Received()->GetValue().utf8_string(), "žLuť!");
}

TEST(NetWizardTest, HostingRunsThroughTheThreePagesAndWaits) {
  platform::ScriptedPrompts prompts;
  prompts.QueueText(std::string(":0"));
  FakeEngine engine;
  CZentarDoc doc(engine);
  wxFrame main_window(nullptr, wxID_ANY, "main");
  main_window.Show();
  CNetworkWindowsWx windows(&main_window, *doc.NetGame());
  doc.NetGame()->SetWindows(&windows);
  std::vector<std::string> pages;
  int step = 0;
  wxTimer driver;
  driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* wizard = dynamic_cast<wxWizard*>(wxGetTopLevelParent(wxWindow::FindFocus()));
    if (wizard == nullptr) {
      for (wxWindow* w : wxTopLevelWindows)
        if ((wizard = dynamic_cast<wxWizard*>(w)) != nullptr) break;
    }
    if (wizard == nullptr || wizard->GetCurrentPage() == nullptr) return;
    const int id = wizard->GetCurrentPage()->GetId();
    if (pages.empty() || pages.back() != std::to_string(id)) pages.push_back(std::to_string(id));
    if (auto* list = dynamic_cast<wxListBox*>(wizard->FindWindow(IDC_SESSION_LIST)); list && id == IDD_NET_SESSIONS)
      pages.push_back(list->GetString(0).utf8_string());
    wxWindow* forward = wizard->FindWindow(wxID_FORWARD);
    if (forward == nullptr || !forward->IsEnabled() || ++step > 10) return;
    wxCommandEvent click(wxEVT_BUTTON, wxID_FORWARD);
    click.SetEventObject(forward);
    forward->GetEventHandler()->ProcessEvent(click);
  });
  driver.Start(150);
  RunNetworkWizard(doc, &main_window);
  driver.Stop();
  EXPECT_EQ(pages, (std::vector<std::string>{"210", "211", "212", std::string(res::String(165))}));
  ASSERT_NE(doc.NetGame()->Link(), nullptr);
  EXPECT_TRUE(doc.NetGame()->IsHost());
  EXPECT_NE(doc.NetGame()->Link()->ListeningPort(), 0);
  ASSERT_NE(windows.Waiting(), nullptr);
  EXPECT_EQ(dynamic_cast<wxStaticText*>(windows.Waiting()->FindWindow(IDC_WAIT_TEXT))->GetLabel(),
            wxString(res::String(257).data()));
  EXPECT_FALSE(main_window.IsEnabled());
  // Its Cancel disconnects and gives a fresh game.
  wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
  windows.Waiting()->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(cancel);
  EXPECT_EQ(doc.NetGame()->Link(), nullptr);
  EXPECT_EQ(windows.Waiting(), nullptr);
  EXPECT_TRUE(main_window.IsEnabled());
  doc.NetGame()->SetWindows(nullptr);
}

// Presses Next and Finish as they come and notes the session page's list.
class WizardPresser {
 public:
  WizardPresser() {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    timer_.Start(150);
  }
  ~WizardPresser() { timer_.Stop(); }
  std::vector<std::string> list;
  std::vector<int> widths;  // of each line's text
  int list_width = 0;       // inside the list

 private:
  void Tick() {
    wxWizard* wizard = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if ((wizard = dynamic_cast<wxWizard*>(w)) != nullptr) break;
    if (wizard == nullptr || wizard->GetCurrentPage() == nullptr) return;
    if (wizard->GetCurrentPage()->GetId() == IDD_NET_SESSIONS) {
      list.clear();
      widths.clear();
      if (auto* l = dynamic_cast<wxListBox*>(wizard->FindWindow(IDC_SESSION_LIST))) {
        list_width = l->GetClientSize().x;
        for (unsigned i = 0; i < l->GetCount(); ++i) {
          list.push_back(l->GetString(i).utf8_string());
          widths.push_back(l->GetTextExtent(l->GetString(i)).x);
        }
      }
    }
    wxWindow* forward = wizard->FindWindow(wxID_FORWARD);
    if (forward == nullptr || ++presses_ > 12) {
      if (presses_ > 12) wizard->EndModal(wxID_CANCEL);
      return;
    }
    if (!forward->IsEnabled()) return;
    wxCommandEvent click(wxEVT_BUTTON, wxID_FORWARD);
    click.SetEventObject(forward);
    forward->GetEventHandler()->ProcessEvent(click);
  }
  wxTimer timer_;
  int presses_ = 0;
};

// Hosting on a port another program holds: the message names the port, no
// waiting dialog shows, nothing is left listening and the window is usable.
TEST(NetWizardTest, HostingOnAPortInUseSaysSoAndDoesNotWait) {
  auto other = platform::TcpListener::Listen(0);
  ASSERT_NE(other, nullptr);
  const std::string port = std::to_string(other->Port());
  platform::ScriptedPrompts prompts;
  prompts.QueueText(std::string(":").append(port));
  FakeEngine engine;
  CZentarDoc doc(engine);
  wxFrame main_window(nullptr, wxID_ANY, "main");
  main_window.Show();
  CNetworkWindowsWx windows(&main_window, *doc.NetGame());
  doc.NetGame()->SetWindows(&windows);
  {
    WizardPresser presser;
    RunNetworkWizard(doc, &main_window);
  }
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "The game cannot be hosted: port " + port + " is in use by another program.");
  EXPECT_EQ(doc.NetGame()->Link(), nullptr);
  EXPECT_EQ(windows.Waiting(), nullptr);
  EXPECT_TRUE(main_window.IsEnabled());
  EXPECT_FALSE(doc.Game().IsNetworkGame());
  doc.NetGame()->SetWindows(nullptr);
}

// Joining where nothing listens: the page says no session is available,
// and why.
TEST(NetWizardTest, JoiningWhereNothingListensSaysWhy) {
  uint16_t closed = 0;
  {
    auto gone = platform::TcpListener::Listen(0);
    ASSERT_NE(gone, nullptr);
    closed = gone->Port();
  }
  platform::ScriptedPrompts prompts;
  prompts.QueueText(std::string(":").append(std::to_string(closed)));
  FakeEngine engine;
  CZentarDoc doc(engine);
  wxFrame main_window(nullptr, wxID_ANY, "main");
  main_window.Show();
  CNetworkWindowsWx windows(&main_window, *doc.NetGame());
  doc.NetGame()->SetWindows(&windows);
  wxTimer join;
  // On the second page, Join instead of Host.
  join.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* wizard = dynamic_cast<wxWizard*>(w); wizard && wizard->GetCurrentPage() &&
                                                     wizard->GetCurrentPage()->GetId() == IDD_NET_OPEN)
        for (wxWindow* child : wizard->GetCurrentPage()->GetChildren())
          if (auto* radio = dynamic_cast<wxRadioButton*>(child); radio && radio->GetId() != IDC_HOST_RADIO)
            radio->SetValue(true);
  });
  join.Start(20);
  std::vector<std::string> list;
  std::vector<int> widths;
  int list_width = 0;
  {
    WizardPresser presser;
    RunNetworkWizard(doc, &main_window);
    list = presser.list;
    widths = presser.widths;
    list_width = presser.list_width;
  }
  join.Stop();
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0], std::string(res::String(163)));
  // The reason, longer than the list is wide, wrapped over the lines that
  // follow: each line fits, and none of it is lost.
  std::string reason;
  for (size_t i = 1; i < list.size(); ++i) {
    EXPECT_LE(widths[i], list_width) << list[i];
    reason += (i > 1 ? " " : "") + list[i];
  }
  const std::string refused = "The connection to 127.0.0.1:" + std::to_string(closed) +
                              " was refused: no game is hosted on that port (" + std::strerror(ECONNREFUSED) + ").";
  EXPECT_EQ(reason, refused);
  EXPECT_EQ(doc.NetGame()->Link(), nullptr);
  doc.NetGame()->SetWindows(nullptr);
}

TEST(SessionInfoTest, TheDetailsOfASession) {
  NetSessionDesc s;
  s.dwUser1 = 13 | 3 << 16;
  s.dwUser2 = 11;
  s.dwUser3 = 0xF0020001;
  CSessionInfoDialog dialog(nullptr, s);
  auto text = [&](int id) { return dynamic_cast<wxStaticText*>(dialog.FindWindow(id))->GetLabel().utf8_string(); };
  EXPECT_EQ(text(IDC_SESSION_LINES), "13");
  EXPECT_EQ(text(IDC_SESSION_HANDICAP), "3");
  EXPECT_EQ(text(IDC_SESSION_KOMI), "5.5");
  EXPECT_EQ(text(IDC_SESSION_SETUP), "Yes");
  // A window manager draws the title in bold between the window's icon and
  // its buttons (three, each about a line high): the dialog is wide enough
  // for all of it, or the title shows cut in the middle.
  wxFont bold = dialog.GetFont().Bold();
  int title_width = 0, line = 0;
  dialog.GetTextExtent(dialog.GetTitle(), &title_width, &line, nullptr, nullptr, &bold);
  EXPECT_EQ(dialog.GetTitle(), "Session Details");
  EXPECT_GE(dialog.GetSize().x, title_width + 4 * line) << "a title " << title_width << " wide";
}

}  // namespace
