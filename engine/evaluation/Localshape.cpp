// Hand-coded local shapes, pointless points and bitboards.
//
// Every shape is written once in its window frame: dx columns to the right
// and dy rows down from the reference point p in orientation 0, read in the
// other orientations through the same transforms as TWIST. A test is a list
// of single-cell checks (lines, stones, the candidate, the zone that must be
// empty or free of one colour) that stops at the first miss, then one effect.
// The zone of a test is its rectangle less the listed cells and less every
// cell the test names for itself (stones, candidate, key point, cells with a
// condition of their own). A cell off the board is neither black, white nor
// empty, and has no line.
//
// Each shape's comment draws it in that frame, from the edge it is set
// against: X black, O white, . empty, # the edge, * the key point (or the
// candidate stone), x not white, o not black, c empty or a white stone in
// atari, ? anything. Cells past the edge are left out of the drawing.
#include "Localshape.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "evalboards.h"
#include "sinks.h"
#include "tacl.h"
#include "window.h"

int32_t BITT[BITBOARD_WORDS];

namespace {

using cell_list = std::initializer_list<std::pair<int, int>>;

enum class need : uint8_t {
  black,
  white,
  empty,
  not_white,
  not_black,
  line,             // on the board, MNQBD equal to value
  corner,           // on the board, MNQBD and MAXQ both equal to value (3-3, 2-2, 1-1 points)
  candidate,        // the candidate stone: try_point, holding a black stone
  empty_or_caught,  // empty, or a white stone whose army has one liberty
  safe_above,       // AVSBD above value
};

// One cell condition with its board steps in each orientation.
struct check {
  int dx, dy;
  need what;
  int value;
  int sx[8], sy[8];
};

check make_check(int dx, int dy, need what, int value = 0) {
  check c{dx, dy, what, value, {}, {}};
  for (int t = 0; t < 8; ++t) twist_steps(t, dx, dy, c.sx[t], c.sy[t]);
  return c;
}

// A window cell of a test: its offset and its steps per orientation.
struct spot {
  int dx = 0, dy = 0;
  int sx[8] = {}, sy[8] = {};
  bool set = false;
};

spot make_spot(int dx, int dy) {
  spot s;
  s.dx = dx;
  s.dy = dy;
  s.set = true;
  for (int t = 0; t < 8; ++t) twist_steps(t, dx, dy, s.sx[t], s.sy[t]);
  return s;
}

// The reference point with its column and row, in one orientation.
struct window {
  int x = 0, y = 0, t = 0;
  int32_t at(const int* sx, const int* sy) const {
    const int nx = x + sx[t], ny = y + sy[t];
    if (nx < 1 || nx > boardsize || ny < 1 || ny > boardsize) return 0;
    return ny * stride + nx;
  }
  int32_t at(const check& c) const { return at(c.sx, c.sy); }
  int32_t at(const spot& s) const { return at(s.sx, s.sy); }
  int32_t at(int dx, int dy) const {
    int sx, sy;
    twist_steps(t, dx, dy, sx, sy);
    const int nx = x + sx, ny = y + sy;
    if (nx < 1 || nx > boardsize || ny < 1 || ny > boardsize) return 0;
    return ny * stride + nx;
  }
  int cell(int dx, int dy) const {
    const int32_t q = at(dx, dy);
    return q == 0 ? OFFBOARD : BD[q];
  }
};

bool holds(const check& c, const window& w) {
  const int32_t q = w.at(c);
  const int v = q == 0 ? OFFBOARD : BD[q];
  switch (c.what) {
    case need::black: return v == BLACK;
    case need::white: return v == WHITE;
    case need::empty: return v == EMPTY;
    case need::not_white: return v != WHITE;
    case need::not_black: return v != BLACK;
    case need::line: return q != 0 && MNQBD[q] == c.value;
    case need::corner: return q != 0 && MNQBD[q] == c.value && MAXQ[q] == c.value;
    case need::candidate: return q != 0 && q == try_point && v == BLACK;
    case need::empty_or_caught: return v == EMPTY || (v == WHITE && ALIBSI[ARMYAT[q]] == 1);
    case need::safe_above: return q != 0 && AVSBD[q] > c.value;
  }
  return false;
}

void raise_floor(int32_t q, int level) {
  if (q != 0 && BPS[q] < level) BPS[q] = static_cast<uint8_t>(level);
}

int go2nd_of(int32_t q) {
  const int g = q == 0 ? 0 : GCBD[q];
  return g >= 1 && g <= MAX_GROUPS ? group_go2nd_safety[g] : -1;
}

// What a test does once its checks hold.
enum class effect : uint8_t {
  first_kind,   // completion at the key point, else COMP when it holds no black stone
  second_kind,  // completion at the key point, else COMP when it is empty and no candidate is on
  plain,        // BBBD at the candidate, BPS floors and PATD caps, whenever the shape is there
  steer,        // BBBD, BTBD and COMP at listed points, only while no candidate is on
  special,      // a routine of its own
};

enum class board : uint8_t { bbbd, comp, btbd };

struct steer_item {
  spot at;
  board which;
  int value;  // BBBD value; for BTBD unused (the point of link)
  spot link;  // BTBD: the point preferred
};

struct shape_test;
using special_fn = void (*)(const shape_test&, const window&);
using extra_fn = bool (*)(const window&);

struct shape_test {
  int orientations = 8;
  std::vector<check> checks;
  extra_fn extra = nullptr;  // a further condition, after the checks
  effect kind = effect::plain;
  spot key;
  int bonus = 0;          // BBBD at the key point (completion) or at the candidate (plain); 0 none
  int level = 0;          // BPS floor of the raised stones
  int settled_level = 0;  // second kind: floor when the key already holds a black stone that is not the candidate
  std::vector<spot> raised;
  std::vector<spot> settled;  // the stones raised to settled_level
  int cap = 100;
  std::vector<spot> capped;
  spot candidate;
  std::vector<steer_item> steering;
  special_fn special = nullptr;
};

// Builds a test from its description; finish() works the zones out.
class shape {
 public:
  shape& only_rotations() {
    t_.orientations = 4;
    return *this;
  }
  shape& line(int dx, int dy, int n) { return add(dx, dy, need::line, n, false); }
  shape& corner(int dx, int dy, int n) { return add(dx, dy, need::corner, n, false); }
  shape& black(cell_list cells) {
    for (const auto& [dx, dy] : cells) add(dx, dy, need::black, 0, true);
    return *this;
  }
  shape& white(cell_list cells) {
    for (const auto& [dx, dy] : cells) add(dx, dy, need::white, 0, true);
    return *this;
  }
  shape& empty_at(int dx, int dy) { return add(dx, dy, need::empty, 0, true); }
  shape& caught_or_empty(int dx, int dy) { return add(dx, dy, need::empty_or_caught, 0, true); }
  shape& safe_above(int dx, int dy, int v) { return add(dx, dy, need::safe_above, v, false); }
  shape& candidate(int dx, int dy) {
    add(dx, dy, need::candidate, 0, true);
    t_.candidate = make_spot(dx, dy);
    return *this;
  }
  // Cell-by-cell zones.
  shape& empty(cell_list cells) { return cells_of(cells, need::empty); }
  shape& not_white(cell_list cells) { return cells_of(cells, need::not_white); }
  shape& not_black(cell_list cells) { return cells_of(cells, need::not_black); }
  // Rectangle zones, less the listed cells and the test's own.
  shape& empty(int x0, int x1, int y0, int y1, cell_list less = {}) { return rect(x0, x1, y0, y1, less, need::empty); }
  shape& not_white(int x0, int x1, int y0, int y1, cell_list less = {}) {
    return rect(x0, x1, y0, y1, less, need::not_white);
  }
  shape& not_black(int x0, int x1, int y0, int y1, cell_list less = {}) {
    return rect(x0, x1, y0, y1, less, need::not_black);
  }
  shape& extra(extra_fn f) {
    t_.extra = f;
    return *this;
  }
  // The key point of a shape of the first or second kind.
  shape& first_kind(int dx, int dy) { return keyed(dx, dy, effect::first_kind); }
  shape& second_kind(int dx, int dy) { return keyed(dx, dy, effect::second_kind); }
  shape& bonus(int v) {
    t_.bonus = v;
    return *this;
  }
  shape& floor(int level, cell_list cells) {
    t_.level = level;
    for (const auto& [dx, dy] : cells) t_.raised.push_back(make_spot(dx, dy));
    return *this;
  }
  shape& settled_floor(int level, cell_list cells) {
    t_.settled_level = level;
    for (const auto& [dx, dy] : cells) t_.settled.push_back(make_spot(dx, dy));
    return *this;
  }
  shape& cap(int v, cell_list cells) {
    t_.cap = v;
    for (const auto& [dx, dy] : cells) t_.capped.push_back(make_spot(dx, dy));
    return *this;
  }
  shape& steer(int dx, int dy, int bbbd) {
    t_.kind = effect::steer;
    t_.steering.push_back({make_spot(dx, dy), board::bbbd, bbbd, {}});
    return *this;
  }
  shape& steer(cell_list cells, int bbbd) {
    for (const auto& [dx, dy] : cells) steer(dx, dy, bbbd);
    return *this;
  }
  shape& suggest(int dx, int dy) {
    t_.kind = effect::steer;
    t_.steering.push_back({make_spot(dx, dy), board::comp, 1, {}});
    return *this;
  }
  shape& prefer(int dx, int dy, int to_dx, int to_dy) {
    t_.kind = effect::steer;
    t_.steering.push_back({make_spot(dx, dy), board::btbd, 0, make_spot(to_dx, to_dy)});
    return *this;
  }
  shape& special(special_fn f) {
    t_.kind = effect::special;
    t_.special = f;
    return *this;
  }

