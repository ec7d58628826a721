// Helpers of the network tests: waiting for the other side over loopback,
// and a raw peer that speaks the link's frames byte by byte (to play a
// hostile or broken copy of the program).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "net/DirectPlayLink.h"
#include "net/NetFrame.h"
#include "platform/core/tcp_socket.h"

// Runs step until done() or the time is up; true when done.
inline bool PollUntil(const std::function<bool()>& done, const std::function<void()>& step, int ms = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The link's own frames, as the wire carries them.
enum : uint8_t { RAW_ENUM_QUERY = 1, RAW_ENUM_REPLY = 2, RAW_OPEN = 3, RAW_OPEN_OK = 4, RAW_OPEN_REFUSED = 5,
                 RAW_PLAYER = 6, RAW_KEEP_ALIVE = 7 };

class RawPeer {
 public:
  explicit RawPeer(uint16_t port) : conn_(platform::TcpConnection::Connect("127.0.0.1", port, 2000)) {}
  bool Connected() const { return conn_ && !conn_->Failed(); }
  bool SendBytes(const std::vector<uint8_t>& bytes) {
    return conn_->Send(bytes.data(), bytes.size()) && conn_->FlushWait(1000);
  }
  bool SendFrame(uint8_t kind, const std::vector<uint8_t>& payload) {
    return SendBytes(net::EncodeFrame(kind, payload.data(), payload.size()));
  }
  // The next frame within ms: false on time-out or the end of the stream.
  bool NextFrame(uint8_t& kind, std::vector<uint8_t>& payload, int ms = 2000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto r = decoder_.Next(kind, payload);
      if (r == net::FrameDecoder::Frame) return true;
      if (r == net::FrameDecoder::Bad || std::chrono::steady_clock::now() > end) return false;
      conn_->WaitReadable(20);
      std::vector<uint8_t> bytes;
      if (conn_->Receive(bytes) < 0) {
        ended_ = true;
        return false;
      }
      decoder_.Feed(bytes.data(), bytes.size());
    }
  }
  // The next game message, skipping the link's keep-alives.
  bool NextGame(std::vector<uint8_t>& payload, int ms = 2000) {
    uint8_t kind = 0;
    while (NextFrame(kind, payload, ms))
      if (kind == net::FRAME_GAME) return true;
    return false;
  }
  // Whether the other side closed the stream within ms.
  bool EndsWithin(int ms) {
    uint8_t kind;
    std::vector<uint8_t> payload;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!ended_ && std::chrono::steady_clock::now() < end) NextFrame(kind, payload, 50);
    return ended_;
  }
  // Enumerates, opens and creates its player ("Mallory", data): a joined guest.
  bool Join(const std::vector<uint8_t>& data = {}) {
    std::vector<uint8_t> q{RAW_ENUM_QUERY};
    q.insert(q.end(), ApplicationGuid.bytes, ApplicationGuid.bytes + 16);
    uint8_t kind = 0;
    std::vector<uint8_t> reply;
    if (!SendFrame(net::FRAME_LAYER, q) || !NextFrame(kind, reply) || reply.size() < 17 || reply[0] != RAW_ENUM_REPLY)
      return false;
    std::vector<uint8_t> open{RAW_OPEN};
    open.insert(open.end(), ApplicationGuid.bytes, ApplicationGuid.bytes + 16);
    open.insert(open.end(), reply.begin() + 1, reply.begin() + 17);
    if (!SendFrame(net::FRAME_LAYER, open) || !NextFrame(kind, reply) || reply.empty() || reply[0] != RAW_OPEN_OK)
      return false;
    std::vector<uint8_t> player{RAW_PLAYER, 0, 0, 0, 0};
    net::PutString(player, "Mallory");
    net::PutString(player, "white");
    player.push_back(static_cast<uint8_t>(data.size()));
    player.insert(player.end(), data.begin(), data.end());
    return SendFrame(net::FRAME_LAYER, player);
  }
  platform::TcpConnection& Conn() { return *conn_; }

 private:
  std::unique_ptr<platform::TcpConnection> conn_;
  net::FrameDecoder decoder_;
  bool ended_ = false;
};
