// Hand-coded local shapes. Each shape is one fixture row: its reference point
// p on a 19x19 board, its stones as offsets from p, its key point or
// candidate, and the marks it must leave. The whole board is turned by each
// of the eight symmetries, so the edge and line conditions stay true, and
// every mark the routine leaves anywhere is compared.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/evaluation/Avsaf.h"
#include "engine/control/Io.h"
#include "engine/evaluation/Localshape.h"
#include "engine/position/Misc.h"
#include "engine/control/Rs232.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/options.h"
#include "engine/evaluation/tacl.h"
#include "engine/ground/window.h"
#include "tests/engine/eye_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/alert_capture.h"
#include "tests/support/random_play.h"

namespace {

constexpr int N = 19;

// Board point of base point (x, y) when the whole board is turned by s.
int32_t turned(int s, int x, int y) {
  int X = x, Y = y;
  switch (s) {
    case 1: X = N + 1 - x; break;
    case 2: Y = N + 1 - y; break;
    case 3: X = N + 1 - x; Y = N + 1 - y; break;
    case 4: X = y; Y = x; break;
    case 5: X = N + 1 - y; Y = x; break;
    case 6: X = y; Y = N + 1 - x; break;
    case 7: X = N + 1 - y; Y = N + 1 - x; break;
    default: break;
  }
  return Y * stride + X;
}

enum class brd { comp, bbbd, btbd, babd, bps, patd };
const char* const kBoardNames[] = {"COMP", "BBBD", "BTBD", "BABD", "BPS", "PATD"};

struct cell {
  int dx, dy;
};

// A mark expected at p + (dx, dy); a BTBD mark names the point p + (tx, ty).
struct mark {
  brd b;
  int dx, dy;
  int value;
  int tx = 0, ty = 0;
};

enum class kind {
  first,   // key point: completion, else COMP when the key holds no black stone
  second,  // key point: completion, else COMP when the key is empty and no candidate is on
  other,   // no key point: the marks of `done`, with the candidate when there is one
};

// Where a turned fixture sits: maps offsets from p to board points.
struct placement {
  int s;
  int px, py;
  int32_t at(int dx, int dy) const { return turned(s, px + dx, py + dy); }
};

struct shape_fixture {
  const char* name = "";
  int px = 0, py = 0;  // p in the unturned board
  std::vector<cell> black{}, white{};
  kind k = kind::other;
  cell key{};                  // first / second: the key point
  std::vector<mark> done{};    // completion, or for `other` what the shape does
  bool has_candidate = false;
  cell candidate{};          // other: the candidate stone
  bool gated = true;         // other: nothing happens without the candidate (or with one elsewhere)
  // Marks of other shapes (or of this one seen mirrored) that the same stones
  // make, in the scenes of the mask: 1 no candidate, 2 a candidate elsewhere,
  // 4 completed, 8 a stone at the key without a candidate.
  std::vector<std::pair<int, mark>> also{};
  std::function<void(const placement&)> setup{};
};

// Each army its own group, every group at go-second safety 50.
void plain_groups() {
  groups_by_army();
  for (int g = 0; g <= MAX_GROUPS; ++g) group_go2nd_safety[g] = 50;
}

void go2nd_at(int32_t p, int v) { group_go2nd_safety[GCBD[p]] = static_cast<uint8_t>(v); }

// The scenarios a fixture runs in.
enum class scene {
  none,       // no candidate; a key point stays empty
  elsewhere,  // a candidate far away; a key point stays empty
  done,       // the candidate completes the shape (at the key, or the fixture's candidate)
  settled,    // the key (or the candidate's point) holds a black stone, no candidate
};

const char* scene_name(scene c) {
  switch (c) {
    case scene::none: return "no candidate";
    case scene::elsewhere: return "candidate elsewhere";
    case scene::done: return "completed by the candidate";
    case scene::settled: return "stone there, no candidate";
  }
  return "";
}

class LocalShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(N);
    influence_tracking = 0;
  }
  void TearDown() override {
    try_point = -1;
    movenumber = 1;
  }
};

void clear_shape_inputs() {
  clear_int_board(BBBD);
  clear_int_board(BTBD);
  clear_int_board(BABD);
  clear_byte_board(COMP);
  clear_byte_board(AVSBD);
  clear_byte_board(ESH);
  clear_int_board(MNBD);
  for (int32_t p = first_point; p <= last_point; ++p) BIBD[p] = on_board(p) ? 1 : 0;
}

// "(dx,dy)" of a board point near p, else its name.
std::string offset_of(const placement& at, int32_t q) {
  char text[32];
  std::snprintf(text, sizeof text, "%s", point_names[q]);
  for (int dy = -9; dy <= 9; ++dy)
    for (int dx = -9; dx <= 9; ++dx)
      if (at.px + dx >= 1 && at.px + dx <= N && at.py + dy >= 1 && at.py + dy <= N && at.at(dx, dy) == q)
        std::snprintf(text, sizeof text, "(%d,%d)", dx, dy);
  return text;
}

