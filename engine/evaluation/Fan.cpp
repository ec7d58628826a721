// Connection fans: the fan store, the fan driver, the reading-free fan, the
// cut-point and shape-flag boards and the shared chance functions.
#include "Fan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Armies.h"
#include "boards.h"
#include "evalboards.h"
#include "Ladder.h"
#include "Loselad.h"
#include "Misc.h"
#include "Newfan.h"
#include "Newpoke.h"
#include "options.h"
#include "run_state.h"
#include "sinks.h"
#include "tacl.h"
#include "trial.h"
#include "window.h"

// Keeps, for each colour and on-board point, a 7x7 window of link strengths 0..100 to the points
// around it, and turns those windows into whole-board influence boards. layout_fans has to place
// the windows first; storefanall then clears them, tries stones on empty points and has newfan or
// simple_fan fill them. The stamping functions and quickfansaf later read the same windows back
// and add, cap or weigh them by stone safety. The driver hands its state to the fans through the
// variables below, and the chance functions estimate single links by trial moves and ladders.
int32_t fan_offset[3][BOARD_CELLS];
int32_t fan_extent = 0;
// Set by storefanall just before a fan runs. simple_fan takes its colour from BD at this point, so
// the stone, real or tried, must already be on the board.
int32_t fan_origin = 0;
uint8_t fan_colour = 1;
uint8_t fan_enemy = 2;
// Read by diagonal_link_chance: for a real stone, a shared enemy stone with UDDBD 1 settles the
// link without any ladder reading.
int32_t fan_of_real_stone = 0;
// While this is set, diagonal_link_chance ignores DSPBD and starts from a base chance of 100.
int32_t fan_of_trial_stone = 0;
// At 0 simple_fan stops after the (2, 1) links and never tries those three columns away.
int32_t use_full_fan = 1;
int32_t use_fanadjust = 0;
int32_t quickfansaf_alternative = 0;

namespace {

// 1 when an army of colour `enemy` next to the army at stone is in atari.
bool army_touches_atari(int32_t stone, int32_t enemy) {
  for (int32_t s = ARMYAT[stone]; s != 0; s = NEXTM[s])
    if (any_neighbour(s, [enemy](int32_t q) { return BD[q] == enemy && libs_at(q) == 1; })) return true;
  return false;
}

// First line of the board for a point: MNQBD 1.
inline bool first_line(int32_t q) { return q != 0 && MNQBD[q] == 1; }

}  // namespace

uint8_t& fan_cell(int32_t c, int32_t from, int32_t to) {
#if ENGINE_EXPENSIVE_CHECKS
  // The index is plain arithmetic, so a target outside the window lands in another window. On
  // 19x19, dx = 4 in colour 1's window is the same slot as dx = -3 in colour 2's, which starts 7
  // further on.
  const int dx = to % stride - from % stride, dy = to / stride - from / stride;
  engine_assert(c >= 1 && c <= 2 && on_board(from) && on_board(to) && dx >= -3 && dx <= 3 &&
                    dy >= -3 && dy <= 3,
                "Fan", __LINE__);
#endif
  return fan_buffer[fan_offset[c][from] + to];
}

// Both directions are written because readers start from the window of either stone; with one
// missing, a stamp from b would not reach a.
void link_fan(int32_t c, int32_t a, int32_t b, int32_t v) {
  fan_cell(c, a, b) = static_cast<uint8_t>(v);
  fan_cell(c, b, a) = static_cast<uint8_t>(v);
}

// ---- Layout -----------------------------------------------------------------

void layout_fans() {
  // The buffer is allocated once and kept when the board size changes. Values from an earlier
  // layout stay in it until clear_fan_buffer runs.
  if (fan_buffer == nullptr) fan_buffer = static_cast<uint8_t*>(fan_buffer_calloc(FAN_BUFFER_SIZE, 1));
  // Points skipped below keep offset 0, so they must not be passed to fan_cell as the starting
  // point.
  std::memset(fan_offset, 0, sizeof fan_offset);
  const int32_t n = boardsize;
  // With rows n + 1 slots wide, the first window's lowest index is k - 3(n + 1) - 3, which is 0:
  // on 19x19, 63 - 60 - 3.
  int32_t k = n == 19 ? 63 : 3 * n + 6;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] == OFFBOARD || !on_board(p)) continue;
    if (n == 19) {
      // On 19x19 the two colours share rows: a row of 20 slots holds two strips of 7, the second
      // starting 7 slots on. Seven rows make 140 slots per point, and 361 points end at 63 + 361 x
      // 140 = 50603, below the limit asserted at the end.
      fan_offset[1][p] = k - p;
      fan_offset[2][p] = k - p + 7;
      k += 140;
    } else {
      // Other sizes give colour 2 its own seven rows after colour 1's. On 9x9 a row has 10 slots,
      // too few for two strips of 7, so a point takes 14 x 10 = 140.
      fan_offset[1][p] = k - p;
      fan_offset[2][p] = k + 7 * (n + 1) - p;
      k += 14 * (n + 1);
    }
  }
  fan_extent = k;
  engine_assert(k < 50730, "Fan", __LINE__);
}

void clear_fan_buffer() {
  if (fan_buffer == nullptr) return;
  // The wipe includes index end itself, so end is held to the last valid index of the buffer.
  const int32_t end = fan_extent < FAN_BUFFER_SIZE ? fan_extent : FAN_BUFFER_SIZE - 1;
  std::memset(fan_buffer, 0, static_cast<size_t>(end) + 1);
}

// ---- storefanall --------------------------------------------------------------

void storefanall() {
  if (fan_buffer == nullptr) return;
  clear_fan_buffer();
  std::memset(BDEADF, 0, sizeof BDEADF);
  std::memset(WDEADF, 0, sizeof WDEADF);
  std::memset(BLH, 0, sizeof BLH);
  std::memset(WLH, 0, sizeof WLH);
  // The flags describe the bare position, so they are made before any stone is tried;
  // diagonal_link_chance reads OSJKN from them while fans are computed.
  make_shape_flags();
  // Every fan below is read from this position with trial stones on it:
  // the same ladder comes up again and again.
  const LadderMemoScope ladder_memo;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] == OFFBOARD) continue;
    engine_yield_point();
    for (int32_t c = 1; c <= 2; ++c) {
      const int32_t influence = influence_pair[c - 1][p];
      uint8_t* libs_board = liberty_after_pair[c - 1];
      const bool occupied = BD[p] != EMPTY;
      // Scoped to one colour's pass, so the tried stone is gone before the other colour or the
      // next point is looked at.
      TrialMove trial;  // the stone tried on an empty point
      if (influence != 0) {
        fan_of_trial_stone = 0;
        if (occupied) {
          fan_of_real_stone = 1;
        } else {
          // An illegal move leaves this colour without a liberty count and without a fan from this
          // point.
          if (!trial.play(c, p)) continue;
          fan_of_trial_stone = 1;
          libs_board[p] = static_cast<uint8_t>(libs_at(p) & 0xff);
        }
        // An occupied point comes through here for both colours, but only the stone's own colour
        // gets a fan.
        if (BD[p] == c && libs_at(p) >= 1) {
          fan_origin = p;
          fan_colour = static_cast<uint8_t>(c);
          fan_enemy = static_cast<uint8_t>(3 - c);
          if (play_level > 30)
            newfan();
          else
            simple_fan();
          fan_of_real_stone = 0;
        }
      } else if (!occupied) {
        // Without influence no fan is worked out, yet the liberty count after a play here is still
        // recorded.
        if (!trial.play(c, p)) continue;
        libs_board[p] = static_cast<uint8_t>(libs_at(p) & 0xff);
      }
    }
  }
  // Has to wait until all windows are filled, because it compares the reach of different stones.
  if (use_fanadjust) fan_adjust();
}

