/*
 * A click goes through Click to ShellOpen, and only a true result sets the visited flag, from
 * which PrepareLook then takes the new text colour.
 */
#include "app/ui/hyperlink.h"

#include <wx/log.h>
#include <wx/utils.h>

namespace {

ShellOpenFn& ShellOpenHook() {
  static ShellOpenFn hook;
  return hook;
}

}  // namespace

void SetShellOpen(ShellOpenFn fn) { ShellOpenHook() = std::move(fn); }

bool ShellOpen(const std::string& address) {
  if (ShellOpenHook()) return ShellOpenHook()(address);
  // A browser that cannot be started is the caller's to report, in a box:
  // the toolkit's own line on stderr only repeats it.
  wxLogNull quiet;
  return wxLaunchDefaultBrowser(wxString::FromUTF8(address));
}

wxColour ColourFromRef(uint32_t ref) {
  // Red is the low byte: 0x00FF0000 gives (0, 0, 255), blue.
  return wxColour(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

CHyperLink::CHyperLink(wxWindow* parent, wxWindowID id, const wxString& label)
    : wxGenericStaticText(parent, id, label) {
  PrepareLook();
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { Click(); });
}

void CHyperLink::PrepareLook() {
  // The font is derived once, from the constructor's call; later calls keep it and renew the
  // colour.
  if (!m_underlined.IsOk()) {
    m_underlined = GetFont();
    m_underlined.SetUnderlined(true);
    SetFont(m_underlined);
  }
  SetForegroundColour(TextColour());
  SetBackgroundStyle(wxBG_STYLE_SYSTEM);
}

wxColour CHyperLink::TextColour() const {
  return ColourFromRef(m_visited ? m_visitedColour : m_linkColour);
}

void CHyperLink::Click() {
  // The label is stored at the first click, so changing it afterwards does not change the address.
  if (m_address.empty()) m_address = GetLabel().utf8_string();
  if (ShellOpen(m_address)) {
    m_visited = true;
    PrepareLook();
    Refresh();
  }
}
