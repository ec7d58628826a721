// Eye patterns and capture eye values.
#include "Eyepats.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Armies.h"
#include "Ladder.h"
#include "Loselad.h"
#include "Misc.h"
#include "boards.h"
#include "evalboards.h"
#include "sinks.h"
#include "trial.h"
#include "window.h"

int32_t capture_eye_value[MAX_GROUPS + 1];
int32_t capture_eye_value_2nd[MAX_GROUPS + 1];

namespace {

// A trial stone on an empty board point, unless it would be a suicide.
bool play_legal(TrialMove& trial, int32_t colour, int32_t p) {
  return on_board(p) && BD[p] == EMPTY && !is_suicide(colour, p) && trial.play(colour, p);
}

// One scan point b seen in orientation t.
struct shape_window {
  shape_window(int32_t point, int orientation) : b(point), t(orientation), w(point) {}
  int32_t b;
  int t;
  point_window w;
  int32_t at(int dx, int dy) const { return w.point(t, dx, dy); }
  int cell(int dx, int dy) const { return w.cell(t, dx, dy); }
  bool empty(int dx, int dy) const { return cell(dx, dy) == EMPTY; }
  bool black(int dx, int dy) const { return cell(dx, dy) == BLACK; }
  bool white(int dx, int dy) const { return cell(dx, dy) == WHITE; }
  int line(int dx, int dy) const { return MNQBD[at(dx, dy)]; }  // 0 off the board
  // Caps the black go-second grade of a board cell.
  void cap(int dx, int dy, int v) const {
    const int32_t q = at(dx, dy);
    if (q != 0 && TMBEBD[q] > v) TMBEBD[q] = static_cast<uint8_t>(v);
  }
};

using cell_list = std::initializer_list<std::pair<int, int>>;

bool all_empty(const shape_window& w, cell_list cells) {
  for (const auto& [dx, dy] : cells)
    if (!w.empty(dx, dy)) return false;
  return true;
}

const char* name_at(const shape_window& w, int dx, int dy) { return point_name(w.at(dx, dy)); }

//   . . .     row -1: (-1,-1) (0,-1) (1,-1) empty, (0,-1) on the edge line
//   X . X     (-1,0) and (1,0) black around the empty (0,0)
//     O       (0,1) white; caps (2,-1) and (-2,-1)
void pattern_edge_peep(const shape_window& w) {
  if (w.cell(0, -2) != OFFBOARD || w.line(0, -1) != 1 || MAXQ[w.at(0, -1)] <= 2) return;
  if (!all_empty(w, {{0, 0}, {0, -1}, {-1, -1}, {1, -1}})) return;
  if (!w.black(-1, 0) || !w.black(1, 0) || !w.white(0, 1)) return;
  w.cap(2, -1, 60);
  w.cap(-2, -1, 60);
  if (saftrace)
    debug_printf("!!! eye patterns: penalise blk g2nd eyes at (%s) and (%s)\n", name_at(w, 2, -1),
                 name_at(w, -2, -1));
}

// A black stone with a white stone at its back and open space in front:
// the six points in front are capped at 40.
void pattern_open_front(const shape_window& w) {
  if (!w.black(0, 0) || !w.white(-1, 0)) return;
  if (!all_empty(w, {{0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}, {2, -1}, {2, 0}, {2, 1}})) return;
  if (w.black(-1, -1) || w.black(-1, 1)) return;
  static const int cells[6][2] = {{1, -1}, {1, 0}, {1, 1}, {2, -1}, {2, 0}, {2, 1}};
  for (const auto& c : cells) w.cap(c[0], c[1], 40);
  if (saftrace)
    debug_printf("!!! eye patterns: penalise blk g2nd eyes at %s,%s,%s,%s,%s,%s\n",
                 name_at(w, 1, -1), name_at(w, 1, 0), name_at(w, 1, 1), name_at(w, 2, -1),
                 name_at(w, 2, 0), name_at(w, 2, 1));
}

// Second-line point under an own stone with the opponent far: go-first
// grade of c raised to 80.
void pattern_second_line_eye(const shape_window& w) {
  const int32_t p = w.at(0, 0);
  if (p == 0 || BD[p] != EMPTY || MNQBD[p] != 2 || MAXQ[p] <= 1 || w.line(0, -1) != 1) return;
  if (!all_empty(w, {{-1, 1}, {-1, 0}, {-1, -1}})) return;
  for (int32_t c = BLACK; c <= WHITE; ++c) {
    const int32_t o = 3 - c;
    uint8_t* grade = go_first_eye_pair[c - 1];
    const uint8_t* opp_fan = fan_board_pair[o - 1];
    if (w.cell(0, 1) != c || grade[p] >= 100) continue;
    if (opp_fan[w.at(1, 1)] >= 50 || opp_fan[w.at(1, 0)] >= 50) continue;
    if (w.cell(1, 1) == o || w.cell(1, 0) == o || w.cell(1, -1) == o || w.cell(0, -1) == o) continue;
    const int32_t old = grade[p];
    if (old >= 80) continue;
    grade[p] = 80;
    if (saftrace) debug_printf("!!! Go 1st eye for %d boosted from %d to %d at %s\n", c, old, 80, point_name(p));
  }
}

void pattern_edge_hane(const shape_window& w) {
  if (w.line(0, 0) != 1 || w.line(0, 1) != 2) return;
  if (!w.black(-1, 1) || !w.white(1, 1) || UDDBD[w.at(1, 1)] != 2) return;
  if (!all_empty(w, {{0, 1}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}})) return;
  w.cap(-2, 0, 60);
}