// ---- simple_fan -----------------------------------------------------------------

void simple_fan() {
  const int32_t o = fan_origin;
  const int32_t c = BD[o];
  if (c != BLACK && c != WHITE) return;
  const int32_t e = 3 - c;
  const int32_t libs = libs_at(o);
  // A stone reaches its own point in full; with fewer than two liberties this is the only entry it
  // writes.
  fan_cell(c, o, o) = 100;
  if (libs < 2) return;
  // Eight orientations cover rotations and mirror images. Shapes that look the same when mirrored
  // are tested only for the first four, the others for all eight.
  for (int t = 0; t < 8; ++t) {
    const bool rotation = t < 4;
    auto P = [&](int dx, int dy) { return window_point(o, t, dx, dy); };
    auto C = [&](int dx, int dy) { return window_cell(o, t, dx, dy); };
    const int n10 = C(1, 0);
    if (rotation && n10 == c) link_fan(c, o, P(1, 0), 100);
    const bool blocked = n10 == e || n10 == OFFBOARD;
    // A diagonal pair with no own stone on either shared point. Two empty shared points link at
    // once; with one empty, the three points around that side must hold no enemy; with none empty
    // there is no link.
    if (rotation && C(1, 1) == c && n10 != c && C(0, 1) != c) {
      const bool e10 = n10 == EMPTY, e01 = C(0, 1) == EMPTY;
      bool link = false;
      if (e10 && e01)
        link = true;
      else if (e10)
        link = C(2, 0) != e && C(1, -1) != e && C(2, -1) != e;
      else if (e01)
        link = C(-1, 1) != e && C(0, 2) != e && C(-1, 2) != e;
      if (link) link_fan(c, o, P(1, 1), 100);
    }
    if (blocked) continue;
    // A one-point jump needs more than two liberties at both ends and the points on either side of
    // the gap empty.
    if (rotation && C(2, 0) == c && n10 == EMPTY && C(1, 1) == EMPTY && C(1, -1) == EMPTY &&
        libs > 2 && libs_at(P(2, 0)) > 2)
      link_fan(c, o, P(2, 0), 100);
    if (C(2, 1) == c && n10 == EMPTY && C(1, 1) == EMPTY && C(0, 1) != e && C(2, 0) != e &&
        libs_at(P(2, 1)) > 2)
      link_fan(c, o, P(2, 1), 100);
    if (!use_full_fan) continue;
    auto clear_or_off = [&](int dx, int dy) {
      // Board edge counts as clear here, so a two-point jump along the first line can still link.
      const int v = C(dx, dy);
      return v == EMPTY || v == OFFBOARD;
    };
    if (C(3, 0) == c && n10 == EMPTY && C(2, 0) == EMPTY && clear_or_off(1, 1) &&
        clear_or_off(2, 1) && clear_or_off(1, -1) && clear_or_off(2, -1) && libs_at(P(3, 0)) > 2)
      link_fan(c, o, P(3, 0), 100);
    // The long (3, 1) link needs its four inner points empty and no enemy at (0, 1) or (3, 0). The
    // four outer flank points are checked too, unless (1, 0) or (2, 1) lies on the first line.
    if (C(3, 1) == c && n10 == EMPTY && C(1, 1) == EMPTY && C(2, 0) == EMPTY &&
        C(2, 1) == EMPTY && C(0, 1) != e && C(3, 0) != e && libs_at(P(3, 1)) > 2 &&
        (first_line(P(1, 0)) || first_line(P(2, 1)) ||
         (C(1, -1) != e && C(2, -1) != e && C(1, 2) != e && C(2, 2) != e)))
      link_fan(c, o, P(3, 1), 100);
  }
}

// ---- Shape flags -----------------------------------------------------------------

namespace {

struct Offset {
  int dx, dy;
};

// An off-board cell does not equal EMPTY, so a pattern that demands empty points cannot hang over
// the edge.
template <size_t N>
bool all_are(int32_t p, int t, const Offset (&cells)[N], int value) {
  for (const Offset& d : cells)
    if (window_cell(p, t, d.dx, d.dy) != value) return false;
  return true;
}

template <size_t N>
bool none_is(int32_t p, int t, const Offset (&cells)[N], int value) {
  for (const Offset& d : cells)
    if (window_cell(p, t, d.dx, d.dy) == value) return false;
  return true;
}

// Marks may fall off the board even when the pattern fits; window_point gives 0 for those and they
// are skipped.
template <size_t N>
void mark_cells(uint8_t* board, int32_t p, int t, const Offset (&cells)[N]) {
  for (const Offset& d : cells) {
    const int32_t q = window_point(p, t, d.dx, d.dy);
    if (q != 0) board[q] = 1;
  }
}

inline bool lone_four_liberty_black(int32_t p) {
  return BD[p] == BLACK && ASIZEI[ARMYAT[p]] == 1 && libs_at(p) == 4;
}

// Flags an empty point above the first line, and two points beside it, when exactly three of its
// diagonals are black stones of three different armies.
void mark_osjdsp() {
  std::memset(OSJDSP, 0, sizeof OSJDSP);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || BD[p] != EMPTY || MNQBD[p] <= 1) continue;
    // Diagonals in nb_offsets order: S+1, -S+1, -S-1, S-1.
    int32_t stones[4];
    int count = 0;
    int missing = -1;
    for (int i = 0; i < 4; ++i) {
      const int32_t q = p + nb_offsets[4 + i];
      if (BD[q] == BLACK)
        stones[count++] = q;
      else
        missing = i;
    }
    // With exactly three black diagonals, missing was set once and names the fourth; with fewer it
    // would only hold the last one seen.
    if (count != 3) continue;
    if (ARMYAT[stones[0]] == ARMYAT[stones[1]] || ARMYAT[stones[0]] == ARMYAT[stones[2]] ||
        ARMYAT[stones[1]] == ARMYAT[stones[2]])
      continue;
    // The corner stands opposite the missing diagonal.
    const int32_t corner = p - nb_offsets[4 + missing];
    const int cx = corner % stride - p % stride, cy = corner / stride - p / stride;
    const int32_t link_a = p + cx;           // beside the corner in P's row
    const int32_t link_b = p + cy * stride;  // beside the corner in P's column
    bool ok = BD[link_a] == EMPTY && BD[link_b] == EMPTY;
    for (int i = 0; i < 3 && ok; ++i)
      if (TDDBD[stones[i]] == 1) ok = false;
    if (!ok) return;  // the scan ends at the first candidate that fails
    OSJDSP[p] = 1;
    OSJDSP[link_a] = 1;
    OSJDSP[link_b] = 1;
  }
}

