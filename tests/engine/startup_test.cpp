// Engine start-up, the size change and the start-up unit's small routines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/console/Dictionary.h"
#include "engine/console/Files.h"
#include "engine/console/Gmp.h"
#include "engine/console/Harness.h"
#include "engine/control/Io.h"
#include "engine/control/M_go.h"
#include "engine/position/Misc.h"
#include "engine/position/Play.h"
#include "engine/choice/Prepare.h"
#include "engine/control/Rs232.h"
#include "engine/choice/Twoply.h"
#include "engine/engine_command.h"
#include "engine/ground/choiceboards.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/sinks.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/alert_capture.h"

namespace {

// Each test begins and ends with the engine shut down, because tests outside this fixture also set
// up boards in the same process. TearDown also puts back the two globals a test may change: the
// allocator, and size index 2, which stands for 19x19.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override { engine_command(ENGINE_CMD_SHUTDOWN, 0, 0); }
  void TearDown() override {
    fan_buffer_calloc = std::calloc;
    engine_command(ENGINE_CMD_SHUTDOWN, 0, 0);
    board_size_index = 2;
  }
};

TEST_F(Startup, InitLeavesAnEmpty19x19ThatTheSizeQueriesDescribe) {
  alert_capture capture;
  auto& alerts = capture.alerts;
  ASSERT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 1);
  EXPECT_EQ(boardsize, 19);
  EXPECT_EQ(first_move, 1);
  EXPECT_EQ(game_moves[0], 0);
  // The range from first_point to last_point also holds border cells, so those marked OFFBOARD are
  // skipped and only playable points must be empty.
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] != OFFBOARD) {
      ASSERT_EQ(BD[p], EMPTY);
    }
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_SIZE, 0, 0), 2);
  const int32_t w = engine_command(ENGINE_CMD_GET_BOARD_WIDTH, 0, 0);
  const int32_t h = engine_command(ENGINE_CMD_GET_BOARD_HEIGHT, 0, 0);
  ASSERT_EQ(w, 19);
  ASSERT_EQ(h, 19);
  // A host that sizes its buffer from the queries gets exactly that many words.
  std::vector<uint32_t> board(static_cast<size_t>(w * h) + 8, 0xDEADBEEF);
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD, reinterpret_cast<intptr_t>(board.data()), 0), 0);
  // The buffer has 361 words for the board and 8 guard words at indices 361 to 368. A write past
  // the board would change a guard from its fill pattern.
  for (size_t i = static_cast<size_t>(w * h); i < board.size(); ++i) EXPECT_EQ(board[i], 0xDEADBEEF) << i;
  EXPECT_EQ(engine_command(ENGINE_CMD_GET_SCORE_INFO, 3, 0), w * h);
  EXPECT_STREQ(displayed_board_name, "   ") << "the console shows no board";
  EXPECT_TRUE(alerts.empty());
}

// Takes the same arguments as calloc, so it can stand in fan_buffer_calloc and make the allocation
// fail on demand.
void* no_memory(size_t, size_t) { return nullptr; }

TEST_F(Startup, InitFailsWithoutAFanStore) {
  std::free(fan_buffer);  // a board set up without INIT may have laid out one
  // The pointer must be cleared after the free, or it would dangle and the final check for a
  // non-null buffer would prove nothing.
  fan_buffer = nullptr;
  fan_buffer_calloc = no_memory;
  alert_capture capture;
  auto& alerts = capture.alerts;
  EXPECT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 0);
  EXPECT_EQ(engine_status, STATUS_OFF);
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts[0], "malloc failed! x95836");
  // A failed INIT must not be final: once the real allocator is back, the same command succeeds
  // without a shutdown in between.
  fan_buffer_calloc = std::calloc;
  EXPECT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 1);
  EXPECT_NE(fan_buffer, nullptr);
}

TEST_F(Startup, GeometryAfter19Then9Then19) {
  ASSERT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 1);
  // Copied by value, since CLBD is rewritten in place at each size change and the 19x19 contents
  // are needed for the comparison at the end.
  std::vector<uint8_t> clbd(CLBD, CLBD + BOARD_CELLS);
  EXPECT_STREQ(point_names[pt(1, 1)], "A19");
  // Column letters leave out I, so the nineteenth is T and, on the small board below, the ninth is
  // J. Row numbers count down from the top, so (1, 1) is A19.
  EXPECT_STREQ(point_names[pt(19, 19)], "T1");
  EXPECT_EQ(CLBD[pt(12, 12)], 1);
  EXPECT_EQ(CLBD[pt(11, 12)], 0);
  EXPECT_EQ(CLBD[pt(8, 1)], 4);
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, 0, 0), 1);
  EXPECT_EQ(boardsize, 9);
  EXPECT_EQ(star_point_line, 3);
  EXPECT_STREQ(point_names[pt(9, 9)], "J1");
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(CLBD[pt(5, i)], 0);
    EXPECT_EQ(CLBD[pt(i, 5)], 0);
  }
  EXPECT_EQ(CLBD[pt(6, 6)], 1);
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, 2, 0), 1);
  EXPECT_EQ(star_point_line, 4);
  EXPECT_EQ(std::vector<uint8_t>(CLBD, CLBD + BOARD_CELLS), clbd);
  EXPECT_STREQ(point_names[pt(1, 1)], "A19");
  // Index 3 is refused with 0, whereas the accepted indices 0 and 2 return 1.
  EXPECT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, 3, 0), 0);
}