  shape_test finish() {
    for (const pending_zone& z : zones_)
      for (int dy = z.y0; dy <= z.y1; ++dy)
        for (int dx = z.x0; dx <= z.x1; ++dx) {
          if (contains(z.less, dx, dy) || contains(named_, dx, dy)) continue;
          t_.checks.push_back(make_check(dx, dy, z.what));
        }
    return t_;
  }

 private:
  struct pending_zone {
    int x0, x1, y0, y1;
    std::vector<std::pair<int, int>> less;
    need what;
  };

  static bool contains(const std::vector<std::pair<int, int>>& cells, int dx, int dy) {
    return std::find(cells.begin(), cells.end(), std::make_pair(dx, dy)) != cells.end();
  }
  shape& add(int dx, int dy, need what, int value, bool named) {
    t_.checks.push_back(make_check(dx, dy, what, value));
    if (named) named_.emplace_back(dx, dy);
    return *this;
  }
  shape& cells_of(cell_list cells, need what) {
    for (const auto& [dx, dy] : cells) add(dx, dy, what, 0, true);
    return *this;
  }
  shape& rect(int x0, int x1, int y0, int y1, cell_list less, need what) {
    zones_.push_back({x0, x1, y0, y1, std::vector<std::pair<int, int>>(less), what});
    return *this;
  }
  shape& keyed(int dx, int dy, effect kind) {
    t_.kind = kind;
    t_.key = make_spot(dx, dy);
    named_.emplace_back(dx, dy);
    return *this;
  }

  shape_test t_;
  std::vector<std::pair<int, int>> named_;
  std::vector<pending_zone> zones_;
};

void apply(const shape_test& s, const window& w) {
  switch (s.kind) {
    case effect::first_kind:
    case effect::second_kind: {
      const int32_t k = w.at(s.key);
      if (k == 0) return;
      if (BD[k] == BLACK && k == try_point) {
        if (s.bonus) BBBD[k] = s.bonus;
        for (const spot& r : s.raised) raise_floor(w.at(r), s.level);
      } else if (s.kind == effect::first_kind) {
        if (BD[k] != BLACK) COMP[k] = 1;
      } else if (BD[k] == BLACK) {
        for (const spot& r : s.settled) raise_floor(w.at(r), s.settled_level);
      } else if (BD[k] == EMPTY && try_point == -1) {
        COMP[k] = 1;
      }
      return;
    }
    case effect::plain: {
      if (s.bonus && s.candidate.set) BBBD[w.at(s.candidate)] = s.bonus;
      for (const spot& r : s.raised) raise_floor(w.at(r), s.level);
      for (const spot& c : s.capped) {
        const int32_t q = w.at(c);
        if (q != 0 && PATD[q] > s.cap) PATD[q] = static_cast<uint8_t>(s.cap);
      }
      return;
    }
    case effect::steer: {
      if (try_point != -1) return;
      for (const steer_item& i : s.steering) {
        const int32_t q = w.at(i.at);
        if (q == 0) continue;
        switch (i.which) {
          case board::bbbd: BBBD[q] = i.value; break;
          case board::comp: COMP[q] = 1; break;
          case board::btbd: BTBD[q] = w.at(i.link); break;
        }
      }
      return;
    }
    case effect::special: s.special(s, w); return;
  }
}

bool geometry_check(const check& c) { return c.what == need::line || c.what == need::corner; }

// For one list of tests: per orientation and reference point, the tests
// (in list order) that the orientation allows and whose checks on the
// board's lines hold there. Those checks read only MNQBD and MAXQ, fixed for
// a board size, so a test left out here fails at that point in any position;
// the ones listed are tried in full as before.
struct geometry_index {
  const std::vector<shape_test>* tests = nullptr;
  int32_t size = 0, stride_ = 0;
  uint8_t lines[BOARD_CELLS] = {}, far_lines[BOARD_CELLS] = {};
  std::vector<int32_t> start;  // [t * BOARD_CELLS + p], and one past the end
  std::vector<uint8_t> list;   // test indices
  // Each test's checks on the position: a listed test's line and corner
  // checks hold already.
  std::vector<std::vector<check>> board_checks;
};

const geometry_index& geometry_of(const std::vector<shape_test>& tests) {
  static geometry_index indices[8];
  geometry_index* g = nullptr;
  for (geometry_index& i : indices)
    if (i.tests == &tests || i.tests == nullptr) {
      g = &i;
      break;
    }
  if (g == nullptr) g = &indices[0];
  if (g->tests == &tests && g->size == boardsize && g->stride_ == stride &&
      std::equal(MNQBD, MNQBD + BOARD_CELLS, g->lines) && std::equal(MAXQ, MAXQ + BOARD_CELLS, g->far_lines))
    return *g;
  g->tests = &tests;
  g->size = boardsize;
  g->stride_ = stride;
  std::copy(MNQBD, MNQBD + BOARD_CELLS, g->lines);
  std::copy(MAXQ, MAXQ + BOARD_CELLS, g->far_lines);
  g->start.assign(8 * BOARD_CELLS + 1, 0);
  g->list.clear();
  g->board_checks.assign(tests.size(), {});
  // The checks only read the position, so a test holds whatever their order:
  // the ones that fail most often go first (a candidate is often not on at all).
  auto rank = [](need n) {
    switch (n) {
      case need::candidate: return 0;
      case need::black:
      case need::white: return 1;
      case need::empty: return 2;
      default: return 3;
    }
  };
  for (size_t i = 0; i < tests.size(); ++i) {
    std::vector<check>& list = g->board_checks[i];
    for (const check& c : tests[i].checks)
      if (!geometry_check(c)) list.push_back(c);
    std::stable_sort(list.begin(), list.end(),
                     [&](const check& a, const check& b) { return rank(a.what) < rank(b.what); });
  }
  window w;
  for (w.t = 0; w.t < 8; ++w.t)
    for (int32_t p = 0; p < BOARD_CELLS; ++p) {
      g->start[w.t * BOARD_CELLS + p] = static_cast<int32_t>(g->list.size());
      if (p < first_point || p > last_point || !on_board(p)) continue;
      w.x = XORD[p];
      w.y = YORD[p];
      for (size_t i = 0; i < tests.size(); ++i) {
        const shape_test& s = tests[i];
        if (w.t >= s.orientations) continue;
        bool ok = true;
        for (const check& c : s.checks)
          if (geometry_check(c) && !holds(c, w)) {
            ok = false;
            break;
          }
        if (ok) g->list.push_back(static_cast<uint8_t>(i));
      }
    }
  g->start[8 * BOARD_CELLS] = static_cast<int32_t>(g->list.size());
  return *g;
}

void run_tests(const std::vector<shape_test>& tests) {
  if (boardsize <= 0) return;
  const geometry_index& g = geometry_of(tests);
  window w;
  for (w.t = 0; w.t < 8; ++w.t)
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BIBD[p] == 0 || !on_board(p)) continue;
      w.x = XORD[p];
      w.y = YORD[p];
      const int32_t from = g.start[w.t * BOARD_CELLS + p], to = g.start[w.t * BOARD_CELLS + p + 1];
      for (int32_t k = from; k < to; ++k) {
        const shape_test& s = tests[g.list[k]];
        bool ok = true;
        for (const check& c : g.board_checks[g.list[k]])
          if (!holds(c, w)) {
            ok = false;
            break;
          }
        if (ok && s.extra && !s.extra(w)) ok = false;
        if (ok) apply(s, w);
      }
    }
}

