// The network game: the link, the two players, the network flags, and the
// handling of every message the peer sends. Each change of the game on one
// side goes to the other as a message and is replayed there through the
// game controller, as a local user's action would be.
//
// Everything received is outside input: each message is checked for its
// size and every field before it touches the game; a bad one is dropped
// and the game stays as it was. Only the link makes system messages (a
// player joined, left, the session lost).
//
// The dialogs (waiting, progress, chat) are reached through
// CNetworkWindows, whose defaults show nothing, so that all of this runs
// and is tested without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/DirectPlayLink.h"
#include "net/NetMessages.h"

class CNetworkDocument;
struct engine_move_record;

// Network flag bits.
enum : int32_t { NET_HOST = 0x1, NET_LOCAL_BLACK = 0x2, NET_NIGIRI = 0x4 };

class CNetworkWindows {
 public:
  virtual ~CNetworkWindows() = default;
  // The modeless waiting dialog over the disabled main window.
  virtual void ShowWaitingDialog(const std::string& /*text*/) {}
  virtual void CloseWaitingDialog() {}
  // The progress dialog of one transfer (range: the number of pieces).
  virtual void BeginProgress(const std::string& /*text*/, int /*range*/) {}
  virtual void StepProgress(int /*position*/) {}
  virtual void EndProgress() {}
  // The chat window.
  virtual bool IsChatOpen() const { return false; }
  virtual void OpenChat() {}
  virtual void CloseChat() {}
  // The received edit: characters position..position + count become text.
  virtual void ApplyRemoteEdit(const std::string& /*text*/, size_t /*position*/, size_t /*count*/) {}
};

class CNetworkGame {
 public:
  explicit CNetworkGame(CNetworkDocument& doc);
  ~CNetworkGame();
  CNetworkGame(const CNetworkGame&) = delete;
  CNetworkGame& operator=(const CNetworkGame&) = delete;

  void SetWindows(CNetworkWindows* windows) { m_pWindows = windows ? windows : &m_noWindows; }
  CNetworkWindows& Windows() { return *m_pWindows; }

  // A new link as the receive handler's owner; GameFlags gains 0x1.
  bool Create();
  // The link goes (after the receive pass that asked for it), the chat
  // window closes; with reset a fresh local game.
  void Disconnect(bool reset);
  bool CreateLocalPlayer(int32_t colour, const uint8_t* data, size_t size);
  bool SelectRemotePlayer(int index);
  void GetRemoteName(std::string& out) const { out = m_remotePlayer.name.shortName; }

  // ---- sending ----
  bool SendMove(const engine_move_record& move, int64_t time_used, int64_t total);
  bool SendPass(int64_t time_used);
  bool SendResign(int64_t time_used);
  bool SendGameParams();
  bool SendSetupPoint(uint32_t point, uint32_t stone);
  bool SendFirstSide(int32_t side);
  bool SendSetupPosition();
  bool SendChatEdit(const std::string& text, uint32_t position, uint32_t replaced);
  bool SendScoreMarks();
  bool SendGameFile(std::span<const uint8_t> bytes, int32_t kind);
  // A message of the id alone (take back, replay, go to start or end, reset).
  bool SendShort(uint32_t id);
  bool SendWord(uint32_t id, uint32_t value);

  // ---- receiving ----
  // The run loop's poll: the link's messages to OnNetworkMessage.
  int ReceiveMessages();
  int OnNetworkMessage(const NetReceived& message);

  // The local colour (1 black, 2 white).
  int32_t LocalSide() const { return (m_nNetFlags & NET_LOCAL_BLACK) ? 1 : 2; }
  bool IsHost() const { return (m_nNetFlags & NET_HOST) != 0; }
  CDirectPlayLink* Link() { return m_pLink.get(); }
  // The chat text received so far (what the received edit shows).
  const std::string& ReceivedChat() const { return m_chatShown; }
  // Pause between the pieces of a transfer (tests set 0).
  void SetPieceDelay(int ms) { m_pieceDelayMs = ms; }
  // A received transfer (file, score marks) whose next piece does not come
  // within this time is given up, its progress dialog closed.
  void SetTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
  // The name this machine announces, taken at Create before any name moves.
  const std::string& OwnName() const { return m_ownName; }

  std::unique_ptr<CDirectPlayLink> m_pLink;
  NetPlayerInfo m_localPlayer;
  NetPlayerInfo m_remotePlayer;
  int32_t m_nNetFlags = 0;
  int32_t m_nLastAck = 0;
  std::vector<unsigned> m_sessionIndexes;

 private:
  bool Send(const std::vector<uint8_t>& message);
  // Transfers of several pieces: the progress dialog, the pause between pieces.
  void BeginPieces(int range);
  void Piece(int position, bool pause);
  void EndPieces();
  void OnPlayerJoined(const NetReceived& message);
  void NewGameForPeer();
  // A fresh local game (flags 0), every view updated.
  void ResetGame();
  // The peer left or the session was lost: told, the game offered for
  // saving when it has moves, then reset.
  void PeerLeft();
  bool OnGameParams(const uint8_t* p);
  bool OnMove(const uint8_t* p, size_t size);
  bool OnPass(const uint8_t* p, size_t size);
  bool OnResign(const uint8_t* p, size_t size);
  bool OnNavigation(uint32_t id, const uint8_t* p);
  bool OnSetupPoint(const uint8_t* p);
  bool OnChat(const uint8_t* p);
  bool OnFileChunk(uint32_t id, const uint8_t* p);
  bool OnScoreMarks(const uint8_t* p);
  bool OnNigiriResult(const uint8_t* p, size_t size);
  void TakeNigiriResult(uint32_t value);
  void SwapNames();
  // Once the colours are known: a player named by the other colour's
  // placeholder (a player who moved to the other colour) takes the one of
  // the colour played.
  void SettleNames();
  void AbandonFile();

  CNetworkDocument& m_doc;
  CNetworkWindows m_noWindows;
  CNetworkWindows* m_pWindows = &m_noWindows;
  std::string m_ownName;
  int m_pieceDelayMs = 80;
  // A link disconnected while its ReceiveMessages runs is deleted after it.
  std::unique_ptr<CDirectPlayLink> m_deadLink;
  bool m_receiving = false;

  // What the handler collects across messages.
  struct FileTransfer {
    bool active = false;
    uint32_t id = 0;
    uint32_t count = 0;
    uint32_t next = 0;
    std::vector<uint8_t> bytes;
  } m_file;
  std::string m_chatText;     // the text of the edit being received
  uint32_t m_chatLength = 0;  // its announced length
  uint32_t m_chatNext = 0;    // the next index expected
  bool m_chatActive = false;
  std::string m_chatShown;    // what the received edit holds
  bool m_marksProgress = false;
  int m_transferTimeoutMs = 20000;
  int64_t m_lastPieceMs = 0;
};
