// The document's files: the format by extension, opening through the
// framework's routine, the failed load's reset, and saving that never
// destroys the file it replaces.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/paint/CommandLinePrint.h"
#include "net/NetworkGame.h"
#include "res/resource.h"
#include "tests/app/file_bytes.h"
#include "tests/app/saved_game_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

class DocFilesTest : public SavedGameTest {
 protected:
  // A game of three moves saved as name; returns its path.
  std::string SavedGame(const std::string& name) {
    StartGame(0, 0, 0);
    PlayMoves(3, 4);
    const std::string path = Path(name);
    EXPECT_TRUE(doc->WriteFile(path));
    // As a save leaves it: the file holds the game, nothing is unsaved.
    doc->SetModified(false);
    return path;
  }
};

// The windows' side of the files: the recent-file list and the pointer.
class FileWindows : public CDocumentWindows {
 public:
  void AddToRecentFileList(const std::string& path) override { recent.push_back(path); }
  void SetLoadedCursor(bool wait) override { cursors.push_back(wait); }
  int32_t LocalSide() const override { return local; }
  std::vector<std::string> recent;
  std::vector<bool> cursors;
  int32_t local = 0;
};

// A document whose new-document routine would show the New Game dialog.
class CountingDoc : public CZentarDoc {
 public:
  using CZentarDoc::CZentarDoc;
  bool OnNewDocument() override {
    ++new_documents;
    return CZentarDoc::OnNewDocument();
  }
  int new_documents = 0;
};

TEST_F(DocFilesTest, EachExtensionWritesAndReadsItsFormat) {
  const std::pair<const char*, uint8_t> formats[] = {{"g.vlm", 0xFF}, {"g.SAV", 0}, {"g.sgf", '('}};
  for (const auto& [name, first_byte] : formats) {
    SCOPED_TRACE(name);
    const std::string path = SavedGame(name);
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], first_byte);
    game->NewGame(1);
    ASSERT_TRUE(doc->OpenFile(path));
    EXPECT_EQ(doc->PathName(), path);
    EXPECT_EQ(engine.record.size(), 3u);
    EXPECT_EQ(game->Moves().size(), 3u);
    EXPECT_FALSE(doc->IsModified());
  }
}

// A komi of either sign, up to what the narrowest format holds, comes back
// from each format as it went.
TEST_F(DocFilesTest, AKomiOfEitherSignSurvivesEveryFormat) {
  StartGame(0, 0, 0);
  PlayMoves(1);
  for (const float komi : {-5.5f, -0.5f, 0.0f, 6.5f, 16383.5f, -16384.0f}) {
    for (const char* name : {"g.vlm", "g.sav", "g.sgf"}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(komi));
      game->Settings().m_fKomi = komi;
      GameFiles other;
      ASSERT_TRUE(other.Load(Store(name), name)) << (other.Texts().empty() ? "" : other.Texts().back());
      EXPECT_FLOAT_EQ(other.game->Settings().m_fKomi, komi);
    }
  }
}

TEST_F(DocFilesTest, ASaveToAnotherExtensionIsRefusedAndLeavesTheFileAlone) {
  StartGame(0, 0, 0);
  PlayMoves(2);
  const std::string path = Path("notes.txt");
  WriteBytes(path, {'k', 'e', 'e', 'p'});
  engine.calls.clear();
  EXPECT_FALSE(doc->DoSave(path));
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(Texts(), std::vector<std::string>{path + " has a bad format."});
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_NE(doc->PathName(), path);
}

TEST_F(DocFilesTest, ASaveThatCannotBeWrittenLeavesTheOldFileWhole) {
  const std::string path = SavedGame("g.vlm");
  const std::vector<uint8_t> before = ReadBytes(path);
  PlayMoves(1);
  prompts.messages.clear();
  {
    // Not one byte may be written: the write fails even for root. (A limit
    // on open files would fail the sanitizer's own checks in the message.)
    test_support::FileSizeLimit nothing(0);
    EXPECT_FALSE(doc->WriteFile(path));
  }
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Texts(), std::vector<std::string>{path + " could not be written.\nFile too large."});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

