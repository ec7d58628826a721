/*
 * Shows messages, file choices and text entry as modal wx dialogs and translates their results
 * into the program's prompt types. Strings are UTF-8 in the requests and wxString inside the
 * dialogs. File and Text write the user's answer back into the request only after OK, so a
 * cancelled prompt leaves it unchanged. File runs FilePrompt, which closes with OK only when its
 * own checks on the name pass.
 */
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
#include <wx/textctrl.h>

#include <algorithm>

namespace platform {

namespace {

// Gives null when there is no application, no top window or only a hidden one, so a prompt can be
// asked for before the main window is up.
wxWindow* Parent() {
  wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
  return top != nullptr && top->IsShown() ? top : nullptr;
}

// Searches depth first and returns the first text control found, so the result depends on the
// order of the children.
wxTextCtrl* NameField(wxWindow* w) {
  if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return text;
  for (wxWindow* child : w->GetChildren())
    if (wxTextCtrl* text = NameField(child)) return text;
  return nullptr;
}

// The one file prompt of the program, for opening and saving alike: it
// takes the name typed into it, existing or not (the desktop's own chooser
// refuses a name it cannot see, "game" beside game.vlm, or a file not made
// yet). Return in the name field or OK chooses; Escape or Cancel cancels.
// Saving asks before replacing a file when asked to.
class FilePrompt : public wxDialog {
 public:
  // The request is kept by reference and read again in Choose, so it must outlive the dialog.
  FilePrompt(wxWindow* parent, const FileRequest& request, const wxString& folder, const wxString& name,
             const wxString& wildcard)
      : wxDialog(parent, wxID_ANY, wxString::FromUTF8(request.title), wxDefaultPosition, wxSize(560, 420),
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
        request_(request) {
    files_ = new wxGenericFileCtrl(this, wxID_ANY, folder, name, wildcard, request.open ? wxFC_OPEN : wxFC_SAVE);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(files_, 1, wxEXPAND | wxALL, 8);
    if (wxSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL)) box->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(box);
    Bind(wxEVT_FILECTRL_FILEACTIVATED, [this](wxFileCtrlEvent&) { Choose(); });
    // Typing goes into the name field, over the name offered.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
      // Skip lets the dialog's normal initialisation run as well. The focus change is put off with
      // CallAfter so that it comes after that and is not overridden.
      event.Skip();
      CallAfter([this] {
        if (wxTextCtrl* field = NameField(files_)) {
          field->SetFocus();
          field->SelectAll();
        }
      });
    });
    // The event is not skipped, so the default OK handling does not close the dialog; Choose alone
    // decides that.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(); }, wxID_OK);
  }
  const wxString& Chosen() const { return chosen_; }
  int FilterIndex() const { return filter_; }

 private:
  // Each early return leaves the dialog open for another try. The result is stored before
  // EndModal, because the caller reads it once ShowModal returns.
  void Choose() {
    const wxString name = files_->GetFilename();
    if (name.empty()) return;
    const wxFileName typed(name);
    // A full path typed by the user wins over the folder on display: with /games shown, "a.vlm"
    // means /games/a.vlm, but "/tmp/a.vlm" stays as it is.
    const wxFileName path = typed.IsAbsolute() ? typed : wxFileName(files_->GetDirectory(), name);
    // DirExists tests the folder part of the path, so this check works for a file that is still to
    // be created.
    if (request_.path_must_exist && !path.DirExists()) {
      wxMessageDialog(this, "The folder " + path.GetPath() + " does not exist.", GetTitle(), wxOK | wxICON_WARNING)
          .ShowModal();
      return;
    }
    if (request_.open && request_.file_must_exist && !path.FileExists()) {
      wxMessageDialog(this, path.GetFullPath() + " does not exist.", GetTitle(), wxOK | wxICON_WARNING).ShowModal();
      return;
    }
    // The question is asked only when the earlier conditions hold and the file exists. Any reply
    // but Yes, closing the box included, returns to the prompt.
    if (!request_.open && request_.overwrite_prompt && path.FileExists() &&
        wxMessageDialog(this, path.GetFullPath() + " already exists.\nDo you want to replace it?", GetTitle(),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION)
                .ShowModal() != wxID_YES)
      return;
    chosen_ = path.GetFullPath();
    // A negative index, meaning no filter, is stored as 0.
    filter_ = std::max(files_->GetFilterIndex(), 0);
    EndModal(wxID_OK);
  }
  const FileRequest& request_;
  wxGenericFileCtrl* files_ = nullptr;
  wxString chosen_;
  int filter_ = 0;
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
    // A Yes/No box has no cancel answer, so dismissing it counts as No; with the other button
    // sets, any other result is Cancel.
    default: return request.buttons == MessageButtons::YesNo ? Answer::No : Answer::Cancel;
  }
}

bool WxPrompts::File(FileRequest& request) {
  // Splits the offered name into a starting folder and a file name: "/games/a.vlm" opens in /games
  // with "a.vlm" filled in.
  const wxFileName offered(wxString::FromUTF8(request.name));
  wxString wildcard;
  if (!request.pattern.empty())
    wildcard = wxString::FromUTF8(request.filter_name) + "|" + wxString::FromUTF8(request.pattern);
  // wx expects description and pattern pairs joined by bars, such as "Games|*.vlm|All|*". The
  // returned filter_index counts these pairs from 0, so the extra filters start at 1 when the
  // request has a main pattern and at 0 when it has none.
  for (const FileFilter& f : request.more_filters)
    wildcard += (wildcard.empty() ? "" : "|") + wxString::FromUTF8(f.name) + "|" + wxString::FromUTF8(f.pattern);
  if (wildcard.empty()) wildcard = wxFileSelectorDefaultWildcardStr;
  FilePrompt dialog(Parent(), request, offered.GetPath(), offered.GetFullName(), wildcard);
  if (dialog.ShowModal() != wxID_OK) return false;
  request.name = dialog.Chosen().utf8_string();
  request.filter_index = dialog.FilterIndex();
  return true;
}

bool WxPrompts::Text(TextRequest& request) {
  wxString caption = wxString::FromUTF8(request.caption);
  if (caption.empty() && wxTheApp != nullptr) caption = wxTheApp->GetAppDisplayName();
  wxTextEntryDialog dialog(Parent(), wxString::FromUTF8(request.text), caption, wxString::FromUTF8(request.value));
  // OK with an empty field still counts as an answer and stores an empty value.
  if (dialog.ShowModal() != wxID_OK) return false;
  request.value = dialog.GetValue().utf8_string();
  return true;
}

}  // namespace platform
