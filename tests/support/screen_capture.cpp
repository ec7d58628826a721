#include "tests/support/screen_capture.h"

#include <algorithm>

// Last: Xlib's macros clash with wx names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace test_support {

wxImage CaptureWindow(wxWindow* window) {
  if (window == nullptr) return wxImage();
  const wxSize size = window->GetClientSize();
  if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return wxImage();
  const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
  // A connection of our own: reading through it sees everything the
  // toolkit has sent, once the server has it.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return wxImage();
  wxImage image;
  XWindowAttributes root{};
  XGetWindowAttributes(display, DefaultRootWindow(display), &root);
  // Only the part on the screen can be read.
  const int x0 = std::max(origin.x, 0), y0 = std::max(origin.y, 0);
  const int x1 = std::min(origin.x + size.GetWidth(), root.width);
  const int y1 = std::min(origin.y + size.GetHeight(), root.height);
  XImage* shot = x1 > x0 && y1 > y0 ? XGetImage(display, DefaultRootWindow(display), x0, y0, x1 - x0, y1 - y0,
                                                AllPlanes, ZPixmap)
                                    : nullptr;
  if (shot != nullptr) {
    image.Create(size.GetWidth(), size.GetHeight());
    const int rs = __builtin_ctzl(shot->red_mask), gs = __builtin_ctzl(shot->green_mask),
              bs = __builtin_ctzl(shot->blue_mask);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned long p = XGetPixel(shot, x - x0, y - y0);
        image.SetRGB(x - origin.x, y - origin.y, static_cast<unsigned char>((p & shot->red_mask) >> rs),
                     static_cast<unsigned char>((p & shot->green_mask) >> gs),
                     static_cast<unsigned char>((p & shot->blue_mask) >> bs));
      }
    XDestroyImage(shot);
  }
  XCloseDisplay(display);
  return image;
}

}  // namespace test_support
