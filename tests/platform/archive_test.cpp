// The byte archive: words, string prefixes, lines, and the whole-file read
// and replacing write.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/archive.h"
#include "tests/support/open_file_limit.h"

namespace fs = std::filesystem;
using platform::Archive;
using platform::ArchiveError;

namespace {

// Passes bytes through archives held in memory and through files in a scratch directory, then
// checks what comes out and what is refused. Values written to a storing archive are taken from
// Bytes() and handed to a loading one, which ties both directions to one layout. Reads consume the
// bytes in order and throw ArchiveError on bad input, while the file functions report failure by
// their return value. The file tests start with an empty directory, so counting its entries shows
// whether a stray file was left.
Archive Loading(std::vector<uint8_t> b) { return Archive::ForLoading(std::move(b), "x"); }

TEST(Archive, WordsAreLittleEndian) {
  Archive out = Archive::ForStoring("x");
  out.WriteByte(0x12);
  out.WriteWord(0x3456);
  out.WriteDword(0x789ABCDE);
  EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78}));
  Archive in = Loading(out.Bytes());
  EXPECT_EQ(in.ReadByte(), 0x12);
  EXPECT_EQ(in.ReadWord(), 0x3456);
  EXPECT_EQ(in.ReadDword(), 0x789ABCDEu);
  // The reads above took 1 + 2 + 4 = 7 bytes, the whole archive, so one more must throw.
  EXPECT_THROW(in.ReadByte(), ArchiveError);
}

// A length below 255 is one byte; up to 0xFFFD it is 0xFF and a word; above that it is 0xFF,
// 0xFFFF and a dword. 0xFFFE cannot be stored as a word because that word marks wide characters.
// 70000 is 0x00011170, hence 70 11 01 00 after the three 0xFF bytes.
TEST(Archive, StringPrefixesByLength) {
  const struct {
    size_t len;
    std::vector<uint8_t> prefix;
  } cases[] = {
      {0, {0}},
      {254, {254}},
      {255, {0xFF, 0xFF, 0}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.len);
    const std::string s(c.len, 'q');
    Archive out = Archive::ForStoring("x");
    out.WriteCString(s);
    ASSERT_EQ(out.Bytes().size(), c.prefix.size() + c.len);
    EXPECT_EQ(std::vector<uint8_t>(out.Bytes().begin(), out.Bytes().begin() + static_cast<ptrdiff_t>(c.prefix.size())),
              c.prefix);
    Archive in = Loading(out.Bytes());
    EXPECT_EQ(in.ReadCString(100000), s);
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(Archive, StringLengthsAreCheckedBeforeUse) {
  // A length beyond the bytes left, beyond the caller's bound, and the
  // wide-character marker: each refused, nothing read.
  const std::vector<std::vector<uint8_t>> bad = {
      {5, 'a', 'b'},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
      {0xFF, 0xFE, 0xFF, 'a', 0},
  };
  // The length 5 is within the bound here, so only the two bytes left can refuse it.
  for (const auto& b : bad) EXPECT_THROW(Loading(b).ReadCString(1 << 20), ArchiveError);
  // All three characters are present, so only the caller's bound of 2 can refuse this one.
  EXPECT_THROW(Loading({3, 'a', 'b', 'c'}).ReadCString(2), ArchiveError);
}

// Both CR LF and a bare LF end a line, an empty line is still a line, and the last one needs no
// end.
TEST(Archive, LinesWithoutTheirEnds) {
  const std::string text = "one\r\ntwo\n\nlast";
  Archive in = Loading(std::vector<uint8_t>(text.begin(), text.end()));
  std::vector<std::string> lines;
  std::string line;
  while (in.ReadLine(line, 100)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "last"}));
  // Ten characters without a line end against a limit of 9: the read throws instead of returning a
  // shortened line.
  Archive longer = Loading(std::vector<uint8_t>(10, 'x'));
  EXPECT_THROW(longer.ReadLine(line, 9), ArchiveError);
}

TEST(Archive, ExtensionsIgnoreCase) {
  EXPECT_TRUE(Archive::ForStoring("/a/b/Game.VLM").HasExtension(".vlm"));
  EXPECT_FALSE(Archive::ForStoring("/a/b/game.vlmx").HasExtension(".vlm"));
  // A name shorter than the extension must not be compared from before its own start.
  EXPECT_FALSE(Archive::ForStoring("lm").HasExtension(".vlm"));
}

class ArchiveFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("archive_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

TEST_F(ArchiveFiles, ReplacingWriteLeavesOnlyTheNewFile) {
  const fs::path file = dir_ / "g.vlm";
  // The temporary stream closes at the end of this statement, so the old contents are on disk
  // before the replacement.
  std::ofstream(file) << "old contents";
  const std::vector<uint8_t> bytes = {'n', 'e', 'w'};
  ASSERT_TRUE(platform::WriteFileReplacing(file.string(), bytes));
  EXPECT_EQ(Read(file), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

TEST_F(ArchiveFiles, AFailedWriteLeavesTheOldFile) {
  const fs::path file = dir_ / "g.vlm";
  std::ofstream(file) << "old";
  EXPECT_FALSE(platform::WriteFileReplacing((dir_ / "missing" / "g.vlm").string(), std::vector<uint8_t>{1}));
  // No new file can be made beside it: the write fails even for root.
  {
    // The limit ends with this block, since Read below has to open the file again.
    test_support::OpenFileLimit no_files;
    EXPECT_FALSE(platform::WriteFileReplacing(file.string(), std::vector<uint8_t>{1}));
  }
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

TEST_F(ArchiveFiles, WholeFileReadWithALimit) {
  const fs::path file = dir_ / "g.sgf";
  std::ofstream(file) << "12345";
  std::vector<uint8_t> out;
  EXPECT_EQ(platform::ReadWholeFile(file.string(), out, 5), platform::ReadFileResult::Ok);
  EXPECT_EQ(out.size(), 5u);
  // The limit is inclusive: 5 bytes pass with 5 and fail with 4. The refusal also empties out,
  // which still held the bytes of the previous read.
  EXPECT_EQ(platform::ReadWholeFile(file.string(), out, 4), platform::ReadFileResult::TooLarge);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(platform::ReadWholeFile((dir_ / "none").string(), out, 4), platform::ReadFileResult::CannotOpen);
}

}  // namespace
