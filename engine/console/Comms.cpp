// Serial port layer.
#include "Comms.h"

#include <cstdio>
#include <string>

#include "sinks.h"

// Passes bytes between callers and the port the host installed, holding at most one polled byte in
// comms_pushback. A poll fills that slot and the next read empties it before asking the device
// again, so bytes keep their order.
const comms_port_ops* comms_port = nullptr;
int32_t comms_pushback = COMMS_NONE;
int32_t comms_open = 0;

int32_t open_comms_port(int32_t port, int32_t rate) {
  // Any open port satisfies the call: a different number or rate still returns 1 and changes
  // nothing.
  if (comms_open) return 1;
  if (port != 1 && port != 2) {
    char text[80];
    std::snprintf(text, sizeof text, "Bad comms port (%d), I only know about 1 & 2", port);
    alert(text);
    return 0;
  }
  if (!comms_port) {
    alert("Cannot open COMMS PORT");
    return 0;
  }
  const int32_t opened = comms_port->open(port == 1 ? "COM1" : "COM2", rate);
  if (opened == 0) {
    comms_open = 1;
    comms_pushback = COMMS_NONE;
    return 1;
  }
  // The alert's own text, then which device and why when the port says.
  std::string text = opened == 2 ? "Comms setup goof 1" : opened == 3 ? "Comms setup goof 2" : "Cannot open COMMS PORT";
  // The hook may be unset, or give null or empty text; the alert then has no bracketed reason.
  const char* why = comms_port->why ? comms_port->why() : nullptr;
  if (why && *why) text += std::string(" (") + why + ")";
  alert(text.c_str());
  return 0;
}

void close_comms_port() {
  if (comms_open && comms_port) comms_port->close();
  comms_open = 0;
  comms_pushback = COMMS_NONE;
}

int32_t comms_write_byte(uint8_t byte) { return comms_open && comms_port->write(byte) ? 1 : 0; }

int32_t comms_poll_byte() {
  if (comms_pushback != COMMS_NONE) return 1;
  if (!comms_open) return 0;
  const int32_t b = comms_port->read(0);
  // A lost link (-1) and no byte yet (-2) both give 0, so polling alone cannot tell them apart.
  if (b < 0) return 0;
  comms_pushback = b;
  return 1;
}

int32_t comms_read_byte_within(int32_t wait_ms) {
  if (comms_pushback != COMMS_NONE) {
    const int32_t b = comms_pushback;
    comms_pushback = COMMS_NONE;
    return b;
  }
  if (!comms_open) return -1;
  return comms_port->read(wait_ms);
}

int32_t comms_read_byte() { return comms_read_byte_within(-1); }

void comms_write_test() {
  debug_printf("Write test starting\n");
  if (!open_comms_port(2, 2400)) return;
  for (char c = '0'; c <= '9'; ++c) comms_write_byte(static_cast<uint8_t>(c));
}

void comms_read_test() {
  debug_printf("Read test starting\n");
  if (!open_comms_port(2, 2400)) return;
  for (;;) {
    int32_t b = comms_read_byte();
    if (b < 0) return;
    // The byte after 0xFF is taken as it is: for 0xFF 0xFF '9', the second 0xFF is printed and '9'
    // ends the test.
    if (b == 0xFF) {
      b = comms_read_byte();
      if (b < 0) return;
    }
    if (b == '9' || b == 'Q' || b == 'q') {
      debug_printf("\nBreak\n");
      return;
    }
    debug_printf("%c", b);
  }
}
