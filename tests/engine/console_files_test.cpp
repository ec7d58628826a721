// Console game and position files: a round trip, the remembered name, the
// numbered names, and hostile files refused with the board unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "engine/position/Play.h"
#include "engine/console/Files.h"
#include "engine/ground/options.h"
#include "engine/ground/sinks.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {
// Replies queued for the console prompts. Each prompt takes one off the front, so a test lists
// them in the order the engine will ask.
std::vector<std::string> answers;  // console lines, first first
// Matches the signature of line_source. With no reply queued the buffer keeps whatever the caller
// put in it; a reply longer than size - 1 characters is cut, and the buffer still ends in a null.
void answer_line(char* buffer, int32_t size) {
  if (answers.empty()) return;
  std::snprintf(buffer, static_cast<size_t>(size), "%s", answers.front().c_str());
  answers.erase(answers.begin());
}

// Runs each test inside its own scratch folder, because the console code opens relative names such
// as games/round.G9 and prevgame.dat.
class ConsoleFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    // Saved before the change of folder below, since TearDown needs it to get back.
    home_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("console_files_" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would otherwise bring old files into
    // the test.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "games");
    std::filesystem::current_path(dir_);
    line_source = answer_line;
    answers.clear();
    file_format_version = 3;
  }
  void TearDown() override {
    line_source = nullptr;
    // Step out of the scratch folder before deleting it, so the process is not left in a folder
    // that no longer exists.
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path home_, dir_;
};

int32_t pt(int32_t x, int32_t y) { return y * stride + x; }

// Makes five record entries but only four stones, as the fourth entry has point 0 and puts nothing
// on the board.
void play_a_few() {
  play_game_move(BLACK, pt(3, 3));
  play_game_move(WHITE, pt(7, 7));
  play_game_move(BLACK, pt(3, 7));
  play_game_move(WHITE, 0);
  play_game_move(BLACK, pt(5, 5));
}

TEST_F(ConsoleFiles, Version3RoundTripKeepsFirstMoveEntriesAndPosition) {
  play_a_few();
  first_move = 3;  // two set-up entries
  // game_moves[0] holds the number of entries, so six values cover the count and five points,
  // while the colours start at index 1.
  const std::vector<int32_t> moves(game_moves, game_moves + 6), colours(game_colours + 1, game_colours + 6);
  answers = {"round"};
  save_game();
  ASSERT_TRUE(std::filesystem::exists("games/round.G9"));
  // Comes after the save, so the file is unaffected. The board taken here, not the final one, is
  // what loading must show.
  goto_move(1);
  const std::vector<uint8_t> want(BD, BD + BOARD_CELLS);
  fresh_board(9);
  answers = {"round"};
  load_game();
  EXPECT_EQ(first_move, 3);
  EXPECT_EQ(std::vector<int32_t>(game_moves, game_moves + 6), moves);
  EXPECT_EQ(std::vector<int32_t>(game_colours + 1, game_colours + 6), colours);
  EXPECT_EQ(std::vector<uint8_t>(BD, BD + BOARD_CELLS), want);
}

TEST_F(ConsoleFiles, EmptyNameTakesThePreviousGame) {
  play_a_few();
  answers = {"first"};
  save_game();
  // This load by name goes before the empty answer, so there is a previous game for it to fall
  // back on.
  answers = {"first"};
  load_game();
  fresh_board(9);
  answers = {""};
  load_game();
  EXPECT_EQ(game_moves[0], 5);
  std::ifstream prev("prevgame.dat");
  std::string name;
  std::getline(prev, name);
  EXPECT_EQ(name, "first");
}

TEST_F(ConsoleFiles, NextGameNameRaisesTheCounter) {
  std::snprintf(who_pc, sizeof who_pc, "%s", "M PC");
  { std::ofstream("lastgame.dat") << "M_000041"; }
  next_game_name();
  // The name in memory carries a backslash folder and an extension; lastgame.dat gets only the
  // bare name, with the number raised from 41 to 42.
  EXPECT_STREQ(game_file_name, "games\\M_000042.go");
  std::ifstream in("lastgame.dat");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "M_000042");
}

