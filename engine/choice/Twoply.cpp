// Two-ply threat test: the opponent's threats of the next move and the
// value of colour 1's best answer to each.
#include "Twoply.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Armies.h"
#include "Ladder.h"
#include "Loselad.h"
#include "Valofpos.h"
#include "boards.h"
#include "evalboards.h"
#include "mrtsrch.h"
#include "options.h"
#include "run_state.h"
#include "sinks.h"
#include "trial.h"
#include "window.h"
#include "Workers.h"

namespace {

constexpr int32_t kShapeStrength = 85;  // percent weight of every shape threat

// The safety (AVSBD) a shape wants of its stones: above kSafe a stone is
// safe, above kSettled it can look after itself, above kNotGivenUp it is not
// given up. kStrongFan is the colour-2 fan (WFBD) that holds a point.
constexpr int32_t kSafe = 50;
constexpr int32_t kSettled = 30;
constexpr int32_t kNotGivenUp = 5;
constexpr int32_t kStrongFan = 50;

// Strength of an atari threat by the size of the army it attacks.
int32_t atari_strength(int32_t size) {
  static constexpr int32_t by_size[8] = {0, 20, 50, 65, 80, 85, 90, 95};
  return size >= 1 && size <= 7 ? by_size[size] : 100;
}

// The cells of one shape around p seen through one TWIST table. Cells off the
// board read as OFFBOARD at point 0, whose boards hold 0.
struct shape_view {
  point_window w;
  int t;
  int32_t pt(int dx, int dy) const { return w.point(t, dx, dy); }
  int cell(int dx, int dy) const { return w.cell(t, dx, dy); }
  bool B(int dx, int dy) const { return cell(dx, dy) == BLACK; }
  bool W(int dx, int dy) const { return cell(dx, dy) == WHITE; }
  bool E(int dx, int dy) const { return cell(dx, dy) == EMPTY; }
  int32_t S(int dx, int dy) const { return AVSBD[pt(dx, dy)]; }
  int32_t L(int dx, int dy) const { return libs_at(pt(dx, dy)); }
  int32_t size(int dx, int dy) const {
    const int32_t q = pt(dx, dy);
    return BD[q] == BLACK || BD[q] == WHITE ? ASIZEI[ARMYAT[q]] : 0;
  }
  int32_t line(int dx, int dy) const { return MNQBD[pt(dx, dy)]; }
  int32_t maxq(int dx, int dy) const { return MAXQ[pt(dx, dy)]; }
};

struct cell_offset {
  int dx, dy;
};

template <size_t N>
bool all_empty(const shape_view& v, const cell_offset (&cells)[N]) {
  for (const cell_offset& c : cells)
    if (!v.E(c.dx, c.dy)) return false;
  return true;
}

// Records the threat and its answers; answers off the board are dropped.
template <size_t N>
void record(const shape_view& v, int tx, int ty, const char* name, const cell_offset (&answers)[N]) {
  const int32_t n = add_twoply_threat(v.pt(tx, ty), name, kShapeStrength, 0, 0);
  if (n < 0) return;
  for (const cell_offset& a : answers) add_twoply_response(n, v.pt(a.dx, a.dy));
}

void add_if_empty(int32_t n, int32_t q) {
  if (BD[q] == EMPTY) add_twoply_response(n, q);
}

// Each shape is drawn in one of the orientations it is tried in, rows top
// down: * the threat point (White plays there), x colour 1's stones, o
// colour 2's, . points that must be empty, a blank a point the shape does
// not look at, letters as the comment says; a row of - is the edge, | an
// edge at the side, + the corner. Answers are listed in the code.
// "at": colour 1's army of two liberties beside the point; White's atari.
//   * x
void shape_at(const shape_view& v) {
  if (v.t > 3 || !v.B(1, 0) || v.L(1, 0) != 2) return;
  const int32_t target = v.pt(1, 0);
  const int32_t p = v.pt(0, 0);
  const int32_t n = add_twoply_threat(p, "at", atari_strength(v.size(1, 0)), 1, target);
  if (n < 0) return;
  TrialMove threat;
  if (!threat.play(WHITE, p)) return;
  if (BD[target] != BLACK) return;  // the threat captured it
  int32_t answers[BOARD_CELLS];
  int32_t count = 0;
  for (int32_t s = ARMYAT[target]; s; s = NEXTM[s])
    for_each_neighbour(s, [&](int32_t q) {
      if (BD[q] == EMPTY) answers[count++] = q;
    });
  for (int32_t s = ARMYAT[target]; s; s = NEXTM[s])
    for_each_neighbour(s, [&](int32_t q) {
      if (BD[q] == WHITE && libs_at(q) == 1) {
        list_army_libs(q);
        if (lib_count >= 1) answers[count++] = lib_list[1];
      }
    });
  threat.undo();
  for (int32_t i = 0; i < count; ++i) add_twoply_response(n, answers[i]);
}

// "edat": on the edge, White's hane under two safe black stones.
//   - - - - -
//   * x . .
//   o x .
//     o x
void shape_edat(const shape_view& v) {
  static constexpr cell_offset empties[] = {{2, 1}, {2, 0}, {3, 0}};
  if (v.line(0, 0) != 1 || v.line(1, 1) != 2 || v.maxq(0, 0) <= 3) return;
  if (!v.B(1, 1) || !v.B(2, 2) || !v.B(1, 0) || !v.W(0, 1) || !v.W(1, 2)) return;
  if (v.S(1, 1) <= kSafe || v.S(2, 2) <= kSafe || v.S(0, 1) <= kSafe || v.S(1, 2) <= kSafe) return;
  if (!all_empty(v, empties)) return;
  bool works;
  {
    TrialMove threat;
    if (!threat.play(WHITE, v.pt(0, 0))) return;
    works = v.L(0, 0) >= 2 && v.B(1, 0) && lookahead(v.pt(1, 0), WHITE) == 1 && v.W(0, 1) &&
            lookahead(v.pt(0, 1), BLACK) == 2 && v.W(1, 2) && lookahead(v.pt(1, 2), BLACK) == 2;
  }
  static constexpr cell_offset answers[] = {{2, 1}, {3, 1}, {2, 0}, {3, 0}};
  if (works) record(v, 0, 0, "edat", answers);
}

// "wed": the wedge between a lone black stone of two liberties and its
// neighbour, all of them safe.
//     x o .
//   . * x
//     . x
void shape_wed(const shape_view& v) {
  static constexpr cell_offset empties[] = {{2, -1}, {-1, 0}, {0, 1}};
  if (!v.B(1, 0) || v.S(1, 0) <= kSafe || !v.B(1, 1) || v.L(1, 1) != 2) return;
  if (!v.B(0, -1) || v.size(0, -1) != 1 || v.L(0, -1) != 2 || v.S(0, -1) <= kSafe) return;
  if (!v.W(1, -1) || v.S(1, -1) <= kSafe || !all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{2, -1}, {0, 1}, {-1, 0}, {-1, -1}};
  record(v, 0, 0, "wed", answers);
}

// "wlesc": White's stone in atari escapes beside two safe black stones;
// w: one of them is white.
//     x o
//   w . * x
//   w . .
//     w w
void shape_wlesc(const shape_view& v) {
  static constexpr cell_offset empties[] = {{-1, 0}, {-1, 1}, {0, 1}};
  if (!v.W(0, -1) || v.S(0, -1) >= kSafe || v.L(0, -1) != 1) return;
  if (!v.B(1, 0) || v.S(1, 0) <= kSafe || !v.B(-1, -1) || v.S(-1, -1) <= kSafe) return;
  if (!all_empty(v, empties)) return;
  if (!v.W(-2, 0) && !v.W(-2, 1) && !v.W(-1, 2) && !v.W(0, 2)) return;
  static constexpr cell_offset answers[] = {{0, 1}, {-1, 0}, {-1, 1}, {1, 1}};
  record(v, 0, 0, "wlesc", answers);
}

// "cornpat": in the corner, White's hane at the 1-2 point against the
// settled black stone of four liberties.
//   +--------
//   | . . . .
//   |   . . .
//   | * x x .
//   | . o
void shape_cornpat(const shape_view& v) {
  static constexpr cell_offset empties[] = {{0, 1},  {0, 2},  {3, 1},  {1, 0},  {2, 0},
                                            {3, 0},  {0, -1}, {1, -1}, {2, -1}, {3, -1}};
  if (v.line(0, 0) != 1 || v.line(1, -1) != 1 || v.maxq(1, 0) != 2) return;
  if (!v.B(2, 1) || v.L(2, 1) != 4 || v.S(2, 1) <= kSettled || !v.B(1, 1) || !v.W(1, 2)) return;
  if (!all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{0, 0}, {1, 0}};
  record(v, 0, 1, "cornpat", answers);
}

// "osjkn": the cut between three settled black stones, White above.
//   x o
//   . * x
//   x .
void shape_osjkn(const shape_view& v) {
  if (!v.B(-1, 1) || !v.B(1, 0) || !v.B(-1, -1)) return;
  if (v.S(-1, 1) <= kSettled || v.S(1, 0) <= kSettled || v.S(-1, -1) <= kSettled) return;
  if (!v.W(0, -1) || !v.E(0, 1) || !v.E(-1, 0)) return;
  static constexpr cell_offset answers[] = {{-1, 0}, {0, 1}, {1, 1}, {-2, 0}, {-2, 1}, {0, 2}};
  record(v, 0, 0, "osjkn", answers);
}

// "twoknt": the cut between two knight's moves of settled stones; w: one
// of them is white.
//   w w x
//   w . . o
//     x * .
//     . . x
void shape_twoknt(const shape_view& v) {
  static constexpr cell_offset empties[] = {{-1, 1}, {0, 1}, {0, -1}, {-1, -1}, {1, 0}};
  if (!v.B(-1, 0) || !v.B(1, 1) || !v.B(0, -2)) return;
  if (v.S(-1, 0) <= kSettled || v.S(1, 1) <= kSettled || v.S(0, -2) <= kSettled || !v.W(1, -1)) return;
  if (!v.W(-2, -2) && !v.W(-1, -2) && !v.W(-2, -1)) return;
  if (!all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{-1, 1}, {0, 1}, {-1, -1}, {0, -1}};
  record(v, 0, 0, "twoknt", answers);
}

// "diag": White's push between two settled diagonal stones with White on
// both sides (w: one of them white, v: one of them white and (0,1) not
// black) and a settled black stone below (y: one of them).
//       w w
//     x . w
//   v * x
//   v v .
//     y y
void shape_diag(const shape_view& v) {
  if (!v.B(0, -1) || !v.B(1, 0) || v.S(0, -1) <= kSettled || v.S(1, 0) <= kSettled || v.B(0, 1)) return;
  if (!v.W(-1, 0) && !v.W(-1, 1) && !v.W(0, 1)) return;
  if (!v.W(1, -2) && !v.W(2, -2) && !v.W(2, -1)) return;
  if (!v.E(1, -1) || !v.E(1, 1)) return;
  if (!(v.B(0, 2) && v.S(0, 2) > kSettled) && !(v.B(1, 2) && v.S(1, 2) > kSettled)) return;
  static constexpr cell_offset answers[] = {{1, -1}, {2, -1}, {0, 1}, {1, 1}};
  record(v, 0, 0, "diag", answers);
}

// "diagkt": the cut of a diagonal and a knight's move, White beside it.
//   . . x
//   x * o
//   . x
void shape_diagkt(const shape_view& v) {
  static constexpr cell_offset empties[] = {{-1, 1}, {-1, -1}, {0, -1}};
  if (!v.B(0, 1) || !v.B(-1, 0) || !v.B(1, -1) || !v.W(1, 0) || !all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{0, -1}, {-1, -1}, {-1, 1}};
  record(v, 0, 0, "diagkt", answers);
}

// "diagkt2": the same with a fourth black stone behind the cut.
//   x . x
//   x * o
//   . x
void shape_diagkt2(const shape_view& v) {
  if (!v.B(0, 1) || !v.B(-1, 0) || !v.B(1, -1) || !v.B(-1, -1) || !v.W(1, 0)) return;
  if (!v.E(-1, 1) || !v.E(0, -1)) return;
  static constexpr cell_offset answers[] = {{0, -1}, {-1, 1}};
  record(v, 0, 0, "diagkt2", answers);
}

// "cross": White's atari on a black stone of two liberties that White's
// stone at the corner of the two black ones cuts off.
//   o x
//   x * .
//     .
void shape_cross(const shape_view& v) {
  if (!v.B(-1, 0) || v.S(-1, 0) <= kNotGivenUp || v.L(-1, 0) <= 2) return;
  if (!v.B(0, -1) || v.S(0, -1) <= kNotGivenUp || v.L(0, -1) != 2) return;
  if (!v.W(-1, -1) || v.L(-1, -1) <= 1 || !v.E(0, 1) || !v.E(1, 0)) return;
  int32_t first_liberty = 0;
  {
    TrialMove threat;
    if (!threat.play(WHITE, v.pt(0, 0))) return;
    const int32_t b = v.pt(0, -1);
    if (BD[b] != BLACK) return;
    for (int32_t s = ARMYAT[b]; s; s = NEXTM[s])
      if (any_neighbour(s, [](int32_t q) { return BD[q] == WHITE && libs_at(q) == 1; })) return;
    list_army_libs(b);
    if (lib_count >= 1) first_liberty = lib_list[1];
  }
  const int32_t n = add_twoply_threat(v.pt(0, 0), "cross", kShapeStrength, 0, 0);
  if (n < 0) return;
  if (first_liberty) add_twoply_response(n, first_liberty);
  add_twoply_response(n, v.pt(0, 1));
  add_twoply_response(n, v.pt(1, 0));
  add_twoply_response(n, v.pt(1, 1));
}

// "hane": White's hane at the head of two safe black stones, played at *
// with White already at the side.
//     .
//   . . .
//   . * x x
//   x   o
//     o
void shape_hane(const shape_view& v) {
  static constexpr cell_offset empties[] = {{-1, -1}, {0, -1}, {0, -2}, {1, -2}, {-1, -2}, {0, -3}};
  if (!v.B(-1, 0) || !v.B(1, -1) || v.S(-1, 0) <= kSafe || v.S(1, -1) <= kSafe || !v.B(2, -1)) return;
  if (!v.W(0, 1) || !v.W(1, 0) || !all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{0, 0}};
  record(v, 0, -1, "hane", answers);
}

// "fullt": on the third line, White's push under a settled stone with two
// white stones beside it.
//   - - - -
//   . . .
//   . . .
//   . * x x
//     o o
void shape_fullt(const shape_view& v) {
  static constexpr cell_offset empties[] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, -2}, {0, -2}, {1, -2}};
  if (v.line(0, 0) != 3 || v.line(0, -1) != 2) return;
  if (!v.W(0, 1) || !v.W(1, 1) || !v.B(1, 0) || v.S(1, 0) <= kSettled || !v.B(2, 0)) return;
  if (!all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{0, -1}, {-1, -1}};
  record(v, 0, 0, "fullt", answers);
}

