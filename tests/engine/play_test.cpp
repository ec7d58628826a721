/*
 * Checks the game record: how moves are entered, replayed, taken back, cut off and annotated, and
 * how the armies are rebuilt from the stones. Moves go in through play_game_move, and goto_move,
 * step_forward and game_takeback then walk the same record while the tests compare board, ko
 * point, prisoners and hash. The engine state is global, so each test starts with fresh_board and
 * puts back settings such as play_level or first_move that it changes. movenumber is the number of
 * the next move, one more than the moves now on the board.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/choice/Genfuncs.h"
#include "engine/position/Misc.h"
#include "engine/position/Play.h"
#include "tests/engine/engine_fixture.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/sinks.h"
#include "tests/support/random_play.h"
#include "tests/support/alert_capture.h"

namespace {

// The stones of a ko shape as game entries, then black takes the ko.
//   . . X O . O      row 5: white (4,5) can be taken at (5,5)
void play_ko_game() {
  fresh_board(9);
  // Black's stone at (9,9) is a filler far from the fight: it keeps the colours alternating and
  // makes the capture at (5,5) move 9, the number the tests navigate by.
  const int32_t stones[][3] = {{4, 4, BLACK}, {5, 4, WHITE}, {3, 5, BLACK}, {4, 5, WHITE},
                               {4, 6, BLACK}, {6, 5, WHITE}, {9, 9, BLACK}, {5, 6, WHITE}};
  for (auto& s : stones) ASSERT_EQ(play_game_move(s[2], pt(s[0], s[1])), 1);
  ASSERT_EQ(play_game_move(BLACK, pt(5, 5)), 1);
  ASSERT_EQ(BD[pt(4, 5)], EMPTY);
}

}  // namespace

TEST(GameRecord, KoAfterPassAndNavigation) {
  play_ko_game();
  EXPECT_EQ(game_ko_point, pt(4, 5));
  EXPECT_EQ(legal_move(WHITE, pt(4, 5)), MOVE_KO);
  // Point 0 is a pass. It takes an entry of its own, the tenth, and lifts the ko ban.
  ASSERT_EQ(play_game_move(WHITE, 0), 1);
  EXPECT_EQ(game_ko_point, 0);
  EXPECT_EQ(legal_move(BLACK, pt(4, 5)), MOVE_LEGAL);

  // Going back to the position right after the capture restores the ko;
  // the empty start has none.
  goto_move(9);
  EXPECT_EQ(movenumber, 10);
  EXPECT_EQ(game_ko_point, pt(4, 5));
  EXPECT_EQ(prisoners[WHITE], 1);
  expect_consistent();
  goto_move(0);
  EXPECT_EQ(game_ko_point, 0);
  EXPECT_EQ(BD[pt(4, 4)], EMPTY);
  goto_move(8);
  EXPECT_EQ(BD[pt(4, 5)], WHITE);
  step_forward();
  EXPECT_EQ(game_ko_point, pt(4, 5));
  EXPECT_EQ(BD[pt(4, 5)], EMPTY);
  EXPECT_EQ(MNBD[pt(5, 5)], 9);
  expect_consistent();
  game_takeback();
  EXPECT_EQ(movenumber, 9);
  EXPECT_EQ(BD[pt(4, 5)], WHITE);
  EXPECT_EQ(prisoners[WHITE], 0);
  expect_consistent();
  goto_move(1000);  // clamped to the end of the record
  EXPECT_EQ(movenumber, game_moves[0] + 1);
}

TEST(GameRecord, MoveInTheMiddleCutsTheRecord) {
  play_ko_game();
  EXPECT_EQ(game_moves[0], 9);
  goto_move(3);
  // The new move becomes entry 4 and old entries 4 to 9 are dropped, so the count falls from 9 to
  // 4.
  ASSERT_EQ(play_game_move(BLACK, pt(7, 7)), 1);
  EXPECT_EQ(game_moves[0], 4);
  EXPECT_EQ(movenumber, 5);
  EXPECT_EQ(game_moves[4], pt(7, 7));
  step_forward();  // nothing after the cut
  EXPECT_EQ(movenumber, 5);
  // (4,6) was the old fifth move; a stone here would mean step_forward had replayed an entry
  // beyond the cut.
  EXPECT_EQ(BD[pt(4, 6)], EMPTY);
  expect_consistent();
}

TEST(GameRecord, InitplayRecordsStonesAndSetUpCannotBeTakenBack) {
  fresh_board(19);
  // make_move puts stones down without entering them in the game record; initplay then builds the
  // entries from the board. Their order need not be the order of play: white's stone was made
  // first here but becomes entry 2.
  make_move(WHITE, pt(16, 4));
  make_move(BLACK, pt(4, 4));
  make_move(BLACK, pt(4, 16));
  initplay();
  EXPECT_EQ(game_moves[0], 3);
  EXPECT_EQ(movenumber, 4);
  EXPECT_EQ(game_moves[1], pt(4, 4));
  EXPECT_EQ(game_moves[2], pt(16, 4));
  EXPECT_EQ(game_colours[2], WHITE);
  EXPECT_EQ(game_moves[3], pt(4, 16));
  // With first_move at 4 the three stones count as set-up, and a takeback with movenumber already
  // at first_move must change nothing.
  first_move = 4;
  game_takeback();
  EXPECT_EQ(movenumber, 4);
  EXPECT_EQ(BD[pt(4, 16)], BLACK);
  ASSERT_NE(comment_ptrs[0], nullptr);
  const std::string comment = comment_ptrs[0];
  EXPECT_EQ(comment.rfind("Auto_game_comment\n", 0), 0u);
  EXPECT_NE(comment.find("End_auto_game_comment\n"), std::string::npos);
  // The free pointer stands just past the comment's terminating zero, where the next comment will
  // begin.
  EXPECT_EQ(comment_free, comment_ptrs[0] + comment.size() + 1);
}

TEST(GameRecord, FullGameStepsBackAndTheRecordHasAnEnd) {
  fresh_board(19);
  // The pinned values below depend on this seed and on the order in which random numbers are
  // drawn.
  engine_srand(7);
  // Below level 100 a game move stores no base evaluation: the record is
  // what this test is about, and 199 evaluations of 19x19 would only slow it.
  struct level_guard {
    int32_t saved = play_level;
    // The destructor restores the level even when a failed ASSERT leaves the test early.
    ~level_guard() { play_level = saved; }
  } guard;
  play_level = 99;
  struct Seen {
    uint8_t bd[BOARD_CELLS];
    int32_t influence[2][BOARD_CELLS];
    int32_t ko, hash, prisoners1, prisoners2;
  };
  // seen[n] is the position after n moves, with seen[0] the empty start.
  std::vector<Seen> seen;
  auto remember = [&] {
    Seen s;
    std::memcpy(s.bd, BD, sizeof BD);
    std::memcpy(s.influence, influence_pair, sizeof influence_pair);
    s.ko = game_ko_point;
    s.hash = hashcode;
    s.prisoners1 = prisoners[1];
    s.prisoners2 = prisoners[2];
    seen.push_back(s);
  };
  remember();
  int captures = 0;
  for (int i = 0; i < 398; ++i) {
    const int32_t colour = i % 2 + 1;
    const int32_t p = random_play::choose(colour);  // 0: a pass
    const int32_t before = prisoners[1] + prisoners[2];
    ASSERT_EQ(play_game_move(colour, p), 1) << i;
    // Counts capturing moves, not stones: a move that takes five stones adds one.
    captures += prisoners[1] + prisoners[2] != before;
    remember();
  }
  // Pinned: the game, its captures and its last position.
  EXPECT_EQ(captures, 42);
  EXPECT_EQ(hashcode, -1916971280);
  // Both prisoner counts in one number: 72028 means 72 and 28.
  EXPECT_EQ(prisoners[BLACK] * 1000 + prisoners[WHITE], 72028);
  // Some point must feel both colours, or the influence comparisons on the way back would prove
  // little.
  bool influenced = false;
  for (int p = first_point; p <= last_point; ++p) influenced |= BIBD[p] != 0 && WIBD[p] != 0;
  EXPECT_TRUE(influenced);
  EXPECT_EQ(game_moves[0], 398);
  EXPECT_LE(absdepth, 398);
  expect_consistent();
  // Entry 399 is the last the record holds.
  ASSERT_EQ(play_game_move(WHITE, 0), 1);
  EXPECT_EQ(game_moves[0], 399);
  EXPECT_EQ(play_game_move(BLACK, 0), 0);
  EXPECT_EQ(play_game_move(BLACK, pt(1, 1)), 0);
  EXPECT_EQ(game_moves[0], 399);
  EXPECT_EQ(movenumber, 400);
  // Undoes the pass in entry 399, so the loop starts at the position after 398 moves.
  game_takeback();
  for (int n = 398; n >= 0; --n) {
    ASSERT_EQ(movenumber, n + 1);
    const Seen& s = seen[n];
    ASSERT_EQ(std::memcmp(s.bd, BD, sizeof BD), 0) << n;
    ASSERT_EQ(std::memcmp(s.influence, influence_pair, sizeof influence_pair), 0) << n;
    ASSERT_EQ(game_ko_point, n == 0 ? 0 : s.ko) << n;
    ASSERT_EQ(hashcode, s.hash) << n;
    ASSERT_EQ(prisoners[1], s.prisoners1) << n;
    ASSERT_EQ(prisoners[2], s.prisoners2) << n;
    std::string why;
    ASSERT_TRUE(check_board_consistency(&why)) << n << why;
    // In the last round, n = 0, this call meets the start of the game and must leave movenumber at
    // first_move.
    game_takeback();
  }
  EXPECT_EQ(movenumber, first_move);
}

TEST(GameRecord, CommentPoolAndNotesStayInBounds) {
  fresh_board(9);
  alert_capture capture;
  const std::vector<std::string>& alerts = capture.alerts;
  std::strcpy(move_notes[0], "hello");
  // Too little room: refused whole, with the message.
  char* const end = game_comments + COMMENT_POOL_SIZE;
  // "hello" needs six bytes with its terminating zero, so five are one too few.
  comment_free = end - 5;
  add_move_comment();
  EXPECT_EQ(comment_free, end - 5);
  EXPECT_EQ(comment_ptrs[movenumber - first_move + 1], nullptr);
  EXPECT_EQ(alerts, (std::vector<std::string>{"comment space exceeded!"}));
  // Exactly enough room.
  comment_free = end - 6;
  add_move_comment();
  EXPECT_EQ(comment_free, end);
  EXPECT_STREQ(comment_ptrs[movenumber - first_move + 1], "hello");
  // A comment index outside the table writes nothing.
  clear_comments();
  const int32_t saved_first = first_move;
  // The table index is movenumber - first_move + 1, so the three settings tried here give -4, 501
  // and 0.
  first_move = movenumber + 5;
  add_move_comment();
  first_move = movenumber - 500;
  add_move_comment();
  first_move = movenumber + 1;  // entry 0 is the game comment, never a move's
  add_move_comment();
  EXPECT_EQ(comment_ptrs[0], nullptr);
  first_move = saved_first;
  EXPECT_EQ(comment_free, game_comments);
  // High bytes are reported.
  capture.clear();
  std::strcpy(move_notes[0], "caf\xe9");
  add_move_comment();
  EXPECT_EQ(alerts, (std::vector<std::string>{"dodgy characters appeared in comment space!"}));

  clear_move_notes();
  const std::string long_text(1990, 'a');
  append_move_note(pt(3, 3), long_text.c_str());
  append_move_note(pt(3, 3), "123456789");  // 1999 characters: fits
  append_move_note(pt(3, 3), "x");          // would reach 2000: dropped
  EXPECT_EQ(std::strlen(move_notes[pt(3, 3)]), 1999u);
  // A point outside the boards is dropped; the sanitizer build sees any
  // write past the table, this sees one inside it.
  static char notes_before[BOARD_CELLS][MOVE_NOTE_SIZE];
  std::memcpy(notes_before, move_notes, sizeof move_notes);
  append_move_note(BOARD_CELLS, "x");
  append_move_note(-1, "x");
  EXPECT_EQ(std::memcmp(notes_before, move_notes, sizeof move_notes), 0);
}

TEST(GameRecord, CommentNavigation) {
  fresh_board(9);
  engine_srand(3);
  // The note is stored before the move is played, so it belongs to the number of the move about to
  // be made, and navigation stops with that move still to play.
  auto note_and_play = [](const char* note) {
    if (note) {
      std::strcpy(move_notes[0], note);
      add_move_comment();
    }
    const int32_t colour = (movenumber % 2) ? BLACK : WHITE;
    const int32_t p = random_play::choose(colour);
    ASSERT_NE(p, 0);
    ASSERT_EQ(play_game_move(colour, p), 1);
  };
  for (int i = 1; i <= 30; ++i) note_and_play(i == 5 ? "first\r\nsecond" : i == 12 ? "a ko fight" : nullptr);
  goto_move(20);
  goto_commented_move(-1);
  EXPECT_EQ(movenumber, 12);
  goto_commented_move(-1);
  EXPECT_EQ(movenumber, 5);
  goto_commented_move(-1);  // none before: stays
  EXPECT_EQ(movenumber, 5);
  // A search text narrows the stops: going forward from the start, the comment at 5 is passed over
  // because it lacks "ko".
  std::strcpy(comment_search_text, "ko");
  goto_move(0);
  goto_commented_move(1);
  EXPECT_EQ(movenumber, 12);
  comment_search_text[0] = 0;

  // The expected movenumber is one past the move picked from the text: "mv 7" gives 8. Without
  // such a word, 25 is preferred to an earlier 3, but 3 to a later 4.
  struct Case {
    const char* comment;
    int32_t movenumber;
  } cases[] = {{"ab mv 7, 25", 8}, {"ab 3 then 25", 26}, {"ab 3 then 4", 4}, {"ab:5 8", 9}, {"move 11", 12}};
  char* const saved = comment_ptrs[0];
  for (const Case& c : cases) {
    // The slot now points at a string literal instead of the comment pool, so goto_comment_move
    // may only read it, and the saved pointer must go back afterwards.
    comment_ptrs[0] = const_cast<char*>(c.comment);
    goto_move(0);
    goto_comment_move();
    EXPECT_EQ(movenumber, c.movenumber) << c.comment;
  }
  comment_ptrs[0] = saved;
}

TEST(GameRecord, RebuildReplaysTheLastMoveLast) {
  fresh_board(9);
  ASSERT_EQ(play_game_move(WHITE, pt(7, 7)), 1);
  ASSERT_EQ(play_game_move(BLACK, pt(2, 2)), 1);
  ASSERT_EQ(play_game_move(BLACK, pt(2, 1)), 1);
  // An army is named by its first stone put down. With the last move (2,1) replayed last, the pair
  // is named by (2,2); board order later reverses that.
  rebuild_armies();
  EXPECT_EQ(absdepth, 3);
  EXPECT_EQ(move_point_stack[absdepth], pt(2, 1));
  EXPECT_EQ(ARMYAT[pt(2, 1)], pt(2, 2));
  expect_consistent();
  rebuild_armies_2();  // plain board order
  EXPECT_EQ(ARMYAT[pt(2, 2)], pt(2, 1));
  EXPECT_EQ(move_point_stack[absdepth], pt(7, 7));
  expect_consistent();
  const int32_t points[] = {pt(5, 5), pt(5, 6), pt(1, 1)};
  const int32_t colours[] = {WHITE, WHITE, BLACK};
  // Only the first two entries are used, so (1,1) stays empty, and the stones of the old position
  // are gone.
  rebuild_armies_3(2, points, colours);
  EXPECT_EQ(absdepth, 2);
  EXPECT_EQ(BD[pt(2, 1)], EMPTY);
  EXPECT_EQ(BD[pt(1, 1)], EMPTY);
  EXPECT_EQ(ASIZEI[ARMYAT[pt(5, 6)]], 2);
  expect_consistent();
}
