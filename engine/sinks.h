// Host-facing output, clock and console functions of the engine. In the
// reference configuration they discard what they get, the clocks read 0 and
// the console reads return nothing; a host (or a test) may attach a listener
// to see what the engine reports.
#pragma once
#include <cstdint>

void debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void alert(const char* text);
uint32_t clock_ms();
int32_t minute_clock(int32_t value);   // 0
int32_t show_progress(int32_t move);   // 0
int32_t console_getch();               // 0: no key
void console_gets(char* buffer);       // leaves the buffer as it is
void set_text_colour(int32_t colour);  // colour 1, 2 or 3
void restore_text_colour();
void draw_point(int32_t point);
void refresh_display();
void display_label(const char* format, ...) __attribute__((format(printf, 1, 2)));
void mas_display_hook();
void board_display_pause();

// Reports "assertion failure: File <file> line <line>" to alert when the
// condition is 0. Never stops the engine.
void engine_assert(int32_t condition, const char* file, int32_t line);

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
// Defined by the console units (Rs232.cpp, M_go.cpp); a unit below them
// reaches the console only through these.
// The first queued key (the rest move down), else the console's key (0).
int32_t getkey();
// Three blanks, then keys until Enter or six characters; the value of the
// leading digits (0 when there are none). Key 0 (a silent console) ends it.
int32_t read_number();
// Draws point p (0: the whole board) while drawing is enabled; returns
// display_enabled.
int32_t show_point(int32_t p);
void status_line();
// A point of interest for a console trace (callers pass __FILE__, __LINE__).
void trace_point(const char* file, int32_t line);
// 1 when a stone of colour at point would capture: an orthogonal neighbour
// holds a stone of the other colour whose army has one liberty. Set-up
// editing (legal_move with edit_mode on) refuses such a stone.
int32_t edit_capture_test(int32_t colour, int32_t point);
void clear_screen();
void beep();
