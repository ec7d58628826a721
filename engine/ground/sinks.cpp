// The engine's sinks: what it reports, its clocks and the console it reads,
// all of them silent until a host or the console attaches itself.
#include "sinks.h"

#include <cstdarg>
#include <cstdio>

engine_alert_listener alert_listener = nullptr;
engine_debug_listener debug_listener = nullptr;
engine_key_source key_source = nullptr;
engine_line_source line_source = nullptr;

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

void debug_vlog(FILE* log, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  debug_printf("%s", text);
  if (log) {
    std::fputs(text, log);
    std::fflush(log);
  }
}

void alert(const char* text) {
  if (alert_listener) alert_listener(text);
}

uint32_t clock_ms() { return 0; }
int32_t minute_clock(int32_t) { return 0; }
int32_t show_progress(int32_t) { return 0; }
int32_t console_getch() { return key_source ? key_source() : 0; }
void console_gets(char* buffer) {
  if (line_source && buffer) line_source(buffer, CONSOLE_LINE_SIZE);
}
void set_text_colour(int32_t) {}
void restore_text_colour() {}
void draw_point(int32_t) {}
void refresh_display() {}
void display_label(const char*, ...) {}
void mas_display_hook() {}
void board_display_pause() {}

void engine_assert(int32_t condition, const char* file, int32_t line, const char* what) {
  if (condition) return;
  char text[100];
  const int length = std::snprintf(text, sizeof text, "assertion failure: File %s line %d", file ? file : "?",
                                   static_cast<int>(line));
  if (what && length >= 0 && length < static_cast<int>(sizeof text))
    std::snprintf(text + length, sizeof text - length, ": %s", what);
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

// ---- The console, as the lower floors reach it -------------------------------------
int32_t key_queue[KEY_QUEUE_SIZE] = {KEY_END};
int32_t display_enabled = 1;
void (*status_line_hook)() = nullptr;

int32_t getkey() {
  if (key_queue[0] == KEY_END) return console_getch();
  const int32_t k = key_queue[0];
  // The end marker moves down with the keys; a queue without one is cut.
  for (int32_t i = 0; i + 1 < KEY_QUEUE_SIZE; ++i) {
    key_queue[i] = key_queue[i + 1];
    if (key_queue[i] == KEY_END) break;
  }
  key_queue[KEY_QUEUE_SIZE - 1] = KEY_END;
  return k;
}

int32_t read_number() {
  debug_printf("   ");
  char text[8] = {};
  for (int32_t n = 0; n < 6;) {
    const int32_t k = getkey();
    if (k <= 0) break;  // a console with nothing to say
    text[n++] = static_cast<char>(k);
    if (k == KEY_ENTER) break;
  }
  int32_t value = 0;
  for (const char* c = text; *c >= '0' && *c <= '9'; ++c) value = value * 10 + (*c - '0');
  return value;
}

int32_t show_point(int32_t p) {
  if (p == 0) {
    refresh_display();
  } else if (display_enabled) {
    draw_point(p);
  }
  return display_enabled;
}

void status_line() {
  if (status_line_hook) status_line_hook();
}

void trace_point(const char*, int32_t) {}

void clear_screen() { debug_printf("_cls"); }

// The engine has no sound of its own; a host may beep when it sees a move.
void beep() {}
