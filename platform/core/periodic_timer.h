// A periodic timer on a thread of its own: the call back runs every period
// until Stop(). Stop() may be called from inside the call back; the thread
// then ends once the call back returns, and whoever destroys the timer
// later waits for that. While the host hooks name a periodic timer maker (a
// test's virtual clock), a timer started then runs on that instead, and its
// call back comes where that clock fires it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/host_hooks.h"

namespace platform {

class PeriodicTimer {
 public:
  PeriodicTimer() = default;
  // Stops the timer and waits for its thread (unless called on it).
  ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // Starts calling fn every period_ms milliseconds, the first call one
  // period from now. Ticks that fall behind are dropped, never bunched.
  // False when the timer runs already or the thread cannot start.
  bool Start(uint32_t period_ms, std::function<void()> fn);
  // No more calls after this returns (or, from the call back itself, after
  // the call back returns). From another thread it waits for the thread to
  // end, so never call it holding a lock the call back takes.
  void Stop();
  // No more calls after the one running now, without waiting for the
  // thread (that waits for the next Stop() or the destructor).
  void RequestStop();
  // Started and not stopped.
  bool Running() const;
  bool OnTimerThread() const { return thread_.get_id() == std::this_thread::get_id(); }

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::thread thread_;
  std::unique_ptr<TimerBackend> hooked_;  // the hooks' timer, when one was made at Start
};

}  // namespace platform
