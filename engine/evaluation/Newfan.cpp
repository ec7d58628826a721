// Reading fans. Every rule is written in a local frame: the origin O at
// (0,0), dx to the right, dy downwards, applied in the eight TWIST
// orientations in table order (0-3 rotations):
//
//        (1,-1) (2,-1) (3,-1)
//   O    (1,0)  (2,0)  (3,0)     (1,0) neighbour, (2,0) one-point jump,
//  (0,1) (1,1)  (2,1)  (3,1)     (2,1) knight's move, (3,0) two-point jump,
//  (0,2) (1,2)  (2,2)  (3,2)     (3,1) large knight's move.
//
// Trial stones go down through a TrialMove guard and come off in reverse
// order before each rule ends; the position is unchanged on return.
#include "Newfan.h"

#include <algorithm>

#include "Armies.h"
#include "boards.h"
#include "evalboards.h"
#include "Fan.h"
#include "Ladder.h"
#include "Loselad.h"
#include "trial.h"
#include "window.h"

namespace {

enum class Map { none, mirror_y, swap_ends };

struct Reader {
  int32_t o;  // origin
  int t;      // orientation
  point_window w;  // the window around o
  int32_t c, e;
  Map map = Map::none;

  int32_t P(int dx, int dy) const {
    if (map == Map::mirror_y) dy = -dy;
    if (map == Map::swap_ends) {
      dx = 3 - dx;
      dy = 1 - dy;
    }
    return w.point(t, dx, dy);
  }
  int C(int dx, int dy) const {
    const int32_t q = P(dx, dy);
    return q == 0 ? OFFBOARD : BD[q];
  }
  bool own(int dx, int dy) const { return C(dx, dy) == c; }
  bool enemy(int dx, int dy) const { return C(dx, dy) == e; }
  bool empty(int dx, int dy) const { return C(dx, dy) == EMPTY; }
  int32_t L(int dx, int dy) const { return libs_at(P(dx, dy)); }
  int line(int dx, int dy) const {
    const int32_t q = P(dx, dy);
    return q == 0 ? 0 : MNQBD[q];
  }
  void link(int32_t x, int32_t v) const {
    if (x != 0) link_fan(c, o, x, v);
  }
  int32_t dlc(int32_t s, int32_t tt, int32_t p1, int32_t p2) const {
    if (s == 0 || tt == 0 || p1 == 0 || p2 == 0) return 0;
    return diagonal_link_chance(s, tt, p1, p2);
  }
  int32_t lsf(int32_t a, int32_t b) const { return liberty_shortage_factor(a, b, 0); }
  int32_t mul(int32_t v, int32_t c1, int32_t c2) const { return v * (c == BLACK ? c1 : c2) / 100; }
};

// The diagonal (1,1).
void diagonal_rule(Reader& r) {
  const int32_t x = r.P(1, 1);
  if (r.empty(1, 0) && r.empty(0, 1) &&
      ((DSPBD[r.P(1, 0)] == 0 && DSPBD[r.P(0, 1)] == 0) || fan_of_trial_stone)) {
    int32_t v = 100;
    if (r.c == BLACK) {
      // Short of liberties: count the liberties white can fill safely.
      auto shrink = [&](int32_t stone) {
        list_army_libs2(stone);
        const int32_t n = ALIBSI[ARMYAT[stone]];
        int32_t libs[2] = {n >= 1 ? lib_list2[1] : 0, n >= 2 ? lib_list2[2] : 0};
        int safe = 0;
        for (int i = 0; i < n && i < 2; ++i) {
          TrialMove tr;
          if (tr.play(WHITE, libs[i]) && libs_at(libs[i]) > 1) ++safe;
        }
        if (safe == 1) v = v * 96 / 100;
        if (safe >= 2) v = v * 88 / 100;
      };
      if (libs_at(r.o) <= 2) shrink(r.o);
      if (libs_at(x) <= 2) shrink(x);
    }
    r.link(x, v);
  } else {
    r.link(x, r.dlc(r.o, x, r.P(1, 0), r.P(0, 1)));
  }
}

// An enemy stone between: linked when it is captured, or on the second line
// when the wedge is caught in a loose ladder.
void jump_with_enemy_between(Reader& r, int32_t j, int32_t l0, int32_t lj, int32_t mid) {
  if (!fan_of_trial_stone ? UDDBD[mid] == 1 : lookahead(mid, r.e) == 1) {
    r.link(j, 100);
    return;
  }
  if (r.line(1, -1) == 1 && r.empty(1, -1) && r.empty(1, 1) && r.empty(0, -1) &&
      r.empty(2, -1) && !r.enemy(-1, -1) && !r.enemy(3, -1)) {
    TrialMove tr;
    if (tr.play(r.e, r.P(1, -1)) && tr.play(r.c, r.P(1, 1)) && r.L(1, 1) > 1 &&
        loose_ladder(mid, r.e) == 1) {
      int32_t v = l0 <= 3 ? 90 : 100;
      if (lj <= 3) v = v * 90 / 100;
      tr.undo_all();
      r.link(j, v);
    }
  }
}

// The best the stones keep against the wedge at mid: every way to answer it
// from either side, each with its cuts read out.
int32_t wedge_value(Reader& r, int32_t mid) {
  int32_t best = 0;
  {
    TrialMove wedge;
    if (wedge.play(r.e, mid)) {
      const int passes[2][4][2] = {{{1, 1}, {1, -1}, {0, 1}, {2, 1}},
                                   {{1, -1}, {1, 1}, {0, -1}, {2, -1}}};
      for (int pass = 0; pass < 2 && best < 100; ++pass) {
        const int32_t a = r.P(passes[pass][0][0], passes[pass][0][1]);
        const int32_t b = r.P(passes[pass][1][0], passes[pass][1][1]);
        const int32_t cut[2] = {r.P(passes[pass][2][0], passes[pass][2][1]),
                                r.P(passes[pass][3][0], passes[pass][3][1])};
        TrialMove tr;
        if (!tr.play(r.c, a)) continue;
        const int32_t k = capture_makes_ko(mid) == 1 ? 1 : 0;
        if (libs_at(a) == 0) continue;
        int32_t v = 0;
        if (tr.play(r.e, b) && libs_at(mid) < 2) {
          v = 100;
        } else if (BD[cut[0]] == r.e || BD[cut[1]] == r.e) {
          v = 0;
        } else {
          int32_t l[2] = {0, 0}, rc[2] = {1, 1}, re[2] = {2, 2};
          for (int i = 0; i < 2; ++i) {
            TrialMove cutter;
            if (!cutter.play(r.e, cut[i])) continue;
            cutter.play(r.c, cut[1 - i]);
            l[i] = libs_at(cut[i]);
            rc[i] = lookahead(cut[i], r.c);
            re[i] = lookahead(cut[i], r.e);
          }
          const int32_t l1 = l[0], l2 = l[1];
          if (re[0] == 1 || re[1] == 1)
            v = 100;
          else if (rc[0] == 1 && rc[1] == 1)
            v = 100;
          else if (k == 1)
            v = r.c == BLACK ? 25 : 75;
          else if (rc[0] != 2 || rc[1] != 2)
            v = 100;
          else if (l1 == 2 && l2 == 2)
            v = r.c == BLACK ? 50 : 90;
          else if ((l1 == 2 && l2 >= 3) || (l1 <= 1 && l2 >= 3) || (l1 >= 3 && l2 <= 2))
            v = r.c == BLACK ? 30 : 60;
          else if (l1 >= 3 && l2 >= 3)
            v = 0;
          else
            v = 100;  // (2, 1 or less) and (1 or less, 2 or less)
        }
        if (v > best) best = v;
      }
    }
  }
  return best;
}

// An open jump: sure under little enemy influence, else as good as the
// answers to the wedge, and never below a floor that the influence sets.
void open_jump(Reader& r, int32_t j, int32_t mid) {
  const int32_t influence = influence_pair[r.e - 1][mid];
  if (influence <= 4) {
    r.link(j, 100);
    return;
  }
  const int32_t floor = influence < 13 ? 90 : (influence < 19 ? 60 : 0);
  const int32_t best = wedge_value(r, mid);
  int32_t v = best > floor ? best : floor;
  v = v * r.lsf(r.o, j) / 100;
  if (OSJKN[mid]) v = v * 70 / 100;
  r.link(j, v);
}

// An enemy stone on one side: the wedge and the diagonal answer decide.
void jump_with_enemy_beside(Reader& r, int32_t j, int32_t mid, int32_t diag) {
  if (r.own(0, -1) || r.own(2, -1)) {
    r.link(j, 0);
    return;
  }
  TrialMove tr;
  if (!tr.play(r.e, mid) || !tr.play(r.c, diag)) return;
  if (libs_at(diag) < 2) {
    tr.undo_all();
    r.link(j, 0);
    return;
  }
  if (BD[mid] != r.e) {
    tr.undo_all();
    r.link(j, 100);
    return;
  }
  const int32_t a1 = r.dlc(r.o, diag, r.P(0, -1), mid);
  const int32_t a2 = a1 > 0 ? r.dlc(diag, j, mid, r.P(2, -1)) : 0;
  const int32_t v = a1 < a2 ? a1 : a2;
  if (v < 1) {
    tr.undo_all();
    r.link(j, 0);
    return;
  }
  bool safe = false;
  const int32_t probes[2] = {r.P(0, -1), r.P(2, -1)};
  for (int32_t q : probes) {
    if (BD[q] == r.c) {
      safe = true;
    } else if (BD[q] == EMPTY) {
      TrialMove probe;
      if (probe.play(r.e, q) && libs_at(q) < 2) safe = true;
    }
    if (safe) break;
  }
  const bool roomy = libs_at(diag) > 3;
  tr.undo_all();
  r.link(j, safe || roomy ? v : r.mul(v, 50, 75));
}

// The same on the first line, where the links around the diagonal decide.
void edge_jump_with_enemy_beside(Reader& r, int32_t j, int32_t mid, int32_t diag) {
  TrialMove tr;
  int32_t v = 0;
  if (tr.play(r.e, mid) && tr.play(r.c, diag) && libs_at(diag) > 1) {
    const int32_t a1 = r.dlc(diag, j, mid, r.P(2, -1));
    if (a1 != 0) {
      const int32_t a2 = r.dlc(diag, r.o, r.P(0, -1), mid);
      v = a1 < a2 ? a1 : a2;
    }
  }
  tr.undo_all();
  if (v > 0) r.link(j, v * liberty_shortage_factor(r.o, j, 99) / 100);
}

// A jump along the edge: linked unless the wedge makes a ko.
void jump_along_the_edge(Reader& r, int32_t j, int32_t mid) {
  TrialMove tr;
  if (!tr.play(r.e, mid)) return;
  int32_t v = 100;
  if (capture_makes_ko(mid) == 1) v = r.c == BLACK ? 25 : 75;
  tr.undo_all();
  if (OSJDSP[mid]) v = v * 85 / 100;
  r.link(j, v);
}

// The one-point jump (2,0).
void one_point_jump(Reader& r, bool rotation) {
  const int32_t j = r.P(2, 0);
  if (!r.own(2, 0) || r.L(2, 0) <= 1) return;
  const int32_t l0 = libs_at(r.o), lj = r.L(2, 0);
  const int32_t mid = r.P(1, 0);
  // A stone between decides alone.
  if (r.enemy(1, 0)) {
    jump_with_enemy_between(r, j, l0, lj, mid);
    return;
  }
  // Our own stone between is a solid link, made elsewhere.
  if (r.own(1, 0) || !r.empty(1, 0)) return;
  // Nothing near the jump: only the wedge can cut it.
  if (rotation && r.empty(1, 1) && r.empty(1, -1) && !r.own(0, 1) && !r.own(2, 1) &&
      !r.own(0, -1) && !r.own(2, -1) && l0 > 2 && lj > 2) {
    open_jump(r, j, mid);
    return;
  }
  const int32_t diag = r.P(1, -1);
  // Beside the jump, an enemy stone with room to cut.
  if (r.enemy(1, 1) && r.empty(1, -1) && r.line(1, -1) > 1) {
    jump_with_enemy_beside(r, j, mid, diag);
    return;
  }
  // On the first line the enemy stone beside cuts only through the diagonal.
  if (r.enemy(1, 1) && r.empty(1, -1) && r.line(1, -1) == 1 && !r.enemy(-1, -1) &&
      !r.enemy(3, -1) && l0 > 1 && lj > 1) {
    edge_jump_with_enemy_beside(r, j, mid, diag);
    return;
  }
  // Off the board on one side: only the wedge can cut.
  if (diag == 0 && r.empty(1, 1)) jump_along_the_edge(r, j, mid);
}

// The knight's move (2,1).
void knights_move(Reader& r) {
  if (!r.own(2, 1) || r.L(2, 1) <= 1 || libs_at(r.o) <= 1) return;
  const int32_t k = r.P(2, 1), n10 = r.P(1, 0), n11 = r.P(1, 1);
  const int32_t l0 = libs_at(r.o), lk = r.L(2, 1);
  auto captured = [&] { return BD[r.o] != r.c || BD[k] != r.c; };
  if (r.empty(1, 0) && r.empty(1, 1)) {
    int32_t v;
    if (r.own(0, 1)) {
      v = 100;
    } else {
      TrialMove tr;
      if (!tr.play(r.e, n10) || !tr.play(r.c, n11))
        v = 0;
      else if (libs_at(n11) == 0)
        v = 0;
      else if (BD[n10] != r.e)
        v = 100;
      else if (captured())
        v = 0;
      else
        v = r.dlc(r.o, n11, r.P(0, 1), n10);
    }
    if (v > 0 && !r.own(2, 0)) {
      TrialMove tr;
      if (!tr.play(r.e, n11) || !tr.play(r.c, n10) || libs_at(n10) < 2) {
        v = 0;
      } else if (BD[n11] == r.e) {
        v = captured() ? 0 : std::min(v, r.dlc(n10, k, n11, r.P(2, 0)));
      }
    }
    if (v == 0 && (r.own(0, 1) || r.own(2, 0)) && lk > 2 && l0 > 2) {
      if (r.own(0, 1) && r.empty(1, 2) && !r.enemy(0, 2) && !r.enemy(2, 2)) {
        TrialMove tr;
        if (tr.play(r.e, n11) && tr.play(r.c, r.P(1, 2)) && r.L(1, 2) > 1 && tr.play(r.e, n10)) {
          v = r.dlc(r.P(0, 1), r.P(1, 2), r.P(0, 2), n11);
          if (v < 100) v = std::max(v, r.dlc(k, r.P(1, 2), n11, r.P(2, 2)));
        }
      } else if (r.own(2, 0) && r.empty(1, -1) && !r.enemy(0, -1) && !r.enemy(2, -1)) {
        TrialMove tr;
        if (tr.play(r.e, n10) && tr.play(r.c, r.P(1, -1)) && r.L(1, -1) > 1 &&
            tr.play(r.e, n11)) {
          v = r.dlc(r.o, r.P(1, -1), n10, r.P(0, -1));
          if (v < 100) v = std::max(v, r.dlc(r.P(1, -1), r.P(2, 0), n10, r.P(2, -1)));
        }
      }
    }
    v = v * r.lsf(r.o, k) / 100;
    if (OSJDSP[n10] || OSJDSP[n11]) v = v * 85 / 100;
    if (OSJKN[n10]) v = v * 70 / 100;
    if (SHDSP[n10] || SHDSP[n11]) v = v * 70 / 100;
    if (TSJKN[n10]) v = v * 75 / 100;
    r.link(k, v);
    return;
  }
  const bool e10 = r.enemy(1, 0) && r.empty(1, 1), e11 = r.enemy(1, 1) && r.empty(1, 0);
  if (!e10 && !e11) return;
  const int32_t fill = e10 ? n11 : n10;
  TrialMove tr;
  if (!tr.play(r.e, fill)) return;
  const bool weak = libs_at(fill) == 0 || loose_ladder(fill, r.c) == 1;
  tr.undo_all();
  if (weak) r.link(k, 60);
}

// The value of one alternative sequence of the two-point jump: the weaker of
// the two diagonal links that the last stones make.
int32_t jump_sequence_value(Reader& r, int32_t last) {
  if (libs_at(last) < 2) return 0;
  const int32_t a = r.P(1, -1), x = r.P(2, -1), tt = r.P(3, 0);
  const int32_t f1 = r.dlc(a, r.o, r.P(0, -1), r.P(1, 0));
  int32_t v = f1 == 0 ? 0 : f1 * r.dlc(x, tt, r.P(2, 0), r.P(3, -1)) / 100;
  if (libs_at(last) <= 3) v /= 2;
  return v;
}

// The jump along the second line (the stones on the third): the enemy's
// push at (1,0) or (2,0) with the hane under it leaves the smaller link.
void jump_on_the_second_line(Reader& r) {
  const int32_t tt = r.P(3, 0), n10 = r.P(1, 0), n20 = r.P(2, 0);
  int32_t d1 = 0;
  {
    TrialMove tr;
    if (tr.play(r.e, n10) && tr.play(r.c, r.P(1, -1)) && tr.play(r.e, r.P(2, -1)))
      d1 = 100 - r.dlc(n10, r.P(2, -1), r.P(1, -1), n20);
  }
  if (d1 > 0) {
    TrialMove tr;
    if (tr.play(r.e, n20) && tr.play(r.c, r.P(2, -1)) && tr.play(r.e, r.P(1, -1)))
      d1 = std::min(d1, 100 - r.dlc(n20, r.P(1, -1), r.P(2, -1), n10));
  }
  int32_t v = d1 * r.lsf(r.o, tt) / 100;
  if (r.enemy(1, 2) || r.enemy(2, 2)) v = v * 80 / 100;
  r.link(tt, v);
}

// The jump along the edge: linked when the enemy stone put between (at
// (1,0), else at (2,0) when that one is caught at once) is caught too.
void jump_on_the_first_line(Reader& r) {
  const int32_t tt = r.P(3, 0), n10 = r.P(1, 0), n20 = r.P(2, 0);
  TrialMove tr;
  if (!tr.play(r.e, n10)) return;
  int32_t stone = n10;
  if (BD[r.o] == r.c && lookahead(n10, r.c) == 1) {
    tr.undo();
    if (!tr.play(r.e, n20)) return;
    stone = n20;
  }
  if (BD[tt] == r.c && lookahead(stone, r.c) == 1) {
    tr.undo_all();
    r.link(tt, r.lsf(r.o, tt));
  }
}

// The wedge at (1,0), answered at (1,1), the push at (2,0) and the block at
// (2,1) (under r.map): what is left of the link after it, 0 when the
// blocking stone or one of the two stones falls.
int32_t jump_wedge_value(Reader& r) {
  const int32_t a = r.P(1, -1), b = r.P(1, 1), cc = r.P(2, 0), d = r.P(2, 1), x = r.P(2, -1);
  const int32_t y = r.P(0, 1), z = r.P(3, 1), wedge = r.P(1, 0), t3 = r.P(3, 0);
  TrialMove tr;
  if (!tr.play(r.e, wedge) || !tr.play(r.c, b) || !tr.play(r.e, cc) || !tr.play(r.c, d)) return 0;
  if (libs_at(d) == 0 || lookahead(r.o, r.e) == 1 || lookahead(t3, r.e) == 1) return 0;
  if (lookahead(wedge, r.c) != 1) {
    const int32_t av = r.dlc(t3, d, cc, z);
    int32_t m = av < 1 ? 0 : av * r.dlc(r.o, b, y, wedge) / 100;
    if (libs_at(d) <= 3) m /= 2;
    return m;
  }
  // The wedge can be caught: the enemy's ladder breaker at (1,-1), else at
  // (2,-1), decides whether it still is.
  TrialMove more;
  if (more.play(r.e, a) && lookahead(wedge, r.c) == 1) {
    more.undo();
    more.play(r.e, x);
  }
  if (BD[wedge] == r.e && lookahead(wedge, r.c) != 1) {
    if (BD[r.o] != r.c || BD[t3] != r.c) return 0;
    const int32_t m = r.dlc(t3, d, cc, z);
    return m < 100 ? std::max(m, r.dlc(r.o, b, y, wedge)) : m;
  }
  return 100;
}

// The two orders of the cut on the other side, wedge and push first or push
// and wedge first (under r.map): the weaker of the two sequences.
int32_t jump_cut_value(Reader& r) {
  const int32_t a = r.P(1, -1), b = r.P(1, 1), cc = r.P(2, 0), d = r.P(2, 1), x = r.P(2, -1);
  const int32_t wedge = r.P(1, 0);
  int32_t w = 100;
  {
    TrialMove tr;
    int32_t v = 0;
    if (tr.play(r.e, wedge) && tr.play(r.c, b) && tr.play(r.e, d)) {
      if (libs_at(b) >= 2 && tr.play(r.c, a) && tr.play(r.e, cc) && tr.play(r.c, x)) v = jump_sequence_value(r, x);
    }
    w = std::min(w, v);
  }
  if (w > 0) {
    TrialMove tr;
    int32_t v = 0;
    if (tr.play(r.e, cc) && tr.play(r.c, d) && tr.play(r.e, b)) {
      if (libs_at(d) >= 2 && tr.play(r.c, x) && tr.play(r.e, wedge) && tr.play(r.c, a)) v = jump_sequence_value(r, a);
    }
    w = std::min(w, v);
  }
  return w;
}

// The jump in the open, both sides of it tried (the mirror second): the
// better side's wedge value, held down by its cuts.
void jump_in_the_open(Reader& r) {
  const int32_t tt = r.P(3, 0), n10 = r.P(1, 0);
  int32_t best = 0;
  for (int pass = 0; pass < 2 && best < 100; ++pass) {
    r.map = pass == 0 ? Map::none : Map::mirror_y;
    int32_t m = jump_wedge_value(r);
    if (m > 0) m = std::min(m, jump_cut_value(r));
    if (m > best) best = m;
  }
  r.map = Map::none;
  int32_t v = best * r.lsf(r.o, tt) / 100;
  if (TSJDSP[n10]) v = v * 70 / 100;
  r.link(tt, v);
}

// The two-point jump (3,0), by where it stands: along the second
// line, along the edge, or in the open (only on the rotation pass).
void two_point_jump(Reader& r, bool rotation) {
  if (!r.own(3, 0)) return;
  const bool six_empty = r.empty(1, 0) && r.empty(2, 0) && r.empty(1, 1) && r.empty(2, 1) &&
                         r.empty(1, -1) && r.empty(2, -1);
  if (r.line(1, 0) == 2 && r.line(2, 0) == 2 && r.line(1, 1) == 3 && six_empty && r.L(3, 0) > 2) {
    jump_on_the_second_line(r);
    return;
  }
  if (r.line(1, 0) == 1 && r.line(2, 0) == 1 && r.line(1, 1) == 2 && r.empty(1, 0) && r.empty(2, 0)) {
    jump_on_the_first_line(r);
    return;
  }
  if (!(r.line(1, 0) >= 3 || r.line(2, 0) >= 3) || !rotation || !six_empty || r.L(3, 0) <= 2) return;
  jump_in_the_open(r);
}

// One wedge sequence of the large knight's move (under r.map).
int32_t wedge_at_11(Reader& r) {
  const int32_t n10 = r.P(1, 0), n11 = r.P(1, 1), n20 = r.P(2, 0), n21 = r.P(2, 1);
  const int32_t far = r.P(3, 1);
  TrialMove tr;
  if (!tr.play(r.e, n11) || !tr.play(r.c, n10) || !tr.play(r.e, n20)) return 0;
  int32_t b = 0;
  if (libs_at(n10) > 0) {
    TrialMove t2;
    if (t2.play(r.c, n21) && libs_at(n21) > 0) b = r.dlc(n10, n21, n11, n20);
  }
  if (b < 100 && r.own(0, 1) && r.empty(1, 2) && r.empty(2, 2)) {
    TrialMove t2;
    int32_t b2 = 0;
    if (t2.play(r.c, r.P(1, 2)) && t2.play(r.e, n21) && t2.play(r.c, r.P(2, 2))) {
      if (BD[r.P(0, 0)] == r.c && BD[far] == r.c && BD[n21] == r.e) {
        b2 = r.dlc(r.P(2, 2), far, r.P(3, 2), n21);
        if (b2 > 0) b2 = std::min(b2, r.dlc(r.P(1, 2), r.P(0, 1), n11, r.P(0, 2)));
      }
    }
    b = std::max(b, b2);
  }
  if (b < 100 && r.empty(2, -1) && r.own(3, 0)) {
    TrialMove t2;
    int32_t b3 = 0;
    const int32_t n2m = r.P(2, -1);
    if (t2.play(r.c, n2m)) {
      if (libs_at(n2m) > 1 && libs_at(n20) == 1) t2.play(r.e, n21);
      if (BD[r.P(0, 0)] == r.c && BD[n2m] == r.c && r.own(3, 0)) {
        const bool own1 = r.own(1, -1), own3 = r.own(3, -1);
        if (own1 && own3) {
          b3 = 100;
        } else if ((own1 && r.empty(3, -1)) || (own3 && r.empty(1, -1))) {
          const int32_t q = own1 ? r.P(3, -1) : r.P(1, -1);
          TrialMove t3;
          if (t3.play(r.c, q) && libs_at(q) > 1) b3 = 100;
        } else if (r.empty(1, -1) && r.empty(3, -1)) {
          {
            TrialMove t3;
            if (t3.play(r.c, r.P(1, -1))) b3 = r.dlc(n2m, r.P(3, 0), n20, r.P(3, -1));
          }
          if (b3 < 100) {
            TrialMove t3;
            if (t3.play(r.c, r.P(3, -1))) b3 = std::max(b3, r.dlc(n2m, n10, n20, r.P(1, -1)));
          }
        }
      }
    }
    b = std::max(b, b3);
  }
  return b;
}

int32_t wedge_at_10(Reader& r) {
  const int32_t o = r.P(0, 0), n10 = r.P(1, 0), n11 = r.P(1, 1), n20 = r.P(2, 0);
  const int32_t n21 = r.P(2, 1), far = r.P(3, 1);
  TrialMove tr;
  if (!tr.play(r.e, n10) || !tr.play(r.c, n11)) return 0;
  int32_t x;
  if (ARMYAT[n11] == ARMYAT[o]) {
    if (r.c == WHITE) return 100;
    TrialMove t2;
    x = 0;
    if (t2.play(r.e, n21) && t2.play(r.c, n20) && libs_at(n20) > 0 && BD[n11] == r.c &&
        BD[n20] == r.c)
      x = r.dlc(n11, n20, n10, n21);
    return x;
  }
  x = r.dlc(o, n11, r.P(0, 1), n10);
  if (x > 0) {
    if (libs_at(n11) == 2) {
      TrialMove t2;
      if (t2.play(r.e, n21) && libs_at(n11) == 1 && libs_at(n21) > 1 && libs_at(n10) > 1)
        x = r.c == BLACK ? x / 5 : x / 3;
    } else if (r.empty(0, 1)) {
      TrialMove t2;
      const int32_t n01 = r.P(0, 1);
      if (t2.play(r.e, n01)) {
        const int32_t la = libs_at(n01), lb = libs_at(n10);
        if (la >= 2 && lb >= 2 && (la >= 3 || lb >= 3) && libs_at(n11) == 2) {
          if (libs_at(o) <= 2)
            x = r.c == BLACK ? x / 3 : x / 2;
          else
            x = r.c == BLACK ? 2 * x / 3 : 3 * x / 4;
        }
      }
    }
  }
  if (x > 0) {
    TrialMove t2;
    if (!t2.play(r.e, n21)) return x;
    if (BD[o] != r.c || BD[far] != r.c || BD[n11] != r.c) return 0;
    if (!t2.play(r.c, n20) || libs_at(n20) <= 1) return 0;
    x = std::min(x, r.dlc(n11, n20, n10, n21));
  }
  return x;
}

// The large knight's move (3,1).
void large_knights_move(Reader& r) {
  if (!r.own(3, 1) || !r.empty(1, 0) || !r.empty(1, 1) || !r.empty(2, 0) || !r.empty(2, 1) ||
      r.L(3, 1) < 2)
    return;
  const int32_t rr = r.P(3, 1);
  const int32_t* enemy_influence = influence_pair[r.e - 1];
  if (enemy_influence[r.P(1, 1)] == 0 && enemy_influence[r.P(2, 0)] == 0) {
    r.link(rr, 100);
    return;
  }
  int32_t s = 0;
  if (r.own(3, 0)) {
    s = fan_cell(r.c, r.P(3, 0), r.o);
    if (s == 100) return;
  }
  const int32_t l0 = libs_at(r.o), lr = r.L(3, 1);
  int32_t v;
  const int lo = r.line(0, 0), lrr = r.line(3, 1);
  static const int quiet[][2] = {{1, 2}, {2, 2}, {1, -1}, {2, -1}, {0, 2}, {0, 1}, {0, -1},
                                 {3, 2}, {3, 0}, {3, -1}, {-1, 0}, {-1, -1}, {4, 0}, {4, -1}};
  bool calm = lo >= 2 && lo <= 3 && lrr >= 2 && lrr <= 3 && lr >= 4 && l0 >= 4;
  for (const auto& q : quiet)
    if (calm && r.enemy(q[0], q[1])) calm = false;
  if (calm) {
    v = 100;
  } else {
    int32_t w = 100;
    for (int seq = 0; seq < 2 && w > 0; ++seq) {
      r.map = seq == 0 ? Map::none : Map::swap_ends;
      w = std::min(w, wedge_at_11(r));
      if (w > 0) w = std::min(w, wedge_at_10(r));
    }
    r.map = Map::none;
    if (r.own(0, 1) && r.own(3, 0)) w /= 2;
    v = w;
  }
  if (v > 0) {
    v = v * r.lsf(r.o, rr) / 100;
    if (SHDSP[r.P(1, 0)] || SHDSP[r.P(2, 0)] || SHDSP[r.P(1, 1)] || SHDSP[r.P(2, 1)])
      v = v * 70 / 100;
    if (TSJKN[r.P(1, 0)]) v = v * 75 / 100;
    if (s <= v) r.link(rr, v - s);
  }
}

}  // namespace

