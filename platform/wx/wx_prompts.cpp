#include "platform/wx/wx_prompts.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filectrl.h>
#include <wx/generic/filectrlg.h>
#include <wx/sizer.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

namespace platform {

namespace {

wxWindow* Parent() {
  wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
  return top != nullptr && top->IsShown() ? top : nullptr;
}

// An open prompt that takes the name typed into it, existing or not: the
// desktop's own chooser refuses a name it cannot see ("game" beside
// game.vlm, or a file not made yet). Return in the name field or OK
// chooses; Escape or Cancel cancels.
class OpenPrompt : public wxDialog {
 public:
  OpenPrompt(wxWindow* parent, const wxString& title, const wxString& folder, const wxString& name,
             const wxString& wildcard)
      : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(560, 420),
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    files_ = new wxGenericFileCtrl(this, wxID_ANY, folder, name, wildcard, wxFC_OPEN);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(files_, 1, wxEXPAND | wxALL, 8);
    if (wxSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL)) box->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(box);
    Bind(wxEVT_FILECTRL_FILEACTIVATED, [this](wxFileCtrlEvent&) { Choose(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(); }, wxID_OK);
  }
  const wxString& Chosen() const { return chosen_; }

 private:
  void Choose() {
    const wxString name = files_->GetFilename();
    if (name.empty()) return;
    const wxFileName typed(name);
    chosen_ = typed.IsAbsolute() ? name : wxFileName(files_->GetDirectory(), name).GetFullPath();
    EndModal(wxID_OK);
  }
  wxGenericFileCtrl* files_ = nullptr;
  wxString chosen_;
};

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
  if (wildcard.empty()) wildcard = wxFileSelectorDefaultWildcardStr;
  const wxString title = wxString::FromUTF8(request.title);
  wxString chosen;
  if (request.open && !request.file_must_exist) {
    OpenPrompt dialog(Parent(), title, offered.GetPath(), offered.GetFullName(), wildcard);
    if (dialog.ShowModal() != wxID_OK) return false;
    chosen = dialog.Chosen();
  } else {
    wxFileDialog dialog(Parent(), title, offered.GetPath(), offered.GetFullName(), wildcard, style);
    if (dialog.ShowModal() != wxID_OK) return false;
    chosen = dialog.GetPath();
  }
  request.name = chosen.utf8_string();
  return true;
}

bool WxPrompts::Text(TextRequest& request) {
  wxString caption = wxString::FromUTF8(request.caption);
  if (caption.empty() && wxTheApp != nullptr) caption = wxTheApp->GetAppDisplayName();
  wxTextEntryDialog dialog(Parent(), wxString::FromUTF8(request.text), caption, wxString::FromUTF8(request.value));
  if (dialog.ShowModal() != wxID_OK) return false;
  request.value = dialog.GetValue().utf8_string();
  return true;
}

}  // namespace platform
