// A file dialog built on the toolkit's generic file control, in place of
// the desktop's native one (GTK's has no event for a change of file type).
// The dialog never changes the working folder. The control's own
// file-name field and file-type list keep the control's ids (its handlers
// are bound to them); NameField() and TypeList() reach them.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxChoice;
class wxGenericFileCtrl;
class wxTextCtrl;

namespace platform {

class FileDialog : public wxDialog {
 public:
  // wildcard: "Name|pattern|Name|pattern..."; open or save.
  FileDialog(wxWindow* parent, const std::string& title, const std::string& folder, const std::string& name,
             const std::string& wildcard, bool open);

  bool IsOpen() const { return m_bOpen; }
  // The name field, the file type (from 1) and the wildcard in use.
  std::string FileName() const;
  void SetFileName(const std::string& name);
  int FilterIndex() const;
  std::string Wildcard() const;
  void SetWildcard(const std::string& wildcard);
  // The folder shown joined with the name field.
  std::string Path() const;
  wxGenericFileCtrl* Control() const { return m_pCtrl; }
  wxTextCtrl* NameField() const { return m_pName; }
  wxChoice* TypeList() const { return m_pTypes; }

 protected:
  // When the dialog is about to show, and when the file type changed.
  virtual void OnInitDialog() {}
  virtual void OnTypeChange() {}

 private:
  void OnOk();
  bool m_bOpen;
  wxGenericFileCtrl* m_pCtrl = nullptr;
  wxTextCtrl* m_pName = nullptr;
  wxChoice* m_pTypes = nullptr;
};

}  // namespace platform
