// Record transforms, move reason names and the replay harness with its
// numbered series.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/position/Play.h"
#include "engine/console/Files.h"
#include "engine/console/Harness.h"
#include "engine/control/Io.h"
#include "engine/ground/options.h"
#include "engine/ground/sinks.h"
#include "tests/engine/engine_fixture.h"

namespace {
int32_t pt(int32_t x, int32_t y) { return y * stride + x; }

// Six alternating entries with black first: black takes entries 1, 3 and 5, white 2, 4 and 6.
// Entry 1 is (3, 1) and entry 4 is the pass, stored as 0; the tests below rely on both positions.
void record_game() {
  fresh_board(9);
  const int32_t moves[][2] = {{3, 1}, {7, 7}, {3, 7}, {0, 0}, {5, 4}, {6, 2}};
  int32_t colour = BLACK;
  for (const auto& m : moves) {
    play_game_move(colour, m[0] ? pt(m[0], m[1]) : 0);
    colour = 3 - colour;
  }
  // The cursor lies off both axes of the board, so a transform that moves it without bringing it
  // back fails the cursor check.
  cursor_point = pt(2, 8);
}

// Slot 0 and the six entries of record_game; a longer game there needs a larger bound here.
std::vector<int32_t> record() { return {game_moves, game_moves + 7}; }

TEST(RecordTransforms, FourTurnsOrTwoMirrorsRestoreTheRecord) {
  struct twice {
    const char* what;
    void (*once)();
    int times;
  } cases[] = {{"anticlockwise", rotate_record_anticlockwise, 4},
               {"clockwise", rotate_record_clockwise, 4},
               {"left-right", mirror_record_left_right, 2},
               {"top-bottom", mirror_record_top_bottom, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record_game();
    const auto before = record();
    const std::vector<uint8_t> board(BD, BD + BOARD_CELLS);
    const int32_t cursor = cursor_point;
    c.once();
    // Without this check a transform that does nothing would pass the restore test.
    EXPECT_NE(record(), before);
    // Counts from 1 because one step is already done. Four anticlockwise turns take (3, 1) to (1,
    // 7), (7, 9), (9, 3) and back to (3, 1).
    for (int i = 1; i < c.times; ++i) c.once();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(std::vector<uint8_t>(BD, BD + BOARD_CELLS), board);
    EXPECT_EQ(cursor_point, cursor);
  }
}

// The interpreter's keys reach the transforms through its hooks (Io.h).
TEST(RecordTransforms, TheKeysReachTheirTransform) {
  struct one {
    int32_t key;
    int32_t x, y;  // where (3, 1) goes on 9x9
  } cases[] = {{KEY_ALT_X, 1, 7}, {KEY_ALT_E, 9, 3}, {KEY_ALT_Y, 7, 1}, {KEY_ALT_D, 3, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Replayed for each case, so every key starts from the same untransformed record.
    record_game();
    inject_key(c.key);
    EXPECT_EQ(game_moves[1], pt(c.x, c.y));
    EXPECT_EQ(BD[pt(c.x, c.y)], BLACK);
  }
}

TEST(RecordTransforms, EachMapsAPointAndKeepsPasses) {
  struct one {
    void (*transform)();
    // On 9x9 the cases follow (y, 10 - x), (10 - y, x), (10 - x, y) and (x, 10 - y). The four
    // images of (3, 1) differ, so two swapped transforms cannot pass.
    int32_t x, y;  // where (3, 1) goes on 9x9
  } cases[] = {{rotate_record_anticlockwise, 1, 7},
               {rotate_record_clockwise, 9, 3},
               {mirror_record_left_right, 7, 1},
               {mirror_record_top_bottom, 3, 9}};
  for (const auto& c : cases) {
    record_game();
    c.transform();
    EXPECT_EQ(game_moves[1], pt(c.x, c.y));
    // A pass is no point: mapping its 0 like a coordinate pair would turn it into a move.
    EXPECT_EQ(game_moves[4], 0);
    EXPECT_EQ(BD[pt(c.x, c.y)], BLACK);
  }
}

TEST(ReasonCodeName, KnownAndUnknownCodes) {
  EXPECT_STREQ(reason_code_name(41), "EVALUATED_MOVE+Sente ");
  EXPECT_STREQ(reason_code_name(0), "UN-CHOSEN ");
  EXPECT_STREQ(reason_code_name(12), "ALERT: unknown move reason code (12)");
}

TEST(NumberedSeries, RaisesTwoDigitsAndStopsAt99) {
  struct series {
    const char* name;
    const char* next;  // null: the series ends
  } cases[] = {{"games\\pro41.go", "games\\pro42.go"}, {"GAMES\\pro09", "GAMES\\pro10"},
               {"games\\pro99.go", nullptr},        {"games\\pro.go", nullptr},
               {"GAMES\\x7", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A writable copy, since next_series_name edits the name in place.
    char name[32];
    std::snprintf(name, sizeof name, "%s", c.name);
    EXPECT_EQ(next_series_name(name, sizeof name), c.next ? 1 : 0);
    // When the series ends the name must stay exactly as it was.
    EXPECT_STREQ(name, c.next ? c.next : c.name);
  }
}

std::vector<std::string> alerts;
void keep_alert(const char* text) { alerts.emplace_back(text); }

// Runs each test inside its own temporary directory, because save_as and the replay log use paths
// relative to the current one.
class Harness : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    home_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("harness_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "games");
    std::filesystem::current_path(dir_);
    kept_level_ = play_level;
    play_level = 10;
    // Follows the change of play_level here and in TearDown; keep that order.
    set_maxmovestotry();
    alerts.clear();
    alert_listener = keep_alert;
  }
  void TearDown() override {
    alert_listener = nullptr;
    play_level = kept_level_;
    set_maxmovestotry();
    // Step out of the temporary directory before deleting it, or the process is left without a
    // valid current directory.
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path home_, dir_;
  int32_t kept_level_ = 100;
};

// The temporary stream closes at the end of the statement, so the file is complete before a test
// loads it.
void save_as(const char* name) {
  std::ofstream(std::string("games/") + name + ".G9", std::ios::binary) << game_file_bytes();
}

// There is no ser03, so the replay ends with ser02 as the current name.
TEST_F(Harness, ReplaysANumberedSeriesUntilAGameIsMissing) {
  record_game();
  save_as("ser01");
  save_as("ser02");
  ASSERT_EQ(load_game_file("ser01"), 1);
  compareplay();
  EXPECT_STREQ(game_file_name, "GAMES\\ser02");
  EXPECT_EQ(movenumber, game_moves[0] + 1);
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back(), "compareplay completed");
  std::ifstream log("godata");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // Two games, two turns of colour 1 each below the last entry.
  size_t turns = 0;
  // The extra step moves past the start of the last match, which find would otherwise return again
  // without end.
  for (size_t i = 0; (i = text.find("WE HAVE CHOSEN", i)) != std::string::npos; ++i) ++turns;
  EXPECT_EQ(turns, 4u);
  // Every turn has its summary lines and each board under its heading.
  for (const char* line : {"Found on guess", "Automove used =", "FINAL VAL MOVE BOARD ------", "MOVE REASONS ------",
                           "PRE.MN ------", "TDTPS ------", "= slaves evaluation ... all +1 for sente"}) {
    size_t n = 0;
    for (size_t i = 0; (i = text.find(line, i)) != std::string::npos; ++i) ++n;
    // Only the MOVE REASONS heading starts with M; it is expected twice in each of the 4 turns,
    // the other lines once.
    EXPECT_EQ(n, line[0] == 'M' ? 8u : 4u) << line;
  }
  delete_replay_log();
  EXPECT_FALSE(std::filesystem::exists("godata"));
}

// Although stop02 exists, the name stays at stop01: the limit ends the whole series, not just the
// current game.
TEST_F(Harness, StopsAtTheHighestMove) {
  record_game();
  save_as("stop01");
  save_as("stop02");
  ASSERT_EQ(load_game_file("stop01"), 1);
  const int32_t kept = highest_compareplay_move;
  highest_compareplay_move = 2;
  compareplay();
  // Restored before the checks, since the fixture does not reset this limit for later tests.
  highest_compareplay_move = kept;
  EXPECT_STREQ(game_file_name, "GAMES\\stop01");
  EXPECT_EQ(alerts.back(), "compareplay completed");
}
}  // namespace
