#include "platform/core/host_hooks.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace platform {
namespace {

HostHooks& Hooks() {
  static HostHooks hooks;  // the hooks the program or a test installed
  return hooks;
}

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
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void HostShowEngineNotice() {
  if (Hooks().show_engine_notice) Hooks().show_engine_notice();
}

void HostCloseEngineNotice() {
  if (Hooks().close_engine_notice) Hooks().close_engine_notice();
}

}  // namespace platform
