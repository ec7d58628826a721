/*
 * Stateless helpers that translate between the game dialogs' choices, the texts of their drop-down
 * lists and the document's display-flag bits. A stored choice is a position in its list, so
 * reordering or inserting items changes what existing indexes mean.
 */
#include "app/core/dialog_values.h"

void ApplyPlayerChoiceRule(NewGameValues& values, PlayerListEvent event) {
  switch (event) {
    case PlayerListEvent::BlackChanged:
    // Confirmed shares Black's case, so if both lists still say Computer at that point, Black
    // keeps it and White becomes Human.
    case PlayerListEvent::Confirmed:
      if (values.blackPlayer == kPlayerComputer) values.whitePlayer = kPlayerHuman;
      break;
    case PlayerListEvent::WhiteChanged:
      if (values.whitePlayer == kPlayerComputer) values.blackPlayer = kPlayerHuman;
      break;
  }
}

bool LevelChoiceEnabled(const NewGameValues& values) {
  return values.blackPlayer == kPlayerComputer || values.whitePlayer == kPlayerComputer;
}

int32_t OptionsHandicapIndex(int32_t handicapIndex) { return handicapIndex == -1 ? 0 : handicapIndex; }

std::vector<std::string> PlayerItems() { return {"Human", "Computer"}; }

std::vector<std::string> BoardSizeItems() { return {"9", "13", "19"}; }

std::vector<std::string> HandicapItems() {
  // One stone is no handicap, so the list jumps from 0 to 2.
  std::vector<std::string> items{"0"};
  for (int stones = 2; stones <= 9; ++stones) items.push_back(std::to_string(stones));
  return items;
}

std::vector<std::string> KomiItems() {
  std::vector<std::string> items;
  // Index k stands for k / 2 points: 7 gives "3" plus ".5", and 8 gives plain "4".
  for (int k = 0; k < 20; ++k) items.push_back(std::to_string(k / 2) + (k % 2 ? ".5" : ""));
  return items;
}

int32_t MoveNumberingFromDocFlags(int32_t docFlags) {
  switch (docFlags & (kDocFlagNumbersNone | kDocFlagNumbersAll)) {
    case kDocFlagNumbersNone: return MOVE_NUMBERS_NONE;
    case 0: return MOVE_NUMBERS_LAST;
    case kDocFlagNumbersAll: return MOVE_NUMBERS_ALL;
    default: return -1;
  }
}

int32_t DocFlagsWithMoveNumbering(int32_t docFlags, int32_t numbering) {
  // Both bits are cleared first so the old choice cannot survive beside the new one: 0x12 set to
  // none becomes 0x2, then 0xA.
  docFlags &= ~(kDocFlagNumbersNone | kDocFlagNumbersAll);
  switch (numbering) {
    case MOVE_NUMBERS_LAST: return docFlags;
    case MOVE_NUMBERS_ALL: return docFlags | kDocFlagNumbersAll;
    default: return docFlags | kDocFlagNumbersNone;
  }
}