// Places the fixture turned by s in scenario c, runs local_shapes and returns
// every difference from the expected marks ("" when none).
std::string run_fixture(const shape_fixture& f, int s, scene c) {
  fresh_board(N);
  influence_tracking = 0;
  const placement at{s, f.px, f.py};
  for (const cell& b : f.black) make_move(BLACK, at.at(b.dx, b.dy));
  for (const cell& w : f.white) make_move(WHITE, at.at(w.dx, w.dy));
  const bool keyed = f.k != kind::other;
  const int32_t key = keyed ? at.at(f.key.dx, f.key.dy) : 0;
  const int32_t cand = f.has_candidate ? at.at(f.candidate.dx, f.candidate.dy) : 0;
  try_point = -1;
  if (keyed && (c == scene::done || c == scene::settled)) make_move(BLACK, key);
  if (cand) make_move(BLACK, cand);
  if (c == scene::elsewhere) {
    const int32_t far = turned(s, 16, 16);
    make_move(BLACK, far);
    try_point = far;
  }
  if (c == scene::done) try_point = keyed ? key : cand;
  clear_shape_inputs();
  plain_groups();
  if (f.setup) f.setup(at);

  int32_t want[6][BOARD_CELLS];
  for (auto& b : want)
    for (int32_t& v : b) v = 0;
  for (int32_t& v : want[int(brd::patd)]) v = 100;
  auto put = [&](const mark& m) {
    want[int(m.b)][at.at(m.dx, m.dy)] = m.b == brd::btbd ? at.at(m.tx, m.ty) : m.value;
  };
  auto put_all = [&](const std::vector<mark>& list) {
    for (const mark& m : list) put(m);
  };
  for (const auto& [mask, m] : f.also)
    if (mask & (1 << int(c))) put(m);
  const bool key_empty = c == scene::none || c == scene::elsewhere;
  if (keyed) {
    const bool suggest = key_empty && (f.k == kind::first || c == scene::none);
    if (suggest) {
      put({brd::comp, f.key.dx, f.key.dy, 1});
    }
    if (c == scene::done) put_all(f.done);
  } else {
    const bool active = c == scene::done || (!f.has_candidate && (c == scene::none || !f.gated));
    if (active) put_all(f.done);
  }

  local_shapes();

  std::string diff;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    const int32_t got[6] = {COMP[p], BBBD[p], BTBD[p], BABD[p], BPS[p], PATD[p]};
    for (int b = 0; b < 6; ++b)
      if (got[b] != want[b][p])
        diff += std::string(kBoardNames[b]) + " at " + offset_of(at, p) + ": " + std::to_string(got[b]) +
                ", expected " + std::to_string(want[b][p]) + "; ";
  }
  return diff;
}

}  // namespace

