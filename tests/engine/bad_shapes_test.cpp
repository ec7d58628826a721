// The bad-shape catalogue. Every shape has a fixture: a 9x9 position drawn
// the way the shape is written (edge at the top or the left where it needs
// one) and the point it marks. The whole board is then turned by each of the
// eight symmetries, so the edges and lines turn with the shape, and the shape
// must be found at the turned point as often in every turn: the number of
// orientations that match there is a property of the shape.
//
// Matches are seen through the catalogue's own trace: with the trace
// switches on, every match at the cursor point prints its name.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/evaluation/Badshape.h"
#include "engine/choice/Genfuncs.h"
#include "engine/position/Misc.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/options.h"
#include "engine/ground/sinks.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/random_play.h"

namespace {

std::vector<std::string> trace_lines;
std::vector<std::string> alerts;  // a slip in the catalogue's table is reported here

class BadShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kept_level_ = play_level;
    kept_trace_ = candidate_trace;
    kept_info_ = bad_shape_info;
    kept_cursor_ = cursor_point;
    play_level = 100;
    candidate_trace = 1;
    bad_shape_info = 1;
    try_point = -1;
    trace_lines.clear();
    debug_listener = [](const char* text) { trace_lines.emplace_back(text); };
    alerts.clear();
    alert_listener = [](const char* text) { alerts.emplace_back(text); };
    fresh_board(9);
    clear_byte_board(BSE);
    clear_byte_board(BSHAPE);
    clear_byte_board(AVSBD);
  }
  void TearDown() override {
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    alert_listener = nullptr;
    debug_listener = nullptr;
    play_level = kept_level_;
    set_maxmovestotry();
    candidate_trace = kept_trace_;
    bad_shape_info = kept_info_;
    cursor_point = kept_cursor_;
    try_point = -1;
    clear_byte_board(BSE);
    clear_byte_board(BSHAPE);
    clear_byte_board(AVSBD);
  }

 private:
  int32_t kept_level_ = 0, kept_trace_ = 0, kept_info_ = 0, kept_cursor_ = 0;
};

// (x, y) of the 9x9 board turned by symmetry s about the centre point.
void turn(int s, int x, int y, int& tx, int& ty) {
  const int c = (boardsize + 1) / 2;
  int sx, sy;
  twist_steps(s, x - c, y - c, sx, sy);
  tx = c + sx;
  ty = c + sy;
}

int32_t turned_point(int s, int x, int y) {
  int tx, ty;
  turn(s, x, y, tx, ty);
  return pt(tx, ty);
}

// The diagram (rows from the top, 'X' black, 'O' white) placed turned by s.
void place_turned(const std::vector<std::string>& rows, int s) {
  std::vector<std::string> turned(static_cast<size_t>(boardsize), std::string(static_cast<size_t>(boardsize), '.'));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      int tx, ty;
      turn(s, int(x) + 1, int(y) + 1, tx, ty);
      turned[static_cast<size_t>(ty - 1)][static_cast<size_t>(tx - 1)] = rows[y][x];
    }
  set_position(turned);
}

bool is_stone_at(int32_t p) { return on_board(p) && (BD[p] == BLACK || BD[p] == WHITE); }

// Every stone at a middling safety, so the safety conditions hold.
void middling_safety() {
  for (int32_t p = first_point; p <= last_point; ++p) AVSBD[p] = is_stone_at(p) ? 50 : 0;
}

// Trace lines naming shape at the cursor point among those since the last clear.
int named(const std::string& shape) {
  int n = 0;
  for (const std::string& line : trace_lines)
    if (line.find("[" + shape + "]") != std::string::npos) ++n;
  return n;
}

// Every match of one call, as "name@point" with its count: the call is run
// once with the cursor on each point (each run sees the same position).
std::map<std::string, int> all_matches(int32_t mode) {
  std::map<std::string, int> out;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    cursor_point = p;
    trace_lines.clear();
    find_bad_shapes(mode);
    for (const std::string& line : trace_lines) {
      const size_t open = line.find('['), close = line.find(']');
      out[line.substr(open + 1, close - open - 1) + "@" + point_name(p)] += 1;
    }
  }
  trace_lines.clear();
  return out;
}

