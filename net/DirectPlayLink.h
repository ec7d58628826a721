// The link of a network game: one provider, "TCP/IP", over our
// non-blocking sockets. The host listens on a port; a guest finds the
// host's session at an address, joins it and creates its player there.
// Received game messages and the layer's own system messages (a player
// joined, a player left, the session lost) wait in one queue that
// ReceiveMessages hands to the handler; nothing runs on a thread.
//
// Only the layer makes system messages: a game message travels in its own
// frame kind and can never pass for one. A session has one remote player:
// a second join is refused.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/NetFrame.h"

namespace platform {
class TcpConnection;
class TcpListener;
}  // namespace platform

struct NetGuid {
  uint8_t bytes[16] = {};
  bool operator==(const NetGuid&) const = default;
};

// The one identifier of the program's sessions, the same in every copy.
extern const NetGuid ApplicationGuid;

// The name record of a player.
struct NetName {
  uint32_t dwSize = 16;
  uint32_t dwFlags = 0;
  std::string shortName;
  std::string longName;
};

struct NetPlayerInfo {
  uint32_t id = 0;
  NetName name;
};

// The session description (the fields a DPSESSIONDESC2 carries that the
// game uses).
struct NetSessionDesc {
  uint32_t dwSize = 80;
  uint32_t dwFlags = 0;
  NetGuid guidInstance;
  NetGuid guidApplication;
  uint32_t dwMaxPlayers = 0;
  uint32_t dwCurrentPlayers = 0;
  std::string sessionName;
  uint32_t dwUser1 = 0, dwUser2 = 0, dwUser3 = 0, dwUser4 = 0;
};

// System message types (first word of a system message).
enum : uint32_t { NETSYS_CREATE_PLAYER = 3, NETSYS_DESTROY_PLAYER = 5, NETSYS_SESSION_LOST = 0x31 };
// The id system messages come from.
inline constexpr uint32_t NET_SYSTEM_ID = 0;

// One received message: a system message of the layer, or a game message.
struct NetReceived {
  bool system = false;
  uint32_t type = 0;                 // system: NETSYS_*
  NetPlayerInfo player;              // system 3: the player who joined
  std::vector<uint8_t> player_data;  // system 3: the data given at its creation
  uint32_t from = 0;                 // game message: the sender's id
  std::vector<uint8_t> payload;      // game message
};

// Flags of the calls (as the wizard passes them).
enum : uint32_t {
  NET_ENUM_CONNECTIONS = 1,
  NET_ENUM_ALL_SESSIONS = 2,
  NET_ENUM_ASYNC = 0x10,
  NET_ENUM_PLAYERS_SESSION = 0x80,
};

// Player data at creation: at most this many bytes.
inline constexpr size_t kMaxPlayerData = 64;

class CDirectPlayLink {
 public:
  using Handler = std::function<int(const NetReceived&)>;

  CDirectPlayLink();
  ~CDirectPlayLink();
  CDirectPlayLink(const CDirectPlayLink&) = delete;
  CDirectPlayLink& operator=(const CDirectPlayLink&) = delete;

  // False when no socket can be made.
  bool Create();
  bool EnumConnections(uint32_t flags);
  std::string GetConnectionName(int index) const;
  // Asks (through the prompt) for the address of the host and the port,
  // "address:port"; the host listens on that port on every address. False
  // when cancelled or not understood.
  bool InitializeConnection(int index);
  // Looks for the session at the address; the list holds it when found.
  bool EnumSessions(const NetSessionDesc& desc, uint32_t flags);
  std::string GetSessionName(int index) const;
  NetSessionDesc* GetSession(int index);
  bool EnumPlayers(const NetSessionDesc* session, uint32_t flags);
  NetPlayerInfo* GetPlayer(int index);
  NetName* GetPlayerDpName(int index);
  bool JoinSession(int index);
  bool CreateSession(const NetSessionDesc& desc);
  // Creates the local player: its id comes back in player.id. A guest's
  // player (with its data) is announced to the host.
  bool CreatePlayer(NetPlayerInfo& player, const uint8_t* data, size_t size);
  bool SendGuaranteed(uint32_t from, uint32_t to, const uint8_t* data, size_t size);
  bool SetReceiveHandler(Handler handler);
  // Reads what arrived and hands the queued messages to the handler in
  // order: 0 when there is no handler or the handler answered 0 (the rest
  // stays queued), else 1.
  int ReceiveMessages();