TEST_F(Startup, SizeChangeClearsTheSizeBoardsOfTheOldSize) {
  ASSERT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 1);
  NSENTE[pt(19, 19)] = 7;
  DTPF[pt(3, 3)] = -5;
  score_white_safety[pt(10, 10)] = 9;
  ASSERT_EQ(engine_command(ENGINE_CMD_SET_BOARD_SIZE, 0, 0), 1);
  // The cells are addressed by the 19x19 layout, 20 * 19 + 19 = 399 for the corner, rather than
  // through pt, which now serves the 9x9 board. Values left behind here would otherwise go
  // unnoticed.
  EXPECT_EQ(NSENTE[20 * 19 + 19], 0);
  EXPECT_EQ(DTPF[20 * 3 + 3], 0);
  EXPECT_EQ(score_white_safety[20 * 10 + 10], 0);
}

TEST_F(Startup, GameCommentOpensTheRecord) {
  ASSERT_EQ(engine_command(ENGINE_CMD_INIT, 0, 0), 1);
  // This has to stop the test on null, because building a std::string from a null pointer is
  // undefined.
  ASSERT_NE(comment_ptrs[0], nullptr);
  const std::string comment = comment_ptrs[0];
  for (const char* line : {"Auto_game_comment\n", "module[", "USE_COMPETITION_TIME_CONTROL=0\n",
                           "allow_tsume_saf_mods=1\n", "exe: ", "no_tenuki__quotient=5\n", "show stones=1\n",
                           "End_auto_game_comment\n"})
    EXPECT_NE(comment.find(line), std::string::npos) << line;
  // Searching backwards from position 0 can match only at the very start, so this proves the
  // header comes first, which the find calls above do not.
  EXPECT_EQ(comment.rfind("Auto_game_comment\n", 0), 0u);
}

// The lower floors call the routines above them only through hooks; a board
// start sets every one of them, so no caller finds a null hook. A hook left
// out of install_engine_hooks shows here as null.
TEST(EngineHooks, EveryBoardStartSetsThem) {
  // Hooks set by an earlier test would make the checks pass by themselves, so all seven are
  // cleared before fresh_board runs.
  status_line_hook = nullptr;
  threat_and_defence_hook = nullptr;
  search_candidates_hook = nullptr;
  target_safety_hook = nullptr;
  game_comment_hook = nullptr;
  base_evaluation_hook = nullptr;
  prestat_check_hook = nullptr;
  fresh_board(9);
  EXPECT_EQ(status_line_hook, &console_status_line);
  EXPECT_EQ(threat_and_defence_hook, &try_threat_and_defence);
  EXPECT_EQ(search_candidates_hook, &make_search_candidates);
  EXPECT_EQ(target_safety_hook, &eval_target_safety);
  EXPECT_EQ(game_comment_hook, &make_auto_game_comment);
  EXPECT_EQ(base_evaluation_hook, &store_base_evaluation);
  EXPECT_EQ(prestat_check_hook, &check_prestats);
}

// The interpreter's keys reach the console tools above it through hooks
// that the tools' own units set as the program starts; a tool whose unit
// sets none, or a console floor linked only in part, leaves its key dead.
TEST(EngineHooks, TheConsoleToolsSetTheirsAtStart) {
  // No board is started and no engine command is sent here, so these values must come from
  // initialisation before the tests run.
  EXPECT_EQ(save_game_hook, &save_game);
  EXPECT_EQ(load_game_hook, &load_game);
  EXPECT_EQ(move_dictionary_hook, &move_dictionary);
  EXPECT_EQ(gmp_test_mode_hook, &gmp_test_mode);
  EXPECT_EQ(compareplay_hook, &compareplay);
  EXPECT_EQ(delete_replay_log_hook, &delete_replay_log);
  EXPECT_EQ(rotate_record_clockwise_hook, &rotate_record_clockwise);
  EXPECT_EQ(rotate_record_anticlockwise_hook, &rotate_record_anticlockwise);
  EXPECT_EQ(mirror_record_left_right_hook, &mirror_record_left_right);
  EXPECT_EQ(mirror_record_top_bottom_hook, &mirror_record_top_bottom);
}