// "fatdi": the cut through a diagonal with nothing of colour 1 on its
// other side; w: none black, and one white or colour 2's fans strong at the
// two orthogonal ones.
//   w w x
//   w * .
//   x . .
void shape_fatdi(const shape_view& v) {
  if (v.t > 3 || !v.B(-1, 1) || !v.B(1, -1)) return;
  const bool w_near = v.W(-1, -1) || v.W(-1, 0) || v.W(0, -1);
  if (!w_near && !(WFBD[v.pt(0, -1)] > kStrongFan && WFBD[v.pt(-1, 0)] > kStrongFan)) return;
  if (v.B(-1, -1) || v.B(-1, 0) || v.B(0, -1)) return;
  if (!v.E(0, 1) || !v.E(1, 1) || !v.E(1, 0)) return;
  const int32_t n = add_twoply_threat(v.pt(0, 0), "fatdi", kShapeStrength, 0, 0);
  if (n < 0) return;
  add_twoply_response(n, v.pt(0, 1));
  add_twoply_response(n, v.pt(1, 1));
  add_twoply_response(n, v.pt(1, 0));
  add_if_empty(n, v.pt(1, 2));
  add_if_empty(n, v.pt(2, 1));
  if (!w_near) {
    add_if_empty(n, v.pt(-1, -1));
    add_if_empty(n, v.pt(-1, 0));
    add_if_empty(n, v.pt(0, -1));
  }
}