// Black stones three points away along two perpendicular lines, with a white stone near the far
// corner of the square they span. The pattern is symmetric about its diagonal, so four
// orientations are enough.
void mark_tsjdsp() {
  std::memset(TSJDSP, 0, sizeof TSJDSP);
  static const Offset black[] = {{3, 0}, {0, 3}};
  static const Offset empty[] = {{1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {0, 1},
                                 {1, 0}, {2, 0}, {-1, 2}, {-1, 1}, {1, -1}, {2, -1}};
  static const Offset marks[] = {{1, 0}, {2, 0}, {0, 1}, {0, 2}};
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || !lone_four_liberty_black(p)) continue;
    for (int t = 0; t < 4; ++t) {
      if (!all_are(p, t, black, BLACK)) continue;
      const bool white = window_cell(p, t, 2, 2) == WHITE || window_cell(p, t, 3, 2) == WHITE ||
                         window_cell(p, t, 2, 3) == WHITE;
      if (white && all_are(p, t, empty, EMPTY)) mark_cells(TSJDSP, p, t, marks);
    }
  }
}

// Three black stones around a white one at (1, 0). The black stones at p and (2, 1) each need two
// liberties or more, and the white stone must not have UDDBD 1.
void mark_osjkn() {
  std::memset(OSJKN, 0, sizeof OSJKN);
  static const Offset empty[] = {{0, 1}, {1, 1}, {1, 2}};
  static const Offset marks[] = {{0, 1}, {1, 1}, {1, 2}, {-1, 1}};
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || BD[p] != BLACK || libs_at(p) <= 1) continue;
    for (int t = 0; t < 8; ++t) {
      if (window_cell(p, t, 0, 2) != BLACK || window_cell(p, t, 2, 1) != BLACK) continue;
      if (libs_at(window_point(p, t, 2, 1)) <= 1) continue;
      const int32_t w = window_point(p, t, 1, 0);
      if (BD[w] != WHITE || UDDBD[w] == 1) continue;
      if (all_are(p, t, empty, EMPTY)) mark_cells(OSJKN, p, t, marks);
    }
  }
}

// The pattern has no mirror symmetry, so all eight orientations are tried. The white stone at (3,
// 2) is required: without it nothing is marked.
void mark_tsjkn() {
  std::memset(TSJKN, 0, sizeof TSJKN);
  static const Offset black[] = {{1, 2}, {3, 0}};
  static const Offset empty[] = {{0, 1}, {0, 2}, {1, 1}, {2, 1}, {1, 0}, {2, 0},
                                 {1, -1}, {2, -1}, {0, -1}, {2, 2}, {3, 1}};
  static const Offset marks[] = {{1, 1}, {1, 0}, {0, 1}, {2, 0}};
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || BD[p] != BLACK) continue;
    for (int t = 0; t < 8; ++t) {
      if (all_are(p, t, black, BLACK) && window_cell(p, t, 3, 2) == WHITE &&
          all_are(p, t, empty, EMPTY))
        mark_cells(TSJKN, p, t, marks);
    }
  }
}

// A lone black stone with a white one on its diagonal at (1, 1) and black help on both sides of
// it.
void mark_shdsp() {
  std::memset(SHDSP, 0, sizeof SHDSP);
  static const Offset empty[] = {{1, -1}, {-1, 1}, {0, 2},  {2, 0},  {-2, 1},
                                 {1, -2}, {-1, -1}, {-2, 2}, {2, -2}};
  static const Offset marks[] = {{1, 0}, {0, 1}};
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || !lone_four_liberty_black(p)) continue;
    for (int t = 0; t < 8; ++t) {
      auto C = [&](int dx, int dy) { return window_cell(p, t, dx, dy); };
      if (C(1, 1) != WHITE || !all_are(p, t, empty, EMPTY)) continue;
      // On each side the help may stand at the near or the far point. Both near at once is
      // rejected below, and so is a white stone on either near point.
      if (C(3, -1) != BLACK && C(2, -1) != BLACK) continue;
      if (C(-1, 3) != BLACK && C(-1, 2) != BLACK) continue;
      if (C(2, -1) == BLACK && C(-1, 2) == BLACK) continue;
      if (C(2, -1) == WHITE || C(-1, 2) == WHITE) continue;
      mark_cells(SHDSP, p, t, marks);
    }
  }
}

}  // namespace

void make_shape_flags() {
  mark_osjdsp();
  mark_tsjdsp();
  mark_osjkn();
  mark_tsjkn();
  mark_shdsp();
}

// ---- Cut points ------------------------------------------------------------------

namespace {

// The cut test at P with surrounding colour w; the open side is direction d.
bool cut_works(int32_t p, int32_t w, int32_t d) {
  // The cutter's colour; w owns the three stones around p.
  const int32_t x = 3 - w;
  const int32_t perp = (d == stride || d == -stride) ? 1 : stride;
  const int32_t back = p - d;
  const int32_t a1 = ARMYAT[back], a2 = ARMYAT[p + perp], a3 = ARMYAT[p - perp];
  // All three armies must be distinct, otherwise two of the sides are already joined elsewhere and
  // the cut would not separate them.
  if (a1 == a2 || a1 == a3 || a2 == a3) return false;
  const int32_t b1 = back - perp, b2 = back + perp;
  // An empty p is cut by playing on it. A cutting stone already there in atari extends to the open
  // side instead, or to the army's last liberty when that side is occupied.
  int32_t cut_at = p;
  if (BD[p] != EMPTY) {
    cut_at = p + d;
    if (BD[cut_at] != EMPTY) {
      list_army_libs(cut_at);
      cut_at = lib_count >= 1 ? lib_list[1] : 0;
    }
  }
  TrialMove cut;
  if (!cut.play(x, cut_at)) return false;
  bool marked = false;
  // Result 1 is read as captured: if w moves first and takes the cutting stone, the cut fails and
  // no diagonal is examined.
  if (loose_ladder(p, w) != 1) {
    const bool occ1 = BD[b1] != EMPTY, occ2 = BD[b2] != EMPTY;
    if (occ1 || occ2) {
      if (BD[b1] == x && BD[b2] == x) {
        // Two cutter stones on the back diagonals hold the cut unless both are lost even with the
        // cutter to move.
        marked = !(lookahead(b1, x) == 1 && lookahead(b2, x) == 1);
      } else {
        const int32_t b = occ2 ? b2 : b1;
        const int32_t other = b == b2 ? b1 : b2;
        // b is b2 when occupied, otherwise b1. The cut is refuted only if w, moving first, takes b
        // and also the other diagonal, where an empty point is first given to the cutter.
        if (lookahead(b, x) != 1) {
          bool refuted = false;
          if (lookahead(b, w) == 1) {
            if (BD[other] == EMPTY) {
              TrialMove t;
              if (t.play(x, other)) refuted = lookahead(other, w) == 1;
            } else {
              refuted = lookahead(other, w) == 1;
            }
          }
          marked = !refuted;
        }
      }
    } else {
      bool captured = false;
      // With both diagonals empty, w tries each in turn and the cutter answers on the other. One
      // order in which the answering stone is captured is enough to defeat the cut.
      const int32_t order[2][2] = {{b2, b1}, {b1, b2}};
      for (int i = 0; i < 2 && !captured; ++i) {
        TrialMove t;
        if (!t.play(w, order[i][0])) continue;
        if (libs_at(order[i][0]) >= 1 && t.play(x, order[i][1])) captured = lookahead(order[i][1], w) == 1;
      }
      marked = !captured;
    }
  }
  // The trial is taken back before DSPBD is written; a1, the army behind p, was read before the
  // cut was played.
  cut.undo();
  if (marked) DSPBD[p] = a1;
  return marked;
}

}  // namespace

