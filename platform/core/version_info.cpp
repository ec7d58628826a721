/*
 * Finds a version block inside arbitrary bytes and decodes it into a VersionInfo. ReadVersionFile
 * loads the file into memory, FindVersionBlock tries the places where the key occurs, and
 * ParseVersionBlock checks a candidate before it fills out. The name/value pairs are copied raw
 * and searched only when VersionStringValue is asked for one.
 */
#include "platform/core/version_info.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kKey[16] = "VS_VERSION_INFO";
constexpr size_t kHeaderSize = sizeof(kKey) + 4;                      // key + length
constexpr size_t kMinBlock = kHeaderSize + sizeof(FixedFileInfo) + 4;  // + translation

// Combining single bytes makes the result independent of alignment and of the host's byte order.
// The cast on p[3] keeps the top byte from being shifted into an int's sign bit.
uint32_t Word32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Word16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::string VersionStringValue(std::span<const uint8_t> pairs, std::string_view name) {
  const char* p = reinterpret_cast<const char*>(pairs.data());
  const char* end = p + pairs.size();
  // Each pass starts at a name and steps over its value, so a value that equals name is not taken
  // for a match.
  while (p < end) {
    const char* name_end = static_cast<const char*>(std::memchr(p, 0, size_t(end - p)));
    if (!name_end) break;
    const char* value = name_end + 1;
    const char* value_end = static_cast<const char*>(std::memchr(value, 0, size_t(end - value)));
    if (!value_end) break;
    if (name == std::string_view(p, size_t(name_end - p))) return std::string(value, value_end);
    p = value_end + 1;
  }
  return {};
}

bool ParseVersionBlock(std::span<const uint8_t> data, VersionInfo& out) {
  if (data.size() < kMinBlock || !std::equal(std::begin(kKey), std::end(kKey), data.begin())) return false;
  const uint32_t length = Word32(data.data() + sizeof(kKey));
  // The lower bound keeps the size of the pair area from going negative, the upper one keeps it
  // inside data. The minimum is 20 + 52 + 4 = 76 bytes, so a length of 100 leaves 24 bytes of
  // pairs and 76 leaves none.
  if (length < kMinBlock || length > data.size()) return false;
  const uint8_t* words = data.data() + kHeaderSize;
  uint32_t fields[sizeof(FixedFileInfo) / 4];
  for (size_t i = 0; i < std::size(fields); ++i) fields[i] = Word32(words + 4 * i);
  FixedFileInfo fixed{};
  std::memcpy(&fixed, fields, sizeof fixed);
  if (fixed.signature != kFixedFileInfoSignature) return false;
  const uint8_t* translation = words + sizeof(FixedFileInfo);
  out.fixed = fixed;
  out.language = Word16(translation);
  out.codePage = Word16(translation + 2);
  out.pairs.assign(translation + 4, data.data() + length);
  return true;
}

bool FindVersionBlock(std::span<const uint8_t> bytes, VersionInfo& out) {
  auto at = bytes.begin();
  while (true) {
    at = std::search(at, bytes.end(), std::begin(kKey), std::end(kKey));
    if (at == bytes.end()) return false;
    if (ParseVersionBlock(bytes.subspan(size_t(at - bytes.begin())), out)) return true;
    // Moves on one byte only, since a rejected block's length cannot be relied on and might span a
    // valid block.
    ++at;
  }
}

bool ReadVersionFile(const std::string& path, VersionInfo& out, std::string& error) {
  // Non-blocking, so that a pipe of that name cannot hang the caller.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = path + ": not a file";
    return false;
  }
  if (static_cast<uintmax_t>(info.st_size) > kMaxVersionFileBytes) {
    ::close(fd);
    error = path + ": larger than " + std::to_string(kMaxVersionFileBytes) + " bytes";
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // If reading ended early, the zero-filled tail is cut off before the search.
  bytes.resize(done);
  if (!FindVersionBlock(bytes, out)) {
    error = path + ": no version information";
    return false;
  }
  return true;
}

}  // namespace platform