// ---- Thresholds -------------------------------------------------------------------

// BPS floors a shape gives its stones: how safe the finished shape leaves them.
constexpr int floor_settled = 100;  // no local cut or kill is left
constexpr int floor_firm = 95;
constexpr int floor_strong = 90;  // a completed extension
constexpr int floor_fair = 80;
constexpr int floor_lone = 50;  // a lone third-line stone with room round it

// BBBD values at the candidate or key point.
constexpr int bonus_complete = 25;  // the usual completing reply
constexpr int bonus_urgent = 70;    // a reply that must be played now

// The weak cut: a cutting stone below weak_cut_max, one side above
// strong_side_min and the other below weak_side_max; the weak side borrows
// borrow_roomy (both armies above roomy_liberties) or borrow_tight percent of
// the strong side's safety, borrow_open_bonus more when both outer points are empty.
constexpr int weak_cut_max = 10;
constexpr int strong_side_min = 70;
constexpr int weak_side_max = 60;
constexpr int roomy_liberties = 3;
constexpr int borrow_roomy = 40;
constexpr int borrow_tight = 25;
constexpr int borrow_open_bonus = 15;
// Percent of the pinched group's go-second safety its extension is worth.
constexpr int pinched_share = 70;
// AVSBD above which a stone counts as safe.
constexpr int safe_stone = 90;
// PATD cap of a shape that is cut through.
constexpr int cut_through_cap = 20;
// AVSBD above which the wall of a corner eye is safe (pointless points).
constexpr int safe_eye_wall = 50;

// ---- Shapes with routines of their own ------------------------------------------

// Two diagonal black stones across an empty p from a weak white cutting stone:
// when one black group is strong and the other is not, the weak one borrows
// part of the strong one's safety.
//     p X
//     X O
void borrow_across_weak_cut(const shape_test&, const window& w) {
  const int32_t a = w.at(1, 0), b = w.at(0, 1);
  const int cut = go2nd_of(w.at(1, 1));
  if (cut < 0 || cut >= weak_cut_max) return;
  const int sa = go2nd_of(a), sb = go2nd_of(b);
  if (sa < 0 || sb < 0) return;
  if (!((sa > strong_side_min && sb < weak_side_max) || (sb > strong_side_min && sa < weak_side_max))) return;
  int f = ALIBSI[ARMYAT[a]] > roomy_liberties && ALIBSI[ARMYAT[b]] > roomy_liberties ? borrow_roomy : borrow_tight;
  if (w.cell(-1, 0) == EMPTY && w.cell(0, -1) == EMPTY) f += borrow_open_bonus;
  const int v = f * std::max(sa, sb) / 100;
  raise_floor(a, v);
  raise_floor(b, v);
}

// The candidate is one of the two stones at (2,-1) and (3,-1): it is worth
// part of the go-second safety of that group.
void extend_from_pinched_stone(const shape_test&, const window& w) {
  const int32_t a = w.at(2, -1), b = w.at(3, -1);
  int32_t c = 0;
  if (a == try_point) c = a;
  else if (b == try_point) c = b;
  if (c == 0) return;
  const int s = go2nd_of(a);
  if (s < 0) return;
  BABD[c] = pinched_share * s / 100;
}

// The last two moves went to (1,0) and (2,0), in that order, with the
// new-stone shape marks 3, 1, 2 at p, (1,0) and (2,0).
bool last_two_moves_beside(const window& w) {
  const int32_t p = w.at(0, 0), a = w.at(1, 0), b = w.at(2, 0);
  if (p == 0 || a == 0 || b == 0) return false;
  if (ESH[p] != 3 || ESH[a] != 1 || ESH[b] != 2) return false;
  return MNBD[b] == MNBD[a] + 1 && movenumber == MNBD[b] + 1;
}

// ---- The tests, list by list -------------------------------------------------------

// Black extensions and pairs on the third and fourth lines that a white stone
// touches (peep, attachment, hane): the reply that completes them, floor 90.
std::vector<shape_test> contact_extension_tests() {
  std::vector<shape_test> v;
  // Two-space extension on the third line, white peeping under at (-2,-1).
  //   # # # # # # # # #
  //   x x x x x x x x x
  //   x x O * x x x x x
  //   ? x x X x x X x ?
  //   ? ? x x x x x x ?
  //   ? x x x x x x x x
  v.push_back(shape()
                  .line(-1, -2, 1).line(2, -2, 1)
                  .black({{-1, 0}, {2, 0}}).white({{-2, -1}})
                  .not_white(-4, 4, -2, 2, {{-4, 0}, {4, 0}, {-4, 1}, {-3, 1}, {4, 1}, {-4, 2}})
                  .first_kind(-1, -1).bonus(bonus_complete).floor(floor_strong, {{-1, 0}, {2, 0}})
                  .finish());
  // The same extension, white attached at the side.
  //   # # # # # # # #
  //   x x x x x x x x
  //   ? x x x x x x x
  //   ? O X x x X x ?
  //   ? x * x x x x ?
  //   x x x x x x x x
  v.push_back(shape()
                  .line(-1, -2, 1).line(2, -2, 1)
                  .black({{-1, 0}, {2, 0}}).white({{-2, 0}})
                  .not_white(-3, 4, -2, 2, {{-3, -1}, {-3, 0}, {4, 0}, {-3, 1}, {4, 1}})
                  .first_kind(-1, 1).bonus(bonus_complete).floor(floor_strong, {{-1, 0}, {2, 0}})
                  .finish());
  //   # # # # # # #
  //   . . . . . . ?
  //   . . . . . . ?
  //   . X . . X . ?
  //   . . . . * O .
  //   ? . . . . . ?
  //   ? ? . . . . ?
  v.push_back(shape()
                  .line(0, 0, 3).line(0, -1, 2)
                  .black({{-2, 0}, {1, 0}}).white({{2, 1}})
                  .empty(-3, 3, -2, 3, {{3, -2}, {3, -1}, {3, 0}, {-3, 2}, {3, 2}, {-3, 3}, {-2, 3}, {3, 3}})
                  .second_kind(1, 1).bonus(bonus_complete).floor(floor_strong, {{-2, 0}, {1, 0}})
                  .finish());
  //   # # # # # # #
  //   . . . . . . ?
  //   . . . . . . ?
  //   . X . . X . ?
  //   . . . . X O .
  //   ? . . * O . .
  //   ? . . . . . ?
  //   ? ? . . . . ?
  v.push_back(shape()
                  .line(0, 0, 4).line(0, -1, 3)
                  .black({{1, 0}, {1, -1}, {-2, -1}}).white({{1, 1}, {2, 0}})
                  .empty(-3, 3, -3, 3, {{3, -3}, {3, -2}, {3, -1}, {-3, 1}, {-3, 2}, {3, 2}, {-3, 3}, {-2, 3}, {3, 3}})
                  .second_kind(0, 1).bonus(bonus_complete).floor(floor_strong, {{1, 0}, {0, 1}, {-2, -1}})
                  .finish());
  //   # # # # # # # #
  //   x x x x x x x x
  //   ? x x x x x x x
  //   ? x X x x X x ?
  //   ? x O * x x x ?
  //   x x x x x x x ?
  v.push_back(shape()
                  .line(-1, -2, 1).line(2, -2, 1)
                  .black({{-1, 0}, {2, 0}}).white({{-1, 1}})
                  .not_white(-3, 4, -2, 2, {{-3, -1}, {-3, 0}, {4, 0}, {-3, 1}, {4, 1}, {4, 2}})
                  .first_kind(0, 1).bonus(bonus_complete).floor(floor_strong, {{-1, 0}, {2, 0}})
                  .finish());
  //   # # # # # # # # #
  //   x x x x x x x x x
  //   x x x x x x x x x
  //   ? x * X x x X x ?
  //   ? x O O X x x x ?
  //   ? x x x x x x x ?
  v.push_back(shape()
                  .line(0, 0, 3).line(0, -2, 1)
                  .black({{-1, 0}, {0, 1}, {2, 0}}).white({{-2, 1}, {-1, 1}})
                  .not_white(-4, 4, -2, 2, {{-4, 0}, {4, 0}, {-4, 1}, {4, 1}, {-4, 2}, {4, 2}})
                  .first_kind(-2, 0).bonus(bonus_complete).floor(floor_strong, {{-1, 0}, {0, 1}, {2, 0}})
                  .finish());
  //   # # # # # # # # #
  //   x x x x x x x x x
  //   x x x x x x x x x
  //   ? x * X x x X x ?
  //   ? x x O X x x x ?
  //   ? x x O x x x x ?
  v.push_back(shape()
                  .line(0, 0, 3).line(0, -2, 1)
                  .black({{-1, 0}, {0, 1}, {2, 0}}).white({{-1, 1}, {-1, 2}})
                  .not_white(-4, 4, -2, 2, {{-4, 0}, {4, 0}, {-4, 1}, {4, 1}, {-4, 2}, {4, 2}})
                  .first_kind(-2, 0).bonus(bonus_complete).floor(floor_strong, {{-1, 0}, {0, 1}, {2, 0}})
                  .finish());
  //   # # # # # # # # #
  //   . . . . . . . . .
  //   . * . . . . . . .
  //   . O . X . . X . ?
  //   . . . . . . . . ?
  //   . . . . ? ? ? ? ?
  //   . . . . ? ? ? ? ?
  v.push_back(shape()
                  .line(-1, -2, 1).line(2, -2, 1)
                  .black({{-1, 0}, {2, 0}}).white({{-3, 0}})
                  .empty(-4, 4, -2, 3,
                         {{4, 0}, {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}})
                  .second_kind(-3, -1).floor(floor_strong, {{-1, 0}, {2, 0}, {-3, -1}})
                  .finish());
  //   # # # # # # # # #
  //   . . . . . . . . .
  //   . * . . . . . . .
  //   . O . X . . X . O
  //   . . . . . . . . O
  //   . . . . . . O . ?
  //   . . . . . . . ? ?
  v.push_back(shape()
                  .line(0, 0, 3).line(0, 1, 4)
                  .black({{-1, 0}, {2, 0}}).white({{-3, 0}, {2, 2}, {4, 0}, {4, 1}})
                  .empty(-4, 4, -2, 3, {{4, 2}, {3, 3}, {4, 3}})
                  .second_kind(-3, -1).bonus(40).floor(floor_strong, {{-1, 0}, {2, 0}, {-3, -1}})
                  .finish());
  return v;
}