// Patterns 5 to 8 sit on the second line: (0,1) on line 3, (0,-1) on line 1.
// They apply unless black stones A and B of two groups are connected with
// strength 50 or more.
bool second_line(const shape_window& w) { return w.line(0, 1) == 3 && w.line(0, -1) == 1; }

bool weakly_linked(const shape_window& w, int ax, int ay, int bx, int by) {
  if (!w.black(ax, ay) || !w.black(bx, by)) return false;
  const int32_t ga = GCBD[w.at(ax, ay)], gb = GCBD[w.at(bx, by)];
  if (ga == 0 || gb == 0 || ga == gb) return false;
  spread_connections(ga);
  for (int32_t i = 1; i <= reached_count; ++i)
    if (reached_groups[i] == gb) return reached_strength[i] < 50;
  return true;
}

void pattern_linked_caps(const shape_window& w) {
  if (!second_line(w)) return;
  if (all_empty(w, {{0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}) && weakly_linked(w, 1, 1, -1, 0)) {
    w.cap(0, 0, 80);
    w.cap(0, -1, 80);
  }
  if (all_empty(w, {{-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}}) &&
      weakly_linked(w, -1, 1, 2, 0)) {
    w.cap(0, 0, 80);
    w.cap(0, -1, 80);
    w.cap(1, 0, 80);
    w.cap(1, -1, 80);
  }
  if (all_empty(w, {{-1, 0}, {0, 0}, {-1, -1}, {0, -1}, {1, -1}}) && weakly_linked(w, 0, 1, 1, 0)) {
    w.cap(0, 0, 80);
    w.cap(0, -1, 80);
  }
  if (all_empty(w, {{-1, 1}, {0, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}) &&
      weakly_linked(w, 0, 2, 1, 1)) {
    w.cap(0, 1, 80);
    w.cap(0, 0, 80);
    w.cap(0, -1, 80);
  }
}

//   . . .      row -1 on the edge line; white pushes in at (0,0) and (-1,0)
//   X . .      and black's (-1,-1) is read with the loose ladder
void pattern_edge_ladder(const shape_window& w) {
  if (!second_line(w)) return;
  if (!w.black(-1, -1) || !w.black(-2, 0) || TDDBD[w.at(-1, -1)] != 2 || TDDBD[w.at(-2, 0)] != 2) return;
  if (!w.white(-2, -1) || UDDBD[w.at(-2, -1)] != 2) return;
  if (!all_empty(w, {{-1, 0}, {0, 0}, {0, -1}})) return;
  const int32_t first = w.at(0, 0), second = w.at(-1, 0);
  int32_t answer = 0;
  {
    TrialMove push;
    if (play_legal(push, WHITE, first) && play_legal(push, WHITE, second))
      answer = loose_ladder(w.at(-1, -1), BLACK);
  }
  if (answer != 1) return;
  TMBEBD[first] = 0;
  w.cap(-1, 0, 60);
  w.cap(0, -1, 60);
  w.cap(0, 1, 60);
  w.cap(1, 0, 60);
  if (w.empty(1, 0)) w.cap(1, -1, 60);
}

// Third-line shape with black on three sides: the better of (0,0) and
// (1,0) becomes a sure eye.
void pattern_third_line_eye(const shape_window& w) {
  if (w.line(0, 0) != 3 || w.line(1, 0) != 3) return;
  if (!w.black(-1, 0) || !w.black(0, 1) || !w.black(2, 0) || !w.white(-1, 1)) return;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 3; ++dx) {
      const bool listed = (dx == -1 && dy == 0) || (dx == 0 && dy == 1) || (dx == 2 && dy == 0) ||
                          (dx == -1 && dy == 1) || (dx == 3 && dy == 2);
      if (!listed && !w.empty(dx, dy)) return;
    }
  const int32_t a = w.at(0, 0), b = w.at(1, 0);
  const int32_t p = TMBEBD[b] > TMBEBD[a] ? b : a;
  const int32_t old = TMBEBD[p];
  TMBEBD[p] = 100;
  if (saftrace) debug_printf("!!! eye patterns: %s boosted from %d to %d\n", point_name(p), old, 100);
}

// ---- Capture eye values ----------------------------------------------------------

inline int32_t group_colour(int32_t g) { return g <= black_group_count ? BLACK : WHITE; }

// A stone whose army is one stone and whose group is one army.
bool single(int32_t s) { return ASIZEI[ARMYAT[s]] == 1 && group_army_count[GCBD[s]] == 1; }

// Both values set to 12, but only when both are non-zero.
void set_pair(int32_t* values, int32_t ga, int32_t gb) {
  if (values[ga] != 0 && values[gb] != 0) values[ga] = values[gb] = 12;
}

bool white_or_off(const shape_window& w, cell_list cells) {
  for (const auto& [dx, dy] : cells) {
    const int v = w.cell(dx, dy);
    if (v != WHITE && v != OFFBOARD) return false;
  }
  return true;
}

bool black_or_off(const shape_window& w, cell_list cells) {
  for (const auto& [dx, dy] : cells) {
    const int v = w.cell(dx, dy);
    if (v != BLACK && v != OFFBOARD) return false;
  }
  return true;
}

// Two single stones of colour c at (0,0) and (1,1), of two groups, with
// (0,1) and (1,0) as the pattern wants; gives their groups.
bool diagonal_pair(const shape_window& w, int c, int32_t& ga, int32_t& gb) {
  if (w.cell(0, 0) != c || w.cell(1, 1) != c) return false;
  const int32_t a = w.at(0, 0), b = w.at(1, 1);
  ga = GCBD[a];
  gb = GCBD[b];
  return ga != 0 && gb != 0 && ga != gb && single(a) && single(b);
}

void lone_black_credit(int32_t b) {
  if (BD[b] != BLACK || MNQBD[b] == 1) return;
  const int32_t g = GCBD[b];
  if (g == 0 || TMPBD[group_first[g]]) return;
  int32_t whites = 0, last = -1;
  for (int i = 0; i < 8; ++i)
    if (BD[b + nb_offsets[i]] == WHITE) {
      ++whites;
      last = i;
    }
  if (whites == 0) {
    capture_eye_value[g] += 22;
    TMPBD[group_first[g]] = 1;
  } else if (whites == 1 && last >= 4) {
    capture_eye_value[g] += 20;
    TMPBD[group_first[g]] = 1;
  }
}

void pair_rules(const shape_window& w) {
  int32_t ga, gb;
  // b. White pair.
  if (w.empty(0, 1) && w.empty(1, 0) && diagonal_pair(w, WHITE, ga, gb))
    set_pair(capture_eye_value_2nd, ga, gb);
  // c. Black pair.
  if (w.empty(0, 1) && w.empty(1, 0) && diagonal_pair(w, BLACK, ga, gb)) {
    const bool shut = libs_at(w.at(0, 0)) == 2 && libs_at(w.at(1, 1)) == 2 &&
                      white_or_off(w, {{2, 0}, {1, -1}, {-1, 1}, {0, 2}});
    if (!shut) set_pair(capture_eye_value, ga, gb);
    set_pair(capture_eye_value_2nd, ga, gb);
  }
  // d. White pair against a black stone.
  if (w.black(0, 1) && w.empty(1, 0) && diagonal_pair(w, WHITE, ga, gb)) {
    const bool shut = libs_at(w.at(0, 0)) == 1 && libs_at(w.at(1, 1)) == 1 &&
                      black_or_off(w, {{1, -1}, {2, 0}});
    if (!shut) set_pair(capture_eye_value_2nd, ga, gb);
  }
}

// e. Two single white stones one point apart that white can join.
void white_gap_rule(const shape_window& w) {
  if (!w.white(-1, 0) || !w.white(1, 0) || !w.empty(0, 0)) return;
  const int32_t a = w.at(-1, 0), b = w.at(1, 0), p = w.at(0, 0);
  const int32_t ga = GCBD[a], gb = GCBD[b];
  if (ga == 0 || gb == 0 || ga == gb || !single(a) || !single(b)) return;
  bool lives;
  {
    TrialMove join;
    lives = play_legal(join, WHITE, p) && libs_at(p) >= 1;
  }
  if (lives) set_pair(capture_eye_value_2nd, ga, gb);
}

}  // namespace