// "dog": as fatdi with a third black stone; w: none black, one white.
//   w w x
//   w * .
//   x . x
void shape_dog(const shape_view& v) {
  if (v.t > 3 || !v.B(-1, 1) || !v.B(1, -1) || !v.B(1, 1)) return;
  if (!v.W(-1, -1) && !v.W(-1, 0) && !v.W(0, -1)) return;
  if (v.B(-1, -1) || v.B(-1, 0) || v.B(0, -1)) return;
  if (!v.E(0, 1) || !v.E(1, 0)) return;
  const int32_t n = add_twoply_threat(v.pt(0, 0), "dog", kShapeStrength, 0, 0);
  if (n < 0) return;
  add_twoply_response(n, v.pt(0, 1));
  add_twoply_response(n, v.pt(1, 0));
  add_if_empty(n, v.pt(1, 2));
  add_if_empty(n, v.pt(2, 1));
}

// "bigdog": the cut at * between three black stones where colour 2 can fill
// an eye (WEF); w: one of them is white.
//   w w w x
//       * .
//   x . . x
void shape_bigdog(const shape_view& v) {
  static constexpr cell_offset empties[] = {{0, 1}, {1, 1}, {1, 0}, {2, 0}};
  if (!v.B(-1, 1) || !v.B(2, -1) || !v.B(2, 1) || WEF[v.pt(1, 0)] == 0) return;
  if (!v.W(-1, -1) && !v.W(0, -1) && !v.W(1, -1)) return;
  if (!all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{2, 0}, {3, 1}, {2, 2}, {3, 2}, {1, 2}, {1, 1}};
  record(v, 1, 0, "bigdog", answers);
}

