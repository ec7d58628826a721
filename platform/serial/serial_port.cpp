/*
 * Drives a single serial line through one process-wide descriptor, -1 while closed. Opening looks
 * the port name up in the device table, configures the line and only then publishes the
 * descriptor, which reading and writing use a byte at a time until it is closed. Failed opens
 * leave their reason in a shared string.
 */
#include "platform/serial/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

namespace platform {
namespace {
std::map<std::string, std::string>& devices() {
  static std::map<std::string, std::string> table;
  return table;
}
int fd = -1;
std::string last_error;

// Takes the error number by value, so closing f cannot change the reported reason. Pass f once the
// device is open, or the descriptor leaks.
int32_t failed(int32_t code, const std::string& device, int err, int f = -1) {
  last_error = device + ": " + std::strerror(err);
  if (f >= 0) ::close(f);
  return code;
}

// The rates termios knows; any other is refused.
bool speed_of(int32_t rate, speed_t* speed) {
  static const struct {
    int32_t rate;
    speed_t speed;
  } kRates[] = {{50, B50},       {75, B75},       {110, B110},     {134, B134},     {150, B150},
                {200, B200},     {300, B300},     {600, B600},     {1200, B1200},   {1800, B1800},
                {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400},
                {57600, B57600}, {115200, B115200}, {230400, B230400}};
  for (const auto& r : kRates)
    if (r.rate == rate) {
      *speed = r.speed;
      return true;
    }
  return false;
}
}  // namespace

void set_serial_device(const std::string& port_name, const std::string& device) {
  devices()[port_name] = device;
}

// Points into last_error, so copy the text before the next serial_open.
const char* serial_error() { return last_error.c_str(); }

int32_t serial_open(const char* port_name, int32_t rate) {
  last_error.clear();
  const auto it = devices().find(port_name ? port_name : "");
  if (it == devices().end()) {
    last_error = std::string(port_name ? port_name : "") + ": no device is set for this port";
    return 1;
  }
  // A second open is refused, even for the same device, and the open line stays untouched.
  if (fd >= 0) return failed(1, it->second, EBUSY);
  const std::string& device = it->second;
  const int f = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (f < 0) return failed(1, device, errno);
  termios t{};
  if (tcgetattr(f, &t) != 0) return failed(2, device, errno, f);
  speed_t speed{};
  if (!speed_of(rate, &speed)) {
    last_error = device + ": the rate " + std::to_string(rate) + " is not one the line takes";
    ::close(f);
    return 3;
  }
  cfmakeraw(&t);
  // CSIZE is a mask over the size bits, so it is cleared before CS8 is set.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  // A read waits for one byte with no timer of its own; poll in serial_read does the timing.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0 || tcsetattr(f, TCSANOW, &t) != 0)
    return failed(3, device, errno, f);
  // DTR and RTS on; a pty has no modem lines, which is no fault.
  int lines = TIOCM_DTR | TIOCM_RTS;
  (void)ioctl(f, TIOCMBIS, &lines);
  fd = f;
  return 0;
}

int32_t serial_read(int32_t wait_ms) {
  if (fd < 0) return -1;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, wait_ms < 0 ? -1 : wait_ms);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) return -2;
    uint8_t b = 0;
    const ssize_t n = ::read(fd, &b, 1);
    // Unsigned, so byte 0xFF returns 255 and cannot be mistaken for -1.
    if (n == 1) return b;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return -1;  // end of file, hang-up (EIO on a pty) or another error
  }
}

int32_t serial_write(uint8_t byte) {
  if (fd < 0) return 0;
  for (;;) {
    const ssize_t n = ::write(fd, &byte, 1);
    if (n == 1) return 1;
    if (n < 0 && errno == EINTR) continue;
    return 0;
  }
}

void serial_close() {
  if (fd >= 0) ::close(fd);
  // Makes a repeated close do nothing and lets serial_open succeed again.
  fd = -1;
}
}  // namespace platform
