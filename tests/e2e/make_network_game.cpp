// Writes the saved game a network game starts from: 9x9, two humans, no
// moves, its game flags holding set-up mode (the next new game starts in
// set-up) and the network bit (End Setup runs the "Network Game" wizard).
// Usage: make_network_game FILE.vlm
#include <cstdio>
#include <string>

#include "app/core/ZentarDoc.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.vlm\n", argv[0]);
    return 2;
  }
  CZentarDoc doc;
  CGameController& g = doc.Game();
  engine_command(ENGINE_CMD_SET_GAME_MODE, 1, 0);
  engine_command(ENGINE_CMD_SET_BOARD_SIZE, 0, 0);
  g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 0;
  g.Settings().m_nHandicap = 0;
  g.Settings().m_fKomi = 5.5f;
  g.NewGame(1);
  g.Settings().m_nGameFlags = GF_SETUP_MODE | GF_RUN_WIZARD;
  const std::string path = argv[1];
  if (!doc.WriteFile(path)) {
    std::fprintf(stderr, "%s could not be written\n", path.c_str());
    return 1;
  }
  return 0;
}