struct shape_fixture {
  const char* name;
  std::vector<std::string> rows;
  int mx, my;   // marked point on the unturned board
  int matches;  // orientations that match there, the same in every turn
};

// clang-format off
const std::vector<shape_fixture> fixtures = {
    {"specific edge configuration A",
     {".........", ".........", "...X.....", "..OOX....", ".........", ".....X..."}, 5, 4, 1},
    {"specific edge configuration",
     {".........", ".....X...", "..XXO....", "....O...."}, 5, 2, 1},
    {"specific corner configuration",
     {".........", ".........", "..XX..X..", "...OO...."}, 7, 3, 1},
    {"specific edge configuration point A",
     {".........", ".........", "....X....", "..X......", "...O.....", "..XO.....", "..X......"}, 3, 4, 1},
    {"specific edge configuration point B",
     {".........", ".........", "....X....", "..X......", "...O.....", "..XO.....", "..X......"}, 5, 3, 1},
    {"toothpaste",
     {".........", ".........", ".........", "....X....", "....O....", ".....X..."}, 5, 5, 1},
    {"shoulder hit 3rd line",
     {".........", ".........", "....X....", ".....O..."}, 5, 3, 1},
    {"bad edge shape - A",
     {"....X....", "....XO...", "..X..O..."}, 3, 3, 1},
    {"bad edge shape - B",
     {"....X....", "....XO...", "..XXO...."}, 3, 3, 1},
    {"bad edge shape - C",
     {".........", ".........", "......X..", "O..X....."}, 4, 4, 1},
    {"gote hane",
     {".........", "....X....", "..XXO....", "....O...."}, 3, 3, 1},
    // White pushes either way along the black stone: rotations 0 and 2.
    {"Gote push",
     {".........", ".........", ".........", "....O....", "....X....", "....O...."}, 5, 5, 2},
    // Only the push towards white's second stone leaves white safe.
    {"Edge gote push",
     {"....X....", "....O.O.."}, 5, 1, 1},
    {"silly knight to edge",
     {"....X....", ".........", "...XO...."}, 5, 1, 1},
    {"V large dog leg - A",
     {".........", ".........", "...O.X...", ".........", ".........", "..X..X..."}, 3, 6, 1},
    {"dog leg",
     {".........", ".........", ".........", "..O..X...", ".........", "..X......"}, 3, 6, 1},
    {"large diagnoal split - A",
     {".........", ".........", ".........", "...O.X...", ".........", "...X....."}, 4, 6, 1},
    {"two knights double split - A",
     {".........", ".........", "...X.....", ".....X...", "..XO.....", "...O....."}, 3, 5, 1},
    {"knight-diag double split",
     {".........", ".........", ".........", "....X....", ".....X...", "...XO...."}, 4, 6, 1},
    // One stone, four rotations.
    {"Self atari",
     {".........", ".........", ".........", "....O....", "...OXO..."}, 5, 5, 4},
    {"empty triangle",
     {".........", ".........", ".........", "...XX....", "...X....."}, 4, 5, 1},
    // Symmetric about the diagonal through the white stone.
    {"bad wrap",
     {".........", ".........", ".........", "...X.....", "...OX....", "..O......"}, 4, 5, 2},
    {"roofless house",
     {".........", ".........", ".........", "....OX...", "...X.X..."}, 4, 5, 1},
    // A pair reads the same reflected along its own line.
    {"inneficiency",
     {".........", ".........", ".........", ".........", "...XX...."}, 4, 5, 2},
    {"inneficiency II",
     {".........", ".........", ".........", ".........", "...XX...."}, 4, 5, 2},
    {"contact pley in space",
     {".........", ".........", ".........", ".........", "...XO...."}, 4, 5, 2},
    {"small dango",
     {".........", ".........", ".........", "...XX....", "...XX...."}, 4, 5, 2},
    {"dog leg",
     {".........", ".........", ".........", ".....X...", ".........", "..X......"}, 3, 6, 1},
    {"fat diagonal jump",
     {".........", ".........", ".........", ".....X...", ".........", "...X....."}, 4, 6, 2},
    {"squeeze",
     {".........", ".........", ".........", ".........", "...XOX...", "...OX...."}, 5, 5, 1},
    // Alone on the edge line: either way along it.
    {"edge middle of nowhere",
     {"....X...."}, 5, 1, 2},
    {"screwed eye - A",
     {".........", ".........", ".........", "...O.X...", "...X.....", "....X...."}, 4, 5, 1},
    {"screwed eye - B",
     {".........", ".........", ".........", "....OX...", "...X.....", "....XX..."}, 4, 5, 1},
    {"screwed eye - B2",
     {".........", ".........", ".........", "....OX...", "...X.....", "....X...."}, 4, 5, 1},
    {"screwed eye - C",
     {".........", ".........", ".........", "....OX...", "...X.....", ".....X..."}, 4, 5, 1},
    {"screwed eye - D",
     {".........", ".........", ".........", "...XO....", ".........", ".....X..."}, 4, 4, 1},
    {"knights walk to centre when unsafe",
     {".........", ".........", ".........", ".........", "..X......", "....X...."}, 3, 5, 1},
};
// clang-format on

