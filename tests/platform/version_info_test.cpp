// Version information blocks found in bytes and in files, read without
// loading the file.
#include "platform/core/version_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::kFixedFileInfoSignature;
using platform::VersionInfo;

// A block as the reader expects it, with `pairs` as its name/value area.
std::string Block(uint32_t signature, uint32_t ms, uint32_t ls, const std::string& pairs, int lengthAdjust = 0) {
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

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(VersionInfo, FoundInsideAFileAfterAFalseStart) {
  // Leading bytes hold the bare key, as any program that reads blocks does.
  const std::string junk = std::string("xx") + std::string("VS_VERSION_INFO", 16) + "garbage";
  const std::string pairs("FileDescription\0Velmora Go\0Comments\0\0", 37);
  const std::string path = WriteTemp("ver_ok.bin", junk + Block(kFixedFileInfoSignature, 0x00020003, 0x00040005, pairs) + "tail");
  VersionInfo info;
  std::string error;
  ASSERT_TRUE(platform::ReadVersionFile(path, info, error)) << error;
  EXPECT_EQ(info.fixed.fileVersionMS, 0x00020003u);
  EXPECT_EQ(info.fixed.fileVersionLS, 0x00040005u);
  EXPECT_EQ(info.language, 0x0409);
  EXPECT_EQ(info.codePage, 1252);
  EXPECT_EQ(info.StringValue("FileDescription"), "Velmora Go");
  EXPECT_EQ(info.StringValue("Comments"), "");
  EXPECT_EQ(info.StringValue("Missing"), "");
  // The block alone, from its first byte.
  VersionInfo direct;
  EXPECT_TRUE(platform::ParseVersionBlock(Bytes(Block(kFixedFileInfoSignature, 1, 2, pairs)), direct));
  EXPECT_FALSE(platform::ParseVersionBlock(Bytes(junk + Block(kFixedFileInfoSignature, 1, 2, pairs)), direct));
}

TEST(VersionInfo, BadBlocksAreRejected) {
  const std::string pairs("Name\0Value\0", 11);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no block", "just some bytes of a file"},
      {"wrong signature", Block(0x12345678, 1, 1, pairs)},
      {"length past the end", Block(kFixedFileInfoSignature, 1, 1, pairs, 100)},
      {"length below the header", Block(kFixedFileInfoSignature, 1, 1, pairs, -40)},
      {"truncated", Block(kFixedFileInfoSignature, 1, 1, pairs).substr(0, 50)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    VersionInfo info;
    info.codePage = 77;
    EXPECT_FALSE(platform::FindVersionBlock(Bytes(c.bytes), info)) << c.what;
    EXPECT_EQ(info.codePage, 77) << c.what;  // left unchanged
    std::string error;
    EXPECT_FALSE(platform::ReadVersionFile(WriteTemp("ver_bad.bin", c.bytes), info, error)) << c.what;
    EXPECT_NE(error.find("no version information"), std::string::npos) << c.what << ": " << error;
  }
}

TEST(VersionInfo, UnterminatedStringsAreIgnored) {
  VersionInfo info;
  ASSERT_TRUE(platform::ParseVersionBlock(Bytes(Block(kFixedFileInfoSignature, 1, 1, std::string("A\0b\0Name\0Val", 12))), info));
  EXPECT_EQ(info.StringValue("A"), "b");
  EXPECT_EQ(info.StringValue("Name"), "");
}

// Only regular files are read: a missing file, a folder or a pipe (which
// would block a plain read) is refused at once.
TEST(VersionInfo, OnlyRegularFilesAreRead) {
  const std::string dir = ::testing::TempDir() + "ver_dir";
  const std::string pipe = ::testing::TempDir() + "ver_pipe";
  ::mkdir(dir.c_str(), 0700);
  ::unlink(pipe.c_str());
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {::testing::TempDir() + "no_such_file.exe", dir, pipe}) {
    VersionInfo info;
    std::string error;
    EXPECT_FALSE(platform::ReadVersionFile(path, info, error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  ::unlink(pipe.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
