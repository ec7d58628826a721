// Every file the program writes whole goes through here: the bytes go to a
// new file beside the old one, every write and the close are checked, the
// new file is synced and only then renamed over the old one. On any failure
// the new file is removed and the old file is left exactly as it was.
//
// The new file has a short name of its own in the same folder, so a name
// as long as the folder takes saves too.
//
// A path that is a symbolic link keeps its link: the file it points to is
// the one replaced (a chain of links is followed to its end). A file that
// exists keeps its permission bits; a new file gets new_mode less the umask.
//
// This unit stands on the C library alone, so the engine (which must not
// depend on windows, sound or network) and the desktop both use it; each
// reports the error text through its own message path.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// True when path now holds bytes. Otherwise false, and *error (when not
// null) says "NAME could not be written: reason" with NAME as given.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                        mode_t new_mode = 0666);
bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr,
                        mode_t new_mode = 0666);

// A regular file with every write permission off: the user's "read-only",
// which a rename would replace as readily as any other, so a save refuses it.
bool IsReadOnlyFile(const std::string& path);

// The reason alone of such an error ("No space left on device"); "" for
// text of another form.
std::string WriteFailureReason(const std::string& error);

// The same in two steps, for files that belong together: Stage writes and
// syncs the new file beside the old one (the old one untouched), Commit
// renames it into place. Stage every file first and commit them when all
// are staged, and no file is replaced unless every one could be written. A
// staged file not committed is removed when the object goes.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  bool Stage(const std::string& path, std::string_view bytes, std::string* error = nullptr, mode_t new_mode = 0666);
  bool Commit(std::string* error = nullptr);
  void Discard();

 private:
  std::string name_;    // as the caller gave it, for messages
  std::string target_;  // the file replaced (a link's target)
  std::string temp_;    // the new file beside it; empty when none
};

}  // namespace platform