void mark_cut_points() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    DSPBD[p] = 0;
    if (!on_board(p) || MNQBD[p] <= 1) continue;
    const int32_t v = BD[p];
    if (v == BLACK || v == WHITE) {
      // Only a stone in atari with three enemy neighbours qualifies; the fourth neighbour then
      // gives the open direction.
      if (libs_at(p) != 1) continue;
      const int32_t w = 3 - v;
      int count = 0;
      int32_t open = 0;
      for_each_neighbour(p, [&](int32_t q) {
        if (BD[q] == w)
          ++count;
        else
          open = q - p;
      });
      if (count == 3) cut_works(p, w, open);
    } else if (v == EMPTY) {
      int counts[3] = {0, 0, 0};
      const bool open_point = any_neighbour(p, [&](int32_t q) {
        const int n = BD[q];
        if (n == EMPTY) return true;
        if (n == BLACK || n == WHITE) ++counts[n];
        return false;
      });
      // An empty point qualifies only when no neighbour is empty, so the fourth side is a stone of
      // the other colour. With counts of 3 black and 1 white, the cut of black is tested, opening
      // toward the white stone.
      if (open_point) continue;
      for (int w = 1; w <= 2; ++w) {
        if (counts[w] != 3) continue;
        int32_t open = 0;
        for_each_neighbour(p, [&](int32_t q) {
          if (BD[q] != w) open = q - p;
        });
        cut_works(p, w, open);
      }
    }
  }
}

// ---- Chance functions ---------------------------------------------------------------

int32_t fan_ladder_status(int32_t seed, int32_t whonext) {
  // Result 1 means captured. Before the general reading, a lone second-line stone with two
  // liberties and the move gets a special check near the edge.
  const int32_t c = BD[seed];
  bool edge_pair = false;
  if ((c == BLACK || c == WHITE) && MNQBD[seed] == 2 && ASIZEI[ARMYAT[seed]] == 1 &&
      libs_at(seed) == 2 && whonext == c) {
    atari_nearby = 0;  // the listing only ever raises it
    list_libs_flag_atari(seed);
    const int32_t l1 = lib_list[1], l2 = lib_list[2];
    const int q1 = MNQBD[l1], q2 = MNQBD[l2];
    if (!atari_nearby && q1 <= 2 && q2 <= 2) {
      // Both liberties on the first line do not settle anything yet; they only send a lookahead
      // result of 2 on to loose_ladder.
      if (q1 == 1 && q2 == 1) {
        edge_pair = true;
      } else if (q1 != q2) {
        const int32_t e = 3 - c;
        for (int t = 0; t < 8; ++t) {
          // Keeps the orientations that have the first line below the stone, so negative dy in the
          // shapes means toward the edge.
          if (!first_line(window_point(seed, t, 0, -1))) continue;
          auto C = [&](int dx, int dy) { return window_cell(seed, t, dx, dy); };
          auto L = [&](int dx, int dy) { return libs_at(window_point(seed, t, dx, dy)); };
          // Liberties are read only if the stone is an enemy one; 0 fails both bounds used in the
          // shapes.
          const int l11 = C(-1, 1) == e ? L(-1, 1) : 0;
          // Shape A.
          static const Offset no_own_a[] = {{1, -1},  {2, -1}, {-1, -1}, {-2, 0},
                                            {-2, -1}, {-2, 1}, {-3, -1}, {-3, 0}};
          // A wall of enemy stones over the stone, with no own stone along its escape path, counts
          // as captured without reading. The (-1, 1) stone needs four liberties, or three when
          // (-2, 0) is also enemy.
          if (C(1, 0) == e && C(2, 0) == e && L(2, 0) > 3 && C(0, 1) == e && C(-1, 1) == e &&
              (l11 >= 4 || (l11 == 3 && C(-2, 0) == e)) && none_is(seed, t, no_own_a, c))
            return 1;
          // Shape B.
          static const Offset no_own_b[] = {{1, -1},  {3, 0},   {3, -1},  {-1, -1}, {-2, 0},
                                            {-2, -1}, {-2, 1},  {-3, -1}, {-3, 0}};
          if (C(1, 0) == e && L(1, 0) > 1 && C(0, 1) == e && C(-1, 1) == e &&
              (l11 >= 4 || (l11 == 3 && C(-2, 0) == e)) && C(2, -1) == e && C(4, -1) == e &&
              none_is(seed, t, no_own_b, c))
            return 1;
        }
      }
    }
  }
  const int32_t r = lookahead(seed, whonext);
  if (edge_pair && r == 2) return loose_ladder(seed, whonext);
  return r;
}

