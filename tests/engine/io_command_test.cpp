// The keystroke interpreter: the new-game key, key lists, modes, menus over
// a silent console, and the initial configuration of options and switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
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

// Each test begins on an empty 9x9 board with no key waiting. Line input and label mode are
// switched off because they take keys before the ordinary commands see them, so a mode left on
// would change what the next test's keys do.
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
    // The X key leaves play mode, and a later test that enters a move would then place an
    // unrecorded set-up stone instead.
    io_play_mode = 1;
    fresh_board(19);
  }
};

TEST_F(Interpreter, NewGameKeyEmptiesBoardAndRecord) {
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  ASSERT_EQ(play_game_move(WHITE, pt(4, 4)), 1);
  // An injector queues its keys and runs one interpreter command on them. The answer is 0 for the
  // keys tried here except the board size key, which answers 1.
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
  // No key is queued and the console offers none, so the command must return at once instead of
  // waiting.
  EXPECT_EQ(run_io_command(), 0);
  EXPECT_EQ(state_snapshot::take().differences(before), "");
  io_play_mode = 0;
  EXPECT_EQ(run_io_command(), 0);
  EXPECT_EQ(state_snapshot::take().differences(before), "");
}

TEST_F(Interpreter, EscapeSubKeysInOneCall) {
  serial_master = 0;
  // The keys after Escape are read by the same command, so the whole sequence has to be in the
  // queue before it starts.
  EXPECT_EQ(inject_keys3(KEY_ESC, 'G', 'M'), 0);
  EXPECT_EQ(serial_master, 1);
  serial_master = 0;
  EXPECT_EQ(inject_keys2(KEY_ESC, 'E'), 0);
  EXPECT_EQ(evaluate_after_step, 1);
  EXPECT_EQ(inject_keys2(KEY_ESC, 'X'), 0);
  EXPECT_EQ(evaluate_after_step, 0);
}

TEST_F(Interpreter, BoardSizeKeyCyclesAndAnswersOne) {
  // The cycle is 19, 9, 13 and back to 19. Starting from the fixture's 9 would give 13 first.
  fresh_board(19);
  EXPECT_EQ(inject_key('~'), 1);
  EXPECT_EQ(boardsize, 9);
  EXPECT_EQ(inject_key('~'), 1);
  EXPECT_EQ(boardsize, 13);
  EXPECT_EQ(inject_key('~'), 1);
  EXPECT_EQ(boardsize, 19);
}

TEST_F(Interpreter, PlayModeKeysAndSetUpKeys) {
  // The stone keys take their point from the cursor, so it is placed before the key is sent.
  cursor_x = cursor_y = 3;
  ASSERT_EQ(inject_key('B'), 0);
  EXPECT_EQ(BD[pt(3, 3)], BLACK);
  EXPECT_EQ(game_moves[0], 1) << "play mode: a recorded game move";
  EXPECT_EQ(inject_key('E'), 0);
  EXPECT_EQ(BD[pt(3, 3)], BLACK) << "no erasing in play mode";
  // Minus takes the last move back but keeps it in the record, which is why the equals key can
  // play it again.
  EXPECT_EQ(inject_key('-'), 0);
  EXPECT_EQ(BD[pt(3, 3)], EMPTY);
  EXPECT_EQ(inject_key('='), 0);
  EXPECT_EQ(BD[pt(3, 3)], BLACK);

  // Outside play mode B, W and E edit the board directly: stones appear and vanish while
  // game_moves[0] stays at 1.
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
  // The two stones on the board, black on 3, 3 and white on 5, 3, are written to the record as its
  // opening part. The first real move is therefore number 3, and play mode is on again.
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
  // The cursor has not moved, so this aims at the stone just played. The refusal also leaves the
  // turn with White, as the colour of the pass below shows.
  ASSERT_EQ(inject_key(KEY_ENTER), 0);
  EXPECT_EQ(game_moves[0], 1) << "an occupied point is refused";
  ASSERT_EQ(inject_key('P'), 0);
  EXPECT_EQ(game_moves[0], 2);
  // A pass is recorded as point 0, with its colour kept in game_colours.
  EXPECT_EQ(game_moves[2], 0);
  EXPECT_EQ(game_colours[2], WHITE);
  EXPECT_EQ(human_colour, BLACK);
  // The fixture does not reset these two, so the test puts them back itself.
  two_humans = 0;
  human_colour = WHITE;
}

