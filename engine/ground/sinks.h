// Host-facing output, clock and console functions of the engine, defined on
// the ground floor (sinks.cpp). In the reference configuration they discard
// what they get, the clocks read 0 and the console reads return nothing; a
// host (or a test) may attach a listener to see what the engine reports.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

void debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A console log's line: debug_printf's text (cut at 511 characters), also
// written to log and flushed when log is open.
void debug_vlog(FILE* log, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
void alert(const char* text);
uint32_t clock_ms();
int32_t minute_clock(int32_t value);   // 0: no clock in minutes
int32_t show_progress(int32_t move);   // 0
int32_t console_getch();               // 0: no key
void console_gets(char* buffer);       // leaves the buffer as it is
void set_text_colour(int32_t colour);  // colour 1, 2 or 3
void restore_text_colour();            // back to the console's plain colour
void draw_point(int32_t point);
void refresh_display();
void display_label(const char* format, ...) __attribute__((format(printf, 1, 2)));
void mas_display_hook();
void board_display_pause();

// Reports "assertion failure: File <file> line <line>" to alert when the
// condition is 0, followed by ": <what>" when a text of what failed is given.
// Never stops the engine.
void engine_assert(int32_t condition, const char* file, int32_t line, const char* what = nullptr);

// Line editor of the console's line-input mode. Enter (13) ends the line
// (zero-terminated, echoed, length reset); keys below 256 are appended and
// echoed while there is room for 131 characters; extended keys (256 and up)
// are not used. Returns 1 when the key was used.
constexpr int CONSOLE_LINE_SIZE = 132;
extern char console_line[CONSOLE_LINE_SIZE];  // the line being typed, zero-terminated after Enter
extern int32_t console_line_length;           // characters typed so far, 0..131
int32_t console_line_input(int32_t key);

// qsort comparison of two int32_t for descending order: -1 when *a > *b,
// 0 when equal, 1 otherwise.
int compare_descending(const void* a, const void* b);

// Optional listeners; null means discard. Tests use them to see alerts.
using engine_alert_listener = void (*)(const char* text);
using engine_debug_listener = void (*)(const char* text);
extern engine_alert_listener alert_listener;  // receives every alert; null discards
extern engine_debug_listener debug_listener;  // receives every debug line; null discards
// Optional console input: keys for console_getch and lines for console_gets.
// Null means the silent console (key 0, the buffer left as it is).
using engine_key_source = int32_t (*)();
using engine_line_source = void (*)(char* buffer, int32_t size);
extern engine_key_source key_source;
extern engine_line_source line_source;  // gets the 132-byte console line

// ---- The console, as the lower floors reach it -------------------------------------
// Defined here, so every floor reaches the console without linking to it;
// the status line is the console's own (Rs232.cpp), set into its hook at
// start-up.
// Console keys: the character code, or 1000 + scan code for an extended key.
enum : int32_t {
  KEY_CTRL_A = 1,
  KEY_CTRL_C = 3,
  KEY_CTRL_F = 6,
  KEY_BACKSPACE = 8,
  KEY_ENTER = 13,
  KEY_ESC = 27,
  KEY_ALT_Q = 1016,
  KEY_ALT_E = 1018,
  KEY_ALT_R = 1019,
  KEY_ALT_Y = 1021,
  KEY_ALT_A = 1030,
  KEY_ALT_S = 1031,
  KEY_ALT_D = 1032,
  KEY_ALT_X = 1045,
  KEY_ALT_B = 1048,
  KEY_F1 = 1059,
  KEY_F2,
  KEY_F3,
  KEY_F4,
  KEY_F5,
  KEY_F6,
  KEY_F7,
  KEY_F8,
  KEY_F9,
  KEY_F10,  // 1068
  KEY_HOME = 1071,
  KEY_UP = 1072,
  KEY_PGUP = 1073,
  KEY_LEFT = 1075,
  KEY_RIGHT = 1077,
  KEY_END_KEY = 1079,
  KEY_DOWN = 1080,
  KEY_PGDN = 1081,
};
constexpr int32_t KEY_QUEUE_SIZE = 10;
constexpr int32_t KEY_END = -1;
extern int32_t key_queue[KEY_QUEUE_SIZE];  // pending keys ended by KEY_END; at most 9 keys
extern int32_t display_enabled;            // per-point drawing on (1) or off
// The first queued key (the rest move down), else the console's key (0).
int32_t getkey();
// Three blanks, then keys until Enter or six characters; the value of the
// leading digits (0 when there are none). Key 0 (a silent console) ends it.
int32_t read_number();
// Draws point p (0: the whole board) while drawing is enabled; returns
// display_enabled.
int32_t show_point(int32_t p);
// The console's status line through status_line_hook; nothing while no
// console is attached.
void status_line();
extern void (*status_line_hook)();  // set by install_engine_hooks (M_go.cpp); null prints nothing
// A point of interest for a console trace (callers pass __FILE__, __LINE__).
void trace_point(const char* file, int32_t line);
void clear_screen();
void beep();
