/*
 * Turns local actions into messages for the peer and applies the peer's messages to the document.
 * Outgoing calls build a byte message with its id in the first word and pass it to the link;
 * larger transfers are cut into pieces under a progress dialog. Incoming traffic is polled by
 * ReceiveMessages, during which the link calls OnNetworkMessage; that checks the length by id,
 * then a handler checks the fields before changing the game. NET_LOCAL_BLACK holds the local
 * colour that both directions depend on. A Disconnect from inside a handler keeps the link object
 * alive until the poll returns.
 */
#include "net/NetworkGame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/engine_command.h"
#include "net/NetworkDocument.h"
#include "net/NetFrame.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "res/resource.h"

using net::GetU32;
using net::PutU32;
using net::SetU32;

namespace {

// Limits a file in both directions: SendGameFile refuses to start a longer one, and OnFileChunk
// refuses a chunk that announces one.
constexpr uint32_t kMaxFileChunks = static_cast<uint32_t>(CNetworkDocument::kMaxFileBytes / kChunkData);
constexpr uint32_t kMaxStones = 1000;  // a nigiri count of the combo's range and more

std::vector<uint8_t> Message(uint32_t id, size_t size) {
  std::vector<uint8_t> m(size, 0);
  SetU32(m.data(), id);
  return m;
}

int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(GetU32(p)); }

bool ValidSeconds(int32_t t) { return t >= 0 && t <= kMaxMessageSeconds; }

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int32_t FileKind(uint32_t id) {
  return id == NETMSG_FILE_SAV ? GAME_FILE_SAV : id == NETMSG_FILE_SGF ? GAME_FILE_SGF : GAME_FILE_VLM;
}

bool AskOdd() {
  return platform::ShowMessage(res::String(252), platform::MessageButtons::YesNo, platform::MessageIcon::Question) ==
         platform::Answer::Yes;
}

void Inform(uint32_t id) {
  platform::ShowMessage(res::String(id), platform::MessageButtons::Ok, platform::MessageIcon::Information);
}

// Chat text travels as UTF-8, one byte a message, while edit positions and
// counts are in characters, as the edit controls count them.
// The byte length of the UTF-8 sequence its lead byte starts, or 0 when it
// starts none.
size_t SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  // The range starts at C2 because C0 and C1 could only begin overlong forms, which is why IsUtf8
  // needs no overlong test for two bytes.
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// Well-formed UTF-8: no stray or overlong bytes, surrogates or code points
// past U+10FFFF.
bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
    if (n == 0 || i + n > s.size()) return false;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For E2 82 AC, n is 3 and code goes 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 =
    // 8364, which is U+20AC.
    uint32_t code = n == 1 ? static_cast<unsigned char>(s[i]) : static_cast<unsigned char>(s[i]) & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    if ((n == 3 && code < 0x800) || (n == 4 && code < 0x10000) || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
      return false;
    i += n;
  }
  return true;
}

// Characters of valid UTF-8.
size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so counting the bytes of any other form counts the
  // characters.
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The byte offset of character `index` of valid UTF-8 (its size past the end).
size_t ByteOffset(const std::string& s, size_t index) {
  size_t i = 0;
  for (; i < s.size() && index > 0; --index) i += SequenceLength(static_cast<unsigned char>(s[i]));
  return std::min(i, s.size());
}