namespace {

mark bps(int dx, int dy, int v) { return {brd::bps, dx, dy, v}; }
mark bbbd(int dx, int dy, int v) { return {brd::bbbd, dx, dy, v}; }
mark comp(int dx, int dy) { return {brd::comp, dx, dy, 1}; }
mark patd(int dx, int dy, int v) { return {brd::patd, dx, dy, v}; }

// The 57 shapes, list by list in the order the routine tries them; a name
// starts with its list's and its own number there.
std::vector<shape_fixture> fixtures() {
  std::vector<shape_fixture> v;
  // ---- Extensions and pairs on the third and fourth lines a white stone touches.
  v.push_back({.name = "1.1 extension, white under the left stone", .px = 10, .py = 3,
               .black = {{-1, 0}, {2, 0}}, .white = {{-2, -1}}, .k = kind::first, .key = {-1, -1},
               .done = {bbbd(-1, -1, 25), bps(-1, 0, 90), bps(2, 0, 90)}});
  v.push_back({.name = "1.2 extension, white beside", .px = 10, .py = 3, .black = {{-1, 0}, {2, 0}},
               .white = {{-2, 0}}, .k = kind::first, .key = {-1, 1},
               .done = {bbbd(-1, 1, 25), bps(-1, 0, 90), bps(2, 0, 90)}});
  v.push_back({.name = "1.3", .px = 10, .py = 3, .black = {{-2, 0}, {1, 0}}, .white = {{2, 1}},
               .k = kind::second, .key = {1, 1}, .done = {bbbd(1, 1, 25), bps(-2, 0, 90), bps(1, 0, 90)}});
  v.push_back({.name = "1.4", .px = 10, .py = 4, .black = {{1, 0}, {1, -1}, {-2, -1}}, .white = {{1, 1}, {2, 0}},
               .k = kind::second, .key = {0, 1},
               .done = {bbbd(0, 1, 25), bps(1, 0, 90), bps(0, 1, 90), bps(-2, -1, 90)}});
  v.push_back({.name = "1.5", .px = 10, .py = 3, .black = {{-1, 0}, {2, 0}}, .white = {{-1, 1}}, .k = kind::first,
               .key = {0, 1}, .done = {bbbd(0, 1, 25), bps(-1, 0, 90), bps(2, 0, 90)}});
  v.push_back({.name = "1.6", .px = 10, .py = 3, .black = {{-1, 0}, {0, 1}, {2, 0}}, .white = {{-2, 1}, {-1, 1}},
               .k = kind::first, .key = {-2, 0},
               .done = {bbbd(-2, 0, 25), bps(-1, 0, 90), bps(0, 1, 90), bps(2, 0, 90)}});
  v.push_back({.name = "1.7", .px = 10, .py = 3, .black = {{-1, 0}, {0, 1}, {2, 0}}, .white = {{-1, 1}, {-1, 2}},
               .k = kind::first, .key = {-2, 0},
               .done = {bbbd(-2, 0, 25), bps(-1, 0, 90), bps(0, 1, 90), bps(2, 0, 90)}});
  v.push_back({.name = "1.8", .px = 10, .py = 3, .black = {{-1, 0}, {2, 0}}, .white = {{-3, 0}}, .k = kind::second,
               .key = {-3, -1}, .done = {bps(-1, 0, 90), bps(2, 0, 90), bps(-3, -1, 90)},
               .also = {{9, comp(-1, 2)}, {9, comp(2, 2)}, {3, comp(4, -1)}}});
  v.push_back({.name = "1.9", .px = 10, .py = 3, .black = {{-1, 0}, {2, 0}},
               .white = {{-3, 0}, {2, 2}, {4, 0}, {4, 1}}, .k = kind::second, .key = {-3, -1},
               .done = {bbbd(-3, -1, 40), bps(-1, 0, 90), bps(2, 0, 90), bps(-3, -1, 90)}});
  // ---- The third line: extensions approached or undercut, cuts along it.
  v.push_back({.name = "2.1", .px = 10, .py = 3, .black = {{-1, 0}, {2, 0}, {2, 1}}, .white = {{-3, 0}},
               .k = kind::second, .key = {-3, -1}, .done = {bps(-1, 0, 90), bps(2, 0, 90), bps(-3, -1, 90)}});
  v.push_back({.name = "2.2", .px = 10, .py = 3, .black = {{-1, 0}, {2, 0}, {-3, -1}}, .white = {{-3, 0}, {-2, -1}},
               .k = kind::second, .key = {-2, 0}, .done = {bbbd(-2, 0, 25), bps(-1, 0, 90), bps(2, 0, 90)}});
  v.push_back({.name = "2.3", .px = 10, .py = 3, .black = {{-1, 0}, {2, 0}, {-3, -1}}, .white = {{-3, 0}, {-4, -1}},
               .k = kind::second, .key = {-2, -1}, .done = {bbbd(-2, -1, 25), bps(-1, 0, 90), bps(2, 0, 90)},
               .also = {{8, comp(-4, 0)}, {1, comp(-1, 2)}, {1, comp(2, 2)}}});
  v.push_back({.name = "2.4", .px = 10, .py = 3, .black = {{-1, 0}, {2, 0}, {-3, -1}, {-2, 0}},
               .white = {{-3, 0}, {-2, -1}, {-4, -1}}, .k = kind::second, .key = {-1, -1},
               .done = {bbbd(-1, -1, 25), bps(-1, 0, 90), bps(2, 0, 90)}});
  v.push_back({.name = "2.5 lone third-line candidate", .px = 10, .py = 3, .k = kind::other,
               .done = {bps(0, 0, 50)}, .has_candidate = true, .candidate = {0, 0}});
  v.push_back({.name = "2.6", .px = 10, .py = 3, .black = {{2, 0}, {0, -1}, {1, -1}}, .white = {{0, 0}, {-1, -1}},
               .k = kind::second, .key = {-1, 0}, .done = {bps(-1, 0, 90), bps(0, -1, 90)}});
  v.push_back({.name = "2.7", .px = 10, .py = 3, .black = {{-3, 0}, {0, 0}, {3, 0}, {-2, -1}, {-1, -1}},
               .white = {{-2, 0}, {-3, -1}}, .k = kind::second, .key = {3, -1},
               .done = {bps(-1, -1, 90), bps(0, 0, 90), bps(3, 0, 90)}});
  v.push_back({.name = "2.8", .px = 10, .py = 3, .black = {{-2, 0}, {1, 0}, {-1, -1}, {0, -1}},
               .white = {{-1, 0}, {-2, -1}, {-1, 1}}, .k = kind::second, .key = {-3, -1},
               .done = {bbbd(-3, -1, 70), bps(-3, -1, 90), bps(-2, 0, 90), bps(-1, -1, 90)}});
  // ---- Firm shapes: settled corner stones, fourth-line pairs, the weak cut.
  v.push_back({.name = "3.1", .px = 5, .py = 4, .black = {{0, 0}, {-2, -1}}, .white = {{-2, 1}}, .k = kind::other,
               .done = {bbbd(1, 2, -20)}, .has_candidate = true, .candidate = {1, 2}});
  v.push_back({.name = "3.2", .px = 4, .py = 4, .black = {{-1, -2}, {-1, -1}, {0, -1}, {0, 1}},
               .white = {{0, -2}, {1, -2}, {1, -1}, {1, 0}, {1, 1}}, .k = kind::other, .done = {bbbd(0, 2, 25)},
               .has_candidate = true, .candidate = {0, 2}});
  // 3.3 and 5.9 are tried in the four rotations only: both are symmetric
  // about the diagonal, so every turn of the board still shows them once.
  v.push_back({.name = "3.3 diagonal stones across a weak cutting stone", .px = 9, .py = 9,
               .black = {{1, 0}, {0, 1}}, .white = {{1, 1}}, .k = kind::other,
               // three liberties each: f = 25, + 15 for the open corner; 40 x 80 / 100
               .done = {bps(1, 0, 32), bps(0, 1, 32)}, .gated = false,
               .setup = [](const placement& at) {
                 go2nd_at(at.at(1, 0), 80);
                 go2nd_at(at.at(0, 1), 40);
                 go2nd_at(at.at(1, 1), 5);
               }});
  v.push_back({.name = "3.4 corner enclosure", .px = 3, .py = 3, .black = {{0, 0}, {0, 1}, {2, -1}, {1, 0}},
               .k = kind::other, .done = {bps(0, 0, 95), bps(2, -1, 95)}, .gated = false});
  v.push_back({.name = "3.5", .px = 10, .py = 4, .black = {{-1, -1}, {-1, 1}}, .white = {{1, -1}}, .k = kind::second,
               .key = {1, 0}, .done = {bps(-1, -1, 100), bps(1, 0, 100), bps(-1, 1, 100)},
               .also = {{9, comp(-1, 3)}}});
  v.push_back({.name = "3.6", .px = 10, .py = 4, .black = {{-1, -1}, {-1, 1}, {1, 0}}, .white = {{1, -1}, {2, 0}},
               .k = kind::second, .key = {1, 1}, .done = {bps(-1, -1, 100), bps(1, 0, 100), bps(-1, 1, 100)},
               .also = {{9, comp(-1, 3)}, {8, comp(0, -1)}}});
  v.push_back({.name = "3.7", .px = 10, .py = 4, .black = {{-1, -1}, {-1, 1}, {1, 0}}, .white = {{1, -1}, {2, -1}},
               .k = kind::second, .key = {0, -1}, .done = {bps(-1, -1, 100), bps(1, 0, 100), bps(-1, 1, 100)},
               .also = {{1, comp(-1, 3)}}});
  v.push_back({.name = "3.8", .px = 10, .py = 4, .black = {{-1, -1}, {-1, 1}, {1, 0}, {1, 1}},
               .white = {{1, -1}, {2, 0}}, .k = kind::second, .key = {0, -1},
               .done = {bps(-1, -1, 100), bps(1, 0, 100), bps(-1, 1, 100)},
               .also = {{1, comp(-1, 3)}}});
  v.push_back({.name = "3.9", .px = 10, .py = 3, .black = {{0, 0}, {-3, 0}}, .k = kind::second, .key = {0, 2},
               .done = {bps(-3, 0, 100), bps(0, 0, 100), bps(0, 2, 100)},
               .also = {{3, comp(-5, -1)}, {1, comp(-3, 2)}, {8, comp(0, 4)}, {3, comp(2, -1)}}});
  v.push_back({.name = "3.10 open two-space extension", .px = 10, .py = 3, .black = {{-1, 0}, {2, 0}},
               .k = kind::first, .key = {-3, -1}, .done = {bbbd(-3, -1, 15), bps(-1, 0, 100), bps(2, 0, 100)},
               .also = {{9, comp(-1, 2)}, {9, comp(2, 2)}, {3, comp(4, -1)}}});
  v.push_back({.name = "3.11", .px = 10, .py = 3, .black = {{-1, 0}, {2, 0}, {-3, -1}}, .white = {{-4, -1}},
               .k = kind::first, .key = {-2, -1}, .done = {bps(-1, 0, 100), bps(-2, -1, 100), bps(2, 0, 100)},
               .also = {{1, comp(-1, 2)}, {1, comp(2, 2)}}});
  // ---- Side reinforcement: mending a fourth- or fifth-line group.
  v.push_back({.name = "4.1", .px = 10, .py = 4, .black = {{-1, -1}, {0, 0}, {2, -1}},
               .white = {{-2, 0}, {-1, 0}, {-3, -1}}, .k = kind::second, .key = {0, 1},
               .done = {bps(-1, -1, 100), bps(0, 0, 100), bps(2, -1, 100)}});
  v.push_back({.name = "4.2", .px = 10, .py = 4, .black = {{-1, -1}, {0, 0}, {2, -1}},
               .white = {{-3, -1}, {-3, 0}, {-1, 0}, {0, 1}}, .k = kind::second, .key = {-1, 1},
               .done = {bps(-1, -1, 100), bps(0, 0, 100), bps(2, -1, 100)}});
  v.push_back({.name = "4.3", .px = 10, .py = 4, .black = {{-1, -1}, {-1, 1}, {0, 0}, {2, -1}},
               .white = {{-3, -1}, {-3, 0}, {-2, 0}, {-1, 0}, {0, 1}}, .k = kind::second, .key = {1, 1},
               .done = {bps(1, 1, 100), bps(-1, -1, 100), bps(0, 0, 100), bps(2, -1, 100)}});
  v.push_back({.name = "4.4", .px = 10, .py = 4, .black = {{-1, -1}, {-1, 1}, {0, 0}, {1, 1}, {2, -1}},
               .white = {{-3, -1}, {-3, 0}, {-2, 0}, {-1, 0}, {0, 1}, {0, 2}}, .k = kind::second, .key = {1, -1},
               .done = {bps(1, 1, 100), bps(-1, -1, 100), bps(0, 0, 100), bps(2, -1, 100)}});
  v.push_back({.name = "4.5 fifth-line jump", .px = 10, .py = 5, .black = {{0, 0}, {0, -2}}, .k = kind::second,
               .key = {0, 2}, .done = {bps(0, 0, 80), bps(0, -2, 80), bps(0, 2, 80)}});
  v.push_back({.name = "4.6", .px = 3, .py = 3, .black = {{0, -1}, {0, 0}, {-1, 2}}, .k = kind::second,
               .key = {-1, -2}, .done = {bps(0, 0, 95), bps(-1, -2, 95), bps(-1, 2, 95)},
               .also = {{1, comp(-2, -1)}}});
  v.push_back({.name = "4.6 with a caught white stone", .px = 3, .py = 3,
               .black = {{0, -1}, {0, 0}, {-1, 2}, {1, -2}}, .white = {{0, -2}}, .k = kind::second, .key = {-1, -2},
               .done = {bps(0, 0, 95), bps(-1, -2, 95), bps(-1, 2, 95)}});
  v.push_back({.name = "4.7", .px = 3, .py = 3, .black = {{0, -1}, {0, 0}, {-1, 2}, {0, -2}}, .k = kind::second,
               .key = {-2, -1}, .done = {bps(0, 0, 100), bps(-2, -1, 100), bps(-1, 2, 100)}});
  v.push_back({.name = "4.8", .px = 3, .py = 3, .black = {{2, -1}, {0, 0}, {0, 1}}, .k = kind::other,
               .done = {comp(-2, 1)},
               .also = {{3, bps(0, 0, 95)}, {3, bps(2, -1, 95)}, {1, comp(-1, -1)}}});
  v.push_back({.name = "4.9", .px = 10, .py = 4, .black = {{-2, 1}, {-1, -1}, {0, -1}},
               .white = {{0, 0}, {1, 0}, {1, -1}}, .k = kind::other,
               .done = {bbbd(0, -2, -35), {brd::btbd, 0, -3, 0, 1, -2}, comp(0, -3)}});
  // ---- Corner and edge fights.
  const std::vector<cell> b51 = {{-1, -1}, {-1, 0}, {-1, 3}, {1, -2}, {1, 1}, {1, 2}, {2, -1}, {2, 0}};
  const std::vector<cell> w51 = {{-1, 1}, {0, 0}, {0, 1}, {2, 1}, {2, 2}};
  const cell extra51[3] = {{1, 3}, {1, 0}, {0, 3}};
  const cell key51[3] = {{0, 2}, {0, 3}, {0, 2}};
  const char* const name51[3] = {"5.1 white at (1,3)", "5.1 white at (1,0)", "5.1 white at (0,3)"};
  for (int i = 0; i < 3; ++i) {
    std::vector<cell> w = w51;
    w.push_back(extra51[i]);
    const cell k = key51[i];
    v.push_back({.name = name51[i], .px = 10, .py = 4, .black = b51, .white = w, .k = kind::first, .key = k,
                 .done = {bbbd(k.dx, k.dy, 30), bps(-1, -1, 100), bps(1, -2, 100), bps(2, -1, 100), bps(1, 1, 100),
                          bps(-1, 3, 100)},
                 // the same stones hold shape 4.2 seen mirrored
                 .also = {{9, bbbd(-2, 0, -35)}, {9, {brd::btbd, -3, 0, 0, -2, 1}}, {9, comp(-3, 0)}}});
  }
  v.push_back({.name = "5.2 the last two moves beside the edge candidate", .px = 10, .py = 1,
               .black = {{1, 0}}, .white = {{2, 0}}, .k = kind::other, .done = {bbbd(0, 0, 70)},
               .has_candidate = true, .candidate = {0, 0},
               .setup = [](const placement& at) {
                 ESH[at.at(0, 0)] = 3;
                 ESH[at.at(1, 0)] = 1;
                 ESH[at.at(2, 0)] = 2;
                 MNBD[at.at(1, 0)] = 20;
                 MNBD[at.at(2, 0)] = 21;
                 movenumber = 22;
               }});
  v.push_back({.name = "5.3", .px = 10, .py = 2, .black = {{2, 0}, {-2, 1}, {-1, 1}}, .white = {{0, 1}, {0, 2}},
               .k = kind::other, .done = {bbbd(0, 0, 70)}, .has_candidate = true, .candidate = {0, 0}});
  v.push_back({.name = "5.4", .px = 10, .py = 2, .black = {{1, 0}, {-2, 1}, {-1, 1}}, .white = {{0, 1}, {0, 2}},
               .k = kind::other, .done = {bbbd(0, 0, 70)}, .has_candidate = true, .candidate = {0, 0}});
  v.push_back({.name = "5.5", .px = 4, .py = 3, .black = {{-1, 0}, {0, 0}, {-2, 2}},
               .white = {{0, 1}, {1, 1}, {1, 0}}, .k = kind::other, .done = {bbbd(2, 0, -35)},
               .has_candidate = true, .candidate = {2, 0},
               .also = {{7, bps(-2, 2, 95)}, {7, bps(-1, 0, 95)}, {1, comp(-2, -1)}, {1, comp(0, -2)}}});
  v.push_back({.name = "5.6", .px = 4, .py = 3, .black = {{-1, 0}, {0, 0}, {-2, 2}},
               .white = {{0, 1}, {1, 1}, {1, 0}}, .k = kind::other, .done = {bbbd(3, -1, 10)},
               .has_candidate = true, .candidate = {3, -1},
               .also = {{7, bps(-2, 2, 95)}, {7, bps(-1, 0, 95)}, {1, comp(-2, -1)}, {1, comp(0, -2)}}});
  v.push_back({.name = "5.7", .px = 4, .py = 3, .black = {{-1, 0}, {0, 0}, {-2, 2}},
               .white = {{0, 1}, {1, 1}, {1, 0}}, .k = kind::other, .done = {bbbd(2, -1, -30)},
               .has_candidate = true, .candidate = {2, -1},
               .also = {{7, bps(-2, 2, 95)}, {7, bps(-1, 0, 95)}, {1, comp(-2, -1)}, {1, comp(0, -2)}}});
  v.push_back({.name = "5.8", .px = 5, .py = 3, .black = {{-3, 2}, {-2, 0}, {-1, 0}}, .white = {{-1, 1}, {0, 1}},
               .k = kind::other, .done = {bbbd(2, -1, -10)}, .has_candidate = true, .candidate = {2, -1},
               .also = {{7, bps(-3, 2, 95)}, {7, bps(-2, 0, 95)}, {1, comp(-3, -1)}, {1, comp(-1, -2)}}});
  v.push_back({.name = "5.9 3-3 invasion under a white 4-4 stone", .px = 4, .py = 4, .black = {{-1, -1}},
               .white = {{0, 0}}, .k = kind::other,
               .done = {bbbd(1, 1, -50), bbbd(1, 0, -50), bbbd(0, 1, -50), bbbd(-1, 1, -20), bbbd(1, -1, -20),
                        bbbd(0, -1, 65), bbbd(-1, 0, 65)}});
  v.push_back({.name = "5.10", .px = 4, .py = 4, .black = {{-1, -1}, {-1, 0}}, .white = {{0, 0}, {0, -1}},
               .k = kind::other,
               .done = {bbbd(-2, 1, 80), bbbd(-1, 1, 80), bbbd(0, 1, 80), bbbd(-1, 2, 80), bbbd(-2, 2, 80),
                        bbbd(-1, -2, 80), bbbd(0, -2, 80)}});
  v.push_back({.name = "5.11", .px = 4, .py = 4, .black = {{-1, -1}}, .white = {{0, 0}, {0, -1}}, .k = kind::other,
               .done = {bbbd(-1, 0, 20), bbbd(-1, -2, -10)}});
  v.push_back({.name = "5.12", .px = 3, .py = 3, .black = {{0, 0}, {1, 2}}, .white = {{2, 0}}, .k = kind::other,
               .done = {bbbd(1, -1, -25)}, .has_candidate = true, .candidate = {1, -1}});
  // ---- Shapes around the 3-3 point.
  v.push_back({.name = "6.1", .px = 3, .py = 3, .black = {{0, 0}, {0, 1}, {2, -1}}, .white = {{-1, 1}},
               .k = kind::second, .key = {-1, 0}, .done = {bps(0, 0, 100), bps(2, -1, 100)},
               .also = {{8, comp(-2, -1)}, {8, comp(-1, -2)}}});
  v.push_back({.name = "6.2", .px = 3, .py = 3, .black = {{0, 0}, {0, 1}, {2, -1}, {-2, 1}}, .k = kind::second,
               .key = {1, 0}, .done = {bps(0, 0, 100), bps(2, -1, 100), bps(-2, 1, 100)},
               .also = {{11, bps(0, 0, 95)}, {11, bps(2, -1, 95)}}});
  v.push_back({.name = "6.3", .px = 3, .py = 3, .black = {{0, 0}, {0, 1}, {2, -1}}, .k = kind::second,
               .key = {-1, -1}, .done = {bps(0, 0, 100), bps(-1, -1, 100)},
               .also = {{8, bps(-1, -1, 80)}, {11, bps(0, 0, 95)}, {15, bps(2, -1, 95)}, {1, comp(-2, 1)}}});
  v.push_back({.name = "6.4", .px = 3, .py = 3, .black = {{2, -1}}, .white = {{1, -1}, {1, 1}}, .k = kind::other,
               .done = {{brd::babd, 3, -1, 42}}, .has_candidate = true, .candidate = {3, -1},
               .setup = [](const placement& at) { go2nd_at(at.at(2, -1), 60); }});
  v.push_back({.name = "6.5", .px = 3, .py = 3, .black = {{0, 0}, {0, 1}, {-1, -1}, {2, -1}}, .white = {{1, -1}},
               .k = kind::second, .key = {0, -1}, .done = {bps(0, 0, 100), bps(2, -1, 100)}});
  v.push_back({.name = "6.6 diagonal stones cut", .px = 3, .py = 3, .black = {{0, 0}, {1, -1}},
               .white = {{1, 0}, {1, 1}, {0, 2}}, .k = kind::other, .done = {patd(0, 0, 20), patd(1, -1, 20)},
               .gated = false});
  v.push_back({.name = "6.7", .px = 10, .py = 3, .black = {{0, 0}, {-1, 2}}, .white = {{-2, 0}}, .k = kind::other,
               .done = {bbbd(-1, -1, -20)}, .has_candidate = true, .candidate = {-1, -1},
               .setup = [](const placement& at) { AVSBD[at.at(0, 0)] = 95; }});
  v.push_back({.name = "6.8 first-line candidate under its stone", .px = 10, .py = 1, .black = {{0, 1}},
               .white = {{0, 2}}, .k = kind::other, .done = {bbbd(0, 0, -7)}, .has_candidate = true,
               .candidate = {0, 0}});
  return v;
}

std::vector<scene> scenes_of(const shape_fixture& f) {
  if (f.k != kind::other) return {scene::none, scene::elsewhere, scene::done, scene::settled};
  if (f.has_candidate) return {scene::done, scene::none, scene::elsewhere};
  return {scene::none, scene::elsewhere};
}

// One test per shape, so the table runs in parallel.
class EveryShape : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    try_point = -1;
    movenumber = 1;
  }
};

