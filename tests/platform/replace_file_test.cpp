// The one routine every whole-file write goes through: a write cut short
// leaves the old file byte for byte and names the file; links and modes
// survive a replacement; a staged pair is replaced only when both are whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/replace_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/open_file_limit.h"

namespace {

namespace fs = std::filesystem;

// These tests drive platform::WriteFileReplacing and platform::StagedFile against real files in a
// scratch folder, which the fixture makes empty before each test and deletes after it. A test
// writes an old file, provokes a success or a failure, then reads back the content, the error text
// and the number of entries in the folder. Counting entries is how a leftover staged file shows
// up. Failures come from real limits on file size and open files, held by guard objects in inner
// scopes so that the checks after them run unrestricted.
class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("replace_file_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A file that is missing or cannot be opened reads as an empty string, so a match with non-empty
  // text also proves that the file exists.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The stream is a temporary, so it is flushed and closed by the end of the statement and the
  // next line sees the whole file.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  // Follows links and keeps the set-id and sticky bits beside the permissions. A failed stat gives
  // 0, which matches none of the modes expected below.
  static unsigned Mode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  // Counts direct children only: a subfolder or a link is one entry, whatever lies behind it.
  size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  fs::path dir_;
};

TEST_F(ReplaceFile, AWriteCutShortKeepsTheOldFileAndNamesIt) {
  const fs::path file = dir_ / "store.dat";
  // These 100 bytes go in before the limit of 10 is set, since this plain write would be cut short
  // too.
  const std::string old(100, 'o');
  Write(file, old);
  std::string why;
  bool ok = true;
  {
    test_support::FileSizeLimit limit(10);
    ok = platform::WriteFileReplacing(file.string(), std::string(50, 'n'), &why);
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(Read(file), old);
  EXPECT_EQ(why, file.string() + " could not be written: File too large");
  EXPECT_EQ(Entries(), 1u) << "no new file left beside";
}

TEST_F(ReplaceFile, FailuresLeaveTheOldFileAndNothingBeside) {
  const fs::path file = dir_ / "g.vlm";
  Write(file, "old");
  fs::create_directory(dir_ / "folder");
  struct failing {
    const char* what;
    fs::path path;
  };
  const failing cases[] = {
      {"a missing folder", dir_ / "missing" / "g.vlm"},
      {"a folder in the way", dir_ / "folder"},
  };
  // The text after the prefix differs by system error, so only the start is compared: rfind from
  // position 0 can match at 0 alone, which makes it a starts-with test.
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(platform::WriteFileReplacing(c.path.string(), std::string("new"), &why)) << c.what;
    EXPECT_EQ(why.rfind(c.path.string() + " could not be written: ", 0), 0u) << c.what << ": " << why;
  }
  // No new file can be made beside it: the write fails even for root.
  {
    test_support::OpenFileLimit no_files;
    std::string why;
    EXPECT_FALSE(platform::WriteFileReplacing(file.string(), std::string("new"), &why));
    EXPECT_EQ(why, file.string() + " could not be written: Too many open files");
    EXPECT_EQ(platform::WriteFailureReason(why), "Too many open files");
  }
  // Reading needs a file descriptor, so this has to wait until the open file limit has gone out of
  // scope.
  EXPECT_EQ(Read(file), "old");
  // The two entries are g.vlm and folder; the missing folder was not created on the way.
  EXPECT_EQ(Entries(), 2u);
}

// The longest name a folder takes: the new file beside it has a short name
// of its own. Many writes in a row never meet a name in use.
TEST_F(ReplaceFile, ANameAsLongAsTheFolderTakesIsReplaced) {
  // 255 bytes is the usual Linux limit for one name, so a temporary name made by adding a suffix
  // to this one would be refused.
  const fs::path file = dir_ / std::string(255, 'n');
  Write(file, "old");
  for (int i = 0; i < 50; ++i) {
    std::string why;
    ASSERT_TRUE(platform::WriteFileReplacing(file.string(), std::to_string(i), &why)) << why;
    EXPECT_EQ(Read(file), std::to_string(i));
  }
  EXPECT_EQ(Entries(), 1u);
  platform::StagedFile a, b;
  ASSERT_TRUE(a.Stage(file.string(), "a") && b.Stage((dir_ / std::string(254, 'm')).string(), "b"));
  // The old file plus two staged ones. The target named with 254 letters does not exist until its
  // commit, after which the count falls to 2.
  EXPECT_EQ(Entries(), 3u) << "two new files, named apart";
  ASSERT_TRUE(a.Commit() && b.Commit());
  EXPECT_EQ(Read(file), "a");
  EXPECT_EQ(Entries(), 2u);
}

TEST_F(ReplaceFile, ALinkKeepsItsLinkAndTheFileItPointsToIsReplaced) {
  fs::create_directory(dir_ / "real");
  Write(dir_ / "real" / "a.dat", "old");
  struct link_case {
    const char* what;
    fs::path link, target;
  };
  // A relative target is resolved from the folder of the link, not from the working directory of
  // the test.
  fs::create_symlink("real/a.dat", dir_ / "relative");
  fs::create_symlink(dir_ / "real" / "a.dat", dir_ / "absolute");
  fs::create_symlink("relative", dir_ / "chain");
  fs::create_symlink("real/new.dat", dir_ / "dangling");
  const link_case cases[] = {
      {"a relative link", dir_ / "relative", dir_ / "real" / "a.dat"},
      {"an absolute link", dir_ / "absolute", dir_ / "real" / "a.dat"},
      {"a chain of links", dir_ / "chain", dir_ / "real" / "a.dat"},
      {"a link to no file yet", dir_ / "dangling", dir_ / "real" / "new.dat"},
  };
  for (const auto& c : cases) {
    // Each case writes its own text. Three of them end at the same a.dat, so a repeated text could
    // pass on what an earlier case had written.
    const std::string text = std::string("through ") + c.what;
    ASSERT_TRUE(platform::WriteFileReplacing(c.link.string(), text)) << c.what;
    EXPECT_TRUE(fs::is_symlink(c.link)) << c.what;
    EXPECT_EQ(Read(c.target), text) << c.what;
  }
  // The middle link must survive as well: chain still points to relative, not straight to the data
  // file.
  EXPECT_EQ(fs::read_symlink(dir_ / "chain"), "relative");
  // Only a.dat and the new.dat created through the dangling link, so nothing staged stays behind
  // in the target's folder either.
  EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(dir_ / "real"), {})), 2u);
  // A loop of links is refused and names the path given.
  fs::create_symlink("loop2", dir_ / "loop1");
  fs::create_symlink("loop1", dir_ / "loop2");
  std::string why;
  EXPECT_FALSE(platform::WriteFileReplacing((dir_ / "loop1").string(), std::string("x"), &why));
  EXPECT_EQ(why.rfind((dir_ / "loop1").string() + " could not be written", 0), 0u) << why;
}

