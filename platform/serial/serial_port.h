// One serial port on termios, in place of the COM ports: each port name
// ("COM1", "COM2") stands for a device path the program sets (a pty serves).
// The line is raw, 8 data bits, no parity, one stop bit, DTR and RTS on.
#pragma once
#include <cstdint>
#include <string>

namespace platform {
void set_serial_device(const std::string& port_name, const std::string& device);
// 0 opened; 1 no device or it cannot be opened; 2 its settings cannot be
// read; 3 the settings (the rate among them) are refused.
int32_t serial_open(const char* port_name, int32_t rate);
// A byte 0..255; -1 on hang-up, end of file or error; -2 after wait_ms
// without a byte (wait_ms < 0 waits for ever).
int32_t serial_read(int32_t wait_ms);
int32_t serial_write(uint8_t byte);  // 1, 0 failed
void serial_close();
// After a failed serial_open: the device and the system's reason
// ("/dev/ttyS9: No such file or directory"); "" after one that opened.
const char* serial_error();
}  // namespace platform