// Percent chance that the cutting stone at k_point, of the colour opposite a, lives. More than two
// liberties give 100; at exactly two, t counts the signs of trouble and picks a table entry.
int32_t cut_survival_chance(int32_t k_point, int32_t a) {
  const int32_t k = 3 - a;
  if (BD[k_point] != k || (k != BLACK && k != WHITE)) {
    alert("Kawabunga! we should not get here!");
    engine_assert(0, "Fan", __LINE__);
    return 0;
  }
  const int32_t libs = libs_at(k_point);
  if (libs > 2) return 100;
  if (libs == 1) {
    // In atari the stone lives only if taking it makes a ko, and then the chance depends on the
    // colour.
    if (capture_makes_ko(k_point) == 1) return k == BLACK ? 25 : 75;
    return 0;
  }
  if (libs <= 0) return 0;
  int t = 0;
  // A neighbouring enemy army in atari gives the stone a way out, so t stays at 1 and its
  // liberties are not tried.
  if (army_touches_atari(k_point, a)) {
    t = 1;
  } else {
    list_army_libs(k_point);
    int32_t l1 = lib_list[1], l2 = lib_list[2];
    const int x1 = l1 % stride, y1 = l1 / stride, x2 = l2 % stride, y2 = l2 / stride;
    if ((x1 - x2 == 1 || x2 - x1 == 1) && (y1 - y2 == 1 || y2 - y1 == 1)) {
      // The shared point beside the leftmost liberty in its row first.
      int32_t left = x1 < x2 ? l1 : l2, right = left == l1 ? l2 : l1;
      // Row of one liberty, column of the other. With stride 20 and liberties 105 and 126, the two
      // points are 106 and 125.
      const int32_t beside_left = (left / stride) * stride + right % stride;
      const int32_t other = (right / stride) * stride + left % stride;
      int32_t shared = 0;
      if (BD[beside_left] == EMPTY)
        shared = beside_left;
      else if (BD[other] == EMPTY)
        shared = other;
      if (shared != 0) {
        bool lonely = true;
        for (int i = 0; i < 8; ++i) {
          const int32_t q = shared + nb_offsets[i];
          if (q != k_point && BD[q] == k) lonely = false;
        }
        // When the diagonal liberties share an empty point with no other friend around it, the
        // stone starts at 2.
        if (lonely) t = 2;
      }
    }
    const int32_t libs_now[2] = {l1, l2};
    for (int i = 0; i < 2; ++i) {
      // A stone that captures nothing and keeps at most one liberty ends
      // the try: no need to play it.
      const int32_t quiet = quiet_stone_libs(a, libs_now[i], 0, nullptr);
      if (quiet == 0 || quiet == 1) continue;
      TrialMove trial;
      if (!trial.play(a, libs_now[i])) continue;
      if (libs_at(libs_now[i]) > 1) {
        // One count if a's stone on this liberty keeps more than one liberty, another if the reply
        // on the other liberty still leaves at most two and no atari to take. Two liberties add up
        // to 4, so t reaches at most 6.
        ++t;
        if (trial.play(k, libs_now[1 - i]) && libs_at(k_point) <= 2 && !army_touches_atari(k_point, a)) ++t;
      }
    }
  }
  if (t > 10) {
    engine_assert(0, "Fan", __LINE__);
    return 0;
  }
  // Black and white cutters use different tables: t = 2 leaves a black stone 50 and a white one
  // 80.
  static const int32_t black_cutter[] = {100, 80, 50, 25, 10, 5, 2};
  static const int32_t white_cutter[] = {100, 90, 80, 60, 40, 20, 10, 5};
  if (k == BLACK) return t < 7 ? black_cutter[t] : 0;
  return t < 8 ? white_cutter[t] : 0;
}

// Percent chance that the diagonal stones s and t stay connected across shared points p1 and p2.
// Each return below settles one arrangement of those two points, cheapest tests first.
int32_t diagonal_link_chance(int32_t s, int32_t t, int32_t p1, int32_t p2) {
  const int32_t c = BD[s];
  if (c != BLACK && c != WHITE) return 0;
  const int32_t e = 3 - c;
  int32_t b = 100;
  // Every partial chance below is scaled by this base, which drops when either shared point was
  // marked as a cut.
  if (!fan_of_trial_stone && (DSPBD[p1] != 0 || DSPBD[p2] != 0)) b = c == BLACK ? 75 : 92;
  const int v1 = BD[p1], v2 = BD[p2];
  if (v1 == c || v2 == c) return 100;
  if (v1 == EMPTY && v2 == EMPTY) return b;
  if (v1 == e && v2 == e) {
    if (fan_of_real_stone && (UDDBD[p1] == 1 || UDDBD[p2] == 1)) return b;
    // With e to move, a result of 1 means the cutting stone is lost even when its side goes first,
    // so the link stands.
    const bool p1_dies_e = fan_ladder_status(p1, e) == 1;
    const bool p2_dies_e = p1_dies_e || fan_ladder_status(p2, e) == 1;
    if (p1_dies_e || p2_dies_e) return b;
    const bool p1_dies_c = fan_ladder_status(p1, c) == 1;
    const bool p2_dies_c = fan_ladder_status(p2, c) == 1;
    const bool s_dies = fan_ladder_status(s, e) == 1;
    const bool t_dies = s_dies || fan_ladder_status(t, e) == 1;
    // Both cutters fall if c moves first, and neither s nor t can be taken first: the link holds.
    if (p1_dies_c && p2_dies_c && !s_dies && !t_dies) return b;
    if (s_dies || t_dies) return 0;
    // One cutter can be captured, so the link depends on the other one dying. With b = 75 and a
    // survival chance of 80, this gives 75 x 20 / 100 = 15.
    if (p1_dies_c) return p2_dies_c ? b : b * (100 - cut_survival_chance(p2, c)) / 100;
    if (p2_dies_c) return b * (100 - cut_survival_chance(p1, c)) / 100;
    const int32_t l1 = libs_at(p1), l2 = libs_at(p2);
    const bool roomy = libs_at(s) >= 2 && libs_at(t) >= 2;
    // Neither cutter can be captured outright; some chance remains only when s and t have two
    // liberties each and the cutters are short of them.
    if (roomy && ((l1 == 1 && l2 == 2) || (l1 == 2 && l2 == 1)))
      return b * (c == BLACK ? 20 : 40) / 100;
    if (roomy && l1 == 2 && l2 == 2) return b * (c == BLACK ? 10 : 30) / 100;
    return 0;
  }
  if (v1 != e && v2 != e) return b;  // off-board shared points hold neither colour
  const int32_t kpt = v1 == e ? p1 : p2;
  const int32_t q = kpt == p1 ? p2 : p1;
  if (BD[q] != EMPTY) return 0;
  // The enemy stone already on a shared point is lost anyway, so filling the other point would not
  // cut.
  if (fan_ladder_status(kpt, e) == 1) return b;
  if (fan_ladder_status(s, e) == 1 || fan_ladder_status(t, e) == 1) return 0;
  int32_t chance = 0;
  const int32_t saved_ko_test = ladder_ko_test_all;
  // Plays the enemy cut on the empty shared point and asks who gets captured.
  TrialMove trial;
  if (trial.play(e, q)) {
    // Changed only for the ladders after the cut; the saved value is put back before the stone is
    // taken off.
    ladder_ko_test_all = 1;
    if (ko_point != -1) {
      chance = (push_damage_mode && e == WHITE) ? 100 : 0;
    } else if (libs_at(q) == 0) {
      chance = 100;
    } else if (fan_ladder_status(s, c) == 1 || fan_ladder_status(t, c) == 1) {
      chance = 0;
    } else if (fan_ladder_status(q, c) == 1) {
      chance = (OSJKN[q] && (OSJKN[s] || OSJKN[t])) ? 70 : 100;
    } else if (fan_ladder_status(kpt, c) == 1) {
      chance = 100;
    } else {
      // After the cut both shared points hold enemy stones, as cut_survival_chance requires. Both
      // must live for the cut to work: chances of 80 and 100 leave 20 for the link.
      chance = 100 - cut_survival_chance(p1, c) * cut_survival_chance(p2, c) / 100;
    }
    ladder_ko_test_all = saved_ko_test;
    trial.undo();
  }
  return chance * b / 100;
}