// Why a save failed, as the system says it, after the same first line.
TEST_F(DocFilesTest, AFailedSaveSaysWhy) {
  StartGame(0, 0, 0);
  PlayMoves(1);
  std::filesystem::create_directory(dir_ / "folder.vlm");
  std::filesystem::create_symlink("loop2.vlm", dir_ / "loop1.vlm");
  std::filesystem::create_symlink("loop1.vlm", dir_ / "loop2.vlm");
  const struct {
    std::string path;
    rlim_t limit;  // 0: none
    const char* reason;
  } cases[] = {
      {Path("full.vlm"), 10, "File too large"},
      {Path("folder.vlm"), 0, "Is a directory"},
      {Path("loop1.vlm"), 0, "Too many levels of symbolic links"},
      {Path("missing/g.sgf"), 0, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    prompts.messages.clear();
    bool written = true;
    if (c.limit != 0) {
      test_support::FileSizeLimit limit(c.limit);
      written = doc->WriteFile(c.path);
    } else {
      written = doc->WriteFile(c.path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.path + " could not be written.\n" + c.reason + "."});
  }
  // A folder without write permission stops everyone but root.
  std::filesystem::create_directory(dir_ / "locked");
  ::chmod((dir_ / "locked").c_str(), 0500);
  if (::geteuid() != 0) {
    prompts.messages.clear();
    EXPECT_FALSE(doc->WriteFile(Path("locked/g.vlm")));
    EXPECT_EQ(Texts(), std::vector<std::string>{Path("locked/g.vlm") + " could not be written.\nPermission denied."});
  }
  ::chmod((dir_ / "locked").c_str(), 0700);
}

// The longest name a folder takes saves in each format.
TEST_F(DocFilesTest, ANameAsLongAsTheFolderTakesSavesInEachFormat) {
  StartGame(0, 0, 0);
  PlayMoves(2);
  for (const char* ext : {".vlm", ".sgf", ".sav"}) {
    SCOPED_TRACE(ext);
    const std::string path = Path(std::string(251, 'g') + ext);
    prompts.messages.clear();
    ASSERT_TRUE(doc->WriteFile(path)) << (Texts().empty() ? "" : Texts().back());
    ASSERT_TRUE(doc->WriteFile(path)) << "and replaces itself";
    GameFiles other;
    ASSERT_TRUE(other.doc->OpenFile(path));
    EXPECT_EQ(other.engine.record.size(), 2u);
  }
}

// A write that fails part way (the disc full after 10 bytes), in each format.
TEST_F(DocFilesTest, ASaveCutShortByAFullDiscLeavesTheOldFileWhole) {
  for (const char* name : {"g.vlm", "g.sav", "g.sgf"}) {
    SCOPED_TRACE(name);
    const std::string path = SavedGame(name);
    const std::vector<uint8_t> before = ReadBytes(path);
    PlayMoves(1);
    prompts.messages.clear();
    bool written = true;
    {
      test_support::FileSizeLimit limit(10);
      written = doc->WriteFile(path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(Texts(), std::vector<std::string>{path + " could not be written.\nFile too large."});
    std::filesystem::remove(path);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0) << "no new file left beside";
  }
}

// Saving through a symbolic link replaces the file it points to and keeps
// the link; a file readable by its owner alone stays so.
TEST_F(DocFilesTest, ASaveKeepsALinkAndTheFilesMode) {
  std::filesystem::create_directory(dir_ / "real");
  const std::string real = Path("real/g.vlm"), link = Path("g.vlm");
  SavedGame("real/g.vlm");
  std::filesystem::create_symlink("real/g.vlm", link);
  ::chmod(real.c_str(), 0600);
  PlayMoves(1);
  ASSERT_TRUE(doc->WriteFile(link));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), "real/g.vlm");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  game->NewGame(1);
  ASSERT_TRUE(doc->OpenFile(real));
  EXPECT_EQ(engine.record.size(), 4u) << "the new game is in the file the link points to";
}

