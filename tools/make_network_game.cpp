// Writes the saved game a network game starts from: no moves, its game
// flags holding set-up mode (the next new game starts in set-up) and the
// network bit (End Setup runs the "Network Game" wizard), two human
// players. The build ships one of 19 lines beside the program as
// "games/Network Game.vlm"; File New in it changes the size. A test asks
// for two computer players in a stopped game instead (a network game must
// not keep them).
// Usage: make_network_game FILE.vlm [9|13|19 [computers]]   (19 lines when left out)
// Run from a folder that holds the engine's data files.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/core/ZentarDoc.h"

int main(int argc, char** argv) {
  int size_index = 2;
  if (argc >= 3) {
    const std::string lines = argv[2];
    size_index = lines == "9" ? 0 : lines == "13" ? 1 : lines == "19" ? 2 : -1;
  }
  const bool computers = argc == 4 && std::string(argv[3]) == "computers";
  if (argc < 2 || argc > 4 || size_index < 0 || (argc == 4 && !computers)) {
    std::fprintf(stderr, "usage: %s FILE.vlm [9|13|19 [computers]]\n", argv[0]);
    return 2;
  }
  CZentarDoc doc;
  CGameController& g = doc.Game();
  engine_command(ENGINE_CMD_SET_GAME_MODE, 1, 0);
  engine_command(ENGINE_CMD_SET_BOARD_SIZE, size_index, 0);
  g.MakePlayersHuman();
  g.Settings().m_nHandicap = 0;
  g.Settings().m_fKomi = 5.5f;
  g.NewGame(1);
  g.Settings().m_nGameFlags = GF_SETUP_MODE | GF_RUN_WIZARD;
  if (computers) {
    // Stopped, as a game saved before any was started is: the computers
    // wait for the New Game dialog.
    g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 1;
    g.Settings().m_nGameFlags |= GF_STOPPED;
  }
  const std::string path = argv[1];
  if (!doc.WriteFile(path)) {
    std::fprintf(stderr, "%s could not be written\n", path.c_str());
    return 1;
  }
  return 0;
}
