// Positions for tests from small ASCII diagrams.
//
//   set_position({".XO",     X: colour 1, O: colour 2,
//                 "D.A"},    D/A: the defender's / attacker's colour,
//                BLACK);     anything else an empty point.
//
// Rows run from the top of the board, the first character is column 1.
// Stones go down with make_move in board order, so the armies, the hash and
// the stacks are what play would make; a diagram must not capture.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/boards.h"

inline int32_t pt(int x, int y) { return y * stride + x; }

inline void set_position(const std::vector<std::string>& rows, int32_t defender = BLACK) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      int32_t c = EMPTY;
      switch (rows[y][x]) {
        case 'X': c = BLACK; break;
        case 'O': c = WHITE; break;
        case 'D': c = defender; break;
        case 'A': c = 3 - defender; break;
        default: break;
      }
      if (c == EMPTY) continue;
      const int32_t p = pt(int(x) + 1, int(y) + 1);
      ASSERT_EQ(make_move(c, p), 1) << "diagram stone at column " << x + 1 << " row " << y + 1;
      ASSERT_EQ(move_stack[absdepth].captured, 0) << "diagram stone at column " << x + 1 << " row " << y + 1
                                                  << " captures";
    }
}
