// Move dictionary: a walk of a small hand-made tree with branches, a step
// back, the two swaps, an occupied point, and files kept in their folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/console/Dictionary.h"
#include "engine/sinks.h"
#include "tests/engine/engine_fixture.h"

namespace {
std::vector<int32_t> keys;
size_t next_key = 0;
int32_t scripted_key() { return next_key < keys.size() ? keys[next_key++] : 0; }
std::vector<std::string> alerts, debug;
void keep_alert(const char* text) { alerts.emplace_back(text); }
void keep_debug(const char* text) { debug.emplace_back(text); }

class Dictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    home_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("dictionary_" + std::to_string(getpid()));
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
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }
  static void write(const char* name, const char* text) { std::ofstream(std::string("npelmo/") + name) << text; }
  std::filesystem::path home_, dir_;
};

int32_t rc(int32_t row, int32_t column) { return row * stride + column; }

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
  EXPECT_EQ(next_key, keys.size());
  bool occupied = false;
  for (const auto& d : debug) occupied = occupied || d.find("coord already occupied") != std::string::npos;
  EXPECT_TRUE(occupied);
  EXPECT_EQ(BD[rc(4, 4)], BLACK);
  EXPECT_EQ(BD[rc(3, 3)], EMPTY) << "the step back started the board again";
  EXPECT_EQ(BD[rc(6, 5)], WHITE) << "B+ 5 6 under both swaps";
  EXPECT_EQ(BD[rc(7, 2)], BLACK) << "W+ 2 7 under both swaps, in the second file";
  EXPECT_EQ(game_moves[0], 3);
  EXPECT_EQ(dictionary_labels[rc(6, 5)], '#');
}

TEST_F(Dictionary, FileNamesStayInTheFolder) {
  for (const char* name : {"../J", "sub/J", "sub\\J", ".."}) EXPECT_FALSE(dictionary_name_allowed(name)) << name;
  EXPECT_TRUE(dictionary_name_allowed("J2"));
  write("J.gox", "header\nB+ 1 1\nO: ../outside\nW+ 2 2\n");
  std::ofstream("outside.gox") << "x\nW+ 5 5\n";
  move_dictionary();
  EXPECT_EQ(BD[rc(1, 1)], BLACK);
  EXPECT_EQ(BD[rc(5, 5)], EMPTY);
  EXPECT_EQ(BD[rc(2, 2)], EMPTY);
  EXPECT_FALSE(alerts.empty());
}

TEST_F(Dictionary, AFileThatOpensItselfEndsTheWalk) {
  write("J.gox", "header\nO: J\n");
  move_dictionary();
  SUCCEED();
}

TEST_F(Dictionary, CompiledFilesAreReadWithinTheirLimits) {
  std::ofstream("mirel.dat") << "1\nEND *****************************\n";
  std::ofstream("mirseq.dat") << "$\nEND *****************************\n";
  EXPECT_EQ(dictionary_load(), 1);
  std::ofstream("mirel.dat") << std::string(MIREL_LIMIT + 1, 'x');
  EXPECT_EQ(dictionary_load(), 0);
  EXPECT_TRUE(mirel_data.empty());
}
}  // namespace
