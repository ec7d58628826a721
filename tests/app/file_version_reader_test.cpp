// Reading version information back from program files.
#include "app/core/file_version_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// A block as the reader expects it, with `pairs` as its name/value area.
std::string Block(uint32_t signature, uint32_t ms, uint32_t ls, const std::string& pairs,
                  int lengthAdjust = 0) {
  std::string b("VS_VERSION_INFO", 16);
  auto put32 = [&b](uint32_t v) { for (int i = 0; i < 4; ++i) b += char(v >> (8 * i)); };
  put32(uint32_t(16 + 4 + 52 + 4 + pairs.size() + lengthAdjust));
  uint32_t fixed[13] = {signature, 0x10000, ms, ls};
  for (uint32_t w : fixed) put32(w);
  b += std::string("\x09\x04\xE4\x04", 4);  // language 0x0409, code page 1252
  return b + pairs;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(FileVersionReader, FindsTheBlockInsideAFile) {
  // Leading bytes include the bare key, as the reader's own code would.
  std::string junk = std::string("xx") + std::string("VS_VERSION_INFO", 16) + "garbage";
  std::string pairs = std::string("FileDescription\0Velmora Go\0Comments\0\0", 37);
  std::string path = WriteTemp("ver_ok.bin", junk + Block(kFixedFileInfoSignature, 0x00020003, 0x00040005, pairs) + "tail");
  CFileVersionReader r;
  ASSERT_EQ(r.Load(path), 1);
  EXPECT_EQ(r.FixedInfo().fileVersionMS, 0x00020003u);
  EXPECT_EQ(r.Language(), 0x0409);
  EXPECT_EQ(r.CodePage(), 1252);
  EXPECT_EQ(r.GetStringValue("FileDescription"), "Velmora Go");
  EXPECT_EQ(r.GetStringValue("Comments"), "");
  EXPECT_EQ(r.GetStringValue("Missing"), "");
  EXPECT_EQ(FileVersionText(path), "2.3.4.5");
}

TEST(FileVersionReader, RejectsBadBlocksAndFiles) {
  std::string pairs = std::string("Name\0Value\0", 11);
  struct Case { const char* what; std::string bytes; } cases[] = {
      {"no block", "just some bytes of a file"},
      {"wrong signature", Block(0x12345678, 1, 1, pairs)},
      {"length past the end", Block(kFixedFileInfoSignature, 1, 1, pairs, 100)},
      {"length below the header", Block(kFixedFileInfoSignature, 1, 1, pairs, -40)},
      {"truncated", Block(kFixedFileInfoSignature, 1, 1, pairs).substr(0, 50)},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    std::string path = WriteTemp("ver_bad.bin", c.bytes);
    CFileVersionReader r;
    EXPECT_EQ(r.Load(path), 0) << c.what;
    EXPECT_EQ(r.FixedInfo().signature, 0u) << c.what;
    EXPECT_EQ(FileVersionText(path), "not found") << c.what;
  }
  CFileVersionReader r;
  EXPECT_EQ(r.Load(::testing::TempDir() + "no_such_file.exe"), 0);
}

TEST(FileVersionReader, UnterminatedStringsAreIgnored) {
  std::string path = WriteTemp("ver_tail.bin", Block(kFixedFileInfoSignature, 1, 1, std::string("A\0b\0Name\0Val", 12)));
  CFileVersionReader r;
  ASSERT_EQ(r.Load(path), 1);
  EXPECT_EQ(r.GetStringValue("A"), "b");
  EXPECT_EQ(r.GetStringValue("Name"), "");
}

TEST(FileVersionReader, TheProgramCarriesItsVersion) {
  CFileVersionReader r;
  ASSERT_EQ(r.Load(""), 1);
  EXPECT_EQ(r.GetStringValue("ProductName"), "Velmora Go");
  EXPECT_EQ(FileVersionText(""), "1.0.0.1");
}

TEST(FileVersionReader, DllVersionNeedsALibraryWithTheExport) {
  DllVersionInfo info{};
  EXPECT_EQ(CFileVersionReader::GetDllVersion(WriteTemp("not_a_library.so", "text"), info), 0);
  EXPECT_EQ(CFileVersionReader::GetDllVersion("libc.so.6", info), 0);  // loads, no such export
}

}  // namespace
