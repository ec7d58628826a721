// The link between two copies over loopback: a host's session found,
// joined and its players listed; game messages both ways in their own
// frames; the system messages only the link makes; one guest only; a
// peer that leaves, breaks off or falls silent is noticed in bounded time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>

#include "net/DirectPlayLink.h"
#include "net/NetFrame.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "platform/core/tcp_socket.h"
#include "tests/net/net_support.h"

namespace {

struct Received {
  std::vector<NetReceived> all;
  int answer = 1;
  CDirectPlayLink::Handler Handler() {
    return [this](const NetReceived& m) {
      all.push_back(m);
      return answer;
    };
  }
};

class LinkTest : public ::testing::Test {
 protected:
  // A host with its session and player, listening on a free port.
  void Host(uint32_t user3 = 0) {
    ASSERT_TRUE(host.Create());
    host.SetAddress("127.0.0.1", 0);
    host.SetReceiveHandler(hosted.Handler());
    NetSessionDesc desc;
    desc.guidApplication = ApplicationGuid;
    desc.dwMaxPlayers = 3;
    desc.sessionName = "Velmora Go";
    desc.dwUser1 = 9 | 2 << 16;
    desc.dwUser2 = 13;
    desc.dwUser3 = user3;
    desc.dwUser4 = 1;
    ASSERT_TRUE(host.CreateSession(desc));
    host_player.name.shortName = "Alice";
    host_player.name.longName = "white";
    ASSERT_TRUE(host.CreatePlayer(host_player, nullptr, 0));
    ASSERT_NE(host.ListeningPort(), 0);
  }
  bool Find(CDirectPlayLink& link) {
    link.Create();
    link.SetAddress("127.0.0.1", host.ListeningPort());
    NetSessionDesc desc;
    desc.guidApplication = ApplicationGuid;
    // The host answers from its poll: a thread plays the host's run loop.
    bool done = false;
    std::thread poll([&] {
      while (!done) {
        host.ReceiveMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    const bool ok = link.EnumSessions(desc, NET_ENUM_ALL_SESSIONS) && link.GetSession(0) != nullptr;
    done = true;
    poll.join();
    return ok;
  }
  bool Join(CDirectPlayLink& link, const std::vector<uint8_t>& data) {
    if (!Find(link)) return false;
    bool done = false;
    std::thread poll([&] {
      while (!done) {
        host.ReceiveMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    const bool joined = link.JoinSession(0);
    done = true;
    poll.join();
    if (!joined) return false;
    NetPlayerInfo me;
    me.name.shortName = "Bob";
    me.name.longName = "black";
    return link.CreatePlayer(me, data.data(), data.size());
  }
  void PumpHostUntil(size_t count) {
    ASSERT_TRUE(PollUntil([&] { return hosted.all.size() >= count; }, [&] { host.ReceiveMessages(); }));
  }

  platform::ScriptedPrompts prompts;
  CDirectPlayLink host;
  NetPlayerInfo host_player;
  Received hosted;
};

TEST_F(LinkTest, AGuestFindsJoinsAndTalksWithTheHost) {
  Host(0xF0030001);
  CDirectPlayLink guest;
  Received got;
  guest.SetReceiveHandler(got.Handler());
  ASSERT_TRUE(Find(guest));
  const NetSessionDesc* s = guest.GetSession(0);
  EXPECT_EQ(guest.GetSessionName(0), "Velmora Go");
  EXPECT_EQ(s->dwUser1, 9u | 2u << 16);
  EXPECT_EQ(s->dwUser2, 13u);
  EXPECT_EQ(s->dwUser3, 0xF0030001u);
  EXPECT_EQ(s->dwUser4, 1u);
  EXPECT_EQ(s->dwCurrentPlayers, 1u);
  ASSERT_TRUE(guest.EnumPlayers(s, NET_ENUM_PLAYERS_SESSION));
  ASSERT_NE(guest.GetPlayerDpName(0), nullptr);
  EXPECT_EQ(guest.GetPlayerDpName(0)->shortName, "Alice");
  EXPECT_EQ(guest.GetPlayerDpName(0)->longName, "white");
  EXPECT_EQ(guest.GetPlayer(1), nullptr);

  CDirectPlayLink joined;
  joined.SetReceiveHandler(got.Handler());
  ASSERT_TRUE(Join(joined, {2, 0, 0, 0}));
  PumpHostUntil(1);
  const NetReceived& m = hosted.all[0];
  ASSERT_TRUE(m.system);
  EXPECT_EQ(m.type, NETSYS_CREATE_PLAYER);
  EXPECT_EQ(m.player.name.shortName, "Bob");
  EXPECT_EQ(m.player.name.longName, "black");
  EXPECT_EQ(m.player_data, (std::vector<uint8_t>{2, 0, 0, 0}));

  // Game messages both ways, unchanged; a game message that starts with a
  // system message's number is still a game message.
  const std::vector<uint8_t> a{0x05, 0x05, 0, 0, 9, 9, 9, 9}, b{3, 0, 0, 0};
  ASSERT_TRUE(joined.SendGuaranteed(0, 0, a.data(), a.size()));
  ASSERT_TRUE(host.SendGuaranteed(0, 0, b.data(), b.size()));
  PumpHostUntil(2);
  EXPECT_FALSE(hosted.all[1].system);
  EXPECT_EQ(hosted.all[1].payload, a);
  ASSERT_TRUE(PollUntil([&] { return !got.all.empty(); }, [&] { joined.ReceiveMessages(); }));
  EXPECT_FALSE(got.all[0].system);
  EXPECT_EQ(got.all[0].payload, b);
}

TEST_F(LinkTest, OutOfRangeIndexesGiveNothing) {
  CDirectPlayLink link;
  ASSERT_TRUE(link.Create());
  ASSERT_TRUE(link.EnumConnections(NET_ENUM_CONNECTIONS));
  EXPECT_EQ(link.GetConnectionName(0), "TCP/IP");
  for (int i : {-1, 1, 1000}) {
    EXPECT_EQ(link.GetConnectionName(i), "");
    EXPECT_EQ(link.GetSessionName(i), "");
    EXPECT_EQ(link.GetSession(i), nullptr);
    EXPECT_EQ(link.GetPlayer(i), nullptr);
    EXPECT_EQ(link.GetPlayerDpName(i), nullptr);
    EXPECT_FALSE(link.JoinSession(i));
    EXPECT_FALSE(link.InitializeConnection(i == 1000 ? 1 : i));
  }
  // No host at the address: no session, and no fault.
  link.SetAddress("127.0.0.1", 1);
  NetSessionDesc desc;
  desc.guidApplication = ApplicationGuid;
  EXPECT_TRUE(link.EnumSessions(desc, NET_ENUM_ALL_SESSIONS));
  EXPECT_EQ(link.GetSession(0), nullptr);
}

// The program's clock held still: a wait of the link ends on what arrives,
// however long a loaded machine takes to bring it, or when the test, sure
// that nothing will come, moves the clock on.
class HeldClock {
 public:
  HeldClock() : hooks_(Hooks(now_)) {}
  void Advance(uint32_t ms) { now_ += ms; }

 private:
  static platform::HostHooks Hooks(std::atomic<uint32_t>& now) {
    platform::HostHooks hooks = platform::GetHostHooks();
    hooks.steady_ms = [&now] { return now.load(); };
    return hooks;
  }
  std::atomic<uint32_t> now_{0};
  platform::ScopedHostHooks hooks_;
};

// No session found says why: a refused connection, a name that is not
// found, nothing answering, or something that is not a host of the game.
TEST_F(LinkTest, FindingNoSessionSaysWhatFailed) {
  uint16_t closed = 0;
  {
    auto gone = platform::TcpListener::Listen(0);
    ASSERT_NE(gone, nullptr);
    closed = gone->Port();
  }
  // Takes the link's connection and its query, and never answers.
  auto mute = platform::TcpListener::Listen(0);
  ASSERT_NE(mute, nullptr);
  // A listener that accepts nobody, its queue filled by one connection:
  // the kernel drops any further connect to it, which is never answered.
  const int deaf = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(deaf, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(deaf, 0), 0);
  ASSERT_EQ(getsockname(deaf, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const uint16_t deaf_port = ntohs(addr.sin_port);
  const auto filler = platform::TcpConnection::Connect("127.0.0.1", deaf_port, 30'000);
  ASSERT_NE(filler, nullptr);
  enum class Until { kAnswer, kQueryHeld, kNever };
  const struct {
    std::string host;
    uint16_t port;
    Until until;  // when the clock may pass the wait
    std::string starts;
  } cases[] = {
      {"127.0.0.1", closed, Until::kAnswer,
       "The connection to 127.0.0.1:" + std::to_string(closed) + " was refused: no game is hosted"},
      {"no-such-host.invalid", 47013, Until::kAnswer, "The address \"no-such-host.invalid\" could not be found ("},
      {"127.0.0.1", deaf_port, Until::kNever, "Nothing answered at 127.0.0.1:" + std::to_string(deaf_port) + " ("},
      {"127.0.0.1", mute->Port(), Until::kQueryHeld,
       "The program at 127.0.0.1:" + std::to_string(mute->Port()) + " did not answer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host + ":" + std::to_string(c.port));
    HeldClock clock;
    CDirectPlayLink link;
    ASSERT_TRUE(link.Create());
    link.SetTimings(50, 400, 300);
    link.SetAddress(c.host, c.port);
    NetSessionDesc desc;
    desc.guidApplication = ApplicationGuid;
    std::atomic<bool> done{false};
    bool enumerated = false;
    std::thread find([&] {
      enumerated = link.EnumSessions(desc, NET_ENUM_ALL_SESSIONS);
      done = true;
    });
    std::unique_ptr<platform::TcpConnection> held;
    if (c.until == Until::kQueryHeld) {
      // The query taken whole, so the connection is made and only the
      // answer is missing.
      std::vector<uint8_t> bytes;
      const std::vector<uint8_t> query = link_frames::EnumQuery(ApplicationGuid);
      const size_t frame = net::EncodeFrame(net::FRAME_LAYER, query.data(), query.size()).size();
      EXPECT_TRUE(PollUntil([&] {
        if (!held) held = mute->Accept();
        if (held) held->Receive(bytes);
        return bytes.size() >= frame;
      }, [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, 30'000));
    }
    // Where nothing will come the clock runs (whenever the link began its
    // wait); else it stands, and what comes ends the wait. Should that take
    // too long, the clock runs too, so that the test fails, not hangs.
    auto step = [&] {
      if (c.until != Until::kAnswer) clock.Advance(50);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    const bool in_time = PollUntil([&] { return done.load(); }, step, 30'000);
    while (!done) {
      clock.Advance(50);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    find.join();
    EXPECT_TRUE(in_time) << link.LastFailure();
    EXPECT_TRUE(enumerated);
    EXPECT_EQ(link.GetSession(0), nullptr);
    EXPECT_EQ(link.LastFailure().substr(0, c.starts.size()), c.starts) << link.LastFailure();
  }
  close(deaf);
  // A session found leaves nothing to say.
  Host();
  CDirectPlayLink guest;
  ASSERT_TRUE(Find(guest));
  EXPECT_EQ(guest.LastFailure(), "");
}

TEST_F(LinkTest, TheAddressComesFromThePrompt) {
  CDirectPlayLink link;
  ASSERT_TRUE(link.Create());
  link.EnumConnections(NET_ENUM_CONNECTIONS);
  const struct {
    std::optional<std::string> typed;
    bool ok;
    std::string host;
    uint16_t port;
  } cases[] = {{"10.0.0.7:5000", true, "10.0.0.7", 5000}, {":0", true, "127.0.0.1", 0},
               {"host.lan", true, "host.lan", 0},        {"1.2.3.4:99999", false, "", 0},
               {"1.2.3.4:x", false, "", 0},              {std::nullopt, false, "", 0}};
  for (const auto& c : cases) {
    link.SetAddress("127.0.0.1", 0);
    prompts.QueueText(c.typed);
    EXPECT_EQ(link.InitializeConnection(0), c.ok) << c.typed.value_or("cancel");
    if (!c.ok) continue;
    EXPECT_EQ(link.Address(), c.host);
    EXPECT_EQ(link.Port(), c.port);
  }
  EXPECT_EQ(prompts.text_requests.back().value, "127.0.0.1:0");
}

TEST_F(LinkTest, ASecondGuestIsRefused) {
  Host();
  CDirectPlayLink first, second;
  Received a, b;
  first.SetReceiveHandler(a.Handler());
  second.SetReceiveHandler(b.Handler());
  ASSERT_TRUE(Join(first, {}));
  PumpHostUntil(1);
  // The session is full: listed with two players, and a join is refused.
  ASSERT_TRUE(Find(second));
  EXPECT_EQ(second.GetSession(0)->dwCurrentPlayers, 2u);
  second.EnumPlayers(second.GetSession(0), NET_ENUM_PLAYERS_SESSION);
  EXPECT_NE(second.GetPlayer(1), nullptr);
  EXPECT_FALSE(Join(second, {}));
  // A raw connection that opens anyway is closed.
  RawPeer raw(host.ListeningPort());
  ASSERT_TRUE(raw.Connected());
  std::atomic<int> joined{-1};
  std::thread t([&] { joined = raw.Join() ? 1 : 0; });
  PollUntil([&] { return joined >= 0; }, [&] { host.ReceiveMessages(); });
  t.join();
  EXPECT_EQ(joined, 0);
  EXPECT_TRUE(raw.EndsWithin(500));
  EXPECT_EQ(hosted.all.size(), 1u);
  EXPECT_TRUE(host.HasPeer());
}

TEST_F(LinkTest, APeerThatGoesIsNoticedInBoundedTime) {
  const struct {
    const char* how;
    uint32_t type;
  } cases[] = {{"closed", NETSYS_DESTROY_PLAYER}, {"killed", NETSYS_SESSION_LOST}, {"silent", NETSYS_SESSION_LOST}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    CDirectPlayLink link;
    Received got;
    ASSERT_TRUE(link.Create());
    link.SetAddress("127.0.0.1", 0);
    link.SetTimings(50, 400, 1000);
    link.SetReceiveHandler(got.Handler());
    NetSessionDesc desc;
    desc.guidApplication = ApplicationGuid;
    ASSERT_TRUE(link.CreateSession(desc));
    NetPlayerInfo me;
    ASSERT_TRUE(link.CreatePlayer(me, nullptr, 0));
    auto raw = std::make_unique<RawPeer>(link.ListeningPort());
    std::thread join([&] { EXPECT_TRUE(raw->Join()); });
    PollUntil([&] { return !got.all.empty(); }, [&] { link.ReceiveMessages(); });
    join.join();
    ASSERT_EQ(got.all.size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    if (std::string(c.how) == "closed") raw.reset();
    if (std::string(c.how) == "killed") raw->Conn().Abort();
    ASSERT_TRUE(PollUntil([&] { return got.all.size() == 2; }, [&] { link.ReceiveMessages(); }, 2000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_TRUE(got.all[1].system);
    EXPECT_EQ(got.all[1].type, c.type);
    EXPECT_FALSE(link.HasPeer());
  }
}

TEST_F(LinkTest, AHandlerAnswerOfZeroLeavesTheRestQueued) {
  Host();
  CDirectPlayLink guest;
  Received got;
  guest.SetReceiveHandler(got.Handler());
  ASSERT_TRUE(Join(guest, {}));
  PumpHostUntil(1);
  for (uint8_t i = 1; i <= 3; ++i) {
    const std::vector<uint8_t> m{i, 0, 0, 0};
    ASSERT_TRUE(host.SendGuaranteed(0, 0, m.data(), m.size()));
  }
  got.answer = 0;
  ASSERT_TRUE(PollUntil([&] { return guest.Queued() + got.all.size() >= 3; }, [&] { guest.ReceiveMessages(); }));
  EXPECT_EQ(got.all.size(), 1u);
  EXPECT_EQ(guest.Queued(), 2u);
  got.answer = 1;
  EXPECT_EQ(guest.ReceiveMessages(), 1);
  ASSERT_EQ(got.all.size(), 3u);
  EXPECT_EQ(got.all[2].payload[0], 3);
  // Without a handler nothing is fetched.
  CDirectPlayLink none;
  EXPECT_EQ(none.ReceiveMessages(), 0);
}

TEST(FrameDecoderTest, FramesArriveWholeFromATrickleAndBadFramesEndTheStream) {
  std::vector<uint8_t> stream;
  const std::vector<uint8_t> a{1, 2, 3, 4, 5}, b(4096, 7);
  for (const auto* p : {&a, &b}) {
    const std::vector<uint8_t> f = net::EncodeFrame(net::FRAME_GAME, p->data(), p->size());
    stream.insert(stream.end(), f.begin(), f.end());
  }
  net::FrameDecoder d;
  std::vector<std::vector<uint8_t>> got;
  for (uint8_t byte : stream) {
    d.Feed(&byte, 1);
    uint8_t kind;
    std::vector<uint8_t> payload;
    while (d.Next(kind, payload) == net::FrameDecoder::Frame) got.push_back(payload);
  }
  EXPECT_EQ(got, (std::vector<std::vector<uint8_t>>{a, b}));
  EXPECT_TRUE(net::EncodeFrame(net::FRAME_GAME, b.data(), 4097).empty());

  const std::vector<std::vector<uint8_t>> bad = {{0x01, 0x10, 0, 0, 2}, {0xFF, 0xFF, 0xFF, 0xFF, 2}, {1, 0, 0, 0, 9, 0}};
  for (const auto& frame : bad) {
    net::FrameDecoder e;
    e.Feed(frame.data(), frame.size());
    uint8_t kind;
    std::vector<uint8_t> payload;
    EXPECT_EQ(e.Next(kind, payload), net::FrameDecoder::Bad);
    EXPECT_EQ(e.Next(kind, payload), net::FrameDecoder::Bad);
  }
}

}  // namespace

namespace {

TEST(LinkKeepAliveTest, KeepAliveAloneHoldsTheSessionWhileNothingIsReceived) {
  CDirectPlayLink host, guest;
  Received hosted, got;
  ASSERT_TRUE(host.Create());
  host.SetAddress("127.0.0.1", 0);
  host.SetTimings(20, 300, 1000);
  host.SetReceiveHandler(hosted.Handler());
  NetSessionDesc desc;
  desc.guidApplication = ApplicationGuid;
  ASSERT_TRUE(host.CreateSession(desc));
  NetPlayerInfo me;
  ASSERT_TRUE(host.CreatePlayer(me, nullptr, 0));
  auto raw = std::make_unique<RawPeer>(host.ListeningPort());
  std::atomic<bool> done{false};
  std::thread join([&] {
    EXPECT_TRUE(raw->Join());
    done = true;
  });
  while (!done) host.ReceiveMessages();
  join.join();
  const size_t heard = hosted.all.size();
  // A host busy in a dialog only keeps the session alive: the raw guest
  // hears from it all the time.
  uint8_t kind = 0;
  std::vector<uint8_t> payload;
  int keep_alives = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  while (std::chrono::steady_clock::now() < end) {
    host.KeepAlive();
    if (raw->NextFrame(kind, payload, 5) && kind == net::FRAME_LAYER && payload == std::vector<uint8_t>{RAW_KEEP_ALIVE})
      ++keep_alives;
  }
  EXPECT_GT(keep_alives, 5);
  EXPECT_EQ(hosted.all.size(), heard);  // nothing handed over
}

}  // namespace
