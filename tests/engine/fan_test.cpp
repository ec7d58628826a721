// Fan store, fans, shape flags, chance functions and influence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/boards.h"
#include "tests/engine/engine_fixture.h"
#include "engine/ground/evalboards.h"
#include "engine/evaluation/Fan.h"
#include "engine/choice/Genfuncs.h"
#include "engine/readers/Ladder.h"
#include "engine/position/Misc.h"
#include "engine/evaluation/Newfan.h"
#include "tests/support/checksum.h"
#include "tests/support/random_play.h"
#include "engine/ground/sinks.h"
#include "tests/engine/state_snapshot.h"
#include "engine/ground/window.h"
#include "tests/support/alert_capture.h"

namespace {

// Any alert (an engine assertion, a window read out of range under the
// expensive checks) fails the test.
struct FanTest : ::testing::Test {
  int32_t saved_level = play_level;
  alert_capture capture;
  void SetUp() override {
    fresh_board(19);
    influence_tracking = 1;
    std::memset(DSPBD, 0, sizeof DSPBD);
    std::memset(TDDBD, 0, sizeof TDDBD);  // the shape flags read ladder verdicts left by earlier tests
  }
  void TearDown() override {
    EXPECT_EQ(capture.alerts, std::vector<std::string>{});
    play_level = saved_level;
    influence_tracking = 0;
  }
};

// Influence rebuilt from scratch from the stones on the board.
void rebuild_influence_from_scratch(int32_t out[2][BOARD_CELLS]) {
  int32_t saved[2][BOARD_CELLS];
  std::memcpy(saved, influence_pair, sizeof saved);
  std::memset(influence_pair, 0, sizeof influence_pair);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) update_influence(BD[p], p, 1);
  std::memcpy(out, influence_pair, sizeof influence_pair);
  std::memcpy(influence_pair, saved, sizeof saved);
}

void random_position(uint32_t seed, int moves) { random_play::play(seed, moves); }

}  // namespace

TEST_F(FanTest, LayoutExtentsPerSize) {
  const struct {
    int size;
    int32_t extent, first_c1, first_c2;
  } cases[] = {{19, 50603, 63, 70}, {13, 33169, 45, 45 + 7 * 14}, {9, 11373, 33, 33 + 7 * 10}};
  for (const auto& c : cases) {
    fresh_board(c.size);
    layout_fans();
    EXPECT_EQ(fan_extent, c.extent) << c.size;
    EXPECT_EQ(fan_offset[1][first_point] + first_point, c.first_c1) << c.size;
    EXPECT_EQ(fan_offset[2][first_point] + first_point, c.first_c2) << c.size;
    // Every window cell of every point lies inside the store, and no two
    // windows share a cell.
    std::vector<int> owner(FAN_BUFFER_SIZE, 0);
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!on_board(p)) continue;
      for (int col = 1; col <= 2; ++col)
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx) {
            const int32_t cell = fan_offset[col][p] + p + dy * stride + dx;
            ASSERT_GE(cell, 0);
            ASSERT_LE(cell, fan_extent);
            EXPECT_EQ(owner[cell], 0) << "size " << c.size << " point " << p;
            owner[cell] = 1;
          }
    }
  }
}

TEST_F(FanTest, WindowAnswersOffboardBeyondEveryEdge) {
  fresh_board(19);
  fresh_board(9);
  // From the middle of the edge each step leaves by: one to four lines out.
  const int32_t right = pt(9, 5), left = pt(1, 5), bottom = pt(5, 9), top = pt(5, 1);
  for (int t = 0; t < 8; ++t)
    for (int d = 1; d <= 4; ++d) {
      int sx, sy;
      twist_steps(t, d, 0, sx, sy);
      const int32_t from = sx > 0 ? right : sx < 0 ? left : sy > 0 ? bottom : top;
      const int x = from % stride + sx, y = from / stride + sy;
      const bool inside = x >= 1 && x <= 9 && y >= 1 && y <= 9;
      EXPECT_EQ(window_cell(from, t, d, 0) == OFFBOARD, !inside) << t << " " << d;
      // Off the board by column and row, never by the cell the offset lands
      // on: that may be a point of the next row or a cell past the frame.
      EXPECT_EQ(window_point(from, t, d, 0), inside ? y * stride + x : 0) << t << " " << d;
    }
}

