// The one document: New and Open reuse it, unsaved changes are asked about,
// a failed open never leaves half a game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/document.h"
#include "platform/core/prompt.h"
#include "platform/core/recent_files.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class GameDoc : public Document {
 public:
  void DeleteContents() override {
    ++clears;
    contents.clear();
  }
  bool ReadFile(const std::string& path) override {
    std::ifstream in(path);
    std::getline(in, contents);
    return contents.rfind("GAME", 0) == 0;  // a file that is not a game fails half way
  }
  bool WriteFile(const std::string& path) override {
    std::ofstream out(path);
    out << contents << "\n";
    return bool(out);
  }
  std::string contents;
  int clears = 0;
};

struct Counter : DocumentView {
  void OnUpdate(DocumentView*, intptr_t) override { ++updates; }
  int updates = 0;
};

class DocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("document_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    doc_.AddView(&view_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << text << "\n";
    return path;
  }
  fs::path dir_;
  GameDoc doc_;
  Counter view_;
  ScriptedPrompts prompts_;
};

TEST_F(DocumentTest, NewAndOpenReuseTheDocumentAndAskAboutChanges) {
  GameDoc* const same = &doc_;
  const std::string a = File("a.vlm", "GAME a");
  ASSERT_TRUE(doc_.OpenFile(a));
  EXPECT_EQ(doc_.contents, "GAME a");
  EXPECT_EQ(doc_.Title(), "a.vlm");
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_TRUE(prompts_.messages.empty());  // nothing to save: no question

  // Modified: Cancel keeps everything; No drops the changes.
  doc_.contents = "GAME a changed";
  doc_.SetModified();
  prompts_.QueueAnswer(Answer::Cancel);
  EXPECT_FALSE(doc_.FileNew());
  EXPECT_EQ(doc_.contents, "GAME a changed");
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.messages[0].buttons, MessageButtons::YesNoCancel);
  prompts_.QueueAnswer(Answer::No);
  EXPECT_TRUE(doc_.FileNew());
  EXPECT_EQ(doc_.contents, "");
  EXPECT_EQ(doc_.Title(), "Untitled");
  EXPECT_EQ(&doc_, same);
  EXPECT_GE(view_.updates, 2);

  // Yes saves first: to the file it came from, or through a save prompt.
  ASSERT_TRUE(doc_.OpenFile(a));
  doc_.contents = "GAME a saved";
  doc_.SetModified();
  prompts_.QueueAnswer(Answer::Yes);
  const std::string b = File("b.vlm", "GAME b");
  ASSERT_TRUE(doc_.OpenFile(b));
  std::string line;
  std::getline(std::ifstream(a) >> std::ws, line);
  EXPECT_EQ(line, "GAME a saved");

  ASSERT_TRUE(doc_.FileNew());
  doc_.contents = "GAME new";
  doc_.SetModified();
  const std::string c = (dir_ / "c.vlm").string();
  prompts_.QueueAnswer(Answer::Yes);
  prompts_.QueueFile(c);
  ASSERT_TRUE(doc_.OpenFile(b));
  EXPECT_TRUE(fs::exists(c));
  EXPECT_FALSE(prompts_.file_requests.back().open);
  // A cancelled save prompt cancels the open.
  doc_.SetModified();
  prompts_.QueueAnswer(Answer::Yes);
  doc_.SetPathName("");
  prompts_.QueueFile(std::nullopt);
  EXPECT_FALSE(doc_.OpenFile(a));
  EXPECT_EQ(doc_.contents, "GAME b");
}

TEST_F(DocumentTest, FailedOpenLeavesOldGameOrAFreshOne) {
  const std::string a = File("a.vlm", "GAME a");
  ASSERT_TRUE(doc_.OpenFile(a));
  const int clears = doc_.clears;
  // A file that is not there: nothing was touched.
  EXPECT_FALSE(doc_.OpenFile((dir_ / "missing.vlm").string()));
  EXPECT_EQ(doc_.contents, "GAME a");
  EXPECT_EQ(doc_.PathName(), a);
  EXPECT_EQ(doc_.clears, clears);
  EXPECT_FALSE(doc_.IsModified());
  ASSERT_EQ(prompts_.messages.size(), 1u);  // the user hears why

  // A damaged file: the old game is gone, so the document starts afresh
  // and is not left claiming to be the damaged file or the old one.
  const std::string bad = File("bad.vlm", "JUNK");
  EXPECT_FALSE(doc_.OpenFile(bad));
  EXPECT_EQ(doc_.contents, "");
  EXPECT_EQ(doc_.PathName(), "");
  EXPECT_FALSE(doc_.IsModified());
}

// "No" to saving the changes, then the open fails: a file that is not
// there keeps the changed game (still unsaved); a damaged one leaves a
// fresh document, which has nothing to save.
TEST_F(DocumentTest, AfterNoToSavingAFailedOpenMarksOnlyTheUsersGameModified) {
  const std::string a = File("a.vlm", "GAME a");
  const std::string bad = File("bad.vlm", "JUNK");
  ASSERT_TRUE(doc_.OpenFile(a));
  doc_.contents = "GAME a changed";
  doc_.SetModified();
  prompts_.QueueAnswer(Answer::No);
  EXPECT_FALSE(doc_.OpenFile((dir_ / "missing.vlm").string()));
  EXPECT_EQ(doc_.contents, "GAME a changed");
  EXPECT_TRUE(doc_.IsModified());

  prompts_.QueueAnswer(Answer::No);
  EXPECT_FALSE(doc_.OpenFile(bad));
  EXPECT_EQ(doc_.contents, "");
  EXPECT_EQ(doc_.PathName(), "");
  EXPECT_FALSE(doc_.IsModified());
  // So New asks nothing more.
  const size_t asked = prompts_.messages.size();
  EXPECT_TRUE(doc_.FileNew());
  EXPECT_EQ(prompts_.messages.size(), asked);
}

}  // namespace

namespace {

TEST(RecentFiles, NewestFirstNoDuplicatesAndKeptInSettings) {
  const fs::path root = fs::temp_directory_path() / ("recent_test_" + std::to_string(::getpid()));
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  ProfileStore profile("Quillon Software", "Velmora1\\Go");
  RecentFileList list(4);
  for (const char* path : {"/a.vlm", "/b.sgf", "/c.sav", "/a.vlm", "/d.vlm", "/e.vlm"}) list.Add(path);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/e.vlm", "/d.vlm", "/a.vlm", "/c.sav"}));
  ASSERT_TRUE(list.Save(profile));
  list.Remove(0);
  list.Remove(9);  // out of range: nothing
  ASSERT_TRUE(list.Save(profile));
  RecentFileList again(4);
  again.Load(profile);
  EXPECT_EQ(again.Entries(), (std::vector<std::string>{"/d.vlm", "/a.vlm", "/c.sav"}));
  EXPECT_EQ(profile.GetString("Recent File List", "File1", ""), "/d.vlm");
  unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(root);
}

}  // namespace
