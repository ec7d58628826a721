/*
 * Carries a two-player game session over one TCP connection. A host calls Create, CreateSession
 * and CreatePlayer; a guest calls Create, EnumSessions, JoinSession and CreatePlayer. From then on
 * ReceiveMessages must be called regularly, since it reads the sockets, turns frames into entries
 * of m_queue and hands those to the handler. On the host, new connections wait in m_pending until
 * one joins and becomes m_peer. Layer frames carry the link's own talk and are used up here, while
 * game frames reach the handler as they came.
 */
#include "net/DirectPlayLink.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "platform/core/tcp_socket.h"

const NetGuid ApplicationGuid = {{0x5e, 0x3a, 0x91, 0xc4, 0x27, 0x6b, 0x4f, 0x0d, 0xa8, 0x12, 0x7c, 0xe3, 0x49, 0xb0,
                                  0x66, 0xd5}};

using net::ByteReader;
using net::PutString;
using net::PutU32;

namespace {

using namespace link_frames;

// With one host and one guest the ids can be fixed; the guest learns its own from the OPEN_OK
// reply.
constexpr uint32_t kHostPlayerId = 0x4801;
constexpr uint32_t kGuestPlayerId = 0x4802;
// Limits on connections that have not joined: how many may wait at once, and how long each may
// take before it is dropped.
constexpr size_t kMaxPending = 4;
constexpr int64_t kPendingMs = 5000;
constexpr uint16_t kDefaultPort = 47013;

// The steady clock is used so that a change of the system time can neither drop a peer nor keep a
// dead one.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

NetGuid RandomGuid() {
  std::random_device rd;
  NetGuid g;
  for (auto& b : g.bytes) b = static_cast<uint8_t>(rd());
  return g;
}

void PutGuid(std::vector<uint8_t>& out, const NetGuid& g) {
  for (uint8_t b : g.bytes) out.push_back(b);
}

void PutPlayer(std::vector<uint8_t>& out, const NetPlayerInfo& p) {
  PutU32(out, p.id);
  PutString(out, p.name.shortName);
  PutString(out, p.name.longName);
}

// Fields are read in the order PutPlayer writes them. A failure part way leaves p partly filled,
// so callers must use it only on true.
bool ReadPlayer(ByteReader& r, NetPlayerInfo& p) {
  return r.U32(p.id) && r.String(p.name.shortName, kMaxName) && r.String(p.name.longName, kMaxName);
}

// A reader over a frame of the given opcode, after that byte.
bool Opened(const std::vector<uint8_t>& frame, uint8_t op) { return !frame.empty() && frame[0] == op; }
// Call this only after Opened has returned true: on an empty frame size() - 1 would wrap round to
// a huge length.
ByteReader After(const std::vector<uint8_t>& frame) { return ByteReader(frame.data() + 1, frame.size() - 1); }

// "address:port", "address" (the default port) or ":port".
bool ParseAddress(const std::string& text, std::string& host, uint16_t& port, uint16_t default_port) {
  std::string h = text;
  port = default_port;
  // The last colon splits the text, so "host:5000" gives "host" and 5000, while "host" alone keeps
  // default_port.
  const size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    h = text.substr(0, colon);
    const std::string digits = text.substr(colon + 1);
    // At most five digits keeps the sum at 99999 or below, so it cannot overflow before the range
    // check. "host:" with nothing after the colon is refused.
    if (digits.empty() || digits.size() > 5) return false;
    uint32_t value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 65535) return false;
    port = static_cast<uint16_t>(value);
  }
  while (!h.empty() && h.front() == ' ') h.erase(h.begin());
  while (!h.empty() && h.back() == ' ') h.pop_back();
  // An empty address, as in ":5000", means this computer.
  host = h.empty() ? "127.0.0.1" : h;
  return true;
}

}  // namespace

