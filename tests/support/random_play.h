// Random legal play for tests and benchmarks. Seeds are fixed, so every run
// sees the same positions.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Armies.h"
#include "engine/Misc.h"
#include "engine/boards.h"

namespace random_play {

// True when every orthogonal neighbour of p is the colour or off the board.
inline bool own_eye(int32_t colour, int32_t p) {
  for (int i = 0; i < 4; ++i) {
    const int v = BD[p + nb_offsets[i]];
    if (v != colour && v != OFFBOARD) return false;
  }
  return true;
}

// Plays up to `moves` stones, colours alternating from colour 1, each chosen
// uniformly among the legal points that are not a one-point eye of the mover;
// keeps `game_ko_point` as the game would. Stops early when the mover has no
// such point or make_move refuses. Appends each stone to the lists when given
// and returns the number played.
inline int play(uint32_t seed, int moves, std::vector<int32_t>* points = nullptr,
                std::vector<int32_t>* colours = nullptr) {
  engine_srand(seed);
  game_ko_point = -1;
  int32_t colour = BLACK;
  int played = 0;
  std::vector<int32_t> options;
  for (; played < moves; ++played, colour = 3 - colour) {
    options.clear();
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == EMPTY && !own_eye(colour, p) && legal_move(colour, p) == MOVE_LEGAL)
        options.push_back(p);
    if (options.empty()) break;
    const int32_t p = options[static_cast<size_t>(engine_rand()) % options.size()];
    if (!make_move(colour, p)) break;
    game_ko_point = ko_point;
    if (points) points->push_back(p);
    if (colours) colours->push_back(colour);
  }
  return played;
}

}  // namespace random_play
