// The user's part in the dialog tests: a script of steps run from a timer
// inside a modal dialog's loop, and the events a user's actions send.
#pragma once
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <deque>
#include <functional>
#include <vector>

#include "tests/support/wait_until.h"

namespace dialog_script {

// Plays the user's part while modal dialogs run: each step waits (returns
// false) until what it needs is on screen. A modal dialog runs its own loop,
// so the steps are asked from a timer inside it rather than from
// WaitUntil, with the same deadline: a script that stalls past it cancels
// every open dialog so a broken test fails instead of hanging.
class Script : public wxTimer {
 public:
  using Step = std::function<bool()>;
  static constexpr int kTickMs = 10;
  explicit Script(std::vector<Step> steps) : m_steps(steps.begin(), steps.end()) { Start(kTickMs); }
  ~Script() override { Stop(); }
  bool Finished() const { return m_steps.empty(); }

  void Notify() override {
    if (m_steps.empty()) return Stop();
    if (m_steps.front()()) {
      m_steps.pop_front();
      m_ticks = 0;
    } else if (++m_ticks > test_support::kWaitDeadline.count() / kTickMs) {
      ADD_FAILURE() << "script stalled with " << m_steps.size() << " steps left";
      m_steps.clear();
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) d->EndModal(wxID_CANCEL);
    }
  }

 private:
  std::deque<Step> m_steps;
  int m_ticks = 0;
};

// The dialog of type T whose modal loop runs, or nullptr. Before its loop
// runs, a pressed OK would end nothing and the dialog would never close.
template <typename T>
T* Open() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<T*>(w); d && d->IsShown() && d->IsModal()) return d;
  return nullptr;
}

template <typename T>
T* Control(wxWindow* dlg, int id) {
  auto* c = dynamic_cast<T*>(wxWindow::FindWindowById(id, dlg));
  EXPECT_NE(c, nullptr) << "control " << id;
  return c;
}

// What the user's actions send, as the toolkit would send them.
inline wxItemContainer* List(wxWindow* dlg, int id) {
  auto* list = dynamic_cast<wxItemContainer*>(wxWindow::FindWindowById(id, dlg));
  EXPECT_NE(list, nullptr) << "list " << id;
  return list;
}

inline void SendListEvent(wxWindow* dlg, int id, wxEventType type, int index) {
  wxWindow* list = wxWindow::FindWindowById(id, dlg);
  wxCommandEvent ev(type, id);
  ev.SetEventObject(list);
  ev.SetInt(index);
  list->ProcessWindowEvent(ev);
}

inline void Choose(wxWindow* dlg, int id, int index) {
  List(dlg, id)->SetSelection(index);
  bool combo = dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(id, dlg)) != nullptr;
  SendListEvent(dlg, id, combo ? wxEVT_COMBOBOX : wxEVT_CHOICE, index);
}

// The list dropped down and closed again without a new choice.
inline void CloseUp(wxWindow* dlg, int id) {
  SendListEvent(dlg, id, wxEVT_COMBOBOX_CLOSEUP, List(dlg, id)->GetSelection());
}

inline void ClickRadio(wxWindow* dlg, int id) {
  auto* b = Control<wxRadioButton>(dlg, id);
  b->SetValue(true);
  wxCommandEvent ev(wxEVT_RADIOBUTTON, id);
  ev.SetEventObject(b);
  ev.SetInt(1);
  b->ProcessWindowEvent(ev);
}

inline void Press(wxWindow* dlg, int id) {
  auto* b = Control<wxButton>(dlg, id);
  wxCommandEvent ev(wxEVT_BUTTON, id);
  ev.SetEventObject(b);
  b->ProcessWindowEvent(ev);
}

}  // namespace dialog_script