  // ---- ours ----
  // Writes what waits to go and a keep-alive when one is due, reading and
  // handing over nothing: safe inside a dialog's or the engine's pump, so
  // that a peer does not take a long message box for a lost session.
  void KeepAlive();
  // The address and port InitializeConnection settled on (tests set them).
  void SetAddress(const std::string& host, uint16_t port);
  const std::string& Address() const { return m_address; }
  uint16_t Port() const { return m_port; }
  // The port the host listens on (0 before CreateSession).
  uint16_t ListeningPort() const;
  // Keep-alive: a frame every interval; the session is lost after the
  // time-out without any frame. Also the wait of the blocking steps
  // (connecting, enumerating, joining).
  void SetTimings(int keep_alive_ms, int lost_after_ms, int wait_ms);
  // In words for the user, why the last CreateSession failed or the last
  // EnumSessions found no session; empty after one that worked.
  const std::string& LastFailure() const { return m_failure; }
  // Messages waiting for the handler.
  size_t Queued() const { return m_queue.size(); }
  bool IsHost() const { return m_listener != nullptr; }
  bool HasPeer() const;
  // The default port, kept in the settings ("Network", "Port").
  static uint16_t SettingsPort();

 private:
  struct Peer;
  struct SessionRecord {
    NetSessionDesc desc;
    std::vector<NetPlayerInfo> players;
    std::string host;
    uint16_t port = 0;
  };
  void Pump();
  void PumpPending();
  void PumpPeer();
  // 1 read, 0 the peer ended the stream, -1 it broke (or sent a bad frame).
  int ReadFrames(Peer& peer, const std::function<bool(uint8_t, std::vector<uint8_t>&)>& frame);
  bool SendLayer(Peer& peer, const std::vector<uint8_t>& payload);
  std::vector<uint8_t> EnumReply() const;
  void LosePeer(uint32_t type);
  void QueueSystem(uint32_t type);

  Handler m_handler;
  bool m_created = false;
  std::vector<std::string> m_connections;
  std::vector<SessionRecord> m_sessions;
  std::vector<NetPlayerInfo> m_players;
  std::string m_address = "127.0.0.1";
  uint16_t m_port = 0;
  int m_keepAliveMs = 1000, m_lostAfterMs = 15000, m_waitMs = 3000;
  std::string m_failure;

  // Host: the listener, the session, connections not joined yet.
  std::unique_ptr<platform::TcpListener> m_listener;
  NetSessionDesc m_session;
  std::vector<std::unique_ptr<Peer>> m_pending;
  // The other side (the joined guest, or the host we joined).
  std::unique_ptr<Peer> m_peer;
  NetPlayerInfo m_local;
  bool m_localCreated = false;
  NetPlayerInfo m_remote;
  bool m_remoteCreated = false;
  std::deque<NetReceived> m_queue;
  bool m_receiving = false;
};

// The layer's own frames (the first byte says which), read whole or
// refused: every reader checks each size and count and that nothing
// follows, and what it fills means something only when it returns true.
// The link reads every layer frame a peer sends through these.
namespace link_frames {
enum : uint8_t {
  OP_ENUM_QUERY = 1,  // guid of the application
  OP_ENUM_REPLY = 2,  // the session and its players
  OP_OPEN = 3,        // guid of the application, instance guid
  OP_OPEN_OK = 4,     // host's player, the guest's new id
  OP_OPEN_REFUSED = 5,
  OP_PLAYER = 6,      // the guest's player: names and data
  OP_KEEP_ALIVE = 7,
};
inline constexpr size_t kMaxName = 255;
inline constexpr size_t kMaxListedPlayers = 8;

std::vector<uint8_t> EnumQuery(const NetGuid& app);
std::vector<uint8_t> EnumReply(const NetSessionDesc& desc, const std::vector<NetPlayerInfo>& players,
                               uint32_t current_players);
std::vector<uint8_t> Open(const NetGuid& app, const NetGuid& instance);
std::vector<uint8_t> OpenOk(const NetPlayerInfo& host, uint32_t guest_id);
std::vector<uint8_t> Player(const NetPlayerInfo& player, const uint8_t* data, size_t size);

bool ReadEnumQuery(const std::vector<uint8_t>& frame, NetGuid& app);
// At most kMaxListedPlayers players.
bool ReadEnumReply(const std::vector<uint8_t>& frame, NetSessionDesc& desc, std::vector<NetPlayerInfo>& players);
bool ReadOpen(const std::vector<uint8_t>& frame, NetGuid& app, NetGuid& instance);
bool ReadOpenOk(const std::vector<uint8_t>& frame, NetPlayerInfo& host, uint32_t& guest_id);
// At most kMaxPlayerData bytes of data.
bool ReadPlayerFrame(const std::vector<uint8_t>& frame, NetPlayerInfo& player, std::vector<uint8_t>& data);
bool IsKeepAlive(const std::vector<uint8_t>& frame);
}  // namespace link_frames

// Network play is offered for a version of 0x500 or more (low byte
// cleared): 0x501 and platform 2 when sockets work here, else 0 and 0.
void ProbeDirectXVersion(uint32_t& version, uint32_t& platform);