// At most `limit` bytes of the text, cut before a character that would not
// fit whole.
size_t WholeCharacters(const std::string& s, size_t limit) {
  if (s.size() <= limit) return s.size();
  // s[end] is the first byte left out. While it is a continuation byte the cut would split a
  // character, so the cut moves back to that character's lead byte. With "abc" plus a two-byte
  // character and a limit of 4, s[4] is a continuation and s[3] a lead, so 3 bytes are kept.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace

CNetworkGame::CNetworkGame(CNetworkDocument& doc) : m_doc(doc) {}

// Disconnect calls into the document and the windows object, so both must still exist when the
// game is destroyed.
CNetworkGame::~CNetworkGame() { Disconnect(false); }

bool CNetworkGame::Create() {
  // The link is built in a local and becomes m_pLink only once it works, so a failed Create leaves
  // the present state alone. The handler captures this, so the link must not call it after the
  // game is gone.
  auto link = std::make_unique<CDirectPlayLink>();
  if (!link->Create()) return false;
  link->SetReceiveHandler([this](const NetReceived& m) { return OnNetworkMessage(m); });
  m_pLink = std::move(link);
  // Humans first, so that the name announced is the player's own.
  m_doc.SetNetworkFlag(true);
  m_doc.MakePlayersHuman();
  m_ownName = m_doc.PlayerName(1);
  return true;
}

void CNetworkGame::Disconnect(bool reset) {
  // The test of m_pLink matters when Disconnect runs twice in one receive pass: moving an empty
  // pointer into m_deadLink would delete the link whose ReceiveMessages is still on the stack.
  if (m_receiving && m_pLink) {
    // Its ReceiveMessages is still running: it goes once that returns.
    m_deadLink = std::move(m_pLink);
  }
  m_pLink.reset();
  m_pWindows->CloseChat();
  m_pWindows->CloseWaitingDialog();
  // A file transfer and the score marks report through the same progress calls, so the dialog is
  // ended if either was under way, before their state is cleared.
  if (m_marksProgress || m_file.active) m_pWindows->EndProgress();
  m_marksProgress = false;
  m_file = FileTransfer{};
  m_chatActive = false;
  m_remotePlayer = NetPlayerInfo{};
  m_nLastAck = 0;
  m_doc.SetNetworkFlag(false);
  if (reset) ResetGame();
}

void CNetworkGame::ResetGame() {
  m_doc.ResetToLocalGame();
}

void CNetworkGame::PeerLeft() {
  Disconnect(false);
  platform::ShowMessage(res::String(171));
  // The game is not lost with the session: the question a modified game
  // gets on quitting, then the fresh game whatever the answer.
  if (m_doc.MoveCount() > 0) m_doc.OfferToSave();
  ResetGame();
}

bool CNetworkGame::CreateLocalPlayer(int32_t colour, const uint8_t* data, size_t size) {
  if (!m_pLink) return false;
  // The colour flag is set before the link announces the player, so LocalSide is already right if
  // the peer answers at once.
  if (colour == 1) {
    m_nNetFlags |= NET_LOCAL_BLACK;
  } else {
    m_nNetFlags &= ~NET_LOCAL_BLACK;
  }
  // Our name as the peer will hold it for the colour we play.
  m_localPlayer.name.shortName =
      m_ownName == m_doc.PlaceholderName(3 - colour) ? m_doc.PlaceholderName(colour) : m_ownName;
  m_localPlayer.name.longName = std::string(res::String(colour == 1 ? 169 : 170));
  SettleNames();
  return m_pLink->CreatePlayer(m_localPlayer, data, size);
}

bool CNetworkGame::SelectRemotePlayer(int index) {
  if (!m_pLink) return false;
  const NetPlayerInfo* p = m_pLink->GetPlayer(index);
  if (p == nullptr) return false;
  // Copied, so the remote player outlives later changes to the link's player list.
  m_remotePlayer = *p;
  return true;
}

// ---- sending ------------------------------------------------------------------

bool CNetworkGame::Send(const std::vector<uint8_t>& message) {
  return m_pLink && m_pLink->SendGuaranteed(m_localPlayer.id, 0, message.data(), message.size());
}

bool CNetworkGame::SendShort(uint32_t id) { return Send(Message(id, kShortBytes)); }

bool CNetworkGame::SendWord(uint32_t id, uint32_t value) {
  std::vector<uint8_t> m = Message(id, kWordBytes);
  SetU32(m.data() + 4, value);
  return Send(m);
}

bool CNetworkGame::SendMove(const engine_move_record& move, int64_t time_used, int64_t total) {
  std::vector<uint8_t> m = Message(NETMSG_MOVE, kMoveBytes);
  // The record travels as raw memory, so both sides must agree on its layout and byte order.
  // OnMove copies it back from the same offset.
  std::memcpy(m.data() + kMoveRecordAt, &move, sizeof move);
  // The times are narrowed to 32 bits; the receiver reads them as signed and drops the move unless
  // they lie in 0 to kMaxMessageSeconds.
  SetU32(m.data() + kMoveTimeAt, static_cast<uint32_t>(time_used));
  SetU32(m.data() + kMoveTotalAt, static_cast<uint32_t>(total));
  return Send(m);
}

bool CNetworkGame::SendPass(int64_t time_used) { return SendWord(NETMSG_PASS, static_cast<uint32_t>(time_used)); }
bool CNetworkGame::SendResign(int64_t time_used) {
  return SendWord(NETMSG_RESIGN, static_cast<uint32_t>(time_used));
}

bool CNetworkGame::SendGameParams() {
  std::vector<uint8_t> m = Message(NETMSG_GAME_PARAMS, kGameParamsBytes);
  // The layout is handicap at 4, komi as an eight-byte double at 8, and board size index at 16.
  // OnGameParams reads the same offsets, so a change must be made in both.
  SetU32(m.data() + 4, static_cast<uint32_t>(m_doc.Handicap()));
  const double komi = m_doc.Komi();
  std::memcpy(m.data() + 8, &komi, sizeof komi);
  SetU32(m.data() + 16, static_cast<uint32_t>(m_doc.BoardSizeIndex()));
  return Send(m);
}

bool CNetworkGame::SendSetupPoint(uint32_t point, uint32_t stone) {
  std::vector<uint8_t> m = Message(NETMSG_SETUP_POINT, kSetupPointBytes);
  SetU32(m.data() + 4, point);
  SetU32(m.data() + 8, stone);
  return Send(m);
}

bool CNetworkGame::SendFirstSide(int32_t side) { return SendWord(NETMSG_FIRST_SIDE, static_cast<uint32_t>(side)); }

void CNetworkGame::BeginPieces(int range) { m_pWindows->BeginProgress("Sending data ...", range); }

void CNetworkGame::Piece(int position, bool pause) {
  m_pWindows->StepProgress(position);
  if (pause && m_pieceDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_pieceDelayMs));
}

