// The About box's version: the program's own comes from the block compiled
// into it; other files are read for theirs, never loaded.
#include "app/core/file_version_reader.h"
#include "platform/core/version_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string BlockFile(const std::string& name, uint32_t ms, uint32_t ls, uint32_t os) {
  std::string b("VS_VERSION_INFO", 16);
  auto put32 = [&b](uint32_t v) { for (int i = 0; i < 4; ++i) b += char(v >> (8 * i)); };
  const std::string pairs("ProductName\0Other\0", 18);
  put32(uint32_t(16 + 4 + 52 + 4 + pairs.size()));
  const uint32_t fixed[13] = {kFixedFileInfoSignature, 0x10000, ms, ls, 0, 0, 0, 0, os};
  for (uint32_t w : fixed) put32(w);
  b += std::string("\x09\x04\xE4\x04", 4);
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << "leading bytes" << b << pairs;
  return path;
}

TEST(FileVersionReader, TheProgramCarriesItsVersion) {
  CFileVersionReader r;
  ASSERT_EQ(r.Load(""), 1);
  EXPECT_EQ(r.FixedInfo().signature, kFixedFileInfoSignature);
  EXPECT_EQ(r.Language(), 0x0409);
  EXPECT_EQ(r.CodePage(), 1252);
  EXPECT_EQ(r.GetStringValue("ProductName"), "Velmora Go");
  EXPECT_EQ(r.GetStringValue("CompanyName"), "Quillon Software");
  EXPECT_EQ(FileVersionText(""), "1.0.0.1");
}

TEST(FileVersionReader, NamedFilesAndAFailedLoadClearsTheLastOne) {
  const std::string path = BlockFile("ver_named.bin", 0x00020003, 0x00040005, 0x40004);
  CFileVersionReader r;
  ASSERT_EQ(r.Load(path), 1);
  EXPECT_EQ(r.GetStringValue("ProductName"), "Other");
  EXPECT_EQ(FileVersionText(path), "2.3.4.5");
  // A file without a block leaves nothing of the one before.
  EXPECT_EQ(r.Load(::testing::TempDir() + "no_such_file.exe"), 0);
  EXPECT_EQ(r.FixedInfo().signature, 0u);
  EXPECT_EQ(r.Language(), 0);
  EXPECT_EQ(r.CodePage(), 1252);
  EXPECT_EQ(r.GetStringValue("ProductName"), "");
  EXPECT_EQ(FileVersionText(::testing::TempDir() + "no_such_file.exe"), "not found");
}

TEST(FileVersionReader, DllVersionComesFromTheFileWithoutLoadingIt) {
  DllVersionInfo info{};
  ASSERT_EQ(CFileVersionReader::GetDllVersion(BlockFile("ver_nt.dll", 0x00050006, 0x00070008, 0x40004), info), 1);
  EXPECT_EQ(info.size, 20u);
  EXPECT_EQ(info.majorVersion, 5u);
  EXPECT_EQ(info.minorVersion, 6u);
  EXPECT_EQ(info.buildNumber, 7u);
  EXPECT_EQ(info.platformId, 2u);  // Windows NT
  ASSERT_EQ(CFileVersionReader::GetDllVersion(BlockFile("ver_9x.dll", 0x00010000, 0, 0x10004), info), 1);
  EXPECT_EQ(info.platformId, 1u);
  // A program is searched as bytes like any file: this one carries the
  // compiled-in block. A sanitizer build of the tests can outgrow the
  // reader's size limit, and is then refused like any file that large.
  if (std::filesystem::file_size("/proc/self/exe") <= platform::kMaxVersionFileBytes) {
    ASSERT_EQ(CFileVersionReader::GetDllVersion("/proc/self/exe", info), 1);
    EXPECT_EQ(info.majorVersion, 1u);
    EXPECT_EQ(info.buildNumber, 0u);
  } else {
    EXPECT_EQ(CFileVersionReader::GetDllVersion("/proc/self/exe", info), 0);
  }
  // A bare name is a file name, not a library to look up; text has no block.
  EXPECT_EQ(CFileVersionReader::GetDllVersion("libc.so.6", info), 0);
  const std::string text = ::testing::TempDir() + "not_a_library.so";
  std::ofstream(text) << "text";
  EXPECT_EQ(CFileVersionReader::GetDllVersion(text, info), 0);
}

}  // namespace