TEST_F(ReplaceFile, AFileKeepsItsModeAndANewOneGetsTheGivenMode) {
  // The umask belongs to the whole process, so the old value is kept to be put back at the end.
  const mode_t mask = ::umask(022);
  // 0755 has execute bits that a plain new file would lack, and 0600 is tighter than the default
  // 0644, so neither could come out right by default.
  const std::pair<const char*, unsigned> modes[] = {{"m600", 0600u}, {"m640", 0640u}, {"m644", 0644u}, {"m755", 0755u}};
  for (const auto& [name, mode] : modes) {
    const fs::path file = dir_ / name;
    Write(file, "old");
    ::chmod(file.c_str(), mode);
    ASSERT_TRUE(platform::WriteFileReplacing(file.string(), std::string("new")));
    EXPECT_EQ(Mode(file), mode);
  }
  ASSERT_TRUE(platform::WriteFileReplacing((dir_ / "fresh").string(), std::string("x")));
  EXPECT_EQ(Mode(dir_ / "fresh"), 0644u) << "0666 less the umask";
  ASSERT_TRUE(platform::WriteFileReplacing((dir_ / "private").string(), std::string("x"), nullptr, 0600));
  // The umask 022 takes nothing from 0600, so the given mode arrives whole.
  EXPECT_EQ(Mode(dir_ / "private"), 0600u);
  // The umask in force when the file is made, whichever it is.
  ::umask(027);
  ASSERT_TRUE(platform::WriteFileReplacing((dir_ / "group").string(), std::string("x")));
  EXPECT_EQ(Mode(dir_ / "group"), 0640u) << "0666 less the umask";
  ::umask(mask);
}

TEST_F(ReplaceFile, APairIsReplacedOnlyWhenBothAreWhole) {
  const fs::path small = dir_ / "a.dat", large = dir_ / "b.dat";
  Write(small, "old a");
  Write(large, "old b");
  {
    // The 5 bytes for the first file fit under the limit and the 20 for the second do not, so the
    // pair fails with one half already staged.
    test_support::FileSizeLimit limit(10);
    platform::StagedFile a, b;
    std::string why;
    ASSERT_TRUE(a.Stage(small.string(), "new a", &why)) << why;
    EXPECT_FALSE(b.Stage(large.string(), std::string(20, 'b'), &why));
    EXPECT_EQ(why, large.string() + " could not be written: File too large");
  }  // a is discarded uncommitted
  EXPECT_EQ(Read(small), "old a");
  EXPECT_EQ(Read(large), "old b");
  EXPECT_EQ(Entries(), 2u);
  platform::StagedFile a, b;
  ASSERT_TRUE(a.Stage(small.string(), "new a") && b.Stage(large.string(), "new b"));
  EXPECT_EQ(Read(small), "old a") << "nothing replaced before the commit";
  ASSERT_TRUE(a.Commit() && b.Commit());
  EXPECT_EQ(Read(small), "new a");
  EXPECT_EQ(Read(large), "new b");
  EXPECT_EQ(Entries(), 2u);
}

}  // namespace