namespace link_frames {

std::vector<uint8_t> EnumQuery(const NetGuid& app) {
  std::vector<uint8_t> out{OP_ENUM_QUERY};
  PutGuid(out, app);
  return out;
}

// The field order is the wire format and must stay in step with ReadEnumReply. current_players is
// passed apart from desc because it can be higher than the number of players listed.
std::vector<uint8_t> EnumReply(const NetSessionDesc& desc, const std::vector<NetPlayerInfo>& players,
                               uint32_t current_players) {
  std::vector<uint8_t> out{OP_ENUM_REPLY};
  PutGuid(out, desc.guidInstance);
  PutGuid(out, desc.guidApplication);
  PutU32(out, desc.dwMaxPlayers);
  PutU32(out, current_players);
  PutString(out, desc.sessionName);
  PutU32(out, desc.dwUser1);
  PutU32(out, desc.dwUser2);
  PutU32(out, desc.dwUser3);
  PutU32(out, desc.dwUser4);
  // The count travels in one byte, and the reader refuses more than kMaxListedPlayers, so callers
  // must keep the list within that.
  out.push_back(static_cast<uint8_t>(players.size()));
  for (const NetPlayerInfo& p : players) PutPlayer(out, p);
  return out;
}

std::vector<uint8_t> Open(const NetGuid& app, const NetGuid& instance) {
  std::vector<uint8_t> out{OP_OPEN};
  PutGuid(out, app);
  PutGuid(out, instance);
  return out;
}

std::vector<uint8_t> OpenOk(const NetPlayerInfo& host, uint32_t guest_id) {
  std::vector<uint8_t> out{OP_OPEN_OK};
  PutPlayer(out, host);
  PutU32(out, guest_id);
  return out;
}

std::vector<uint8_t> Player(const NetPlayerInfo& player, const uint8_t* data, size_t size) {
  std::vector<uint8_t> out{OP_PLAYER};
  PutPlayer(out, player);
  // The size is cut to one byte here without a check; CreatePlayer holds it to kMaxPlayerData
  // beforehand.
  out.push_back(static_cast<uint8_t>(size));
  out.insert(out.end(), data, data + size);
  return out;
}

bool ReadEnumQuery(const std::vector<uint8_t>& frame, NetGuid& app) {
  if (!Opened(frame, OP_ENUM_QUERY)) return false;
  ByteReader r = After(frame);
  // AtEnd makes trailing bytes an error, here and in the other readers, so a frame is accepted
  // only at its exact length.
  return r.Bytes(app.bytes, 16) && r.AtEnd();
}

// On false, desc and players may hold what was read before the failure, so the caller has to
// discard both.
bool ReadEnumReply(const std::vector<uint8_t>& frame, NetSessionDesc& desc, std::vector<NetPlayerInfo>& players) {
  players.clear();
  if (!Opened(frame, OP_ENUM_REPLY)) return false;
  ByteReader r = After(frame);
  uint8_t count = 0;
  if (!r.Bytes(desc.guidInstance.bytes, 16) || !r.Bytes(desc.guidApplication.bytes, 16) ||
      !r.U32(desc.dwMaxPlayers) || !r.U32(desc.dwCurrentPlayers) || !r.String(desc.sessionName, kMaxName) ||
      !r.U32(desc.dwUser1) || !r.U32(desc.dwUser2) || !r.U32(desc.dwUser3) || !r.U32(desc.dwUser4) ||
      !r.U8(count) || count > kMaxListedPlayers)
    return false;
  // The count was checked above, so a hostile or damaged value cannot make this list grow past the
  // limit.
  for (uint8_t i = 0; i < count; ++i) {
    NetPlayerInfo p;
    if (!ReadPlayer(r, p)) return false;
    players.push_back(std::move(p));
  }
  return r.AtEnd();
}

bool ReadOpen(const std::vector<uint8_t>& frame, NetGuid& app, NetGuid& instance) {
  if (!Opened(frame, OP_OPEN)) return false;
  ByteReader r = After(frame);
  return r.Bytes(app.bytes, 16) && r.Bytes(instance.bytes, 16) && r.AtEnd();
}

bool ReadOpenOk(const std::vector<uint8_t>& frame, NetPlayerInfo& host, uint32_t& guest_id) {
  if (!Opened(frame, OP_OPEN_OK)) return false;
  ByteReader r = After(frame);
  return ReadPlayer(r, host) && r.U32(guest_id) && r.AtEnd();
}

bool ReadPlayerFrame(const std::vector<uint8_t>& frame, NetPlayerInfo& player, std::vector<uint8_t>& data) {
  if (!Opened(frame, OP_PLAYER)) return false;
  ByteReader r = After(frame);
  uint8_t size = 0;
  if (!ReadPlayer(r, player) || !r.U8(size) || size > kMaxPlayerData) return false;
  // The resize comes after the size check and gives Bytes its room to write; a frame with fewer
  // bytes than announced then fails there.
  data.resize(size);
  return r.Bytes(data.data(), size) && r.AtEnd();
}

bool IsKeepAlive(const std::vector<uint8_t>& frame) { return frame.size() == 1 && frame[0] == OP_KEEP_ALIVE; }

}  // namespace link_frames

