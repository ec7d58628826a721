// A peer's move that is a suicide, received as a network message by a real
// document on the real engine: refused as an invalid move, with the record
// and the board as they were, for either colour.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/core/ZentarDoc.h"
#include "net/NetMessages.h"
#include "net/NetworkGame.h"
#include "platform/core/prompt.h"

namespace {

void put(std::vector<uint8_t>& m, size_t at, uint32_t v) { std::memcpy(m.data() + at, &v, 4); }

NetReceived MoveMessage(int32_t colour, int32_t x, int32_t y) {
  NetReceived r;
  r.payload.assign(48, 0);
  put(r.payload, 0, NETMSG_MOVE);
  put(r.payload, 8, make_stone_value(colour));
  put(r.payload, 12, NO_POINT_WORD);
  put(r.payload, 16, make_interface_point(x, y));
  return r;
}

std::vector<int32_t> EngineBoard(CZentarDoc& doc) {
  std::vector<int32_t> board(81);
  doc.EngineCommand(ENGINE_CMD_GET_BOARD, reinterpret_cast<intptr_t>(board.data()));
  return board;
}

TEST(PeerSuicide, IsRefusedWithTheRecordAndTheBoardAsTheyWere) {
  struct suicide_case {
    int32_t peer;                                     // the peer's colour
    std::vector<std::pair<int32_t, int32_t>> before;  // alternating from black
  };
  const suicide_case cases[] = {
      {2, {{2, 1}, {5, 5}, {1, 2}}},
      {1, {{5, 5}, {2, 1}, {7, 7}, {1, 2}}},
  };
  for (const suicide_case& c : cases) {
    SCOPED_TRACE(c.peer);
    platform::ScriptedPrompts prompts;
    CZentarDoc doc;
    CNetworkGame& net = *doc.NetGame();
    CGameController& g = doc.Game();
    if (doc.EngineCommand(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) doc.EngineCommand(ENGINE_CMD_SET_GAME_MODE, 1);
    doc.EngineCommand(ENGINE_CMD_SET_BOARD_SIZE, 0);
    g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 0;
    g.Settings().m_nGameFlags = GF_NETWORK;
    g.NewGame(1);
    net.m_nNetFlags = NET_HOST | (c.peer == 2 ? NET_LOCAL_BLACK : 0);
    net.m_nLastAck = 1;
    // The local side's stones played here (no link to send them on), the
    // peer's received.
    for (const auto& [x, y] : c.before) {
      const int32_t side = g.GetSideToMove();
      if (side == c.peer) {
        net.OnNetworkMessage(MoveMessage(side, x, y));
      } else {
        engine_move_record r{0, make_stone_value(side), NO_POINT_WORD, make_interface_point(x, y)};
        ASSERT_TRUE(g.PlayPointMove(&r));
      }
    }
    ASSERT_EQ(g.GetMoveCount(), static_cast<int32_t>(c.before.size()));
    ASSERT_EQ(g.GetSideToMove(), c.peer);
    const std::vector<int32_t> before = EngineBoard(doc);
    prompts.messages.clear();
    net.OnNetworkMessage(MoveMessage(c.peer, 1, 1));
    EXPECT_EQ(g.GetMoveCount(), static_cast<int32_t>(c.before.size()));
    EXPECT_EQ(EngineBoard(doc), before);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().text, "Invalid move.");
    ASSERT_TRUE(g.GoToMove(1));
    ASSERT_TRUE(g.GoToMove(g.GetMoveCount() + 1));
    EXPECT_EQ(EngineBoard(doc), before) << "the board is a replay of the record";
  }
}

}  // namespace