TEST_F(DocFilesTest, AGameFileWithoutAnEngineBlockIsNotWritten) {
  const std::string path = SavedGame("g.vlm");
  const std::vector<uint8_t> before = ReadBytes(path);
  struct NoBlock : BlockEngine {
    int32_t command(uint32_t n, intptr_t a, intptr_t b) override {
      return n == ENGINE_CMD_SAVE_GAME_STATE ? 0 : BlockEngine::command(n, a, b);
    }
  } engine2;
  CZentarDoc other(engine2, &host);
  prompts.messages.clear();
  EXPECT_FALSE(other.WriteFile(path));
  EXPECT_FALSE(other.WriteFile(Path("g.sav")));
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Texts(), (std::vector<std::string>{path + " could not be written.\nThe game could not be stored.",
                                                Path("g.sav") + " could not be written.\nThe game could not be stored."}));
}

TEST_F(DocFilesTest, TheBlocksFillerIsWrittenAsZeros) {
  struct Scribbler : BlockEngine {
    int32_t command(uint32_t n, intptr_t a, intptr_t b) override {
      const int32_t r = BlockEngine::command(n, a, b);
      if (n == ENGINE_CMD_SAVE_GAME_STATE && a) std::fill_n(reinterpret_cast<uint8_t*>(a) + 810, 490, 0xEE);
      return r;
    }
  } engine2;
  CZentarDoc other(engine2, &host);
  for (const char* name : {"f.vlm", "f.sav"}) {
    platform::Archive ar = platform::Archive::ForStoring(name);
    ASSERT_TRUE(other.Serialize(ar));
    const std::vector<uint8_t>& b = ar.Bytes();
    const size_t block = std::string(name) == "f.vlm" ? b.size() - 398 - 1300 - 4 : 20;
    EXPECT_EQ(std::count(b.begin() + static_cast<ptrdiff_t>(block + 810),
                         b.begin() + static_cast<ptrdiff_t>(block + 1300), 0), 490) << name;
  }
}

TEST_F(DocFilesTest, NothingIsWrittenWhileTheEngineThinks) {
  const std::string path = SavedGame("g.sgf");
  const std::vector<uint8_t> before = ReadBytes(path);
  engine.status = STATUS_THINKING;
  engine.calls.clear();
  EXPECT_FALSE(doc->WriteFile(path));
  engine.status = STATUS_GAME;
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_GOTO_MOVE), 0);
}

TEST_F(DocFilesTest, AFailedOpenIsResetWithoutTheNewGameDialogAndSaveThenAsksForAName) {
  const std::string good = SavedGame("good.vlm");
  ASSERT_TRUE(doc->OpenFile(good));
  std::vector<uint8_t> schema2 = ReadBytes(good);
  Patch16(schema2, 2, 2);
  const std::string bad = Path("schema2.vlm");
  WriteBytes(bad, schema2);

  BlockEngine engine2;
  CountingDoc counting(engine2, &host);
  ASSERT_TRUE(counting.OpenFile(good));
  prompts.messages.clear();
  EXPECT_FALSE(counting.OpenFile(bad));
  EXPECT_EQ(counting.new_documents, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{bad + " has a bad format."});
  EXPECT_EQ(counting.PathName(), "");
  EXPECT_TRUE(counting.Game().Moves().empty());
  EXPECT_EQ(engine2.record.size(), 0u);
  // Save must not write the good file's name: it asks (and is cancelled).
  EXPECT_FALSE(counting.FileSave());
  EXPECT_EQ(prompts.file_requests.size(), 1u);
  schema2[2] = 1;
  EXPECT_EQ(ReadBytes(good), schema2);
}

TEST_F(DocFilesTest, TheReadHookLoadsByExtensionAndResetsOnARefusal) {
  const std::string path = SavedGame("g.sav");
  game->NewGame(1);
  ASSERT_TRUE(doc->ReadFile(path));
  EXPECT_EQ(game->Moves().size(), 3u);
  const std::string wrong = Path("g.sgf");
  std::filesystem::copy_file(path, wrong);
  prompts.messages.clear();
  EXPECT_FALSE(doc->ReadFile(wrong));
  EXPECT_EQ(Texts(),
            std::vector<std::string>{wrong + " has a bad format.\nLine 1: no game in the file begins with \"(;\"."});
  ExpectFreshGame();
}

