#include "engine/sinks.h"

#include <cstdarg>
#include <cstdio>

engine_alert_listener alert_listener = nullptr;
engine_debug_listener debug_listener = nullptr;

char console_line[CONSOLE_LINE_SIZE];
int32_t console_line_length = 0;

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
int32_t minute_clock(int32_t) { return 0; }
int32_t show_progress(int32_t) { return 0; }
int32_t console_getch() { return 0; }
void console_gets(char*) {}
void set_text_colour(int32_t) {}
void restore_text_colour() {}
void draw_point(int32_t) {}
void refresh_display() {}
void display_label(const char*, ...) {}
void mas_display_hook() {}
void board_display_pause() {}

void engine_assert(int32_t condition, const char* file, int32_t line) {
  if (condition) return;
  char text[100];
  std::snprintf(text, sizeof text, "assertion failure: File %s line %d", file ? file : "?",
                static_cast<int>(line));
  alert(text);
}

int32_t console_line_input(int32_t key) {
  if (key >= 256) return 0;
  if (key == 13) {
    console_line[console_line_length] = 0;
    debug_printf("%s\n", console_line);
    console_line_length = 0;
    return 1;
  }
  if (console_line_length < CONSOLE_LINE_SIZE - 1) {
    console_line[console_line_length++] = static_cast<char>(key);
    debug_printf("%c", key);
  }
  return 1;
}

int compare_descending(const void* a, const void* b) {
  int32_t x = *static_cast<const int32_t*>(a);
  int32_t y = *static_cast<const int32_t*>(b);
  if (x > y) return -1;
  if (x == y) return 0;
  return 1;
}
