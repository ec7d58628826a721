// Random legal play for tests and benchmarks. Seeds are fixed, so every run
// sees the same positions.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/control/M_go.h"
#include "engine/position/Misc.h"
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

// A point for colour chosen uniformly among the legal points, leaving out
// the mover's own one-point eyes unless fill_eyes; 0 when there is none.
// Filling eyes lets a long game go on with big captures.
inline int32_t choose(int32_t colour, bool fill_eyes = false) {
  static std::vector<int32_t> options;
  options.clear();
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && (fill_eyes || !own_eye(colour, p)) && legal_move(colour, p) == MOVE_LEGAL)
      options.push_back(p);
  if (options.empty()) return 0;
  return options[static_cast<size_t>(engine_rand()) % options.size()];
}

// Plays up to `moves` stones from `seed`, colours alternating from colour 1,
// each from choose(); keeps `game_ko_point` as the game would. Stops early
// when the mover has no such point or make_move refuses. Appends each stone
// to the lists when given and returns the number played.
inline int play(uint32_t seed, int moves, std::vector<int32_t>* points = nullptr,
                std::vector<int32_t>* colours = nullptr) {
  engine_srand(seed);
  game_ko_point = -1;
  int32_t colour = BLACK;
  int played = 0;
  for (; played < moves; ++played, colour = 3 - colour) {
    const int32_t p = choose(colour);
    if (p == 0 || !make_move(colour, p)) break;
    game_ko_point = ko_point;
    if (points) points->push_back(p);
    if (colours) colours->push_back(colour);
  }
  return played;
}

// A fresh board of `size` with up to `moves` stones from play(), the
// influence kept while they go down. The influence hook is then switched off
// unless keep_tracking: evaluations read the influence of the position, their
// trial stones do not change it.
inline int middle_game(uint32_t seed, int moves, int32_t size = 19, bool keep_tracking = false) {
  boardsize = size;
  reinit_boardsize();
  influence_tracking = 1;
  const int played = play(seed, moves);
  if (!keep_tracking) influence_tracking = 0;
  return played;
}

}  // namespace random_play
