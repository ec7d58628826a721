// The rules of the panes and dialogs that the program never opens: the
// comment pane's edits on a small game, the save dialog's renaming, the
// time-control conversions and the players dialog's option bits.
#include <gtest/gtest.h>

#include "app/core/pane_rules.h"
#include "tests/app/controller_fixture.h"

namespace {

// Checks the comment edit on a small played game, and the file name, time and option rules on
// tables of inputs with the results wanted. The comment tests play moves, step back or resign, and
// then call ApplyCommentEdit, which puts the text either into a listed move's entry or into the
// pending string. They therefore look at the place that must stay as it was as well as the one
// that changes. The other tests need no game and carry nothing from one case to the next.
class CommentEditTest : public ControllerTest {
 protected:
  // A failed lookup is reported with its move number but does not end the test: ASSERT cannot be
  // used in a function that returns a value.
  std::string Comment(int32_t n) {
    MoveListEntry e;
    EXPECT_TRUE(game->GetMoveEntry(n, e)) << n;
    return e.comment;
  }
  // Not empty at the start, so that a text left alone differs from one that was cleared.
  std::string pending = "old";
};

TEST_F(CommentEditTest, AtTheEndTheTextIsForTheNextMove) {
  StartGame(0, 0);
  PlayMoves(3);
  ASSERT_TRUE(ApplyCommentEdit(*game, "next", pending));
  EXPECT_EQ(pending, "next");
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(Comment(n), "") << n;
}

TEST_F(CommentEditTest, MidGameTheShownEntryTakesTheText) {
  StartGame(0, 0);
  PlayMoves(3);
  ASSERT_TRUE(game->TakeBackOne());
  ASSERT_TRUE(game->TakeBackOne());
  // The number is one more than the moves still on the board: 3 played less 2 taken back leaves 1,
  // so 2. Entry 2 is still listed and can take the text.
  const int32_t n = game->CurrentMoveNumber();
  ASSERT_EQ(n, 2);
  ASSERT_TRUE(ApplyCommentEdit(*game, "a fine move", pending));
  EXPECT_EQ(pending, "old");
  EXPECT_EQ(Comment(1), "");
  EXPECT_EQ(Comment(2), "a fine move");
  EXPECT_EQ(Comment(3), "");
  // An empty text is stored too, which is how a comment is removed.
  ASSERT_TRUE(ApplyCommentEdit(*game, "", pending));
  EXPECT_EQ(Comment(2), "");
}

TEST_F(CommentEditTest, AfterAResignationTheMarkerCountsAsTheLastMove) {
  StartGame(0, 0);
  PlayMoves(3);
  ASSERT_TRUE(game->Resign());
  ASSERT_TRUE(game->IsResigned());
  // Shown: the resignation, one past the marker's move number.
  ASSERT_EQ(game->CurrentMoveNumber(), game->GetMoveCount() + 1);
  // With the number past the end of the list there is no entry to write to, so the text goes to
  // pending, as at the end of an unfinished game.
  ASSERT_TRUE(ApplyCommentEdit(*game, "resigned", pending));
  EXPECT_EQ(pending, "resigned");
  // Back at move 3, the marker still listed: entry 3 takes the text.
  ASSERT_TRUE(game->TakeBackOne());
  ASSERT_TRUE(game->IsResigned());
  const int32_t n = game->CurrentMoveNumber();
  ASSERT_LE(n, game->GetMoveCount());
  ASSERT_TRUE(ApplyCommentEdit(*game, "the last stone", pending));
  EXPECT_EQ(Comment(n), "the last stone");
  EXPECT_EQ(pending, "resigned");
}

// Only the last extension goes, so "my.old.game.sgf" keeps its inner dots, and the dot of the
// folder in "dir.d/game" is not taken for an extension. Filters 2 and 3 leave the bare name.
TEST(RenameForFilter, CutsTheExtensionAndAddsTheGameOneForFiltersOneAndFour) {
  struct Case {
    const char* name;
    int32_t filter;
    const char* want;
  };
  const Case cases[] = {
      {"game.sgf", 1, "game.vlm"},     {"game.sgf", 2, "game"},          {"game.vlm", 3, "game"},
      {"game.sav", 4, "game.vlm"},     {"my.old.game.sgf", 1, "my.old.game.vlm"},
      {"game", 1, "game.vlm"},         {"game", 2, "game"},              {"game", 3, "game"},
      {"game", 4, "game.vlm"},         {"", 1, ".vlm"},                  {"dir.d/game", 2, "dir.d/game"},
      {"dir.d/game.sgf", 4, "dir.d/game.vlm"},
  };
  for (const Case& c : cases) EXPECT_EQ(RenameForFilter(c.name, c.filter, "*.vlm"), c.want) << c.name << " " << c.filter;
}

TEST(TimeControl, SecondsToIndexes) {
  // Index 0 means no match, and 60 seconds falls there too.
  const std::pair<int32_t, int32_t> countdown[] = {{30, 1}, {20, 2}, {10, 3}, {60, 0}, {15, 0}, {-30, 0}};
  for (const auto& [s, i] : countdown) EXPECT_EQ(CountdownIndex(s), i) << s;
  // No main time is a choice of its own, index 5, and differs from 0 for a time not in the list.
  const std::pair<int32_t, int32_t> main[] = {{3600, 1}, {1800, 2}, {1200, 3}, {600, 4}, {0, 5}, {60, 0}, {7200, 0}};
  for (const auto& [s, i] : main) EXPECT_EQ(MainTimeIndex(s), i) << s;

  TimeControlSeconds s;
  s.main[0] = 1800;
  s.countdown[0] = 10;
  s.main[1] = 600;
  s.countdown[1] = 0;  // no count-down: both of white's lists at 0
  // Black's pair comes first, count-down before main: 10 seconds gives 3 and 1800 gives 2. White's
  // 600 would be index 4 if the count-down were not 0.
  EXPECT_EQ(ToTimeIndexes(s), (TimeControlIndexes{3, 2, 0, 0}));
  s.main[1] = 0;
  s.countdown[1] = 30;
  EXPECT_EQ(ToTimeIndexes(s), (TimeControlIndexes{3, 2, 1, 5}));
}

TEST(TimeControl, IndexesToSeconds) {
  struct Case {
    int32_t countdown_index, main_index, main, countdown;
  };
  // The two indexes fail differently: an unknown count-down gives 60 seconds beside a valid main
  // time, but an unknown main time makes both 0.
  const Case cases[] = {
      {1, 1, 3600, 30}, {2, 2, 1800, 20}, {3, 3, 1200, 10}, {0, 4, 600, 60}, {-1, 4, 600, 60},
      {2, 5, 0, 20},    {1, 0, 0, 0},     {1, -1, 0, 0},    {3, 6, 0, 0},
  };
  for (const Case& c : cases) {
    // The other side stays at 1, 1 (3600 and 30 seconds), which shows that the sides do not mix.
    const TimeControlSeconds black = FromTimeIndexes({c.countdown_index, c.main_index, 1, 1});
    EXPECT_EQ(black.main[0], c.main) << c.countdown_index << "/" << c.main_index;
    EXPECT_EQ(black.countdown[0], c.countdown) << c.countdown_index << "/" << c.main_index;
    EXPECT_EQ(black.main[1], 3600);
    EXPECT_EQ(black.countdown[1], 30);
    const TimeControlSeconds white = FromTimeIndexes({1, 1, c.countdown_index, c.main_index});
    EXPECT_EQ(white.main[1], c.main);
    EXPECT_EQ(white.countdown[1], c.countdown);
  }
  // Untouched lists (-1) give no time at all.
  EXPECT_EQ(FromTimeIndexes({}), TimeControlSeconds{});
  EXPECT_FALSE(CountdownListEnabled(0));
  EXPECT_FALSE(CountdownListEnabled(-1));
  EXPECT_TRUE(CountdownListEnabled(5));
}

TEST(PlayersDialog, OkOptionBits) {
  struct Case {
    int32_t flags;
    bool network, radio_1009;
    int32_t want;
  };
  // Bit 0x01 follows network, bits 0x12 follow radio_1009, and the other bits are kept: 0xFF with
  // both off loses 0x13 and leaves 0xEC.
  const Case cases[] = {
      {0x00, false, false, 0x00}, {0x00, true, false, 0x01}, {0x00, false, true, 0x12}, {0x00, true, true, 0x13},
      {0x13, false, false, 0x00}, {0xFF, false, false, 0xEC}, {0x24, true, true, 0x37},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayersOptionFlags(c.flags, c.network, c.radio_1009), c.want) << std::hex << c.flags;
  }
  EXPECT_EQ(FirstPlayerChoice(true, false), 0);
  EXPECT_EQ(FirstPlayerChoice(false, true), 1);
  EXPECT_EQ(FirstPlayerChoice(false, false), 2);
  // Choices go to a radio id and back: 0 must give 278, 1 must give 277, and 2 neither of them.
  for (int32_t choice : {0, 1, 2}) {
    const uint32_t radio = FirstPlayerRadio(choice);
    EXPECT_EQ(FirstPlayerChoice(radio == 278, radio == 277), choice);
  }
  EXPECT_EQ(FirstPlayerRadio(7), 276u);
  // The second number decides: up to 70 the limit is 20, at 71 it is the first number.
  EXPECT_EQ(NameEditLimit(5, 40), 20);
  EXPECT_EQ(NameEditLimit(12, 70), 20);
  EXPECT_EQ(NameEditLimit(12, 71), 12);
}

}  // namespace
