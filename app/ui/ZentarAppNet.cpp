// The program's side of the network game: the wizard from End Setup, the
// controller's sends to the peer, the local colour, and the disconnect
// and chat commands.
#include "app/ui/MainFrame.h"
#include "app/ui/ZentarApp.h"
#include "app/ui/ZentarView.h"
#include "net/NetworkGame.h"
#include "net/ui/NetDialogs.h"
#include "platform/wx/frame.h"

namespace {

// Null both without a document and without a network game. The sends below test it, so the
// controller may call them in a local game with no effect.
CNetworkGame* Net(CZentarDoc* doc) { return doc != nullptr ? doc->NetGame() : nullptr; }

}  // namespace

// Needs the document's network game and the frame, so it comes after both. m_netWindows owns the
// windows while the game gets only a pointer, which the frame's destroy handler takes back.
void CZentarApp::AttachNetworkWindows() {
  CNetworkGame* net = Net(m_pDoc);
  if (net == nullptr || m_pFrame == nullptr) return;
  m_netWindows = std::make_unique<CNetworkWindowsWx>(m_pFrame, *net);
  m_netWindows->SetKeyboardHome(m_pBoardView);
  net->SetWindows(m_netWindows.get());
}

// The leading :: on the call below picks the free function; without it the name would find this
// member, which takes no arguments. Polling starts before the wizard, and the keyboard goes back
// to the board view after it.
void CZentarApp::RunNetworkWizard() {
  if (Net(m_pDoc) == nullptr) return;
  if (m_netWindows) m_netWindows->StartPolling();
  ::RunNetworkWizard(*m_pDoc, m_pFrame);
  if (m_netWindows) m_netWindows->GiveKeysHome();
}

void CZentarApp::NetSendMove(const engine_move_record& move, const MoveListEntry& entry) {
  if (CNetworkGame* net = Net(m_pDoc)) net->SendMove(move, entry.time, entry.total);
}
void CZentarApp::NetSendPass(TimeSeconds time_used) {
  if (CNetworkGame* net = Net(m_pDoc)) net->SendPass(time_used);
}
void CZentarApp::NetSendResign(TimeSeconds time_used) {
  if (CNetworkGame* net = Net(m_pDoc)) net->SendResign(time_used);
}
void CZentarApp::NetSendScoreMarks() {
  if (CNetworkGame* net = Net(m_pDoc)) net->SendScoreMarks();
}
void CZentarApp::NetSendGameParams() {
  if (CNetworkGame* net = Net(m_pDoc)) net->SendGameParams();
}
void CZentarApp::NetSendSetupPosition() {
  if (CNetworkGame* net = Net(m_pDoc)) net->SendSetupPosition();
}
void CZentarApp::NetSendReset() {
  if (CNetworkGame* net = Net(m_pDoc)) net->SendShort(NETMSG_RESET);
}
void CZentarApp::NetSendFirstSide(int32_t side) {
  if (CNetworkGame* net = Net(m_pDoc)) net->SendFirstSide(side);
}

// 0 means that there is no network game; the colours themselves are 1 and 2.
int32_t CZentarApp::LocalSide() const {
  const CNetworkGame* net = Net(m_pDoc);
  return net != nullptr ? net->LocalSide() : 0;
}

void CZentarApp::NetworkDisconnect(bool reset) {
  if (CNetworkGame* net = Net(m_pDoc)) net->Disconnect(reset);
}

// Has no effect before AttachNetworkWindows has made the windows or after the frame is gone.
void CZentarApp::ToggleChatWindow() {
  if (m_netWindows) m_netWindows->ToggleChat();
}

bool CZentarApp::IsChatWindowOpen() const { return m_netWindows && m_netWindows->IsChatOpen(); }
