// The console layer: key queue, input over a silent console, the named-board
// table and display, the distance board and handicap placement.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/control/Rs232.h"
#include "engine/control/Io.h"
#include "engine/position/Play.h"
#include "engine/ground/evalboards.h"
#include "engine/readers/Ladder.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/alert_capture.h"
#include "engine/control/M_go.h"

#include <filesystem>
#include <fstream>

namespace {

// Fills the queue from slot 0 and closes it with KEY_END, so whatever an earlier test left behind
// the new terminator is cut off. There is no bounds check: the keys plus the terminator must fit
// key_queue.
void queue_keys(std::initializer_list<int32_t> keys) {
  int32_t i = 0;
  for (int32_t k : keys) key_queue[i++] = k;
  key_queue[i] = KEY_END;
}

// Taking a key moves the rest of the queue down one slot: after the 5 is taken, the 6 stands in
// slot 0 and KEY_END in slot 1. Asking an empty queue gives 0 and leaves it empty.
TEST(Console, GetkeyTakesTheFirstQueuedKeyThenAsksTheConsole) {
  queue_keys({5, 6});
  EXPECT_EQ(getkey(), 5);
  EXPECT_EQ(key_queue[0], 6);
  EXPECT_EQ(key_queue[1], KEY_END);
  EXPECT_EQ(getkey(), 6);
  EXPECT_EQ(getkey(), 0) << "the console answers no key";
  EXPECT_EQ(key_queue[0], KEY_END);
}

TEST(Console, ReadNumberTakesLeadingDigitsUpToSixKeys) {
  struct Case {
    std::vector<int32_t> keys;
    int32_t value;
  };
  // The first key that is no digit ends the number, so 4 2 x 9 reads as 42 and the 9 never counts.
  // Enter alone and no keys at all both give 0.
  const Case cases[] = {
      {{'1', '2', '3', KEY_ENTER}, 123},
      {{'4', '2', 'x', '9', KEY_ENTER}, 42},
      {{KEY_ENTER}, 0},
      {{}, 0},  // silent console
  };
  for (const Case& c : cases) {
    // Each case is written from slot 0 again, so keys an earlier case left unread cannot leak into
    // the next one.
    int32_t i = 0;
    for (int32_t k : c.keys) key_queue[i++] = k;
    key_queue[i] = KEY_END;
    EXPECT_EQ(read_number(), c.value);
  }
  // Six keys are the limit of one read: 1 to 6 make 123456, and the 7 must still be there for the
  // next caller.
  queue_keys({'1', '2', '3', '4', '5', '6', '7'});
  EXPECT_EQ(read_number(), 123456);
  EXPECT_EQ(getkey(), '7') << "the seventh key stays queued";
}

TEST(Console, InputRoutinesGiveUpOnASilentConsole) {
  fresh_board(9);
  EXPECT_EQ(read_coords(), 0) << "an empty answer is the pass point";
  change_board("BD");
  // The index after a name that was found. The unknown name and the empty one below must both
  // leave it as it is, because neither selects a board.
  const int32_t shown = displayed_board_index;
  change_board("XYZ");  // asks again; the silent console answers nothing
  EXPECT_EQ(displayed_board_index, shown);
  change_board("");
  EXPECT_EQ(displayed_board_index, shown);
}

// The table is a run of named entries followed by four closing slots. "EAM" at 375 is the last
// real name, which makes 376 entries. VSW occurs twice, so 375 different names remain. A new entry
// shifts the fixed indexes and counts below.
TEST(Console, NamedBoardTableHasItsShape) {
  int32_t with_board = 0, vsw = 0;
  std::set<std::string> names;
  for (int32_t i = 0; i < NAMED_BOARD_COUNT - 4; ++i) {
    const named_board& e = named_board_table[i];
    ASSERT_NE(e.name[0], 0) << i;
    for (const char* c = e.name; *c; ++c) EXPECT_TRUE((*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '.' || *c == '_') << e.name;
    with_board += e.board != nullptr;
    vsw += std::strcmp(e.name, "VSW") == 0;
    names.insert(e.name);
  }
  EXPECT_EQ(with_board, 231);  // with the shape database's SDBAN, SDBCO and SDBNH, the sente stage's RNSP and RTSM, the breeder's BDBM, BDWM and PHBN, and BITT
  EXPECT_EQ(vsw, 2);
  EXPECT_EQ(names.size(), 375u);
  // The closing names are three, two, one and no spaces, and they have no board. Their order
  // matters: searches by name stop at the empty name, so it has to come last, after the blank
  // names that can still be chosen.
  EXPECT_STREQ(named_board_table[376].name, "   ");
  EXPECT_STREQ(named_board_table[377].name, "  ");
  EXPECT_STREQ(named_board_table[378].name, " ");
  EXPECT_STREQ(named_board_table[379].name, "");
  for (int32_t i = 376; i < NAMED_BOARD_COUNT; ++i) EXPECT_EQ(named_board_table[i].board, nullptr);
  EXPECT_EQ(named_board_table[0].board, BD);
  EXPECT_STREQ(named_board_table[375].name, "EAM");
}

TEST(Console, NamedBoardsReadTheEngineBoards) {
  fresh_board(19);
  // Walks the table up to the empty name and returns the first match. The fallback entry is static
  // because the lambda returns a reference, which must outlive the call.
  auto entry = [](const char* name) -> const named_board& {
    for (int32_t i = 0; named_board_table[i].name[0]; ++i)
      if (std::strcmp(named_board_table[i].name, name) == 0) return named_board_table[i];
    static const named_board none("", nullptr);
    return none;
  };
  EXPECT_EQ(named_board_value(entry("MNQBD"), pt(10, 10)), 10);
  EXPECT_EQ(named_board_value(entry("CLBD"), pt(1, 19)), 2);
  // TWIST is indexed as one run of tables with 81 entries each, so 43 falls in table 0 and 8 * 81
  // = 648 is the first index past the end, which reads as 0.
  EXPECT_EQ(named_board_value(entry("TWIST"), 43), 3) << "TWIST table 0 entry 43";
  EXPECT_EQ(named_board_value(entry("TWIST"), 8 * 81), 0) << "past TWIST's tables";
  EXPECT_EQ(named_board_value(entry("BD"), BOARD_CELLS), 0) << "past a board";
  EXPECT_EQ(named_board_value(entry("GCS"), pt(3, 3)), 0);
  EXPECT_EQ(entry("GCS").board, GCS);
  // A value is planted so that gcs_at has something other than 0 to return. The two calls after it
  // step just outside the array at either end and must answer 0.
  GCS[pt(3, 3)] = 4;
  EXPECT_EQ(gcs_at(pt(3, 3)), 4);
  EXPECT_EQ(gcs_at(-1), 0);
  EXPECT_EQ(gcs_at(BOARD_CELLS), 0);
  // GCS is shared by the whole program, so the planted value is taken out again.
  GCS[pt(3, 3)] = 0;
  EXPECT_EQ(entry("SDBGN").board, SDBGN);
  EXPECT_EQ(entry("SLIME").cell_size, 4);
  EXPECT_EQ(entry("PRE.SC").board, nullptr) << "prestat fields are no board";
}

// A named board gives mode 4. The blank names carry no board and choose a mode instead: three
// spaces give 2, two spaces give 3. The mode therefore has to be read before displayed_board,
// which may be null.
TEST(Console, ChangeBoardSetsTheDisplayMode) {
  fresh_board(9);
  change_board("BD");
  EXPECT_EQ(displayed_board, BD);
  EXPECT_EQ(display_mode, 4);
  EXPECT_STREQ(displayed_board_name, "BD");
  change_board("   ");
  EXPECT_EQ(displayed_board, nullptr);
  EXPECT_EQ(display_mode, 2);
  EXPECT_EQ(displayed_board_index, 376);
  change_board("  ");
  EXPECT_EQ(display_mode, 3);
}

TEST(Console, DistanceBoard) {
  fresh_board(19);
  // With no valid centre each point gets the largest distance the board allows: 18 + 18 = 36 on
  // 19x19, and 8 + 8 = 16 for the -1 on 9x9 below.
  make_distance_board(0);
  for (int32_t p = first_point; p <= last_point; ++p) ASSERT_EQ(PROX[p], 36) << p;
  make_distance_board(pt(4, 4));
  EXPECT_EQ(PROX[pt(4, 4)], 0);
  // Distances are column steps plus row steps: 15 + 15 = 30 from (4, 4) to (19, 19), and 3 + 1 = 4
  // to (1, 5).
  EXPECT_EQ(PROX[pt(19, 19)], 30);
  EXPECT_EQ(PROX[pt(1, 5)], 4);
  fresh_board(9);
  make_distance_board(-1);
  EXPECT_EQ(PROX[pt(5, 5)], 16);
}

TEST(Console, HandicapStonesInTheirOrder) {
  struct Case {
    int size, count;
    std::vector<std::pair<int, int>> stones;
  };
  const Case cases[] = {
      {19, 4, {{4, 4}, {16, 16}, {16, 4}, {4, 16}}},
      {19, 7, {{4, 4}, {16, 16}, {16, 4}, {4, 16}, {4, 10}, {16, 10}, {10, 10}}},
      {9, 9, {{3, 3}, {7, 7}, {7, 3}, {3, 7}, {3, 5}, {7, 5}, {5, 3}, {5, 7}, {5, 5}}},
      {13, 2, {{3, 3}, {11, 11}}},
      {19, 1, {}},
      {19, 10, {}},
  };
  for (const Case& c : cases) {
    // The count has to be set before the board is made, because the stones are placed during that
    // step.
    handicap = c.count;
    fresh_board(c.size);  // the size change places the handicap stones
    ASSERT_EQ(game_moves[0], static_cast<int32_t>(c.stones.size())) << c.size << "/" << c.count;
    for (size_t i = 0; i < c.stones.size(); ++i) {
      EXPECT_EQ(game_moves[i + 1], pt(c.stones[i].first, c.stones[i].second)) << c.count << " stone " << i;
      EXPECT_EQ(game_colours[i + 1], BLACK);
    }
    // first_move follows the count asked for and not the stones placed: handicap 10 gives 11
    // although the record is empty.
    EXPECT_EQ(first_move, c.count + 1);
  }
  handicap = 0;
  fresh_board(19);
}

// Corners, edges and inner points have their own codes, and star points show '+'. Point (4, 5)
// lies next to a star point and must fall back to the inner code.
TEST(Console, PointGlyphs) {
  fresh_board(19);
  EXPECT_EQ(point_glyph(pt(1, 1)), 0xDA);
  EXPECT_EQ(point_glyph(pt(19, 1)), 0xBF);
  EXPECT_EQ(point_glyph(pt(1, 19)), 0xC0);
  EXPECT_EQ(point_glyph(pt(19, 19)), 0xD9);
  EXPECT_EQ(point_glyph(pt(5, 1)), 0xC2);
  EXPECT_EQ(point_glyph(pt(5, 19)), 0xC1);
  EXPECT_EQ(point_glyph(pt(1, 5)), 0xC3);
  EXPECT_EQ(point_glyph(pt(19, 5)), 0xB4);
  EXPECT_EQ(point_glyph(pt(5, 5)), 0xC5);
  EXPECT_EQ(point_glyph(pt(4, 4)), '+');
  EXPECT_EQ(point_glyph(pt(10, 4)), '+');
  EXPECT_EQ(point_glyph(pt(10, 10)), '+');
  EXPECT_EQ(point_glyph(pt(4, 5)), 0xC5);
}

TEST(Console, LineEditorEditsWithinItsBuffer) {
  char text[6] = "ab";
  // Editing starts behind the existing "ab". The c is erased, d follows, and Enter is stored as a
  // newline without ending the edit. With e the text has five characters, which with the closing
  // zero fills the six bytes, so f and g find no room.
  queue_keys({'c', KEY_BACKSPACE, 'd', KEY_ENTER, 'e', 'f', 'g'});
  line_editor(text, sizeof text);
  EXPECT_STREQ(text, "abd\ne");
  EXPECT_EQ(key_queue[0], KEY_END) << "keys beyond the room are read and dropped";
}

TEST(Console, EditCaptureTest) {
  fresh_board(9);
  // Black stands in the corner (1, 1) and white on (1, 2), which leaves (2, 1) as black's one
  // liberty.
  set_position({"X", "O"});
  EXPECT_EQ(edit_capture_test(WHITE, pt(2, 1)), 1) << "takes the black stone's last liberty";
  EXPECT_EQ(edit_capture_test(BLACK, pt(2, 1)), 0) << "an own stone is no capture";
  EXPECT_EQ(edit_capture_test(WHITE, pt(3, 1)), 0) << "not next to the black stone";
  fresh_board(9);
  set_position({"", "", "XO"});
  EXPECT_EQ(edit_capture_test(WHITE, pt(1, 4)), 0) << "black keeps a liberty above";
}

TEST(Console, NamedValueDisplays) {
  fresh_board(9);
  set_position({"", "XX"});
  alert_capture capture(true);
  show_named_value("BD", BD, "BD", pt(1, 2));
  // Of these four calls the first alone prints. A null board, a name that differs from the one
  // asked for and an index one past the board add nothing to the captured text.
  show_named_value("BD", nullptr, "BD", pt(1, 2));
  show_named_value("BD", BD, "CLBD", pt(1, 2));  // another name: nothing
  show_named_value("BD", BD, "BD", BOARD_CELLS);
  EXPECT_EQ(capture.debug, "  1      ");
  capture.clear();
  // The value stored at (2, 2) is itself a point: A8 is (1, 2), the left stone of the pair, with
  // rows counted from below as 9 + 1 - 2 = 8.
  show_named_int_board("ARMYAT", pt(2, 2));
  EXPECT_EQ(capture.debug, "A8") << "army boards print the point name";
  capture.clear();
  MNBD[pt(5, 5)] = 17;
  show_named_int_board("MNBD", pt(5, 5));
  show_named_int_board("NOSUCH", pt(5, 5));
  show_named_int_board("MNBD", -3);
  show_named_int_board("MNQBD", pt(5, 5));  // a board the point display does not know
  MNBD[pt(5, 5)] = 0;
  EXPECT_EQ(capture.debug, "17");
}

TEST(Console, StatusLineAndCommentIndicator) {
  fresh_board(9);
  ASSERT_EQ(play_game_move(BLACK, pt(3, 3)), 1);
  ASSERT_EQ(play_game_move(WHITE, 0), 1);
  alert_capture capture(true);
  status_line();
  EXPECT_NE(capture.debug.find("mv 2 PASS "), std::string::npos) << capture.debug;
  EXPECT_NE(capture.debug.find("2 of 2 "), std::string::npos);
  EXPECT_NE(capture.debug.find("-5.5"), std::string::npos) << "black moved first";
  capture.clear();
  char note[] = "a comment";
  // Comments are indexed from the first game move. The slot gets the address of a local array, so
  // it must be null again before the function returns.
  comment_ptrs[movenumber - first_move] = note;
  comment_indicator();
  EXPECT_EQ(capture.debug, "_clsa comment");
  comment_ptrs[movenumber - first_move] = nullptr;
}

TEST(Console, FileTimesComeBack) {
  namespace fs = std::filesystem;
  std::snprintf(game_file_name, sizeof game_file_name, "%s", "times_test.G9");
  std::ofstream(game_file_name) << "x";
  const auto before = fs::last_write_time(game_file_name);
  // Argument 0 remembers the times of the file named in game_file_name and 1 writes them back, so
  // the 0 call has to come first. Moving the time by five hours makes the restore visible.
  ASSERT_EQ(keep_file_times(0), 1);
  fs::last_write_time(game_file_name, before + std::chrono::hours(5));
  ASSERT_EQ(keep_file_times(1), 1);
  EXPECT_EQ(fs::last_write_time(game_file_name), before);
  fs::remove(game_file_name);
  EXPECT_EQ(keep_file_times(0), 0) << "no file";
  game_file_name[0] = 0;
}

}  // namespace
