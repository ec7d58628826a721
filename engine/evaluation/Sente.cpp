// Sente and response boards, and the safety of a new stone.
#include "Sente.h"

#include <algorithm>
#include <cstring>

#include "Armies.h"
#include "Ladder.h"
#include "Loselad.h"
#include "Newpoke.h"
#include "boards.h"
#include "choiceboards.h"
#include "evalboards.h"
#include "options.h"
#include "run_state.h"
#include "trial.h"
#include "window.h"

int32_t sente_total = 0;
int32_t sente_response_value = 0;

namespace {

constexpr int32_t kSenteLevel = 20;  // the sente boards are built from this Play Level on

inline void raise_to(uint8_t& cell, int32_t v) {
  if (v > cell) cell = static_cast<uint8_t>(v);
}

// The liberties of an army copied out of lib_list, which the readers reuse.
struct liberty_copy {
  int32_t point[BOARD_CELLS];
  int32_t count = 0;
  explicit liberty_copy(int32_t stone) {
    list_army_libs(stone);
    count = std::clamp<int32_t>(lib_count, 0, BOARD_CELLS);
    for (int32_t i = 0; i < count; ++i) point[i] = lib_list[i + 1];
  }
};

// True when the stone at nb_offsets[k] from p (k < 20) lies on the board.
// The offsets are decoded into steps, since a point off the edge of one row
// can be a point of the next.
bool ring_neighbour_on_board(int32_t p, int k) {
  const int32_t off = nb_offsets[k];
  const int32_t half = stride / 2;
  const int32_t dy = (off >= 0 ? off + half : off - half) / stride;
  const int32_t dx = off - dy * stride;
  const int32_t x = XORD[p] + dx, y = YORD[p] + dy;
  return x >= 1 && x <= boardsize && y >= 1 && y <= boardsize;
}

// True when a stone of colour sits orthogonally next to a stone of army.
bool army_touches(int32_t army, int32_t colour, bool in_atari_only) {
  for (int32_t s = army; s != 0; s = NEXTM[s])
    if (any_neighbour(s, [&](int32_t n) { return BD[n] == colour && (!in_atari_only || libs_at(n) == 1); }))
      return true;
  return false;
}

// SENTEP raised by black's fan over white's area, at every empty point and
// at its empty orthogonal neighbours.
void raise_threats_by_fans() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY) continue;
    const int32_t b = BFBD[p];
    raise_to(SENTEP[p], WAB[p] * b / 100);
    for_each_neighbour(p, [&](int32_t n) {
      if (BD[n] == EMPTY) raise_to(SENTEP[n], WAB[n] * b / 100);
    });
  }
}

void new_threats() {
  for (int32_t p = first_point; p <= last_point; ++p)
    NSENTE[p] = static_cast<uint8_t>(std::max(0, SENTEP[p] - OSENTE[p]));
}

// TSM: the point off the first line whose neighbourhood (its 20 nearest
// neighbours) holds the most new threats, with that neighbourhood.
void mark_threat_centre() {
  int32_t best = 0, best_sum = -1;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || MNQBD[p] <= 1) continue;
    int32_t sum = NSENTE[p];
    for (int k = 0; k < 20; ++k)
      if (ring_neighbour_on_board(p, k)) sum += NSENTE[p + nb_offsets[k]];
    if (sum > best_sum) {
      best_sum = sum;
      best = p;
    }
  }
  if (best == 0) return;
  TSM[best] = 1;
  for (int k = 0; k < 20; ++k)
    if (ring_neighbour_on_board(best, k)) TSM[best + nb_offsets[k]] = 1;
}

// A white stone that dies when black moves first: its go-first safety is the
// threat, on the stone and its empty neighbours. A lone stone in atari whose
// capture leaves the capturing stone a lone stone in atari (a ko) counts
// half and marks no neighbour. move_point, when given and touching a white
// army in atari that no black army in atari touches, records white's
// extension on OSR.
void white_stone_threat(int32_t p, int32_t move_point) {
  const int32_t u = USBD[p];
  ESBD[p] = static_cast<uint8_t>(u);
  const int32_t army = ARMYAT[p];
  const bool ko = ASIZEI[army] == 1 && ALIBSI[army] == 1 && any_neighbour(p, [](int32_t n) {
    if (BD[n] != EMPTY) return false;
    TrialMove capture;
    return capture.play(BLACK, n) && ASIZEI[ARMYAT[n]] == 1 && ALIBSI[ARMYAT[n]] == 1;
  });
  if (ko) {
    ESBD[p] = static_cast<uint8_t>(u / 2);
    return;
  }
  for_each_neighbour(p, [&](int32_t n) {
    if (BD[n] == EMPTY) raise_to(ESBD[n], u);
  });
  if (!on_board(move_point) || ALIBSI[army] != 1 || army_touches(army, BLACK, true)) return;
  if (any_neighbour(move_point, [&](int32_t n) { return ARMYAT[n] == army && BD[n] == WHITE; })) {
    list_army_libs(p);
    OSR[move_point] = lib_list[1];
  }
}

