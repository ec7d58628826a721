/*
 * Keeps a newest-first list of paths in memory and copies it to and from numbered profile values.
 * Load replaces the whole list, while Add and Remove change memory only, so a Save must follow for
 * a change to last.
 */
#include "platform/core/recent_files.h"

#include <algorithm>

namespace platform {

namespace {
std::string Entry(size_t i) { return "File" + std::to_string(i + 1); }
}  // namespace

void RecentFileList::Load(const ProfileStore& profile) {
  entries_.clear();
  for (size_t i = 0; i < size_; ++i) {
    std::string path = profile.GetString(kSection, Entry(i), "");
    if (path.empty()) break;
    if (std::find(entries_.begin(), entries_.end(), path) == entries_.end()) entries_.push_back(std::move(path));
  }
}

bool RecentFileList::Save(ProfileStore& profile) const {
  bool ok = true;
  // The write comes before && ok, so a failed slot does not stop the later ones. Blanking unused
  // slots keeps Load from bringing removed entries back.
  for (size_t i = 0; i < size_; ++i)
    ok = profile.WriteString(kSection, Entry(i), i < entries_.size() ? entries_[i] : std::string()) && ok;
  return ok;
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty() || size_ == 0) return;
  std::erase(entries_, path);
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > size_) entries_.resize(size_);
}

void RecentFileList::Remove(size_t index) {
  if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace platform
