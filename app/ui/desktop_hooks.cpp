#include "app/ui/desktop_hooks.h"

#include "platform/wx/app.h"
#include "platform/wx/cursor.h"

platform::HostHooks DesktopHostHooks(platform::App& app) {
  platform::HostHooks hooks;
  hooks.pump_waiting = [&app] { app.PumpWaiting(); };
  hooks.idle = [&app](long count) { app.Idle(count); };
  hooks.begin_wait_cursor = [] { platform::BeginWaitCursor(); };
  hooks.end_wait_cursor = [] { platform::EndWaitCursor(); };
  hooks.profile = [&app] { return &app.Profile(); };
  return hooks;
}