// "dubkt": the cut between two knight's moves, White beside it.
//     x .
//     . .
//   o * x
//   x . .
void shape_dubkt(const shape_view& v) {
  static constexpr cell_offset empties[] = {{0, 1}, {1, 1}, {0, -1}, {1, -1}, {1, -2}};
  if (!v.B(-1, 1) || !v.B(1, 0) || !v.B(0, -2) || !v.W(-1, 0) || !all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{0, 1}, {1, 1}, {1, -1}};
  record(v, 0, 0, "dubkt", answers);
}

// "peep": White's peep between two black stones one point apart.
//     x . .
//   o * .
//     x . .
void shape_peep(const shape_view& v) {
  static constexpr cell_offset empties[] = {{1, 1}, {2, 1}, {1, 0}, {1, -1}, {2, -1}};
  if (v.t > 3 || !v.W(-1, 0) || !v.B(0, 1) || !v.B(0, -1) || !all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{1, 0}, {1, 1}, {1, -1}};
  record(v, 0, 0, "peep", answers);
}

// "eye": on the second line, White's stone at the eye point of two settled
// black stones, which a loose ladder then takes.
//   - - -
//       .
//   x . *
//     x
void shape_eye(const shape_view& v) {
  if (v.line(0, -1) != 1 || v.line(0, 0) != 2) return;
  if (!v.B(-1, 1) || !v.B(-2, 0) || v.S(-1, 1) <= kSettled || v.S(-2, 0) <= kSettled) return;
  if (!v.E(-1, 0) || !v.E(0, -1)) return;
  bool works = false;
  {
    TrialMove stones;
    if (!stones.play(WHITE, v.pt(0, 0))) return;
    if (v.size(0, 0) != 1 || v.L(0, 0) <= 2) return;
    if (!stones.play(WHITE, v.pt(-1, 0))) return;
    if (v.B(-2, 0) && loose_ladder(v.pt(-2, 0), BLACK) == 1) works = true;
    if (!works && v.B(-1, 1) && loose_ladder(v.pt(-1, 1), BLACK) == 1) works = true;
    if (!works && v.B(-1, -1) && loose_ladder(v.pt(-1, -1), BLACK) == 1) works = true;
  }
  if (!works) return;
  const int32_t n = add_twoply_threat(v.pt(0, 0), "eye", kShapeStrength, 0, 0);
  if (n < 0) return;
  add_if_empty(n, v.pt(-1, 0));
  add_if_empty(n, v.pt(0, 1));
  add_if_empty(n, v.pt(1, 0));
  add_if_empty(n, v.pt(0, -1));
}