TEST_F(FanTest, StampedFanStaysInsideTheBoard) {
  layout_fans();
  clear_fan_buffer();
  const int32_t stone = pt(19, 10);
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 0; ++dx) fan_cell(BLACK, stone, stone + dy * stride + dx) = 60;
  // Bytes the window would reach past column 19 (they belong to other windows).
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = 1; dx <= 3; ++dx) fan_buffer[fan_offset[1][stone] + stone + dy * stride + dx] = 77;
  edit_place_stone(BLACK, stone);
  make_fan_boards();
  edit_remove_stone(stone);
  for (int32_t p = first_point; p <= last_point; ++p) {
    const int x = p % stride, y = p / stride;
    const bool in_window = x >= 16 && x <= 19 && y >= 7 && y <= 13;
    EXPECT_EQ(BFBD[p], in_window ? 60 : 0) << point_name(p);
  }
}

TEST_F(FanTest, InfluenceTemplatesAndMirrors) {
  // A 1-1 stone adds its own template and those centred on (2,1) and (1,2).
  update_influence(BLACK, pt(1, 1), 1);
  EXPECT_EQ(BIBD[pt(1, 1)], 24 + 12 + 12);
  EXPECT_EQ(BIBD[pt(2, 1)], 12 + 24 + 8);
  update_influence(BLACK, pt(1, 1), -1);
  // A stone on the sixth line from every edge has no mirror part: its sum
  // is the template total, 216.
  update_influence(WHITE, pt(6, 6), 1);
  int32_t sum = 0;
  for (int32_t p = first_point; p <= last_point; ++p) sum += WIBD[p];
  EXPECT_EQ(sum, 216);
  update_influence(WHITE, pt(6, 6), -1);
  for (int32_t p = 0; p < BOARD_CELLS; ++p) {
    ASSERT_EQ(BIBD[p], 0);
    ASSERT_EQ(WIBD[p], 0);
  }
}

TEST_F(FanTest, IncrementalInfluenceEqualsRebuilt) {
  for (int size : {9, 13, 19}) {
    fresh_board(size);
    influence_tracking = 1;
    const state_snapshot empty = state_snapshot::take();
    random_position(7u + static_cast<uint32_t>(size), size * size);
    int32_t scratch[2][BOARD_CELLS];
    rebuild_influence_from_scratch(scratch);
    for (int32_t p = 0; p < BOARD_CELLS; ++p) {
      ASSERT_EQ(BIBD[p], scratch[0][p]) << size << " " << p;
      ASSERT_EQ(WIBD[p], scratch[1][p]) << size << " " << p;
    }
    while (absdepth > 0) take_back();
    EXPECT_EQ(empty.differences(state_snapshot::take()), "");
  }
}

// One shape fixture per flag, in the canonical orientation, applied through
// every orientation the flag uses.
TEST_F(FanTest, ShapeFlagsInEveryOrientation) {
  struct Cell {
    int dx, dy;
  };
  struct Shape {
    const char* name;
    uint8_t* board;
    int orientations;
    std::vector<Cell> black, white, marks;
  };
  const Shape shapes[] = {
      {"SHDSP", SHDSP, 8, {{0, 0}, {2, -1}, {-1, 3}}, {{1, 1}}, {{1, 0}, {0, 1}}},
      {"TSJDSP", TSJDSP, 4, {{0, 0}, {3, 0}, {0, 3}}, {{2, 2}}, {{1, 0}, {2, 0}, {0, 1}, {0, 2}}},
      {"OSJKN", OSJKN, 8, {{0, 0}, {0, 2}, {2, 1}}, {{1, 0}}, {{0, 1}, {1, 1}, {1, 2}, {-1, 1}}},
      {"TSJKN", TSJKN, 8, {{0, 0}, {1, 2}, {3, 0}}, {{3, 2}}, {{1, 1}, {1, 0}, {0, 1}, {2, 0}}},
      {"OSJDSP", OSJDSP, 4, {{-1, -1}, {1, -1}, {1, 1}}, {}, {{0, 0}, {0, -1}, {1, 0}}},
  };
  const int32_t centre = pt(10, 10);
  for (const Shape& s : shapes)
    for (int t = 0; t < s.orientations; ++t) {
      fresh_board(19);
      for (const Cell& c : s.black) make_move(BLACK, window_point(centre, t, c.dx, c.dy));
      for (const Cell& c : s.white) make_move(WHITE, window_point(centre, t, c.dx, c.dy));
      make_shape_flags();
      std::vector<int32_t> expected;
      for (const Cell& c : s.marks) expected.push_back(window_point(centre, t, c.dx, c.dy));
      for (int32_t p = first_point; p <= last_point; ++p) {
        const bool want = std::find(expected.begin(), expected.end(), p) != expected.end();
        EXPECT_EQ(s.board[p], want ? 1 : 0) << s.name << " orientation " << t << " at " << point_name(p);
      }
    }
}