TEST_P(EveryShape, InEveryTurnOfTheBoard) {
  const std::vector<shape_fixture> all = fixtures();
  const shape_fixture& f = all.at(static_cast<size_t>(GetParam()));
  for (scene c : scenes_of(f))
    for (int s = 0; s < 8; ++s) {
      const std::string diff = run_fixture(f, s, c);
      if (!diff.empty()) ADD_FAILURE() << f.name << " | " << scene_name(c) << " | board turn " << s << " | " << diff;
    }
}

// "shape_5_1_b": the row's number with a letter for its place among rows of that number.
std::string fixture_test_name(const ::testing::TestParamInfo<int>& info) {
  const std::vector<shape_fixture> all = fixtures();
  auto number = [&](int i) {
    const std::string n = all[static_cast<size_t>(i)].name;
    return n.substr(0, n.find(' '));
  };
  int same = 0;
  for (int i = 0; i < info.param; ++i) same += number(i) == number(info.param);
  std::string out = "shape_" + number(info.param) + "_" + std::string(1, static_cast<char>('a' + same));
  for (char& ch : out)
    if (ch == '.') ch = '_';
  return out;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryShape, ::testing::Range(0, static_cast<int>(fixtures().size())),
                         fixture_test_name);

}  // namespace

namespace {

// A fixture placed unturned, with each army its own group at go-second 50.
placement put_shape(const shape_fixture& f, bool key_stone) {
  fresh_board(N);
  influence_tracking = 0;
  const placement at{0, f.px, f.py};
  for (const cell& b : f.black) make_move(BLACK, at.at(b.dx, b.dy));
  for (const cell& w : f.white) make_move(WHITE, at.at(w.dx, w.dy));
  if (key_stone) make_move(BLACK, at.at(f.key.dx, f.key.dy));
  clear_shape_inputs();
  plain_groups();
  return at;
}

const shape_fixture& fixture_named(const std::vector<shape_fixture>& all, const char* prefix) {
  for (const shape_fixture& f : all)
    if (std::string(f.name).rfind(prefix, 0) == 0) return f;
  ADD_FAILURE() << "no fixture " << prefix;
  return all.front();
}

TEST_F(LocalShapesTest, AnEmptyBoardOrNoBlackInfluenceExaminesNothing) {
  clear_shape_inputs();
  local_shapes();
  for (int32_t p = first_point; p <= last_point; ++p) {
    EXPECT_EQ(BPS[p], 0);
    EXPECT_EQ(PATD[p], 100);
    EXPECT_EQ(COMP[p], 0);
  }
  // The open extension, with no influence anywhere.
  const std::vector<shape_fixture> all = fixtures();
  put_shape(fixture_named(all, "3.10"), false);
  for (int32_t& v : BIBD) v = 0;
  local_shapes();
  for (int32_t p = first_point; p <= last_point; ++p) EXPECT_EQ(COMP[p], 0) << point_names[p];
}

// The group pass: the highest floor of a group's stones, then its lowest
// cap, never above 100; groups without marks keep their safety.
TEST_F(LocalShapesTest, GroupsTakeTheirFloorsThenTheirCaps) {
  const std::vector<shape_fixture> all = fixtures();
  {
    const shape_fixture& f = fixture_named(all, "1.1");
    const placement at = put_shape(f, true);
    try_point = at.at(f.key.dx, f.key.dy);
    go2nd_at(at.at(-1, 0), 50);
    go2nd_at(at.at(2, 0), 97);
    go2nd_at(at.at(-2, -1), 33);
    local_shapes();
    EXPECT_EQ(group_go2nd_safety[GCBD[at.at(-1, 0)]], 90) << "raised to the completed shape's level";
    EXPECT_EQ(group_go2nd_safety[GCBD[at.at(2, 0)]], 97) << "a completion never lowers a safer group";
    EXPECT_EQ(group_go2nd_safety[GCBD[at.at(-2, -1)]], 33) << "the white group has no marks";
  }
  {
    // The cut diagonal caps both stones at 20; one group holding them and a
    // lone third-line stone with floor 50 is floored first, then capped.
    const shape_fixture& f = fixture_named(all, "6.6");
    const placement at = put_shape(f, false);
    const int32_t lone = turned(0, 10, 3);
    make_move(BLACK, lone);
    try_point = lone;
    clear_shape_inputs();
    plain_groups();
    const int32_t a = at.at(0, 0), b = at.at(1, -1);
    const int32_t g = GCBD[a];
    GCBD[b] = GCBD[lone] = static_cast<uint8_t>(g);
    const int32_t whole[] = {a, b, lone};
    // Group g holds all three stones; the other black groups are left empty.
    group_first[g] = 1;
    group_last[g] = 3;
    for (int i = 0; i < 3; ++i) group_elements[1 + i] = whole[i];
    for (int32_t h = 1; h <= ngroups; ++h)
      if (h != g && h <= black_group_count) group_first[h] = 1, group_last[h] = 0;
    group_go2nd_safety[g] = 10;
    local_shapes();
    EXPECT_EQ(BPS[lone], 50);
    EXPECT_EQ(PATD[a], 20);
    EXPECT_EQ(group_go2nd_safety[g], 20) << "max(10, 50) then min(.., 20)";
  }
}

TEST_F(LocalShapesTest, ACapBelowTheSafetyLowersIt) {
  const std::vector<shape_fixture> all = fixtures();
  const shape_fixture& f = fixture_named(all, "6.6");
  const placement at = put_shape(f, false);
  go2nd_at(at.at(0, 0), 80);
  go2nd_at(at.at(1, -1), 15);
  local_shapes();
  EXPECT_EQ(group_go2nd_safety[GCBD[at.at(0, 0)]], 20);
  EXPECT_EQ(group_go2nd_safety[GCBD[at.at(1, -1)]], 15);
}

// ---- Pointless points ----------------------------------------------------------------

struct pointless_case {
  const char* name;
  std::vector<cell> black, white;  // base board points (column, row)
  std::vector<cell> pointless;     // PDT expected here, nowhere else
  bool chinese;
  std::function<void(int)> setup;  // given the board turn
};

std::vector<pointless_case> pointless_cases() {
  return {
      {"two-point eye along a row",
       {{5, 6}, {6, 6}, {7, 6}, {4, 5}, {7, 5}, {4, 4}, {5, 4}, {6, 4}}, {}, {{5, 5}, {6, 5}}, false, nullptr},
      {"two-point eye, the other corner pair",
       {{5, 6}, {6, 6}, {4, 5}, {7, 5}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}, {}, {{5, 5}, {6, 5}}, false, nullptr},
      {"two-point eye down to the edge", {{5, 3}, {6, 3}, {4, 2}, {6, 2}, {4, 1}, {6, 1}}, {}, {{5, 2}, {5, 1}},
       false, nullptr},
      {"two-point eye in the corner, safe stone", {{1, 3}, {2, 3}, {2, 2}, {2, 1}}, {}, {{1, 2}, {1, 1}}, false,
       [](int s) { AVSBD[turned(s, 1, 3)] = 51; }},
      {"two-point eye in the corner, weak stone", {{1, 3}, {2, 3}, {2, 2}, {2, 1}}, {}, {}, false,
       [](int s) { AVSBD[turned(s, 1, 3)] = 50; }},
      {"dead stone in an edge eye", {{4, 2}, {5, 2}, {6, 2}, {7, 2}, {4, 1}, {7, 1}}, {{6, 1}}, {{5, 1}}, false,
       nullptr},
      {"dead stone in an edge eye, Chinese rules", {{4, 2}, {5, 2}, {6, 2}, {7, 2}, {4, 1}, {7, 1}}, {{6, 1}}, {},
       true, nullptr},
      {"dead stone in a centre eye",
       {{5, 7}, {6, 7}, {7, 7}, {4, 6}, {7, 6}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}, {{5, 6}}, {{6, 6}}, false, nullptr},
      {"dead stone in a centre eye, Chinese rules",
       {{5, 7}, {6, 7}, {7, 7}, {4, 6}, {7, 6}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}, {{5, 6}}, {}, true, nullptr},
      {"an open point", {{5, 6}, {6, 6}, {4, 5}}, {}, {}, false, nullptr},
  };
}

TEST_F(LocalShapesTest, PointlessPointsInEveryTurnOfTheBoard) {
  for (const pointless_case& c : pointless_cases())
    for (int s = 0; s < 8; ++s) {
      fresh_board(N);
      for (const cell& b : c.black) make_move(BLACK, turned(s, b.dx, b.dy));
      for (const cell& w : c.white) make_move(WHITE, turned(s, w.dx, w.dy));
      clear_byte_board(AVSBD);
      if (c.setup) c.setup(s);
      chinese_rules = c.chinese;
      mark_pointless_points();
      chinese_rules = 0;
      std::string diff;
      for (int32_t p = first_point; p <= last_point; ++p) {
        if (!on_board(p)) continue;
        bool want = false;
        for (const cell& q : c.pointless) want |= turned(s, q.dx, q.dy) == p;
        if ((PDT[p] != 0) != want) diff += std::string(point_names[p]) + (want ? " missing; " : " marked; ");
      }
      if (!diff.empty()) ADD_FAILURE() << c.name << " | board turn " << s << " | " << diff;
    }
}

// ---- Bitboards ---------------------------------------------------------------------------

TEST_F(LocalShapesTest, BitboardRowWords) {
  int32_t bits[BITBOARD_WORDS] = {};
  bitboard_set(bits, pt(1, 1), 1);
  bitboard_set(bits, pt(19, 19), 1);
  bitboard_set(bits, pt(3, 2), 1);
  EXPECT_EQ(bits[0], 1);
  EXPECT_EQ(static_cast<uint32_t>(bits[18]), 1u << 18);
  EXPECT_EQ(bits[1], 4);
  EXPECT_EQ(bitboard_test(bits, pt(3, 2)), 1);
  EXPECT_EQ(bitboard_test(bits, pt(2, 3)), 0);
  bitboard_set(bits, pt(3, 2), 0);
  EXPECT_EQ(bits[1], 0);
  // A point off the board changes nothing and reads 0.
  bitboard_set(bits, 0, 1);
  bitboard_set(bits, BOARD_CELLS + 5, 1);
  EXPECT_EQ(bitboard_test(bits, 0), 0);
  EXPECT_EQ(bits[0], 1);
}

TEST_F(LocalShapesTest, ANonBinaryBitIsReportedAndItsLowByteStored) {
  int32_t bits[BITBOARD_WORDS] = {};
  alert_capture alerts;
  bitboard_set(bits, pt(5, 5), 256);  // low byte 0
  EXPECT_EQ(bitboard_test(bits, pt(5, 5)), 0);
  bitboard_set(bits, pt(6, 5), 3);
  EXPECT_EQ(bitboard_test(bits, pt(6, 5)), 1);
  ASSERT_EQ(alerts.alerts.size(), 2u);
  EXPECT_EQ(alerts.alerts[0], "alert: attempted store of non binary value in bitboard!");
  bitboard_set(bits, pt(7, 5), 1);
  EXPECT_EQ(alerts.alerts.size(), 2u);
}

TEST_F(LocalShapesTest, TheBitboardKeyFillsBitt) {
  fresh_board(9);
  make_move(BLACK, pt(1, 1));
  make_move(WHITE, pt(2, 1));
  make_move(BLACK, pt(9, 9));
  BITT[0] = 0x7fff;  // left over from before: only the board's stones stay
  alert_capture trace(true);
  inject_key('(');
  EXPECT_EQ(BITT[0], 1);
  EXPECT_EQ(BITT[8], 1 << 8);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(BITT[i], 0) << i;
  EXPECT_NE(trace.debug.find("bittest.slice[0] = 1\n"), std::string::npos);
  EXPECT_NE(trace.debug.find("bittest.slice[8] = 256\n"), std::string::npos);
  EXPECT_NE(trace.debug.find("bittest.slice[18] = 0\n"), std::string::npos);
  const named_board* bitt = nullptr;
  for (int32_t i = 0; named_board_table[i].name[0]; ++i)
    if (std::strcmp(named_board_table[i].name, "BITT") == 0) bitt = &named_board_table[i];
  ASSERT_NE(bitt, nullptr);
  EXPECT_EQ(named_board_value(*bitt, 8), 256);
  EXPECT_EQ(named_board_value(*bitt, BITBOARD_WORDS), 0) << "past the row words";
}

}  // namespace