// Chance that a new stone of s's colour at d links to s; 0 if the move is illegal.
int32_t link_to_diagonal_chance(int32_t s, int32_t d) {
  const int32_t c = BD[s];
  if ((c != BLACK && c != WHITE) || legal_move(c, d) != MOVE_LEGAL) return 0;
  const int32_t step = (d / stride > s / stride) ? stride : -stride;
  // a lies in d's row and s's column, b the other way round. With stride 20, s = 105 and d = 126
  // give 125 and 106.
  const int32_t a = s + step, b = d - step;
  if (BD[a] == c || BD[b] == c || (BD[a] == EMPTY && BD[b] == EMPTY)) return 100;
  TrialMove trial;
  if (!trial.play(c, d)) return 0;
  return diagonal_link_chance(s, d, a, b);
}

void trace_connection_chance(int32_t from, int32_t to, int32_t chance, const char* reason,
                             const char* file, int32_t line) {
  if (from != cursor_point && to != cursor_point) return;
  trace_point(file, line);
  char a[8], b[8];
  std::snprintf(a, sizeof a, "%s", point_name(from));
  std::snprintf(b, sizeof b, "%s", point_name(to));
  debug_printf("Chances of connecting from %s to %s = %d (%s) [file %s line %d]\n", a, b, chance,
               reason, file, line);
}

// ---- fan_adjust -----------------------------------------------------------------------

void fan_adjust() {
  std::memset(BFBD, 0, sizeof BFBD);
  std::memset(WFBD, 0, sizeof WFBD);
  std::memset(sole_fan_stone, 0, sizeof sole_fan_stone);
  for (int32_t s = first_point; s <= last_point; ++s) {
    const int32_t c = BD[s];
    if ((c != BLACK && c != WHITE) || !on_board(s)) continue;
    uint8_t* board = fan_board_pair[c - 1];
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const int32_t t = window_point(s, 0, dx, dy);
        if (t == 0) continue;
        const int32_t f = fan_cell(c, s, t);
        if (f == 0) continue;
        const int32_t before = board[t];
        const int32_t v = before + f;
        // The sum is formed as an int and capped before the cast, since a byte would wrap above
        // 255.
        board[t] = static_cast<uint8_t>(v > 100 ? 100 : v);
        // The first stone to reach t is remembered; a second one resets the entry to 0, so what
        // remains is reached by a single stone.
        sole_fan_stone[c - 1][t] = before == 0 ? s : 0;
      }
  }
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || BD[p] != EMPTY) continue;
    const int32_t s = sole_fan_stone[0][p];
    if (s == 0 || BD[s] != BLACK) continue;
    bool pass = true;
    for (int i = 0; i < 8 && pass; ++i) {
      // The reach is kept if its stone is adjacent, or if a neighbouring point belongs to another
      // single stone. Otherwise this entry of the black fan is cleared, while BFBD keeps the sums
      // made before the trim.
      const int32_t q = p + nb_offsets[i];
      const int32_t other = sole_fan_stone[0][q];
      if (q == s || (other != 0 && other != s)) pass = false;
    }
    if (pass) fan_cell(BLACK, s, p) = 0;
  }
}

// ---- Influence ---------------------------------------------------------------------

namespace {

// 7x7 templates, row by row.
constexpr uint8_t distance_template[49] = {
    0, 0, 1, 1, 1, 0, 0,  //
    0, 1, 2, 2, 2, 1, 0,  //
    1, 2, 3, 3, 3, 2, 1,  //
    1, 2, 3, 4, 3, 2, 1,  //
    1, 2, 3, 3, 3, 2, 1,  //
    0, 1, 2, 2, 2, 1, 0,  //
    0, 0, 1, 1, 1, 0, 0};

// Calls f(t) for every board point of the (2h+1)-square around stone s.
template <typename F>
void for_window(int32_t s, int32_t h, F&& f) {
  for_square(col_of(s), row_of(s), h, [&](int32_t t, int32_t, int32_t) { f(t); });
}

// Adds the stone's stored window into its colour's board, limited to 100: 60 and 70 give 100. Half
// widths 3, 2 and 1 cover 7x7, 5x5 and 3x3.
void stamp_fan_window(int32_t stone, int32_t colour, int32_t half) {
  if (colour != BLACK && colour != WHITE) return;
  uint8_t* board = fan_board_pair[colour - 1];
  for_window(stone, half, [&](int32_t t) {
    const int32_t v = board[t] + fan_cell(colour, stone, t);
    board[t] = static_cast<uint8_t>(v > 100 ? 100 : v);
  });
}

inline bool is_stone(int32_t p) { return on_board(p) && (BD[p] == BLACK || BD[p] == WHITE); }

}  // namespace

// Keeps the highest template value from any stone of the colour: 4 on the stone, 3 next to it
// including diagonals, falling to 0 at the window's corners.
void make_distance_boards() {
  std::memset(BDIST, 0, sizeof BDIST);
  std::memset(WDIST, 0, sizeof WDIST);
  for (int32_t s = first_point; s <= last_point; ++s) {
    if (!is_stone(s)) continue;
    uint8_t* board = distance_pair[BD[s] - 1];
    for_square(col_of(s), row_of(s), 3, [&](int32_t t, int32_t dx, int32_t dy) {
      const int32_t v = template7(distance_template, dx, dy);
      if (v > board[t]) board[t] = static_cast<uint8_t>(v);
    });
  }
}

void stamp_fan(int32_t stone, int32_t colour) { stamp_fan_window(stone, colour, 3); }
void stamp_fan5(int32_t stone, int32_t colour) { stamp_fan_window(stone, colour, 2); }
void stamp_fan3(int32_t stone, int32_t colour) { stamp_fan_window(stone, colour, 1); }

void make_fan_boards() {
  std::memset(BFBD, 0, sizeof BFBD);
  std::memset(WFBD, 0, sizeof WFBD);
  if (fan_buffer == nullptr) return;
  for (int32_t s = first_point; s <= last_point; ++s)
    if (is_stone(s)) stamp_fan(s, BD[s]);
}

// Stones with TDDBD 2 spread a 5x5 fan. The others cover just their own point and are noted in
// FFMBD, which add_weak_white_fans reads later.
void make_ladder_fan_boards() {
  std::memset(BFBD, 0, sizeof BFBD);
  std::memset(WFBD, 0, sizeof WFBD);
  std::memset(FFMBD, 0, sizeof FFMBD);
  if (fan_buffer == nullptr) return;
  for (int32_t s = first_point; s <= last_point; ++s) {
    if (!is_stone(s)) continue;
    if (TDDBD[s] == 2) {
      stamp_fan5(s, BD[s]);
    } else {
      FFMBD[s] = 1;
      fan_board_pair[BD[s] - 1][s] = 100;
    }
  }
}

