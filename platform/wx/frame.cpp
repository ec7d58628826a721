#include "frame.h"

#include "app.h"

namespace platform {

Frame::Frame(const wxString& title, const wxSize& size) : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size) {
  if (App* app = App::Get()) {
    app->SetMainFrame(this);
    app->Router().SetTarget(CommandRouter::kFrame, this);
  }
}

Frame::~Frame() {
  if (App* app = App::Get()) {
    if (app->MainFrame() == this) app->SetMainFrame(nullptr);
    if (app->Router().Target(CommandRouter::kFrame) == this) app->Router().SetTarget(CommandRouter::kFrame, nullptr);
  }
}

void Frame::UpdateCommandUI() {}

}  // namespace platform