namespace {

// ---- Go sense ------------------------------------------------------------------------------
// Everyday shapes, written from Go knowledge, each with its last black stone
// as the candidate and without one: the marks the local shapes leave.
struct everyday_case {
  const char* name;
  std::vector<cell> black, white;  // base points; the last black stone is the candidate
  const char* with_candidate;      // marks left, "" none
  const char* without;
};

// The marks on the board as "BOARD point value" words, in point order.
std::string marks_left() {
  std::string out;
  char text[48];
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    const int32_t v[6] = {COMP[p], BBBD[p], BTBD[p], BABD[p], BPS[p], PATD[p]};
    const int32_t plain[6] = {0, 0, 0, 0, 0, 100};
    for (int b = 0; b < 6; ++b)
      if (v[b] != plain[b]) {
        std::snprintf(text, sizeof text, "%s%s %s %d", out.empty() ? "" : ", ", kBoardNames[b], point_names[p],
                      b == 2 ? 0 : v[b]);
        out += text;
      }
  }
  return out;
}

TEST_F(LocalShapesTest, EverydayShapes) {
  // None of the five everyday shapes is one of these edge and corner shapes:
  // bad shape in open play is the bad-shape catalogue's business. The
  // two-space extension shows the two points the shapes suggest for it: the
  // slide under either end (first kind, also while another candidate is
  // evaluated) and the jump to the fifth line above either stone (second
  // kind, only while none is).
  const everyday_case cases[] = {
      {"dango in the centre", {{10, 10}, {11, 10}, {10, 11}, {11, 11}}, {}, "", ""},
      {"empty triangle in the centre", {{10, 10}, {11, 10}, {10, 11}}, {}, "", ""},
      {"empty triangle on the third line", {{9, 3}, {10, 3}, {9, 4}}, {{10, 4}}, "", ""},
      {"ponnuki", {{10, 9}, {9, 10}, {11, 10}, {10, 11}}, {}, "", ""},
      {"bamboo joint on the third line", {{9, 3}, {10, 3}, {9, 5}, {10, 5}}, {}, "", ""},
      {"hane at the head of two stones", {{9, 4}, {9, 5}, {10, 3}}, {{10, 4}, {10, 5}}, "", ""},
      {"two-space extension on the third line", {{7, 3}, {10, 3}}, {}, "COMP E18 1, COMP M18 1",
       "COMP E18 1, COMP M18 1, COMP G15 1, COMP K15 1"},
  };
  for (const everyday_case& c : cases)
    for (int with = 1; with >= 0; --with) {
      fresh_board(N);
      influence_tracking = 0;
      for (const cell& b : c.black) make_move(BLACK, turned(0, b.dx, b.dy));
      for (const cell& w : c.white) make_move(WHITE, turned(0, w.dx, w.dy));
      clear_shape_inputs();
      plain_groups();
      try_point = with ? turned(0, c.black.back().dx, c.black.back().dy) : -1;
      local_shapes();
      try_point = -1;
      EXPECT_EQ(marks_left(), with ? c.with_candidate : c.without) << c.name << (with ? ", candidate" : "");
    }
}

}  // namespace

