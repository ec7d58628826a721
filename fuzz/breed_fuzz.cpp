// "breed.dat" bytes into the checked reader; an accepted store is matched
// on a board with stones and written and read again to the same store.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/choice/Breed.h"
#include "engine/control/M_go.h"
#include "engine/position/Play.h"
#include "engine/boards.h"
#include "engine/position/mrtsrch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    if (load_randfile() != 1) std::abort();
    boardsize = 9;
    reinit_boardsize();
    const int32_t s = stride;
    play_game_move(BLACK, 3 * s + 3);
    play_game_move(WHITE, 3 * s + 4);
    play_game_move(BLACK, 7 * s + 1);
    return true;
  }();
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!read_breedpats(bytes).empty()) return 0;
  find_breeder_hits();
  const std::string again = breedpats_bytes();
  static breeder_pattern kept[BREEDER_PATTERNS];
  const int32_t count = current_number_of_breeder_patterns;
  std::memcpy(kept, breedpats, sizeof kept);
  if (!read_breedpats(again).empty() || current_number_of_breeder_patterns != count) std::abort();
  if (breedpats_bytes() != again) std::abort();
  return 0;
}
