/*
 * Carries the New, Open and Save sequences of the document. FileNew and OpenFile go through
 * SaveModified first, which may lead on to FileSave, DoSave and a prompt. Only when it returns
 * true may OnNewDocument or OnOpenDocument replace the contents, and the views are told after
 * that.
 */
#include "platform/core/document.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/prompt.h"

namespace platform {

bool Document::OnNewDocument() {
  // Contents go before the flag is cleared, so a DeleteContents override that marks the document
  // modified leaves no trace.
  DeleteContents();
  SetModified(false);
  SetPathName("");
  return true;
}

bool Document::OnOpenDocument(const std::string& path) {
  // A file that cannot be opened leaves the contents untouched.
  if (!std::ifstream(path, std::ios::binary)) {
    ShowMessage("Cannot open " + path + ".", MessageButtons::Ok, MessageIcon::Warning);
    return false;
  }
  DeleteContents();
  if (!ReadFile(path)) {
    // Half read: start afresh rather than keep a broken game.
    OnNewDocument();
    return false;
  }
  SetModified(false);
  return true;
}

bool Document::OnSaveDocument(const std::string& path) {
  if (!WriteFile(path)) return false;
  SetModified(false);
  return true;
}

bool Document::ReadFile(const std::string&) { return false; }
bool Document::WriteFile(const std::string&) { return false; }

bool Document::DoSave(const std::string& name, bool replace) {
  std::string target = name;
  if (target.empty()) {
    FileRequest request;
    request.open = false;
    request.title = "Save As";
    request.filter_name = filter_name_;
    request.pattern = filter_pattern_;
    // A document without a path offers its title, which is "Untitled" after New.
    request.name = path_.empty() ? title_ : path_;
    request.overwrite_prompt = true;
    if (!PromptFile(request)) return false;
    target = request.name;
  }
  if (!OnSaveDocument(target)) return false;
  // The name changes only after a successful write; a failed save keeps the old path and title.
  if (replace) SetPathName(target);
  return true;
}

bool Document::SaveModified() {
  if (!IsModified()) return true;
  switch (ShowMessage("Save changes to " + title_ + "?", MessageButtons::YesNoCancel, MessageIcon::Question)) {
    // Yes counts only when the save succeeds: a cancelled prompt or failed write returns false,
    // and New or Open stops there.
    case Answer::Yes: return FileSave();
    case Answer::No: return true;
    default: return false;
  }
}

bool Document::FileNew() {
  if (!SaveModified()) return false;
  if (!OnNewDocument()) return false;
  UpdateAllViews();
  return true;
}

bool Document::OpenFile(const std::string& path) {
  if (!SaveModified()) return false;
  if (!OnOpenDocument(path)) {
    // The old contents untouched (still modified if they were), or a
    // fresh document with nothing of the user's in it.
    UpdateAllViews();
    return false;
  }
  // Set only after success. On failure the old path stays, or OnNewDocument has already emptied
  // it.
  SetPathName(path);
  UpdateAllViews();
  return true;
}

bool Document::FileSave() { return DoSave(path_, true); }

void Document::SetPathName(const std::string& path) {
  path_ = path;
  // For example, "/games/a.vlm" gives the title "a.vlm".
  title_ = path.empty() ? "Untitled" : std::filesystem::path(path).filename().string();
}

void Document::AddView(DocumentView* view) {
  // Null and repeated views are ignored, so UpdateAllViews can call through each pointer unchecked
  // and reaches a view once.
  if (view != nullptr && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void Document::RemoveView(DocumentView* view) { std::erase(views_, view); }

void Document::UpdateAllViews(DocumentView* sender, intptr_t hint) {
  // A copy: a view may remove itself while updating.
  const std::vector<DocumentView*> views = views_;
  for (DocumentView* view : views)
    if (view != sender) view->OnUpdate(sender, hint);
}

void Document::SetFileFilter(std::string name, std::string pattern) {
  filter_name_ = std::move(name);
  filter_pattern_ = std::move(pattern);
}

}  // namespace platform
