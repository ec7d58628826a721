// Serial port layer of the modem link: one port, opened once, read and
// written a byte at a time, with a one-byte push-back for polling. The
// device itself is the host's: the console program installs its port.
#pragma once
#include <cstdint>

// The host's serial port. open: 0 opened, 1 cannot open, 2 settings not
// read, 3 settings (the rate among them) refused. read: a byte 0..255, -1
// when the link is lost (hang-up, end of file, error), -2 when wait_ms
// passed without a byte (wait_ms < 0 waits for ever). write: 1, 0 failed.
// why: the device and the reason of the last open that failed ("/dev/x:
// No such file or directory"), or null when the port cannot say.
struct comms_port_ops {
  int32_t (*open)(const char* name, int32_t rate);
  int32_t (*read)(int32_t wait_ms);
  int32_t (*write)(uint8_t byte);
  void (*close)();
  const char* (*why)();
};
extern const comms_port_ops* comms_port;  // null: no port, nothing opens

constexpr int32_t COMMS_NONE = -1;
extern int32_t comms_pushback;  // byte polled and not yet read (0..255), COMMS_NONE
extern int32_t comms_open;      // 1 once a port has opened

// Port 1 "COM1", 2 "COM2" at rate (used as given). Nonzero on success;
// returns at once when a port is open already.
int32_t open_comms_port(int32_t port, int32_t rate);
// Closes the port (so another may open).
void close_comms_port();
int32_t comms_write_byte(uint8_t byte);  // 1, 0 when the write failed
// 1 when a byte was waiting and is now in comms_pushback, else 0.
int32_t comms_poll_byte();
// The pushed-back byte, else the next byte from the port (waiting for it);
// -1 when the link is lost.
int32_t comms_read_byte();
// As comms_read_byte, but gives -2 after wait_ms without a byte.
int32_t comms_read_byte_within(int32_t wait_ms);

// Console tests of the line on COM2 at 2400: digits written, bytes shown as read.
void comms_write_test();
void comms_read_test();
