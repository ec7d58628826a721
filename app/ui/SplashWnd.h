// The start-up picture: bitmap 357 in a borderless window centred on the
// screen for 3000 ms, or until a key or mouse button is pressed. When it
// goes, the main window is placed from the settings and shown.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>

#include <cstdint>

#include "platform/core/host_hooks.h"

class CMainFrame;

class CSplashWnd : public wxFrame {
 public:
  // Start-up passes 1, or 0 when a file was named on the command line.
  static void EnableSplashScreen(bool enable);
  // Shows the splash when enabled and none exists; true when it is up.
  static bool ShowSplashScreen(CMainFrame* parent);
  // What the application does with every key and mouse press first: while
  // a splash is up, a press hides it and is consumed (true). Installed as
  // an application-wide event filter by ShowSplashScreen.
  static bool PreTranslateAppMessage(int event_type);
  static void HideSplashScreen();
  static bool WasShownBySplash() { return s_shownBySplash; }
  // The splash window, or null while none is up (the move-list clock holds
  // the move's start while one is).
  static CSplashWnd* Window() { return s_window; }

  ~CSplashWnd() override;

 private:
  CSplashWnd(CMainFrame* parent, const wxBitmap& picture);

  wxBitmap m_picture;
  platform::HostTimer m_timer;
  wxWindow* m_pSurface;  // shows the picture and has the focus
  CMainFrame* m_pParent;

  static bool s_enabled;          // start-up's choice
  static CSplashWnd* s_window;    // the splash up now, or null
  static int32_t s_bitmapIndex;   // into the list of splash pictures; one per splash shown
  static bool s_shownBySplash;    // the splash's closing showed the main window
};