// Shapes on the third line: extensions approached at their end or
// undercut, a lone stone with room, and cuts along the line.
std::vector<shape_test> third_line_tests() {
  std::vector<shape_test> v;
  const cell_list low_open = {{4, 0}, {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
  //   # # # # # # # # #
  //   . . . . . . . . .
  //   . * . . . . . . .
  //   . O . X . . X ? ?
  //   . . . . . . X ? ?
  //   . . . . ? ? ? ? ?
  //   . . . . ? ? ? ? ?
  v.push_back(shape()
                  .line(-1, -2, 1).line(2, -2, 1)
                  .black({{-1, 0}, {2, 0}, {2, 1}}).white({{-3, 0}})
                  .empty(-4, 4, -2, 3,
                         {{3, 0}, {4, 0}, {3, 1}, {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {0, 3}, {1, 3}, {2, 3},
                          {3, 3}, {4, 3}})
                  .second_kind(-3, -1).floor(floor_strong, {{-1, 0}, {2, 0}, {-3, -1}})
                  .finish());
  //   # # # # # # # # #
  //   . . . . . . . . .
  //   . X O . . . . . .
  //   . O * X . . X . .
  //   . . . . . . . . .
  //   . . . . . . . . .
  //   . . . . . . . . .
  v.push_back(shape()
                  .line(-1, -2, 1).line(2, -2, 1)
                  .black({{-1, 0}, {2, 0}, {-3, -1}}).white({{-3, 0}, {-2, -1}})
                  .empty(-4, 4, -2, 3, low_open)
                  .second_kind(-2, 0).bonus(bonus_complete).floor(floor_strong, {{-1, 0}, {2, 0}})
                  .finish());
  //   # # # # # # # # #
  //   . . . . . . . . .
  //   O X * . . . . . .
  //   . O . X . . X . .
  //   . . . . . . . . .
  //   . . . . . . . . .
  //   . . . . . . . . .
  v.push_back(shape()
                  .line(-1, -2, 1).line(2, -2, 1)
                  .black({{-1, 0}, {2, 0}, {-3, -1}}).white({{-3, 0}, {-4, -1}})
                  .empty(-4, 4, -2, 3, low_open)
                  .second_kind(-2, -1).bonus(bonus_complete).floor(floor_strong, {{-1, 0}, {2, 0}})
                  .finish());
  //   # # # # # # # # #
  //   . . . . . . . . .
  //   O X O * . . . . .
  //   . O X X . . X . .
  //   . . . . . . . . .
  //   . . . . . . . . .
  //   . . . . . . . . .
  v.push_back(shape()
                  .line(-1, -2, 1).line(2, -2, 1)
                  .black({{-1, 0}, {2, 0}, {-3, -1}, {-2, 0}}).white({{-3, 0}, {-2, -1}, {-4, -1}})
                  .empty(-4, 4, -2, 3, low_open)
                  .second_kind(-1, -1).bonus(bonus_complete).floor(floor_strong, {{-1, 0}, {2, 0}})
                  .finish());
  // A lone candidate on the third line with room on every side.
  //   # # # # # # # # #
  //   . . . . . . . . .
  //   . . . . . . . . .
  //   . . . . * . . . .
  //   . . . . . . . . .
  //   ? . . . . . . . ?
  //   ? . . . . . . . ?
  v.push_back(shape()
                  .line(0, -2, 1)
                  .candidate(0, 0)
                  .empty(-4, 4, -2, 3, {{-4, 2}, {4, 2}, {-4, 3}, {4, 3}})
                  .floor(floor_lone, {{0, 0}})
                  .finish());
  //   # # # # # # #
  //   ? . . . . . .
  //   . . O X X . .
  //   . . * O . X ?
  //   ? . . . . . ?
  //   ? ? . . . . ?
  //   ? ? . . . . ?
  v.push_back(shape()
                  .line(0, 0, 3).line(0, -2, 1)
                  .black({{2, 0}, {0, -1}, {1, -1}}).white({{0, 0}, {-1, -1}})
                  .empty(-3, 3, -2, 3, {{-3, -2}, {3, 0}, {-3, 1}, {3, 1}, {-3, 2}, {-2, 2}, {3, 2}, {-3, 3}, {-2, 3}, {3, 3}})
                  .second_kind(-1, 0).floor(floor_strong, {{-1, 0}, {0, -1}})
                  .finish());
  //   # # # # # # # # #
  //   ? ? . . . . . . x
  //   ? O X X . . . * x
  //   . X O . X . . X ?
  //   ? . . . . . . ? ?
  //   ? . . . . ? ? ? ?
  //   ? . . . . ? ? ? ?
  v.push_back(shape()
                  .line(0, 0, 3).line(0, -2, 1)
                  .black({{-3, 0}, {0, 0}, {3, 0}, {-2, -1}, {-1, -1}}).white({{-2, 0}, {-3, -1}})
                  .empty(-4, 3, -2, 3,
                         {{-4, -2}, {-3, -2}, {-4, -1}, {-4, 1}, {3, 1}, {-4, 2}, {1, 2}, {2, 2}, {3, 2}, {-4, 3}, {1, 3},
                          {2, 3}, {3, 3}})
                  .not_white({{4, -2}, {4, -1}})
                  .second_kind(3, -1).floor(floor_strong, {{-1, -1}, {0, 0}, {3, 0}})
                  .finish());
  //   # # # # # # #
  //   . . . . . . .
  //   * O X X . . .
  //   . X O . X . ?
  //   ? . O . . . ?
  //   ? . . . . ? ?
  //   ? . . . . ? ?
  v.push_back(shape()
                  .line(-1, -2, 1)
                  .black({{-2, 0}, {1, 0}, {-1, -1}, {0, -1}}).white({{-1, 0}, {-2, -1}, {-1, 1}})
                  .empty(-3, 3, -2, 3, {{3, 0}, {-3, 1}, {3, 1}, {-3, 2}, {2, 2}, {3, 2}, {-3, 3}, {2, 3}, {3, 3}})
                  .second_kind(-3, -1).bonus(bonus_urgent).floor(floor_strong, {{-3, -1}, {-2, 0}, {-1, -1}})
                  .finish());
  return v;
}

// Shapes whose finished form leaves the stones all but settled (floors 95
// and 100): corner stones, fourth-line pairs, third-line extensions, and the
// weak cut that lends safety across it.
std::vector<shape_test> firm_shape_tests() {
  std::vector<shape_test> v;
  //   # # # # # # # # #
  //   # . . . . . . . .
  //   # . . . . . . . .
  //   # . . X . . . . .
  //   # . . . . X . . .
  //   # . . O . . . . .
  //   # ? ? ? o . * . .
  //   # ? ? ? o . . . .
  v.push_back(shape()
                  .corner(-2, -1, 3)
                  .black({{0, 0}, {-2, -1}}).candidate(1, 2).white({{-2, 1}})
                  .not_black({{-1, 2}, {-1, 3}})
                  .empty(-4, 3, -3, 3, {{-4, 2}, {-3, 2}, {-2, 2}, {-4, 3}, {-3, 3}, {-2, 3}})
                  .bonus(-20)
                  .finish());
  //   # # # # # #
  //   # . . . ? ?
  //   # . . X O O
  //   # . . X X O
  //   # . . . . O
  //   # . . . X O
  //   # . . . * ?
  v.push_back(shape()
                  .corner(-1, -1, 3)
                  .black({{-1, -2}, {-1, -1}, {0, -1}, {0, 1}}).candidate(0, 2)
                  .white({{0, -2}, {1, -2}, {1, -1}, {1, 0}, {1, 1}})
                  .empty(-3, 0, -3, 2, {{0, -3}})
                  .bonus(bonus_complete)
                  .finish());
  //   . X
  //   X O
  v.push_back(shape()
                  .only_rotations()
                  .empty_at(0, 0)
                  .black({{1, 0}, {0, 1}}).white({{1, 1}})
                  .special(borrow_across_weak_cut)
                  .finish());
  //   # # # # # # # #
  //   # x x x x x x x
  //   # x x x x X x x
  //   # x x X x x x ?
  //   # x x X ? ? ? ?
  //   # x x ? ? ? ? ?
  //   # x x ? ? ? ? ?
  v.push_back(shape()
                  .corner(-2, -2, 1)
                  .black({{0, 0}, {0, 1}, {2, -1}})
                  .not_white({{-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {-4, -1}, {-2, -1},
                              {-1, -1}, {0, -1},  {1, -1},  {3, -1}, {4, -1}, {-4, 0}, {-2, 0}, {-1, 0},  {1, 0},
                              {2, 0},   {3, 0},   {-2, 1},  {-1, 1}, {-2, 2}, {-1, 2}, {-2, 3}, {-1, 3}})
                  .floor(floor_firm, {{0, 0}, {2, -1}})
                  .finish());
  //   # # # # #
  //   x x x x x
  //   x x x x x
  //   x X x O x
  //   x x x * x
  //   x X x x x
  //   x x x x x
  //   x x x x ?
  v.push_back(shape()
                  .line(0, 0, 4).line(0, -1, 3)
                  .black({{-1, -1}, {-1, 1}}).white({{1, -1}})
                  .not_white(-2, 2, -3, 3, {{2, 3}})
                  .second_kind(1, 0).floor(floor_settled, {{-1, -1}, {1, 0}, {-1, 1}})
                  .finish());
  //   # # # # #
  //   x x x x x
  //   x x x x x
  //   x X x O x
  //   x x x X O
  //   x X x * x
  //   x x x x x
  //   x x x x ?
  v.push_back(shape()
                  .line(0, 0, 4).line(0, -1, 3)
                  .black({{-1, -1}, {-1, 1}, {1, 0}}).white({{1, -1}, {2, 0}})
                  .not_white(-2, 2, -3, 3, {{2, 3}})
                  .second_kind(1, 1).floor(floor_settled, {{-1, -1}, {1, 0}, {-1, 1}})
                  .finish());
  //   # # # # #
  //   x x x x x
  //   x x x x x
  //   x X * O O
  //   x x x X x
  //   x X x x x
  //   x x x x x
  //   x x x x ?
  v.push_back(shape()
                  .line(0, 0, 4).line(0, -1, 3)
                  .black({{-1, -1}, {-1, 1}, {1, 0}}).white({{1, -1}, {2, -1}})
                  .not_white(-2, 2, -3, 3, {{2, 3}})
                  .second_kind(0, -1).floor(floor_settled, {{-1, -1}, {1, 0}, {-1, 1}})
                  .finish());
  //   # # # # #
  //   x x x x x
  //   x x x x x
  //   x X * O x
  //   x x x X O
  //   x X x X x
  //   x x x x x
  //   x x x x ?
  v.push_back(shape()
                  .line(0, 0, 4).line(0, -1, 3)
                  .black({{-1, -1}, {-1, 1}, {1, 0}, {1, 1}}).white({{1, -1}, {2, 0}})
                  .not_white(-2, 2, -3, 3, {{2, 3}})
                  .second_kind(0, -1).floor(floor_settled, {{-1, -1}, {1, 0}, {-1, 1}})
                  .finish());
  //   # # # # # #
  //   . . . . . .
  //   . . . . . .
  //   . X . . X .
  //   . . . . . .
  //   ? . . . * .
  //   ? ? . . . .
  //   ? ? ? . . .
  v.push_back(shape()
                  .line(0, -2, 1).line(0, 2, 5)
                  .black({{0, 0}, {-3, 0}})
                  .empty(-4, 1, -2, 4, {{-4, 2}, {-4, 3}, {-3, 3}, {-4, 4}, {-3, 4}, {-2, 4}})
                  .second_kind(0, 2).floor(floor_settled, {{-3, 0}, {0, 0}, {0, 2}})
                  .finish());
  //   # # # # # # # # #
  //   . . . . . . . . .
  //   . * . . . . . . .
  //   . . . X . . X . ?
  //   ? ? . . . . . . ?
  //   ? ? . . . . . . ?
  v.push_back(shape()
                  .line(-1, -2, 1).line(2, -2, 1)
                  .black({{-1, 0}, {2, 0}})
                  .empty(-4, 4, -2, 2, {{4, 0}, {-4, 1}, {-3, 1}, {4, 1}, {-4, 2}, {-3, 2}, {4, 2}})
                  .first_kind(-3, -1).bonus(15).floor(floor_settled, {{-1, 0}, {2, 0}})
                  .finish());
  //   # # # # # # # # #
  //   . . . . . . . . .
  //   O X * . . . . . .
  //   ? . . X . . X . ?
  //   ? ? . . . . . . ?
  //   ? ? . . . . . . ?
  v.push_back(shape()
                  .line(-1, -2, 1).line(2, -2, 1)
                  .black({{-1, 0}, {2, 0}, {-3, -1}}).white({{-4, -1}})
                  .empty(-4, 4, -2, 2, {{-4, 0}, {4, 0}, {-4, 1}, {-3, 1}, {4, 1}, {-4, 2}, {-3, 2}, {4, 2}})
                  .first_kind(-2, -1).floor(floor_settled, {{-1, 0}, {-2, -1}, {2, 0}})
                  .finish());
  return v;
}

// Near the edge and the corner's second line: the point that mends a
// fourth- or fifth-line group, and moves steered on a third-line wall.
std::vector<shape_test> side_reinforcement_tests() {
  std::vector<shape_test> v;
  //   # # # # # # #
  //   ? . . . . . .
  //   ? . . . . . .
  //   O . X . . X .
  //   ? O O X . . .
  //   ? . . * . . .
  //   ? ? . . . . .
  //   ? ? . . . . ?
  v.push_back(shape()
                  .line(0, -3, 1).line(0, -2, 2)
                  .black({{-1, -1}, {0, 0}, {2, -1}}).white({{-2, 0}, {-1, 0}, {-3, -1}})
                  .empty(-2, 3, -3, 3, {{-2, 2}, {-2, 3}, {3, 3}})
                  .second_kind(0, 1).floor(floor_settled, {{-1, -1}, {0, 0}, {2, -1}})
                  .finish());
  //   # # # # # # #
  //   . . . . . . .
  //   . . . . . . .
  //   O . X . . X .
  //   O . O X . . .
  //   ? . * O . . .
  //   ? . . . . . ?
  v.push_back(shape()
                  .line(0, -3, 1).line(0, -2, 2)
                  .black({{-1, -1}, {0, 0}, {2, -1}}).white({{-3, -1}, {-3, 0}, {-1, 0}, {0, 1}})
                  .empty(-3, 3, -3, 2, {{-3, 1}, {-3, 2}, {3, 2}})
                  .second_kind(-1, 1).floor(floor_settled, {{-1, -1}, {0, 0}, {2, -1}})
                  .finish());
  //   # # # # # # #
  //   . . . . . . .
  //   . . . . . . .
  //   O . X . . X .
  //   O O O X . . .
  //   ? . X O * . .
  //   ? . . . . . ?
  v.push_back(shape()
                  .line(0, -3, 1).line(0, -2, 2)
                  .black({{-1, -1}, {-1, 1}, {0, 0}, {2, -1}}).white({{-3, -1}, {-3, 0}, {-2, 0}, {-1, 0}, {0, 1}})
                  .empty(-3, 3, -3, 2, {{-3, 1}, {-3, 2}, {3, 2}})
                  .second_kind(1, 1).floor(floor_settled, {{1, 1}, {-1, -1}, {0, 0}, {2, -1}})
                  .finish());
  //   # # # # # # #
  //   . . . . . . .
  //   . . . . . . .
  //   O . X . * X .
  //   O O O X . . .
  //   ? . X O X . .
  //   ? . . O . . ?
  v.push_back(shape()
                  .line(0, -3, 1).line(0, -2, 2)
                  .black({{-1, -1}, {-1, 1}, {0, 0}, {1, 1}, {2, -1}})
                  .white({{-3, -1}, {-3, 0}, {-2, 0}, {-1, 0}, {0, 1}, {0, 2}})
                  .empty(-3, 3, -3, 2, {{-3, 1}, {-3, 2}, {3, 2}})
                  .second_kind(1, -1).floor(floor_settled, {{1, 1}, {-1, -1}, {0, 0}, {2, -1}})
                  .finish());
  //   # # # # #
  //   ? ? ? ? ?
  //   ? ? ? ? ?
  //   ? . X . .
  //   ? . . . .
  //   ? . X . .
  //   . . . . .
  //   . . * . .
  //   . . . . .
  //   . . . . ?
  v.push_back(shape()
                  .line(0, 0, 5).line(0, -1, 4)
                  .black({{0, 0}, {0, -2}})
                  .empty(-2, 2, -2, 4, {{-2, -2}, {-2, -1}, {-2, 0}, {2, 4}})
                  .second_kind(0, 2).floor(floor_fair, {{0, 0}, {0, -2}, {0, 2}})
                  .finish());
  //   # # # #
  //   # . * c
  //   # . . X
  //   # . . X
  //   # . . .
  //   # . X .
  //   # . . ?
  v.push_back(shape()
                  .line(0, 0, 3).corner(-1, -1, 2)
                  .black({{0, -1}, {0, 0}, {-1, 2}}).caught_or_empty(0, -2)
                  .empty(-2, 0, -2, 3, {{0, 3}})
                  .second_kind(-1, -2).floor(floor_firm, {{0, 0}, {-1, -2}, {-1, 2}})
                  .finish());
  //   # # # #
  //   # . . x
  //   # * . X
  //   # . . X
  //   # . . .
  //   # . X .
  //   # . . ?
  v.push_back(shape()
                  .line(0, 0, 3).corner(-1, -1, 2)
                  .black({{0, -1}, {0, 0}, {-1, 2}})
                  .not_white({{0, -2}})
                  .empty(-2, 0, -2, 3, {{0, 3}})
                  .second_kind(-2, -1).floor(floor_settled, {{0, 0}, {-2, -1}, {-1, 2}})
                  .finish());
  //   # # # # # # #
  //   # . . . . . .
  //   # . . . . X .
  //   # . . X . . ?
  //   # . . X ? ? ?
  //   # . ? ? ? ? ?
  v.push_back(shape()
                  .line(0, 0, 3).corner(-1, -1, 2)
                  .black({{2, -1}, {0, 0}, {0, 1}})
                  .empty(-2, 3, -2, 2, {{3, 0}, {1, 1}, {2, 1}, {3, 1}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 2}})
                  .suggest(-2, 1)
                  .finish());
  //   # # # # # # #
  //   . . . . . . .
  //   . . . . . . .
  //   . . X X O . ?
  //   . . . O O ? ?
  //   . X . ? ? ? ?
  v.push_back(shape()
                  .line(-1, -1, 3).line(-2, -2, 2)
                  .black({{-2, 1}, {-1, -1}, {0, -1}}).white({{0, 0}, {1, 0}, {1, -1}})
                  .empty(-3, 3, -3, 1, {{3, -1}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}})
                  .steer(0, -2, -35).prefer(0, -3, 1, -2).suggest(0, -3)
                  .finish());
  return v;
}

// Corner and edge fights: the 3-3 and 4-4 points, hanes on the first and
// second lines, and the reply to the last two moves along the edge.
std::vector<shape_test> corner_tests() {
  std::vector<shape_test> v;
  // One shape with its last white stone in three places.
  //   # # # # # #     # # # # # #     # # # # # #
  //   . . . . . ?     . . . . . ?     . . . . . ?
  //   . . . . X .     . . . . X .     . . . . X .
  //   . . X . . X     . . X . . X     . . X . . X
  //   . . X O . X     . . X O O X     . . X O . X
  //   . . O O X O     . . O O X O     . . O O X O
  //   . . . * X O     . . . . X O     . . . * X O
  //   . . X . O ?     . . X * . ?     . . X O . ?
  //   . . . ? ? ?     . . . ? ? ?     . . . ? ? ?
  const std::pair<std::pair<int, int>, std::pair<int, int>> variants[] = {
      {{1, 3}, {0, 2}}, {{1, 0}, {0, 3}}, {{0, 3}, {0, 2}}};
  for (const auto& [stone, key] : variants)
    v.push_back(shape()
                    .line(0, 0, 4).line(-1, -1, 3)
                    .black({{-1, -1}, {-1, 0}, {-1, 3}, {1, -2}, {1, 1}, {1, 2}, {2, -1}, {2, 0}})
                    .white({{-1, 1}, {0, 0}, {0, 1}, {2, 1}, {2, 2}, stone})
                    .empty(-3, 2, -3, 4, {{2, -3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}})
                    .first_kind(key.first, key.second).bonus(30)
                    .floor(floor_settled, {{-1, -1}, {1, -2}, {2, -1}, {1, 1}, {-1, 3}})
                    .finish());
  //   #
  //   *
  v.push_back(shape()
                  .line(0, 0, 1).line(0, 1, 2)
                  .candidate(0, 0)
                  .extra(last_two_moves_beside)
                  .bonus(bonus_urgent)
                  .finish());
  //   # # # # # #
  //   . . . . . .
  //   . . * . X ?
  //   X X O . ? ?
  //   ? ? O ? ? ?
  v.push_back(shape()
                  .line(0, -1, 1)
                  .candidate(0, 0).black({{2, 0}, {-2, 1}, {-1, 1}}).white({{0, 1}, {0, 2}})
                  .empty(-2, 3, -1, 1, {{3, 0}, {2, 1}, {3, 1}})
                  .bonus(bonus_urgent)
                  .finish());
  //   # # # # # #
  //   . . . . ? .
  //   . . * X ? ?
  //   X X O ? ? ?
  //   ? ? O ? ? ?
  v.push_back(shape()
                  .line(0, -1, 1)
                  .candidate(0, 0).black({{1, 0}, {-2, 1}, {-1, 1}}).white({{0, 1}, {0, 2}})
                  .empty(-2, 3, -1, 0, {{2, -1}, {2, 0}, {3, 0}})
                  .bonus(bonus_urgent)
                  .finish());
  //   # # # # # # #
  //   # . . . . . .
  //   # . . . . . .
  //   # . . X X O *
  //   # . . . O O ?
  //   # . X . ? ? ?
  v.push_back(shape()
                  .corner(-1, 0, 3)
                  .black({{-1, 0}, {0, 0}, {-2, 2}}).candidate(2, 0).white({{0, 1}, {1, 1}, {1, 0}})
                  .empty(-3, 2, -2, 2, {{2, 1}, {0, 2}, {1, 2}, {2, 2}})
                  .bonus(-35)
                  .finish());
  //   # # # # # # # #
  //   # . . . . . . x
  //   # . . . . . . *
  //   # . . X X O x x
  //   # . . . O O ? ?
  //   # . X . ? ? ? ?
  v.push_back(shape()
                  .corner(-1, 0, 3)
                  .black({{-1, 0}, {0, 0}, {-2, 2}}).candidate(3, -1).white({{0, 1}, {1, 1}, {1, 0}})
                  .not_white({{2, 0}, {3, 0}, {3, -2}})
                  .empty(-3, 2, -2, 2, {{2, 1}, {0, 2}, {1, 2}, {2, 2}})
                  .bonus(10)
                  .finish());
  //   # # # # # # #
  //   # . . . . . .
  //   # . . . . . *
  //   # . . X X O ?
  //   # . . . O O ?
  //   # . X . ? ? ?
  v.push_back(shape()
                  .corner(-1, 0, 3)
                  .black({{-1, 0}, {0, 0}, {-2, 2}}).candidate(2, -1).white({{0, 1}, {1, 1}, {1, 0}})
                  .empty(-3, 2, -2, 2, {{2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
                  .bonus(-30)
                  .finish());
  //   # # # # # # # # #
  //   # . . . . . . . .
  //   # . . . . . . * .
  //   # . . X X . . . .
  //   # . . . O O . ? ?
  //   # . X . ? ? ? ? ?
  v.push_back(shape()
                  .corner(-2, 0, 3)
                  .black({{-3, 2}, {-2, 0}, {-1, 0}}).candidate(2, -1).white({{-1, 1}, {0, 1}})
                  .empty(-4, 3, -2, 2, {{2, 1}, {3, 1}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 2}})
                  .bonus(-10)
                  .finish());
  // Black under a white stone at the 4-4 point: hane under, not the crawl.
  //   # # # # # # #
  //   # . . . . . .
  //   # . . . . . .
  //   # . . X . . .
  //   # . . . O . .
  //   # . . . . ? ?
  //   # . . . . ? ?
  v.push_back(shape()
                  .only_rotations()
                  .line(0, 0, 4).corner(-1, -1, 3)
                  .black({{-1, -1}}).white({{0, 0}})
                  .empty(-3, 2, -3, 2, {{1, 1}, {2, 1}, {1, 2}, {2, 2}})
                  .steer({{1, 1}, {1, 0}, {0, 1}}, -50).steer({{-1, 1}, {1, -1}}, -20).steer({{0, -1}, {-1, 0}}, 65)
                  .finish());
  //   # # # # # # #
  //   # . . . . . .
  //   # . . . . . .
  //   # . . X O . .
  //   # . . X O . .
  //   # . . . . ? ?
  //   # . . . . ? ?
  v.push_back(shape()
                  .line(0, 0, 4).corner(-1, -1, 3)
                  .black({{-1, -1}, {-1, 0}}).white({{0, 0}, {0, -1}})
                  .empty(-3, 2, -3, 2, {{1, 1}, {2, 1}, {1, 2}, {2, 2}})
                  .steer({{-2, 1}, {-1, 1}, {0, 1}, {-1, 2}, {-2, 2}, {-1, -2}, {0, -2}}, 80)
                  .finish());
  //   # # # # # # #
  //   # . . . . . .
  //   # . . . . . .
  //   # . . X O . .
  //   # . . . O . .
  //   # . . . . ? ?
  //   # . . . . ? ?
  v.push_back(shape()
                  .line(0, 0, 4).corner(-1, -1, 3)
                  .black({{-1, -1}}).white({{0, 0}, {0, -1}})
                  .empty(-3, 2, -3, 2, {{1, 1}, {2, 1}, {1, 2}, {2, 2}})
                  .steer(-1, 0, 20).steer(-1, -2, -10)
                  .finish());
  //   # # # # # # #
  //   # . . . . . .
  //   # . . . * . ?
  //   # . . X . O ?
  //   # . . . . . ?
  //   # . . . X ? ?
  v.push_back(shape()
                  .corner(0, 0, 3)
                  .black({{0, 0}, {1, 2}}).candidate(1, -1).white({{2, 0}})
                  .empty(-2, 3, -2, 2, {{3, -1}, {3, 0}, {3, 1}, {2, 2}, {3, 2}})
                  .bonus(-25)
                  .finish());
  return v;
}

// Mostly at the 3-3 point: completing and cutting it; then a third-line
// peep and a first-line push.
std::vector<shape_test> three_three_tests() {
  std::vector<shape_test> v;
  //   # # # # # # #
  //   # . . . . . .
  //   # . . . . X .
  //   # . * X . . ?
  //   # . O X ? ? ?
  //   # . . ? ? ? ?
  //   # . . ? ? ? ?
  v.push_back(shape()
                  .corner(0, 0, 3).line(-1, -1, 2)
                  .black({{0, 0}, {0, 1}, {2, -1}}).white({{-1, 1}})
                  .empty(-2, 3, -2, 3,
                         {{3, 0}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}})
                  .second_kind(-1, 0).floor(floor_settled, {{0, 0}, {2, -1}})
                  .finish());
  //   # # # # # # # #
  //   # . . . . . . .
  //   # . . . . X . ?
  //   # . . X * . ? ?
  //   # X . X ? ? ? ?
  //   # . ? ? ? ? ? ?
  v.push_back(shape()
                  .corner(0, 0, 3).line(-1, -1, 2)
                  .black({{0, 0}, {0, 1}, {2, -1}, {-2, 1}})
                  .empty(-2, 4, -2, 2,
                         {{4, -1}, {3, 0}, {4, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 2},
                          {4, 2}})
                  .second_kind(1, 0).floor(floor_settled, {{0, 0}, {2, -1}, {-2, 1}})
                  .finish());
  //   # # # # # # #
  //   # . . . . . .
  //   # . * . . X ?
  //   # . . X . . ?
  //   # . . X ? ? ?
  //   # x x ? ? ? ?
  //   # x x ? ? ? ?
  v.push_back(shape()
                  .corner(0, 0, 3).line(-1, -1, 2)
                  .black({{0, 0}, {0, 1}, {2, -1}})
                  .not_white({{-2, 2}, {-1, 2}, {-2, 3}, {-1, 3}})
                  .empty(-2, 3, -2, 1, {{3, -1}, {3, 0}, {1, 1}, {2, 1}, {3, 1}})
                  .second_kind(-1, -1).floor(floor_settled, {{0, 0}, {-1, -1}}).settled_floor(floor_fair, {{0, 0}, {-1, -1}})
                  .finish());
  //   # # # # # # #
  //   # . . . . . .
  //   # . . . O X X
  //   # . . . . . ?
  //   # . . . O . ?
  //   # . . . . ? ?
  v.push_back(shape()
                  .corner(0, 0, 3).line(-1, -1, 2)
                  .black({{2, -1}, {3, -1}}).white({{1, -1}, {1, 1}})
                  .empty(-2, 3, -2, 2, {{3, 0}, {3, 1}, {2, 2}, {3, 2}})
                  .special(extend_from_pinched_stone)
                  .finish());
  //   # # # # # # #
  //   # . . . . . .
  //   # . X * O X ?
  //   # . . X . . ?
  //   # x x X ? ? ?
  //   # x x ? ? ? ?
  //   # x x ? ? ? ?
  v.push_back(shape()
                  .corner(0, 0, 3).line(-1, -1, 2)
                  .black({{0, 0}, {0, 1}, {-1, -1}, {2, -1}}).white({{1, -1}})
                  .not_white({{-2, 1}, {-1, 1}, {-2, 2}, {-1, 2}, {-2, 3}, {-1, 3}})
                  .empty(-2, 3, -2, 0, {{3, -1}, {3, 0}})
                  .second_kind(0, -1).floor(floor_settled, {{0, 0}, {2, -1}})
                  .finish());
  // Two diagonal stones cut through by white: a weak shape.
  //   # # # # # # #
  //   # o o o o o o
  //   # o o o X o o
  //   # o o X O o o
  //   # o o o O ? ?
  //   # o o O o ? ?
  //   # o o ? ? ? ?
  v.push_back(shape()
                  .corner(0, 0, 3).line(-1, -1, 2)
                  .black({{0, 0}, {1, -1}}).white({{1, 0}, {1, 1}, {0, 2}})
                  .not_black(-2, 3, -2, 3, {{2, 1}, {3, 1}, {2, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}})
                  .cap(cut_through_cap, {{0, 0}, {1, -1}})
                  .finish());
  //   # # # # #
  //   . . . . .
  //   . * . . .
  //   O . X . .
  //   o . . . ?
  //   ? X . . ?
  v.push_back(shape()
                  .line(0, 0, 3).line(1, -1, 2).safe_above(0, 0, safe_stone)
                  .black({{0, 0}, {-1, 2}}).candidate(-1, -1).white({{-2, 0}})
                  .not_black({{-2, 1}})
                  .empty(-2, 2, -2, 2, {{2, 1}, {-2, 2}, {2, 2}})
                  .bonus(-20)
                  .finish());
  //   # # #
  //   . * .
  //   . X .
  //   ? O ?
  v.push_back(shape()
                  .line(0, 0, 1)
                  .candidate(0, 0).black({{0, 1}}).white({{0, 2}})
                  .empty({{-1, 0}, {1, 0}, {-1, 1}, {1, 1}})
                  .bonus(-7)
                  .finish());
  return v;
}

const std::vector<shape_test>& part_tests(int part) {
  static const std::vector<shape_test> parts[6] = {contact_extension_tests(), third_line_tests(), firm_shape_tests(),
                                                    side_reinforcement_tests(), corner_tests(), three_three_tests()};
  return parts[part - 1];
}

// Each group's go-second safety: raised to the highest shape floor of its
// stones, then capped at their lowest shape cap.
void apply_group_floors() {
  const int32_t groups = std::clamp(ngroups, 0, MAX_GROUPS);
  for (int32_t g = 1; g <= groups; ++g) {
    const int32_t first = std::max(group_first[g], 1), last = std::min(group_last[g], BOARD_CELLS - 1);
    int high = 0, low = 100;
    for (int32_t i = first; i <= last; ++i) {
      const int32_t s = group_elements[i];
      if (s < 0 || s >= BOARD_CELLS) continue;
      high = std::max<int>(high, BPS[s]);
      low = std::min<int>(low, PATD[s]);
    }
    int v = std::max<int>(group_go2nd_safety[g], high);
    v = std::min(v, low);
    group_go2nd_safety[g] = static_cast<uint8_t>(v);
  }
}

}  // namespace

void local_shapes() {
  clear_byte_board(BPS);
  for (uint8_t& c : PATD) c = 100;
  run_tests(part_tests(1));
  local_shapes_2();
  local_shapes_3();
  local_shapes_4();
  local_shapes_5();
  local_shapes_6();
  apply_group_floors();
}

void local_shapes_2() { run_tests(part_tests(2)); }
void local_shapes_3() { run_tests(part_tests(3)); }
void local_shapes_4() { run_tests(part_tests(4)); }
void local_shapes_5() { run_tests(part_tests(5)); }
void local_shapes_6() { run_tests(part_tests(6)); }

// ---- Pointless points ----------------------------------------------------------------

namespace {

bool all_black(const window& w, cell_list cells) {
  for (const auto& [dx, dy] : cells)
    if (w.cell(dx, dy) != BLACK) return false;
  return true;
}

// The partner point that c is pointless with (c itself when alone), or 0
// when c is not pointless in this orientation.
int32_t pointless_partner(const window& w) {
  const int32_t c = w.at(0, 0);
  // A two-point eye along the row.
  if (w.cell(1, 0) == EMPTY &&
      all_black(w, {{0, 1}, {1, 1}, {2, 1}, {-1, 0}, {2, 0}, {-1, -1}, {0, -1}, {1, -1}}))
    return w.at(1, 0);
  // A two-point eye running down to the edge.
  if (MNQBD[c] == 2 && w.cell(0, -1) == EMPTY && MNQBD[w.at(0, -1)] == 1 &&
      all_black(w, {{0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}}))
    return w.at(0, -1);
  // A two-point eye in the corner.
  {
    const int32_t corner = w.at(0, -1);
    if (corner != 0 && MAXQ[corner] == 1 && BD[corner] == EMPTY && w.cell(0, 1) == BLACK &&
        AVSBD[w.at(0, 1)] > safe_eye_wall && all_black(w, {{1, 1}, {1, 0}, {1, -1}}))
      return corner;
  }
  if (w.cell(1, 0) == EMPTY &&
      all_black(w, {{0, 1}, {1, 1}, {-1, 0}, {2, 0}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}}))
    return w.at(1, 0);
  // Taking a dead stone inside the eye fills a point of territory.
  if (!chinese_rules) {
    if (MNQBD[c] == 1 && w.cell(1, 0) == WHITE && all_black(w, {{-1, 1}, {0, 1}, {1, 1}, {2, 1}, {-1, 0}, {2, 0}}))
      return c;
    if (w.cell(-1, 0) == WHITE &&
        all_black(w, {{-1, 1}, {0, 1}, {1, 1}, {-2, 0}, {1, 0}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}}))
      return c;
    if (w.cell(1, 0) == WHITE &&
        all_black(w, {{0, 1}, {1, 1}, {2, 1}, {-1, 0}, {2, 0}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}}))
      return c;
  }
  return 0;
}

}  // namespace

