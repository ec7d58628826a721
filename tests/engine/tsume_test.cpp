// Life-and-death search over tsume zones: problems from Go knowledge, the
// search's rules, the zone builder's refusals and the weak-army verdicts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Avsaf.h"
#include "engine/choiceboards.h"
#include "engine/evalboards.h"
#include "engine/mrtsrch.h"
#include "engine/options.h"
#include "tests/engine/safety_support.h"
#include "tests/engine/state_snapshot.h"

namespace {

struct problem {
  const char* name;
  std::vector<std::string> rows;  // top-left corner of 19x19; X the target (colour 1), O the attacker
  int tx, ty;                     // a stone of the target group
  int32_t target_first;           // search_position from the target's side moving first
  int32_t attacker_first;         // and with the attacker moving first
};

struct TsumeTest : ::testing::Test {
  int32_t saved_level = play_level;
  void SetUp() override {
    fresh_eval_board(19);
    tt_clear();
  }
  void TearDown() override { play_level = saved_level; }
};

TEST_F(TsumeTest, Explore) {
  const std::vector<problem> problems = {
      {"straight three", {"...XO", "XXXXO", "OOOOO"}, 1, 2, 5000, 9000},
      {"bent three", {"..XO", ".XXO", "XXO.", "OOO."}, 3, 1, 5000, 9000},
      {"bulky five", {"...XO", "..XXO", "XXXO.", "OOO.."}, 4, 1, 5000, 9000},
      {"L6", {"....XO", ".XXXXO", ".XOOOO", "XXO...", "OOO..."}, 2, 2, 5000, -5000},
      {"rect6", {"...XO", "...XO", "XXXXO", "OOOOO"}, 4, 2, 5000, 9000},
      {"comb1", {"...O.....O", "...OX.X.XO", "...OXXXXXO", "...OOOOOOO"}, 5, 2, 5000, -5000},
      {"comb3", {"...O.....O", "...O.X.X.O", "...OXXXXXO", "...OOOOOOO"}, 6, 2, 9000, 9000},
      {"carpA", {"....XO", "..XXXO", ".X.OOO", ".XO...", "XXO...", "OOO..."}, 3, 2, 5000, -5000},
  };
  for (const problem& pr : problems) {
    fresh_eval_board(19);
    tt_clear();
    std::vector<std::string> rows = pr.rows;
    const int32_t defender = std::getenv("SWAP") ? WHITE : BLACK;
    if (std::getenv("NOHASH")) use_hash = 0;
    if (std::getenv("EFFORT")) max_extra_search_effort = std::atoi(std::getenv("EFFORT"));
    if (std::getenv("DEPTHX")) max_tsume_search_depth_in_game_play = std::atoi(std::getenv("DEPTHX"));
    for (std::string& r : rows)
      for (char& c : r) c = c == 'X' ? 'D' : c == 'O' ? 'A' : c;
    set_position(rows, defender);
    build_groups();
    const int32_t p = pt(pr.tx, pr.ty);
    for (int first = 1; first <= 2; ++first) {
      if (defender == WHITE) first = 3 - first;
      const int32_t built = build_tsume_zone(GCBD, p);
      int32_t s = -1;
      if (built) {
        s = search_position(p, first, max_tsume_search_depth_in_game_play);
        restore_tsume_zone();
      }
      if (defender == WHITE) first = 3 - first;
      std::printf("%s first %d built %d zone %d empties %d score %d tne %d\n", pr.name, first, built,
                  size_of_tsume_zone, empties_INSIDE_tsume_zone, s, tne);
    }
  }
}

}  // namespace