// "virt": on the third line, White's push into the virtual connection
// of three black stones with White on the outside.
//   - - - -
//     . .
//   . . x o
//   . x . o
//   . * .
//     . x
void shape_virt(const shape_view& v) {
  static constexpr cell_offset empties[] = {{0, 1},   {-1, 0}, {1, 0},  {-1, -1}, {1, -1},
                                            {-1, -2}, {0, -2}, {0, -3}, {1, -3}};
  if (v.line(0, -1) != 3 || v.line(0, -2) != 2) return;
  if (!v.B(0, -1) || !v.B(1, -2) || !v.B(1, 1) || !v.W(2, -2) || !v.W(2, -1)) return;
  if (!all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{1, 0}, {1, -1}};
  record(v, 0, 0, "virt", answers);
}

// "edkt": on the second line, the cut between a one-point jump and its
// knight's move, White below.
//   - - - - -
//   . . . . .
//   x * x . .
//   . o . . x
void shape_edkt(const shape_view& v) {
  static constexpr cell_offset empties[] = {{-1, 1},  {1, 1}, {2, 1},  {2, 0},  {3, 0},
                                            {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {3, -1}};
  if (v.line(0, 1) != 3 || v.line(0, 0) != 2) return;
  if (!v.W(0, 1) || !v.B(3, 1) || !v.B(-1, 0) || !v.B(1, 0) || !all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  record(v, 0, 0, "edkt", answers);
}

// "osjdiag": White's cut at * through the diagonal of two black stones,
// with White's stones of three liberties on both sides.
//       o
//     . * x
//   x   x .
//   o .
void shape_osjdiag(const shape_view& v) {
  static constexpr cell_offset empties[] = {{0, -1}, {1, -1}, {0, 1}, {2, 0}};
  if (!v.B(1, 0) || !v.B(-1, 0) || !v.B(2, -1)) return;
  if (!v.W(1, -2) || v.L(1, -2) <= 2 || !v.W(-1, 1) || v.L(-1, 1) <= 2) return;
  if (!all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{2, 0}, {0, 0}, {2, 1}, {0, -1}};
  record(v, 1, -1, "osjdiag", answers);
}

// "ataridiag": the cut at * inside black's diagonals, every black stone
// next to White.
//   o . x
//   o x * o
//   x   x o
//     x o
void shape_ataridiag(const shape_view& v) {
  if (!v.B(0, 1) || !v.B(-1, 0) || !v.B(1, 0) || !v.B(1, -2) || !v.B(0, -1)) return;
  if (!v.W(1, 1) || v.L(1, 1) <= 1 || !v.W(2, 0) || v.L(2, 0) <= 1) return;
  if (!v.W(2, -1) || !v.W(-1, -1) || !v.W(-1, -2) || !v.E(1, -1) || !v.E(0, -2)) return;
  static constexpr cell_offset answers[] = {{0, 0}, {0, -2}};
  record(v, 1, -1, "ataridiag", answers);
}

// "crosskt": on the edge, the cut at * of a knight's move, White on both
// sides.
//   o x * o
//   x   . x
//   - - - -
void shape_crosskt(const shape_view& v) {
  if (v.line(0, 0) != 1 || v.line(0, -1) != 2) return;
  if (!v.B(-1, 0) || v.L(-1, 0) <= 1 || !v.B(2, 0) || v.L(2, 0) <= 1) return;
  if (!v.B(0, -1) || v.L(0, -1) != 2 || !v.W(-1, -1) || v.L(-1, -1) <= 1) return;
  if (!v.W(2, -1) || v.L(2, -1) <= 2 || !v.E(1, 0) || !v.E(1, -1)) return;
  static constexpr cell_offset answers[] = {{0, 0}, {1, 0}};
  record(v, 1, -1, "crosskt", answers);
}

// "moyokt": White's push into a knight's move of an open framework.
//   . . x
//   . . * o
//     x . .
//     . . x
//     o .
void shape_moyokt(const shape_view& v) {
  static constexpr cell_offset empties[] = {{0, 3},  {-1, 2}, {0, 2},   {0, 1},  {1, 1},
                                            {-2, 0}, {-1, 0}, {-2, -1}, {-1, -1}};
  if (!v.B(-1, 1) || !v.B(1, 2) || !v.B(0, -1) || !v.W(-1, 3) || !v.W(1, 0)) return;
  if (!all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{-1, 0}, {-1, -1}, {0, 2}, {0, 1}};
  record(v, 0, 0, "moyokt", answers);
}

// "collapse": the push at * that leaves black's large knight's move to
// collapse; w: one of them white; y: one of them white with two liberties
// or more (the far one only while v is empty).
//     x w w
//   . * .
//   . . . x
//     x . v
//       y y
void shape_collapse(const shape_view& v) {
  static constexpr cell_offset empties[] = {{1, 2}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {1, 0}};
  if (!v.B(0, 2) || !v.B(2, 1) || !v.B(0, -1)) return;
  if (!(v.W(1, 3) && v.L(1, 3) > 1) && !(v.E(2, 2) && v.W(2, 3) && v.L(2, 3) > 1)) return;
  if (v.W(2, 2) || (!v.W(1, -1) && !v.W(2, -1)) || !all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 2}, {1, 0}};
  record(v, 0, 0, "collapse", answers);
}

// "x3rd": on the third line, White's cut at * under two safe black
// stones.
//   - - - -
//   . . .
//   . . .
//   . * x x
//   x   o
void shape_x3rd(const shape_view& v) {
  static constexpr cell_offset empties[] = {{-1, -1}, {0, -1},  {-1, -2}, {0, -2},
                                            {1, -2},  {-1, -3}, {0, -3},  {1, -3}};
  if (v.line(0, -1) != 3 || v.line(0, -2) != 2) return;
  if (!v.W(1, 0) || !v.B(1, -1) || !v.B(-1, 0) || v.S(1, -1) <= kSafe || v.S(-1, 0) <= kSafe) return;
  if (!v.B(2, -1) || !all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{0, 0}, {-1, -1}, {0, -2}, {-1, -2}};
  record(v, 0, -1, "x3rd", answers);
}

// "osjsp": the push between two safe black stones one point apart, White
// on both sides; n: not black.
//   o . x . o
//     . * .
//   o . x . n
void shape_osjsp(const shape_view& v) {
  static constexpr cell_offset empties[] = {{-1, 1}, {-1, 0}, {-1, -1}, {1, 1}, {1, 0}, {1, -1}};
  if (!v.B(0, 1) || !v.B(0, -1) || v.S(0, 1) <= kSafe || v.S(0, -1) <= kSafe) return;
  if (!v.W(-2, 1) || !v.W(-2, -1) || !v.W(2, -1) || v.B(2, 1) || !all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{1, 0}, {-1, 0}};
  record(v, 0, 0, "osjsp", answers);
}

// "xat3-III": on the third line, White's push under two safe black stones
// (the lower with three liberties).
//   - - - - -
//   . . . .
//   . . . .
//   . . * x x
//     . x o
void shape_xat3(const shape_view& v) {
  static constexpr cell_offset empties[] = {{-1, 1},  {-2, 0}, {-1, 0},  {-2, -1}, {-1, -1}, {0, -1},
                                            {1, -1},  {-2, -2}, {-1, -2}, {0, -2},  {1, -2}};
  if (v.line(0, 0) != 3 || v.line(0, -1) != 2) return;
  if (!v.W(1, 1) || !v.B(0, 1) || v.L(0, 1) != 3 || v.S(0, 1) <= kSafe) return;
  if (!v.B(1, 0) || v.S(1, 0) <= kSafe || !v.B(2, 0) || !all_empty(v, empties)) return;
  static constexpr cell_offset answers[] = {{-1, 1}, {-1, 0}, {0, -1}, {-1, -1}};
  record(v, 0, 0, "xat3-III", answers);
}

using shape_test = void (*)(const shape_view&);
constexpr shape_test shapes[29] = {
    shape_at,      shape_edat,     shape_wed,   shape_wlesc,   shape_cornpat, shape_osjkn,
    shape_twoknt,  shape_diag,     shape_diagkt, shape_diagkt2, shape_cross,  shape_hane,
    shape_fullt,   shape_fatdi,    shape_dog,   shape_bigdog,  shape_dubkt,   shape_peep,
    shape_eye,     shape_virt,     shape_edkt,  shape_osjdiag, shape_ataridiag, shape_crosskt,
    shape_moyokt,  shape_collapse, shape_x3rd,  shape_osjsp,   shape_xat3,
};

// Answers evaluated and the best of them; 0 for a suicide answer.
int32_t best_answer(int32_t i) {
  int32_t best = -32000;
  bool evaluated = false;
  for (int32_t r = 0; r < threat_response_count[i]; ++r) {
    const int32_t q = threat_responses[i][r];
    if (BD[q] != EMPTY) continue;
    TrialMove answer;
    if (!answer.play(BLACK, q)) continue;
    if (libs_at(q) == 0) {
      best = 0;
      break;
    }
    const int32_t v = val_of_pos(0) - original_simplified_val_of_pos;
    ++twoply_eval_count;
    evaluated = true;
    best = std::max(best, v);
    answer.undo();
    if (BD[q] != EMPTY) alert("Error, coord should be empty!\n");
  }
  return evaluated ? best : 0;
}

}  // namespace