TEST_F(FanTest, OsjdspScanStopsAtFirstFailingCandidate) {
  // Two qualifying shapes; the first in scan order fails because a link
  // point is taken, so the later one stays unmarked.
  set_position({"",
                ".X.X",
                "...O",
                "...X",
                "",
                "",
                "",
                ".....X.X",
                "........",
                ".......X"});
  make_shape_flags();
  for (int32_t p = first_point; p <= last_point; ++p) EXPECT_EQ(OSJDSP[p], 0) << point_name(p);
}

TEST_F(FanTest, DiagonalLinkChances) {
  layout_fans();
  // Black diagonal pair with empty shared points; white diagonal pair.
  set_position({"", "", "..X.....O", "...X...O."});
  const int32_t b1 = pt(3, 3), b2 = pt(4, 4), w1 = pt(9, 3), w2 = pt(8, 4);
  fan_of_trial_stone = 0;
  fan_of_real_stone = 1;
  EXPECT_EQ(diagonal_link_chance(b1, b2, pt(4, 3), pt(3, 4)), 100);
  DSPBD[pt(4, 3)] = b1;
  DSPBD[pt(8, 3)] = w1;
  EXPECT_EQ(diagonal_link_chance(b1, b2, pt(4, 3), pt(3, 4)), 75);
  EXPECT_EQ(diagonal_link_chance(w1, w2, pt(8, 3), pt(9, 4)), 92);
  fan_of_trial_stone = 1;
  EXPECT_EQ(diagonal_link_chance(b1, b2, pt(4, 3), pt(3, 4)), 100);
  fan_of_trial_stone = 0;
  fan_of_real_stone = 0;
  // A stone played diagonally with both shared points empty links; an
  // occupied point cannot be played.
  EXPECT_EQ(link_to_diagonal_chance(b1, pt(2, 4)), 100);
  EXPECT_EQ(link_to_diagonal_chance(b1, b2), 0);
}

// Second-line shapes the plain ladder reader lets run: a lone stone with one
// liberty on each of the first two lines is read as captured. The atari flag
// of the liberty listing is left raised by earlier reads and must not decide.
TEST_F(FanTest, FanLadderSecondLineShapes) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
  } cases[] = {
      {"shape A", {"", ".........XOO", "........OO"}},
      {"shape B", {"...........O.O", ".........XO", "........OO"}},
  };
  for (const auto& c : cases) {
    fresh_board(19);
    set_position(c.rows);
    const int32_t seed = pt(10, 2);
    ASSERT_EQ(lookahead(seed, BLACK), 2) << c.name;
    for (int32_t stale : {0, 1}) {
      atari_nearby = stale;
      EXPECT_EQ(fan_ladder_status(seed, BLACK), 1) << c.name << " flag left at " << stale;
    }
  }
}

TEST_F(FanTest, CutSurvivalWithFourTroubles) {
  // A lone cutter with two liberties in a line (not diagonal): the attacker
  // may approach from either side, and each extension stays short.
  for (int cutter : {BLACK, WHITE}) {
    fresh_board(19);
    const int a = 3 - cutter;
    const char me = cutter == BLACK ? 'X' : 'O', him = cutter == BLACK ? 'O' : 'X';
    std::string row3 = std::string("....") + him + him + him + "....";
    std::string row4 = std::string("...") + him + "." + me + "." + him + "...";
    std::string row5 = std::string("....") + him + him + him + "....";
    set_position({"", "", row3, row4, row5});
    const int32_t k = pt(6, 4);
    ASSERT_EQ(ALIBSI[ARMYAT[k]], 2);
    EXPECT_EQ(cut_survival_chance(k, a), cutter == BLACK ? 10 : 40);
  }
}

