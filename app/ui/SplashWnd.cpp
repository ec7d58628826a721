#include "app/ui/SplashWnd.h"

#include <wx/dcclient.h>
#include <wx/eventfilter.h>

#include "app/ui/MainFrame.h"
#include "platform/core/bmp8.h"
#include "platform/wx/canvas_image.h"
#include "res/resource.h"

bool CSplashWnd::s_enabled = false;
CSplashWnd* CSplashWnd::s_window = nullptr;
int32_t CSplashWnd::s_bitmapIndex = 0;
bool CSplashWnd::s_shownBySplash = false;

namespace {

// One picture; the 0 ends the list, so a second splash never shows.
constexpr uint32_t kSplashBitmaps[] = {IDB_SPLASH, 0};
constexpr int kSplashMs = 3000;

// Sees every event before any window. A key that closed the splash is
// eaten up to its release, so neither its key-down nor its character
// reaches the window that has the focus afterwards.
class SplashFilter : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    const bool key = type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN || type == wxEVT_CHAR;
    if (key && swallowed_key_ != 0 && static_cast<wxKeyEvent&>(event).GetKeyCode() == swallowed_key_)
      return Event_Processed;
    if (type == wxEVT_KEY_UP && swallowed_key_ != 0 &&
        static_cast<wxKeyEvent&>(event).GetKeyCode() == swallowed_key_) {
      swallowed_key_ = 0;
      return Event_Processed;
    }
    if (CSplashWnd::PreTranslateAppMessage(type)) {
      if (key) swallowed_key_ = static_cast<wxKeyEvent&>(event).GetKeyCode();
      return Event_Processed;
    }
    return Event_Skip;
  }

 private:
  int swallowed_key_ = 0;
};

void InstallFilter() {
  static SplashFilter* filter = nullptr;
  if (filter != nullptr) return;
  filter = new SplashFilter;  // lives as long as the program
  wxEvtHandler::AddFilter(filter);
}

}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { s_enabled = enable; }

CSplashWnd::CSplashWnd(CMainFrame* parent, const wxBitmap& picture)
    : wxFrame(parent, wxID_ANY, wxString(), wxPoint(0, 0), picture.GetSize(),
              wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP),
      m_picture(picture),
      m_timer([] { HideSplashScreen(); }),
      m_pParent(parent) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The size given above is the window's: setting a client size on a
  // borderless window before it is shown leaves it 1 x 1 under GTK.
  // The picture is drawn on a child that takes the keyboard focus: keys
  // reach a window of the toolkit only through a focused child.
  m_pSurface = new wxWindow(this, wxID_ANY, wxPoint(0, 0), picture.GetSize(), wxWANTS_CHARS);
  m_pSurface->SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_pSurface->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(m_pSurface);
    dc.DrawBitmap(m_picture, 0, 0);
  });
  CentreOnScreen();
  m_timer.StartOnce(kSplashMs);
}

CSplashWnd::~CSplashWnd() {
  if (s_window == this) s_window = nullptr;
}

bool CSplashWnd::ShowSplashScreen(CMainFrame* parent) {
  if (!s_enabled || s_window != nullptr) return false;
  const uint32_t id = kSplashBitmaps[s_bitmapIndex < 1 ? s_bitmapIndex : 1];
  if (id == 0) return false;
  const wxImage image = platform::LoadBitmapImage(bitmap_file_name(id), false);
  if (!image.IsOk()) return false;
  InstallFilter();
  s_window = new CSplashWnd(parent, wxBitmap(image));
  s_window->Show();
  s_window->Update();
  // The program comes to the front; its main window is still hidden, so
  // the splash takes the keyboard (keys reach only the active window).
  s_window->Raise();
  s_window->m_pSurface->SetFocus();
  return true;
}

bool CSplashWnd::PreTranslateAppMessage(int type) {
  if (s_window == nullptr) return false;
  if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN ||
      type == wxEVT_MIDDLE_DOWN) {
    HideSplashScreen();
    return true;
  }
  return false;
}

void CSplashWnd::HideSplashScreen() {
  CSplashWnd* window = s_window;
  if (window == nullptr) return;
  CMainFrame* frame = window->m_pParent;
  window->m_timer.Stop();
  s_window = nullptr;
  ++s_bitmapIndex;
  window->Destroy();
  if (s_bitmapIndex < 1 || frame == nullptr) return;
  s_shownBySplash = true;
  if (!frame->LoadWindowPlacement()) frame->Show();
  frame->Update();
}
