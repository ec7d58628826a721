/*
 * Reads version information from a named file, or from the program's own resource block when Load
 * gets an empty name. Load fills the members that GetStringValue and FixedInfo then answer from,
 * so it comes first. GetDllVersion works apart from them.
 */
#include "app/core/file_version_reader.h"

#include "res/resource.h"

namespace {

// The program's block, or a named file's.
bool LoadInfo(const std::string& fileName, platform::VersionInfo& info) {
  if (fileName.empty()) return platform::ParseVersionBlock(res::VersionInfoBlock(), info);
  std::string error;
  return platform::ReadVersionFile(fileName, info, error);
}

}  // namespace

int CFileVersionReader::Load(const std::string& fileName) {
  // Everything is reset before reading, so a failed load leaves these defaults and not the
  // previous file's values.
  m_codePage = 1252;
  m_language = 0;
  m_fixed = {};
  m_block.clear();
  platform::VersionInfo info;
  if (!LoadInfo(fileName, info)) return 0;
  m_fixed = info.fixed;
  m_language = info.language;
  m_codePage = info.codePage;
  m_block = std::move(info.pairs);
  return 1;
}

std::string CFileVersionReader::GetStringValue(const std::string& name) const {
  return platform::VersionStringValue(m_block, name);
}

int CFileVersionReader::GetDllVersion(const std::string& fileName, DllVersionInfo& out) {
  platform::VersionInfo info;
  std::string error;
  // On failure out is left untouched.
  if (!platform::ReadVersionFile(fileName, info, error)) return 0;
  // The operating-system family is the high word of the file's OS field.
  constexpr uint32_t kOsNt = 0x4;
  // Each 32-bit field packs two numbers, high word first: 0x00040047 yields major 4 and minor 71.
  // The low word of fileVersionLS is not reported.
  out = {sizeof(DllVersionInfo), info.fixed.fileVersionMS >> 16, info.fixed.fileVersionMS & 0xFFFF,
         info.fixed.fileVersionLS >> 16, (info.fixed.fileOS >> 16) == kOsNt ? 2u : 1u};
  return 1;
}

std::string FileVersionText(const std::string& fileName) {
  CFileVersionReader reader;
  // An empty name does not end here by itself: it yields the program's own version.
  if (!reader.Load(fileName)) return "not found";
  const FixedFileInfo& f = reader.FixedInfo();
  return std::to_string(f.fileVersionMS >> 16) + "." + std::to_string(f.fileVersionMS & 0xFFFF) + "." +
         std::to_string(f.fileVersionLS >> 16) + "." + std::to_string(f.fileVersionLS & 0xFFFF);
}