// The fan flags are set around each fan and never reset at the end, so they
// stand as the last influenced point of the scan (the bottom-right corner
// here, colour 2 last) left them; later chance reads see that state.
TEST_F(FanTest, FanFlagsStandAsTheLastPointLeftThem) {
  const struct {
    std::vector<std::string> rows;
    int32_t trial, real;
  } cases[] = {
      {{"", "", "", "", "", "", "", ".......O"}, 1, 0},    // empty corner, trial stone's fan
      {{"", "", "", "", "", "", "......O", "", "........X"}, 0, 1},  // black corner, white influence
  };
  for (const auto& c : cases) {
    fresh_board(9);
    layout_fans();
    influence_tracking = 1;
    play_level = 100;
    set_position(c.rows);
    fan_of_trial_stone = 7;
    fan_of_real_stone = 7;
    storefanall();
    EXPECT_EQ(fan_of_trial_stone, c.trial) << c.rows.size();
    EXPECT_EQ(fan_of_real_stone, c.real) << c.rows.size();
  }
}

TEST_F(FanTest, SimpleFanLinksAndAtari) {
  layout_fans();
  play_level = 30;
  set_position({"", "", "..X.X", "", "..X", "", "", "...XOX", "....X"});
  influence_tracking = 1;
  storefanall();
  // One-point jump, open.
  EXPECT_EQ(fan_cell(BLACK, pt(3, 3), pt(5, 3)), 100);
  EXPECT_EQ(fan_cell(BLACK, pt(5, 3), pt(3, 3)), 100);
  EXPECT_EQ(fan_cell(BLACK, pt(3, 3), pt(3, 5)), 100);
  // A stone in atari gets only its own cell.
  const int32_t atari = pt(5, 8);
  ASSERT_EQ(ALIBSI[ARMYAT[atari]], 1);
  clear_fan_buffer();
  fan_origin = atari;
  simple_fan();
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const int32_t q = window_point(atari, 0, dx, dy);
      if (q != 0) {
        EXPECT_EQ(fan_cell(WHITE, atari, q), q == atari ? 100 : 0);
      }
    }
}

// Fans are written in both windows, and storefanall and newfan leave the
// whole position as they found it.
TEST_F(FanTest, FansSymmetricAndPositionUnchanged) {
  // Pinned per level and seed: the hash of the random position and one
  // checksum of every fan cell.
  // Levels up to 30 build the simple fans, so the first two rows agree.
  const uint64_t golden[3][3][2] = {
      {{1051503455, 0xbb2a3b6d12741c21}, {520389813, 0xd15ded89bb95ee05}, {429464633, 0xcdb4f7889600a585}},
      {{1051503455, 0xbb2a3b6d12741c21}, {520389813, 0xd15ded89bb95ee05}, {429464633, 0xcdb4f7889600a585}},
      {{1051503455, 0x35dc5f90976a1b31}, {520389813, 0x0b881e3aa43455d5}, {429464633, 0x9e5ebad9f8e250f5}},
  };
  int level_index = -1;
  for (int level : {0, 30, 100}) {
    ++level_index;
    for (uint32_t seed : {1u, 2u, 3u}) {
      const int size = seed == 3u ? 19 : 9;
      fresh_board(size);
      layout_fans();
      influence_tracking = 1;
      play_level = level;
      random_position(seed * 31u, size == 9 ? 40 : 120);
      mark_cut_points();
      const state_snapshot before = state_snapshot::take();
      storefanall();
      ASSERT_EQ(before.differences(state_snapshot::take()), "") << level << " " << seed;
      checksum fans;
      for (int32_t p = first_point; p <= last_point; ++p) {
        if (!on_board(p)) continue;
        for (int col = 1; col <= 2; ++col)
          for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
              const int32_t q = window_point(p, 0, dx, dy);
              if (q == 0) continue;
              ASSERT_EQ(fan_cell(col, p, q), fan_cell(col, q, p))
                  << "level " << level << " seed " << seed << " " << point_name(p) << " -> "
                  << point_name(q);
              fans.add(fan_cell(col, p, q));
            }
      }
      const uint64_t* want = golden[level_index][seed - 1];
      EXPECT_EQ(static_cast<uint64_t>(static_cast<uint32_t>(hashcode)), want[0])
          << "level " << level << " seed " << seed;
      EXPECT_EQ(fans.value(), want[1]) << "level " << level << " seed " << seed << std::hex << " 0x"
                                       << fans.value();
      // newfan on its own, on every stone.
      for (int32_t p = first_point; p <= last_point; ++p) {
        if (BD[p] != BLACK && BD[p] != WHITE) continue;
        fan_origin = p;
        newfan();
      }
      ASSERT_EQ(before.differences(state_snapshot::take()), "") << level << " " << seed;
    }
  }
}

