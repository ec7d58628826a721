// The desktop entry and MIME types land under $XDG_DATA_HOME, quote the
// program's path, and are left alone when unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/core/ShellRegistration.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ShellRegistration, WritesEntryAndTypesUnderTheDataFolder) {
  const fs::path data = fs::temp_directory_path() / ("velmora-share-" + std::to_string(::getpid()));
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  ASSERT_TRUE(RegisterDocumentType("/opt/velmora go/velmora"));
  const std::string entry = Read(data / "applications" / "velmora.desktop");
  EXPECT_NE(entry.find("Exec=\"/opt/velmora go/velmora\" %f\n"), std::string::npos) << entry;
  const std::string vlm = Read(data / "mime" / "packages" / "velmora-vlm.xml");
  EXPECT_NE(vlm.find("<glob pattern=\"*.vlm\"/>"), std::string::npos);
  EXPECT_NE(vlm.find("Velmora Go Save"), std::string::npos);
  const auto written = fs::last_write_time(data / "applications" / "velmora.desktop");
  ASSERT_TRUE(RegisterSgfFileType("/opt/velmora go/velmora"));
  EXPECT_EQ(fs::last_write_time(data / "applications" / "velmora.desktop"), written);
  EXPECT_NE(Read(data / "mime" / "packages" / "velmora-sgf.xml").find("SGF Document"), std::string::npos);
  // A path with a quote is escaped, not cut.
  ASSERT_TRUE(RegisterDocumentType("/tmp/a\"b"));
  EXPECT_NE(Read(data / "applications" / "velmora.desktop").find("Exec=\"/tmp/a\\\"b\" %f"), std::string::npos);
  fs::remove_all(data);
  // A relative data folder is not used.
  setenv("XDG_DATA_HOME", "relative", 1);
  const char* home = std::getenv("HOME");
  if (home && *home == '/') {
    EXPECT_EQ(*DesktopDataFolder(), fs::path(home) / ".local" / "share");
  }
  unsetenv("XDG_DATA_HOME");
}

// A write that fails part way keeps the old file byte for byte and leaves
// no new file beside it.
TEST(ShellRegistration, AFailedWriteKeepsTheOldFileAndLeavesNothingBeside) {
  const fs::path data = fs::temp_directory_path() / ("velmora-share-full-" + std::to_string(::getpid()));
  fs::remove_all(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  const fs::path packages = data / "mime" / "packages";
  fs::create_directories(packages);
  const std::string old = "an older type file that the new one replaces\n";
  { std::ofstream(packages / "velmora-vlm.xml", std::ios::binary) << old; }
  bool registered = true;
  {
    test_support::FileSizeLimit limit(10);
    registered = RegisterDocumentType("/opt/velmora/velmora");
  }
  EXPECT_FALSE(registered);
  EXPECT_EQ(Read(packages / "velmora-vlm.xml"), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(packages), {}), 1) << "no new file left beside";
  fs::remove_all(data);
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
