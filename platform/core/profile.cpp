#include "platform/core/profile.h"

#include "platform/core/replace_file.h"

#include <climits>
#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Escapes: "\\" a backslash, "\n" and "\r" line breaks, "\0" a NUL, and in
// names "\=" and "\]" for the characters that end a name, "\[" for a name
// that starts like a section line.
enum class Field { Section, Entry, Value };

std::string Escape(std::string_view text, Field field) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      case '=':
        out += field == Field::Entry ? "\\=" : "=";
        break;
      case ']':
        out += field == Field::Section ? "\\]" : "]";
        break;
      case '[':
        out += field == Field::Entry && i == 0 ? "\\[" : "[";
        break;
      default: out += c;
    }
  }
  return out;
}

// Reads an escaped field from text starting at pos, up to an unescaped stop
// character (or the end when stop is 0). Returns false on a bad escape or
// when the stop character is missing.
bool Unescape(std::string_view text, size_t& pos, char stop, std::string& out) {
  out.clear();
  while (pos < text.size()) {
    const char c = text[pos++];
    if (c == '\\') {
      if (pos >= text.size()) return false;
      switch (text[pos++]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        case '=': out += '='; break;
        case ']': out += ']'; break;
        case '[': out += '['; break;
        default: return false;
      }
    } else if (stop != 0 && c == stop) {
      return true;
    } else {
      out += c;
    }
  }
  return stop == 0;
}

// A company key or one part of a profile name must name one folder level.
bool UsablePart(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return false;
  return part.find('/') == std::string_view::npos && part.find('\0') == std::string_view::npos;
}

std::optional<fs::path> ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg);
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return fs::path(home) / ".config";
  return std::nullopt;
}

bool ParseInt32(std::string_view text, int32_t& out) {
  int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || text.empty()) return false;
  if (value < INT32_MIN || value > int64_t{UINT32_MAX}) return false;
  out = static_cast<int32_t>(static_cast<uint32_t>(value));
  return true;
}

}  // namespace

std::string FormatProfileText(const ProfileContents& contents) {
  std::string text;
  for (const auto& [section, entries] : contents) {
    text += '[';
    text += Escape(section, Field::Section);
    text += "]\n";
    for (const auto& [entry, value] : entries) {
      text += Escape(entry, Field::Entry);
      text += '=';
      text += Escape(value, Field::Value);
      text += '\n';
    }
    text += '\n';
  }
  return text;
}

void ParseProfileText(std::string_view text, ProfileContents& out) {
  // Entries after a damaged section line belong to no section and are
  // skipped, so that they cannot land in the wrong one.
  std::map<std::string, std::string, std::less<>>* current = nullptr;
  std::string name, value;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    size_t pos = 0;
    if (line[0] == '[') {
      pos = 1;
      current = Unescape(line, pos, ']', name) ? &out[name] : nullptr;
      continue;
    }
    if (current == nullptr) continue;
    if (!Unescape(line, pos, '=', name)) continue;
    if (!Unescape(line, pos, 0, value)) continue;
    (*current)[name] = value;
  }
}

ProfileStore::ProfileStore(std::string company_key, std::string profile_name)
    : company_(std::move(company_key)), profile_(std::move(profile_name)) {}

std::optional<fs::path> ProfileStore::FilePath() const {
  if (!UsablePart(company_)) return std::nullopt;
  auto folder = ConfigFolder();
  if (!folder) return std::nullopt;
  fs::path path = *folder / company_;
  std::string_view rest = profile_;
  while (true) {
    const size_t cut = rest.find('\\');
    std::string_view part = rest.substr(0, cut);
    if (!UsablePart(part)) return std::nullopt;
    if (cut == std::string_view::npos) {
      path /= std::string(part) + ".ini";
      return path;
    }
    path /= std::string(part);
    rest.remove_prefix(cut + 1);
  }
}

ProfileStore::ReadResult ProfileStore::Read(const fs::path& file, ProfileContents& out) {
  out.clear();
  // Non-blocking, so that a pipe where the file should be cannot hang us.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  // Sizes come from the opened file itself, not from its name.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return ReadResult::Failed;
  }
  const bool too_big = static_cast<uintmax_t>(info.st_size) > kMaxFileBytes;
  std::string text(too_big ? kMaxFileBytes : static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // One byte more tells whether the file grew past what was read.
  char extra = 0;
  const bool longer = ok && done == text.size() && ::read(fd, &extra, 1) > 0;
  ::close(fd);
  if (!ok) return ReadResult::Failed;
  text.resize(done);
  const bool partial = too_big || longer;
  if (partial) {
    // Cut short: the last line may be a fragment.
    const size_t last_break = text.rfind('\n');
    text.resize(last_break == std::string::npos ? 0 : last_break + 1);
  }
  ParseProfileText(text, out);
  return partial ? ReadResult::Partial : ReadResult::Ok;
}