void CNetworkGame::EndPieces() { m_pWindows->EndProgress(); }

bool CNetworkGame::SendSetupPosition() {
  const uint32_t* board = m_doc.CurrentBoard();
  const int32_t n = m_doc.BoardLines();
  BeginPieces(n * n);
  bool ok = true;
  for (int32_t y = 1; y <= n && ok; ++y)
    for (int32_t x = 1; x <= n && ok; ++x) {
      // Points count from 1 while the board array runs row by row from 0: on 19 lines, x = 4 and y
      // = 3 give 2 * 19 + 3 = 41. Empty points are skipped, so the progress position jumps ahead
      // over them.
      const int32_t i = (y - 1) * n + (x - 1);
      const uint32_t cell = board[i];
      if (cell == 0) continue;
      ok = SendSetupPoint(make_interface_point(x, y), cell);
      Piece(i, true);
    }
  EndPieces();
  return ok;
}

bool CNetworkGame::SendChatEdit(const std::string& text, uint32_t position, uint32_t replaced) {
  // Each byte of the text goes out as its own message, and each message repeats the length,
  // position and replaced count. The receiver can therefore check every piece against the first
  // and has the whole edit description when the last arrives.
  auto one = [&](uint32_t length, uint32_t index, uint8_t c) {
    std::vector<uint8_t> m = Message(NETMSG_CHAT, kChatBytes);
    SetU32(m.data() + 4, length);
    SetU32(m.data() + 8, index);
    SetU32(m.data() + 12, position);
    SetU32(m.data() + 16, replaced);
    m[20] = c;
    return Send(m);
  };
  // A pure deletion has no bytes to carry it, so one piece of length 1 with a zero byte is sent.
  // OnChat adds no character for a zero byte but still applies the position and replaced count.
  if (text.empty()) return one(1, 0, 0);
  const uint32_t n = static_cast<uint32_t>(WholeCharacters(text, kMaxChatText));
  // Possible with non-empty text when no character boundary is found within the limit. A length of
  // 0 would be refused by OnChat, so nothing is sent.
  if (n == 0) return false;
  const bool progress = n > kChunkData;
  if (progress) BeginPieces(static_cast<int>(n));
  bool ok = true;
  for (uint32_t i = 0; i < n && ok; ++i) {
    ok = one(n, i, static_cast<uint8_t>(text[i]));
    if (progress) Piece(static_cast<int>(i), false);
  }
  if (progress) EndPieces();
  return ok;
}

