// Sente and response boards, and the safety of a new stone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/readers/Ladder.h"
#include "engine/evaluation/Sente.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/ground/choiceboards.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/options.h"
#include "engine/position/trial.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/random_play.h"

namespace {

struct SenteTest : ::testing::Test {
  int32_t kept_level = play_level;
  void SetUp() override {
    fresh_board(9);
    play_level = 100;
    // Boards the stages read, empty: no fan, area or safety anywhere.
    for (uint8_t* b : {BFBD, WFBD, WAB, BAB, USBD, TSBD, TDDBD, AVSBD, OSENTE, ORSP, CSB, ESH})
      std::memset(b, 0, BOARD_CELLS);
    clear_int_board(OSR);
  }
  void TearDown() override {
    play_level = kept_level;
    set_maxmovestotry();
  }
};

// The gate: below Play Level 20 only SENTEP, NSENTE, ESBD and TSM are
// cleared and there is no response value; from 20 the response boards are
// rebuilt too.
TEST_F(SenteTest, BoardsAreBuiltFromPlayLevel20) {
  set_position({"", "", "", "...X", "....O"});
  const int32_t w = pt(5, 5);
  USBD[w] = 60;
  TDDBD[w] = 1;
  for (const auto& [level, built] : {std::pair{19, false}, {20, true}}) {
    play_level = level;
    for (uint8_t* b : {SENTEP, NSENTE, ESBD, TSM, RSP}) std::memset(b, 0xEE, BOARD_CELLS);
    sente_response_value = 7;
    // 60 on the stone and its four liberties: 300 new, a tenth of it.
    EXPECT_EQ(calc_current_sente(0), built ? 30 : 0) << level;
    EXPECT_EQ(sente_response_value, 0) << level;
    EXPECT_EQ(NSENTE[first_point], 0) << level;
    if (!built) {
      EXPECT_EQ(TSM[first_point], 0) << level;
    }
    EXPECT_EQ(ESBD[w], built ? 60 : 0) << level;
    EXPECT_EQ(SENTEP[w], built ? 60 : 0) << level;
    EXPECT_EQ(RSP[first_point], built ? 0 : 0xEE) << level;
  }
}

// A white stone that dies when black moves first puts its go-first safety
// on the stone and its liberty, unless capturing it is a ko: then half of it
// on the stone alone. The move point records white's extension when it
// touches a white army in atari and no black army beside that one is in
// atari.
TEST_F(SenteTest, WhiteStoneThreats) {
  struct row {
    const char* name;
    std::vector<std::string> diagram;
    int wx, wy;      // the white stone
    int lx, ly;      // its liberty
    int mx, my;      // move point, 0 none
    int stone, liberty;  // ESBD
    bool osr;        // OSR[move point] is the liberty
  };
  const row rows[] = {
      {"ko", {".XO", "XO.O", ".XO"}, 2, 2, 3, 2, 0, 0, 40, 0, false},
      {"capture", {".X", "XO.", ".X"}, 2, 2, 3, 2, 0, 0, 80, 80, false},
      {"extension", {"", "", "", "....X", "...XOX"}, 5, 5, 5, 6, 5, 4, 80, 80, true},
      {"far move point", {"", "", "", "....X", "...XOX"}, 5, 5, 5, 6, 1, 1, 80, 80, false},
      {"black in atari", {"", "", "", "...OXO", "...XOX"}, 5, 5, 5, 6, 5, 4, 80, 80, false},
  };
  for (const row& r : rows) {
    fresh_board(9);
    set_position(r.diagram);
    for (uint8_t* b : {USBD, TDDBD}) std::memset(b, 0, BOARD_CELLS);
    clear_int_board(OSR);
    USBD[pt(r.wx, r.wy)] = 80;
    TDDBD[pt(r.wx, r.wy)] = 1;
    const int32_t m = r.mx ? pt(r.mx, r.my) : 0;
    const state_snapshot before = state_snapshot::take();
    calc_current_sente(m);
    EXPECT_EQ(state_snapshot::take().differences(before), "") << r.name;
    EXPECT_EQ(ESBD[pt(r.wx, r.wy)], r.stone) << r.name;
    EXPECT_EQ(ESBD[pt(r.lx, r.ly)], r.liberty) << r.name;
    if (m) {
      EXPECT_EQ(OSR[m], r.osr ? pt(r.lx, r.ly) : 0) << r.name;
    }
  }
}

// new_stone_safety as the fraction of the candidate's AVSBD: 100 at a CSB
// point whatever the safety, the lone stone by its liberties otherwise.
TEST_F(SenteTest, SafetyOfALoneStone) {
  struct row {
    const char* name;
    int x, y;
    bool csb;
    int expected;  // with AVSBD 73
  };
  const row rows[] = {
      {"four liberties", 5, 5, false, 73},
      {"certainly sente", 5, 5, true, 100},
      {"corner: two liberties", 1, 1, false, 73 * 30 / 100},
      {"edge: third line open", 5, 9, false, 73 * 90 / 100},
  };
  for (const row& r : rows) {
    const int32_t p = pt(r.x, r.y);
    AVSBD[p] = 73;
    CSB[p] = r.csb;
    EXPECT_EQ(new_stone_safety(p), r.expected) << r.name;
    CSB[p] = 0;
  }
}

// The shape tests, each in a small position around the candidate '@' (its
// AVSBD 100, so the result is the value itself); every position is also
// checked to come back unchanged.
TEST_F(SenteTest, ShapeTests) {
  struct row {
    const char* name;
    std::vector<std::string> diagram;  // '@' the candidate
    int ax, ay, avsbd;                 // one more stone's AVSBD, 0 none
    int expected;
  };
  const row rows[] = {
      // The escape: white extends its stone in atari, the new stone still
      // gets out with white to move; less when the extension ataris black.
      {"escape", {"", "", "", "...XOX", "....@"}, 0, 0, 0, 100},
      {"escape against an atari", {"", "", "...O", "..OXOX", "....@"}, 0, 0, 0, 95},
      // a: solid under a white stone with a black stone beside it.
      {"a: solid extension", {"", "", "", "", "....@", "...XO"}, 0, 0, 0, 90},
      {"a: no room below", {"", "", "", "", "....@", "...XO", "....O"}, 0, 0, 0, 60},
      {"a: second-line hane kills", {"", "....@", "...XO"}, 0, 0, 0, 0},
      {"a: no room for the hane", {"", "....@.X", "...XO"}, 0, 0, 0, 90},
      // b: a lone stone between two strong white stones.
      {"b: squeezed", {"", "", "", "....O", "....@", "....O"}, 0, 0, 0, 0},
      // c: both black stones caught after white's two stones.
      {"c: caught pair", {"", "", "", "....O", "....@", ".....O", "...OXO"}, 5, 7, 50, 30},
      {"c: the lower stone has no safety", {"", "", "", "....O", "....@", ".....O", "...OXO"}, 0, 0, 0, 60},
      // d: a lone first-line stone under a white stone, the hane supported.
      {"d: first-line hane", {"....@", "....O.O"}, 0, 0, 0, 0},
      // e: black escapes along the edge while the hane stone is caught.
      {"e: hane caught", {"..X.@", "....O.X"}, 0, 0, 0, 100},
      // f: white cannot approach on either liberty.
      {"f: no approach", {"..X.@.X", "....O"}, 0, 0, 0, 100},
      // g: a white stone diagonally below.
      {"g: diagonal white stone", {"", "", "", "", "....@", "...O"}, 0, 0, 0, 0},
      {"g: second line beside a black stone", {"", "", "", "", "", "", "...O", "..X.@"}, 0, 0, 0, 90},
      {"g: second line alone", {"", "", "", "", "", "", "...O", "....@"}, 0, 0, 0, 0},
      // h: a white stone a knight's move away on the first line.
      {"h: knight's move", {"", "", "", "", "", "", "", "....@", "..O"}, 0, 0, 0, 40},
      {"h: black beside", {"", "", "", "", "", "", "", "..X.@", "..O"}, 0, 0, 0, 100},
      // i, j: a lone first-line stone and the third line above it.
      {"i: open third line", {"", "", "", "", "", "", "", "", "....@"}, 0, 0, 0, 90},
      {"i: white on the third line", {"", "", "", "", "", "", "...O.O", "", "....@"}, 0, 0, 0, 60},
      {"j: strong white stone", {"", "", "", "", "", "", "...XO", "", "....@"}, 4, 7, 50, 0},
      {"j: weak black stone", {"", "", "", "", "", "", "...XO", "", "....@"}, 4, 7, 20, 60},
  };
  for (const row& r : rows) {
    fresh_board(9);
    std::vector<std::string> diagram = r.diagram;
    int32_t p = 0;
    for (size_t y = 0; y < diagram.size(); ++y)
      if (const size_t x = diagram[y].find('@'); x != std::string::npos) {
        p = pt(int(x) + 1, int(y) + 1);
        diagram[y][x] = '.';
      }
    ASSERT_NE(p, 0) << r.name;
    set_position(diagram);
    std::memset(AVSBD, 0, sizeof AVSBD);
    AVSBD[p] = 100;
    if (r.ax) AVSBD[pt(r.ax, r.ay)] = static_cast<uint8_t>(r.avsbd);
    const state_snapshot before = state_snapshot::take();
    EXPECT_EQ(new_stone_safety(p), r.expected) << r.name;
    EXPECT_EQ(state_snapshot::take().differences(before), "") << r.name;
  }
}

// The hane stone of the edge test is caught: the three points are marked.
TEST_F(SenteTest, EdgeHaneMarksItsShape) {
  set_position({"..X", "....O.X"});
  AVSBD[pt(5, 1)] = 100;
  EXPECT_EQ(new_stone_safety(pt(5, 1)), 100);
  EXPECT_EQ(ESH[pt(5, 1)], 1);
  EXPECT_EQ(ESH[pt(6, 1)], 2);
  EXPECT_EQ(ESH[pt(4, 1)], 3);
}

// A white stone on a liberty that captures the black army catches it; the
// army's safety times white's fan there goes on RES, and the response value
// counts what the base copy had beyond it.
TEST_F(SenteTest, CapturedArmyIsCaught) {
  set_position({"", "", "", "...O", "..OXO", "", "", ""});
  const int32_t x = pt(4, 5), l = pt(4, 6);
  AVSBD[x] = 80;
  WFBD[l] = 50;
  ORSP[x] = 100;
  play_level = 30;  // the loose ladder answers "escapes" here: only the capture counts
  const state_snapshot before = state_snapshot::take();
  calc_current_sente(0);
  EXPECT_EQ(state_snapshot::take().differences(before), "");
  EXPECT_EQ(RES[x], 40);
  EXPECT_EQ(RSP[x], 40);
  EXPECT_EQ(RNSP[x], 60);
  EXPECT_EQ(sente_response_value, 6);
}

// A white stone that would have no liberty and captures nothing is no move:
// the liberty inside black's corner does not catch the army, although the
// loose ladder would call a one-liberty army with white to move caught. The
// outer liberty does.
TEST_F(SenteTest, WhiteSuicideCatchesNothing) {
  for (const auto& [outer_fan, res] : {std::pair{0, 0}, {50, 40}}) {
    fresh_board(9);
    set_position({".XO", "XXO", ".O"});
    for (const int32_t s : {pt(2, 1), pt(1, 2), pt(2, 2)}) AVSBD[s] = 80;
    WFBD[pt(1, 1)] = 50;
    WFBD[pt(1, 3)] = static_cast<uint8_t>(outer_fan);
    const state_snapshot before = state_snapshot::take();
    calc_current_sente(0);
    EXPECT_EQ(state_snapshot::take().differences(before), "");
    EXPECT_EQ(RES[pt(2, 2)], res) << outer_fan;
  }
}

// Every trial stone comes off again, over evaluated random positions, for
// candidates on and near the edges.
TEST_F(SenteTest, RandomPositionsKeepTheEngineState) {
  for (const auto& [seed, size, moves] : {std::tuple{31u, 9, 30}, {32u, 9, 44}, {33u, 13, 80}}) {
    random_play::middle_game(seed, moves, size);
    play_level = 100;
    set_maxmovestotry();
    val_of_pos(1);
    int checked = 0;
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!on_board(p) || BD[p] != EMPTY || MNQBD[p] > 2 || (p % 2) != 0) continue;
      const state_snapshot before = state_snapshot::take();
      AVSBD[p] = 100;
      const int32_t s = new_stone_safety(p);
      ASSERT_GE(s, 0);
      ASSERT_LE(s, 100);
      ASSERT_EQ(state_snapshot::take().differences(before), "") << seed << " " << p;
      if (++checked % 8 == 0) {
        TrialMove t;
        if (t.play(BLACK, p)) {
          const state_snapshot with_stone = state_snapshot::take();
          calc_current_sente(p);
          ASSERT_EQ(state_snapshot::take().differences(with_stone), "") << seed << " " << p;
        }
      }
    }
    EXPECT_GT(checked, 8) << seed;
  }
}

}  // namespace