// One connection with its decoder and clocks. They move together from m_pending to m_peer, so a
// half-received frame survives the join. since is never renewed, whereas last_in and last_out
// follow the traffic.
struct CDirectPlayLink::Peer {
  std::unique_ptr<platform::TcpConnection> conn;
  net::FrameDecoder decoder;
  int64_t last_in = NowMs();
  int64_t last_out = NowMs();
  int64_t since = NowMs();
};

// Constructor and destructor are defined here, below Peer, because destroying a unique_ptr to it
// needs the complete type.
CDirectPlayLink::CDirectPlayLink() = default;
CDirectPlayLink::~CDirectPlayLink() = default;

bool CDirectPlayLink::Create() {
  m_created = platform::SocketsAvailable();
  if (m_created) m_port = SettingsPort();
  return m_created;
}

// A port outside 1 to 65535 falls back to the default, so a setting of 0 or 70000 gives
// kDefaultPort instead of being cut to 16 bits.
uint16_t CDirectPlayLink::SettingsPort() {
  const int32_t port = platform::HostProfile().GetInt("Network", "Port", kDefaultPort);
  return port > 0 && port <= 65535 ? static_cast<uint16_t>(port) : kDefaultPort;
}

bool CDirectPlayLink::EnumConnections(uint32_t) {
  m_connections.clear();
  if (!m_created) return false;
  m_connections.push_back("TCP/IP");
  return true;
}

std::string CDirectPlayLink::GetConnectionName(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_connections.size()) return {};
  return m_connections[static_cast<size_t>(index)];
}

// EnumConnections must have filled the list first, or every index is refused. If the user types an
// address without a port, the current m_port stays; a cancelled prompt or unreadable text changes
// nothing.
bool CDirectPlayLink::InitializeConnection(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_connections.size()) return false;
  platform::TextRequest request;
  request.text = "Address and port of the host (to host a game, only the port counts):";
  request.value = m_address + ":" + std::to_string(m_port);
  if (!platform::PromptText(request)) return false;
  std::string host;
  uint16_t port = 0;
  if (!ParseAddress(request.value, host, port, m_port)) return false;
  SetAddress(host, port);
  return true;
}

void CDirectPlayLink::SetAddress(const std::string& host, uint16_t port) {
  m_address = host;
  m_port = port;
}

void CDirectPlayLink::SetTimings(int keep_alive_ms, int lost_after_ms, int wait_ms) {
  m_keepAliveMs = keep_alive_ms;
  m_lostAfterMs = lost_after_ms;
  m_waitMs = wait_ms;
}

// Returns 0 when no session is hosted.
uint16_t CDirectPlayLink::ListeningPort() const { return m_listener ? m_listener->Port() : 0; }

// A failed connection no longer counts, even though m_peer itself stays set until the next pump
// clears it.
bool CDirectPlayLink::HasPeer() const { return m_peer && m_peer->conn && !m_peer->conn->Failed(); }

// last_out moves only when the connection took the frame, so a failed send does not put off the
// next keep-alive.
bool CDirectPlayLink::SendLayer(Peer& peer, const std::vector<uint8_t>& payload) {
  const std::vector<uint8_t> frame = net::EncodeFrame(net::FRAME_LAYER, payload.data(), payload.size());
  if (frame.empty() || !peer.conn->Send(frame.data(), frame.size())) return false;
  peer.last_out = NowMs();
  return true;
}

