// A window that shows an 8-bit picture: each paint converts the picture
// through its colour table and draws it at the window's top-left corner;
// what the picture does not cover is filled with the window's background.
// The window erases nothing itself, so a picture the size of the window
// repaints without flicker.
#pragma once

#include <wx/region.h>
#include <wx/window.h>

#include <functional>

#include "platform/core/canvas8.h"

class wxDC;

namespace platform {

class CanvasWindow : public wxWindow {
 public:
  CanvasWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);

  // The picture shown; the window keeps its own.
  Canvas8& Picture() { return picture_; }
  const Canvas8& Picture() const { return picture_; }

  // Called at the start of every paint with the client size, so the owner
  // can lay out and compose the picture before it is shown.
  void SetComposeHook(std::function<void(int width, int height)> hook) { compose_ = std::move(hook); }

  // Shows the given part of the picture (e.g. one board cell after a
  // move) as soon as the display paints, without a full compose.
  void ShowPart(const PixelRect& part);

  // Draws part of a picture onto any device context at (x, y).
  static void DrawPicture(wxDC& dc, const Canvas8& picture, const PixelRect& part, int x, int y);

 private:
  void OnPaint(wxPaintEvent& event);
  Canvas8 picture_;
  std::function<void(int, int)> compose_;
  wxRegion partial_;  // shown by ShowPart since the last paint
};

}  // namespace platform
