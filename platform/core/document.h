// The one document of the program. It lives as long as the program; New
// and Open reuse it (clearing it through DeleteContents) instead of making
// another, so everything that holds on to it stays valid. It is a command
// target, second on the route after the active view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/command.h"

namespace platform {

class Document;

// Something that shows the document and repaints when told to.
class DocumentView {
 public:
  virtual ~DocumentView() = default;
  virtual void OnUpdate(DocumentView* sender, intptr_t hint) = 0;
};

class Document : public CommandTarget {
 public:
  Document() = default;
  ~Document() override = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // What New and Open end in. The defaults clear the contents; a document
  // that keeps a game overrides them. A failed open leaves either the old
  // contents untouched, modified flag and all, or a fresh document that is
  // not modified.
  virtual bool OnNewDocument();
  virtual bool OnOpenDocument(const std::string& path);
  virtual bool OnSaveDocument(const std::string& path);
  virtual void DeleteContents() {}
  // Reading and writing the file (the defaults fail: nothing to keep).
  virtual bool ReadFile(const std::string& path);
  virtual bool WriteFile(const std::string& path);
  // Saving under a name: with an empty name the user is asked for one (a
  // save prompt offering the current name). replace: the document takes
  // the new name. False when cancelled or when writing failed.
  virtual bool DoSave(const std::string& name, bool replace = true);
  // Whether the current contents may be replaced: when modified, asks
  // whether to save them (Yes saves, No drops them, Cancel keeps them).
  virtual bool SaveModified();

  // The framework's New and Open: ask about unsaved changes, then reuse
  // this document. When Open fails before anything was read the document
  // stays as it was; when it fails half way it becomes a new document.
  bool FileNew();
  bool OpenFile(const std::string& path);
  // Save to the current file, or with a prompt when there is none.
  bool FileSave();

  bool IsModified() const { return modified_; }
  void SetModified(bool modified = true) { modified_ = modified; }
  const std::string& PathName() const { return path_; }
  // The title follows the path: its file name, or "Untitled" without one.
  void SetPathName(const std::string& path);
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  void AddView(DocumentView* view);
  void RemoveView(DocumentView* view);
  void UpdateAllViews(DocumentView* sender = nullptr, intptr_t hint = 0);

  // Filter of the save prompt (e.g. "Velmora Go Files (*.vlm)", "*.vlm").
  void SetFileFilter(std::string name, std::string pattern);

 private:
  bool modified_ = false;
  std::string path_;
  std::string title_ = "Untitled";
  std::string filter_name_, filter_pattern_;
  std::vector<DocumentView*> views_;
};

}  // namespace platform