// A short-of-liberty black stone that white can catch: the best go-second
// safety of the black stones next to its liberties is at stake.
void black_stone_threat(int32_t p) {
  const liberty_copy libs(p);
  int32_t u = 0;
  // Stops at the first 100.
  for (int32_t i = 0; i < libs.count && u < 100; ++i)
    any_neighbour(libs.point[i], [&](int32_t s) {
      if (BD[s] == BLACK) u = std::max<int32_t>(u, TSBD[s]);
      return u >= 100;
    });
  u = std::min(u, 100);
  ESBD[p] = static_cast<uint8_t>(u);
  if (u == 0) return;
  for_each_neighbour(p, [&](int32_t n) {
    if (BD[n] == EMPTY) raise_to(ESBD[n], u);
  });
}

void stone_threats(int32_t move_point) {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] == WHITE && USBD[p] > 0 && TDDBD[p] == 1)
      white_stone_threat(p, move_point);
    else if (BD[p] == BLACK && libs_at(p) < 4 && TDDBD[p] == 1 && USBD[p] > 0)
      black_stone_threat(p);
  }
}

int32_t total_new_threats() {
  int32_t total = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    const int32_t e = ESBD[p];
    const int32_t v = TSM[p] ? std::max<int32_t>(e, SENTEP[p]) : e;
    total += std::max(0, v - OSENTE[p]);
    raise_to(SENTEP[p], e);
  }
  new_threats();
  return total;
}

// Liberties of a stone of colour at the empty point p, played and taken back
// when it cannot be counted quietly.
int32_t stone_liberties(int32_t colour, int32_t p) {
  const int32_t quiet = quiet_stone_libs(colour, p, 0, nullptr);
  if (quiet >= 0) return quiet;
  TrialMove t;
  return t.play(colour, p) ? libs_at(p) : 0;
}

// RSP: where white's fan can push into black's area with a stone that
// keeps more than two liberties.
void white_push_threats() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY || WFBD[p] == 0) continue;
    if (stone_liberties(WHITE, p) <= 2) continue;
    const int32_t f = WFBD[p];
    for_each_neighbour(p, [&](int32_t q) {
      if (BD[q] != EMPTY) return;
      for_each_neighbour(q, [&](int32_t r) {
        if (BD[r] == EMPTY && BAB[r] > 0) raise_to(RSP[q], BAB[r] * f / 100);
      });
    });
  }
}

// True when white's stone at l catches the black army of seed: the stone
// captures it, or the loose ladder catches it with white to move again. A
// white stone left without liberties is no move.
bool white_catches(int32_t seed, int32_t l) {
  TrialMove t;
  if (!t.play(WHITE, l) || libs_at(l) == 0) return false;
  if (BD[seed] != BLACK) return true;  // captured: no reading on the emptied point
  return loose_ladder(seed, WHITE) == LADDER_CAPTURED;
}

// RES: black armies short of liberties that white can catch, valued by the
// army's safety and white's fan at the catching liberty.
void white_capture_threats() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != BLACK || ARMYAT[p] != p || ALIBSI[p] >= 4 || AVSBD[p] == 0) continue;
    const liberty_copy libs(p);
    int32_t v = 0;
    for (int32_t i = 0; i < libs.count; ++i) {
      const int32_t l = libs.point[i];
      if (WFBD[l] > 0 && white_catches(p, l)) v = std::max(v, AVSBD[p] * WFBD[l] / 100);
    }
    if (v <= 0) continue;
    for (int32_t s = p; s != 0; s = NEXTM[s]) {
      RES[s] = static_cast<uint8_t>(v);
      for_each_neighbour(s, [&](int32_t n) {
        if (BD[n] == EMPTY) raise_to(RES[n], v);
      });
    }
  }
}

}  // namespace

