// Values and rules of the game dialogs, kept free of the toolkit so the
// rules can be checked without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Player list indexes of the New Game dialog.
inline constexpr int32_t kPlayerHuman = 0;
inline constexpr int32_t kPlayerComputer = 1;

// Everything the New Game dialog edits; -1 means "not set".
struct NewGameValues {
  int32_t level = -1;           // 0..4 for levels 1..5
  int32_t blackPlayer = -1;     // kPlayerHuman or kPlayerComputer
  int32_t whitePlayer = -1;
  int32_t komiIndex = -1;       // komi = index / 2 points
  int32_t handicapIndex = -1;   // 0 none, k: k + 1 stones
  int32_t boardSizeIndex = -1;  // 0, 1, 2 for 9, 13, 19
};

// What made the New Game dialog look at its player lists again.
enum class PlayerListEvent { BlackChanged, WhiteChanged, Confirmed };

// The dialog never lets both players be the computer: the list the user
// just set to "Computer" wins and the other side becomes "Human".
void ApplyPlayerChoiceRule(NewGameValues& values, PlayerListEvent event);

// The level only matters when the computer plays.
bool LevelChoiceEnabled(const NewGameValues& values);

// The handicap index handed to the options dialog: unset shows "0".
int32_t OptionsHandicapIndex(int32_t handicapIndex);

// Items of the drop-down lists, in index order.
std::vector<std::string> PlayerItems();     // "Human", "Computer"
std::vector<std::string> BoardSizeItems();  // "9", "13", "19"
std::vector<std::string> HandicapItems();   // "0", "2" .. "9"
std::vector<std::string> KomiItems();       // "0", "0.5" .. "9.5"

// Move numbering of the Game Settings dialog, in radio-button order.
enum MoveNumbering : int32_t { MOVE_NUMBERS_NONE = 0, MOVE_NUMBERS_LAST = 1, MOVE_NUMBERS_ALL = 2 };

// The Game Settings command's view of the document's display flags: 0x8
// alone is "none", neither bit "last", 0x10 alone "all"; both bits match no
// button (-1). Writing back replaces the two bits; an unknown value counts
// as "none".
inline constexpr int32_t kDocFlagNumbersNone = 0x8;
inline constexpr int32_t kDocFlagNumbersAll = 0x10;
int32_t MoveNumberingFromDocFlags(int32_t docFlags);
int32_t DocFlagsWithMoveNumbering(int32_t docFlags, int32_t numbering);