// Low byte first: 399 is 0x018F and becomes the bytes 8F 01. Only values from 0 to 65535 fit.
std::string le16(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// One record entry is three bytes, the point in two and then the colour.
std::string entry(int p, int c) { return le16(p) + static_cast<char>(c); }

TEST_F(ConsoleFiles, HostileFilesAreRefusedWithTheBoardUnchanged) {
  play_a_few();
  const std::vector<uint8_t> board(BD, BD + BOARD_CELLS);
  // Copies the whole array, not just the entries in use, so a refused file that wrote beyond the
  // current count would show too.
  const std::vector<int32_t> record(game_moves, game_moves + GAME_RECORD_SIZE);
  std::string frame_cells(BOARD_CELLS, '\0');
  // Cell codes in the file differ from BD: 3 stands for the frame, and stones on the board are
  // left out as 0, giving a valid empty position to spoil.
  for (int p = 0; p < BOARD_CELLS; ++p) frame_cells[p] = static_cast<char>(BD[p] == OFFBOARD ? 3 : 0);
  std::string stone_on_frame = frame_cells;
  stone_on_frame[0] = 1;
  std::string frame_inside = frame_cells;
  frame_inside[pt(5, 5)] = 3;
  // The zero is added as a char because a "\0" literal would append nothing.
  const std::string one = le16(1) + le16(1) + '\0';  // first move 1, one entry
  // Each case breaks one rule of its format. The 399-entry case carries all 1197 bytes its count
  // calls for, so it is not merely a short file.
  struct hostile {
    const char* what;
    std::string bytes;
    int version;  // 0: a position file
  } cases[] = {
      {"399 entries", le16(1) + le16(399) + '\0' + std::string(399 * 3, '\1'), 3},
      {"entry on the frame", one + entry(pt(10, 1), 1), 3},
      {"entry past the cells", one + entry(5000, 1), 3},
      {"colour 3", one + entry(pt(1, 1), 3), 3},
      {"entries end early", le16(1) + le16(2) + '\0' + entry(pt(1, 1), 1), 3},
      {"no count", le16(1), 3},
      {"first move 0", le16(0) + le16(1) + '\0' + entry(pt(1, 1), 1), 3},
      {"version 1 short", std::string(420, '\0'), 1},
      {"version 1 stone on the frame", stone_on_frame + le16(0) + '\0', 1},
      {"position short", frame_cells.substr(0, 400), 0},
      {"position frame inside", frame_inside, 0},
      {"position cell 4", [&] {
         std::string b = frame_cells;
         b[pt(2, 2)] = 4;
         return b;
       }(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both loaders return the reason for a refusal, and an empty string means the file was
    // accepted.
    const std::string why = c.version ? load_game_bytes(c.bytes, c.version) : load_position_bytes(c.bytes);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(std::vector<uint8_t>(BD, BD + BOARD_CELLS), board);
    EXPECT_EQ(std::vector<int32_t>(game_moves, game_moves + GAME_RECORD_SIZE), record);
  }
  // A refused file through the console key: reported, nothing else.
  { std::ofstream("games/bad.G9", std::ios::binary) << le16(1) + le16(399); }
  // Leads to games/bad.G9, written just above, which ends right after its count of 399.
  answers = {"bad"};
  load_game();
  EXPECT_EQ(std::vector<uint8_t>(BD, BD + BOARD_CELLS), board);
}

TEST_F(ConsoleFiles, PositionFileStonesBecomeSetUpEntries) {
  play_a_few();
  answers = {"pos"};
  save_position();
  const std::vector<uint8_t> board(BD, BD + BOARD_CELLS);
  fresh_board(9);
  // No console answer is queued for the load, so the name is set here. Despite the capitals and
  // the backslash it must lead to the file saved under games.
  std::snprintf(game_file_name, sizeof game_file_name, "GAMES\\pos");
  load_position(1);
  EXPECT_EQ(std::vector<uint8_t>(BD, BD + BOARD_CELLS), board);
  // Four stones give four entries; the entry with point 0 leaves no trace in a position.
  // first_move is then 5, one past the set-up entries.
  EXPECT_EQ(game_moves[0], 4);
  EXPECT_EQ(first_move, 5);
}
std::vector<std::string> file_alerts;
void keep_file_alert(const char* text) { file_alerts.emplace_back(text); }

// The looked-at white move stops the search when three of its neighbours are black or off the
// board and the fourth is empty. At (5,1) that is two stones plus the edge. In the atari case
// Black's (5,4) has its last liberty at (5,5), so White's move there captures and does not count.
TEST_F(ConsoleFiles, SurroundedMoveStopsOnlyInsideColourOne) {
  struct surrounded {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> moves;  // colour, point; the last is the move looked at
    int32_t stops;
  };
  const std::vector<surrounded> cases = {
      {"three black sides", {{BLACK, pt(4, 5)}, {BLACK, pt(6, 5)}, {BLACK, pt(5, 4)}, {WHITE, pt(5, 5)}}, 1},
      {"the edge counts", {{BLACK, pt(4, 1)}, {BLACK, pt(6, 1)}, {WHITE, pt(5, 1)}}, 1},
      {"a white neighbour",
       {{BLACK, pt(4, 5)}, {BLACK, pt(6, 5)}, {BLACK, pt(5, 4)}, {WHITE, pt(5, 6)}, {WHITE, pt(5, 5)}},
       0},
      {"two sides only", {{BLACK, pt(4, 5)}, {BLACK, pt(6, 5)}, {WHITE, pt(5, 5)}}, 0},
      {"a black stone in atari before it",
       {{WHITE, pt(4, 4)}, {WHITE, pt(6, 4)}, {WHITE, pt(5, 3)}, {BLACK, pt(5, 4)}, {BLACK, pt(4, 5)},
        {BLACK, pt(6, 5)}, {BLACK, pt(5, 6)}, {WHITE, pt(5, 5)}},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_board(9);
    for (const auto& [colour, p] : c.moves) ASSERT_EQ(play_game_move(colour, p), 1);
    // No case plays at (1,1), so a cursor that moved without a stop would be noticed.
    cursor_point = pt(1, 1);
    const std::vector<uint8_t> board(BD, BD + BOARD_CELLS);
    const int32_t number = movenumber;
    EXPECT_EQ(jump_to_surrounded_move(), c.stops);
    // The search may move the cursor only; the board and the move number must come back as they
    // were.
    EXPECT_EQ(std::vector<uint8_t>(BD, BD + BOARD_CELLS), board);
    EXPECT_EQ(movenumber, number);
    EXPECT_EQ(cursor_point, c.stops ? c.moves.back().second : pt(1, 1));
  }
}

TEST_F(ConsoleFiles, CommentListEntriesAndAFaultyEnd) {
  auto slurp = [] {
    std::ifstream in(comment_list_file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  file_alerts.clear();
  alert_listener = keep_file_alert;
  play_a_few();
  std::snprintf(game_file_name, sizeof game_file_name, "GAMES\\pro41.go");
  // The \x02 escape ends at the S, which is not a hex digit; a following character from 0-9 or a-f
  // would be swallowed into it.
  const std::string marker = "/*\x02SS!!1*/";
  EXPECT_EQ(append_comment_list_entry("Diff here\nsecond line"), 1);
  ASSERT_FALSE(file_alerts.empty());
  EXPECT_EQ(file_alerts.back(), "File [comment.lst] does not exist, will create it.");
  // The first line of the text serves as the heading and appears again in the text itself. The
  // loadgame line drops folder and extension from the name and adds the current move number, 5.
  const std::string entry = "Diff here\nloadgame pro41 5\ntext\nDiff here\nsecond line\n" + marker;
  // A newly created list starts with two menu entries, each closed by the marker, before the first
  // real entry.
  EXPECT_EQ(slurp(), marker + "**** RELOAD MAIN MENU\nbatch batch.lst\n" + marker +
                         "**** RELOAD THIS (COMMENT-list) MENU\nbatch comment.lst\n" + marker + entry);
  const std::string once = slurp();
  EXPECT_EQ(append_comment_list_entry("Diff here\nsecond line\n"), 1);
  EXPECT_EQ(slurp(), once + entry) << "a text ending in a line end gets no other";
  // The extra byte means the file no longer ends in the marker, so the next append must return 0
  // and write nothing.
  std::ofstream(comment_list_file, std::ios::app) << '\3';
  const std::string faulty = slurp();
  EXPECT_EQ(append_comment_list_entry("more"), 0);
  EXPECT_EQ(slurp(), faulty);
  alert_listener = nullptr;
}
// Each console writer under a write that fails part way (the disc full
// after a few bytes): the old file stays byte for byte, the alert names it,
// and no new file is left beside it.
TEST_F(ConsoleFiles, AFailedWriteKeepsTheOldFileAndSaysSo) {
  auto slurp = [](const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  struct writer {
    const char* what;
    const char* file;
    std::string old;
    rlim_t limit;
    // A plain function pointer, so the lambdas below capture nothing and reach their replies
    // through the global answers.
    void (*run)();
  };
  const std::vector<writer> writers = {
      {"save_game", "games/keep.G9", std::string(40, 'g'), 10,
       [] {
         answers = {"keep"};
         save_game();
       }},
      {"save_position", "games/keep.P9", std::string(BOARD_CELLS, '\3'), 10,
       [] {
         answers = {"keep"};
         save_position();
       }},
      {"load_game records the name", "prevgame.dat", "an older name\n", 4,
       [] {
         // No such game exists in the folder, yet the name is still to be recorded, and that write
         // is the one that fails.
         answers = {"a longer name of a game"};
         load_game();
       }},
      {"next_game_name", "lastgame.dat", "M_000041", 4, [] { next_game_name(); }},
  };
  std::snprintf(who_pc, sizeof who_pc, "%s", "M PC");
  for (const auto& w : writers) {
    SCOPED_TRACE(w.what);
    fresh_board(9);
    play_a_few();
    { std::ofstream(w.file, std::ios::binary) << w.old; }
    file_alerts.clear();
    alert_listener = keep_file_alert;
    {
      // The old file is already written, as it is longer than the limit. The block ends the limit
      // before the checks run.
      test_support::FileSizeLimit limit(w.limit);
      w.run();
    }
    alert_listener = nullptr;
    EXPECT_EQ(slurp(w.file), w.old);
    bool named = false;
    // rfind from position 0 tests for a prefix. One matching alert is enough, since a writer may
    // report other things as well.
    for (const auto& a : file_alerts) named = named || a.rfind(std::string(w.file) + " could not be written", 0) == 0;
    EXPECT_TRUE(named) << (file_alerts.empty() ? "no alert" : file_alerts.back());
    const auto folder = std::filesystem::path(w.file).parent_path();
    // A bare file name has an empty parent path, which directory_iterator cannot open, so the
    // current folder is named instead.
    for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder))
      EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos) << e.path();
    std::filesystem::remove(w.file);
  }
}
}  // namespace
