// Reads the version information block that a program file carries (the
// resources library puts one into every executable of this program).
//
// Block layout, little-endian, found anywhere in the file:
//   16 bytes  "VS_VERSION_INFO" and a NUL
//   uint32    length of the whole block, these 20 bytes included
//   52 bytes  FixedFileInfo (13 words, signature 0xFEEF04BD first)
//   uint16    language, uint16 code page   (the translation)
//   ...       "name\0value\0" pairs up to the block's end
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

struct DllVersionInfo {
  uint32_t size;  // 20
  uint32_t majorVersion;
  uint32_t minorVersion;
  uint32_t buildNumber;
  uint32_t platformId;
};
static_assert(sizeof(DllVersionInfo) == 20);

class CFileVersionReader {
 public:
  // 1 when the file (the running program for an empty name) carries valid
  // version information; the fixed information is cleared first.
  int Load(const std::string& fileName);
  // The named string of the block for the stored translation, or "".
  std::string GetStringValue(const std::string& name) const;
  // 1 when the shared library exports DllGetVersion and it succeeded.
  static int GetDllVersion(const std::string& fileName, DllVersionInfo& out);

  const FixedFileInfo& FixedInfo() const { return m_fixed; }
  uint16_t Language() const { return m_language; }
  uint16_t CodePage() const { return m_codePage; }

 private:
  FixedFileInfo m_fixed{};
  std::vector<uint8_t> m_block;  // the name/value pairs of the loaded block
  uint16_t m_language = 0;
  uint16_t m_codePage = 1252;
};

// "major.minor.build.revision" of the file's version, or "not found".
std::string FileVersionText(const std::string& fileName);
