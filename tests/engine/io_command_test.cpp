// The keystroke interpreter: the new-game key, key lists, modes, menus over
// a silent console, and the initial configuration of options and switches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/evaluation/Fan.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/Io.h"
#include "engine/readers/Ladder.h"
#include "engine/readers/Loselad.h"
#include "engine/position/Play.h"
#include "engine/control/Rs232.h"
#include "engine/console/Comms.h"
#include "engine/engine_command.h"
#include "engine/evaluation/tacl.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/alert_capture.h"

namespace {

class Interpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    key_queue[0] = KEY_END;
    line_input_mode = label_mode = 0;
  }
  void TearDown() override {
    key_queue[0] = KEY_END;
    line_input_mode = label_mode = 0;
    io_play_mode = 1;
    fresh_board(19);
  }
};

TEST_F(Interpreter, NewGameKeyEmptiesBoardAndRecord) {
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  ASSERT_EQ(play_game_move(WHITE, pt(4, 4)), 1);
  EXPECT_EQ(inject_key('Z'), 0);
  EXPECT_EQ(BD[pt(3, 3)], EMPTY);
  EXPECT_EQ(BD[pt(4, 4)], EMPTY);
  EXPECT_EQ(game_moves[0], 0);
  EXPECT_EQ(movenumber, 1);
  EXPECT_EQ(first_move, 1);
  expect_consistent();
}

TEST_F(Interpreter, SilentConsoleKeyDoesNothing) {
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  const state_snapshot before = state_snapshot::take();
  EXPECT_EQ(run_io_command(), 0);
  EXPECT_EQ(state_snapshot::take().differences(before), "");
  io_play_mode = 0;
  EXPECT_EQ(run_io_command(), 0);
  EXPECT_EQ(state_snapshot::take().differences(before), "");
}

TEST_F(Interpreter, EscapeSubKeysInOneCall) {
  serial_master = 0;
  EXPECT_EQ(inject_keys3(KEY_ESC, 'G', 'M'), 0);
  EXPECT_EQ(serial_master, 1);
  serial_master = 0;
  EXPECT_EQ(inject_keys2(KEY_ESC, 'E'), 0);
  EXPECT_EQ(evaluate_after_step, 1);
  EXPECT_EQ(inject_keys2(KEY_ESC, 'X'), 0);
  EXPECT_EQ(evaluate_after_step, 0);
}

TEST_F(Interpreter, BoardSizeKeyCyclesAndAnswersOne) {
  fresh_board(19);
  EXPECT_EQ(inject_key('~'), 1);
  EXPECT_EQ(boardsize, 9);
  EXPECT_EQ(inject_key('~'), 1);
  EXPECT_EQ(boardsize, 13);
  EXPECT_EQ(inject_key('~'), 1);
  EXPECT_EQ(boardsize, 19);
}

TEST_F(Interpreter, PlayModeKeysAndSetUpKeys) {
  cursor_x = cursor_y = 3;
  ASSERT_EQ(inject_key('B'), 0);
  EXPECT_EQ(BD[pt(3, 3)], BLACK);
  EXPECT_EQ(game_moves[0], 1) << "play mode: a recorded game move";
  EXPECT_EQ(inject_key('E'), 0);
  EXPECT_EQ(BD[pt(3, 3)], BLACK) << "no erasing in play mode";
  EXPECT_EQ(inject_key('-'), 0);
  EXPECT_EQ(BD[pt(3, 3)], EMPTY);
  EXPECT_EQ(inject_key('='), 0);
  EXPECT_EQ(BD[pt(3, 3)], BLACK);

  ASSERT_EQ(inject_key('X'), 0);
  EXPECT_EQ(io_play_mode, 0);
  cursor_x = 5;
  ASSERT_EQ(inject_key('W'), 0);
  EXPECT_EQ(BD[pt(5, 3)], WHITE);
  EXPECT_EQ(game_moves[0], 1) << "a set-up stone is not recorded";
  ASSERT_EQ(inject_key('E'), 0);
  EXPECT_EQ(BD[pt(5, 3)], EMPTY);
  expect_consistent();
  ASSERT_EQ(inject_key('W'), 0);
  ASSERT_EQ(inject_key('0'), 0);
  EXPECT_EQ(game_moves[0], 2) << "the stones become the set-up part";
  EXPECT_EQ(first_move, 3);
  EXPECT_EQ(io_play_mode, 1);
}