void eye_patterns() {
  for (int t = 0; t < 8; ++t)
    for (int32_t b = first_point; b <= last_point; ++b) {
      if (BD[b] == OFFBOARD) continue;
      const shape_window w{b, t};
      // Each pattern reads the centre before it changes anything: the open
      // front wants a black stone there, every other pattern an empty point,
      // so the rest return untouched and are not called. The order stays.
      const int centre = BD[b];  // the window centre: b is on the board
      if (centre == BLACK) {
        if (t < 4) pattern_open_front(w);
        continue;
      }
      // The empty-point patterns all sit within three lines of the edge: on
      // line 1, 2 or 3, or with a neighbour on line 1.
      if (centre != EMPTY || MNQBD[b] > 3) continue;
      if (t < 4) pattern_edge_peep(w);
      pattern_second_line_eye(w);
      pattern_edge_hane(w);
      pattern_linked_caps(w);
      pattern_edge_ladder(w);
      pattern_third_line_eye(w);
    }
}

int32_t stone_has_diagonal_support(int32_t s, int32_t c) {
  const bool edge = MNQBD[s] == 1;
  const bool supported_beside = any_neighbour(s, [&](int32_t q) {
    TrialMove trial;
    if (!play_legal(trial, c, q) || libs_at(q) < 1) return false;
    int32_t count = 0;
    for (int j = 4; j < 8; ++j) {
      const int32_t d = q + nb_offsets[j];
      count += BD[d] == c && UDDBD[d] == 2;
    }
    return count > (MNQBD[q] == 1 ? 0 : 1);
  });
  if (supported_beside) return 1;
  int32_t count = 0;
  const uint8_t* fan = fan_board_pair[c - 1];
  for (int i = 4; i < 8; ++i) {
    const int32_t x = s + nb_offsets[i];
    if (BD[x] == c && UDDBD[x] == 2) ++count;
    if (BD[x] == EMPTY) {
      const bool friend_next = any_neighbour(x, [&](int32_t y) { return BD[y] == c && UDDBD[y] == 2; });
      // The two points next to both s and x.
      const int32_t a = s + (x % stride - s % stride), b = s + (x / stride - s / stride) * stride;
      const bool cut = fan[x] > 50 && BD[a] == 3 - c && BD[b] == 3 - c;
      if (friend_next || cut) ++count;
    }
    if (count > (edge ? 0 : 1)) return 1;
  }
  return 0;
}