void add_twoply_response(int32_t threat, int32_t point) {
  if (threat < 0 || threat >= threat_count || !on_board(point)) return;
  int32_t& n = threat_response_count[threat];
  for (int32_t i = 0; i < n; ++i)
    if (threat_responses[threat][i] == point) return;
  if (n < MAX_TWOPLY_RESPONSES) threat_responses[threat][n++] = point;
}

int32_t add_twoply_threat(int32_t point, const char*, int32_t strength, int32_t kind, int32_t target) {
  if (!on_board(point)) return -1;
  int32_t n;
  if (TPT[point] == 1) {
    n = SWI[point];
  } else {
    if (threat_count >= MAX_TWOPLY_THREATS) return -1;
    n = threat_count++;
    TPT[point] = 1;
    SWI[point] = static_cast<uint8_t>(n);
    threat_point[n] = point;
    threat_strength[n] = strength;
    threat_kind[n] = kind;
    threat_target[n] = target;
    threat_response_count[n] = 0;
  }
  TrialMove stone;
  if (stone.play(WHITE, point)) {
    const int32_t libs = libs_at(point);
    if (libs >= 1 && libs <= 3) {
      list_army_libs(point);
      int32_t libs_list[4];
      const int32_t count = std::min<int32_t>(lib_count, 3);
      for (int32_t i = 0; i < count; ++i) libs_list[i] = lib_list[i + 1];
      stone.undo();
      for (int32_t i = 0; i < count; ++i) add_twoply_response(n, libs_list[i]);
    }
  }
  return n;
}