// A file over the read limit is refused unread in every format, by the
// open, the read hook and the command-line print alike, and the refusal
// says why and what the limit is. A file of the limit itself is read.
TEST_F(DocFilesTest, AFileOverTheReadLimitIsRefusedAsTooLarge) {
  const std::string why =
      " has a bad format.\nThe file is too large: a game file holds at most 16 MiB (16777216 bytes).";
  for (const char* name : {"big.vlm", "big.sav", "big.sgf"}) {
    SCOPED_TRACE(name);
    const std::string path = SavedGame(name);
    std::filesystem::resize_file(path, CZentarDoc::kMaxFileBytes + 1);  // sparse
    prompts.messages.clear();
    EXPECT_FALSE(doc->OpenFile(path));
    EXPECT_EQ(Texts(), std::vector<std::string>{path + why});
    ExpectFreshGame();
    SavedGame("other.vlm");
    prompts.messages.clear();
    EXPECT_FALSE(doc->ReadFile(path));
    EXPECT_EQ(Texts(), std::vector<std::string>{path + why});
    ExpectFreshGame();
  }
  // The SGF reader skips what follows the game.
  const std::string limit = Path("limit.sgf");
  std::string text = "(;SZ[9];B[cc])";
  text.resize(CZentarDoc::kMaxFileBytes, '\n');
  WriteBytes(limit, std::vector<uint8_t>(text.begin(), text.end()));
  prompts.messages.clear();
  ASSERT_TRUE(doc->OpenFile(limit)) << (Texts().empty() ? "" : Texts().back());
  EXPECT_EQ(game->Moves().size(), 1u);

  // "velmora GAME -p PAGE": the print reads through the same open.
  const std::string big = Path("big.sgf"), page = Path("big.ps");
  const std::filesystem::path started_in = std::filesystem::current_path();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> old_config = config ? std::optional<std::string>(config) : std::nullopt;
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  prompts.messages.clear();
  BlockEngine print_engine;
  EXPECT_EQ(PrintFromCommandLine({big, "-p", page}, print_engine), 1);
  std::filesystem::current_path(started_in);
  if (old_config) {
    setenv("XDG_CONFIG_HOME", old_config->c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  EXPECT_EQ(Texts(), std::vector<std::string>{big + why});
  EXPECT_FALSE(std::filesystem::exists(page));
}

TEST_F(DocFilesTest, AMissingFileLeavesTheGameAsItWas) {
  StartGame(0, 0, 0);
  PlayMoves(2);
  EXPECT_FALSE(doc->OpenFile(Path("missing.vlm")));
  EXPECT_EQ(game->Moves().size(), 2u);
  EXPECT_EQ(engine.record.size(), 2u);
}

TEST_F(DocFilesTest, AGameFileIsSentToThePeerAfterALoadInANetworkGame) {
  struct NetDoc : CZentarDoc {
    using CZentarDoc::CZentarDoc;
    bool PeerAcknowledged() const override { return acknowledged; }
    void SendGameParams() override { ++params; }
    void SendGameFile(int32_t kind, std::span<const uint8_t> bytes) override {
      kinds.push_back(kind);
      sizes.push_back(bytes.size());
    }
    bool acknowledged = true;
    int params = 0;
    std::vector<int32_t> kinds;
    std::vector<size_t> sizes;
  };
  const std::string sgf = SavedGame("g.sgf");
  const std::string sav = SavedGame("g.sav");
  BlockEngine engine2;
  NetDoc net(engine2, &host);
  net.Game().Settings().m_nGameFlags |= GF_NETWORK;
  ASSERT_TRUE(net.OpenFile(sgf));
  ASSERT_TRUE(net.OpenFile(sav));
  EXPECT_EQ(net.kinds, (std::vector<int32_t>{GAME_FILE_SGF, GAME_FILE_SAV}));
  EXPECT_EQ(net.sizes[1], ReadBytes(sav).size());
  // Before the peer's acknowledgement only ".sav" may be loaded.
  net.acknowledged = false;
  prompts.messages.clear();
  EXPECT_FALSE(net.OpenFile(sgf));
  EXPECT_EQ(Texts(), std::vector<std::string>{"The version of the remote program is too old. "});
  EXPECT_EQ(net.params, 1);
  EXPECT_TRUE(net.Game().Moves().empty());
  EXPECT_TRUE(net.OpenFile(sav));

  // A received file is read the same way, whatever the acknowledgement,
  // and not sent back; padding after it is ignored.
  net.kinds.clear();
  std::vector<uint8_t> received = ReadBytes(sgf);
  received.insert(received.end(), 30, 0);
  EXPECT_TRUE(net.ReadReceivedFile(GAME_FILE_SGF, received));
  EXPECT_EQ(engine2.record.size(), 3u);
  EXPECT_TRUE(net.kinds.empty());
  received.resize(20);
  prompts.messages.clear();
  EXPECT_FALSE(net.ReadReceivedFile(GAME_FILE_SGF, received));
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"received.sgf has a bad format.\nLine 2, CA: the file ends inside a value."});
  EXPECT_EQ(net.params, 2);
  EXPECT_TRUE(net.Game().Moves().empty());
}

