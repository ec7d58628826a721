// A static text that opens its address when clicked, underlined, blue until
// a successful visit and dark magenta after.
#pragma once

#include <wx/font.h>
#include <wx/generic/stattextg.h>

#include <cstdint>
#include <functional>
#include <string>

// Opens an address the way the desktop does; true when that succeeded.
// Tests replace it so nothing is launched.
using ShellOpenFn = std::function<bool(const std::string& address)>;
void SetShellOpen(ShellOpenFn fn);  // an empty function restores the desktop's
bool ShellOpen(const std::string& address);

class CHyperLink : public wxGenericStaticText {
 public:
  static constexpr uint32_t kLinkColour = 0x00FF0000;     // 0x00BBGGRR: blue
  static constexpr uint32_t kVisitedColour = 0x00800080;  // dark magenta

  CHyperLink(wxWindow* parent, wxWindowID id, const wxString& label);

  // Empty: the control's own text is the address.
  void SetAddress(const std::string& address) { m_address = address; }
  const std::string& Address() const { return m_address; }
  bool Visited() const { return m_visited; }
  // The colour the text is drawn in now.
  wxColour TextColour() const;

  // What a click does: open the address, mark visited on success.
  void Click();

 private:
  void PrepareLook();

  uint32_t m_linkColour = kLinkColour;
  uint32_t m_visitedColour = kVisitedColour;
  bool m_visited = false;
  wxFont m_underlined;  // made on first paint
  std::string m_address;
};

// COLORREF-style 0x00BBGGRR to a colour.
wxColour ColourFromRef(uint32_t ref);
