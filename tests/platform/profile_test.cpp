// The settings store: values survive a round trip through the file, missing
// values give the defaults, a damaged file never breaks reading or loses
// the values it still holds, and switching the profile name switches files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/profile.h"

namespace fs = std::filesystem;
using platform::ProfileStore;

namespace {

class ProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("profile_test_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had_old_ = old != nullptr;
    if (had_old_) old_ = old;
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  }
  void TearDown() override {
    if (had_old_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(root_);
  }
  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteAll(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path root_;
  bool had_old_ = false;
  std::string old_;
};

TEST_F(ProfileTest, RoundTripKeepsEveryValueExactly) {
  ProfileStore store("Quillon Software", "Velmora1\\Go");
  ASSERT_EQ(store.FilePath(), root_ / "Quillon Software" / "Velmora1" / "Go.ini");
  struct Case {
    std::string section, entry, value;
  } strings[] = {
      {"Game Settings", "BlackName", "Black Player"},
      {"Sound Settings ", "Trailing", " spaces kept "},   // names and values are taken as they are
      {"Recent File List", "File1", "/home/u/go games/a=b.vlm"},
      {"Odd]Section", "[entry=with]", "line one\nline two\r\\end"},
      {"Game Settings", "Empty", ""},
  };
  for (const auto& c : strings) ASSERT_TRUE(store.WriteString(c.section, c.entry, c.value));
  const int32_t ints[] = {0, 1, -1, 2147483647, INT32_MIN, 0x021B1D47};
  for (int32_t v : ints) {
    ASSERT_TRUE(store.WriteInt("Settings", "Value" + std::to_string(v), v));
  }
  // A second store reads the same file afresh.
  ProfileStore again("Quillon Software", "Velmora1\\Go");
  for (const auto& c : strings) EXPECT_EQ(again.GetString(c.section, c.entry, "default"), c.value) << c.entry;
  for (int32_t v : ints) EXPECT_EQ(again.GetInt("Settings", "Value" + std::to_string(v), 12345), v);
  // Overwriting one value keeps the others.
  ASSERT_TRUE(again.WriteInt("Settings", "Value1", 77));
  EXPECT_EQ(store.GetInt("Settings", "Value1", 0), 77);
  EXPECT_EQ(store.GetInt("Settings", "Value-1", 0), -1);
  EXPECT_EQ(store.GetString("Game Settings", "BlackName", ""), "Black Player");
  // No temporary file is left behind: only the profile and its lock file.
  std::set<std::string> files;
  for (auto& e : fs::directory_iterator(root_ / "Quillon Software" / "Velmora1")) files.insert(e.path().filename());
  EXPECT_EQ(files, (std::set<std::string>{"Go.ini", "Go.ini.lock"}));
  EXPECT_EQ(store.LastError(), "");
}

TEST_F(ProfileTest, MissingValuesAndUnusableNamesGiveDefaults) {
  ProfileStore store("Quillon Software", "Velmora1\\Go");
  // No file at all.
  EXPECT_EQ(store.GetInt("Game Settings", "DocFlags", -1), -1);
  EXPECT_EQ(store.GetString("Settings", "Show", "fallback"), "fallback");
  ASSERT_TRUE(store.WriteInt("Game Settings", "BoardSize", 2));
  // Another entry, another section, another letter case: all missing.
  EXPECT_EQ(store.GetInt("Game Settings", "Komi", 11), 11);
  EXPECT_EQ(store.GetInt("Settings", "BoardSize", 3), 3);
  EXPECT_EQ(store.GetInt("Game Settings", "boardsize", 4), 4);
  // A string that is not a whole 32-bit number reads as missing for GetInt.
  const char* not_numbers[] = {"12abc", "", " 5", "4294967296", "-2147483649", "0x10"};
  for (const char* text : not_numbers) {
    ASSERT_TRUE(store.WriteString("Game Settings", "Text", text));
    EXPECT_EQ(store.GetInt("Game Settings", "Text", -7), -7) << text;
  }
  // Registry words are unsigned: the top half wraps.
  ASSERT_TRUE(store.WriteString("Game Settings", "Text", "4294967295"));
  EXPECT_EQ(store.GetInt("Game Settings", "Text", 0), -1);

  // Names that cannot make a file: reads give defaults, writes fail and
  // nothing is created outside the company folder.
  const char* bad_profiles[] = {"", "..", "Velmora1\\..", "a/b", "Velmora1\\", "\\Go"};
  for (const char* name : bad_profiles) {
    ProfileStore bad("Quillon Software", name);
    EXPECT_FALSE(bad.FilePath().has_value()) << name;
    EXPECT_EQ(bad.GetInt("S", "E", 5), 5);
    EXPECT_FALSE(bad.WriteInt("S", "E", 1)) << name;
  }
  EXPECT_FALSE(ProfileStore("..", "Go").WriteInt("S", "E", 1));
  EXPECT_FALSE(ProfileStore("", "Go").WriteInt("S", "E", 1));
}

TEST_F(ProfileTest, DamagedFileGivesDefaultsAndWriteKeepsWhatParses) {
  const fs::path file = root_ / "Quillon Software" / "Velmora1" / "Go.ini";
  std::string damaged =
      "garbage before any section\n"
      "[Game Settings]\r\n"        // a file edited elsewhere
      "DocFlags=279\r\n"
      "no equals sign here\n"
      "Bad=escape \\q here\n"
      "[Broken section\n"
      "Lost=1\n"                   // belongs to no section: skipped
      "[Settings]\n"
      "Show=1\n"
      "Top=";
  damaged += std::string("\0\xff\xfe\n", 4);
  damaged += std::string(3000, '\x9c');  // a long run of junk without a line break
  WriteAll(file, damaged);

  ProfileStore store("Quillon Software", "Velmora1\\Go");
  EXPECT_EQ(store.GetInt("Game Settings", "DocFlags", -1), 279);
  EXPECT_EQ(store.GetInt("Game Settings", "Bad", -1), -1);
  EXPECT_EQ(store.GetInt("Broken section", "Lost", -1), -1);
  EXPECT_EQ(store.GetInt("Settings", "Show", -1), 1);
  EXPECT_EQ(store.GetInt("Settings", "Top", -1), -1);  // its value is junk

  // A write rewrites the file cleanly and keeps every value that parsed.
  ASSERT_TRUE(store.WriteInt("Settings", "Left", 10));
  EXPECT_EQ(store.GetInt("Game Settings", "DocFlags", -1), 279);
  EXPECT_EQ(store.GetInt("Settings", "Show", -1), 1);
  EXPECT_EQ(store.GetInt("Settings", "Left", -1), 10);
  EXPECT_EQ(ReadAll(file).find("garbage"), std::string::npos);

  // Pure noise and an empty file.
  const std::string noise[] = {std::string(5000, '\0'), "", "[", "=\n=\n[]\n=x\n"};
  for (const auto& text : noise) {
    WriteAll(file, text);
    EXPECT_EQ(store.GetString("Settings", "Show", "d"), "d");
    EXPECT_TRUE(store.WriteInt("Settings", "Show", 3));
    EXPECT_EQ(store.GetInt("Settings", "Show", 0), 3);
  }
}

TEST_F(ProfileTest, FileOverTheLimitIsReadButNeverWrittenBack) {
  const fs::path file = root_ / "Quillon Software" / "Velmora1" / "Go.ini";
  ProfileStore store("Quillon Software", "Velmora1\\Go");
  // What lies before the limit counts, the line cut by it does not.
  std::string big = "[Settings]\nShow=4\n";
  big += std::string(ProfileStore::kMaxFileBytes - big.size() - 6, 'x') + "\n";
  big += "Top=123456789\n";  // straddles the limit
  big += "Left=5\n";         // wholly past it
  WriteAll(file, big);
  EXPECT_EQ(store.GetInt("Settings", "Show", 0), 4);
  EXPECT_EQ(store.GetInt("Settings", "Top", -1), -1);
  EXPECT_EQ(store.GetInt("Settings", "Left", -1), -1);
  // A write would drop everything past the limit: it fails, says why, and
  // the file and the values read from it stay.
  EXPECT_FALSE(store.WriteInt("Settings", "Show", 9));
  EXPECT_NE(store.LastError().find("larger than 1048576 bytes"), std::string::npos) << store.LastError();
  EXPECT_EQ(ReadAll(file), big);
  EXPECT_EQ(store.GetInt("Settings", "Show", 0), 4);

  // Exactly at the limit the file is read whole and written back.
  std::string full = "[Settings]\nShow=4\n";
  full += std::string(ProfileStore::kMaxFileBytes - full.size() - 7, 'x') + "\nTop=1\n";
  ASSERT_EQ(full.size(), ProfileStore::kMaxFileBytes);
  WriteAll(file, full);
  EXPECT_EQ(store.GetInt("Settings", "Top", -1), 1);
  EXPECT_TRUE(store.WriteInt("Settings", "Show", 9)) << store.LastError();
  EXPECT_EQ(store.GetInt("Settings", "Top", -1), 1);
  EXPECT_EQ(store.GetInt("Settings", "Show", 0), 9);
}

// Things where the file should be that cannot be read as one, for anyone
// (root included): a write must leave them as they are.
TEST_F(ProfileTest, FileThatCannotBeReadIsNotReplaced) {
  const fs::path file = root_ / "Quillon Software" / "Velmora1" / "Go.ini";
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    bool (*still_there)(const fs::path&);
  } cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
       [](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == p.filename(); }},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       [](const fs::path& p) { return fs::is_fifo(p); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    c.make(file);
    ProfileStore store("Quillon Software", "Velmora1\\Go");
    EXPECT_EQ(store.GetInt("Settings", "Show", 5), 5) << c.what;
    EXPECT_FALSE(store.WriteInt("Settings", "Top", 2)) << c.what;
    EXPECT_NE(store.LastError().find("cannot be read"), std::string::npos) << c.what << ": " << store.LastError();
    EXPECT_TRUE(c.still_there(file)) << c.what;
  }
}