int32_t calc_current_sente(int32_t move_point) {
  clear_byte_board(SENTEP);
  clear_byte_board(NSENTE);
  clear_byte_board(ESBD);
  clear_byte_board(TSM);
  if (play_level < kSenteLevel) {
    // No response value either: a stale one would reach the next candidate.
    sente_response_value = 0;
    return sente_total = 0;
  }
  raise_threats_by_fans();
  engine_yield_point();
  push_damage_all(BLACK, 1, 1);
  raise_threats_by_fans();
  new_threats();
  mark_threat_centre();
  engine_yield_point();
  stone_threats(move_point);
  engine_yield_point();
  sente_total = total_new_threats() / 10;
  make_response_boards(move_point);
  return sente_total;
}

void make_response_boards(int32_t) {
  clear_byte_board(RES);
  clear_byte_board(RSP);
  clear_byte_board(RNSP);
  clear_byte_board(RTSM);
  white_push_threats();
  engine_yield_point();
  white_capture_threats();
  int32_t value = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    const int32_t o = ORSP[p];
    const int32_t r = std::max(RES[p], RSP[p]);
    value += std::max(0, o - r);
    raise_to(RSP[p], RES[p]);
    RNSP[p] = static_cast<uint8_t>(std::max(0, o - RSP[p]));
  }
  sente_response_value = value / 10;
}

// ---- new_stone_safety ------------------------------------------------------