std::optional<std::string> ProfileStore::Find(std::string_view section, std::string_view entry) const {
  auto file = FilePath();
  if (!file) return std::nullopt;
  ProfileContents contents;
  const ReadResult read = Read(*file, contents);
  if (read != ReadResult::Ok && read != ReadResult::Partial) return std::nullopt;
  auto s = contents.find(section);
  if (s == contents.end()) return std::nullopt;
  auto e = s->second.find(entry);
  if (e == s->second.end()) return std::nullopt;
  return e->second;
}

int32_t ProfileStore::GetInt(std::string_view section, std::string_view entry, int32_t def) const {
  auto text = Find(section, entry);
  int32_t value = 0;
  if (text && ParseInt32(*text, value)) return value;
  return def;
}

std::string ProfileStore::GetString(std::string_view section, std::string_view entry,
                                    std::string_view def) const {
  auto text = Find(section, entry);
  return text ? *text : std::string(def);
}

bool ProfileStore::WriteInt(std::string_view section, std::string_view entry, int32_t value) {
  return Write(section, entry, std::to_string(value));
}

bool ProfileStore::WriteString(std::string_view section, std::string_view entry, std::string_view value) {
  return Write(section, entry, value);
}

namespace {
std::function<void(const std::string&)>& FailureListener() {
  static std::function<void(const std::string&)> listener;
  return listener;
}
}  // namespace

void SetProfileWriteFailureListener(std::function<void(const std::string& why)> listener) {
  FailureListener() = std::move(listener);
}

bool ProfileStore::Fail(std::string why) {
  error_ = std::move(why);
  if (FailureListener()) FailureListener()(error_);
  return false;
}

namespace {

// An exclusive flock on a lock file, released when it goes out of scope.
// The lock file stays: removing it would let a writer that waits on the old
// file and one that makes a new file both go ahead.
class FileLock {
 public:
  explicit FileLock(const fs::path& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

bool ProfileStore::Write(std::string_view section, std::string_view entry, std::string_view value) {
  error_.clear();
  auto file = FilePath();
  if (!file) return Fail("no settings file: the company key or profile name cannot name one");
  std::error_code ec;
  fs::create_directories(file->parent_path(), ec);
  if (ec) return Fail("cannot make the settings folder " + file->parent_path().string() + ": " + ec.message());

  // "<file>.lock", or, when that would be longer than a folder takes, a
  // shorter name of its own that every writer of this file finds alike.
  fs::path lock_path = *file;
  lock_path += ".lock";
  const std::string name = file->filename().string();
  if (name.size() + 5 > NAME_MAX) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a of the whole name
    for (const unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    char tail[32];
    std::snprintf(tail, sizeof tail, "-%016llx.lock", static_cast<unsigned long long>(hash));
    lock_path = file->parent_path() / (name.substr(0, NAME_MAX - std::strlen(tail)) + tail);
  }
  const FileLock lock(lock_path);
  if (!lock.held()) return Fail("cannot lock the settings file " + lock_path.string() + ": " + std::strerror(errno));

  ProfileContents contents;
  switch (Read(*file, contents)) {
    case ReadResult::Ok:
    case ReadResult::Missing:
      break;
    case ReadResult::Failed:
      // Left alone rather than replaced by one that holds only this value.
      return Fail("the settings file " + file->string() + " cannot be read; it is left as it is");
    case ReadResult::Partial:
      return Fail("the settings file " + file->string() + " is larger than " + std::to_string(kMaxFileBytes) +
                  " bytes and was not read whole; it is left as it is");
  }
  contents[std::string(section)][std::string(entry)] = std::string(value);

  // A new settings file is its owner's alone; an existing one keeps its mode.
  std::string why;
  if (!WriteFileReplacing(file->string(), FormatProfileText(contents), &why, 0600)) return Fail(why);
  return true;
}

}  // namespace platform