int32_t liberty_shortage_factor(int32_t a, int32_t b, int32_t mode) {
  int32_t factor = 100;
  const int32_t stones[2] = {a, b};
  for (int32_t s : stones) {
    if (s == 0 || (BD[s] != BLACK && BD[s] != WHITE)) continue;
    const int32_t real = ALIBSI[ARMYAT[s]];
    int32_t n = real - (mode == 99 ? 1 : 0);
    if (MNQBD[s] == 1 && real == 3) {
      list_army_libs2(s);
      int32_t libs[3] = {lib_list2[1], lib_list2[2], lib_list2[3]};
      const int32_t opponent = 3 - BD[s];
      for (int32_t q : libs) {
        if (MNQBD[q] != 1) continue;
        TrialMove tr;
        if (tr.play(opponent, q) && libs_at(q) == 1) {
          n = 4 - (mode == 99 ? 1 : 0);
          break;
        }
      }
    }
    if (n == 3)
      factor = factor * 85 / 100;
    else if (n <= 2)
      factor = factor * 50 / 100;
  }
  return factor;
}

void newfan() {
  Reader r;
  r.o = fan_origin;
  r.w = point_window(r.o);
  r.c = BD[r.o];
  if (r.c != BLACK && r.c != WHITE) return;
  r.e = 3 - r.c;
  for (int t = 0; t < 8; ++t) {
    r.t = t;
    r.map = Map::none;
    const bool rotation = t < 4;
    if (t == 0) fan_cell(r.c, r.o, r.o) = 100;
    if (rotation && r.own(1, 0)) {
      const int32_t x = r.P(1, 0);
      if (!fan_of_trial_stone) {
        r.link(x, 100);
      } else if (UDDBD[x] == 1) {
        dead_fan_pair[r.c - 1][r.o] = 1;
        r.link(x, 100);
      } else if (fan_ladder_status(x, r.e) == 2) {
        r.link(x, 100);
      }
    }
    const bool blocked = r.enemy(1, 0) || r.C(1, 0) == OFFBOARD;
    if (rotation && r.own(1, 1) && !r.own(1, 0) && !r.own(0, 1)) diagonal_rule(r);
    if (libs_at(r.o) <= 1) continue;
    one_point_jump(r, rotation);
    if (blocked) continue;
    knights_move(r);
    if (!use_full_fan) continue;
    two_point_jump(r, rotation);
    large_knights_move(r);
  }
}
