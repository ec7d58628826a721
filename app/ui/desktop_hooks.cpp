#include "app/ui/desktop_hooks.h"

#include <memory>

#include <wx/weakref.h>

#include "app/ui/dialogs.h"
#include "platform/wx/app.h"
#include "platform/wx/cursor.h"
#include "platform/wx/frame.h"

platform::HostHooks DesktopHostHooks(platform::App& app) {
  platform::HostHooks hooks;
  hooks.pump_waiting = [&app] { app.PumpWaiting(); };
  hooks.idle = [&app](long count) { app.Idle(count); };
  hooks.begin_wait_cursor = [] { platform::BeginWaitCursor(); };
  hooks.end_wait_cursor = [] { platform::EndWaitCursor(); };
  hooks.profile = [&app] { return &app.Profile(); };
  // The notice lives from the show to the close; the main window, when
  // there is one already, takes no input meanwhile.
  auto notice = std::make_shared<wxWeakRef<CInitEngineDialog>>();
  hooks.show_engine_notice = [&app, notice] {
    wxWindow* main = app.MainFrame();
    if (main != nullptr) main->Disable();
    *notice = new CInitEngineDialog(main);
  };
  hooks.close_engine_notice = [notice] {
    if (CInitEngineDialog* dialog = notice->get()) dialog->Close();
    *notice = nullptr;
  };
  return hooks;
}