TEST_F(DocFilesTest, ALoadedGameStartsOrStopsTheClockAndRefreshesTheBoard) {
  StartGame(0, 0, 0);
  PlayMoves(2);
  game->Settings().m_nClockState = CLOCK_STOPPED;
  const std::vector<uint8_t> file = Store("c.vlm");
  GameFiles other;
  other.host.board_syncs = 0;
  ASSERT_TRUE(other.Load(file, "c.vlm"));
  EXPECT_EQ(other.game->Settings().m_nClockState, CLOCK_STOPPED);
  // The board copied, and the view told that it shows it as it is.
  EXPECT_NE(other.game->Board()[0], 0u);
  EXPECT_GE(other.host.board_syncs, 1);
}

// Every file opened or saved goes first on the recent-file list; a file
// that failed does not.
TEST_F(DocFilesTest, OpenedAndSavedFilesGoOnTheRecentList) {
  FileWindows windows;
  doc->SetWindows(&windows);
  const std::string good = SavedGame("good.vlm");
  const std::string sgf = Path("copy.sgf");
  ASSERT_TRUE(doc->DoSave(sgf));
  EXPECT_EQ(doc->PathName(), sgf);
  ASSERT_TRUE(doc->OpenFile(good));
  WriteBytes(Path("bad.vlm"), {1, 2, 3});
  EXPECT_FALSE(doc->OpenFile(Path("bad.vlm")));
  EXPECT_FALSE(doc->OpenFile(Path("missing.vlm")));
  EXPECT_FALSE(doc->DoSave(Path("notes.txt")));
  EXPECT_EQ(windows.recent, (std::vector<std::string>{sgf, good}));
}