// Waits for one layer frame of the connection (other frames are kept for
// later); false on time-out, a bad stream or the end. The time is the
// program's clock (HostSteadyMs), as the connection's waits read it.
static bool WaitLayerFrame(platform::TcpConnection& conn, net::FrameDecoder& decoder, int wait_ms,
                           std::vector<uint8_t>& out) {
  // The clock is 32 bits and wraps. Unsigned subtraction still gives the elapsed time: from
  // 0xFFFFFFF0 to 0x10 it yields 32 ms.
  const uint32_t start = platform::HostSteadyMs();
  for (;;) {
    uint8_t kind = 0;
    // Decoding comes before waiting, since the decoder may already hold a whole frame from an
    // earlier read.
    const auto r = decoder.Next(kind, out);
    if (r == net::FrameDecoder::Bad) return false;
    if (r == net::FrameDecoder::Frame) {
      if (kind == net::FRAME_LAYER && !out.empty()) return true;
      return false;  // nothing else comes before the answer
    }
    const int64_t left = wait_ms - static_cast<int64_t>(static_cast<uint32_t>(platform::HostSteadyMs() - start));
    if (left <= 0) return false;
    // Waking without a full frame is normal; the loop then goes round with only the time that is
    // left.
    conn.WaitReadable(static_cast<int>(left));
    std::vector<uint8_t> bytes;
    const int n = conn.Receive(bytes);
    if (n < 0) return false;
    decoder.Feed(bytes.data(), bytes.size());
  }
}

// What failed, for the line under "No session is available.".
static std::string ConnectFailureText(const platform::ConnectFailure& why, const std::string& host, uint16_t port) {
  const std::string where = host + ":" + std::to_string(port);
  switch (why.kind) {
    case platform::ConnectFailure::kNoSuchName:
      return "The address \"" + host + "\" could not be found (" + why.text + ").";
    case platform::ConnectFailure::kRefused:
      return "The connection to " + where + " was refused: no game is hosted on that port (" + why.text + ").";
    case platform::ConnectFailure::kNoAnswer:
      return "Nothing answered at " + where + " (" + why.text + ").";
    default:
      return "No connection to " + where + " could be made (" + why.text + ").";
  }
}

// Asks the one address in m_address, so the list ends up with one session or none. True means the
// search ran, not that it found anything; m_failure then tells why the list is empty. Connecting,
// sending and waiting for the reply each get m_waitMs, so the call can block for about three times
// that.
bool CDirectPlayLink::EnumSessions(const NetSessionDesc& desc, uint32_t) {
  m_sessions.clear();
  m_failure.clear();
  if (!m_created) return false;
  platform::ConnectFailure why;
  auto conn = platform::TcpConnection::Connect(m_address, m_port, m_waitMs, &why);
  if (!conn) {
    // Nobody there: no session.
    m_failure = ConnectFailureText(why, m_address, m_port);
    return true;
  }
  // Set in advance so that each early return below leaves this text behind; only a valid reply
  // clears it.
  m_failure = "The program at " + m_address + ":" + std::to_string(m_port) + " did not answer as a host of this game.";
  const std::vector<uint8_t> query = EnumQuery(desc.guidApplication);
  const std::vector<uint8_t> frame = net::EncodeFrame(net::FRAME_LAYER, query.data(), query.size());
  if (!conn->Send(frame.data(), frame.size()) || !conn->FlushWait(m_waitMs)) return true;
  net::FrameDecoder decoder;
  std::vector<uint8_t> reply;
  if (!WaitLayerFrame(*conn, decoder, m_waitMs, reply)) return true;
  SessionRecord s;
  // A well-formed reply from a different application is treated like no answer.
  if (!ReadEnumReply(reply, s.desc, s.players) || !(s.desc.guidApplication == desc.guidApplication)) return true;
  s.host = m_address;
  s.port = m_port;
  m_sessions.push_back(std::move(s));
  m_failure.clear();
  return true;
}

std::string CDirectPlayLink::GetSessionName(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_sessions.size()) return {};
  return m_sessions[static_cast<size_t>(index)].desc.sessionName;
}

// The pointer leads into m_sessions and goes stale at the next EnumSessions, which clears the
// list.
NetSessionDesc* CDirectPlayLink::GetSession(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_sessions.size()) return nullptr;
  return &m_sessions[static_cast<size_t>(index)].desc;
}

// Sends nothing: the players are those that came with the session's listing, matched by instance
// id, so the list is as old as the last EnumSessions.
bool CDirectPlayLink::EnumPlayers(const NetSessionDesc* session, uint32_t) {
  m_players.clear();
  if (session == nullptr) return false;
  for (const SessionRecord& s : m_sessions) {
    if (s.desc.guidInstance == session->guidInstance) {
      m_players = s.players;
      return true;
    }
  }
  return false;
}