// Two copies of the program writing at once: the lock keeps every value.
TEST_F(ProfileTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kKeys = 200;
  auto writer = [](const char* prefix) {
    ProfileStore store("Quillon Software", "Velmora1\\Go");
    int failed = 0;
    for (int i = 0; i < kKeys; ++i)
      if (!store.WriteInt("Settings", prefix + std::to_string(i), i)) ++failed;
    return failed;
  };
  pid_t children[2];
  const char* prefixes[2] = {"First", "Second"};
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) ::_exit(std::min(writer(prefixes[c]), 255));
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "writes that reported failure";
  }
  ProfileStore store("Quillon Software", "Velmora1\\Go");
  int kept = 0;
  for (const char* prefix : prefixes)
    for (int i = 0; i < kKeys; ++i) kept += store.GetInt("Settings", prefix + std::to_string(i), -1) == i;
  EXPECT_EQ(kept, 2 * kKeys);
}

// A settings file of the longest name a folder takes (the lock beside it
// then takes a shorter name of its own).
TEST_F(ProfileTest, AFileNameAsLongAsTheFolderTakesIsWritten) {
  ProfileStore store("Quillon Software", std::string(251, 'p'));
  ASSERT_EQ(store.FilePath()->filename().string().size(), 255u);
  ASSERT_TRUE(store.WriteInt("Settings", "One", 1)) << store.LastError();
  ASSERT_TRUE(store.WriteString("Settings", "Two", "2")) << store.LastError();
  EXPECT_EQ(store.GetInt("Settings", "One", -1), 1);
  EXPECT_EQ(store.GetString("Settings", "Two", ""), "2");
}