namespace {

// The routines read the board only: over random positions, most stones near
// the edges on the small boards, the position and the group tables stay as
// they were, with and without a candidate, and no read leaves the board.
TEST_F(LocalShapesTest, PositionUnchangedOverRandomPositions) {
  const int parts = state_snapshot::POSITION | state_snapshot::GROUPS | state_snapshot::NETWORK |
                    state_snapshot::CONNECTIONS | state_snapshot::SPREAD;
  for (int size : {9, 13, 19})
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      random_play::middle_game(seed * 31 + size, size == 9 ? 60 : 3 * size);
      plain_groups();
      for (int with = 0; with < 2; ++with) {
        try_point = -1;
        if (with)
          for (int32_t p = last_point; p >= first_point; --p)
            if (on_board(p) && BD[p] == BLACK) {
              try_point = p;
              break;
            }
        const state_snapshot before = state_snapshot::take();
        local_shapes();
        mark_pointless_points();
        EXPECT_EQ(state_snapshot::take().differences(before, parts), "")
            << size << "x" << size << " seed " << seed << (with ? " with a candidate" : "");
        for (int32_t p = first_point; p <= last_point; ++p) {
          if (on_board(p)) continue;
          EXPECT_EQ(COMP[p], 0) << "frame cell " << p;
          EXPECT_EQ(PDT[p], 0) << "frame cell " << p;
        }
      }
      try_point = -1;
    }
}

}  // namespace
