// The program's side of the main frame: making it with the move list and
// the board view, and the game controller's requests for the pane's lines
// and timers and for the frame's bars.
#include <wx/event.h>

#include "app/ui/MainFrame.h"
#include "app/ui/MoveList.h"
#include "app/ui/ZentarApp.h"
#include "app/ui/ZentarView.h"
#include "net/NetworkGame.h"
#include "net/ui/NetDialogs.h"
#include "platform/wx/app.h"
#include "res/resource.h"

// Gathers the callbacks the frame needs and hands them to CMainFrame::Create. They look up m_pDoc
// and m_pBoardView when called, so most of them test for null. The document must exist before this
// runs, because make_view uses it untested. The result is false when the frame or either of its
// two panes is missing.
bool CZentarApp::CreateMainFrame() {
  MainFrameServices services;
  services.game = [this]() -> CGameController* { return m_pDoc != nullptr ? &m_pDoc->m_game : nullptr; };
  services.hint_active = [this] { return m_pDoc != nullptr && m_pDoc->IsHint(); };
  services.activated = [this](bool active) {
    if (m_pDoc == nullptr) return;
    if (active) m_pDoc->m_sound.ResumeMusic();
    else m_pDoc->m_sound.PauseMusic();
  };
  services.restart_music = [this](intptr_t) {
    if (m_pDoc != nullptr) m_pDoc->m_sound.RestartMusic();
  };
  services.make_view = [this](wxWindow* parent) -> wxWindow* {
    m_pBoardView = new CZentarView(parent, *m_pDoc);
    return m_pBoardView;
  };
  // A key in the move list: the board view becomes the active pane and
  // gets the key.
  services.view_key = [this](wxKeyEvent& event) {
    if (m_pBoardView == nullptr) return;
    m_pBoardView->SetFocus();
    // The event belongs to its handler and ends with it, so a heap copy is queued; QueueEvent
    // takes ownership of that copy.
    wxKeyEvent* key = static_cast<wxKeyEvent*>(event.Clone());
    key->SetEventObject(m_pBoardView);
    m_pBoardView->GetEventHandler()->QueueEvent(key);
  };
  services.engine_phase = [this] { return m_engine.command(ENGINE_CMD_GET_PHASE, 0, 0); };
  services.local_side = [this] { return LocalSide(); };
  services.send_go_to_move = [this](int32_t move) {
    if (m_pDoc != nullptr && m_pDoc->NetGame() != nullptr) m_pDoc->NetGame()->SendWord(NETMSG_GOTO_MOVE, move);
  };
  // With no document there is nothing to save, and the answer is true.
  services.save_modified = [this] { return m_pDoc == nullptr || m_pDoc->SaveModified(); };
  CMainFrame* frame = CMainFrame::Create(std::move(services));
  if (frame == nullptr) return false;
  m_pFrame = frame;
  m_pMoveList = frame->MoveList();
  // Closing the frame destroys it with its panes: from then on the program
  // has no windows to reach (and none to delete).
  frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
    // Destroy events also travel up from child windows, so only the frame's own event may clear
    // the pointers below.
    event.Skip();
    if (event.GetEventObject() != frame) return;
    m_app.SetActiveView(nullptr);
    // The network game holds a bare pointer to these windows, so it is cleared before the reset
    // deletes them.
    if (m_pDoc != nullptr && m_pDoc->NetGame() != nullptr) m_pDoc->NetGame()->SetWindows(nullptr);
    m_netWindows.reset();
    m_pFrame = nullptr;
    m_pMoveList = nullptr;
    m_pBoardView = nullptr;
  });
  return m_pBoardView != nullptr && m_pMoveList != nullptr;
}

// Turns the document's change into a pane line and a repaint. The other kinds, such as MOVE_SHOWN,
// are left to the board view's own OnUpdate.
void CZentarApp::MoveListView::OnUpdate(platform::DocumentView*, intptr_t hint) {
  const GameChange* change = GameChangeOfHint(hint);
  if (change == nullptr) return;  // a whole repaint: the pane keeps its lines
  if (change->kind == GameChange::MOVE_LISTED) {
    m_program.MoveListAddMove(*change->move, *change->entry);
    m_program.MoveListRedraw();
  } else if (change->kind == GameChange::RESIGN_LISTED) {
    m_program.MoveListAddResign(change->colour, *change->entry);
    m_program.MoveListRedraw();
  }
}

void CZentarApp::MoveListAddMove(const engine_move_record& r, const MoveListEntry& e) {
  if (m_pMoveList != nullptr) m_pMoveList->AppendMoveLine(&r, e.time, e.MoveNumber());
}

// A null record in place of the move makes the resignation's line; time and number come from the
// entry as for a move, and the colour is not used.
void CZentarApp::MoveListAddResign(int32_t, const MoveListEntry& e) {
  if (m_pMoveList != nullptr) m_pMoveList->AppendMoveLine(nullptr, e.time, e.MoveNumber());
}

void CZentarApp::MoveListRedraw() {
  if (m_pMoveList != nullptr) m_pMoveList->Refresh(false);
}

void CZentarApp::MoveListReset() {
  if (m_pMoveList != nullptr) m_pMoveList->ResetList();
}

// The clock timers belong to the move list window, so without that pane the request is dropped.
void CZentarApp::SetTimer(uint32_t id, uint32_t ms) {
  if (m_pMoveList != nullptr) m_pMoveList->SetClockTimer(id, ms);
}

void CZentarApp::KillTimer(uint32_t id) {
  if (m_pMoveList != nullptr) m_pMoveList->KillClockTimer(id);
}

// The downcast holds because CreateMainFrame stores a CMainFrame in m_pFrame; a null pointer stays
// null and nothing happens.
void CZentarApp::EnterSetupMode() {
  if (auto* frame = static_cast<CMainFrame*>(m_pFrame)) {
    frame->ShowBar(static_cast<int>(IDR_SETUPBAR), true);
    frame->ShowBar(static_cast<int>(ID_MAIN_TOOLBAR_WINDOW), false);
    frame->EnableTopMenus(false);
  }
}

// Undoes EnterSetupMode step by step. The main toolbar is shown whatever its state was before
// set-up.
void CZentarApp::LeaveSetupMode() {
  if (auto* frame = static_cast<CMainFrame*>(m_pFrame)) {
    frame->ShowBar(static_cast<int>(IDR_SETUPBAR), false);
    frame->ShowBar(static_cast<int>(ID_MAIN_TOOLBAR_WINDOW), true);
    frame->EnableTopMenus(true);
  }
}

void CZentarApp::ReloadToolbarImages(uint32_t bitmap_id) {
  if (m_pFrame != nullptr) m_pFrame->LoadToolBarImages(static_cast<int>(ID_MAIN_TOOLBAR_WINDOW), bitmap_id);
}

bool CZentarApp::IsMainToolbarShown() const {
  return m_pFrame != nullptr && m_pFrame->IsBarVisible(static_cast<int>(ID_MAIN_TOOLBAR_WINDOW));
}

void CZentarApp::ToggleMainToolbar() {
  if (m_pFrame != nullptr) m_pFrame->ToggleBar(static_cast<int>(ID_MAIN_TOOLBAR_WINDOW));
}