// Save As offers the file's name, or the title, without the program's
// extension, and the three formats. A typed name keeps a format's
// extension and is saved in that format; a name without one gets the
// chosen filter's; any other extension is refused before anything is
// written.
TEST_F(DocFilesTest, SaveAsWritesTheFormatOfTheTypedExtension) {
  FileWindows windows;
  doc->SetWindows(&windows);
  const struct {
    const char* typed;
    int filter;
    const char* written;  // nothing when refused
    char first;           // the format's first byte
  } cases[] = {
      {"game", 0, "game.vlm", '\xFF'},    {"game.vlm", 0, "game.vlm", '\xFF'}, {"game.sgf", 0, "game.sgf", '('},
      {"GAME.SGF", 0, "GAME.SGF", '('},  {"game", 1, "game.sgf", '('},       {"game.sav", 0, "game.sav", 0},
      {"game", 2, "game.sav", 0},        {"game.vlm", 1, "game.vlm", '\xFF'}, {"notes.txt", 0, nullptr, 0},
      {"game.sgf.bak", 1, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " with filter " + std::to_string(c.filter));
    StartGame(0, 0, 0);
    PlayMoves(2);
    doc->SetModified(true);
    prompts.file_requests.clear();
    prompts.messages.clear();
    prompts.QueueFile(Path(c.typed), c.filter);
    ASSERT_EQ(doc->DoSave({}), c.written != nullptr);
    // A refused name brings the prompt back on it (here cancelled).
    ASSERT_EQ(prompts.file_requests.size(), c.written != nullptr ? 1u : 2u);
    const platform::FileRequest& asked = prompts.file_requests[0];
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.title, "Save As");
    EXPECT_EQ(asked.pattern, "*.vlm");
    EXPECT_EQ(asked.filter_name, "Velmora Go Files (*.vlm)");
    ASSERT_EQ(asked.more_filters.size(), 2u);
    EXPECT_EQ(asked.more_filters[0].pattern, "*.sgf");
    EXPECT_EQ(asked.more_filters[1].pattern, "*.sav");
    if (c.written == nullptr) {
      EXPECT_EQ(Texts(), std::vector<std::string>{Path(c.typed) +
                                                  ": a game is saved and loaded only as .vlm, .sgf or .sav. "
                                                  "Choose another name."});
      EXPECT_EQ(prompts.file_requests[1].name, Path(c.typed));
      EXPECT_FALSE(std::filesystem::exists(Path(c.typed)));
      EXPECT_TRUE(doc->IsModified());
      EXPECT_EQ(doc->PathName(), "");
      continue;
    }
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(doc->PathName(), Path(c.written));
    EXPECT_EQ(windows.recent.back(), Path(c.written));
    EXPECT_FALSE(doc->IsModified());
    const std::vector<uint8_t> bytes = ReadBytes(Path(c.written));
    ASSERT_FALSE(bytes.empty());
    if (c.first != 0) {
      EXPECT_EQ(bytes.at(0), static_cast<uint8_t>(c.first));
    }
    // Read back in its own format: the same two moves.
    GameFiles reader;
    ASSERT_TRUE(reader.doc->OpenFile(Path(c.written)));
    EXPECT_EQ(reader.game->Moves().size(), 2u);
    std::filesystem::remove(Path(c.written));
    doc->SetPathName("");
  }
  // A new game offers its title; the file's own name once it has one.
  prompts.file_requests.clear();
  prompts.QueueFile(Path("first"));
  ASSERT_TRUE(doc->DoSave({}));
  prompts.QueueFile(std::nullopt);
  EXPECT_FALSE(doc->DoSave({}));
  ASSERT_EQ(prompts.file_requests.size(), 2u);
  EXPECT_EQ(std::filesystem::path(prompts.file_requests[0].name).filename(), "Untitled");
  EXPECT_EQ(prompts.file_requests[1].name, Path("first"));
  // Cancelled: nothing written, nothing listed, the name kept.
  EXPECT_EQ(windows.recent.back(), Path("first.vlm"));
  EXPECT_EQ(doc->PathName(), Path("first.vlm"));
  // A game from an SGF file is offered under its own name, and kept SGF.
  prompts.file_requests.clear();
  doc->SetPathName(Path("loaded.sgf"));
  prompts.QueueFile(Path("loaded.sgf"));
  ASSERT_TRUE(doc->DoSave({}));
  EXPECT_EQ(prompts.file_requests.at(0).name, Path("loaded.sgf"));
  EXPECT_EQ(ReadBytes(Path("loaded.sgf")).at(0), '(');
}

// The prompts start in the game's folder, else in the folder last chosen,
// else in the user's home; never in the program's own folder.
TEST_F(DocFilesTest, ThePromptStartsInTheGamesFolderElseTheLastOneElseHome) {
  ForgetPromptFolder();
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(PromptStartFolder("Untitled"), home);
  EXPECT_EQ(PromptStartFolder("/games/old/first.sgf"), "/games/old");
  StartGame(0, 0, 0);
  PlayMoves(1);
  prompts.QueueFile(Path("kept"));
  ASSERT_TRUE(doc->DoSave({}));
  EXPECT_EQ(std::filesystem::path(prompts.file_requests.at(0).name), std::filesystem::path(home) / "Untitled");
  EXPECT_EQ(PromptStartFolder("Untitled"), dir_.string());
  // Load of a game with no file: the last folder, the name left to type.
  std::string name;
  prompts.QueueFile(std::nullopt);
  EXPECT_FALSE(PromptDocFileName(name, IDS_OPEN_TITLE, true));
  EXPECT_EQ(prompts.file_requests.at(1).name, (dir_ / "").string());
  EXPECT_TRUE(prompts.file_requests.at(1).open);
  ForgetPromptFolder();
}

