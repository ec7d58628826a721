#include "platform/core/profile.h"

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <fcntl.h>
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
  std::error_code ec;
  if (!fs::exists(file, ec)) return ec ? ReadResult::Failed : ReadResult::Missing;
  std::ifstream in(file, std::ios::binary);
  if (!in) return ReadResult::Failed;
  // Sized to the file (up to the limit), plus one byte to see a longer one.
  const auto size = fs::file_size(file, ec);
  const size_t want = ec ? kMaxFileBytes : static_cast<size_t>(std::min<uintmax_t>(size, kMaxFileBytes));
  std::string text(want + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return ReadResult::Failed;
  text.resize(std::min(static_cast<size_t>(in.gcount()), kMaxFileBytes));
  if (text.size() == kMaxFileBytes && (in.gcount() > static_cast<std::streamsize>(kMaxFileBytes) ||
                                       in.peek() != std::ifstream::traits_type::eof())) {
    // Cut short: the last line may be a fragment.
    const size_t last_break = text.rfind('\n');
    text.resize(last_break == std::string::npos ? 0 : last_break + 1);
  }
  ParseProfileText(text, out);
  return ReadResult::Ok;
}

std::optional<std::string> ProfileStore::Find(std::string_view section, std::string_view entry) const {
  auto file = FilePath();
  if (!file) return std::nullopt;
  ProfileContents contents;
  if (Read(*file, contents) != ReadResult::Ok) return std::nullopt;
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

bool ProfileStore::Write(std::string_view section, std::string_view entry, std::string_view value) {
  auto file = FilePath();
  if (!file) return false;
  ProfileContents contents;
  // A file that exists but cannot be read is left alone rather than
  // replaced by one that holds only this value.
  if (Read(*file, contents) == ReadResult::Failed) return false;
  contents[std::string(section)][std::string(entry)] = std::string(value);
  const std::string text = FormatProfileText(contents);

  std::error_code ec;
  fs::create_directories(file->parent_path(), ec);
  if (ec) return false;
  fs::path temp = *file;
  temp += ".new" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false; else done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), file->c_str()) != 0) ok = false;
  if (!ok) fs::remove(temp, ec);
  return ok;
}

}  // namespace platform
