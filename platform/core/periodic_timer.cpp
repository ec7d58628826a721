/*
 * Runs a call back at a steady period, on a worker thread or on a timer made by the host hooks.
 * The worker shares a lock, a wake-up and a stop flag with the timer object; RequestStop sets the
 * flag, and Stop then joins unless called on the worker.
 */
#include "platform/core/periodic_timer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace platform {

struct PeriodicTimer::State {
  std::mutex lock;
  std::condition_variable wake;
  bool stop = false;
};

PeriodicTimer::~PeriodicTimer() {
  Stop();
  hooked_.reset();
  // Destroyed from its own call back: the thread keeps its state alive and
  // ends by itself.
  if (thread_.joinable()) thread_.detach();
}

bool PeriodicTimer::Start(uint32_t period_ms, std::function<void()> fn) {
  // After a bare RequestStop, thread_ stays joinable and Start fails until Stop has joined it.
  if (Running() || thread_.joinable() || !fn) return false;
  if (const TimerMaker& make = GetHostHooks().make_periodic_timer) {
    hooked_ = make(std::move(fn));
    hooked_->Start(period_ms == 0 ? 1 : period_ms, false);
    return true;
  }
  hooked_.reset();
  auto state = std::make_shared<State>();
  const auto period = std::chrono::milliseconds(period_ms == 0 ? 1 : period_ms);
  try {
    thread_ = std::thread([state, period, fn = std::move(fn)] {
      auto next = std::chrono::steady_clock::now() + period;
      for (;;) {
        {
          // Released before fn runs, so the call back can take this lock itself through Stop or
          // Running.
          std::unique_lock<std::mutex> hold(state->lock);
          if (state->wake.wait_until(hold, next, [&] { return state->stop; })) return;
        }
        fn();
        next += period;
        const auto now = std::chrono::steady_clock::now();
        // With a 10 ms period, a call due at 20 that ends at 35 gives next = 30, already past, so
        // it becomes 45.
        if (next <= now) next = now + period;
      }
    });
  } catch (const std::system_error&) {
    return false;
  }
  state_ = std::move(state);
  return true;
}

void PeriodicTimer::RequestStop() {
  if (hooked_) hooked_->Stop();
  if (!state_) return;
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->stop = true;
  state_->wake.notify_all();
}

void PeriodicTimer::Stop() {
  RequestStop();
  if (thread_.joinable() && !OnTimerThread()) thread_.join();
}

bool PeriodicTimer::Running() const {
  if (hooked_) return hooked_->IsRunning();
  if (!state_) return false;
  std::lock_guard<std::mutex> hold(state_->lock);
  return !state_->stop;
}

}  // namespace platform