bool CNetworkGame::SendScoreMarks() {
  const uint32_t marking = m_doc.IsMarking() ? 1 : 0;
  const std::span<const uint8_t> marks = m_doc.CurrentScoreMarks();
  BeginPieces(static_cast<int>(kScoreChunks));
  bool ok = true;
  for (uint32_t c = 0; c < kScoreChunks && ok; ++c) {
    std::vector<uint8_t> m = Message(NETMSG_SCORE_MARKS, kChunkBytes);
    const size_t from = c * kChunkData;
    // The last chunk may be short; the rest of its data area keeps the zeros from Message. The
    // subtraction is unsigned, so the marks must reach at least to the start of the last chunk.
    const size_t count = std::min<size_t>(kChunkData, marks.size() - from);
    std::memcpy(m.data() + 4, marks.data() + from, count);
    SetU32(m.data() + kChunkIndexAt, c);
    // The number of score chunks is fixed on both sides, so the count field is free to carry the
    // marking state instead.
    SetU32(m.data() + kChunkCountAt, marking);
    ok = Send(m);
    // The pause falls between chunks, not after the last one.
    Piece(static_cast<int>(c), c + 1 < kScoreChunks);
  }
  EndPieces();
  return ok;
}

bool CNetworkGame::SendGameFile(std::span<const uint8_t> bytes, int32_t kind) {
  const uint32_t id = kind == GAME_FILE_SAV ? NETMSG_FILE_SAV : kind == GAME_FILE_SGF ? NETMSG_FILE_SGF : NETMSG_FILE_VLM;
  // Rounds up: one byte more than two full chunks gives 3. An empty file gives 0 and is refused,
  // as there would be no last chunk to complete the transfer.
  const size_t k = (bytes.size() + kChunkData - 1) / kChunkData;
  if (k == 0 || k > kMaxFileChunks) return false;
  BeginPieces(static_cast<int>(k));
  bool ok = true;
  for (size_t i = 0; i < k && ok; ++i) {
    std::vector<uint8_t> m = Message(id, kChunkBytes);
    const size_t from = i * kChunkData;
    // The final chunk is padded with zeros, and the file's exact length is not sent. The receiver
    // appends full chunks, so what it reads may end in padding.
    std::memcpy(m.data() + 4, bytes.data() + from, std::min(kChunkData, bytes.size() - from));
    SetU32(m.data() + kChunkIndexAt, static_cast<uint32_t>(i));
    SetU32(m.data() + kChunkCountAt, static_cast<uint32_t>(k));
    ok = Send(m);
    Piece(static_cast<int>(i), i + 1 < k);
  }
  EndPieces();
  return ok;
}

// ---- receiving ----------------------------------------------------------------

int CNetworkGame::ReceiveMessages() {
  // A handler can lead back here while a pass is running; the nested call then does nothing, which
  // keeps the link from being re-entered.
  if (!m_pLink || m_receiving) return 0;
  m_receiving = true;
  // Held as a plain pointer because a handler may empty m_pLink during the call; the object itself
  // then lives on in m_deadLink.
  CDirectPlayLink* link = m_pLink.get();
  const int result = link->ReceiveMessages();
  m_receiving = false;
  m_deadLink.reset();
  // A peer that stops half way through a transfer leaves no dialog behind
  // (it holds the main window disabled).
  if ((m_file.active || m_marksProgress) && SteadyMs() - m_lastPieceMs > m_transferTimeoutMs) {
    AbandonFile();
    if (m_marksProgress) m_pWindows->EndProgress();
    m_marksProgress = false;
  }
  return result;
}

void CNetworkGame::SwapNames() {
  // Both names are copied before either is set; otherwise the second assignment would write back
  // the name just stored.
  const std::string black = m_doc.PlayerName(1), white = m_doc.PlayerName(2);
  m_doc.SetPlayerName(1, white);
  m_doc.SetPlayerName(2, black);
}

void CNetworkGame::SettleNames() {
  for (int32_t colour = 1; colour <= 2; ++colour)
    if (m_doc.PlayerName(colour) == m_doc.PlaceholderName(3 - colour))
      m_doc.SetPlayerName(colour, m_doc.PlaceholderName(colour));
}