TEST_F(Interpreter, HumanMoveAndPass) {
  two_humans = 1;
  human_colour = BLACK;
  cursor_x = cursor_y = 5;
  ASSERT_EQ(inject_key(KEY_ENTER), 0);
  EXPECT_EQ(BD[pt(5, 5)], BLACK);
  EXPECT_EQ(human_colour, WHITE);
  ASSERT_EQ(inject_key(KEY_ENTER), 0);
  EXPECT_EQ(game_moves[0], 1) << "an occupied point is refused";
  ASSERT_EQ(inject_key('P'), 0);
  EXPECT_EQ(game_moves[0], 2);
  EXPECT_EQ(game_moves[2], 0);
  EXPECT_EQ(game_colours[2], WHITE);
  EXPECT_EQ(human_colour, BLACK);
  two_humans = 0;
  human_colour = WHITE;
}

TEST_F(Interpreter, BackslashExchangesTheRecordColours) {
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  ASSERT_EQ(play_game_move(WHITE, pt(4, 4)), 1);
  ASSERT_EQ(inject_key('\\'), 0);
  EXPECT_EQ(BD[pt(3, 3)], WHITE);
  EXPECT_EQ(BD[pt(4, 4)], BLACK);
  EXPECT_EQ(game_colours[1], WHITE);
  expect_consistent();
}

TEST_F(Interpreter, ModesLeftSetDoNotSwallowTheNewGame) {
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  ASSERT_EQ(inject_key('K'), 0);
  ASSERT_EQ(line_input_mode, 1);
  EXPECT_EQ(inject_key('Z'), 0);
  EXPECT_EQ(BD[pt(3, 3)], BLACK) << "line input takes the key";
  start_new_game_by_key();
  EXPECT_EQ(BD[pt(3, 3)], EMPTY);
  EXPECT_EQ(game_moves[0], 0);
  EXPECT_EQ(line_input_mode, 1) << "the mode stays as it was";
  line_input_mode = 0;
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  label_mode = 1;
  start_new_game_by_key();
  EXPECT_EQ(BD[pt(3, 3)], EMPTY);
}

std::vector<uint8_t> line_written;
const comms_port_ops fake_line = {
    [](const char*, int32_t) { return int32_t{0}; },
    [](int32_t) { return int32_t{0x5A}; },
    [](uint8_t b) {
      line_written.push_back(b);
      return int32_t{1};
    },
    [] {},
    nullptr,
};

TEST_F(Interpreter, EscGTRunsTheLineTestOnTheKeysThatFollow) {
  comms_port = &fake_line;
  ASSERT_EQ(open_comms_port(2, 2400), 1);
  line_written.clear();
  serial_test = 0;
  const int32_t keys[] = {KEY_ESC, 'G', 'T', 'S', '6', '5', KEY_ENTER, 'G', KEY_END};
  EXPECT_EQ(inject_key_list(keys), 0);
  close_comms_port();
  comms_port = nullptr;
  EXPECT_EQ(serial_test, 1);
  EXPECT_EQ(line_written, std::vector<uint8_t>{65});
  EXPECT_EQ(getkey(), 0) << "the test mode used every key";
  serial_test = 0;
}

TEST_F(Interpreter, KeyListsAreCutAtNine) {
  const int32_t keys[] = {KEY_ESC, 'G', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, KEY_END};
  serial_master = 0;
  EXPECT_EQ(inject_key_list(keys), 0);
  EXPECT_EQ(serial_master, 1);
  int32_t left = 0;
  while (getkey() != 0) ++left;
  EXPECT_EQ(left, 6) << "9 keys queued, 3 used";
}

TEST_F(Interpreter, MenusEndOnASilentConsole) {
  EXPECT_EQ(options_menu(), 27);
  switch_menu();
  evaluation_options_menu();
  EXPECT_EQ(inject_key('O'), 0);
  EXPECT_EQ(inject_key(KEY_F10), 0);
  EXPECT_EQ(inject_key('C'), 0);  // board name asked for, none given
}

