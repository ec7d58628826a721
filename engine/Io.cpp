#include "sinks.h"

#include <cstdarg>
#include <cstdio>

engine_alert_listener alert_listener = nullptr;
engine_debug_listener debug_listener = nullptr;

void debug_printf(const char* format, ...) {
  if (!debug_listener) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  debug_listener(text);
}

void alert(const char* text) {
  if (alert_listener) alert_listener(text);
}

uint32_t clock_ms() { return 0; }
