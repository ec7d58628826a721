// GUI tests wait for what they need to see (a window shown, a pixel
// changed, a key received) rather than for a fixed time: fast when the
// display is quick, patient when it is slow, and a clear failure when the
// condition never comes.
#pragma once

#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>

#include "platform/wx/app.h"

namespace test_support {

// Generous: only a broken program waits this long.
inline constexpr std::chrono::milliseconds kWaitDeadline{5000};

// Handles waiting messages until done() holds or the deadline passes;
// returns done()'s last answer. done() is asked first before any wait.
template <typename Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds deadline = kWaitDeadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    platform::App::Get()->PumpWaiting();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    wxMilliSleep(2);
  }
}

// Moves the pointer to `marker` (screen coordinates, over a window of the
// program, not where the pointer is) and waits until that window has seen
// the move: the input sent before has then been handled too, as the
// server delivers input in order. False when the move never came.
inline bool InputHandledUpTo(const wxPoint& marker) {
  wxWindow* target = wxFindWindowAtPoint(marker);
  if (target == nullptr) return false;
  bool seen = false;
  const auto on_motion = [&](wxMouseEvent& e) {
    e.Skip();
    if (target->ClientToScreen(e.GetPosition()) == marker) seen = true;
  };
  target->Bind(wxEVT_MOTION, on_motion);
  wxUIActionSimulator().MouseMove(marker);
  const bool ok = WaitUntil([&] { return seen; });
  target->Unbind(wxEVT_MOTION, on_motion);
  return ok;
}

}  // namespace test_support