// Must follow make_ladder_fan_boards, because it relies on FFMBD and adds to the WFBD left by it.
void add_weak_white_fans() {
  if (fan_buffer == nullptr) return;
  for (int32_t s = first_point; s <= last_point; ++s)
    if (is_stone(s) && BD[s] == WHITE && FFMBD[s] == 1) stamp_fan3(s, WHITE);
}

// Stores the group number whose fan reaches each point. A second group turns the entry to 255,
// which later groups leave alone. BFBD and WFBD are only cleared here.
void make_fan_owner_boards() {
  std::memset(BGFBD, 0, sizeof BGFBD);
  std::memset(WGFBD, 0, sizeof WGFBD);
  std::memset(BFBD, 0, sizeof BFBD);
  std::memset(WFBD, 0, sizeof WFBD);
  if (fan_buffer == nullptr) return;
  for (int32_t s = first_point; s <= last_point; ++s) {
    if (!is_stone(s)) continue;
    const int32_t c = BD[s];
    const uint8_t g = GCBD[s];
    uint8_t* owner = fan_owner_pair[c - 1];
    for_window(s, 3, [&](int32_t t) {
      if (fan_cell(c, s, t) == 0) return;
      if (owner[t] == 0)
        owner[t] = g;
      else if (owner[t] != g && owner[t] != 255)
        owner[t] = 255;
    });
  }
}

namespace {

struct FanEntry {
  int32_t stone;
  int32_t weight;
  int32_t colour;  // colour whose board the entry raises
};

// Bubble sort by weight, descending; equal weights keep their order.
void sort_descending(FanEntry* list, int32_t count) {
  for (int32_t pass = 0; pass < count; ++pass) {
    bool swapped = false;
    for (int32_t i = 0; i + 1 < count - pass; ++i)
      if (list[i].weight < list[i + 1].weight) {
        const FanEntry tmp = list[i];
        list[i] = list[i + 1];
        list[i + 1] = tmp;
        swapped = true;
      }
    if (!swapped) break;
  }
}

// Raises board at the empty points of s's window toward min(w, cell + fan x w / 100).
void raise_weighted(uint8_t* board, uint8_t* also, int32_t s, int32_t fan_col, int32_t w) {
  for_window(s, 3, [&](int32_t t) {
    if (BD[t] != EMPTY) return;
    const int32_t add = fan_cell(fan_col, s, t) * w / 100;
    // With w = 60, a cell at 40 and a fan of 50, add is 30 and the sum 70 is cut to 60. A cell
    // already above w keeps its value, so nothing is ever lowered.
    int32_t v = board[t] + add;
    if (v > w) v = w;
    if (v > board[t]) board[t] = static_cast<uint8_t>(v);
    if (also != nullptr) {
      int32_t a = also[t] + add;
      if (a > w) a = w;
      if (a > also[t]) also[t] = static_cast<uint8_t>(a);
    }
  });
}

// Two slots per cell, since quickfansaf enters each stone once for its own colour and once for the
// opponent.
FanEntry fan_entries[2 * BOARD_CELLS];

int32_t clamp_weight(int32_t v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }

// One entry per stone weighted by its safety, largest first, and the
// opponent-side pass of the alternative mode and the safety fan sum.
void weighted_fans_by_safety() {
  int32_t count = 0;
  for (int32_t s = first_point; s <= last_point; ++s)
    if (is_stone(s)) fan_entries[count++] = {s, clamp_weight(AVSBD[s]), BD[s]};
  sort_descending(fan_entries, count);
  std::memset(BFBD, 0, sizeof BFBD);
  std::memset(WFBD, 0, sizeof WFBD);
  std::memset(OPBFBD, 0, sizeof OPBFBD);
  std::memset(OPWFBD, 0, sizeof OPWFBD);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t s = fan_entries[i].stone, c = fan_entries[i].colour, w = fan_entries[i].weight;
    // raise_weighted touches only empty points, so the stone's own point is written here.
    fan_board_pair[c - 1][s] = static_cast<uint8_t>(w);
    raise_weighted(fan_board_pair[c - 1], nullptr, s, c, w);
    // Index 2 - c selects the opposite colour. The share 100 - w that the stone lacks in safety
    // counts for the opponent, and around the stone it goes to a separate board.
    fan_board_pair[2 - c][s] = static_cast<uint8_t>(100 - w);
    raise_weighted(opponent_fan_pair[2 - c], nullptr, s, c, 100 - w);
  }
}

inline void cap100(uint8_t* board) {
  for (int32_t p = 0; p < BOARD_CELLS; ++p)
    if (board[p] > 100) board[p] = 100;
}

}  // namespace

// Builds influence weighted by AVSBD. The alternative mode takes the larger of own and
// opponent-side fans; the default mode mixes both kinds in one sorted list.
void quickfansaf() {
  if (fan_buffer == nullptr) return;
  if (quickfansaf_alternative) {
    weighted_fans_by_safety();
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!remove_dead_stones_mode) {
        if (OPBFBD[p] > BFBD[p]) BFBD[p] = OPBFBD[p];
        if (OPWFBD[p] > WFBD[p]) WFBD[p] = OPWFBD[p];
      }
    }
    cap100(BFBD);
    cap100(WFBD);
    return;
  }
  int32_t count = 0;
  for (int32_t s = first_point; s <= last_point; ++s) {
    if (!is_stone(s)) continue;
    const int32_t w = clamp_weight(AVSBD[s]);
    fan_entries[count++] = {s, w, BD[s]};
    // A stone with safety 70 gives 70 to its own colour and 30 to the other.
    fan_entries[count++] = {s, 100 - w, 3 - BD[s]};
  }
  sort_descending(fan_entries, count);
  std::memset(BFBD, 0, sizeof BFBD);
  std::memset(WFBD, 0, sizeof WFBD);
  std::memset(OPBFBD, 0, sizeof OPBFBD);
  std::memset(OPWFBD, 0, sizeof OPWFBD);
  std::memset(WSFW2P, 0, sizeof WSFW2P);
  // Walking the descending list backwards puts the lightest entries first, so heavier ones can
  // build on them. Fans of 50 from weights 40 and 80 give 20, then 60; heaviest first would stop
  // at 40.
  for (int32_t i = count - 1; i >= 0; --i) {
    const int32_t s = fan_entries[i].stone, target = fan_entries[i].colour;
    const int32_t w = fan_entries[i].weight;
    fan_board_pair[target - 1][s] = static_cast<uint8_t>(w);
    // WSFW2P collects only what white stones give to White, leaving out the share dead or weak
    // black stones add to WFBD.
    uint8_t* also = (BD[s] == WHITE && target == WHITE) ? WSFW2P : nullptr;
    // The window is read under the stone's real colour, even when the entry raises the opponent's
    // board, because fans are stored by the stone's own colour.
    raise_weighted(fan_board_pair[target - 1], also, s, BD[s], w);
  }
  if (!remove_dead_stones_mode && play_level > 69 && use_extended_fan_for_area) {
    // diagonal_link_chance tests this flag when a white cut leads to a ko, so it is set only
    // around this call.
    push_damage_mode = 1;
    push_damage_all(2, 1, 1);
    push_damage_mode = 0;
  }
  cap100(BFBD);
  cap100(WFBD);
}