void mark_compact_shapes() {
  struct shape {
    cell_list cells;
    cell_list outside;
  };
  static const shape shapes[5] = {
      // square four
      {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, -1}, {1, -1}, {0, 2}, {1, 2}, {-1, 0}, {-1, 1}, {2, 0}, {2, 1}}},
      // T four
      {{{-1, 0}, {0, 0}, {1, 0}, {0, 1}}, {{-1, -1}, {0, -1}, {1, -1}, {-2, 0}, {2, 0}, {-1, 1}, {1, 1}, {0, 2}}},
      // square five
      {{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}},
       {{0, -1}, {1, -1}, {2, -1}, {3, 0}, {2, 1}, {1, 2}, {0, 2}, {-1, 1}, {-1, 0}}},
      // cross five
      {{{0, 0}, {1, 0}, {2, 0}, {1, -1}, {1, 1}}, {{1, -2}, {0, -1}, {2, -1}, {-1, 0}, {3, 0}, {0, 1}, {2, 1}, {1, 2}}},
      // cross six
      {{{0, 0}, {1, 0}, {2, 0}, {1, -1}, {1, 1}, {0, 1}},
       {{1, -2}, {0, -1}, {2, -1}, {-1, 0}, {3, 0}, {2, 1}, {1, 2}, {0, 2}, {-1, 1}}},
  };
  std::memset(AESBD, 0, sizeof AESBD);
  for (int t = 0; t < 8; ++t)
    for (int32_t c = BLACK; c <= WHITE; ++c)
      for (int32_t b = first_point; b <= last_point; ++b) {
        if (BD[b] != c) continue;
        const shape_window w{b, t};
        // Every shape holds (1,0) beside (0,0); only AESBD is written, and
        // no test reads it.
        if (w.cell(1, 0) != c) continue;
        for (const shape& s : shapes) {
          bool match = true;
          for (const auto& [dx, dy] : s.cells)
            if (w.cell(dx, dy) != c) {
              match = false;
              break;
            }
          if (match)
            for (const auto& [dx, dy] : s.outside)
              if (w.cell(dx, dy) == c) {
                match = false;
                break;
              }
          if (!match) continue;
          for (const auto& [dx, dy] : s.cells) AESBD[w.at(dx, dy)] = 20;
        }
      }
}