TEST_F(Interpreter, EyePatchKeyListsTheGroupsShares) {
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  GCBD[pt(3, 3)] = 2;
  num_eye_patches = 2;
  num_all_eye_patches = 3;
  std::memset(group_patch_matrix[2], 0, sizeof group_patch_matrix[2]);
  group_patch_matrix[2][1] = 70;
  group_patch_matrix[2][3] = 15;
  group_patch_matrix[2][4] = 99;  // beyond the patches of the level: stale
  eye_patch_values[1] = 40;
  eye_patch_values[3] = -20;
  cursor_x = cursor_y = 3;
  alert_capture seen(true);
  ASSERT_EQ(inject_key('F'), 0);
  EXPECT_NE(seen.debug.find("group 2.. patch num:connection strength:patch value\n"
                            "     1    70    40\n"
                            "     3    15   -20\n"),
            std::string::npos)
      << seen.debug;
  EXPECT_EQ(seen.debug.find("    99"), std::string::npos);
  GCBD[pt(3, 3)] = 0;
  std::memset(group_patch_matrix[2], 0, sizeof group_patch_matrix[2]);
  num_eye_patches = num_all_eye_patches = 0;
}

TEST_F(Interpreter, MenusSetOptionsAndSwitches) {
  const int32_t limit = game_time_limit, level = play_level;
  EXPECT_EQ(inject_keys5('O', '1', '2', KEY_ENTER, KEY_ESC), 0);
  EXPECT_EQ(game_time_limit, 120) << "entered in minutes";
  EXPECT_EQ(inject_keys6('O', 'E', '5', '0', KEY_ENTER, KEY_ESC), 0);
  EXPECT_EQ(play_level, 50);
  game_time_limit = limit;
  play_level = level;
  set_maxmovestotry();
  EXPECT_EQ(inject_keys3(KEY_F10, 'Q', KEY_ESC), 0);
  EXPECT_EQ(silence, 1);
  EXPECT_EQ(inject_keys3(KEY_F10, 'Q', KEY_ESC), 0);
  EXPECT_EQ(silence, 0);
  EXPECT_EQ(inject_keys2(KEY_F7, '9'), 0);
  EXPECT_EQ(use_manualtmbd, 1);
  EXPECT_EQ(inject_keys2(KEY_F7, '9'), 0);
  EXPECT_EQ(use_manualtmbd, 0);
}

// The injectors nothing calls queue all their keys for the one command:
// the options menu takes every entry before the silent console ends it.
TEST_F(Interpreter, InjectorsOfFourToNineKeys) {
  const int32_t limit = game_time_limit, level = play_level;
  struct Case {
    const char* keys;
    int32_t (*inject)();
    int32_t time_limit, level;
  } cases[] = {
      {"O E 7 Enter", [] { return inject_keys4('O', 'E', '7', KEY_ENTER); }, limit, 7},
      {"O 1 5 Enter E 9 Enter", [] { return inject_keys7('O', '1', '5', KEY_ENTER, 'E', '9', KEY_ENTER); }, 300, 9},
      {"O 1 1 2 Enter E 8 Enter",
       [] { return inject_keys8('O', '1', '1', '2', KEY_ENTER, 'E', '8', KEY_ENTER); }, 720, 8},
      {"O 1 1 2 3 Enter E 6 Enter",
       [] { return inject_keys9('O', '1', '1', '2', '3', KEY_ENTER, 'E', '6', KEY_ENTER); }, 7380, 6},
  };
  for (const Case& c : cases) {
    game_time_limit = limit;
    EXPECT_EQ(c.inject(), 0) << c.keys;
    EXPECT_EQ(game_time_limit, c.time_limit) << c.keys;
    EXPECT_EQ(play_level, c.level) << c.keys;
    EXPECT_EQ(key_queue[0], KEY_END) << c.keys << ": every key used";
  }
  game_time_limit = limit;
  play_level = level;
  set_maxmovestotry();
}

