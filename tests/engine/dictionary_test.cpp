// Move dictionary: a walk of a small hand-made tree with branches, a step
// back, the two swaps, an occupied point, and files kept in their folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "engine/position/Play.h"
#include "engine/console/Dictionary.h"
#include "engine/ground/sinks.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {
// The hooks in the engine take plain functions without a context argument, so the key script and
// the captured texts have to live at namespace scope. SetUp empties them for each test.
std::vector<int32_t> keys;
size_t next_key = 0;
// An exhausted script answers 0, meaning no key, so a walk that asks for more keys than planned is
// not left waiting.
int32_t scripted_key() { return next_key < keys.size() ? keys[next_key++] : 0; }
std::vector<std::string> alerts, debug;
void keep_alert(const char* text) { alerts.emplace_back(text); }
void keep_debug(const char* text) { debug.emplace_back(text); }

// Runs each test in a private temporary folder, because the dictionary reads "npelmo/" and writes
// its compiled files relative to the current directory. The process id in the name keeps parallel
// runs apart.
class Dictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    home_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("dictionary_" + std::to_string(getpid()));
    // Leftovers of a run that had the same process id would otherwise be read as compiled files of
    // this one.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "npelmo");
    std::filesystem::current_path(dir_);
    key_source = scripted_key;
    alert_listener = keep_alert;
    debug_listener = keep_debug;
    keys.clear();
    next_key = 0;
    alerts.clear();
    debug.clear();
  }
  void TearDown() override {
    key_source = nullptr;
    alert_listener = nullptr;
    debug_listener = nullptr;
    // The process has to leave the folder before it is deleted, or it would be left standing in a
    // directory that no longer exists.
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }
  static void write(const char* name, const char* text) { std::ofstream(std::string("npelmo/") + name) << text; }
  std::filesystem::path home_, dir_;
};

// Row comes first here, unlike pt, which takes the column first. The value depends on stride, so
// fresh_board must have set the size: on 9x9 the stride is 10 and rc(2, 4) is 24.
int32_t rc(int32_t row, int32_t column) { return row * stride + column; }

// The walk plays lines until a question (QA, QB), takes a key, and goes on at the label of the
// chosen answer. The two steps back go from the end to the second question and from there to the
// first. Only then does B lead through the swaps into the second file.
TEST_F(Dictionary, WalksBranchesStepsBackAndSwaps) {
  write("J.gox",
        "Velmora test dictionary\n"
        "B+ 4 4\n"
        "AA 3 3 aa\n"
        "AB 5 5 bb\n"
        "QB\n"
        "L: aa\n"
        "W+ 3 3\n"
        "1+ first note\n"
        "AA 6 6 cc\n"
        "QA\n"
        "L: cc\n"
        "B+ 4 4\n"
        "%: End of the dictionary\n"
        "L: bb\n"
        ">%\n"
        "><\n"
        "B+ 5 6\n"
        "O: side\n");
  write("side.gox", "side file\nW+ 2 7\n%: End of the dictionary\n");
  // A, A, a key after "coord already occupied", back at the end, back
  // again at the second question, then B, and Esc at the end.
  keys = {'A', 'A', 'x', '-', '-', 'B', KEY_ESC};
  move_dictionary();
  // Shows that no key was left over, so the walk asked at each expected place. Requests beyond the
  // script would not move next_key.
  EXPECT_EQ(next_key, keys.size());
  bool occupied = false;
  for (const auto& d : debug) occupied = occupied || d.find("coord already occupied") != std::string::npos;
  EXPECT_TRUE(occupied);
  EXPECT_EQ(BD[rc(4, 4)], BLACK);
  EXPECT_EQ(BD[rc(3, 3)], EMPTY) << "the step back started the board again";
  // The two swap lines together exchange the colours and turn rows into columns: black 5 6 becomes
  // white on row 6, column 5. The swaps stay in force in the file opened next.
  EXPECT_EQ(BD[rc(6, 5)], WHITE) << "B+ 5 6 under both swaps";
  EXPECT_EQ(BD[rc(7, 2)], BLACK) << "W+ 2 7 under both swaps, in the second file";
  // Three entries remain: (4, 4), (6, 5) and (7, 2). The stone on (3, 3) went with the step back,
  // and the occupied point never became an entry.
  EXPECT_EQ(game_moves[0], 3);
  EXPECT_EQ(dictionary_labels[rc(6, 5)], '#');
}