void try_threat_and_defence(int32_t i) {
  patch_up_score = 0;
  if (i < 0 || i >= threat_count || i >= MAX_TWOPLY_THREATS) return;
  const int32_t p = threat_point[i];
  if (!on_board(p) || BD[p] != EMPTY) return;
  const int32_t kept_tracking = influence_tracking;
  influence_tracking = 1;
  {
    TrialMove threat;
    if (threat.play(WHITE, p)) {
      const int32_t target = threat_target[i];
      const bool atari_gone = threat_kind[i] == 1 && on_board(target) && BD[target] == BLACK && libs_at(target) != 1;
      if (!atari_gone && libs_at(p) > 1) {
        const int32_t best = best_answer(i);
        patch_up_score = threat_strength[i] * best / 100;
      }
    }
  }
  influence_tracking = kept_tracking;
}

void list_twoply_threats() {
  std::memset(TPT, 0, sizeof TPT);
  std::memset(SWI, 0, sizeof SWI);
  threat_count = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || BD[p] != EMPTY) continue;
    const point_window w(p);
    for (int t = 0; t < 8; ++t) {
      const shape_view v{w, t};
      for (shape_test s : shapes) s(v);
    }
  }
}

namespace {

// ---- The threat trials in worker processes ---------------------------------------------
// Each trial plays its threat and answers on the position the list was made
// in and takes them back, so it reads nothing an earlier trial wrote but the
// life-and-death search's tables. Forked copies of the engine do all trials
// but the last, in order, while this process does the last one and then
// takes their scores in turn. What a trial leaves here besides its score is
// counted back (evaluations, val_of_pos calls, the tsume flag, the
// too-complex list); the search's table entries and history counts stay
// with the worker, as a candidate worker's do. The evaluation boards are the
// last evaluated trial's, as in one process, which is done again here when
// a worker did it. A trial no worker hands over (a stop, a worker gone) is
// done here as before.

// What a threat trial leaves for the chooser.
struct threat_result {
  work_record_head head;
  int32_t score = 0;           // patch_up_score
  int32_t evals = 0;           // twoply_eval_count added
  int32_t vops = 0;            // val_of_pos calls made
  int32_t changed_safety = 0;  // tsume_changed_safety after it
  too_complex_adds complex;
};

void threat_trial(int32_t i, void* record) {
  threat_result& r = *static_cast<threat_result*>(record);
  const int32_t evals = twoply_eval_count, vops = vop_count, complex = too_complex_count;
  try_threat_and_defence(i);
  collect_too_complex(complex, r.complex);
  r.score = patch_up_score;
  r.evals = twoply_eval_count - evals;
  r.vops = vop_count - vops;
  r.changed_safety = tsume_changed_safety;
}

// A fork costs well under a millisecond, a trial at least one position
// value (some milliseconds on 19x19, a tenth of that on 9x9): a worker for
// every trial but the last, when there are two of them to share.
constexpr int32_t kFewestSharedTrials = 2;

// The trials of every threat into VSW with workers; false (nothing done)
// when the search may not fork or there are too few trials to share.
bool try_threats_in_workers() {
  const int32_t shared = threat_count - 1;
  const int32_t wanted = std::min(evaluation_workers, shared);
  if (!worker_processes_allowed() || shared < kFewestSharedTrials) return false;
  work_share_handle share = start_work_share(wanted, shared, threat_point, sizeof(threat_result), threat_trial);
  if (!share) return false;
  threat_result last;
  threat_trial(shared, &last);
  int32_t shown = last.vops > 0 ? shared : -1;  // the trial whose evaluation the boards hold
  int32_t latest = shown;                       // the last trial that evaluated
  for (int32_t i = 0; i < shared; ++i) {
    const int32_t q = threat_point[i];
    TPT[q] = 1;
    threat_result r;
    if (work_share_result(share, i, &r)) {
      twoply_eval_count += r.evals;
      vop_count += r.vops;
      tsume_changed_safety |= r.changed_safety;
      merge_too_complex(r.complex);
    } else {
      threat_trial(i, &r);
      if (r.vops > 0) shown = i;
    }
    VSW[q] = r.score;
    if (r.vops > 0 && latest < i) latest = i;
  }
  stop_work_share(share);
  TPT[threat_point[shared]] = 1;
  VSW[threat_point[shared]] = last.score;
  if (latest >= 0 && latest != shown) {
    // Its score and counts are taken; only the boards.
    const int32_t evals = twoply_eval_count, vops = vop_count;
    const engine_text_fn texts = text_callback;
    text_callback = nullptr;
    try_threat_and_defence(latest);
    text_callback = texts;
    twoply_eval_count = evals;
    vop_count = vops;
  }
  patch_up_score = last.score;
  return true;
}

}  // namespace