// Unlike the alternative mode of quickfansaf, own and opponent-side influence are added here
// rather than compared.
void make_safety_fan_sum() {
  if (fan_buffer == nullptr) return;
  weighted_fans_by_safety();
  for (int32_t p = first_point; p <= last_point; ++p) {
    const int32_t b = BFBD[p] + OPBFBD[p], w = WFBD[p] + OPWFBD[p];
    BFBD[p] = static_cast<uint8_t>(b > 100 ? 100 : b);
    WFBD[p] = static_cast<uint8_t>(w > 100 ? 100 : w);
  }
}

// Reports stones that a play of colour c at p would touch: first through the stored fan, then
// through armies the play brings out of atari next to an enemy stone in atari.
void add_region_fan_contacts(int32_t p, int32_t c) {
  if (!on_board(p) || fan_buffer == nullptr || (c != BLACK && c != WHITE)) return;
  // Every stone of the window reached by the fan of a c stone at p.
  for_window(p, 3, [&](int32_t t) {
    if (t == p || BD[t] == EMPTY) return;
    const int32_t v = fan_cell(c, p, t);
    if (v > 0) add_touching_group(t, v);
  });
  const int32_t e = 3 - c;
  // Only once, for the first enemy neighbour in atari.
  if (!any_neighbour(p, [e](int32_t n) { return BD[n] == e && libs_at(n) == 1; })) return;
  for (int32_t a = first_point; a <= last_point; ++a) {
    // ARMYAT equal to the point itself picks one stone per army, so each army in atari is handled
    // once.
    if (!is_stone(a) || BD[a] != c || ARMYAT[a] != a || ALIBSI[a] != 1) continue;
    TrialMove join;
    // The same move is tried for every army, so one refusal ends the whole search.
    if (!join.play(c, p)) break;
    if (libs_at(a) > 1) {
      for (int32_t s = ARMYAT[a]; s != 0; s = NEXTM[s]) {
        for_each_neighbour(s, [&](int32_t q) {
          TrialMove probe;
          if (BD[q] != EMPTY || !probe.play(e, q)) return;
          const bool short_of_libs = libs_at(q) <= 1;
          // The probe is taken back before the neighbours are read, so any stones it captured are
          // seen again. An enemy stone left with at most one liberty there makes the c stones
          // around that point contacts of strength 100.
          probe.undo();
          if (!short_of_libs) return;
          for_each_neighbour(q, [&](int32_t r) {
            if (r != p && BD[r] == c) add_touching_group(r, 100);
          });
        });
      }
    }
  }
}

// For two diagonal points, counts how many of the two points they share hold colour c, 0 to 2.
int32_t shared_points_of_colour(int32_t a, int32_t b, int32_t c) {
  const int32_t step_a = row_of(b) > row_of(a) ? stride : -stride;
  const int32_t sa = a + step_a, sb = b - step_a;
  return (BD[sa] == c ? 1 : 0) + (BD[sb] == c ? 1 : 0);
}

// Lifts a two thirds of the way to b or slightly more, and never lowers it: a = 20 and b = 65 give
// 65 - 15 = 50, while a = 80 stays 80.
int32_t safety_floor(int32_t a, int32_t b) { return b < a ? a : b - (b - a) / 3; }

// Raises safety for black corner shapes first, then trims lone black stones touched diagonally by
// White, so the trim works on the raised values.
void reduce_safety_by_shape() {
  for (int t = 0; t < 8; ++t) {
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!on_board(p) || MNQBD[p] != 3 || MAXQ[p] != 3) continue;
      // Requires the board corner at (-2, -2), which turns the pattern so that negative offsets
      // point to the corner.
      const int32_t corner = window_point(p, t, -2, -2);
      if (corner == 0 || MNQBD[corner] != 1 || MAXQ[corner] != 1) continue;
      auto C = [&](int dx, int dy) { return window_cell(p, t, dx, dy); };
      if (t < 4 && BD[p] == BLACK) {
        static const Offset no_white[] = {
            {-2, 3},  {-1, 3},  {-2, 2}, {-1, 2}, {0, 2},  {-2, 1},  {-1, 1},  {0, 1},
            {-2, 0},  {-1, 0},  {1, 0},  {2, 0},  {-2, -1}, {-1, -1}, {0, -1}, {1, -1},
            {2, -1},  {3, -1},  {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {3, -2}};
        // A black stone on the 3-3 point with no white stone in the listed area gets a floor based
        // on 65, unless White holds both (0, 3) and (3, 0). The whole army receives the value.
        if (none_is(p, t, no_white, WHITE) && !(C(0, 3) == WHITE && C(3, 0) == WHITE)) {
          const int32_t v = AVSBD[p];
          const int32_t safety = safety_floor(v, 65);
          for (int32_t s = ARMYAT[p]; s != 0; s = NEXTM[s]) AVSBD[s] = static_cast<uint8_t>(safety);
        }
      }
      // Two black stones around a 3-3 point that White does not hold. The shape is not symmetric,
      // so it is tried in all eight orientations, and both armies are lifted toward 60.
      if (C(-1, 0) == BLACK && C(1, -1) == BLACK && C(0, 0) != WHITE) {
        static const Offset no_white[] = {{-2, 1}, {-1, 1},  {-2, 0},  {1, 0},  {-2, -1},
                                          {-1, -1}, {0, -1}, {2, -1}, {-2, -2}, {-1, -2},
                                          {0, -2}, {1, -2}, {2, -2}};
        if (none_is(p, t, no_white, WHITE)) {
          const int32_t stones[2] = {window_point(p, t, -1, 0), window_point(p, t, 1, -1)};
          for (int32_t st : stones) {
            const int32_t safety = safety_floor(AVSBD[st], 60);
            for (int32_t s = ARMYAT[st]; s != 0; s = NEXTM[s])
              AVSBD[s] = static_cast<uint8_t>(safety);
          }
        }
      }
    }
  }
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!is_stone(p) || BD[p] != BLACK || ARMYAT[p] != p || ASIZEI[p] != 1 || ALIBSI[p] != 4)
      continue;
    bool black_diagonal = false;
    int32_t m = -1;
    for (int i = 4; i < 8; ++i) {
      const int32_t q = p + nb_offsets[i];
      if (BD[q] == BLACK) black_diagonal = true;
      if (BD[q] == WHITE && AVSBD[q] > m) m = AVSBD[q];
    }
    // A black diagonal neighbour, or no white one, leaves the stone's safety unchanged.
    if (black_diagonal || m < 0) continue;
    // The cut grows with the strongest white diagonal stone, up to 5 percent. With m = 80 the
    // factor is 96, so a safety of 50 becomes 48.
    AVSBD[p] = static_cast<uint8_t>(AVSBD[p] * (100 - m * 5 / 100) / 100);
  }
}
