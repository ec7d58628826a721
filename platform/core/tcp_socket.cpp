// The network game's TCP link on POSIX sockets. Every socket is
// non-blocking, so nothing here waits longer than the time-out it is given:
// a send queues what the kernel does not take yet, a receive takes what has
// arrived, and the caller's loop polls again.
#include "platform/core/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/core/host_hooks.h"

namespace platform {
namespace {

// Calls on fd return at once (EAGAIN) instead of waiting.
bool SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Small game messages go out at once (no Nagle delay), and a program this
// one starts does not inherit the socket.
void Prepare(int fd) {
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Waits up to timeout_ms for events on fd, through interruptions by
// signals: the events seen, 0 on time-out, negative on failure.
int PollOne(int fd, short events, int timeout_ms) {
  pollfd p{fd, events, 0};
  int r;
  do r = poll(&p, 1, timeout_ms);
  while (r < 0 && errno == EINTR);
  return r > 0 ? p.revents : r;
}

// Waits up to timeout_ms of the program's clock (HostSteadyMs) for events
// on fd, in short polls, so that the program's clock, not the system's,
// says when the time is up (a test's clock held still waits for what
// comes, however slowly it comes).
int PollFor(int fd, short events, int timeout_ms) {
  constexpr int64_t kSliceMs = 20;
  const uint32_t start = HostSteadyMs();
  for (;;) {
    const int64_t left = timeout_ms - static_cast<int64_t>(static_cast<uint32_t>(HostSteadyMs() - start));
    const int r = PollOne(fd, events, static_cast<int>(std::clamp<int64_t>(left, 0, kSliceMs)));
    if (r != 0 || left <= 0) return r;
  }
}

}  // namespace

TcpConnection::~TcpConnection() { Close(); }

void TcpConnection::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// Each address the name gives is tried in turn; a connect that is still in
// progress gets the time-out, and SO_ERROR tells how it ended. The failure
// reported is the last address's.
std::unique_ptr<TcpConnection> TcpConnection::Connect(const std::string& host, uint16_t port, int timeout_ms,
                                                      ConnectFailure* why) {
  ConnectFailure failure;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int lookup = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (lookup != 0 || found == nullptr) {
    failure.kind = ConnectFailure::kNoSuchName;
    failure.text = lookup == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(lookup);
    if (why != nullptr) *why = failure;
    return nullptr;
  }
  std::unique_ptr<TcpConnection> result;
  for (addrinfo* a = found; a != nullptr && !result; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    int err = errno;
    if (fd >= 0) {
      Prepare(fd);
      int r = SetNonBlocking(fd) ? connect(fd, a->ai_addr, a->ai_addrlen) : -1;
      err = errno;
      if (r != 0 && err == EINPROGRESS) {
        const int events = PollFor(fd, POLLOUT, timeout_ms);
        err = events == 0 ? ETIMEDOUT : errno;
        if (events > 0) {
          err = 0;
          socklen_t len = sizeof err;
          getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
          r = err == 0 ? 0 : -1;
        }
      }
      if (r == 0) {
        result.reset(new TcpConnection(fd));
        break;
      }
      close(fd);
    }
    failure.kind = err == ECONNREFUSED                                                    ? ConnectFailure::kRefused
                   : err == ETIMEDOUT || err == EHOSTUNREACH || err == ENETUNREACH ? ConnectFailure::kNoAnswer
                                                                                          : ConnectFailure::kOther;
    failure.text = std::strerror(err);
  }
  freeaddrinfo(found);
  if (!result && why != nullptr) *why = failure;
  return result;
}

// The queue is emptied once all of it is written, so it does not grow
// without end on a link that keeps up.
bool TcpConnection::Send(const uint8_t* data, size_t size, size_t max_queued) {
  if (fd_ < 0) return false;
  if (Queued() + size > max_queued) return false;
  if (out_pos_ == out_.size()) {
    out_.clear();
    out_pos_ = 0;
  }
  out_.insert(out_.end(), data, data + size);
  return Flush();
}

// Writes until the kernel's buffer is full (true, the rest stays queued)
// or the queue is empty; any other error closes the connection. A peer
// that has gone raises no SIGPIPE (MSG_NOSIGNAL).
bool TcpConnection::Flush() {
  if (fd_ < 0) return false;
  while (out_pos_ < out_.size()) {
    const ssize_t n = send(fd_, out_.data() + out_pos_, out_.size() - out_pos_, MSG_NOSIGNAL);
    if (n > 0) {
      out_pos_ += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    Close();
    return false;
  }
  out_.clear();
  out_pos_ = 0;
  return true;
}

bool TcpConnection::FlushWait(int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Flush()) {
    if (Queued() == 0) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    PollOne(fd_, POLLOUT, static_cast<int>(left.count()));
  }
  return false;
}

// Appends what has arrived, up to about max_bytes: the count, or -1 when
// the peer closed and -2 on an error (the connection is then closed). Bytes
// that came before the close are handed out first.
int TcpConnection::Receive(std::vector<uint8_t>& out, size_t max_bytes) {
  if (fd_ < 0) return -2;
  size_t total = 0;
  uint8_t buffer[4096];
  while (total < max_bytes) {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      out.insert(out.end(), buffer, buffer + n);
      total += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    const int result = n == 0 ? -1 : -2;
    if (total > 0) return static_cast<int>(total);  // the end is seen on the next call
    Close();
    return result;
  }
  return static_cast<int>(total);
}

bool TcpConnection::WaitReadable(int timeout_ms) {
  if (fd_ < 0) return true;
  return PollFor(fd_, POLLIN, timeout_ms) != 0;
}

// Closes with a reset (a zero linger) instead of the orderly close, so the
// peer sees the link break at once.
void TcpConnection::Abort() {
  if (fd_ < 0) return;
  linger l{1, 0};
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  Close();
}

TcpListener::~TcpListener() {
  if (fd_ >= 0) close(fd_);
}

// Listens on every IPv4 address; port 0 lets the system choose one, which
// getsockname then reports. SO_REUSEADDR lets a new game listen on the
// port at once after the last one closed.
std::unique_ptr<TcpListener> TcpListener::Listen(uint16_t port, int* error) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) {
    if (error != nullptr) *error = errno;
    return nullptr;
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(port);
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0 ||
      !SetNonBlocking(fd) || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (error != nullptr) *error = errno;
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<TcpListener>(new TcpListener(fd, ntohs(addr.sin_port)));
}

// A waiting connection, prepared as Connect prepares its own; null when
// none is waiting.
std::unique_ptr<TcpConnection> TcpListener::Accept() {
  for (;;) {
    const int fd = accept(fd_, nullptr, nullptr);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return nullptr;
    }
    Prepare(fd);
    if (!SetNonBlocking(fd)) {
      close(fd);
      continue;
    }
    return std::unique_ptr<TcpConnection>(new TcpConnection(fd));
  }
}

// Whether this system lets the program open a socket at all.
bool SocketsAvailable() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace platform
