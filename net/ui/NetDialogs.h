// The network game's windows: the "Network Game" wizard, the waiting and
// progress dialogs, the session details and the chat window. What they
// decide is in net/NetworkSetup.h; these only show it.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <string>

#include "net/DirectPlayLink.h"
#include "net/NetworkGame.h"

class CNetworkDocument;
class wxGauge;
class wxStaticText;
class wxTextCtrl;
class wxButton;

// Control and template ids of the dialogs.
enum : int {
  IDD_NET_SERVICES = 210, IDD_NET_OPEN = 211, IDD_NET_SESSIONS = 212, IDD_SESSION_INFO = 213,
  IDD_WAITING = 214, IDD_MESSAGE_WINDOW = 216, IDD_PROGRESS = 217,
  IDC_SESSION_LINES = 1005, IDC_SESSION_HANDICAP = 1006, IDC_SESSION_SETUP = 1007, IDC_SESSION_KOMI = 1011,
  IDC_SESSION_LIST = 1037, IDC_HOST_RADIO = 1038, IDC_SERVICE_LIST = 1039, IDC_SESSION_DETAILS = 1040,
  IDC_HOST_BLACK = 1041, IDC_HOST_WHITE = 1042, IDC_HOST_COLOUR_LABEL = 1043, IDC_CHAT_TYPING = 1044,
  IDC_CHAT_RECEIVED = 1045, IDC_PROGRESS_BAR = 1049, IDC_CHAT_LABEL = 1052, IDC_WAIT_TEXT = 1053,
  IDC_NIGIRI_CHECK = 1055, IDC_NIGIRI_STONES = 1056,
};

// The wizard: Cancel disconnects with a reset; the host's Finish leaves it
// waiting for its opponent. Runs modal over parent.
void RunNetworkWizard(CNetworkDocument& doc, wxWindow* parent);

class CSessionInfoDialog : public wxDialog {
 public:
  CSessionInfoDialog(wxWindow* parent, const NetSessionDesc& session);
};

// Small modeless dialog of one text (waiting) with a Cancel button.
class CWaitingDialog : public wxDialog {
 public:
  CWaitingDialog(wxWindow* parent, const std::string& text, CNetworkGame& net);
  // Enables the parent and goes.
  void CloseDialog();

 private:
  CNetworkGame& m_net;
};

class CProgressDialog : public wxDialog {
 public:
  CProgressDialog(wxWindow* parent, const std::string& text, int range);
  void Step(int position);
  void CloseDialog();

 private:
  wxGauge* m_bar;
};

// The chat window: the typing edit above, the received edit below.
class CMessageWindow : public wxDialog {
 public:
  CMessageWindow(wxWindow* parent, CNetworkGame& net);
  void ApplyRemoteEdit(const std::string& text, size_t position, size_t count);
  // The layout for a client size (also used on every resize).
  void LayoutPanes(int w, int h);
  wxTextCtrl* Typing() { return m_typing; }
  wxTextCtrl* Received() { return m_received; }

 private:
  void OnTyping();
  CNetworkGame& m_net;
  wxTextCtrl* m_typing;
  wxTextCtrl* m_received;
  wxStaticText* m_label;
  wxButton* m_cancel;
  size_t m_lastLength = 0;
};

// The network game's windows over the main window, and the poll that
// keeps messages coming while a network game is on.
class CNetworkWindowsWx : public CNetworkWindows {
 public:
  CNetworkWindowsWx(wxWindow* main, CNetworkGame& net);
  ~CNetworkWindowsWx() override;
  void ShowWaitingDialog(const std::string& text) override;
  void CloseWaitingDialog() override;
  void BeginProgress(const std::string& text, int range) override;
  void StepProgress(int position) override;
  void EndProgress() override;
  bool IsChatOpen() const override { return m_chat != nullptr; }
  void OpenChat() override;
  void CloseChat() override;
  void ApplyRemoteEdit(const std::string& text, size_t position, size_t count) override;
  void ToggleChat();
  CMessageWindow* Chat() { return m_chat; }
  CWaitingDialog* Waiting() { return m_waiting; }
  // The poll timer (a message now and then for the run loop's check).
  void StartPolling();
  // The window that takes the keys back when a dialog of the game goes
  // (the board view): the dialog's focus goes with it, and keys that reach
  // no window run only the menu's enabled items, silently.
  void SetKeyboardHome(wxWindow* home) { m_home = home; }
  void GiveKeysHome();

 private:
  wxWindow* m_main;
  wxWindow* m_home = nullptr;
  CNetworkGame& m_net;
  CWaitingDialog* m_waiting = nullptr;
  CProgressDialog* m_progress = nullptr;
  CMessageWindow* m_chat = nullptr;
  wxTimer m_poll;
};
