// The main frame: a top-level window with menus, accelerators, toolbars and
// a status bar built from the resource tables, whose items run commands
// through the application's router and take their states from its update
// handlers.
#pragma once

#include <wx/frame.h>

#include "command.h"

namespace platform {

class Frame : public wxFrame, public CommandTarget {
 public:
  Frame(const wxString& title, const wxSize& size);
  ~Frame() override;

  // Brings menu items, toolbar buttons and status panes up to date with
  // their update handlers.
  virtual void UpdateCommandUI();
};

}  // namespace platform
