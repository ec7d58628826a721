// Shared set-up for engine tests: keys loaded once, a fresh board of a size.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/Armies.h"
#include "engine/M_go.h"
#include "engine/boards.h"
#include "engine/mrtsrch.h"

inline void fresh_board(int size) {
  static const bool keys = load_randfile() == 1;
  ASSERT_TRUE(keys) << "randfile.dat must sit beside the test executable";
  boardsize = size;
  reinit_boardsize();
}

inline int32_t pt(int x, int y) { return y * stride + x; }

// Puts stones from a diagram (rows top to bottom, 'X' colour 1, 'O' colour 2,
// anything else empty) with make_move in board order; no captures expected.
inline void set_position(const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      if (c == 'X' || c == 'O') make_move(c == 'X' ? BLACK : WHITE, pt(int(x) + 1, int(y) + 1));
    }
}

inline void expect_consistent() {
  std::string why;
  EXPECT_TRUE(check_board_consistency(&why)) << why;
}
