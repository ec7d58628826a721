// libFuzzer target for what a network peer sends: any byte stream goes
// through the link's frame decoder, and each game frame into the network
// game's handler of a real document on the real engine (a host whose guest
// has joined). The first byte picks the local colour, so that moves are
// read both as the peer's turn and out of turn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/core/ZentarDoc.h"
#include "net/NetFrame.h"
#include "net/NetworkGame.h"
#include "platform/core/prompt.h"

namespace {

class Silent : public platform::PromptHandler {
 public:
  platform::Answer Message(const platform::MessageRequest& r) override { return platform::DefaultAnswer(r.buttons); }
  bool File(platform::FileRequest&) override { return false; }
};

struct World {
  World() {
    platform::SetPromptHandler(&silent);
    doc.NetGame()->SetPieceDelay(0);
  }
  Silent silent;
  CZentarDoc doc;
};

World& TheWorld() {
  static World* world = new World;  // lives as long as the process
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  World& w = TheWorld();
  CZentarDoc& doc = w.doc;
  CNetworkGame& net = *doc.NetGame();
  CGameController& g = doc.Game();
  // A fresh 9x9 game of two humans, as after a join.
  if (doc.EngineCommand(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) doc.EngineCommand(ENGINE_CMD_SET_GAME_MODE, 1);
  doc.EngineCommand(ENGINE_CMD_SET_BOARD_SIZE, 0);
  g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 0;
  g.Settings().m_nGameFlags = GF_NETWORK;
  g.NewGame(1);
  net.m_nNetFlags = NET_HOST | ((data[0] & 1) ? NET_LOCAL_BLACK : 0);
  net.m_nLastAck = 1;

  net::FrameDecoder decoder;
  decoder.Feed(data + 1, size - 1);
  uint8_t kind = 0;
  std::vector<uint8_t> payload;
  while (decoder.Next(kind, payload) == net::FrameDecoder::Frame) {
    if (kind != net::FRAME_GAME) continue;
    NetReceived m;
    m.payload = payload;
    net.OnNetworkMessage(m);
    if (!g.IsNetworkGame()) break;
  }
  return 0;
}
