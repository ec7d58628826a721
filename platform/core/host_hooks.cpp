/*
 * Forwards the host services to the installed hooks, with a fallback or no action where a hook is
 * empty. The hooks sit in one process-wide object that is looked up on each call, so a replacement
 * takes effect at once. A HostTimer differs: it keeps the backend it got at its first start.
 */
#include "platform/core/host_hooks.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

namespace platform {
namespace {

HostHooks& Hooks() {
  static HostHooks hooks;  // the hooks the program or a test installed
  return hooks;
}

TimerMaker& ToolkitTimers() {
  static TimerMaker maker;
  return maker;
}

// Without any clock to run on: a timer that keeps its state and never fires.
class IdleTimer : public TimerBackend {
 public:
  // Even a one-shot start counts as running until Stop, because nothing ever fires to end it.
  void Start(uint32_t, bool) override { running_ = true; }
  void Stop() override { running_ = false; }
  bool IsRunning() const override { return running_; }

 private:
  bool running_ = false;
};

}  // namespace

HostHooks SetHostHooks(HostHooks hooks) {
  return std::exchange(Hooks(), std::move(hooks));
}

const HostHooks& GetHostHooks() { return Hooks(); }

void HostPumpWaiting() {
  if (Hooks().pump_waiting) Hooks().pump_waiting();
}

void HostIdle(long count) {
  if (Hooks().idle) Hooks().idle(count);
}

void HostBeginWaitCursor() {
  if (Hooks().begin_wait_cursor) Hooks().begin_wait_cursor();
}

void HostEndWaitCursor() {
  if (Hooks().end_wait_cursor) Hooks().end_wait_cursor();
}

ProfileStore& HostProfile() {
  // A missing hook and a hook that returns null both end at the fallback store.
  if (Hooks().profile)
    if (ProfileStore* store = Hooks().profile()) return *store;
  static ProfileStore none;  // names no file: reads give defaults, writes fail
  return none;
}

int64_t HostWallSeconds() {
  if (Hooks().wall_seconds) return Hooks().wall_seconds();
  return static_cast<int64_t>(std::time(nullptr));
}

uint32_t HostSteadyMs() {
  if (Hooks().steady_ms) return Hooks().steady_ms();
  using namespace std::chrono;
  // The cut to 32 bits wraps after 2^32 ms, about 49.7 days, so measure spans by unsigned
  // subtraction rather than by comparing two readings.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void HostShowEngineNotice() {
  if (Hooks().show_engine_notice) Hooks().show_engine_notice();
}

void HostCloseEngineNotice() {
  if (Hooks().close_engine_notice) Hooks().close_engine_notice();
}

void HostSleepMs(uint32_t ms) {
  if (Hooks().sleep_ms) return Hooks().sleep_ms(ms);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetToolkitTimers(TimerMaker maker) { ToolkitTimers() = std::move(maker); }

TimerBackend& HostTimer::Backend() {
  if (!backend_) {
    // The installed hooks' maker wins over the toolkit's.
    const TimerMaker& maker = Hooks().make_timer ? Hooks().make_timer : ToolkitTimers();
    if (maker) backend_ = maker(fire_);
    // Covers both no maker and a maker that returned null, so the reference returned below is
    // always valid.
    if (!backend_) backend_ = std::make_unique<IdleTimer>();
  }
  return *backend_;
}

}  // namespace platform
