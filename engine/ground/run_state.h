// The run state every floor reads: the host's callbacks with the yield
// point, the stop request and the switches the host writes directly.
// Ground floor, defined in run_state.cpp.
#pragma once
#include <cstdint>

// ---- Callbacks -------------------------------------------------------------
using engine_event_fn = void (*)();
using engine_clock_fn = uint32_t (*)();
using engine_text_fn = void (*)(const char* text);

extern engine_event_fn event_callback;  // called at yield points; null = not registered
extern uint32_t event_interval;         // ms wanted between event calls
extern engine_clock_fn clock_callback;  // host clock; null = not registered
extern uint32_t clock_tick;             // ms per clock unit
extern engine_text_fn text_callback;    // receives stage texts; never cleared
extern uint32_t yield_ratio;            // clock units between event calls; 1000 until both are set
extern uint32_t last_yield_time;        // clock value after the last event call
extern int32_t yield_enabled;           // yield points call the host only while set
extern int32_t thinking;                // 1 while a move is generated

// Both the event and the clock callback are there (a null one does not count).
inline bool engine_callbacks_registered() {
  return event_callback != nullptr && clock_callback != nullptr;
}

// Stage point of a long search: hands control to the host when more than
// yield_ratio clock units passed since the last time (unsigned difference, so
// a clock that wraps still works).
inline void engine_yield_point() {
  if (!yield_enabled || !engine_callbacks_registered()) return;
  uint32_t now = clock_callback();
  if (now - last_yield_time > yield_ratio) {
    event_callback();
    last_yield_time = clock_callback();
  }
}

// A fixed stage text for the host; dropped when no text callback is set.
inline void engine_stage_text(const char* text) {
  if (text_callback) text_callback(text);
}

// ---- Variables the host writes directly -----------------------------------
extern int32_t stop_request;          // 1: a running search should stop early
extern int32_t stop_mode;             // 2 at once, 1 when best >= -10, 0 when best > 10
extern int32_t colours_swapped;       // the engine's board has colours 1 and 2 exchanged
extern int32_t auto_level_adjust;     // bestmove adapts play_level after its move
extern int32_t allow_tsume_saf_mods;  // life-and-death corrections of the safety board
extern int32_t use_win_probability;   // win probability used in move choice