// Every failed write is told to the listener with its reason.
TEST_F(ProfileTest, AFailedWriteIsToldToTheListener) {
  std::vector<std::string> told;
  platform::SetProfileWriteFailureListener([&](const std::string& why) { told.push_back(why); });
  // A file where the company's folder would be: no write can succeed.
  WriteAll(root_ / "Quillon Software", "in the way");
  ProfileStore store("Quillon Software", "Velmora1");
  EXPECT_FALSE(store.WriteInt("Settings", "One", 1));
  EXPECT_FALSE(store.WriteString("Settings", "Two", "2"));
  platform::SetProfileWriteFailureListener(nullptr);
  EXPECT_FALSE(store.WriteInt("Settings", "Three", 3));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], store.LastError());
  EXPECT_NE(told[0].find("Quillon Software"), std::string::npos) << told[0];
}

TEST_F(ProfileTest, SwitchingProfileNameSwitchesValues) {
  ProfileStore store("Quillon Software", "Velmora1\\Go");
  ASSERT_TRUE(store.WriteInt("Game Settings", "BoardSize", 2));
  store.SetProfileName("Velmora1");
  EXPECT_EQ(store.FilePath(), root_ / "Quillon Software" / "Velmora1.ini");
  EXPECT_EQ(store.GetInt("Game Settings", "BoardSize", -1), -1);
  ASSERT_TRUE(store.WriteInt("Sound Settings ", "Volume", 80));
  ASSERT_TRUE(store.WriteInt("Game Settings", "BoardSize", 0));
  store.SetProfileName("Velmora1\\Go");
  EXPECT_EQ(store.GetInt("Game Settings", "BoardSize", -1), 2);
  EXPECT_EQ(store.GetInt("Sound Settings ", "Volume", -1), -1);
  store.SetProfileName("Velmora1");
  EXPECT_EQ(store.GetInt("Sound Settings ", "Volume", -1), 80);
  EXPECT_EQ(store.GetInt("Game Settings", "BoardSize", -1), 0);
  // Another company key is another folder.
  store.SetCompanyKey("Other Company");
  EXPECT_EQ(store.GetInt("Sound Settings ", "Volume", -1), -1);
}

TEST_F(ProfileTest, HomeConfigFolderWhenXdgIsUnsetOrRelative) {
  const char* home = std::getenv("HOME");
  const std::string old_home = home ? home : "";
  setenv("HOME", root_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  ProfileStore store("Quillon Software", "Velmora1");
  EXPECT_EQ(store.FilePath(), root_ / ".config" / "Quillon Software" / "Velmora1.ini");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(store.FilePath(), root_ / ".config" / "Quillon Software" / "Velmora1.ini");
  setenv("HOME", old_home.c_str(), 1);
}

}  // namespace