TEST_F(Interpreter, BackslashExchangesTheRecordColours) {
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  ASSERT_EQ(play_game_move(WHITE, pt(4, 4)), 1);
  ASSERT_EQ(inject_key('\\'), 0);
  EXPECT_EQ(BD[pt(3, 3)], WHITE);
  EXPECT_EQ(BD[pt(4, 4)], BLACK);
  // The record is exchanged along with the board; otherwise taking back and replaying would bring
  // the old colours back.
  EXPECT_EQ(game_colours[1], WHITE);
  expect_consistent();
}

TEST_F(Interpreter, ModesLeftSetDoNotSwallowTheNewGame) {
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  ASSERT_EQ(inject_key('K'), 0);
  ASSERT_EQ(line_input_mode, 1);
  EXPECT_EQ(inject_key('Z'), 0);
  EXPECT_EQ(BD[pt(3, 3)], BLACK) << "line input takes the key";
  // A plain Z has just been swallowed as text, while this call starts the new game in spite of the
  // mode. It has to leave the mode as it found it, for line input here and label mode below.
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

// Global because the functions of the fake line are plain function pointers, so their lambdas
// cannot capture a local.
std::vector<uint8_t> line_written;
// A serial line without hardware: reading yields 0x5A each time, and writing appends the byte to
// line_written and reports success.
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
  // Set before the port is opened, so that opening and everything after it goes to the fake. The
  // port is closed again while the fake is still in place.
  comms_port = &fake_line;
  ASSERT_EQ(open_comms_port(2, 2400), 1);
  line_written.clear();
  serial_test = 0;
  // Escape, G and T start the line test, which goes on reading from the same queue. S with 65 and
  // Enter sends one byte of that value, so exactly one byte is expected in line_written.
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
  // Twelve keys are given but only the first nine are queued: Escape, G, M and 1 to 6. The command
  // uses the first three, so six remain; 7, 8 and 9 are lost.
  const int32_t keys[] = {KEY_ESC, 'G', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, KEY_END};
  serial_master = 0;
  EXPECT_EQ(inject_key_list(keys), 0);
  EXPECT_EQ(serial_master, 1);
  int32_t left = 0;
  while (getkey() != 0) ++left;
  EXPECT_EQ(left, 6) << "9 keys queued, 3 used";
}

TEST_F(Interpreter, MenusEndOnASilentConsole) {
  // A menu that waited for a real key would hang here. Called directly or through its key, each
  // one has to give up when the console has nothing to offer.
  EXPECT_EQ(options_menu(), 27);
  switch_menu();
  evaluation_options_menu();
  EXPECT_EQ(inject_key('O'), 0);
  EXPECT_EQ(inject_key(KEY_F10), 0);
  EXPECT_EQ(inject_key('C'), 0);  // board name asked for, none given
}

TEST_F(Interpreter, EyePatchKeyListsTheGroupsShares) {
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  // The position is built by hand: the point under the cursor belongs to group 2, whose row of the
  // matrix holds its share in each patch.
  GCBD[pt(3, 3)] = 2;
  num_eye_patches = 2;
  // The listing runs to patch 3, the count of all patches, and not to 2. Patch 2 has share 0 and
  // is left out, and patch 4 lies past the end, so only 1 and 3 are printed.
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
  // Set by hand behind the engine's back, so cleared by hand too before another test looks at
  // groups.
  GCBD[pt(3, 3)] = 0;
  std::memset(group_patch_matrix[2], 0, sizeof group_patch_matrix[2]);
  num_eye_patches = num_all_eye_patches = 0;
}

TEST_F(Interpreter, MenusSetOptionsAndSwitches) {
  const int32_t limit = game_time_limit, level = play_level;
  // The 1 picks the time limit and the 2 is the number typed: 2 minutes become 120 seconds. Escape
  // then closes the menu, which stays open after an entry.
  EXPECT_EQ(inject_keys5('O', '1', '2', KEY_ENTER, KEY_ESC), 0);
  EXPECT_EQ(game_time_limit, 120) << "entered in minutes";
  EXPECT_EQ(inject_keys6('O', 'E', '5', '0', KEY_ENTER, KEY_ESC), 0);
  EXPECT_EQ(play_level, 50);
  game_time_limit = limit;
  play_level = level;
  // Must follow a direct change of play_level, since the limit on moves to try is computed from
  // it.
  set_maxmovestotry();
  EXPECT_EQ(inject_keys3(KEY_F10, 'Q', KEY_ESC), 0);
  EXPECT_EQ(silence, 1);
  EXPECT_EQ(inject_keys3(KEY_F10, 'Q', KEY_ESC), 0);
  EXPECT_EQ(silence, 0);
  // This menu takes one key and ends, so it needs no Escape, unlike the F10 menu above.
  EXPECT_EQ(inject_keys2(KEY_F7, '9'), 0);
  EXPECT_EQ(use_manualtmbd, 1);
  EXPECT_EQ(inject_keys2(KEY_F7, '9'), 0);
  EXPECT_EQ(use_manualtmbd, 0);
}

