// The version information of the program (compiled in) or of a named file
// (read as bytes; see platform/core/version_info.h for the block layout).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/version_info.h"

using platform::FixedFileInfo;
using platform::kFixedFileInfoSignature;

struct DllVersionInfo {
  uint32_t size;  // 20
  uint32_t majorVersion;
  uint32_t minorVersion;
  uint32_t buildNumber;
  uint32_t platformId;  // 1 Windows, 2 Windows NT
};
static_assert(sizeof(DllVersionInfo) == 20);

class CFileVersionReader {
 public:
  // 1 when valid version information was found: the program's own, compiled
  // in, for an empty name; else the named file's. The fixed information and
  // the translation are cleared first.
  int Load(const std::string& fileName);
  // The named string of the loaded block, or "".
  std::string GetStringValue(const std::string& name) const;
  // 1 when the named file carries version information; out then holds its
  // file version and platform. The file is read, never loaded: nothing of
  // it runs.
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

// "major.minor.build.revision" of the file's version (the program's own for
// an empty name), or "not found".
std::string FileVersionText(const std::string& fileName);