void capture_eye_patterns() {
  std::memset(TMPBD, 0, sizeof TMPBD);
  for (int t = 0; t < 8; ++t)
    for (int32_t b = first_point; b <= last_point; ++b) {
      if (BD[b] == OFFBOARD) continue;
      const shape_window w{b, t};
      if (t == 0) lone_black_credit(b);
      // The pair rules start from a stone at the centre, the gap rule from an
      // empty point; neither changes anything otherwise.
      const int centre = BD[b];  // the window centre: b is on the board
      if (centre == BLACK || centre == WHITE) pair_rules(w);
      else if (centre == EMPTY && t < 4) white_gap_rule(w);
    }
}

void make_capture_eye_values() {
  mark_compact_shapes();
  uint8_t halo[BOARD_CELLS];
  for (int32_t g = 1; g <= ngroups; ++g) {
    const int32_t c = group_colour(g);
    std::memset(halo, 0, sizeof halo);
    int32_t e = 0, n = 0, j = 0;
    for (int32_t k = group_first[g]; k <= group_last[g]; ++k) {
      const int32_t s = group_elements[k];
      for_each_neighbour(s, [&](int32_t q) {
        if (BD[q] == EMPTY && !halo[q]) halo[q] = 1, ++e;
      });
      for (int i = 4; i < 8; ++i) {
        const int32_t q = s + nb_offsets[i];
        if (BD[q] != EMPTY || halo[q]) continue;
        const bool touches = any_neighbour(q, [&](int32_t m) { return halo[m] != 0; });
        if (touches) halo[q] = 1, ++e;
      }
      int32_t friends = 0, d1 = 0, d2 = 0;
      for (int i = 4; i < 8; ++i) {
        const int32_t q = s + nb_offsets[i];
        if (BD[q] != c || GCBD[q] == g) continue;
        ++friends;
        d1 += TDDBD[q] == 1;
        d2 += UDDBD[q] == 1;
      }
      const int32_t allowance = MNQBD[s] == 1 ? 0 : 1;
      if (friends - d1 <= allowance) ++n;
      if (friends - d2 <= allowance) ++j;
    }
    const int32_t stones = group_last[g] - group_first[g] + 1;
    if (stones == 2 && group_army_count[g] == 1) {
      if (j == 1) j = 0;
      if (n == 1) n = 0;
    }
    const int32_t first = group_elements[group_first[g]];
    if (j == 0)
      capture_eye_value_2nd[g] = 0;
    else if (j == 1)
      capture_eye_value_2nd[g] = stones == 1 && stone_has_diagonal_support(first, c) ? 0 : 2 * e + 20;
    else if (j <= 3)
      capture_eye_value_2nd[g] = 2 * e + 20;
    else
      capture_eye_value_2nd[g] = 4 * e + 8 * j;
    if (n == 0)
      capture_eye_value[g] = 0;
    else if (n <= 2)
      capture_eye_value[g] = 2 * e + 20;
    else if (group_army_count[g] == 1 && AESBD[first] != 0)
      capture_eye_value[g] = 4 * e + AESBD[first];
    else
      capture_eye_value[g] = 4 * e + 12 * n;
  }
  capture_eye_patterns();
}

int32_t group_link_strength(int32_t a, int32_t b) {
  const int32_t ga = GCBD[a], gb = GCBD[b];
  if (ga == 0 || gb == 0) return 0;
  if (ga == gb) return 100;
  spread_connections(ga);
  for (int32_t i = 1; i <= reached_count; ++i)
    if (reached_groups[i] == gb) return reached_strength[i];
  return 0;
}