// The injectors nothing calls queue all their keys for the one command:
// the options menu takes every entry before the silent console ends it.
TEST_F(Interpreter, InjectorsOfFourToNineKeys) {
  const int32_t limit = game_time_limit, level = play_level;
  // time_limit is in seconds while the digits are minutes: 5 gives 300, 12 gives 720 and 123 gives
  // 7380. The first case touches only the level, so its limit stays as it was.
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
    // Put back for each case, so the first one's expectation holds and no case passes on a limit
    // set by the one before. The level needs no reset, since each case enters its own.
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

// A switch as a menu shows it: "KEY - what it is (=value)".
struct shown_switch {
  std::string key, text;
  int32_t value;
};

// The switches of one showing of a menu, in the order shown.
std::vector<shown_switch> switches_shown(const std::string& sent) {
  // Without the line ends a request would stick to the key of the first label after it, because
  // the key pattern stops only at a space or a line end.
  std::string screen;  // the clear-screen requests as line ends
  for (size_t at = 0; at < sent.size();) {
    const bool clear = sent.compare(at, 4, "_cls") == 0;
    screen += clear ? '\n' : sent[at];
    at += clear ? 4 : 1;
  }
  // The text is matched as short as possible and the spaces before the value fall outside it, so
  // padding used to align the menu is dropped. "9 - use manualtmbd   (=0)" gives key 9, text "use
  // manualtmbd" and value 0.
  static const std::regex entry(R"(([^ \n]+) - (.*?) *\(=(-?[0-9]+)\))");
  std::vector<shown_switch> shown;
  for (std::sregex_iterator i(screen.begin(), screen.end(), entry), end; i != end; ++i)
    shown.push_back({(*i)[1], (*i)[2], std::stoi((*i)[3])});
  return shown;
}

// The key a label names: a character, or F1 to F10.
int32_t key_named(const std::string& name) {
  // F alone is the letter key, so only a longer name counts as a function key. F10 becomes KEY_F1
  // + 10 - 1, which relies on the function key codes being consecutive.
  if (name.size() > 1 && name[0] == 'F') return KEY_F1 + std::stoi(name.substr(1)) - 1;
  return static_cast<unsigned char>(name[0]);
}

// The showings of a menu in what the console was sent, each after its
// clear-screen request.
std::vector<std::string> showings(const std::string& shown) {
  std::vector<std::string> parts;
  // Text before the first request belongs to no showing and is dropped. The last showing runs to
  // the end of the text, and without any request the result is empty.
  for (size_t at = shown.find("_cls"); at != std::string::npos;) {
    const size_t next = shown.find("_cls", at + 4);
    parts.push_back(shown.substr(at + 4, next == std::string::npos ? std::string::npos : next - at - 4));
    at = next;
  }
  return parts;
}

// The keys of the text menu item with this label (as the item holds it, cut
// to its 20 characters), then the answers its command reads, as one command
// of the interpreter.
int32_t run_menu_item(const std::string& label, const std::vector<int32_t>& answers = {}) {
  setup_text_menu();
  // The last byte of the item's text is its terminator. "Display other info board" is held as
  // "Display other info b", so the full label would never match.
  const std::string held = label.substr(0, sizeof text_menu[0].text - 1);
  for (const text_menu_item& m : text_menu) {
    if (held != m.text) continue;
    std::vector<int32_t> keys;
    for (int32_t k : m.keys) {
      if (k == KEY_END) break;
      keys.push_back(k);
    }
    // The answers go into the same queue, since a prompt inside the command can read from nowhere
    // else. Item keys and answers together must stay within the nine keys a list may have.
    keys.insert(keys.end(), answers.begin(), answers.end());
    keys.push_back(KEY_END);
    return inject_key_list(keys.data());
  }
  ADD_FAILURE() << "no menu item " << label;
  // No expected answer is -1, so the caller's comparison fails as well.
  return -1;
}

// Each text menu item's keys do what its label says.
TEST_F(Interpreter, TextMenuItemsDoWhatTheirLabelsSay) {
  // Items run real commands that change globals the fixture does not restore, so these are kept
  // here and put back after the loop.
  const int32_t kept_x = cursor_x, kept_y = cursor_y, kept_saved = game_saved;
  const int32_t kept_level = play_level, kept_computer = computer_colour;
  // before prepares the fresh board, check gets the console text of the item alone, and after
  // undoes globals that before or the item changed. A null function means there is nothing to do
  // at that step.
  struct Case {
    const char* label;
    std::vector<int32_t> answers;
    void (*before)();
    void (*check)(const std::string& shown);
    void (*after)();
  } cases[] = {
      {"Pass", {},
       [] {
         two_humans = 1;
         human_colour = BLACK;
       },
       [](const std::string&) {
         EXPECT_EQ(game_moves[0], 1);
         EXPECT_EQ(game_moves[1], 0) << "a pass recorded";
         EXPECT_EQ(game_colours[1], BLACK);
         EXPECT_EQ(human_colour, WHITE) << "the other human's turn";
       },
       [] {
         two_humans = 0;
         human_colour = WHITE;
       }},
      {"Swapsides", {}, [] { play_game_move(BLACK, pt(3, 3)); },
       [](const std::string&) { EXPECT_EQ(BD[pt(3, 3)], WHITE); }, nullptr},
      {"New Game", {}, [] { play_game_move(BLACK, pt(3, 3)); },
       [](const std::string&) {
         EXPECT_EQ(BD[pt(3, 3)], EMPTY);
         EXPECT_EQ(game_moves[0], 0);
       },
       nullptr},
      {"Computer move", {},
       [] {
         play_level = 5;
         set_maxmovestotry();
         computer_colour = BLACK;
       },
       [](const std::string&) {
         // Stops here if no move was recorded, since the checks below read the first record and
         // use it as a point.
         ASSERT_EQ(game_moves[0], 1) << "one move, no more";
         EXPECT_EQ(game_colours[1], BLACK);
         EXPECT_NE(game_moves[1], 0) << "an empty board is not passed";
         EXPECT_EQ(BD[game_moves[1]], BLACK);
       },
       nullptr},
      {"Takeback", {},
       [] {
         play_game_move(BLACK, pt(3, 3));
         play_game_move(WHITE, pt(4, 4));
       },
       [](const std::string&) {
         EXPECT_EQ(BD[pt(4, 4)], EMPTY);
         EXPECT_EQ(BD[pt(3, 3)], BLACK);
         // movenumber is the number of the next move: two moves make it 3, and taking one back
         // makes it 2.
         EXPECT_EQ(movenumber, 2);
       },
       nullptr},
      {"Stepforward", {},
       [] {
         play_game_move(BLACK, pt(3, 3));
         play_game_move(WHITE, pt(4, 4));
         game_takeback();
       },
       [](const std::string&) {
         EXPECT_EQ(BD[pt(4, 4)], WHITE);
         EXPECT_EQ(movenumber, 3);
       },
       nullptr},
      {"Goto move", {'1', KEY_ENTER},
       [] {
         // Three moves are played and the item is answered with 1, so only the first stays on the
         // board and the next to play is the second.
         play_game_move(BLACK, pt(3, 3));
         play_game_move(WHITE, pt(4, 4));
         play_game_move(BLACK, pt(5, 5));
       },
       [](const std::string&) {
         EXPECT_EQ(movenumber, first_move + 1);
         EXPECT_EQ(BD[pt(3, 3)], BLACK);
         EXPECT_EQ(BD[pt(4, 4)], EMPTY);
         EXPECT_EQ(BD[pt(5, 5)], EMPTY);
       },
       nullptr},
      {"Boardsize", {}, nullptr, [](const std::string&) { EXPECT_EQ(boardsize, 13); }, [] { fresh_board(9); }},
      {"Set Handicap", {'3', KEY_ENTER}, [] { handicap = 0; },
       [](const std::string&) { EXPECT_EQ(handicap, 3); }, [] { handicap = 0; }},
      {"Go Mod Prot - Master", {}, [] { serial_master = 0; },
       [](const std::string&) { EXPECT_EQ(serial_master, 1); }, [] { serial_master = 0; }},
      {"Go Mod Prot - Slave", {}, [] { serial_slave = 0; },
       [](const std::string&) { EXPECT_EQ(serial_slave, 1); }, [] { serial_slave = 0; }},
      {"Quiet_mode (%d)", {}, [] { silence = 0; },
       [](const std::string&) { EXPECT_EQ(silence, 1); }, [] { silence = 0; }},
      {"Advanced features..", {}, nullptr,
       [](const std::string& shown) { EXPECT_GT(switches_shown(shown).size(), 40u) << "the switches: " << shown; },
       nullptr},
      {"Display other info board", {}, nullptr,
       [](const std::string& shown) { EXPECT_NE(shown.find("Change board to ?"), std::string::npos) << shown; },
       nullptr},
      {"Quit", {'N'}, nullptr,
       [](const std::string& shown) { EXPECT_NE(shown.find("Are you sure? (Y/N)"), std::string::npos) << shown; },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fresh_board(9);
    if (c.before) c.before();
    // Created after before has run, so output of the preparation cannot satisfy a check on the
    // text.
    alert_capture seen(true);
    const int32_t answer = run_menu_item(c.label, c.answers);
    // The board size item runs the one key whose command answers 1.
    EXPECT_EQ(answer, std::string(c.label) == "Boardsize" ? 1 : 0);
    c.check(seen.debug);
    // A key left over would be taken as the first key of the next item.
    EXPECT_EQ(key_queue[0], KEY_END) << "every key used";
    if (c.after) c.after();
    expect_consistent();
  }
  cursor_x = kept_x, cursor_y = kept_y, game_saved = kept_saved;
  play_level = kept_level, computer_colour = kept_computer;
  set_maxmovestotry();
}

TEST_F(Interpreter, TheShellItemOfTheTextMenuChangesNothing) {
  const int32_t kept_x = cursor_x, kept_y = cursor_y;
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  // Taken before the item runs, so that even a change outside the board, as far as the snapshot
  // covers it, would be reported.
  const state_snapshot before = state_snapshot::take();
  EXPECT_EQ(run_menu_item("Dos Shell"), 0);
  EXPECT_EQ(state_snapshot::take().differences(before), "");
  cursor_x = kept_x, cursor_y = kept_y;
}

// The key each switch menu label names toggles that switch and no other, as
// the menu shows it again.
TEST_F(Interpreter, EachSwitchMenuLabelsKeyTogglesThatSwitchAlone) {
  // The area switch turned on changes the board shown.
  struct display_guard {
    int32_t index = displayed_board_index, mode = display_mode;
    const void* board = displayed_board;
    const char* name = displayed_board_name;
    // Runs when the test leaves in any way, including a failed ASSERT, which returns from the
    // middle of the loop.
    ~display_guard() {
      displayed_board_index = index, display_mode = mode;
      displayed_board = board, displayed_board_name = name;
    }
  } kept_display;
  std::vector<shown_switch> start;
  {
    alert_capture seen(true);
    inject_key(KEY_F10);
    // F10 with no further key shows the menu once and ends, so this is the untouched state that
    // later showings are compared with.
    ASSERT_EQ(showings(seen.debug).size(), 1u);
    start = switches_shown(showings(seen.debug)[0]);
  }
  ASSERT_GT(start.size(), 40u);
  for (const shown_switch& s : start) {
    SCOPED_TRACE(s.key + " - " + s.text);
    // The first turn flips the switch and the second flips it back, so each switch is tested with
    // the others at their starting values and the menu ends as it began.
    for (int32_t turn : {1, 2}) {
      alert_capture seen(true);
      inject_keys3(KEY_F10, key_named(s.key), KEY_ESC);
      const std::vector<std::string> shown = showings(seen.debug);
      ASSERT_EQ(shown.size(), 2u) << "shown, the key taken, shown again";
      const std::vector<shown_switch> after = switches_shown(shown[1]);
      ASSERT_EQ(after.size(), start.size());
      for (size_t i = 0; i < start.size(); ++i) {
        // Compared by key and not by position, so two entries with the same key would both be
        // expected to change. A switch at 1 has to read 0 after turn 1 and 1 again after turn 2.
        const bool toggled = after[i].key == s.key;
        const int32_t want = toggled && turn == 1 ? !start[i].value : start[i].value;
        EXPECT_EQ(after[i].value, want) << after[i].key << " - " << after[i].text << " after the key, turn " << turn;
      }
    }
  }
}

TEST_F(Interpreter, EachEvaluationOptionLabelsKeyTogglesThatOptionAlone) {
  // Showing this menu without a following key changes nothing, so the state can be read as often
  // as needed between the toggling calls.
  auto shown_now = [] {
    alert_capture seen(true);
    inject_key(KEY_F7);
    return switches_shown(seen.debug);
  };
  const std::vector<shown_switch> start = shown_now();
  ASSERT_GT(start.size(), 10u);
  for (const shown_switch& s : start) {
    SCOPED_TRACE(s.key + " - " + s.text);
    inject_keys2(KEY_F7, key_named(s.key));
    const std::vector<shown_switch> after = shown_now();
    ASSERT_EQ(after.size(), start.size());
    for (size_t i = 0; i < start.size(); ++i)
      EXPECT_EQ(after[i].value, after[i].key == s.key ? !start[i].value : start[i].value) << after[i].text;
    inject_keys2(KEY_F7, key_named(s.key));
    // s refers to an element of start, so the difference of addresses is its index, and the new
    // showing lists the options in the same order.
    EXPECT_EQ(shown_now()[&s - start.data()].value, s.value) << "toggled back";
  }
}

// The switches the engine reads, reached by the key their label shows.
TEST_F(Interpreter, SwitchLabelsReachTheValuesTheEngineReads) {
  std::vector<shown_switch> menu, evaluation;
  {
    alert_capture seen(true);
    inject_key(KEY_F10);
    menu = switches_shown(seen.debug);
  }
  {
    alert_capture seen(true);
    inject_key(KEY_F7);
    evaluation = switches_shown(seen.debug);
  }
  // Ties a label to the variable behind it. The two tests above only compare what menus show; here
  // the key must change the value that the pointer reaches.
  struct Case {
    const char* text;  // as the label has it
    int32_t* value;
    bool evaluation_menu;
  } cases[] = {
      {"silence!", &silence, false},
      {"use time control", &use_time_control, false},
      {"colour_card", &colour_card, false},
      {"chinese rules", &chinese_rules, false},
      {"allow prestat", &allow_prestat, false},
      {"use_thick_adjust", &use_thick_adjust, false},
      {"disp comments", &disp_comments, false},
      {"use force map", &use_force_map, false},
      {"use_ladder_storeage", &use_ladder_storeage, false},
      {"restricted_ll", &restricted_ll, false},
      {"show best so far", &show_best_so_far, false},
      {"show tries", &show_tries, false},
      {"bad_shape_info", &bad_shape_info, false},
      {"use loose ladders", &use_loose_ladders, true},
      {"use full fan", &use_full_fan, true},
      {"use safchains", &use_safchains, true},
      {"use manualtmbd", &use_manualtmbd, true},
      {"use biasboard", &use_biasboard, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<shown_switch>& shown = c.evaluation_menu ? evaluation : menu;
    // The text has to match exactly, without the padding the pattern dropped. The key is then
    // taken from the label shown, so moving a switch to another key needs no change here.
    const auto s = std::find_if(shown.begin(), shown.end(), [&](const shown_switch& e) { return e.text == c.text; });
    ASSERT_NE(s, shown.end()) << "no label";
    const int32_t was = *c.value;
    EXPECT_EQ(s->value, was) << "the value shown";
    if (c.evaluation_menu) {
      inject_keys2(KEY_F7, key_named(s->key));
    } else {
      inject_keys3(KEY_F10, key_named(s->key), KEY_ESC);
    }
    EXPECT_EQ(*c.value, !was);
    *c.value = was;
  }
  // The silence label's key silences the console's bell ('j' with no
  // comment to show rings it).
  const auto quiet = std::find_if(menu.begin(), menu.end(), [](const shown_switch& e) { return e.text == "silence!"; });
  ASSERT_NE(quiet, menu.end());
  // The bell is expected to ring first, so the switch has to start at 0. Two presses of its key
  // below bring it back there.
  ASSERT_EQ(silence, 0);
  // Looks for the bell character in the captured text, so the effect of the switch is tested and
  // not only its value.
  auto bell_rings = [] {
    alert_capture seen(true);
    inject_key('j');
    return seen.debug.find('\a') != std::string::npos;
  };
  EXPECT_TRUE(bell_rings());
  inject_keys3(KEY_F10, key_named(quiet->key), KEY_ESC);
  EXPECT_FALSE(bell_rings());
  inject_keys3(KEY_F10, key_named(quiet->key), KEY_ESC);
  EXPECT_TRUE(bell_rings());
}

// Reads the live variables and not constants, so a test that ran earlier in the same process and
// left an option changed makes this one fail. That is why the tests above put back what they
// touch.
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
  // EXPECT goes on after a mismatch, so one run names each value that differs.
  for (const Value& v : values) EXPECT_EQ(v.value, v.initial) << v.name;
}

}  // namespace