// Reading fans on small diagrams (rows from the top of a 19x19 board): the
// fan from the origin to the target, both black or empty points, exactly.
TEST_F(FanTest, ReadingFanCases) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int ox, oy, tx, ty;
    int dead_x, dead_y;  // stone marked dead in the ladder sense (0: none)
    int full_fan;
    int fan;             // the fan expected
    bool dead_mark;      // BDEADF expected at the origin
  };
  const Case cases[] = {
      // An open one-point jump cannot be cut.
      {"open jump, no enemy influence", {"", "", "", "", "", "", "", "", "", "....X.X"},
       5, 10, 7, 10, 0, 0, 1, 100, false},
      {"open jump, enemy influence 5..12",
       {"", "", "", "", "", "", "", "", "", "....X.X", "", ".....O"},
       5, 10, 7, 10, 0, 0, 1, 90, false},
      // The white stone between is caught: the jump is as good as open.
      {"jump over an enemy stone the ladder catches", {"", "", "", "", "", "", "", "", "", "....XOX"},
       5, 10, 7, 10, 6, 10, 1, 100, false},
      {"trial stone beside a dead own stone", {"", "", "", "", "", "", "", "", "", ".....X"},
       5, 10, 6, 10, 6, 10, 1, 100, true},
      {"knight's move, enemy on one middle point, other point unfillable",
       {"", "", "", "", "", "", "", "", ".....X", "....XOX", "....X.X", ".....X"},
       5, 10, 7, 11, 0, 0, 1, 60, false},
      {"large knight's move far from the enemy", {"", "", "", "", "", "", "", "", "", "....X..X", ".......X"},
       5, 10, 8, 11, 0, 0, 1, 100, false},
      {"no two-point jump without the full fan", {"", "", "", "", "", "", "", "", "", "....X..X"},
       5, 10, 8, 10, 0, 0, 0, 0, false},
      {"no large knight's move without the full fan",
       {"", "", "", "", "", "", "", "", "", "....X", ".......X"}, 5, 10, 8, 11, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    fresh_board(19);
    layout_fans();
    influence_tracking = 1;
    play_level = 100;
    use_full_fan = c.full_fan;
    set_position(c.rows);
    std::memset(UDDBD, 0, sizeof UDDBD);
    std::memset(TDDBD, 0, sizeof TDDBD);
    std::memset(DSPBD, 0, sizeof DSPBD);
    if (c.dead_x != 0) UDDBD[pt(c.dead_x, c.dead_y)] = 1;
    const state_snapshot before = state_snapshot::take();
    storefanall();
    EXPECT_EQ(before.differences(state_snapshot::take()), "") << c.what;
    const int v = fan_cell(BLACK, pt(c.ox, c.oy), pt(c.tx, c.ty));
    EXPECT_EQ(v, c.fan) << c.what;
    EXPECT_EQ(fan_cell(BLACK, pt(c.tx, c.ty), pt(c.ox, c.oy)), v) << c.what;
    EXPECT_EQ(BDEADF[pt(c.ox, c.oy)], c.dead_mark ? 1 : 0) << c.what;
    use_full_fan = 1;
  }
}

TEST_F(FanTest, LibertyShortageFactor) {
  set_position({"", "", "..X...X...XX", "..O...O", "", "", "...X"});
  // Black (3,3) has 3 liberties, (7,3) 3, the pair (11,3)-(12,3) 6, (4,7) 4.
  const struct {
    int ax, ay, bx, by, mode, want;
  } cases[] = {
      {4, 7, 11, 3, 0, 100},  // 4 and 6 liberties
      {3, 3, 4, 7, 0, 85},    // 3 liberties
      {3, 3, 7, 3, 0, 72},    // 3 and 3: 85 x 85 / 100
      {4, 7, 4, 7, 99, 72},   // mode 99: 4 counts as 3, on both sides
      {3, 3, 4, 7, 99, 42},   // 2 and 3: 50, then 85
  };
  for (const auto& c : cases)
    EXPECT_EQ(liberty_shortage_factor(pt(c.ax, c.ay), pt(c.bx, c.by), c.mode), c.want)
        << c.ax << "," << c.ay << " " << c.bx << "," << c.by << " mode " << c.mode;
}