// Closing asks to keep a modified game: Cancel keeps it, No drops it, Yes
// saves it (naming an untitled game first) and closes only once saved.
TEST_F(DocFilesTest, TheSaveQuestionBeforeAModifiedGameGoes) {
  const struct {
    const char* what;
    bool modified;
    platform::Answer answer;
    std::vector<std::string> typed;  // for the Save As prompts, in turn; then a cancel
    bool closes;
    bool written;
  } cases[] = {
      {"unmodified", false, platform::Answer::Yes, {}, true, false},
      {"cancel", true, platform::Answer::Cancel, {}, false, false},
      {"no", true, platform::Answer::No, {}, true, false},
      {"yes, named", true, platform::Answer::Yes, {"kept"}, true, true},
      {"yes, prompt cancelled", true, platform::Answer::Yes, {}, false, false},
      // A name no format has: said so, and the prompt comes back for
      // another, so the way out goes on once one is given.
      {"yes, a name no format has, then cancelled", true, platform::Answer::Yes, {"kept.txt"}, false, false},
      {"yes, a name no format has, then a good one", true, platform::Answer::Yes, {"kept.txt", "kept"}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame(0, 0, 0);
    PlayMoves(2);
    doc->SetModified(c.modified);
    doc->SetPathName("");
    prompts.messages.clear();
    prompts.file_requests.clear();
    const bool prompted = c.answer == platform::Answer::Yes && c.modified;
    if (c.modified) prompts.QueueAnswer(c.answer);
    for (const std::string& name : c.typed) prompts.QueueFile(Path(name));
    if (prompted && !c.written) prompts.QueueFile(std::nullopt);
    EXPECT_EQ(doc->SaveModified(), c.closes);
    const std::vector<std::string> texts = Texts();
    if (c.modified) {
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts[0], "Save changes to Untitled?");
      EXPECT_EQ(prompts.messages[0].buttons, platform::MessageButtons::YesNoCancel);
    } else {
      EXPECT_TRUE(texts.empty());
    }
    const bool refused = !c.typed.empty() && c.typed[0] == "kept.txt";
    EXPECT_EQ(prompts.file_requests.size(), prompted ? (refused ? 2u : 1u) : 0u);
    if (refused) {
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_EQ(texts[1],
                Path("kept.txt") + ": a game is saved and loaded only as .vlm, .sgf or .sav. Choose another name.");
    }
    EXPECT_EQ(std::filesystem::exists(Path("kept.vlm")), c.written);
    EXPECT_FALSE(std::filesystem::exists(Path("kept.txt")));
    // Only a save makes the game unmodified.
    EXPECT_EQ(doc->IsModified(), c.modified && !c.written);
    if (c.written) {
      EXPECT_EQ(doc->PathName(), Path("kept.vlm"));
      GameFiles reader;
      ASSERT_TRUE(reader.doc->OpenFile(Path("kept.vlm")));
      EXPECT_EQ(reader.game->Moves().size(), 2u);
      std::filesystem::remove(Path("kept.vlm"));
    }
  }
  // A game with a file is saved there without a prompt.
  StartGame(0, 0, 0);
  PlayMoves(3);
  doc->SetPathName(Path("named.sgf"));
  doc->SetModified(true);
  prompts.file_requests.clear();
  prompts.QueueAnswer(platform::Answer::Yes);
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_TRUE(prompts.file_requests.empty());
  EXPECT_EQ(ReadBytes(Path("named.sgf")).at(0), '(');
}