// Valid until the next EnumPlayers, which replaces the list.
NetPlayerInfo* CDirectPlayLink::GetPlayer(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_players.size()) return nullptr;
  return &m_players[static_cast<size_t>(index)];
}

NetName* CDirectPlayLink::GetPlayerDpName(int index) {
  NetPlayerInfo* p = GetPlayer(index);
  return p ? &p->name : nullptr;
}

// Opens a new connection, sends OPEN and waits for OPEN_OK. The new peer stays local until the
// answer has been read, so a failure at any step leaves the link as it was and the join can be
// tried again.
bool CDirectPlayLink::JoinSession(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_sessions.size() || m_peer || m_listener) return false;
  const SessionRecord& s = m_sessions[static_cast<size_t>(index)];
  auto peer = std::make_unique<Peer>();
  peer->conn = platform::TcpConnection::Connect(s.host, s.port, m_waitMs);
  if (!peer->conn) return false;
  if (!SendLayer(*peer, Open(s.desc.guidApplication, s.desc.guidInstance)) || !peer->conn->FlushWait(m_waitMs))
    return false;
  std::vector<uint8_t> reply;
  NetPlayerInfo host;
  uint32_t my_id = 0;
  // A refusal is a layer frame too; it gets through the wait and then fails in ReadOpenOk because
  // its opcode differs.
  if (!WaitLayerFrame(*peer->conn, peer->decoder, m_waitMs, reply) || !ReadOpenOk(reply, host, my_id)) return false;
  m_remote = host;
  // The host's player came with OPEN_OK, so it exists from the start and no creation message is
  // queued for it.
  m_remoteCreated = true;
  m_local.id = my_id;
  m_session = s.desc;
  peer->last_in = NowMs();
  m_peer = std::move(peer);
  return true;
}

bool CDirectPlayLink::CreateSession(const NetSessionDesc& desc) {
  m_failure.clear();
  if (!m_created || m_listener || m_peer) return false;
  int error = 0;
  m_listener = platform::TcpListener::Listen(m_port, &error);
  if (!m_listener) {
    const std::string port = std::to_string(m_port);
    m_failure = error == EADDRINUSE
                    ? "The game cannot be hosted: port " + port + " is in use by another program."
                    : "The game cannot be hosted on port " + port + ": " + std::strerror(error) + ".";
    return false;
  }
  m_session = desc;
  // A fresh id for each hosted session lets PumpPending turn away a guest whose listing came from
  // an earlier one.
  m_session.guidInstance = RandomGuid();
  m_session.dwCurrentPlayers = 0;
  return true;
}

// The host must call this before a guest can join, because OPEN_OK carries the host's player. A
// guest calls it after JoinSession and uses the id it was given there; its data goes to the host,
// while the host's own data is sent nowhere.
bool CDirectPlayLink::CreatePlayer(NetPlayerInfo& player, const uint8_t* data, size_t size) {
  if (m_localCreated || size > kMaxPlayerData) return false;
  if (m_listener) {
    player.id = kHostPlayerId;
  } else if (HasPeer()) {
    player.id = m_local.id;
    if (!SendLayer(*m_peer, link_frames::Player(player, data, size))) return false;
  } else {
    return false;
  }
  // Stored only after the send succeeded, so a guest may call again after a failure.
  m_local = player;
  m_localCreated = true;
  return true;
}

// Both ids are ignored, as there is just one possible receiver. The four-byte minimum matches
// PumpPeer, which drops the connection over a shorter game frame.
bool CDirectPlayLink::SendGuaranteed(uint32_t, uint32_t, const uint8_t* data, size_t size) {
  if (size < 4 || size > net::kMaxFramePayload) return false;
  // Alone in the session (the host before the guest joins), nobody gets it.
  if (!m_peer) return m_listener != nullptr;
  if (!HasPeer()) return false;
  const std::vector<uint8_t> frame = net::EncodeFrame(net::FRAME_GAME, data, size);
  if (!m_peer->conn->Send(frame.data(), frame.size())) return false;
  m_peer->last_out = NowMs();
  return true;
}

