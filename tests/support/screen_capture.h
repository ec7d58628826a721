// What the display shows of a window, read back from the X server (for
// tests that check what reached the screen).
#pragma once

#include <wx/image.h>
#include <wx/window.h>

namespace test_support {

// The window's client area as shown; an empty image when it cannot be read.
wxImage CaptureWindow(wxWindow* window);

}  // namespace test_support
