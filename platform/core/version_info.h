// Version information blocks: a program may carry its own compiled in, and
// other files are searched for one as plain bytes. A file is only ever read,
// never loaded or run, whatever it holds.
//
// Block layout, little-endian:
//   16 bytes  "VS_VERSION_INFO" and a NUL
//   uint32    length of the whole block, these 20 bytes included
//   52 bytes  FixedFileInfo (13 words, signature 0xFEEF04BD first)
//   uint16    language, uint16 code page   (the translation)
//   ...       "name\0value\0" pairs up to the block's end
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FixedFileInfo {
  uint32_t signature;         // 0xFEEF04BD when valid
  uint32_t structVersion;
  uint32_t fileVersionMS;     // major << 16 | minor
  uint32_t fileVersionLS;     // build << 16 | revision
  uint32_t productVersionMS;
  uint32_t productVersionLS;
  uint32_t fileFlagsMask;
  uint32_t fileFlags;
  uint32_t fileOS;
  uint32_t fileType;
  uint32_t fileSubtype;
  uint32_t fileDateMS;
  uint32_t fileDateLS;
};
static_assert(sizeof(FixedFileInfo) == 52);

inline constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

// The value of the named pair in a name/value area, or "" (also for an
// unterminated pair).
std::string VersionStringValue(std::span<const uint8_t> pairs, std::string_view name);

struct VersionInfo {
  FixedFileInfo fixed{};
  uint16_t language = 0;
  uint16_t codePage = 0;
  std::vector<uint8_t> pairs;  // the name/value area

  std::string StringValue(std::string_view name) const { return VersionStringValue(pairs, name); }
};

// Files larger than this are not searched (a sanitizer build of a test
// program passes 64 MiB).
inline constexpr size_t kMaxVersionFileBytes = size_t{128} << 20;

// A block that starts at the first byte of data and lies wholly inside it,
// with a valid signature; false (out unchanged) otherwise.
bool ParseVersionBlock(std::span<const uint8_t> data, VersionInfo& out);

// The first valid block anywhere in bytes. The key alone also occurs in any
// program that looks for blocks, so an occurrence that does not hold a
// whole valid block is passed over.
bool FindVersionBlock(std::span<const uint8_t> bytes, VersionInfo& out);

// Reads the named regular file (up to kMaxVersionFileBytes) and finds its
// block; false with error set when the file cannot be read or has none.
bool ReadVersionFile(const std::string& path, VersionInfo& out, std::string& error);

}  // namespace platform