// Each text menu item holds the keys its command takes: a label cut to the
// item's 20 characters and a key list ended by -1.
TEST_F(Interpreter, TextMenuItemsHoldTheirCommandsKeys) {
  setup_text_menu();
  struct Case {
    int32_t item;
    const char* text;
    std::vector<int32_t> keys;
  } cases[] = {{0, "Quit", {KEY_ALT_B}},
               {1, "Pass", {'P'}},
               {3, "New Game", {'Z'}},
               {10, "Set Handicap", {'O', '8'}},
               {12, "Go Mod Prot - Maste", {KEY_ESC, 'G', 'M'}},
               {24, "Dos Shell", {}}};
  for (const Case& c : cases) {
    const text_menu_item& m = text_menu[c.item];
    EXPECT_STREQ(m.text, c.text) << c.item;
    std::vector<int32_t> keys;
    for (int32_t k : m.keys) {
      if (k == -1) break;
      keys.push_back(k);
    }
    EXPECT_EQ(keys, c.keys) << c.item;
  }
  // The New Game item's keys do what the key does.
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  EXPECT_EQ(inject_key_list(text_menu[3].keys), 0);
  EXPECT_EQ(BD[pt(3, 3)], EMPTY);
  EXPECT_EQ(game_moves[0], 0);
}

TEST(Configuration, InitialValuesOfOptionsAndSwitches) {
  struct Value {
    const char* name;
    int32_t value, initial;
  };
  const Value values[] = {
      {"game_time_limit", game_time_limit, 3600}, {"move_overhead", move_overhead, 5},
      {"max_num_our_moves", max_num_our_moves, 126}, {"maxlooseladdepth", maxlooseladdepth, 100},
      {"maxbush", maxbush, 14000}, {"handicap", handicap, 0}, {"file_format_version", file_format_version, 3},
      {"diagdirection", diagdirection, 4}, {"oneplythreshold", oneplythreshold, 9},
      {"twoplythreshold", twoplythreshold, 6}, {"baudrate", baudrate, 224}, {"rand_factor", rand_factor, 0},
      {"highest_compareplay_move", highest_compareplay_move, 1000}, {"max_dtps_mult", max_dtps_mult, 170},
      {"movenumber_on_load", movenumber_on_load, 1}, {"diagnose_shape_number", diagnose_shape_number, -1},
      {"upper_shape_threshold", upper_shape_threshold, 140}, {"lower_shape_threshold", lower_shape_threshold, 100},
      {"tsume_hurry_up_factor", tsume_hurry_up_factor, 400},
      {"move_limit_for_autoplayer", move_limit_for_autoplayer, 999},
      {"diagnostic_prob_threshold", diagnostic_prob_threshold, 50},
      {"single_pattern_to_detect", single_pattern_to_detect, -1},
      {"near_enough_to_affect_2ply", near_enough_to_affect_2ply, 5},
      {"max_tsume_search_depth_in_game_play", max_tsume_search_depth_in_game_play, 18},
      {"max_extra_search_effort", max_extra_search_effort, 4500},
      {"use_loose_ladders", use_loose_ladders, 1}, {"use_full_fan", use_full_fan, 1},
      {"use_manualtmbd", use_manualtmbd, 0}, {"use_biasboard", use_biasboard, 1},
      {"colour_card", colour_card, 1}, {"allow_prestat", allow_prestat, 1}, {"use_thick_adjust", use_thick_adjust, 1},
      {"disp_comments", disp_comments, 1}, {"use_force_map", use_force_map, 1},
      {"use_ladder_storeage", use_ladder_storeage, 1}, {"show_best_so_far", show_best_so_far, 1},
      {"show_tries", show_tries, 1}, {"bad_shape_info", bad_shape_info, 1}, {"silence", silence, 0},
      {"use_time_control", use_time_control, 0}, {"restricted_ll", restricted_ll, 0},
      {"human_colour", human_colour, 2}, {"computer_colour", computer_colour, 1},
      // The console state the interpreter starts from.
      {"cursor_x", cursor_x, 5}, {"cursor_y", cursor_y, 5}, {"io_play_mode", io_play_mode, 1},
      {"two_humans", two_humans, 0}, {"autoplay_continue", autoplay_continue, 0},
      {"line_input_mode", line_input_mode, 0}, {"label_mode", label_mode, 0},
      {"evaluate_after_step", evaluate_after_step, 0}, {"bias_after_cursor_move", bias_after_cursor_move, 0},
      {"game_saved", game_saved, 1}, {"displayed_board_index", displayed_board_index, -1},
      {"display_mode", display_mode, 4}, {"display_enabled", display_enabled, 1},
  };
  for (const Value& v : values) EXPECT_EQ(v.value, v.initial) << v.name;
}

}  // namespace
