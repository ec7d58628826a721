// Services of the desktop layer that code without a GUI toolkit (the game
// controller) needs: the nested message pump, idle processing, the wait
// cursor, the settings store, the clocks, the program's short waits and its
// timers. The desktop program installs the real ones at start-up; tests
// install their own (a virtual clock that they move on). Without a hook the
// service does nothing (the pump, idle, the cursor), or falls back to a
// store that names no file, to the system clocks and sleep, and to the
// toolkit's timers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/profile.h"

namespace platform {

// A timer as a clock provides it: fire() every ms milliseconds from Start,
// or once; Stop or the destructor ends it.
class TimerBackend {
 public:
  virtual ~TimerBackend() = default;
  virtual void Start(uint32_t ms, bool once) = 0;
  virtual void Stop() = 0;
  virtual bool IsRunning() const = 0;
};
using TimerMaker = std::function<std::unique_ptr<TimerBackend>(std::function<void()> fire)>;

struct HostHooks {
  std::function<void()> pump_waiting;   // every waiting message, then idle with -1
  std::function<void(long)> idle;       // idle processing with a count
  std::function<void()> begin_wait_cursor;
  std::function<void()> end_wait_cursor;
  std::function<ProfileStore*()> profile;  // the program's settings store
  std::function<int64_t()> wall_seconds;   // calendar time in whole seconds
  std::function<uint32_t()> steady_ms;     // processor clock in milliseconds
  // The modeless "Initializing engine ..." notice over the (disabled) main
  // window while the engine starts, and its close (the window enabled).
  // Defaulted, so brace lists that stop at the clocks stay complete.
  std::function<void()> show_engine_notice = {};
  std::function<void()> close_engine_notice = {};
  std::function<void(uint32_t)> sleep_ms = {};  // a short wait of the program itself
  TimerMaker make_timer = {};                   // the program's timers
  // The periodic timers of the sound (PeriodicTimer); null: each runs on a
  // thread of its own on the system's clock.
  TimerMaker make_periodic_timer = {};
};

// The hooks in force; returns the ones replaced.
HostHooks SetHostHooks(HostHooks hooks);
const HostHooks& GetHostHooks();

void HostPumpWaiting();
void HostIdle(long count);
void HostBeginWaitCursor();
void HostEndWaitCursor();
ProfileStore& HostProfile();
int64_t HostWallSeconds();
uint32_t HostSteadyMs();
void HostShowEngineNotice();
void HostCloseEngineNotice();
void HostSleepMs(uint32_t ms);
// The toolkit layer's timers, for hooks that name none.
void SetToolkitTimers(TimerMaker maker);

// A timer of the program. Its clock is the one of the hooks in force when
// it first starts.
class HostTimer {
 public:
  explicit HostTimer(std::function<void()> fire) : fire_(std::move(fire)) {}
  void Start(uint32_t ms) { Backend().Start(ms, false); }
  void StartOnce(uint32_t ms) { Backend().Start(ms, true); }
  void Stop() {
    if (backend_) backend_->Stop();
  }
  bool IsRunning() const { return backend_ && backend_->IsRunning(); }

 private:
  TimerBackend& Backend();

  std::function<void()> fire_;
  std::unique_ptr<TimerBackend> backend_;
};

// The wait cursor for a scope.
class HostWaitCursor {
 public:
  HostWaitCursor() { HostBeginWaitCursor(); }
  ~HostWaitCursor() { HostEndWaitCursor(); }
  HostWaitCursor(const HostWaitCursor&) = delete;
  HostWaitCursor& operator=(const HostWaitCursor&) = delete;
};

// The engine notice for a scope: closed however the scope is left.
class HostEngineNotice {
 public:
  HostEngineNotice() { HostShowEngineNotice(); }
  ~HostEngineNotice() { HostCloseEngineNotice(); }
  HostEngineNotice(const HostEngineNotice&) = delete;
  HostEngineNotice& operator=(const HostEngineNotice&) = delete;
};

// Installs hooks for its lifetime and puts the previous ones back.
class ScopedHostHooks {
 public:
  explicit ScopedHostHooks(HostHooks hooks) : previous_(SetHostHooks(std::move(hooks))) {}
  ~ScopedHostHooks() { SetHostHooks(std::move(previous_)); }
  ScopedHostHooks(const ScopedHostHooks&) = delete;
  ScopedHostHooks& operator=(const ScopedHostHooks&) = delete;

 private:
  HostHooks previous_;
};

}  // namespace platform