TEST_F(Dictionary, FileNamesStayInTheFolder) {
  for (const char* name : {"../J", "sub/J", "sub\\J", ".."}) EXPECT_FALSE(dictionary_name_allowed(name)) << name;
  EXPECT_TRUE(dictionary_name_allowed("J2"));
  write("J.gox", "header\nB+ 1 1\nO: ../outside\nW+ 2 2\n");
  // The target of the refused name really exists one folder up. A walk that followed the name
  // would therefore put a stone on (5, 5), and a missing file cannot explain the empty point.
  std::ofstream("outside.gox") << "x\nW+ 5 5\n";
  move_dictionary();
  EXPECT_EQ(BD[rc(1, 1)], BLACK);
  EXPECT_EQ(BD[rc(5, 5)], EMPTY);
  // The refused file ends the walk: the line after it is not played either.
  EXPECT_EQ(BD[rc(2, 2)], EMPTY);
  EXPECT_FALSE(alerts.empty());
}

// A file that opens itself: the walk follows it until its count of files
// (1000 a walk) runs out, then ends. The first of the 1000 passes through
// the file plays its stone; each of the 999 after it finds the point taken.
TEST_F(Dictionary, AFileThatOpensItselfEndsTheWalk) {
  write("J.gox", "header\nB+ 1 1\nO: J\n");
  move_dictionary();
  EXPECT_EQ(std::count(debug.begin(), debug.end(), "coord already occupied\n"), 999);
  EXPECT_EQ(BD[rc(1, 1)], BLACK);
  // A stone refused on an occupied point leaves no entry in the record, so the 999 repeats do not
  // make it grow.
  EXPECT_EQ(game_moves[0], 1);
  EXPECT_EQ(alerts, std::vector<std::string>{"unknown commands not reported see xref 04218"});
}

