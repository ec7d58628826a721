// Services of the desktop layer that code without a GUI toolkit (the game
// controller) needs: the nested message pump, idle processing, the wait
// cursor, the settings store and the clocks. The desktop program installs
// the real ones at start-up; tests install their own. Without a hook the
// service does nothing (the pump, idle, the cursor), or falls back to a
// store that names no file and to the system clocks.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/profile.h"

namespace platform {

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