void CNetworkGame::OnPlayerJoined(const NetReceived& m) {
  m_pWindows->CloseWaitingDialog();
  m_remotePlayer = m.player;
  // The parameters go first because they set the board size, against which the guest checks every
  // setup point. The stones, the reset and the first side then follow in that order.
  SendGameParams();
  SendWord(NETMSG_ACK, 1);
  if (m_doc.HasSetupPosition()) {
    SendSetupPosition();
    SendShort(NETMSG_RESET);
    SendFirstSide(m_doc.FirstSide());
  }
  const bool host_black = (m_nNetFlags & NET_LOCAL_BLACK) != 0;
  if (host_black) {
    m_doc.SetPlayerName(2, m.player.name.shortName);
  } else {
    // Create took our name from slot 1. When we play white it first moves to slot 2, so that the
    // guest's name does not overwrite it.
    SwapNames();
    m_doc.SetPlayerName(1, m.player.name.shortName);
  }
  // Nigiri: the guest's data is its stone count when it holds the stones
  // (we play black), else its own guess's result. Data of another size or
  // value leaves the colours as they were chosen.
  if ((m_nNetFlags & NET_NIGIRI) && m.player_data.size() == 4) {
    const uint32_t value = GetU32(m.player_data.data());
    if (host_black && value >= 1 && value <= kMaxStones) {
      const bool odd = AskOdd();
      // The guess is right when its parity matches the count: for 7 stones, Yes gives true on both
      // sides and we keep black. After No we lose black, and the names change slots with the
      // colours.
      if (odd == ((value & 1) != 0)) {
        Inform(253);
        m_nNetFlags |= NET_LOCAL_BLACK;
      } else {
        Inform(254);
        m_nNetFlags &= ~NET_LOCAL_BLACK;
        SwapNames();
      }
      // The value is seen from the sender: 1 says that we play black, 2 that the guest does.
      SendWord(NETMSG_NIGIRI_RESULT, (m_nNetFlags & NET_LOCAL_BLACK) ? 1 : 2);
    } else if (!host_black && (value == 1 || value == 2)) {
      TakeNigiriResult(value);
    }
  }
  SettleNames();
  m_doc.StartMoveClock();
}

void CNetworkGame::NewGameForPeer() { m_doc.NewGameForPeer(); }

bool CNetworkGame::OnGameParams(const uint8_t* p) {
  const int32_t peer_handicap = GetI32(p + 4);
  double komi = 0;
  std::memcpy(&komi, p + 8, sizeof komi);
  const int32_t size = GetI32(p + 16);
  // All fields are checked before anything is applied, so a bad message changes nothing and gets
  // no acknowledgement.
  if (size < 0 || size > 2 || peer_handicap < 0 || peer_handicap > 9) return false;
  // Komi must be a multiple of one half: 6.5 doubles to 13 and passes, 6.25 doubles to 12.5 and is
  // refused. The finite test comes first to stop NaN, for which the range comparisons are all
  // false.
  if (!std::isfinite(komi) || komi < 0 || komi > 9.5 || std::floor(komi * 2) != komi * 2) return false;
  SendWord(NETMSG_ACK, 1);
  m_doc.ApplyPeerGameParams(static_cast<float>(komi), size, peer_handicap);
  return true;
}

bool CNetworkGame::OnMove(const uint8_t* p, size_t size) {
  engine_move_record r{};
  std::memcpy(&r, p + kMoveRecordAt, sizeof r);
  // The shorter form ends before the times, so they are taken as 0 rather than read past the end,
  // and PlayPeerMove is told which form came.
  const bool version1 = size < kMoveBytes;
  const int32_t used = version1 ? 0 : GetI32(p + kMoveTimeAt);
  const int32_t total = version1 ? 0 : GetI32(p + kMoveTotalAt);
  const int32_t side = m_doc.SideToMove();
  // The peer's own turn, a stone of its colour on the board.
  if (side == LocalSide() || stone_value_tag(r.stone) != 1 || stone_value_colour(r.stone) != side) return false;
  // A pass has a message of its own, so a move record flagged as one is refused.
  if ((r.flags & MOVE_FLAG_PASS) || !interface_point_on_board(r.point, m_doc.BoardLines())) return false;
  // A point already taken: the peer's board is not ours, and our user is
  // not the one to be told of an invalid move.
  if (m_doc.CurrentBoardCell(r.point) != 0) return false;
  if (!ValidSeconds(used) || !ValidSeconds(total)) return false;
  if (m_doc.IsGameEnded() || m_doc.IsMarkingOrSetup()) return false;
  // The peer's remaining flag bits are not carried into our game record.
  r.flags = 0;
  m_doc.PlayPeerMove(r, used, total, version1);
  m_doc.ShowTurnCursor();
  return true;
}

