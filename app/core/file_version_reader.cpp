#include "app/core/file_version_reader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

constexpr char kKey[16] = "VS_VERSION_INFO";
constexpr size_t kHeaderSize = sizeof(kKey) + 4;                      // key + length
constexpr size_t kMinBlock = kHeaderSize + sizeof(FixedFileInfo) + 4;  // + translation
constexpr std::streamoff kMaxFileSize = 512 << 20;                   // refuse absurd files

uint32_t Word32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Word16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes) {
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFileSize) return false;
  bytes.resize(size_t(size));
  in.seekg(0);
  return bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

}  // namespace

int CFileVersionReader::Load(const std::string& fileName) {
  m_codePage = 1252;
  m_language = 0;
  m_fixed = {};
  m_block.clear();

  std::vector<uint8_t> file;
  if (!ReadWholeFile(fileName.empty() ? "/proc/self/exe" : fileName, file)) return 0;

  // The key also occurs as a constant inside any program that reads blocks,
  // so keep looking until one occurrence holds a whole, valid block.
  const uint8_t* begin = file.data();
  const uint8_t* end = begin + file.size();
  for (const uint8_t* p = begin; size_t(end - p) >= kMinBlock; ++p) {
    p = std::search(p, end, std::begin(kKey), std::end(kKey));
    if (size_t(end - p) < kMinBlock) break;
    uint32_t length = Word32(p + sizeof(kKey));
    if (length < kMinBlock || length > size_t(end - p)) continue;
    FixedFileInfo fixed;
    std::memcpy(&fixed, p + kHeaderSize, sizeof fixed);
    if (fixed.signature != kFixedFileInfoSignature) continue;
    const uint8_t* translation = p + kHeaderSize + sizeof fixed;
    m_fixed = fixed;
    m_language = Word16(translation);
    m_codePage = Word16(translation + 2);
    m_block.assign(translation + 4, p + length);
    return 1;
  }
  return 0;
}

std::string CFileVersionReader::GetStringValue(const std::string& name) const {
  // Pairs of NUL-terminated strings; an unterminated tail is ignored.
  const char* p = reinterpret_cast<const char*>(m_block.data());
  const char* end = p + m_block.size();
  while (p < end) {
    const char* nameEnd = static_cast<const char*>(std::memchr(p, 0, size_t(end - p)));
    if (!nameEnd) break;
    const char* value = nameEnd + 1;
    const char* valueEnd = static_cast<const char*>(std::memchr(value, 0, size_t(end - value)));
    if (!valueEnd) break;
    if (name == std::string_view(p, size_t(nameEnd - p))) return std::string(value, valueEnd);
    p = valueEnd + 1;
  }
  return {};
}

int CFileVersionReader::GetDllVersion(const std::string& fileName, DllVersionInfo& out) {
  void* library = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return 0;
  using GetVersionFn = int32_t (*)(DllVersionInfo*);
  auto fn = reinterpret_cast<GetVersionFn>(dlsym(library, "DllGetVersion"));
  int ok = 0;
  if (fn) {
    DllVersionInfo info{};
    info.size = sizeof info;
    if (fn(&info) >= 0) {
      out = info;
      ok = 1;
    }
  }
  dlclose(library);
  return ok;
}

std::string FileVersionText(const std::string& fileName) {
  CFileVersionReader reader;
  if (!reader.Load(fileName)) return "not found";
  const FixedFileInfo& f = reader.FixedInfo();
  return std::to_string(f.fileVersionMS >> 16) + "." + std::to_string(f.fileVersionMS & 0xFFFF) + "." +
         std::to_string(f.fileVersionLS >> 16) + "." + std::to_string(f.fileVersionLS & 0xFFFF);
}
