#include "app/ui/MainFrame.h"

#include <wx/gdicmn.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <cstdio>
#include <exception>

#include "app/core/GameController.h"
#include "app/ui/MoveList.h"
#include "app/ui/SplashWnd.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "res/resource.h"

namespace {

constexpr char kSettings[] = "Settings";
constexpr char kToolbars[] = "Toolbars";
constexpr int kFrameTimerMs = 1500;
// No size event for this long: the user has let go of the edge.
constexpr int kSettleMs = 300;

platform::ProfileStore* Profile() {
  platform::App* app = platform::App::Get();
  return app != nullptr ? &app->Profile() : nullptr;
}

FrameRect ToFrameRect(const wxRect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

}  // namespace

// ---- the splitter and the toolbar ----------------------------------------------

CFixedSplitterWnd::CFixedSplitterWnd(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH | wxSP_LIVE_UPDATE) {
  SetSashGravity(0.0);
  SetMinimumPaneSize(50);
  // Dynamic handlers run before the splitter's own: eating the mouse here
  // means no drag, no double-click unsplit and no sizing cursor.
  auto nothing = [](wxMouseEvent&) {};
  Bind(wxEVT_LEFT_DOWN, nothing);
  Bind(wxEVT_LEFT_UP, nothing);
  Bind(wxEVT_MOTION, nothing);
  Bind(wxEVT_LEFT_DCLICK, nothing);
  Bind(wxEVT_ENTER_WINDOW, nothing);
  Bind(wxEVT_LEAVE_WINDOW, nothing);
  Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [](wxSplitterEvent& e) { e.Veto(); });
  Bind(wxEVT_SPLITTER_DOUBLECLICKED, [](wxSplitterEvent& e) { e.Veto(); });
}

void CFixedSplitterWnd::SetColumnWidth(int32_t width) {
  SetMinimumPaneSize(width);
  if (GetSashPosition() != width) SetSashPosition(width, true);
}

bool CMainToolBar::Create(platform::Frame& frame) {
  return frame.AddToolBar(IDR_MAINFRAME, static_cast<int>(ID_MAIN_TOOLBAR_WINDOW), true) != nullptr;
}

// ---- the frame --------------------------------------------------------------

long CMainFrame::PreCreateWindow(long style) { return style & ~wxMAXIMIZE_BOX; }

CMainFrame::CMainFrame(MainFrameServices services)
    : Frame(res::Tables(), wxString::FromUTF8(std::string(res::StringField(IDS_DOCUMENT, DOC_WINDOW_TITLE))),
            wxSize(640, 480), PreCreateWindow(wxDEFAULT_FRAME_STYLE)),
      m_services(std::move(services)),
      m_frameTimer([] {}),
      m_settleTimer([this] { OnSettleTimer(); }) {
  SetMinSize(wxSize(kMinFrameWidth, kMinFrameHeight));
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
  Bind(wxEVT_MOVE, &CMainFrame::OnMove, this);
  Bind(wxEVT_MAXIMIZE, [this](wxMaximizeEvent& event) {
    event.Skip();
    LeaveMaximised();
  });
  // The program as a whole, not this window: focus passing to one of its
  // own dialogs or message boxes must not pause the music.
  if (wxTheApp != nullptr) wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CMainFrame::OnActivate, this);
  if (platform::App* app = platform::App::Get())
    app->OnMessage(WM_MUSIC_STREAM_END, [this](intptr_t slot, intptr_t) { OnMusicStreamEnd(slot); });
  ReadFrameRect();
  m_rectSettled = m_rectFrame;
}

CMainFrame::~CMainFrame() {
  if (wxTheApp != nullptr) wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CMainFrame::OnActivate, this);
  if (platform::App* app = platform::App::Get()) app->OnMessage(WM_MUSIC_STREAM_END, [](intptr_t, intptr_t) {});
}

CMainFrame* CMainFrame::Create(MainFrameServices services) {
  auto* frame = new CMainFrame(std::move(services));
  if (!frame->OnCreate() || !frame->OnCreateClient()) {
    if (platform::App* app = platform::App::Get())
      app->OnMessage(WM_MUSIC_STREAM_END, [](intptr_t, intptr_t) {});
    frame->Destroy();
    return nullptr;
  }
  return frame;
}