bool CNetworkGame::OnPass(const uint8_t* p, size_t size) {
  const bool version1 = size < kTimedBytes;
  const int32_t used = version1 ? 0 : GetI32(p + 4);
  const int32_t side = m_doc.SideToMove();
  if (side == LocalSide() || !ValidSeconds(used)) return false;
  if (m_doc.IsGameEnded() || m_doc.IsMarkingOrSetup()) return false;
  const engine_move_record r{MOVE_FLAG_PASS, make_stone_value(side), 0, 0};
  // A pass message carries only the time of this turn, so the total is built from our own count
  // for that side.
  const int64_t total = m_doc.UsedTime(side) + used;
  if (m_doc.PlayPeerMove(r, used, total, version1)) platform::ShowMessage(res::String(131));
  m_doc.ShowTurnCursor();
  return true;
}

bool CNetworkGame::OnResign(const uint8_t* p, size_t size) {
  const int32_t used = size < kTimedBytes ? 0 : GetI32(p + 4);
  if (m_doc.SideToMove() == LocalSide() || !ValidSeconds(used)) return false;
  if (m_doc.IsGameEnded()) return false;
  m_doc.PlayPeerResign(used);
  return true;
}

bool CNetworkGame::OnNavigation(uint32_t id, const uint8_t* p) {
  if (m_doc.IsThinking()) return false;
  int32_t target = 0;
  if (id == NETMSG_GOTO_MOVE) {
    target = GetI32(p + 4);
    // Targets are positions before a move, from 1 for the start to one past the last: with 10
    // moves, 1 to 11 are accepted.
    if (target < 1 || target > m_doc.MoveCount() + 1) return false;
  }
  // The second step of take back and replay follows the sender's view.
  m_nNetFlags ^= NET_LOCAL_BLACK;
  switch (id) {
    case NETMSG_TAKEBACK: m_doc.TakeBack(); break;
    case NETMSG_REPLAY: m_doc.Replay(); break;
    case NETMSG_GOTO_START: m_doc.GoToMove(1); break;
    case NETMSG_GOTO_END: m_doc.GoToMove(m_doc.MoveCount() + 1); break;
    default: m_doc.GoToMove(target); break;
  }
  m_nNetFlags ^= NET_LOCAL_BLACK;
  if (id == NETMSG_GOTO_MOVE) m_doc.UpdateViews();
  return true;
}

bool CNetworkGame::OnSetupPoint(const uint8_t* p) {
  const uint32_t point = GetU32(p + 4), stone = GetU32(p + 8);
  if (!interface_point_on_board(point, m_doc.BoardLines())) return false;
  // Zero is valid here beside the two stone values and stands for an empty point.
  if (stone != 0 && stone != make_stone_value(1) && stone != make_stone_value(2)) return false;
  if (m_doc.IsThinking()) return false;
  m_doc.PutSetupStone(point, stone);
  return true;
}

bool CNetworkGame::OnChat(const uint8_t* p) {
  const uint32_t length = GetU32(p + 4), index = GetU32(p + 8);
  const uint32_t position = GetU32(p + 12), replaced = GetU32(p + 16);
  const uint8_t c = p[20];
  if (length == 0 || length > kMaxChatText || index >= length) return false;
  // Index 0 starts a new edit, even if an earlier one was unfinished. Later pieces must repeat the
  // length and come in order, so the last index proves that the whole text has arrived.
  if (index == 0) {
    m_chatText.clear();
    m_chatLength = length;
    m_chatNext = 0;
    m_chatActive = true;
  } else if (!m_chatActive || length != m_chatLength || index != m_chatNext) {
    m_chatActive = false;  // a piece out of order: the edit is dropped
    return false;
  }
  if (!m_pWindows->IsChatOpen()) m_pWindows->OpenChat();
  if (c != 0) m_chatText.push_back(static_cast<char>(c));
  m_chatNext = index + 1;
  if (index + 1 == length) {
    m_chatActive = false;
    // Text that is not UTF-8 is dropped whole; the place and count are
    // characters of what the received edit holds.
    if (!IsUtf8(m_chatText)) return false;
    const size_t shown = CharacterCount(m_chatShown);
    // The peer's numbers are limited to the text held here: with 5 characters shown, position 3
    // and count 9 become 3 and 2, while position 9 becomes 5 with count 0, an append.
    const size_t at = std::min<size_t>(position, shown);
    const size_t count = std::min<size_t>(replaced, shown - at);
    const size_t from = ByteOffset(m_chatShown, at);
    // Characters are turned into bytes before replacing. In "aéb", character 1 with count 1 runs
    // from byte 1 to byte 3, so both bytes of the é go.
    m_chatShown.replace(from, ByteOffset(m_chatShown, at + count) - from, m_chatText);
    // The window gets the same limited numbers, which keeps its text in step with m_chatShown.
    m_pWindows->ApplyRemoteEdit(m_chatText, at, count);
  }
  return true;
}