TEST_F(BadShapesTest, EveryShapeIsFoundInEveryTurnOfTheBoard) {
  for (const shape_fixture& f : fixtures)
    for (int s = 0; s < 8; ++s) {
      SCOPED_TRACE(std::string(f.name) + ", board turned by " + std::to_string(s));
      fresh_board(9);
      place_turned(f.rows, s);
      middling_safety();
      const int32_t m = turned_point(s, f.mx, f.my);
      cursor_point = m;

      // Marking.
      clear_byte_board(BSHAPE);
      trace_lines.clear();
      EXPECT_EQ(find_bad_shapes(1), 0);
      EXPECT_EQ(named(f.name), f.matches);
      EXPECT_EQ(BSHAPE[m], 1);

      // Counting with nothing marked: at least these matches count.
      const std::vector<uint8_t> marks(BSHAPE, BSHAPE + BOARD_CELLS);
      clear_byte_board(BSHAPE);
      trace_lines.clear();
      EXPECT_LE(find_bad_shapes(0), -f.matches);
      EXPECT_EQ(named(f.name), f.matches);

      // Counting after marking: every shape is old.
      std::copy(marks.begin(), marks.end(), BSHAPE);
      EXPECT_EQ(find_bad_shapes(0), 0);
      expect_consistent();
    }
}

TEST_F(BadShapesTest, TheTwoDogLegsDifferOnlyAtTheFarCorner) {
  // White at (0,-2) makes the second pass's dog leg, empty the third's:
  // one diagram never shows both.
  for (const char* corner : {"..O..X...", ".....X..."}) {
    SCOPED_TRACE(corner);
    fresh_board(9);
    set_position({".........", ".........", ".........", corner, ".........", "..X......"});
    cursor_point = pt(3, 6);
    trace_lines.clear();
    find_bad_shapes(1);
    EXPECT_EQ(named("dog leg"), 1);
  }
}

