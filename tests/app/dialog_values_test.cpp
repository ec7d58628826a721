// The New Game dialog's player rule and the lists of the game dialogs.
#include "app/core/dialog_values.h"

#include <gtest/gtest.h>

namespace {

// Checks the value rules behind the game dialogs against tables of inputs and expected results,
// with no dialog shown. The tests cover how two player choices settle, what the lists offer, and
// how move numbering is packed into the document flags. The numbering is tested both ways, reading
// and writing.
constexpr int32_t H = kPlayerHuman, C = kPlayerComputer;

TEST(DialogValues, PlayerChoiceRule) {
  // Only a pair of two computers is changed: the side just chosen keeps the computer, and on
  // Confirmed black does. The -1 pair passes through unaltered and enables no level.
  struct Case {
    int32_t black, white;
    PlayerListEvent event;
    int32_t wantBlack, wantWhite;
    bool levelEnabled;
  } cases[] = {
      {C, C, PlayerListEvent::WhiteChanged, H, C, true},  // white chose computer: black gives way
      {C, C, PlayerListEvent::BlackChanged, C, H, true},  // black chose computer: white gives way
      {C, C, PlayerListEvent::Confirmed, C, H, true},     // OK settles for black
      {H, C, PlayerListEvent::BlackChanged, H, C, true},  // a change to human forces nothing
      {C, H, PlayerListEvent::WhiteChanged, C, H, true},
      {H, H, PlayerListEvent::Confirmed, H, H, false},    // two humans: no level to choose
      {-1, -1, PlayerListEvent::Confirmed, -1, -1, false},
  };
  for (const auto& c : cases) {
    NewGameValues v;
    v.blackPlayer = c.black;
    v.whitePlayer = c.white;
    // A level set beforehand shows that the rule leaves it alone.
    v.level = 3;
    ApplyPlayerChoiceRule(v, c.event);
    EXPECT_EQ(v.blackPlayer, c.wantBlack) << c.black << c.white << int(c.event);
    EXPECT_EQ(v.whitePlayer, c.wantWhite) << c.black << c.white << int(c.event);
    EXPECT_EQ(LevelChoiceEnabled(v), c.levelEnabled) << c.black << c.white << int(c.event);
    EXPECT_EQ(v.level, 3);
  }
}

TEST(DialogValues, Lists) {
  EXPECT_EQ(PlayerItems(), (std::vector<std::string>{"Human", "Computer"}));
  EXPECT_EQ(BoardSizeItems(), (std::vector<std::string>{"9", "13", "19"}));
  EXPECT_EQ(HandicapItems(), (std::vector<std::string>{"0", "2", "3", "4", "5", "6", "7", "8", "9"}));
  auto komi = KomiItems();
  // Half-point steps: entry i is i / 2, so entry 11 is 5.5 and entry 19 is 9.5.
  ASSERT_EQ(komi.size(), 20u);
  EXPECT_EQ(komi[0], "0");
  EXPECT_EQ(komi[1], "0.5");
  EXPECT_EQ(komi[11], "5.5");
  EXPECT_EQ(komi[19], "9.5");
  EXPECT_EQ(OptionsHandicapIndex(-1), 0);
  EXPECT_EQ(OptionsHandicapIndex(4), 4);
}

TEST(DialogValues, MoveNumberingAndDocFlags) {
  // In these cases 0x8 reads as none, 0x10 as all, neither as last, and both together as -1.
  struct Case { int32_t flags, numbering; } read[] = {
      {0x8 | 0x3, MOVE_NUMBERS_NONE}, {0x103, MOVE_NUMBERS_LAST}, {0x10 | 0x400, MOVE_NUMBERS_ALL},
      {0x18, -1},
  };
  for (const auto& c : read) EXPECT_EQ(MoveNumberingFromDocFlags(c.flags), c.numbering) << c.flags;
  // The other bits must survive: 0x18 | 0x103 with last drops 0x18 and leaves 0x103, while 0x8 |
  // 0x2 with all swaps 0x8 for 0x10 and keeps 0x2.
  struct Write { int32_t flags, numbering, want; } write[] = {
      {0x18 | 0x103, MOVE_NUMBERS_LAST, 0x103},
      {0x8 | 0x2, MOVE_NUMBERS_ALL, 0x10 | 0x2},
      {0x10, MOVE_NUMBERS_NONE, 0x8},
      {0x10 | 0x400, -1, 0x8 | 0x400},  // anything else counts as none
      {0x10, 7, 0x8},
  };
  for (const auto& c : write)
    EXPECT_EQ(DocFlagsWithMoveNumbering(c.flags, c.numbering), c.want) << c.flags << " " << c.numbering;
}

}  // namespace