namespace {

// Value of the new stone from its army's liberties a, the most liberties e
// of the black armies it touches, and whether it touches any.
int32_t liberty_value(int32_t a, int32_t e, bool touches_black) {
  if (!touches_black || a == e) return a <= 1 ? 0 : a == 2 ? 30 : a == 3 ? 60 : 100;
  if (a < e) {
    switch (a) {
      case 3: return 10;
      case 4: return 50;
      case 5: return 90;
      default: return a > 5 ? 100 : 0;
    }
  }
  return a <= 1 ? 0 : a == 2 ? 40 : a == 3 ? 90 : 100;
}

// 1 captured, 2 escapes for the army at q with whonext to move; an army that
// is gone counts as captured.
int32_t ll(int32_t q, int32_t whonext) {
  if (q == 0 || (BD[q] != BLACK && BD[q] != WHITE)) return LADDER_CAPTURED;
  return loose_ladder(q, whonext);
}

// When the stone's army touches a white army in atari, white extends the
// first one; a black stone that still escapes with white to move is safer.
int32_t escape_value(int32_t p, int32_t value) {
  int32_t white = 0;
  for (int32_t s = ARMYAT[p]; s != 0 && white == 0; s = NEXTM[s])
    any_neighbour(s, [&](int32_t n) {
      if (BD[n] != WHITE || libs_at(n) != 1) return false;
      white = n;
      return true;
    });
  if (white == 0) return value;
  list_army_libs(white);
  const int32_t liberty = lib_list[1];
  TrialMove extension;
  if (!extension.play(WHITE, liberty) || BD[p] != BLACK || loose_ladder(p, WHITE) != LADDER_ESCAPES)
    return value;
  const int32_t bonus = army_touches(ARMYAT[white], BLACK, true) ? 35 : 60;
  return std::min(100, value + bonus);
}

// The cells of one orientation around the new stone at p: (dx, dy) in the
// window frame, read through the board accessors, so a cell off the board
// is neither black, white nor empty.
struct shape_frame {
  int32_t p;
  int t;
  int32_t at(int dx, int dy) const { return window_point(p, t, dx, dy); }
  int cell(int dx, int dy) const { return window_cell(p, t, dx, dy); }
  bool black(int dx, int dy) const { return cell(dx, dy) == BLACK; }
  bool white(int dx, int dy) const { return cell(dx, dy) == WHITE; }
  bool empty(int dx, int dy) const { return cell(dx, dy) == EMPTY; }
  bool off(int dx, int dy) const { return cell(dx, dy) == OFFBOARD; }
  int32_t libs(int dx, int dy) const { return libs_at(at(dx, dy)); }
  int32_t line(int dx, int dy) const { return MNQBD[at(dx, dy)]; }  // 0 off the board
  // The new stone stands alone with exactly n liberties.
  bool lone(int32_t n) const { return ASIZEI[ARMYAT[p]] == 1 && libs_at(p) == n; }
  bool all_empty(std::initializer_list<std::pair<int, int>> cells) const {
    for (const auto& [dx, dy] : cells)
      if (!empty(dx, dy)) return false;
    return true;
  }
};

// a: a black stone diagonally below. A white stone under the new one with
// an open side is a solid extension (90); on the second line a white hane
// at (1,0) that the loose ladder then catches makes it worthless.
int32_t shape_a(const shape_frame& f, int32_t v) {
  if (!f.black(-1, 1)) return v;
  if (f.libs(-1, 1) > 2 && f.white(0, 1) && f.libs(0, 0) > 2 &&
      f.all_empty({{-1, 2}, {0, 2}, {1, 2}, {1, 1}, {1, 0}}) && v < 91)
    v = 90;
  if (f.white(0, 1) && f.libs(0, 1) > 1 && f.line(0, 0) == 2 && f.line(0, -1) == 1 &&
      f.all_empty({{1, 0}, {2, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}})) {
    TrialMove t;
    if (t.play(WHITE, f.at(1, 0)) && ll(f.p, WHITE) == LADDER_CAPTURED) v = 0;
  }
  return v;
}

// b: a lone stone between two white stones. After white's hane at (1,0)
// and black's extension at (-1,0), three white stones that all escape
// leave the new stone lost.
int32_t shape_b(const shape_frame& f, int32_t v) {
  if (f.t > 3 || !f.lone(2) || !f.white(0, 1) || !f.white(0, -1) || !f.empty(1, 0)) return v;
  TrialMove t;
  if (!t.play(WHITE, f.at(1, 0)) || f.libs(1, 0) <= 1) return v;
  if (!t.play(BLACK, f.at(-1, 0)) || f.libs(-1, 0) == 0) return v;
  if (!f.white(0, 1) || !f.white(1, 0) || !f.white(0, -1)) return v;
  for (const auto& [dx, dy] : {std::pair{0, 1}, {1, 0}, {0, -1}})
    if (ll(f.at(dx, dy), BLACK) != LADDER_ESCAPES) return v;
  return 0;
}

// c: a black stone two below, a white stone at (1,1). When white's two
// stones at (1,0) and (0,1) leave both black stones caught, the new stone
// keeps only what the lower stone lacks in safety.
int32_t shape_c(const shape_frame& f, int32_t v) {
  if (!f.black(0, 2)) return v;
  const int32_t s = AVSBD[f.at(0, 2)];
  if (s == 0 || !f.white(1, 1) || !f.empty(0, 1) || !f.empty(1, 0) || f.libs(0, 0) != 3 ||
      f.libs(0, 2) > 3)
    return v;
  TrialMove t;
  if (!t.play(WHITE, f.at(1, 0)) || f.libs(1, 0) <= 1) return v;
  if (!t.play(WHITE, f.at(0, 1)) || f.libs(0, 1) <= 1) return v;
  if (ll(f.p, WHITE) == LADDER_CAPTURED && ll(f.at(0, 2), WHITE) == LADDER_CAPTURED) v = v * (100 - s) / 100;
  return v;
}

// d: a lone first-line stone under a white stone. White's hane at (1,0),
// black's extension at (-1,0): two white stones that escape leave it lost.
int32_t shape_d(const shape_frame& f, int32_t v) {
  if (!f.off(0, -1) || !f.lone(2) || !f.white(0, 1) || !f.empty(1, 0)) return v;
  TrialMove t;
  if (!t.play(WHITE, f.at(1, 0)) || f.libs(1, 0) <= 1) return v;
  if (!t.play(BLACK, f.at(-1, 0)) || f.libs(-1, 0) == 0) return v;
  if (f.white(0, 1) && f.white(1, 0) && ll(f.at(0, 1), BLACK) == LADDER_ESCAPES &&
      ll(f.at(1, 0), BLACK) == LADDER_ESCAPES)
    v = 0;
  return v;
}

// e: a first-line army of two liberties under a white stone. After white's
// hane at (1,0) and black's extension, a black army that escapes while the
// hane stone is caught is safe (marked on ESH); else a black stone at (1,1)
// against two white stones of two liberties each makes it safe.
int32_t shape_e(const shape_frame& f, int32_t v) {
  if (!f.off(0, -1) || !f.white(0, 1) || f.libs(0, 0) != 2 || !f.empty(1, 0)) return v;
  TrialMove t;
  if (!t.play(WHITE, f.at(1, 0)) || f.libs(1, 0) <= 1) return v;
  list_army_libs(f.p);
  if (lib_count != 1) return v;
  if (!t.play(BLACK, lib_list[1]) || f.libs(0, 0) == 0) return v;
  if (!f.white(0, 1) || !f.white(1, 0) || ll(f.p, WHITE) != LADDER_ESCAPES) return v;
  if (ll(f.at(1, 0), BLACK) == LADDER_CAPTURED) {
    ESH[f.p] = 1;
    ESH[f.at(1, 0)] = 2;
    if (const int32_t q = f.at(-1, 0); q != 0) ESH[q] = 3;
    return 100;
  }
  if (f.libs(1, 0) == 2 && f.libs(0, 1) == 2 && f.empty(1, 1) && t.play(BLACK, f.at(1, 1)) &&
      f.libs(1, 1) > 1)
    v = 100;
  return v;
}

// f: the same first-line army: when a white stone on either of its two
// liberties would be in atari at once, it is safe.
int32_t shape_f(const shape_frame& f, int32_t v) {
  if (!f.off(0, -1) || !f.white(0, 1) || f.libs(0, 0) != 2 || !f.empty(1, 0)) return v;
  const liberty_copy libs(f.p);
  if (libs.count != 2) return v;
  for (int32_t i = 0; i < 2; ++i) {
    TrialMove t;
    if (!t.play(WHITE, libs.point[i]) || libs_at(libs.point[i]) > 1) return v;
  }
  return 100;
}

// g: a lone stone with a white stone diagonally below: on the second line
// it is worth 90 beside a second-line black stone, otherwise nothing.
int32_t shape_g(const shape_frame& f, int32_t v) {
  if (!f.white(-1, 1) || !f.lone(4) || f.line(0, 0) <= 1 || f.line(-1, 1) <= 2 ||
      !f.all_empty({{1, 1}, {-1, -1}, {1, -1}}))
    return v;
  const bool partner = (f.black(-2, 0) && f.line(-2, 0) == 2) || (f.black(0, 2) && f.line(0, 2) == 2);
  return f.line(0, 0) == 2 && partner ? 90 : 0;
}

// h: a lone second-line stone with a white stone a knight's move away and no
// black support on that side: 40.
int32_t shape_h(const shape_frame& f, int32_t v) {
  if (f.line(0, 0) != 2 || !f.lone(4) || !f.white(-2, 1) ||
      !f.all_empty({{1, 1}, {-1, -1}, {1, -1}, {-1, 1}}) || f.black(-2, 0) || f.black(-2, -1))
    return v;
  return 40;
}

// i: a lone first-line stone with the third line two rows in: 90 unless
// white holds that row.
int32_t shape_i(const shape_frame& f, int32_t v) {
  if (f.line(0, 0) != 1 || f.line(0, 2) != 3 || !f.lone(3) || !f.empty(-1, 1) || !f.empty(1, 1)) return v;
  const int w = f.white(1, 2) + f.white(0, 2) + f.white(-1, 2);
  if (w < 2 && (!f.white(0, 2) || (!f.black(-1, 2) && !f.black(1, 2)))) v = 90;
  return v;
}

// j: a lone first-line stone facing a strong white stone two rows in, with
// a safe black stone beside that: the stone is pointless.
int32_t shape_j(const shape_frame& f, int32_t v) {
  if (!f.off(0, -1) || !f.black(-1, 2) || AVSBD[f.at(-1, 2)] <= 30 || !f.lone(3) || !f.white(0, 2) ||
      f.libs(0, 2) <= 2 || !f.empty(-1, 1) || !f.empty(1, 1))
    return v;
  return 0;
}

}  // namespace

int32_t new_stone_safety(int32_t p) {
  if (!on_board(p) || BD[p] != EMPTY) return 0;
  if (CSB[p]) return 100;
  int32_t most = 0;
  bool touches_black = false;
  for_each_neighbour(p, [&](int32_t n) {
    if (BD[n] != BLACK) return;
    touches_black = true;
    most = std::max(most, libs_at(n));
  });
  int32_t value = 0;
  {
    TrialMove stone;
    if (!stone.play(BLACK, p)) return 0;
    const int32_t a = libs_at(p);
    value = liberty_value(a, most, touches_black);
    if (value < 100 && a > 1) value = escape_value(p, value);
    if (a > 1)
      for (int t = 0; t < 8; ++t) {
        const shape_frame f{p, t};
        for (int32_t (*test)(const shape_frame&, int32_t) :
             {shape_a, shape_b, shape_c, shape_d, shape_e, shape_f, shape_g, shape_h, shape_i, shape_j})
          value = test(f, value);
      }
  }
  return AVSBD[p] * value / 100;
}
