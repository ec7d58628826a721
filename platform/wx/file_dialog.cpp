/*
 * Wraps the generic file control in a dialog and leads its events and the OK button to two virtual
 * hooks and one closing step. The constructor picks the control's name field and type list out of
 * its children and keeps borrowed pointers to them. Closing just ends the modal loop, so the
 * caller asks for Path() or FileName() afterwards, while the dialog still exists.
 */
#include "platform/wx/file_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/generic/filectrlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace platform {

FileDialog::FileDialog(wxWindow* parent, const std::string& title, const std::string& folder,
                       const std::string& name, const std::string& wildcard, bool open)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxSize(560, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_bOpen(open) {
  m_pCtrl = new wxGenericFileCtrl(this, wxID_ANY, wxString::FromUTF8(folder), wxString::FromUTF8(name),
                                  wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                                   : wxString::FromUTF8(wildcard),
                                  open ? wxFC_OPEN : wxFC_SAVE);
  // The control's own name field and type list.
  for (wxWindow* child : m_pCtrl->GetChildren()) {
    // The first text control and the first choice win. A pointer stays null when no such child
    // exists, which FileName() and SetFileName() allow for.
    if (auto* text = dynamic_cast<wxTextCtrl*>(child); text && !m_pName) {
      m_pName = text;
    } else if (auto* types = dynamic_cast<wxChoice*>(child); types && !m_pTypes) {
      m_pTypes = types;
    }
  }
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pCtrl, 1, wxEXPAND | wxALL, 8);
  sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizer(sizer);
  // The hook hangs on the event because a virtual call made in this constructor would not reach a
  // derived class. Skip() lets the dialog's own initialising run as well.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
    OnInitDialog();
    e.Skip();
  });
  m_pCtrl->Bind(wxEVT_FILECTRL_FILTERCHANGED, [this](wxFileCtrlEvent&) { OnTypeChange(); });
  m_pCtrl->Bind(wxEVT_FILECTRL_FILEACTIVATED, [this](wxFileCtrlEvent&) { OnOk(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void FileDialog::OnOk() {
  // With an empty name the dialog stays open.
  if (FileName().empty()) return;
  EndModal(wxID_OK);
}

std::string FileDialog::FileName() const { return m_pName ? m_pName->GetValue().utf8_string() : std::string(); }

void FileDialog::SetFileName(const std::string& name) {
  // ChangeValue() sends no text event, unlike SetValue().
  if (m_pName) m_pName->ChangeValue(wxString::FromUTF8(name));
}

// The control counts from 0, so its first type is 1 here.
int FileDialog::FilterIndex() const { return m_pCtrl->GetFilterIndex() + 1; }

std::string FileDialog::Wildcard() const { return m_pCtrl->GetWildcard().utf8_string(); }

void FileDialog::SetWildcard(const std::string& wildcard) { m_pCtrl->SetWildcard(wxString::FromUTF8(wildcard)); }

std::string FileDialog::Path() const {
  const std::string name = FileName();
  // A typed absolute path stands as it is; the folder shown plays no part.
  if (!name.empty() && name.front() == '/') return name;
  return (wxFileName(m_pCtrl->GetDirectory(), wxString::FromUTF8(name))).GetFullPath().utf8_string();
}

}  // namespace platform