TEST_F(BadShapesTest, LineConditionsHoldOnlyAtTheirDistanceFromTheEdge) {
  // The shoulder hit one line higher, and the lone edge stone one line in.
  struct moved {
    const char* name;
    std::vector<std::string> rows;
    int x, y;
  };
  const moved cases[] = {
      {"shoulder hit 3rd line", {".........", ".........", ".........", "....X....", ".....O..."}, 5, 4},
      {"edge middle of nowhere", {".........", "....X...."}, 5, 2},
      {"knights walk to centre when unsafe", {".........", ".........", ".........", "...X.....", ".....X..."}, 4, 4},
  };
  for (const moved& c : cases)
    for (int s = 0; s < 8; ++s) {
      SCOPED_TRACE(std::string(c.name) + ", board turned by " + std::to_string(s));
      fresh_board(9);
      place_turned(c.rows, s);
      middling_safety();
      cursor_point = turned_point(s, c.x, c.y);
      trace_lines.clear();
      find_bad_shapes(1);
      EXPECT_EQ(named(c.name), 0);
    }
}

TEST_F(BadShapesTest, LevelGate) {
  set_position({".........", ".........", ".........", "...XX....", "...XX...."});
  for (int32_t p = first_point; p <= last_point; ++p) BSHAPE[p] = static_cast<uint8_t>(p % 3 == 0);
  const std::vector<uint8_t> before(BSHAPE, BSHAPE + BOARD_CELLS);

  play_level = 69;
  EXPECT_EQ(find_bad_shapes(1), 0);
  EXPECT_EQ(std::vector<uint8_t>(BSHAPE, BSHAPE + BOARD_CELLS), before);
  clear_byte_board(BSHAPE);
  EXPECT_EQ(find_bad_shapes(0), 0);

  play_level = 70;
  EXPECT_LT(find_bad_shapes(0), 0);
  EXPECT_EQ(find_bad_shapes(1), 0);
  EXPECT_EQ(BSHAPE[pt(4, 5)], 1);
  EXPECT_EQ(BSHAPE[pt(1, 1)], 0);  // marking clears what was there
}

TEST_F(BadShapesTest, OldShapesCountOnlyAtExemptPoints) {
  // A dango marks each of its four stones twice. Exempting one stone lets
  // that point's two matches count against any candidate.
  set_position({".........", ".........", ".........", "...XX....", "...XX...."});
  const int32_t exempt = pt(4, 5);
  BSE[exempt] = 1;
  find_bad_shapes(1);
  EXPECT_EQ(BSHAPE[exempt], 0);
  EXPECT_EQ(BSHAPE[pt(5, 4)], 1);

  ASSERT_EQ(make_move(BLACK, pt(8, 8)), 1);  // a candidate far away makes nothing
  try_point = pt(8, 8);
  cursor_point = exempt;
  trace_lines.clear();
  EXPECT_EQ(find_bad_shapes(0), -2);
  EXPECT_EQ(named("small dango"), 2);

  BSE[exempt] = 0;
  find_bad_shapes(1);
  EXPECT_EQ(find_bad_shapes(0), 0);
}

TEST_F(BadShapesTest, EmptyTriangleOfACandidateThatAlsoJoinsAnotherStoneIsNotCounted) {
  struct row {
    const char* what;
    std::vector<std::string> rows;
    int cx, cy;   // candidate
    int counted;  // empty-triangle matches that count
  };
  const row rows[] = {
      // The candidate touches only the triangle's stones.
      {"plain", {".........", ".........", ".........", "...X.....", "...X....."}, 5, 4, 2},
      // The candidate also joins the stone to its right.
      {"joins", {".........", ".........", ".........", "...X.X...", "...X....."}, 5, 4, 0},
      // Other stones may touch the triangle's old stones: two triangles.
      {"old side", {".........", ".........", "...X.....", "...X.....", "...X....."}, 5, 4, 4},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_board(9);
    set_position(r.rows);
    const int32_t c = pt(r.cx, r.cy);
    ASSERT_EQ(make_move(BLACK, c), 1);
    try_point = c;
    const state_snapshot before = state_snapshot::take();
    int counted = 0;
    for (const auto& [key, n] : all_matches(0))
      if (key.rfind("empty triangle@", 0) == 0) counted += n;
    EXPECT_EQ(counted, r.counted);
    EXPECT_EQ(before.differences(state_snapshot::take()), "");
    EXPECT_EQ(move_point_stack[absdepth], c);  // played again, still on top
  }
}

