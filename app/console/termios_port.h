// The engine's serial port on the platform's termios port.
#pragma once
#include "engine/console/Comms.h"
#include "platform/serial/serial_port.h"

// Gives the engine a table of captureless lambdas that forward its serial calls to the platform
// port; being static, it outlives every caller of the returned pointer.
inline const comms_port_ops* termios_comms_port() {
  static const comms_port_ops ops = {
      [](const char* name, int32_t rate) { return platform::serial_open(name, rate); },
      [](int32_t wait_ms) { return platform::serial_read(wait_ms); },
      [](uint8_t byte) { return platform::serial_write(byte); },
      [] { platform::serial_close(); },
      [] { return platform::serial_error(); },
  };
  return &ops;
}