bool CDirectPlayLink::SetReceiveHandler(Handler handler) {
  m_handler = std::move(handler);
  return true;
}

std::vector<uint8_t> CDirectPlayLink::EnumReply() const {
  std::vector<NetPlayerInfo> players;
  if (m_localCreated) players.push_back(m_local);
  if (m_peer && m_remoteCreated) players.push_back(m_remote);
  // A guest that has joined but not yet created its player is counted without being listed: with
  // the host's player present, the list has one entry and the count is 2.
  const auto current = static_cast<uint32_t>(players.size() + (m_peer && !m_remoteCreated ? 1 : 0));
  return link_frames::EnumReply(m_session, players, current);
}

void CDirectPlayLink::QueueSystem(uint32_t type) {
  NetReceived m;
  m.system = true;
  m.type = type;
  m_queue.push_back(std::move(m));
}

// Destroys the Peer, so callers must not touch a reference to it afterwards. The listener stays
// open, which lets a host take another guest.
void CDirectPlayLink::LosePeer(uint32_t type) {
  if (m_peer && m_peer->conn) m_peer->conn->Abort();
  m_peer.reset();
  // Worked out before m_remoteCreated is reset. A host stays silent about a guest whose player
  // never existed, since the game was never told of it; a guest always hears that its host is
  // gone.
  const bool announce = m_remoteCreated || !m_listener;
  m_remoteCreated = false;
  if (announce) QueueSystem(type);
}

// Returns 1 while the connection is good, 0 when it was closed, and -1 when the stream is bad or
// the callback refused a frame. Frames that arrived ahead of a close are still handed over first,
// and a bad one among them turns the result into -1.
int CDirectPlayLink::ReadFrames(Peer& peer, const std::function<bool(uint8_t, std::vector<uint8_t>&)>& frame) {
  std::vector<uint8_t> bytes;
  const int n = peer.conn->Receive(bytes);
  if (n > 0) {
    peer.decoder.Feed(bytes.data(), bytes.size());
    // Any bytes count as a sign of life, even part of a frame.
    peer.last_in = NowMs();
  }
  for (;;) {
    uint8_t kind = 0;
    std::vector<uint8_t> payload;
    const auto r = peer.decoder.Next(kind, payload);
    if (r == net::FrameDecoder::Bad) return -1;
    if (r == net::FrameDecoder::NeedMore) break;
    if (!frame(kind, payload)) return -1;
  }
  return n == -1 ? 0 : n < 0 ? -1 : 1;
}