// Returns the whole file byte for byte. A file that cannot be opened gives an empty string.
std::string slurp(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A root with two lines, one of them a second question; compile mode walks
// all of them without a key.
void write_small_tree() {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // walk opens the file.
  std::ofstream("npelmo/J.gox") << "tree\n"
                                   "B+ 2 4\n"
                                   "AA 5 6 aa\n"
                                   "AB 7 7 bb\n"
                                   "QB\n"
                                   "L: aa\n"
                                   "W+ 5 6\n"
                                   "1+ the near approach\n"
                                   "AA 3 3 cc\n"
                                   "QA\n"
                                   "L: cc\n"
                                   "B: 3 3\n"
                                   "%: End of the dictionary\n"
                                   "L: bb\n"
                                   "W+ 7 7\n"
                                   "2- the far one\n"
                                   "%: End of the dictionary\n";
}

TEST_F(Dictionary, CompilesEveryLineAndLooksPositionsUp) {
  write_small_tree();
  // The mode is a global flag that stays set after the walk. It has to go back to 0, or the next
  // walk would again take no keys.
  dictionary_compile_mode = 1;
  move_dictionary();
  dictionary_compile_mode = 0;
  EXPECT_EQ(next_key, 0u) << "compile mode takes no keys";
  // Row 2 column 4 is "DB"; records in walk order, each step once.
  EXPECT_EQ(slurp("mirel.dat"),
            "21DB\nAFEBGG\n"
            "11DB2FE\nACC\n"
            "21DB1CC2FE\n\n"
            "11DB2GG\n\n"
            "END *****************************\n");
  // Here the stones stand in the order they were played, with the notes below their step. Record
  // three has 2FE before 1CC, while "mirel.dat" lists 1CC first. Records of both files share their
  // numbers, which the lookup relies on.
  EXPECT_EQ(slurp("mirseq.dat"),
            "$1DB\n"
            "$1DB2FE\n1:the near approach\n"
            "$1DB2FE1CC\n"
            "$1DB2GG\n2:the far one\n"
            "END *****************************\n");
  bool done = false;
  for (const auto& a : alerts) done = done || a == "all done";
  EXPECT_TRUE(done);

  struct lookup_case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> stones;  // point, colour
    int32_t to_move, record, follow_up, follow_colour, colours_swapped;
  };
  // The record is the position's place in "mirel.dat", counted from 0, or -1 for no match. The
  // follow-up is turned back to the board asked about: with the stone on (4, 2) the answer (5, 6)
  // comes out as (6, 5). With both colours exchanged, its colour changes too.
  const std::vector<lookup_case> cases = {
      {"as compiled", {{rc(2, 4), BLACK}}, WHITE, 0, rc(5, 6), WHITE, 0},
      {"rows and columns exchanged", {{rc(4, 2), BLACK}}, WHITE, 0, rc(6, 5), WHITE, 0},
      {"colours exchanged", {{rc(2, 4), WHITE}}, BLACK, 0, rc(5, 6), BLACK, 1},
      {"a deeper step", {{rc(2, 4), BLACK}, {rc(5, 6), WHITE}}, BLACK, 1, rc(3, 3), BLACK, 0},
      {"a leaf has no follow-up", {{rc(2, 4), BLACK}, {rc(7, 7), WHITE}}, BLACK, 3, 0, 0, 0},
      {"the wrong side to move", {{rc(2, 4), BLACK}}, BLACK, -1, 0, 0, 0},
      {"a stone more", {{rc(2, 4), BLACK}, {rc(9, 9), WHITE}}, WHITE, -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    fresh_board(9);
    for (const auto& [p, colour] : c.stones) play_game_move(colour, p);
    // Cleared before each lookup, so an answer left by the case before cannot pass for this one's.
    dictionary_follow_up = dictionary_follow_up_colour = 0;
    EXPECT_EQ(dictionary_lookup(c.to_move), c.record) << c.what;
    EXPECT_EQ(dictionary_follow_up, c.follow_up) << c.what;
    if (c.follow_up) {
      EXPECT_EQ(dictionary_follow_up_colour, c.follow_colour) << c.what;
    }
    EXPECT_EQ(dictionary_hit_colours_swapped, c.colours_swapped) << c.what;
  }
}

TEST_F(Dictionary, CompileStopsBelowEightStones) {
  std::string tree = "deep\n";
  // Nine stones go down column 1, black on odd rows and white on even ones, which is one more than
  // the compile follows. The question behind them would lead to black on (9, 9), written "1II".
  for (int32_t i = 1; i <= 9; ++i) tree += std::string(i % 2 ? "B+ " : "W+ ") + std::to_string(i) + " 1\n";
  tree += "AA 9 9 zz\nQA\nL: zz\nB+ 9 9\n%: End of the dictionary\n";
  std::ofstream("npelmo/J.gox") << tree;
  dictionary_compile_mode = 1;
  move_dictionary();
  dictionary_compile_mode = 0;
  EXPECT_EQ(slurp("mirseq.dat").find("1II"), std::string::npos) << "the line past eight stones is not walked";
  EXPECT_EQ(BD[rc(9, 9)], EMPTY);
}

TEST_F(Dictionary, CompileStopsBeforeTheReadLimit) {
  // Two lines through one file of long notes: the second would pass the
  // limit "mirseq.dat" is read back with.
  std::ofstream("npelmo/J.gox") << "root\nAA 1 1 aa\nAB 2 2 aa\nQB\nL: aa\nO: notes\n";
  std::string notes = "notes\nB+ 5 5\n";
  // Each note line has 3 + 240 + 1 = 244 bytes, so the file holds 3279 of them. Both answers of
  // the root lead to label aa and so through the same file, which doubles the output.
  const std::string line = "1+ " + std::string(240, 'n') + "\n";
  while (notes.size() < 800000) notes += line;
  notes += "%: End of the dictionary\n";
  std::ofstream("npelmo/notes.gox") << notes;
  dictionary_compile_mode = 1;
  move_dictionary();
  dictionary_compile_mode = 0;
  bool full = false;
  for (const auto& a : alerts) full = full || a == "the compiled files are full";
  EXPECT_TRUE(full);
  const std::string seq = slurp("mirseq.dat");
  EXPECT_LE(seq.size(), static_cast<size_t>(MIRSEQ_LIMIT));
  // Stopping early must still leave room for the END line within the limit, because the load below
  // refuses a file without it.
  const std::string end = "END *****************************\n";
  ASSERT_GE(seq.size(), end.size());
  EXPECT_EQ(seq.substr(seq.size() - end.size()), end);
  EXPECT_EQ(dictionary_load(), 1);
}

TEST_F(Dictionary, HostileCompiledRecordsAreSkipped) {
  fresh_board(9);
  play_game_move(BLACK, rc(2, 4));
  // The board holds black on DB with white to move, which a sound record "21DB" would match. The
  // first five texts each break one part of a record and must be passed over without a hit.
  const char* hostile[] = {
      "21D\n\n",            // a stone cut short
      "29DB\n\n",           // no such colour
      "21ZB\n\n",           // a column beyond any board
      "21DB1DB1DB\n\n",     // the count differs
      "\n\n",                // no colour to move
      "21DB\n",            // no branch line: still read, one record
  };
  const std::string end = "END *****************************\n";
  std::ofstream("mirseq.dat") << "no records at all\n" + end;
  for (const char* text : hostile) {
    std::ofstream("mirel.dat", std::ios::binary) << text + end;
    // Forces the next lookup to read the file just written. Without it the records already in
    // memory would answer.
    dictionary_loaded = 0;
    const int32_t r = dictionary_lookup(WHITE);
    if (std::string(text) == "21DB\n") {
      EXPECT_EQ(r, 0);
      // The hit itself stands, but "mirseq.dat" has no record to go with it, so there is no move
      // to suggest.
      EXPECT_EQ(dictionary_follow_up, 0) << "no sequence record 0";
    } else {
      EXPECT_EQ(r, -1) << text;
    }
  }
  // Indexes below zero and far past the last record both answer -1.
  EXPECT_EQ(dictionary_find_seq(-1), -1);
  EXPECT_EQ(dictionary_find_seq(1 << 30), -1);
}

TEST_F(Dictionary, CompiledFilesAreReadWithinTheirLimits) {
  // The smallest pair that still loads: one short record in each file and the END line behind it.
  std::ofstream("mirel.dat") << "1\nEND *****************************\n";
  std::ofstream("mirseq.dat") << "$\nEND *****************************\n";
  EXPECT_EQ(dictionary_load(), 1);
  std::ofstream("mirel.dat") << std::string(MIREL_LIMIT + 1, 'x');
  EXPECT_EQ(dictionary_load(), 0);
  // A refused load leaves the data empty, so nothing of the pair loaded just before can still be
  // looked up.
  EXPECT_TRUE(mirel_data.empty());
}
// A compile whose writes fail part way (the disc full after 10 bytes) keeps
// both old files byte for byte, names the file that failed and does not say
// "all done"; nothing is left beside them.
TEST_F(Dictionary, AFailedCompileKeepsTheOldFilesAndSaysSo) {
  write_small_tree();
  const std::string old_mirel = "1\nEND *****************************\n";
  const std::string old_mirseq = "$\nEND *****************************\n";
  // The old files are written before the limit applies, since each is longer than 10 bytes.
  std::ofstream("mirel.dat", std::ios::binary) << old_mirel;
  std::ofstream("mirseq.dat", std::ios::binary) << old_mirseq;
  dictionary_compile_mode = 1;
  {
    // The block keeps the limit to the compile alone.
    test_support::FileSizeLimit limit(10);
    move_dictionary();
  }
  dictionary_compile_mode = 0;
  EXPECT_EQ(slurp("mirel.dat"), old_mirel);
  EXPECT_EQ(slurp("mirseq.dat"), old_mirseq);
  bool done = false, named = false;
  for (const auto& a : alerts) {
    done = done || a == "all done";
    // Either file may be the one that fails first, so both names count. Searching backwards from
    // position 0 only matches at the start of the text.
    named = named || a.rfind("mirel.dat could not be written", 0) == 0 || a.rfind("mirseq.dat could not be written", 0) == 0;
  }
  EXPECT_FALSE(done);
  EXPECT_TRUE(named);
  size_t files = 0;
  // The iterator does not go into "npelmo", and that folder is no regular file, so the two
  // compiled files are the whole count.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 2u) << "no new file left beside the old ones";
}

// The compile writes the END line last: a file without it is cut short and
// is refused whole, whichever of the two it is.
TEST_F(Dictionary, TheLoadRefusesACompiledFileWithoutItsEndLine) {
  write_small_tree();
  dictionary_compile_mode = 1;
  move_dictionary();
  dictionary_compile_mode = 0;
  const std::string mirel = slurp("mirel.dat"), mirseq = slurp("mirseq.dat");
  // The uncut pair has to load first. Otherwise the refusals below could have some other cause
  // than the cut.
  ASSERT_EQ(dictionary_load(), 1);
  const std::string end = "END *****************************\n";
  // Guards the subtraction below: the sizes are unsigned, and a shorter file would wrap round to a
  // huge length.
  ASSERT_GT(mirel.size(), end.size());
  struct cut {
    const char* what;
    std::string mirel, mirseq;
  };
  // Each case damages one file and keeps its partner whole. Ten bytes of "mirel.dat" end inside
  // the first branch line, at "AFEBG". Dropping the last 5 bytes leaves an END line that has begun
  // but is not complete.
  const std::vector<cut> cuts = {
      {"mirel.dat without its END line", mirel.substr(0, mirel.size() - end.size()), mirseq},
      {"mirseq.dat without its END line", mirel, mirseq.substr(0, mirseq.size() - end.size())},
      {"mirel.dat cut after 10 bytes", mirel.substr(0, 10), mirseq},
      {"mirel.dat cut inside its END line", mirel.substr(0, mirel.size() - 5), mirseq},
      {"an empty mirseq.dat", mirel, ""},
  };
  for (const auto& c : cuts) {
    std::ofstream("mirel.dat", std::ios::binary | std::ios::trunc) << c.mirel;
    std::ofstream("mirseq.dat", std::ios::binary | std::ios::trunc) << c.mirseq;
    EXPECT_EQ(dictionary_load(), 0) << c.what;
    EXPECT_EQ(dictionary_loaded, 0) << c.what;
    // Both buffers must be empty although one file was whole, because the records of the two
    // belong together by number.
    EXPECT_TRUE(mirel_data.empty() && mirseq_data.empty()) << c.what;
  }
  fresh_board(9);
  play_game_move(BLACK, rc(2, 4));
  // The same position is record 0 when the pair is whole.
  EXPECT_EQ(dictionary_lookup(WHITE), -1) << "a lookup on a cut file finds nothing";
}
}  // namespace