void two_ply_test_find_threats(int32_t only_mark) {
  std::memset(TPT, 0, sizeof TPT);
  std::memset(SWI, 0, sizeof SWI);
  std::memset(VSW, 0, sizeof VSW);
  twoply_eval_count = 0;
  const int32_t kept_flag = vop_lookahead_flag;
  vop_lookahead_flag = 1;
  original_simplified_val_of_pos = val_of_pos(0);
  threat_count = 0;  // below level 60 the list stays empty
  if (play_level >= 60) {
    list_twoply_threats();
    if (only_mark || !try_threats_in_workers())
      for (int32_t i = 0; i < threat_count; ++i) {
        const int32_t q = threat_point[i];
        TPT[q] = 1;
        if (!only_mark) {
          try_threat_and_defence(i);
          VSW[q] = patch_up_score;
        }
      }
    debug_printf("Two ply phase finished, tot evals = %d\n", twoply_eval_count);
  }
  vop_lookahead_flag = kept_flag;
}

namespace {
// The pairs collect_atari_threats found: a point next to a two-liberty
// colour-2 army and that army's other liberty.
constexpr int32_t kMaxPairs = BOARD_CELLS * 4;
int32_t pair_point[kMaxPairs], pair_other[kMaxPairs];
int32_t pair_count = 0;
}  // namespace

void collect_atari_threats() {
  pair_count = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || BD[p] != EMPTY) continue;
    for_each_neighbour(p, [p](int32_t q) {
      if (BD[q] != WHITE || libs_at(q) != 2) return;
      list_army_libs(q);
      for (int32_t l = 1; l <= lib_count; ++l)
        if (lib_list[l] != p && pair_count < kMaxPairs) {
          pair_point[pair_count] = p;
          pair_other[pair_count++] = lib_list[l];
        }
    });
  }
  double_threat_detection();
}

void double_threat_detection() {
  for (int32_t i = 0; i < pair_count; ++i) {
    for (int32_t j = i + 1; j < pair_count; ++j)
      if (pair_point[j] == pair_point[i] && pair_other[j] != pair_other[i]) {
        char text[96];
        std::snprintf(text, sizeof text, "Double threat detected at %s, defnce at %s AND %s",
                      point_names[pair_point[i]], point_names[pair_other[i]], point_names[pair_other[j]]);
        alert(text);
      }
    display_label("label %s=F,%s=R", point_names[pair_point[i]], point_names[pair_other[i]]);
  }
}
