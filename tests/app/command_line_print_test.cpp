// The print from the command line in a process with no toolkit at all (this
// program links none): the game read through the real engine, the page
// written, the game on the recent-file list; a game that does not read and
// a page that cannot be written end with 1 and write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/paint/CommandLinePrint.h"
#include "platform/core/profile.h"
#include "platform/core/recent_files.h"

namespace {

namespace fs = std::filesystem;

class CommandLinePrint : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velmora-print-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    started_in_ = fs::current_path();
  }
  void TearDown() override {
    // The print enters the program's folder; the next test starts where
    // this one did.
    fs::current_path(started_in_);
    fs::remove_all(dir_);
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path dir_, started_in_;
};

TEST_F(CommandLinePrint, PrintsWithoutAToolkitAndEndsWithItsStatus) {
  EXPECT_FALSE(IsPrintCommandLine({"game.sgf"}));
  EXPECT_FALSE(IsPrintCommandLine({"game.sgf", "-p"}));
  EXPECT_TRUE(IsPrintCommandLine({"game.sgf", "-p", "out.ps"}));
  EXPECT_TRUE(IsPrintCommandLine({"-p", "out.ps", "game.sgf"}));

  const fs::path game = dir_ / "game.sgf", broken = dir_ / "broken.sgf";
  std::ofstream(game) << "(;GM[1]FF[4]SZ[9]KM[6.5];B[cc];W[gg];B[cg];W[gc];B[];W[])";
  std::ofstream(broken) << "(;GM[1]FF[4]SZ[9];B[cc];W[g";
  const struct {
    std::vector<std::string> args;
    int status;
    bool page;
  } cases[] = {
      {{game.string(), "-p", (dir_ / "game.ps").string()}, 0, true},
      {{"-p", (dir_ / "empty.ps").string()}, 0, true},
      {{broken.string(), "-p", (dir_ / "broken.ps").string()}, 1, false},
      {{game.string(), "-p", (dir_ / "no such folder" / "game.ps").string()}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(PrintFromCommandLine(c.args), c.status);
    const std::string page = Bytes(c.args.back());
    EXPECT_EQ(!page.empty(), c.page);
    if (!c.page) continue;
    EXPECT_EQ(page.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_NE(page.find("%%DocumentPaperSizes: A4\n"), std::string::npos);
    EXPECT_NE(page.find("/FlateDecode filter >> image"), std::string::npos);
    EXPECT_NE(page.find("~>\ngrestore\nshowpage\n%%Trailer\n%%EOF\n"), std::string::npos);
    EXPECT_GT(page.size(), 10'000u);
  }
  // The game printed is the first recent file, as a file opened.
  platform::RecentFileList recent(4);
  recent.Load(platform::ProfileStore("Quillon Software", "Velmora1\\Go"));
  ASSERT_FALSE(recent.Entries().empty());
  EXPECT_EQ(recent.Entries().front(), game.string());
}

}  // namespace