void CNetworkGame::AbandonFile() {
  // Progress is ended only for a running file, so calling this with none is harmless to the score
  // marks' dialog. OnFileChunk uses it to clear up before a start, after an error and at
  // completion.
  if (m_file.active) m_pWindows->EndProgress();
  m_file = FileTransfer{};
}

bool CNetworkGame::OnFileChunk(uint32_t id, const uint8_t* p) {
  const uint32_t index = GetU32(p + kChunkIndexAt), count = GetU32(p + kChunkCountAt);
  if (count == 0 || count > kMaxFileChunks || index >= count) {
    AbandonFile();
    return false;
  }
  if (index == 0) {
    AbandonFile();
    m_file.active = true;
    m_file.id = id;
    m_file.count = count;
    // The announced count is only a claim, so at most 1 MiB is reserved up front; a longer file
    // grows as its data really arrives.
    m_file.bytes.reserve(std::min<size_t>(size_t{count} * kChunkData, size_t{1} << 20));
    m_pWindows->BeginProgress(std::string(res::String(249)), static_cast<int>(count));
  } else if (!m_file.active || id != m_file.id || count != m_file.count || index != m_file.next) {
    // Chunks come in order from 0, of one kind and one count.
    AbandonFile();
    return false;
  }
  m_file.bytes.insert(m_file.bytes.end(), p + 4, p + 4 + kChunkData);
  m_file.next = index + 1;
  m_lastPieceMs = SteadyMs();
  m_pWindows->StepProgress(static_cast<int>(index));
  if (index + 1 == count) {
    // The bytes are moved out before AbandonFile clears the transfer. The dialog is thus closed
    // and m_file free again by the time the document reads the file.
    std::vector<uint8_t> bytes = std::move(m_file.bytes);
    AbandonFile();
    m_doc.ReadReceivedFile(FileKind(id), std::move(bytes));
  }
  return true;
}

bool CNetworkGame::OnScoreMarks(const uint8_t* p) {
  const uint32_t chunk = GetU32(p + kChunkIndexAt);
  if (chunk >= kScoreChunks) return false;
  const size_t from = chunk * kChunkData;
  const size_t count = std::min<size_t>(kChunkData, m_doc.CurrentScoreMarks().size() - from);
  // The whole chunk is checked before any of it is stored, so one bad mark leaves the peer's marks
  // untouched.
  for (size_t i = 0; i < count; ++i)
    if (p[4 + i] > CNetworkDocument::kLastScoreMark) return false;
  m_doc.SetPeerScoreMarks(from, {p + 4, count});
  if (chunk == 0 && !m_marksProgress) {
    m_pWindows->BeginProgress(std::string(res::String(249)), 7);
    m_marksProgress = true;
  }
  m_lastPieceMs = SteadyMs();
  if (m_marksProgress) m_pWindows->StepProgress(static_cast<int>(chunk));
  // The last chunk closes the dialog and starts the count, so it has to be stored first.
  if (chunk + 1 == kScoreChunks) {
    if (m_marksProgress) m_pWindows->EndProgress();
    m_marksProgress = false;
    m_doc.CountPeerScore();
  }
  return true;
}

// The other side's nigiri result: 1, it plays black; 2, we do.
void CNetworkGame::TakeNigiriResult(uint32_t value) {
  if (value == 1) {
    Inform(255);
    m_nNetFlags &= ~NET_LOCAL_BLACK;
  } else {
    Inform(256);
    m_nNetFlags |= NET_LOCAL_BLACK;
    // The names were placed for us playing white, so they change slots only when the result gives
    // us black.
    SwapNames();
  }
}

