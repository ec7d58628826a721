// Host-facing output and clock functions of the engine. In the reference
// configuration they discard what they get and the clocks read 0; a host (or
// a test) may attach a listener to see what the engine reports.
#pragma once
#include <cstdint>

void debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void alert(const char* text);
uint32_t clock_ms();

// Optional listeners; null means discard. Tests use them to see alerts.
using engine_alert_listener = void (*)(const char* text);
using engine_debug_listener = void (*)(const char* text);
extern engine_alert_listener alert_listener;
extern engine_debug_listener debug_listener;
