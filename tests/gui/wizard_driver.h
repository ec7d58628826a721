// Presses the network wizard's Next / Finish button whenever it is
// enabled, from a timer (the wizard runs its own modal loop), and notes
// the pages it went through by their template ids.
#pragma once

#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/wizard.h>

#include <string>
#include <vector>

class WizardDriver {
 public:
  WizardDriver() {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    timer_.Start(150);
  }
  ~WizardDriver() { timer_.Stop(); }
  std::vector<int> pages;

 private:
  void Tick() {
    wxWizard* wizard = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if ((wizard = dynamic_cast<wxWizard*>(w)) != nullptr && w->IsShown()) break;
    if (wizard == nullptr || wizard->GetCurrentPage() == nullptr) return;
    const int id = wizard->GetCurrentPage()->GetId();
    if (pages.empty() || pages.back() != id) pages.push_back(id);
    wxWindow* forward = wizard->FindWindow(wxID_FORWARD);
    if (forward == nullptr || !forward->IsEnabled() || ++presses_ > 10) return;
    wxCommandEvent click(wxEVT_BUTTON, wxID_FORWARD);
    click.SetEventObject(forward);
    forward->GetEventHandler()->ProcessEvent(click);
  }
  wxTimer timer_;
  int presses_ = 0;
};
