// The link layer's own frames: what a writer makes its reader takes back
// whole, and a frame with a count, a size or a byte too many is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/DirectPlayLink.h"

namespace {

namespace lf = link_frames;

NetPlayerInfo Named(uint32_t id, const char* short_name, const char* long_name) {
  NetPlayerInfo p;
  p.id = id;
  p.name.shortName = short_name;
  p.name.longName = long_name;
  return p;
}

// The instance bytes count from 0 to 15, so a byte lost or moved on the way shows in the
// comparison. The current player count is left unset here, as the reply's writer is given it
// separately.
NetSessionDesc Session() {
  NetSessionDesc d;
  d.guidApplication = ApplicationGuid;
  for (uint8_t i = 0; i < 16; ++i) d.guidInstance.bytes[i] = i;
  d.dwMaxPlayers = 2;
  d.sessionName = "Velmora game";
  d.dwUser1 = 9;
  d.dwUser4 = 1;
  return d;
}

// Passes what each writer makes straight to its reader, with no socket between, so the two must
// agree on the layout down to the last byte.
TEST(LinkFrames, EachWriterIsReadBackWhole) {
  // The guest's empty long name checks that a name of no length is written and read like any
  // other.
  const std::vector<NetPlayerInfo> players = {Named(0x4801, "Host", "The host"), Named(0x4802, "Guest", "")};
  NetSessionDesc desc;
  std::vector<NetPlayerInfo> read;
  ASSERT_TRUE(lf::ReadEnumReply(lf::EnumReply(Session(), players, 2), desc, read));
  EXPECT_EQ(desc.sessionName, "Velmora game");
  // This 2 can only come from the writer's last argument, since Session() sets no such count.
  EXPECT_EQ(desc.dwCurrentPlayers, 2u);
  EXPECT_EQ(desc.dwUser1, 9u);
  EXPECT_TRUE(desc.guidInstance == Session().guidInstance);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name.longName, "The host");
  EXPECT_EQ(read[1].id, 0x4802u);

  NetPlayerInfo host;
  uint32_t guest = 0;
  ASSERT_TRUE(lf::ReadOpenOk(lf::OpenOk(players[0], 0x4802), host, guest));
  EXPECT_EQ(host.name.shortName, "Host");
  EXPECT_EQ(guest, 0x4802u);

  const uint8_t data[] = {1, 2, 3};
  NetPlayerInfo p;
  std::vector<uint8_t> got;
  ASSERT_TRUE(lf::ReadPlayerFrame(lf::Player(players[1], data, sizeof data), p, got));
  EXPECT_EQ(got, (std::vector<uint8_t>{1, 2, 3}));
  NetGuid app, instance;
  EXPECT_TRUE(lf::ReadOpen(lf::Open(ApplicationGuid, Session().guidInstance), app, instance));
  EXPECT_TRUE(lf::ReadEnumQuery(lf::EnumQuery(ApplicationGuid), app));
  EXPECT_TRUE(app == ApplicationGuid);
  EXPECT_TRUE(lf::IsKeepAlive({lf::OP_KEEP_ALIVE}));
}

// Starts from good frames and spoils one thing in each, so that a refusal can be traced to a
// single check.
TEST(LinkFrames, AFrameWithTooMuchOrTooLittleIsRefused) {
  const NetPlayerInfo host = Named(0x4801, "Host", "The host");
  std::vector<NetPlayerInfo> nine(9, host);
  std::vector<uint8_t> reply = lf::EnumReply(Session(), {host}, 1);
  std::vector<uint8_t> long_name = lf::OpenOk(host, 0x4802);
  long_name[5] = 200;  // the short name's length, past the frame's end
  // One byte over the limit, so it is the bound itself that is tested.
  const std::vector<uint8_t> extra(kMaxPlayerData + 1, 7);
  const std::vector<uint8_t> big_data = lf::Player(host, extra.data(), extra.size());
  struct refused {
    const char* what;
    std::vector<uint8_t> frame;
  };
  std::vector<uint8_t> trailing = reply;
  trailing.push_back(0);
  // Together with `trailing` this takes the same good reply one byte too long and one too short: a
  // reader has to use up the frame exactly.
  std::vector<uint8_t> short_reply(reply.begin(), reply.end() - 1);
  std::vector<uint8_t> other_op = reply;
  // The body is still a good reply. The reply's reader must refuse it for its opcode, and the
  // reader that opcode belongs to must refuse it for its contents.
  other_op[0] = lf::OP_OPEN_OK;
  const std::vector<refused> cases = {
      {"nine players listed", lf::EnumReply(Session(), nine, 9)},
      {"a byte after the reply", trailing},
      {"a reply cut short", short_reply},
      {"another opcode", other_op},
      {"a name past the frame", long_name},
      {"more player data than a player has", big_data},
      {"an empty frame", {}},
  };
  for (const auto& c : cases) {
    // Fresh outputs for each case, so nothing read from one frame is carried into the next.
    NetSessionDesc desc;
    std::vector<NetPlayerInfo> players;
    NetPlayerInfo p;
    uint32_t id = 0;
    std::vector<uint8_t> data;
    // Each frame goes to all three readers, so one that is bad for its own reader may not be taken
    // by another either.
    EXPECT_FALSE(lf::ReadEnumReply(c.frame, desc, players) || lf::ReadOpenOk(c.frame, p, id) ||
                 lf::ReadPlayerFrame(c.frame, p, data))
        << c.what;
  }
  // A keep-alive is its opcode and nothing else; the same opcode with one more byte is not one.
  EXPECT_FALSE(lf::IsKeepAlive({lf::OP_KEEP_ALIVE, 0}));
}

}  // namespace
