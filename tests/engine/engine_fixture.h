// Shared set-up for engine tests: keys loaded once, a fresh board of a size.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/position/Armies.h"
#include "engine/control/M_go.h"
#include "engine/boards.h"
#include "engine/position/mrtsrch.h"
#include "tests/support/position.h"

inline void fresh_board(int size) {
  static const bool keys = load_randfile() == 1;
  ASSERT_TRUE(keys) << "randfile.dat must sit beside the test executable";
  boardsize = size;
  reinit_boardsize();
}

inline void expect_consistent() {
  std::string why;
  EXPECT_TRUE(check_board_consistency(&why)) << why;
}