void mark_pointless_points() {
  clear_byte_board(PDT);
  if (boardsize <= 0) return;
  window w;
  for (w.t = 0; w.t < 8; ++w.t)
    for (int32_t c = first_point; c <= last_point; ++c) {
      if (!on_board(c) || BD[c] != EMPTY || PDT[c]) continue;
      w.x = XORD[c];
      w.y = YORD[c];
      const int32_t partner = pointless_partner(w);
      if (partner == 0) continue;
      PDT[c] = 1;
      PDT[partner] = 1;
    }
}

// ---- Bitboards -------------------------------------------------------------------------

void bitboard_set(int32_t* bitboard, int32_t point, int32_t bit) {
  if (bit > 1) {
    alert("alert: attempted store of non binary value in bitboard!");
    bit = (bit & 0xFF) != 0;
  }
  if (!bitboard || !on_board(point)) return;
  const int x = XORD[point], y = YORD[point];
  if (x > BITBOARD_WORDS || y > BITBOARD_WORDS) return;
  const uint32_t mask = 1u << (x - 1);
  uint32_t word = static_cast<uint32_t>(bitboard[y - 1]);
  word = (bit & 0xFF) ? (word | mask) : (word & ~mask);
  bitboard[y - 1] = static_cast<int32_t>(word);
}

int32_t bitboard_test(const int32_t* bitboard, int32_t point) {
  if (!bitboard || !on_board(point)) return 0;
  const int x = XORD[point], y = YORD[point];
  if (x > BITBOARD_WORDS || y > BITBOARD_WORDS) return 0;
  return (static_cast<uint32_t>(bitboard[y - 1]) >> (x - 1)) & 1u;
}
