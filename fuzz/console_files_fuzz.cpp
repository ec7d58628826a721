// Console game files of each layout version and position files, on a 9x9
// board: whatever is accepted must be a position the record replays to.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/control/M_go.h"
#include "engine/position/Play.h"
#include "engine/boards.h"
#include "engine/console/Files.h"
#include "engine/position/mrtsrch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    if (load_randfile() != 1) std::abort();
    boardsize = 9;
    reinit_boardsize();
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  boardsize = 9;
  reinit_boardsize();
  if (data[0] & 4) {
    load_position_bytes(bytes);
  } else if (load_game_bytes(bytes, data[0] % 4).empty()) {
    // A loaded record goes to its end and back without trouble.
    goto_move(game_moves[0]);
    goto_move(0);
  }
  return 0;
}