void CDirectPlayLink::PumpPending() {
  while (auto conn = m_listener->Accept()) {
    // New connections beyond the limit are still accepted and then aborted, so that they do not
    // pile up in the listener.
    if (m_pending.size() >= kMaxPending) {
      conn->Abort();
      continue;
    }
    auto peer = std::make_unique<Peer>();
    peer->conn = std::move(conn);
    m_pending.push_back(std::move(peer));
  }
  // The index moves on only when an entry stays; after an erase the next entry has slid into the
  // same place.
  for (size_t i = 0; i < m_pending.size();) {
    Peer& p = *m_pending[i];
    bool joined = false;
    const bool ok = 1 == ReadFrames(p, [&](uint8_t kind, std::vector<uint8_t>& payload) {
      if (joined) return true;  // the rest is read as the peer's
      if (kind != net::FRAME_LAYER || payload.empty()) return false;
      NetGuid app, instance;
      if (payload[0] == OP_ENUM_QUERY) {
        if (!ReadEnumQuery(payload, app) || !(app == m_session.guidApplication)) return false;
        // A listing query leaves the connection waiting, so the same connection may still send
        // OPEN until its time runs out.
        return SendLayer(p, EnumReply());
      }
      if (payload[0] == OP_OPEN) {
        if (!ReadOpen(payload, app, instance)) return false;
        // One remote player only: a second join is refused.
        if (m_peer || !(app == m_session.guidApplication) || !(instance == m_session.guidInstance) ||
            !m_localCreated) {
          SendLayer(p, {OP_OPEN_REFUSED});
          // Returning false gets the connection aborted below, so the refusal is given up to 100
          // ms to go out first.
          p.conn->FlushWait(100);
          return false;
        }
        if (!SendLayer(p, OpenOk(m_local, kGuestPlayerId))) return false;
        joined = true;
        return true;
      }
      return false;
    });
    // Measured from the moment of acceptance, so repeated queries do not extend the stay.
    const bool expired = NowMs() - p.since > kPendingMs;
    if (ok && joined) {
      m_peer = std::move(m_pending[i]);
      m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
      // The loss timer starts afresh with the join.
      m_peer->last_in = NowMs();
      continue;
    }
    if (!ok || expired) {
      p.conn->Abort();
      m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    p.conn->Flush();
    ++i;
  }
}

void CDirectPlayLink::PumpPeer() {
  Peer& p = *m_peer;
  const int state = ReadFrames(p, [&](uint8_t kind, std::vector<uint8_t>& payload) {
    if (kind == net::FRAME_GAME) {
      // A host hears the guest's game messages once its player exists.
      if (payload.size() < 4 || (m_listener && !m_remoteCreated)) return false;
      NetReceived m;
      m.from = m_remote.id;
      m.payload = std::move(payload);
      m_queue.push_back(std::move(m));
      return true;
    }
    if (payload.empty()) return false;
    if (payload[0] == OP_KEEP_ALIVE) return IsKeepAlive(payload);
    if (payload[0] == OP_PLAYER && m_listener && !m_remoteCreated) {
      NetReceived m;
      m.system = true;
      m.type = NETSYS_CREATE_PLAYER;
      if (!ReadPlayerFrame(payload, m.player, m.player_data)) return false;
      // The id in the guest's frame is overridden, so a guest cannot choose its own. Later game
      // messages carry this id through m_remote.
      m.player.id = kGuestPlayerId;
      m_remote = m.player;
      m_remoteCreated = true;
      // The creation message enters the same queue as game messages, so the handler hears of the
      // player before anything it sends.
      m_queue.push_back(std::move(m));
      return true;
    }
    return false;  // nothing else belongs here
  });
  if (state != 1) {
    // The peer closed it (it left), or the stream went wrong (lost).
    LosePeer(state == 0 ? NETSYS_DESTROY_PLAYER : NETSYS_SESSION_LOST);
    return;
  }
  // Read after ReadFrames, so bytes that have just arrived count before the silence is judged.
  const int64_t now = NowMs();
  if (now - p.last_in > m_lostAfterMs) {
    LosePeer(NETSYS_SESSION_LOST);
    return;
  }
  if (now - p.last_out >= m_keepAliveMs) SendLayer(p, {OP_KEEP_ALIVE});
  // p may be gone after this line, so anything added to this method has to go above it.
  if (!p.conn->Flush()) LosePeer(NETSYS_SESSION_LOST);
}

// Keeps the other side from timing out while ReceiveMessages is not being called. It reads nothing
// and queues nothing, so a lost peer is noticed only at the next pump.
void CDirectPlayLink::KeepAlive() {
  if (!HasPeer() || m_receiving) return;
  if (NowMs() - m_peer->last_out >= m_keepAliveMs) SendLayer(*m_peer, {OP_KEEP_ALIVE});
  m_peer->conn->Flush();
}

void CDirectPlayLink::Pump() {
  if (m_listener) PumpPending();
  if (m_peer) PumpPeer();
}

// Pumps once, then delivers in order of arrival. The handler runs after the pump has finished, so
// it cannot pull the peer away from under PumpPeer.
int CDirectPlayLink::ReceiveMessages() {
  if (!m_handler) return 0;
  // A handler that shows a dialog may come back here: the outer call delivers.
  if (m_receiving) return 1;
  m_receiving = true;
  Pump();
  while (!m_queue.empty()) {
    // Taken off the queue before the handler runs, so a message is delivered once even if the
    // handler stops the loop. A return of 0 leaves the later ones queued for the next call.
    NetReceived m = std::move(m_queue.front());
    m_queue.pop_front();
    if (m_handler(m) == 0) {
      m_receiving = false;
      return 0;
    }
  }
  m_receiving = false;
  return 1;
}

// Both results depend on socket support alone, and both are 0 without it.
void ProbeDirectXVersion(uint32_t& version, uint32_t& platform) {
  const bool sockets = platform::SocketsAvailable();
  version = sockets ? 0x501 : 0;
  platform = sockets ? 2 : 0;
}