bool CMainFrame::OnCreate() {
  LoadMenuBar(IDR_MAINFRAME);
  LoadAccelerators(IDR_MAINFRAME);
  if (!CMainToolBar::Create(*this)) return false;
  SetBarSizes(static_cast<int>(ID_MAIN_TOOLBAR_WINDOW), wxSize(39, 38), wxSize(32, 32));
  if (CreatePanes(res::StatusBarPanes()) == nullptr) return false;
  if (AddToolBar(IDR_SETUPBAR, static_cast<int>(IDR_SETUPBAR), false) == nullptr) return false;
  // The bar's name is what it would show when floating.
  Bar(static_cast<int>(ID_MAIN_TOOLBAR_WINDOW))->SetName(wxString::FromUTF8(std::string(res::String(IDS_APP_TITLE))));
  AnswerBarCommand(CMD_VIEW_TOOLBAR, static_cast<int>(ID_MAIN_TOOLBAR_WINDOW));
  m_frameTimer.Start(kFrameTimerMs);
  try {
    if (platform::ProfileStore* profile = Profile()) LoadBarState(*profile, kToolbars);
    CSplashWnd::ShowSplashScreen(this);
  } catch (const std::exception& e) {
    platform::ShowMessage(e.what(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
    return false;
  }
  return true;
}

bool CMainFrame::OnCreateClient() {
  // Read as before; the splitter sizes the move list itself.
  if (platform::ProfileStore* profile = Profile()) {
    (void)profile->GetInt(kSettings, "Width", -1);
    (void)profile->GetInt(kSettings, "Height", -1);
    (void)profile->GetInt(kSettings, "temp_height", -1);
  }
  m_wndSplitter = new CFixedSplitterWnd(this);
  m_pView = m_services.make_view ? m_services.make_view(m_wndSplitter) : nullptr;
  if (m_pView == nullptr) m_pView = new wxWindow(m_wndSplitter, wxID_ANY, wxDefaultPosition, wxSize(500, 500));
  m_pMoveList = new CMoveList(*this, m_wndSplitter);
  if (!m_pMoveList->Create()) return false;
  m_wndSplitter->SplitVertically(m_pMoveList, m_pView, MoveListColumnWidth(m_rectFrame.Width()));
  m_wndSplitter->SetColumnWidth(MoveListColumnWidth(m_rectFrame.Width()));
  return true;
}

int32_t CMainFrame::EnginePhase() const {
  return m_services.engine_phase ? m_services.engine_phase() : engine_command(ENGINE_CMD_GET_PHASE, 0, 0);
}

bool CMainFrame::RedrawMenuBar(bool) {
  wxMenuBar* bar = GetMenuBar();
  if (bar == nullptr) return false;
  bar->Refresh();
  return true;
}

int32_t CMainFrame::AllowedHeight() const {
  return AllowedFrameHeight(wxGetClientDisplayRect().height, wxGetDisplaySize().y);
}

void CMainFrame::ReadFrameRect() { m_rectFrame = ToFrameRect(GetRect()); }

void CMainFrame::OnMove(wxMoveEvent& event) {
  event.Skip();
  ReadFrameRect();
}

void CMainFrame::OnSize(wxSizeEvent& event) {
  event.Skip();
  ReadFrameRect();
  // The hidden toolbar is a child too, so the frame would not fill its
  // client with the splitter by itself.
  if (m_wndSplitter != nullptr) {
    const wxSize client = GetClientSize();
    m_wndSplitter->SetSize(0, 0, client.GetWidth(), client.GetHeight());
  }
  if (m_pMoveList != nullptr && m_pView != nullptr) m_wndSplitter->SetColumnWidth(MoveListColumnWidth(m_rectFrame.Width()));
  // A maximised window cannot be resized: it is restored first.
  if (IsMaximized()) {
    LeaveMaximised();
    return;
  }
  if (m_nWantedTries > 0) {
    const FrameRect& w = m_rectWanted;
    const auto near = [](int32_t a, int32_t b) { return a - b <= 4 && b - a <= 4; };
    if (near(m_rectFrame.left, w.left) && near(m_rectFrame.top, w.top) && m_rectFrame.Width() == w.Width() &&
        m_rectFrame.Height() == w.Height()) {
      m_nWantedTries = 0;
    } else if (!m_bSnapping) {
      --m_nWantedTries;
      CallAfter([this] { ApplyWantedRect(); });
      return;
    }
  }
  if (m_rectFrame.Width() >= kOversizeWidth) {
    m_bSnapping = true;
    SetSize(0, 0, 1024, 768);
    m_bSnapping = false;
    ReadFrameRect();
    m_rectSettled = m_rectFrame;
    return;
  }
  if (!m_bSnapping) m_settleTimer.StartOnce(kSettleMs);
}

void CMainFrame::LeaveMaximised() {
  if (m_bUnmaximising || !IsMaximized()) return;
  m_bUnmaximising = true;
  // Out of the event that told of it. The restore and the new size go to
  // the manager in this order, so the size comes last.
  CallAfter([this] {
    if (IsMaximized()) Maximize(false);
    CentreAtNearestSize();
  });
}

void CMainFrame::CentreAtNearestSize() {
  m_bUnmaximising = false;
  m_nAllowedHeight = AllowedHeight();
  // The size a corner dragged over the whole work area (what the maximise
  // gave) snaps to: the largest that fits.
  const wxRect work = wxGetClientDisplayRect();
  const FrameRect size = SnapFrameRect(EDGE_BOTTOM_RIGHT, ToFrameRect(work), m_nAllowedHeight);
  const int32_t left = work.x + std::max(0, (work.width - size.Width()) / 2);
  const int32_t top = work.y + std::max(0, (work.height - size.Height()) / 2);
  m_rectWanted = {left, top, left + size.Width(), top + size.Height()};
  m_nWantedTries = kWantedTries;
  ApplyWantedRect();
}

void CMainFrame::ApplyWantedRect() {
  if (IsMaximized()) return;
  const FrameRect& w = m_rectWanted;
  m_bSnapping = true;
  SetSize(w.left, w.top, w.Width(), w.Height());
  m_bSnapping = false;
  ReadFrameRect();
  m_rectSettled = m_rectFrame;
}

void CMainFrame::OnSettleTimer() {
  ReadFrameRect();
  const FrameRect& was = m_rectSettled;
  const FrameRect& now = m_rectFrame;
  if (was.Width() == now.Width() && was.Height() == now.Height()) {
    m_rectSettled = now;
    return;
  }
  // Which edge was dragged: the sides that moved (the left one when the
  // right did not, the top one when the bottom did not).
  const bool width_changed = was.Width() != now.Width(), height_changed = was.Height() != now.Height();
  const bool left = width_changed && was.left != now.left && was.right == now.right;
  const bool top = height_changed && was.top != now.top && was.bottom == now.bottom;
  int32_t edge;
  if (width_changed && height_changed)
    edge = top ? (left ? EDGE_TOP_LEFT : EDGE_TOP_RIGHT) : (left ? EDGE_BOTTOM_LEFT : EDGE_BOTTOM_RIGHT);
  else if (width_changed)
    edge = left ? EDGE_LEFT : EDGE_RIGHT;
  else
    edge = top ? EDGE_TOP : EDGE_BOTTOM;
  SnapToSize(edge);
}

void CMainFrame::SnapToSize(int32_t edge) {
  ReadFrameRect();
  m_nAllowedHeight = AllowedHeight();
  const FrameRect snapped = SnapFrameRect(edge, m_rectFrame, m_nAllowedHeight);
  if (snapped != m_rectFrame) {
    m_bSnapping = true;
    SetSize(snapped.left, snapped.top, snapped.Width(), snapped.Height());
    m_bSnapping = false;
    ReadFrameRect();
  }
  m_rectSettled = m_rectFrame;
}

bool CMainFrame::SaveWindowPlacement() {
  platform::ProfileStore* profile = Profile();
  if (profile == nullptr) return false;
  const FrameRect r = ToFrameRect(GetRect());
  bool ok = profile->WriteInt(kSettings, "Flags", 0);
  ok = profile->WriteInt(kSettings, "Show", IsIconized() ? 2 : 1) && ok;
  ok = profile->WriteInt(kSettings, "Top", r.top) && ok;
  ok = profile->WriteInt(kSettings, "Left", r.left) && ok;
  ok = profile->WriteInt(kSettings, "Bottom", r.bottom) && ok;
  ok = profile->WriteInt(kSettings, "Right", r.right) && ok;
  if (m_wndSplitter != nullptr) ok = profile->WriteInt(kSettings, "Width", m_wndSplitter->ColumnWidth()) && ok;
  return ok;
}

bool CMainFrame::LoadWindowPlacement() {
  platform::ProfileStore* profile = Profile();
  if (profile == nullptr) return false;
  StoredPlacement stored;
  stored.flags = profile->GetInt(kSettings, "Flags", 0);
  stored.show = profile->GetInt(kSettings, "Show", 1);
  stored.top = profile->GetInt(kSettings, "Top", 0);
  stored.left = profile->GetInt(kSettings, "Left", 0);
  stored.bottom = profile->GetInt(kSettings, "Bottom", 768);
  stored.right = profile->GetInt(kSettings, "Right", 1024);
  const std::optional<WindowPlacement> placement = ClampPlacement(stored, wxGetDisplaySize().x, AllowedHeight());
  if (!placement) return false;
  const FrameRect& r = placement->normal;
  // The window has no maximize box and is never restored minimised: every
  // stored show command shows it normally.
  SetSize(r.left, r.top, r.Width(), r.Height());
  Show();
  ReadFrameRect();
  m_rectSettled = m_rectFrame;
  return true;
}

void CMainFrame::ShowProgressDemo(const std::function<void(const wxGauge&)>& each_step) {
  wxStatusBar* bar = GetStatusBar();
  if (bar == nullptr) return;
  wxRect pane;
  bar->GetFieldRect(0, pane);
  auto* gauge = new wxGauge(bar, wxID_ANY, 50, pane.GetPosition(), pane.GetSize());
  for (int i = 1; i <= 50; ++i) {
    gauge->SetValue(i);
    gauge->Update();
    if (each_step) each_step(*gauge);
    platform::HostSleepMs(50);
  }
  gauge->Destroy();
}

bool CMainFrame::ReplaceView(int row, int column, const std::function<wxWindow*(wxWindow*)>& make) {
  if (row != 0 || (column != 0 && column != 1) || m_wndSplitter == nullptr || !make) return false;
  wxWindow* old = column == 0 ? m_wndSplitter->GetWindow1() : m_wndSplitter->GetWindow2();
  wxWindow* replacement = make(m_wndSplitter);
  if (old == nullptr || replacement == nullptr || !m_wndSplitter->ReplaceWindow(old, replacement)) {
    if (replacement != nullptr) replacement->Destroy();
    return false;
  }
  if (old == m_pView) m_pView = replacement;
  if (old == m_pMoveList) m_pMoveList = nullptr;
  old->Destroy();
  return true;
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  CGameController* game = m_services.game ? m_services.game() : nullptr;
  if (event.CanVeto()) {
    // The window manager's close button cannot be taken away during a
    // hint, so it is ignored there as the system close would be.
    if (m_services.hint_active && m_services.hint_active()) {
      event.Veto();
      return;
    }
    // During a search the close is sent again once it has returned.
    if (game != nullptr && game->DeferWhileThinking(PENDING_CLOSE)) {
      event.Veto();
      return;
    }
    // A second close while the questions are up (the session's end during
    // the quit question) waits for their answers.
    if (m_bAsking) {
      event.Veto();
      return;
    }
    m_bAsking = true;
    const bool quit = m_bSessionEnding ||
                      platform::ShowMessage(res::String(IDS_QUIT_QUESTION), platform::MessageButtons::YesNo,
                                            platform::MessageIcon::Question) == platform::Answer::Yes;
    // Closing closes the document, which offers to keep a modified game.
    const bool closes = quit && (!m_services.save_modified || m_services.save_modified());
    m_bAsking = false;
    if (!closes) {
      event.Veto();
      return;
    }
  }
  try {
    platform::ProfileStore* profile = Profile();
    if (profile != nullptr && !(game != nullptr && (game->Settings().m_nGameFlags & GF_SETUP_MODE)))
      SaveBarState(*profile, kToolbars);
    SaveWindowPlacement();
  } catch (const std::exception& e) {
    platform::ShowMessage(e.what(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
  }
  m_frameTimer.Stop();
  m_settleTimer.Stop();
  if (platform::App* app = platform::App::Get()) app->OnMessage(WM_MUSIC_STREAM_END, [](intptr_t, intptr_t) {});
  Destroy();
}

void CMainFrame::EndSession() {
  m_bSessionEnding = true;
  Close();
  m_bSessionEnding = false;
}

void CMainFrame::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (m_services.activated) m_services.activated(event.GetActive());
}

void CMainFrame::OnMusicStreamEnd(intptr_t slot) {
  // Kept for a trace; nothing shows it.
  char text[96];
  std::snprintf(text, sizeof text, "The sound with id %d that was being streamed has finished.", static_cast<int>(slot));
  (void)text;
  if (m_services.restart_music) m_services.restart_music(slot);
}
