// Collects what the engine sends to its alert and debug sinks while the guard
// lives. The listeners attached before come back when it ends, so guards nest
// and a failing assertion cannot leave a listener pointing at a dead test.
#pragma once
#include <string>
#include <vector>

#include "engine/ground/sinks.h"

class alert_capture {
 public:
  // The debug sink is kept only when asked for: formatting every debug line
  // slows the readers down.
  explicit alert_capture(bool keep_debug = false)
      : outer_(active_), prev_alert_(alert_listener), prev_debug_(debug_listener) {
    active_ = this;
    alert_listener = on_alert;
    if (keep_debug) debug_listener = on_debug;
  }
  ~alert_capture() {
    active_ = outer_;
    alert_listener = prev_alert_;
    debug_listener = prev_debug_;
  }
  alert_capture(const alert_capture&) = delete;
  alert_capture& operator=(const alert_capture&) = delete;

  std::vector<std::string> alerts;  // one entry per alert, in order
  std::string debug;                // everything sent to the debug sink, when kept

  void clear() {
    alerts.clear();
    debug.clear();
  }

 private:
  static void on_alert(const char* text) { active_->alerts.emplace_back(text); }
  static void on_debug(const char* text) { active_->debug += text; }

  static inline alert_capture* active_ = nullptr;  // innermost live guard
  alert_capture* outer_;
  engine_alert_listener prev_alert_;
  engine_debug_listener prev_debug_;
};
