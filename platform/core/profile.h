// The program's settings store: what the registry keeps on the desktop the
// program came from. Values live under a company key and a profile name
// ("Product\Sub" with backslashes), in sections of named integer and string
// values. Each profile is one text file:
//
//   <config>/<company key>/<profile parts joined by '/'>.ini
//
// where <config> is $XDG_CONFIG_HOME, or ~/.config when that is unset or not
// an absolute path. The file holds "[section]" lines and "name=value" lines;
// backslash escapes keep any byte of a name or value (see profile.cpp).
//
// Every call reads the file afresh, so two copies of the program, or two
// stores on one profile, see each other's writes. A missing, unreadable or
// damaged file gives the defaults; lines that do not parse are skipped. A
// write reads the file, changes the one value, writes a new file beside it
// and renames it into place, so a failed or interrupted write never loses
// the other values. Writers hold an advisory lock (flock on "<file>.lock"
// beside the profile) from the read to the rename, so two writers at once
// never lose each other's values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// section -> (entry -> value)
using ProfileContents = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

class ProfileStore {
 public:
  // Files larger than this are read only up to this size (whatever follows
  // counts as damage), and are never written back: a write would drop what
  // was not read, so it fails instead and leaves the file as it is.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;

  ProfileStore() = default;
  ProfileStore(std::string company_key, std::string profile_name);

  void SetCompanyKey(std::string key) { company_ = std::move(key); }
  void SetProfileName(std::string name) { profile_ = std::move(name); }
  const std::string& CompanyKey() const { return company_; }
  const std::string& ProfileName() const { return profile_; }

  // The file of the current profile, or nothing when the company key or the
  // profile name cannot name a file (empty, ".", "..", a '/' or a NUL in a
  // part) or no configuration folder is known. Without a file every read
  // gives its default and every write fails.
  std::optional<std::filesystem::path> FilePath() const;

  // The stored integer, or def when the value is missing or is not a
  // decimal integer in 32 bits (unsigned values wrap, as registry words do).
  int32_t GetInt(std::string_view section, std::string_view entry, int32_t def) const;
  // The stored text, or def when the value is missing.
  std::string GetString(std::string_view section, std::string_view entry, std::string_view def) const;

  // True when the value is on disk afterwards. On false, LastError() says
  // why and the file is unchanged.
  bool WriteInt(std::string_view section, std::string_view entry, int32_t value);
  bool WriteString(std::string_view section, std::string_view entry, std::string_view value);

  // Why the last write failed ("" after a write that succeeded).
  const std::string& LastError() const { return error_; }

 private:
  // Partial: only the first kMaxFileBytes were read.
  enum class ReadResult { Ok, Partial, Missing, Failed };
  static ReadResult Read(const std::filesystem::path& file, ProfileContents& out);
  bool Write(std::string_view section, std::string_view entry, std::string_view value);
  std::optional<std::string> Find(std::string_view section, std::string_view entry) const;

  bool Fail(std::string why);

  std::string company_;
  std::string profile_;
  std::string error_;
};

// Told of every failed write of any store with its LastError() (nothing is
// by default; null stops it). The desktop tells the user.
void SetProfileWriteFailureListener(std::function<void(const std::string& why)> listener);

// Exposed for the tests: the text form of a store and its parser.
std::string FormatProfileText(const ProfileContents& contents);
void ParseProfileText(std::string_view text, ProfileContents& out);

}  // namespace platform
