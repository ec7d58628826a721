#include "dialog_values.h"

void ApplyPlayerChoiceRule(NewGameValues& values, PlayerListEvent event) {
  switch (event) {
    case PlayerListEvent::BlackChanged:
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
  for (int k = 0; k < 20; ++k) items.push_back(std::to_string(k / 2) + (k % 2 ? ".5" : ""));
  return items;
}