TEST_F(FanTest, QuickFansOfADeadStoneGoToTheOpponent) {
  layout_fans();
  play_level = 30;
  set_position({"", "", "", "", "", "", "", "", "", ".........X"});
  storefanall();
  const int32_t s = pt(10, 10);
  std::memset(AVSBD, 0, sizeof AVSBD);  // the stone is dead
  quickfansaf_alternative = 0;
  quickfansaf();
  int reached = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    EXPECT_EQ(BFBD[p], 0) << point_name(p);
    const int dx = p % stride - 10, dy = p / stride - 10;
    const bool in_window = dx >= -3 && dx <= 3 && dy >= -3 && dy <= 3;
    const int want = p == s ? 100 : (in_window ? fan_cell(BLACK, s, p) : 0);
    EXPECT_EQ(WFBD[p], want) << point_name(p);
    if (p != s && want > 0) ++reached;
  }
  EXPECT_GT(reached, 0);
}

TEST_F(FanTest, OwnerBoardMarksMeetingGroups) {
  layout_fans();
  play_level = 30;
  set_position({"", "", "", "", "", "", "", "", "", "........X.X"});
  storefanall();
  const int32_t a = pt(9, 10), b = pt(11, 10), meet = pt(10, 10), only_a = pt(7, 10);
  for (int order = 0; order < 2; ++order) {
    std::memset(GCBD, 0, sizeof GCBD);
    GCBD[a] = order == 0 ? 1 : 2;
    GCBD[b] = order == 0 ? 2 : 1;
    make_fan_owner_boards();
    EXPECT_EQ(BGFBD[meet], 255) << order;
    EXPECT_EQ(BGFBD[only_a], GCBD[a]) << order;
    EXPECT_EQ(WGFBD[meet], 0) << order;
  }
  std::memset(GCBD, 0, sizeof GCBD);
}

// Every board builder over random positions: the position is unchanged,
// fan boards stay within 0..100, and nothing reads outside its board (the
// sanitizer build watches every index).
TEST_F(FanTest, BoardBuildersOverRandomPositions) {
  // Pinned per seed: the hash of the random position and one checksum of
  // the boards the builders made.
  const uint64_t golden[3][2] = {
      {3601221784, 0x3f77d8e641235c0d}, {2939689046, 0x8c95241726c42e55}, {135296733, 0xdebd7b40677e29ab}};
  for (uint32_t seed : {5u, 6u, 7u}) {
    const int size = seed == 5u ? 9 : (seed == 6u ? 13 : 19);
    fresh_board(size);
    layout_fans();
    influence_tracking = 1;
    play_level = 100;
    random_position(seed * 17u, size * size / 2);
    influence_tracking = 0;
    const state_snapshot before = state_snapshot::take();
    mdb();
    mark_cut_points();
    storefanall();
    for (int32_t p = first_point; p <= last_point; ++p) {
      AVSBD[p] = (BD[p] == BLACK || BD[p] == WHITE) ? static_cast<uint8_t>(engine_rand() % 101) : 0;
      GCBD[p] = BD[p] == BLACK || BD[p] == WHITE ? static_cast<uint8_t>(1 + engine_rand() % 4) : 0;
    }
    make_fan_boards();
    make_ladder_fan_boards();
    add_weak_white_fans();
    make_fan_owner_boards();
    for (int alt = 0; alt < 2; ++alt) {
      quickfansaf_alternative = alt;
      quickfansaf();
    }
    quickfansaf_alternative = 0;
    make_safety_fan_sum();
    make_distance_boards();
    reduce_safety_by_shape();
    fan_adjust();
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] == EMPTY && on_board(p))
        for (int c = 1; c <= 2; ++c) add_region_fan_contacts(p, c);
    }
    EXPECT_EQ(before.differences(state_snapshot::take()), "") << seed;
    checksum boards;
    boards.add(fan_board_pair).add(opponent_fan_pair).add(fan_owner_pair).add(distance_pair);
    boards.add(WSFW2P).add(AVSBD).add(sole_fan_stone).add(FFMBD).add(liberty_after_pair);
    const uint64_t* want = golden[seed - 5];
    EXPECT_EQ(static_cast<uint64_t>(static_cast<uint32_t>(hashcode)), want[0]) << seed;
    EXPECT_EQ(boards.value(), want[1]) << seed << std::hex << " 0x" << boards.value();
    std::memset(AVSBD, 0, sizeof AVSBD);
    std::memset(GCBD, 0, sizeof GCBD);
  }
}
