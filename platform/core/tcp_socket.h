// Non-blocking TCP over POSIX sockets, for the network game's link: a
// listener that hands out accepted connections, and a connection with its
// own output queue (a send never blocks; what the kernel does not take yet
// waits for the next Flush).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Why a connection could not be made.
struct ConnectFailure {
  enum Kind { kNone, kNoSuchName, kRefused, kNoAnswer, kOther };
  Kind kind = kNone;
  std::string text;  // the system's own words for it
};

class TcpConnection {
 public:
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  // Connects to host:port (a numeric address or a name), waiting at most
  // timeout_ms of the program's clock (HostSteadyMs); null on failure, and
  // then *why (when given) says what failed.
  static std::unique_ptr<TcpConnection> Connect(const std::string& host, uint16_t port, int timeout_ms,
                                                ConnectFailure* why = nullptr);

  // Queues the bytes and writes what the kernel takes; false once the
  // connection has failed or the queue would pass max_queued bytes.
  bool Send(const uint8_t* data, size_t size, size_t max_queued = size_t{1} << 20);
  // Writes queued bytes; false once the connection has failed.
  bool Flush();
  // Waits up to timeout_ms until the queue is written; false on failure or time-out.
  bool FlushWait(int timeout_ms);
  // Appends what has arrived to out. >0 bytes read, 0 none yet, -1 the peer
  // closed it (orderly end), -2 an error (reset).
  int Receive(std::vector<uint8_t>& out, size_t max_bytes = 65536);
  // Waits up to timeout_ms of the program's clock (HostSteadyMs) for bytes
  // to read; true when there are (or the connection ended).
  bool WaitReadable(int timeout_ms);
  // Closes at once, without an orderly end when linger is off (the peer
  // sees a reset).
  void Abort();
  bool Failed() const { return fd_ < 0; }
  size_t Queued() const { return out_.size() - out_pos_; }

 private:
  friend class TcpListener;
  explicit TcpConnection(int fd) : fd_(fd) {}
  void Close();
  int fd_;
  std::vector<uint8_t> out_;
  size_t out_pos_ = 0;
};

class TcpListener {
 public:
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;
  // Listens on every address at port (0: any free port); null on failure,
  // and then *error (when given) holds the system's error number.
  static std::unique_ptr<TcpListener> Listen(uint16_t port, int* error = nullptr);
  // The port listened on.
  uint16_t Port() const { return port_; }
  // A connection that is waiting, or null.
  std::unique_ptr<TcpConnection> Accept();

 private:
  TcpListener(int fd, uint16_t port) : fd_(fd), port_(port) {}
  int fd_;
  uint16_t port_;
};

// Sockets can be made here (the network game is offered only then).
bool SocketsAvailable();

}  // namespace platform