TEST(SanityCheck, ReportsTheFirstFailure) {
  fresh_board(19);
  alert_capture capture;
  auto& alerts = capture.alerts;
  EXPECT_EQ(board_sanity_check("here", 7), 1);
  VSW[30] = 30001;
  EXPECT_EQ(board_sanity_check("here", 7), 0);
  // VSW[30] is still bad at this point, yet only SDBGN[5] is reported: the check stops at one
  // failure, so two failing calls give two alerts.
  SDBGN[5] = 32001;
  EXPECT_EQ(board_sanity_check("there", 8), 0);
  // These boards are globals that outlive the test, so the bad values are taken out before the
  // assertion that could end it early.
  VSW[30] = 0;
  SDBGN[5] = 0;
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0], "sanity check failure VSW[30] = 30001 at here 7");
  EXPECT_EQ(alerts[1], "sanity check failure SDBGN[5] = 32001 at there 8");
}

TEST(RandomFactor, MadeAnewWhenTheOptionChanges) {
  const int32_t saved = rand_factor;
  rand_factor = 0;
  // With the option at 0 every draw is exactly 1, a factor that changes nothing.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(random_factor_next(), 1.0f);
  rand_factor = 50;
  std::vector<float> first;
  // At 50 the draws lie between 1.0 and 1.5. Keeping the first 20 lets the next 20 be compared
  // with them one by one, so the sequence must repeat within that length.
  for (int i = 0; i < 20; ++i) first.push_back(random_factor_next());
  bool varied = false;
  for (float f : first) {
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 1.5f);
    varied |= f != 1.0f;
  }
  // A sequence of nothing but 1.0 would meet both range checks, so at least one draw has to
  // differ.
  EXPECT_TRUE(varied);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(random_factor_next(), first[static_cast<size_t>(i)]) << "cyclic";
  rand_factor = saved;
}

TEST(StartupRoutines, TextHelpers) {
  struct Case {
    const char* in;
    char c;
    const char* unquoted;
  };
  for (const Case& k : {Case{"a \"b c\" d", '_', "a b_c d"}, Case{"\"x y z\"", '~', "x~y~z"}, Case{"", '_', ""},
                        Case{"no quotes here", '_', "no quotes here"}}) {
    char text[32];
    // The routines edit the text in place and string literals may not be written to, so each case
    // works on a copy.
    std::snprintf(text, sizeof text, "%s", k.in);
    unquote_spaces(text, k.c);
    EXPECT_STREQ(text, k.unquoted) << k.in;
    blank_char(text, k.c);
    // After blank_char no joining character may remain, including in the empty text, where there
    // was none to begin with.
    EXPECT_EQ(std::strchr(text, k.c), nullptr);
  }
}

TEST(StartupRoutines, NextAutoGameName) {
  namespace fs = std::filesystem;
  fs::remove_all("games");
  char name[64];
  next_auto_game_name(name, sizeof name);
  EXPECT_STREQ(name, "games/AUTO001.GO") << "no folder: the first name";
  fs::create_directory("games");
  for (const char* f : {"games/AUTO007.GO", "games/auto012.go", "games/other.go"}) std::ofstream(f) << "x";
  next_auto_game_name(name, sizeof name);
  // The next number is one above the highest in use, not the first gap: 7 and 12 give 13, though 1
  // to 6 are free. Lower-case names count, and other.go does not.
  EXPECT_STREQ(name, "games/AUTO013.GO");
  fs::remove_all("games");
}

TEST(StartupRoutines, WhoDat) {
  std::remove("who.dat");
  {
    alert_capture capture;
    EXPECT_EQ(read_who_dat(), 0);
    ASSERT_EQ(capture.alerts.size(), 1u);
    EXPECT_EQ(capture.alerts[0], "who.dat not found");
  }
  // Each line tries a different form: a value too long for its field, a trailing remark, trailing
  // blanks, a carriage return before the newline, and a key with no value.
  std::ofstream("who.dat") << "NAME:A very long name that goes on and on past the fifty-two bytes of its field\n"
                              "BEEP:1 // beeps\nSHOWSTONES:0   \nRANDOPEN:3\r\nGRADE\n";
  EXPECT_EQ(read_who_dat(), 1);
  // The 52-byte field keeps 51 characters and the terminator.
  EXPECT_EQ(std::strlen(who_name), 51u);
  EXPECT_EQ(beep_flag, 1);
  EXPECT_EQ(random_opening, 3);
  // The bare GRADE line supplies no text, and the grade then reads ZILCH rather than being empty.
  EXPECT_STREQ(who_grade, "ZILCH");
  std::remove("who.dat");
  // The settings read from the file are globals, so they are set to 0 to keep them out of later
  // tests.
  beep_flag = 0;
  random_opening = 0;
}

}  // namespace