TEST_F(BadShapesTest, EmptyTriangleCountsWhenTheCandidateIsNotOnTop) {
  // The candidate point named but another stone played after it: nothing
  // can be taken back, so the triangle counts as any other shape.
  set_position({".........", ".........", ".........", "...X.X...", "...X....."});
  ASSERT_EQ(make_move(BLACK, pt(5, 4)), 1);
  ASSERT_EQ(make_move(WHITE, pt(8, 8)), 1);
  try_point = pt(5, 4);
  const state_snapshot before = state_snapshot::take();
  cursor_point = pt(4, 5);
  trace_lines.clear();
  find_bad_shapes(0);
  EXPECT_EQ(named("empty triangle"), 1);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
}

TEST_F(BadShapesTest, PushesThatFailTakeBackOnlyTheStonesPlayed) {
  struct row {
    const char* what;
    std::vector<std::string> rows;
    const char* shape;
    int x, y;
  };
  const row rows[] = {
      // White's push on either side would have one liberty: black never
      // extends.
      {"white short of liberties", {".........", ".........", ".........", "...XOX...", "..X.X.X..", "....O...."},
       "Gote push", 5, 5},
      // Black's extension on either side would have no liberty.
      {"black extension smothered", {".........", ".........", ".........", "...OOO...", "..O.X.O..", "...OOO..."},
       "Gote push", 5, 5},
      // White's second stone falls to a ladder along the edge.
      {"white caught in a ladder", {"....X....", "....O...."}, "Edge gote push", 5, 1},
      {"edge push short of liberties", {"....X.X..", "....O.X.."}, "Edge gote push", 5, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_board(9);
    set_position(r.rows);
    cursor_point = pt(r.x, r.y);
    for (int mode : {1, 0}) {
      const state_snapshot before = state_snapshot::take();
      trace_lines.clear();
      find_bad_shapes(mode);
      EXPECT_EQ(named(r.shape), 0);
      EXPECT_EQ(before.differences(state_snapshot::take()), "");
      expect_consistent();
    }
  }
}

TEST_F(BadShapesTest, TheCandidateEvaluationMarksANewBadShapeUnlessTheMoveCaptures) {
  struct row {
    const char* what;
    std::vector<std::string> rows;
    int32_t shape;  // SHAPE of the candidate at E5
  };
  const row rows[] = {
      {"dango", {".........", ".........", ".........", "...XX....", "...X....."}, -10},
      // The same dango, but the stone takes the white stone in atari.
      {"dango that captures", {".........", ".........", ".........", "...XXX...", "...X.OX..", ".....X..."}, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_board(9);
    set_position(r.rows);
    rebuild_influence();
    set_maxmovestotry();
    val_of_pos(1);
    find_bad_shapes(1);
    const int32_t c = pt(5, 5);
    SHAPE[c] = 1;
    ehm(c);
    EXPECT_EQ(SHAPE[c], r.shape);
  }
}

TEST_F(BadShapesTest, TraceNeedsBothSwitchesAndTheSwitchComesBackAfterEveryCall) {
  set_position({".........", ".........", ".........", "...XX....", "...XX...."});
  cursor_point = pt(4, 5);
  trace_lines.clear();

  candidate_trace = 0;
  find_bad_shapes(1);
  EXPECT_TRUE(trace_lines.empty());
  candidate_trace = 1;
  bad_shape_info = 0;
  find_bad_shapes(1);
  EXPECT_TRUE(trace_lines.empty());

  // A listener that switches the trace off on the first line it gets.
  bad_shape_info = 1;
  debug_listener = [](const char* text) {
    trace_lines.emplace_back(text);
    bad_shape_info = 0;
  };
  find_bad_shapes(1);
  EXPECT_EQ(trace_lines.size(), 1u);
  EXPECT_EQ(trace_lines[0], ">>> Bad shape [small dango] at (D5)\n");
  EXPECT_EQ(bad_shape_info, 1);
  find_bad_shapes(0);
  EXPECT_EQ(bad_shape_info, 1);
}

TEST_F(BadShapesTest, BothModesLeaveTheEngineAsTheyFoundIt) {
  // Crowded small boards put many stones on the edge lines, where the
  // windows reach past the board. Random safeties wake the safety tests.
  for (int32_t size : {9, 13, 19})
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("size " + std::to_string(size) + " seed " + std::to_string(seed));
      random_play::middle_game(seed, size * size / 2 + int(seed) * 3, size);
      for (int32_t p = first_point; p <= last_point; ++p)
        AVSBD[p] = is_stone_at(p) ? static_cast<uint8_t>(engine_rand() % 101) : 0;
      cursor_point = first_point;
      state_snapshot before = state_snapshot::take();
      find_bad_shapes(1);
      EXPECT_EQ(before.differences(state_snapshot::take()), "");

      // A candidate on the edge lines, counted as ehm counts it.
      std::vector<int32_t> edge;
      for (int32_t p = first_point; p <= last_point; ++p)
        if (on_board(p) && MNQBD[p] <= 2 && legal_move(BLACK, p) == MOVE_LEGAL) edge.push_back(p);
      if (edge.empty()) continue;
      const int32_t c = edge[static_cast<size_t>(engine_rand()) % edge.size()];
      ASSERT_EQ(make_move(BLACK, c), 1);
      try_point = c;
      before = state_snapshot::take();
      find_bad_shapes(0);
      EXPECT_EQ(before.differences(state_snapshot::take()), "");
      expect_consistent();
      take_back();
      try_point = -1;
    }
}

// Everyday shapes, from Go knowledge: the move that makes each and which
// catalogue shapes count against that move. The dango and the empty triangle
// are bad shape and are caught; the ponnuki, the bamboo joint and the hane at
// the head of two stones are good shape, and only the bamboo joint is
// penalised: its new pair is a lone two-stone pair in open space, which
// "inneficiency" and "inneficiency II" take for slow play.
TEST_F(BadShapesTest, EverydayShapes) {
  struct row {
    const char* what;
    std::vector<std::string> rows;
    int cx, cy;
    std::vector<std::string> counted;  // "name@point", each once per match
  };
  const row rows[] = {
      // The two stones that were the old triangle's marks are marked already.
      {"dango",
       {".........", ".........", ".........", "...XX....", "...X....."},
       5, 5, {"small dango@D6", "small dango@D6", "small dango@E5", "small dango@E5"}},
      // D5 is marked already: the old pair counted as "inneficiency" there.
      {"empty triangle",
       {".........", ".........", ".........", "...X.....", "...X....."},
       5, 4, {"empty triangle@E6"}},
      {"ponnuki",
       {".........", ".........", ".........", "....X....", "...X.X...", "........."},
       5, 6, {}},
      {"bamboo joint",
       {".........", ".........", ".........", "...X.X...", "...X....."},
       6, 5, {"inneficiency II@F5", "inneficiency II@F5", "inneficiency II@F6", "inneficiency II@F6",
              "inneficiency@F5", "inneficiency@F5", "inneficiency@F6", "inneficiency@F6"}},
      {"hane at the head of two stones",
       {".........", ".........", ".........", ".........", "...OX....", "...OX...."},
       4, 4, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_board(9);
    set_position(r.rows);
    middling_safety();
    find_bad_shapes(1);
    const int32_t c = pt(r.cx, r.cy);
    ASSERT_EQ(make_move(BLACK, c), 1);
    AVSBD[c] = 50;
    try_point = c;
    std::vector<std::string> counted;
    for (const auto& [key, n] : all_matches(0)) {
      const int32_t at = parse_coord(key.substr(key.find('@') + 1).c_str());
      if (!BSHAPE[at])
        for (int i = 0; i < n; ++i) counted.push_back(key);
    }
    EXPECT_EQ(counted, r.counted);
  }
}

}  // namespace
