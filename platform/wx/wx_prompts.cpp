#include "platform/wx/wx_prompts.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace platform {

namespace {

wxWindow* Parent() {
  wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
  return top != nullptr && top->IsShown() ? top : nullptr;
}

}  // namespace


Answer WxPrompts::Message(const MessageRequest& request) {
  long style = 0;
  switch (request.buttons) {
    case MessageButtons::Ok: style = wxOK; break;
    case MessageButtons::OkCancel: style = wxOK | wxCANCEL; break;
    case MessageButtons::YesNo: style = wxYES_NO; break;
    case MessageButtons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
  }
  switch (request.icon) {
    case MessageIcon::Plain: style |= wxICON_NONE; break;
    case MessageIcon::Information: style |= wxICON_INFORMATION; break;
    case MessageIcon::Question: style |= wxICON_QUESTION; break;
    case MessageIcon::Warning: style |= wxICON_WARNING; break;
    case MessageIcon::Error: style |= wxICON_ERROR; break;
  }
  wxString caption = wxString::FromUTF8(request.caption);
  if (caption.empty() && wxTheApp != nullptr) caption = wxTheApp->GetAppDisplayName();
  wxMessageDialog dialog(Parent(), wxString::FromUTF8(request.text), caption, style);
  switch (dialog.ShowModal()) {
    case wxID_OK: return Answer::Ok;
    case wxID_YES: return Answer::Yes;
    case wxID_NO: return Answer::No;
    default: return request.buttons == MessageButtons::YesNo ? Answer::No : Answer::Cancel;
  }
}

bool WxPrompts::File(FileRequest& request) {
  long style = request.open ? wxFD_OPEN : wxFD_SAVE;
  if (request.overwrite_prompt && !request.open) style |= wxFD_OVERWRITE_PROMPT;
  if (request.file_must_exist && request.open) style |= wxFD_FILE_MUST_EXIST;
  const wxFileName offered(wxString::FromUTF8(request.name));
  wxString wildcard;
  if (!request.pattern.empty())
    wildcard = wxString::FromUTF8(request.filter_name) + "|" + wxString::FromUTF8(request.pattern);
  wxFileDialog dialog(Parent(), wxString::FromUTF8(request.title), offered.GetPath(), offered.GetFullName(),
                      wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wildcard, style);
  if (dialog.ShowModal() != wxID_OK) return false;
  request.name = dialog.GetPath().utf8_string();
  return true;
}

}  // namespace platform