bool CNetworkGame::OnNigiriResult(const uint8_t* p, size_t size) {
  // Only the guest waits for this message; a host settles the colours in OnPlayerJoined.
  if (size != kWordBytes || IsHost()) return false;
  const uint32_t value = GetU32(p + 4);
  if (value != 1 && value != 2) return false;
  m_pWindows->CloseWaitingDialog();
  TakeNigiriResult(value);
  SettleNames();
  m_doc.StartMoveClock();
  m_doc.UpdateViews();
  return true;
}

int CNetworkGame::OnNetworkMessage(const NetReceived& m) {
  if (m.system) {
    switch (m.type) {
      case NETSYS_CREATE_PLAYER:
        if (IsHost()) OnPlayerJoined(m);
        break;
      case NETSYS_DESTROY_PLAYER:
      case NETSYS_SESSION_LOST:
        PeerLeft();
        // PeerLeft has already dropped the link and reset the game, so 0 is returned instead of
        // the 1 given after other messages.
        return 0;
      default: break;
    }
    platform::HostIdle(-1);
    return 1;
  }
  const std::vector<uint8_t>& b = m.payload;
  const size_t size = b.size();
  // Too short to hold an id.
  if (size < 4) return 1;
  const uint8_t* p = b.data();
  const uint32_t id = GetU32(p);
  // The least each message must hold; the older short forms of a move, a
  // pass and a resignation are taken.
  size_t need = 0;
  switch (id) {
    case NETMSG_GAME_PARAMS: need = kGameParamsBytes; break;
    case NETMSG_MOVE: need = kMoveMinBytes; break;
    case NETMSG_PASS:
    case NETMSG_RESIGN:
    case NETMSG_TAKEBACK:
    case NETMSG_REPLAY:
    case NETMSG_GOTO_START:
    case NETMSG_GOTO_END:
    case NETMSG_RESET: need = kShortBytes; break;
    case NETMSG_CHAT: need = kChatBytes; break;
    case NETMSG_SETUP_POINT: need = kSetupPointBytes; break;
    case NETMSG_GOTO_MOVE:
    case NETMSG_FIRST_SIDE:
    case NETMSG_ACK:
    case NETMSG_NIGIRI_RESULT: need = kWordBytes; break;
    case NETMSG_FILE_SAV:
    case NETMSG_FILE_SGF:
    case NETMSG_FILE_VLM:
    case NETMSG_SCORE_MARKS: need = kChunkBytes; break;
    default: need = 0; break;
  }
  // An unknown id leaves need at 0 and is dropped. This test is what lets handlers that take only
  // p read their fields without a length check; a new message needs an entry in both switches.
  if (need != 0 && size >= need) {
    switch (id) {
      case NETMSG_GAME_PARAMS: OnGameParams(p); break;
      case NETMSG_RESET: NewGameForPeer(); break;
      case NETMSG_MOVE: OnMove(p, size); break;
      case NETMSG_PASS: OnPass(p, size); break;
      case NETMSG_RESIGN: OnResign(p, size); break;
      case NETMSG_TAKEBACK:
      case NETMSG_REPLAY:
      case NETMSG_GOTO_START:
      case NETMSG_GOTO_END:
      case NETMSG_GOTO_MOVE: OnNavigation(id, p); break;
      case NETMSG_SETUP_POINT: OnSetupPoint(p); break;
      case NETMSG_FIRST_SIDE: {
        const int32_t side = GetI32(p + 4);
        if (side == 1 || side == 2) m_doc.SetFirstSide(side);
        break;
      }
      case NETMSG_CHAT: OnChat(p); break;
      case NETMSG_FILE_SAV:
      case NETMSG_FILE_SGF:
      case NETMSG_FILE_VLM: OnFileChunk(id, p); break;
      case NETMSG_SCORE_MARKS: OnScoreMarks(p); break;
      case NETMSG_ACK: m_nLastAck = GetI32(p + 4); break;
      case NETMSG_NIGIRI_RESULT: OnNigiriResult(p, size); break;
      default: break;
    }
  }
  platform::HostIdle(-1);
  return 1;
}
