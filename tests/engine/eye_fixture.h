// Shared set-up for the eye tests: clean evaluation boards, groups made by
// hand, the evaluation stages that feed the eye boards, and shapes given in
// the (dx, dy) frame placed on the board in a chosen orientation.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/evaluation/Eyeboards.h"
#include "engine/evaluation/Eyepats.h"
#include "engine/evaluation/Eyevals.h"
#include "engine/evaluation/Fan.h"
#include "engine/choice/Genfuncs.h"
#include "engine/evaluation/Grpeyes.h"
#include "engine/readers/Ladder.h"
#include "engine/ground/evalboards.h"
#include "engine/evaluation/tacl.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/eye_inputs.h"

// Every board the eye stages read or write to 0, the ladder statuses too.
inline void clear_eye_inputs() {
  std::memset(fan_board_pair, 0, sizeof fan_board_pair);
  std::memset(fan_before_push_pair, 0, sizeof fan_before_push_pair);
  std::memset(fan_after_push_pair, 0, sizeof fan_after_push_pair);
  std::memset(eye_fan_pair, 0, sizeof eye_fan_pair);
  std::memset(WEFW2, 0, sizeof WEFW2);
  std::memset(dead_fan_pair, 0, sizeof dead_fan_pair);
  std::memset(trial_eye_board_pair, 0, sizeof trial_eye_board_pair);
  std::memset(go_first_eye_pair, 0, sizeof go_first_eye_pair);
  std::memset(t_eye_cand_pair, 0, sizeof t_eye_cand_pair);
  std::memset(u_eye_cand_pair, 0, sizeof u_eye_cand_pair);
  std::memset(t_eye_patch_pair, 0, sizeof t_eye_patch_pair);
  std::memset(u_eye_patch_pair, 0, sizeof u_eye_patch_pair);
  for (uint8_t* b : {WCG, EKILL, NWFG, ESB, EKBD, AESBD, SEBD, TMBEP1, WFGX, TMPBD, FETB, CTW, GCBD, AVSBD})
    std::memset(b, 0, BOARD_CELLS);
  std::memset(TDDBD, 0, sizeof TDDBD);
  std::memset(UDDBD, 0, sizeof UDDBD);
  ngroups = black_group_count = 0;
  num_eye_patches = num_all_eye_patches = 0;
}

// Each army its own group, colour 1 first, in board order.
inline void groups_by_army() {
  std::memset(GCBD, 0, sizeof GCBD);
  ngroups = 0;
  int32_t fill = 0;
  for (int32_t c = BLACK; c <= WHITE; ++c) {
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] != c || ARMYAT[p] != p) continue;
      const int32_t g = ++ngroups;
      group_first[g] = fill + 1;
      for (int32_t s = p; s != 0; s = NEXTM[s]) {
        GCBD[s] = static_cast<uint8_t>(g);
        group_elements[++fill] = s;
      }
      group_last[g] = fill;
      group_army_count[g] = 1;
    }
    if (c == BLACK) black_group_count = ngroups;
  }
  group_network[0] = 0;
  group_network_length = 0;
}

// A shape cell in the (dx, dy) frame: 'X' colour 1, 'O' colour 2, '.' an
// empty board point, '#' off the board.
struct shape_cell {
  int dx, dy;
  char what;
};

// The first board point at which every cell of the shape, seen through
// orientation t, is on or off the board as it asks and every line
// condition (dx, dy, line) holds; 0 when there is none.
struct line_condition {
  int dx, dy, line;
};
inline int32_t find_anchor(const std::vector<shape_cell>& cells, const std::vector<line_condition>& lines,
                           int t) {
  for (int32_t b = first_point; b <= last_point; ++b) {
    if (!on_board(b)) continue;
    bool fits = true;
    for (const shape_cell& c : cells) {
      const bool on = window_point(b, t, c.dx, c.dy) != 0;
      if (on != (c.what != '#')) fits = false;
    }
    for (const line_condition& l : lines) {
      const int32_t q = window_point(b, t, l.dx, l.dy);
      if (q == 0 || MNQBD[q] != l.line) fits = false;
    }
    if (fits) return b;
  }
  return 0;
}

// Puts the stones of the shape at anchor b in orientation t.
inline void place_shape(const std::vector<shape_cell>& cells, int32_t b, int t) {
  for (const shape_cell& c : cells)
    if (c.what == 'X' || c.what == 'O') make_move(c.what == 'X' ? BLACK : WHITE, window_point(b, t, c.dx, c.dy));
}
