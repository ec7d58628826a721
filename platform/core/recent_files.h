// The list of recently used files kept in the settings ("Recent File List",
// values "File1", "File2", ...), newest first.
#pragma once

#include <string>
#include <vector>

#include "platform/core/profile.h"

namespace platform {

class RecentFileList {
 public:
  explicit RecentFileList(size_t size = 4) : size_(size) {}

  // Reads the entries; missing or empty values end the list there.
  void Load(const ProfileStore& profile);
  // Writes every slot (an empty value for an unused one).
  bool Save(ProfileStore& profile) const;

  // Puts path first, dropping an older entry for the same path and the
  // oldest entry when the list is full.
  void Add(const std::string& path);
  void Remove(size_t index);
  const std::vector<std::string>& Entries() const { return entries_; }

  static constexpr const char* kSection = "Recent File List";

 private:
  size_t size_;
  std::vector<std::string> entries_;
};

}  // namespace platform
