// libFuzzer target for the network link layer's own frames: a byte stream
// goes through the frame decoder, and every layer frame through each of
// the layer's readers (session listing and join replies, the join and
// listing requests, player creation, keep-alives). A frame a reader takes
// must be the frame its writer makes of what was read: nothing is lost,
// nothing invented.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/DirectPlayLink.h"
#include "net/NetFrame.h"

namespace lf = link_frames;

namespace {
void same(const std::vector<uint8_t>& read, const std::vector<uint8_t>& written) {
  if (read != written) std::abort();
}

void check_frame(const std::vector<uint8_t>& frame) {
  NetGuid app, instance;
  if (lf::ReadEnumQuery(frame, app)) same(frame, lf::EnumQuery(app));
  NetSessionDesc desc;
  std::vector<NetPlayerInfo> players;
  if (lf::ReadEnumReply(frame, desc, players)) {
    if (players.size() > lf::kMaxListedPlayers) std::abort();
    same(frame, lf::EnumReply(desc, players, desc.dwCurrentPlayers));
  }
  if (lf::ReadOpen(frame, app, instance)) same(frame, lf::Open(app, instance));
  NetPlayerInfo player;
  uint32_t id = 0;
  if (lf::ReadOpenOk(frame, player, id)) same(frame, lf::OpenOk(player, id));
  std::vector<uint8_t> data;
  if (lf::ReadPlayerFrame(frame, player, data)) {
    if (data.size() > kMaxPlayerData) std::abort();
    same(frame, lf::Player(player, data.data(), data.size()));
  }
  if (lf::IsKeepAlive(frame) && frame != std::vector<uint8_t>{lf::OP_KEEP_ALIVE}) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  net::FrameDecoder decoder;
  decoder.Feed(data, size);
  uint8_t kind = 0;
  std::vector<uint8_t> payload;
  while (decoder.Next(kind, payload) == net::FrameDecoder::Frame)
    if (kind == net::FRAME_LAYER) check_frame(payload);
  return 0;
}