// Save on a read-only file asks for another name, and the read-only file
// itself is never replaced, not even when chosen in the prompt.
TEST_F(DocFilesTest, SaveKeepsAReadOnlyFileAndAsksForAnotherName) {
  namespace fs = std::filesystem;
  const std::string path = SavedGame("kept.vlm");
  ASSERT_TRUE(doc->OpenFile(path));
  const std::vector<uint8_t> before = ReadBytes(path);
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  PlayMoves(1);
  prompts.QueueFile(Path("copy"));
  doc->OnSave();
  ASSERT_EQ(prompts.file_requests.size(), 1u);
  EXPECT_EQ(prompts.file_requests[0].name, Path("kept"));
  EXPECT_EQ(doc->PathName(), Path("copy.vlm"));
  EXPECT_NE(ReadBytes(Path("copy.vlm")), before);

  prompts.messages.clear();
  prompts.QueueFile(Path("kept"));
  EXPECT_FALSE(doc->DoSave({}));
  EXPECT_EQ(Texts(), std::vector<std::string>{path + " could not be written.\nThe file is read-only."});
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(doc->PathName(), Path("copy.vlm"));
}

// "No" to saving the changes, then a damaged file: the fresh game that
// replaces it holds nothing of the user's, so it is not modified.
TEST_F(DocFilesTest, AFailedOpenAfterNoToSavingLeavesAnUnmodifiedFreshGame) {
  StartGame(0, 0, 0);
  PlayMoves(2);
  doc->SetModified(true);
  const std::string bad = Path("bad.vlm");
  WriteBytes(bad, {0xFF, 0xFF, 1, 0});
  prompts.QueueAnswer(platform::Answer::No);
  EXPECT_FALSE(doc->OpenFile(bad));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Save changes to Untitled?", bad + " has a bad format."}));
  ExpectFreshGame();
  EXPECT_FALSE(doc->IsModified());
  // A file that is not there leaves the changed game, still unsaved.
  PlayMoves(1);
  doc->SetModified(true);
  prompts.QueueAnswer(platform::Answer::No);
  EXPECT_FALSE(doc->OpenFile(Path("missing.vlm")));
  EXPECT_EQ(game->Moves().size(), 1u);
  EXPECT_TRUE(doc->IsModified());
}

// After a load the pointer waits while the peer is to move; once the game
// has ended, while we are.
TEST_F(DocFilesTest, TheLoadedGamesPointerWaitsForThePeer) {
  FileWindows windows;
  doc->SetWindows(&windows);
  const std::string path = SavedGame("g.vlm");  // three moves: white to move
  ASSERT_TRUE(doc->OpenFile(path));
  game->Settings().m_nGameFlags |= GF_NETWORK;
  doc->NetGame()->m_nLastAck = 1;  // the peer has acknowledged
  windows.local = 1;
  ASSERT_TRUE(doc->OpenFile(path));
  windows.local = 2;
  ASSERT_TRUE(doc->OpenFile(path));
  engine.phase = PHASE_ENDED;
  const std::string ended = Path("ended.vlm");
  ASSERT_TRUE(doc->WriteFile(ended));
  ASSERT_TRUE(doc->OpenFile(ended));
  ASSERT_EQ(engine.phase, PHASE_ENDED);
  EXPECT_EQ(windows.cursors, (std::vector<bool>{false, true, false, true}));
}

}  // namespace

namespace {

// The fuzz targets start from these; a seed the readers refuse would only
// teach the fuzzer the refusals.
TEST_F(DocFilesTest, EveryFuzzSeedLoads) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(TEST_SOURCE_ROOT) + "/fuzz/corpus")) {
    // The sound reader's and the joseki library's seeds are no saved games
    // (the sound seeds have a test of their own).
    const auto folder = entry.path().parent_path().filename();
    if (!entry.is_regular_file() || folder == "wav" || folder == "joseki") continue;
    SCOPED_TRACE(entry.path().string());
    GameFiles f;
    EXPECT_TRUE(f.Load(ReadBytes(entry.path().string()), entry.path().filename().string()));
    ++seeds;
  }
  EXPECT_GE(seeds, 5);
}

}  // namespace
