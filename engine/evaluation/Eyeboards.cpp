// Eye boards.
#include "Eyeboards.h"

#include <algorithm>
#include <cstring>

#include "Armies.h"
#include "boards.h"
#include "evalboards.h"
#include "Eyepats.h"
#include "Ladder.h"
#include "Newpoke.h"
#include "options.h"
#include "tacl.h"
#include "trial.h"
#include "window.h"

int32_t low_inf_eye_boost = 0;
int32_t eye_two_lib_neighbour = 0;

namespace {

inline bool is_stone(int v) { return v == BLACK || v == WHITE; }
inline bool first_line(int32_t p) { return MNQBD[p] == 1; }
inline uint8_t* go_second_board(int32_t c) { return trial_eye_board_pair[c - 1]; }
inline uint8_t* go_first_board(int32_t c) { return go_first_eye_pair[c - 1]; }

inline void raise_to(uint8_t& cell, int32_t v) {
  if (cell < v) cell = static_cast<uint8_t>(v);
}

// A trial stone on an empty board point, unless it would be a suicide: a
// reading never puts down a stone without liberties.
bool play_legal(TrialMove& trial, int32_t colour, int32_t p) {
  return on_board(p) && BD[p] == EMPTY && !is_suicide(colour, p) && trial.play(colour, p);
}

// Liberties of the army at p, at most `room` of them, into out.
int32_t copy_libs(int32_t p, int32_t* out, int32_t room) {
  list_army_libs(p);
  const int32_t n = std::min(lib_count, room);
  for (int32_t i = 0; i < n; ++i) out[i] = lib_list[i + 1];
  return n;
}

// True when p is not among the first two listed liberties of the army at s:
// a stone captured first that does not draw its life from p.
bool dead_away_from(int32_t s, int32_t p) {
  if (TDDBD[s] != 1) return false;
  list_army_libs(s);
  for (int32_t i = 1; i <= std::min<int32_t>(lib_count, 2); ++i)
    if (lib_list[i] == p) return false;
  return true;
}

// The two points next to both p and its diagonal neighbour d.
void shared_points(int32_t p, int32_t d, int32_t& a, int32_t& b) {
  const int32_t dx = d % stride - p % stride, dy = d / stride - p / stride;
  a = p + dx;
  b = p + dy * stride;
}

// Counts around p for the black evaluators (white fans). An off-board
// neighbour counts in every fan count; the white-stone counts take stones only.
struct black_counts {
  int32_t w0 = 0, w40 = 0, p30 = 0, f30 = 0, f100 = 0, whites = 0;
  int32_t d0 = 0, d40 = 0, d30p = 0, d30f = 0, d100 = 0, dwhites = 0;
  int32_t dead_both = 0;  // dead white diagonals also captured with white moving first
  int32_t dead_all = 0;   // every dead white diagonal
};

black_counts count_black(int32_t p) {
  black_counts k;
  eye_two_lib_neighbour = 0;
  for_each_neighbour(p, [&k](int32_t n) {
    if (BD[n] == OFFBOARD) {
      ++k.w0, ++k.w40, ++k.p30, ++k.f30, ++k.f100;
      return;
    }
    if (is_stone(BD[n]) && libs_at(n) == 2) eye_two_lib_neighbour = 1;
    if (BD[n] == WHITE) ++k.whites;
    if (WFBD[n] == 0) ++k.w0;
    if (WFBD[n] <= 40) ++k.w40;
    if (WFFPBD[n] <= 30) ++k.p30;
    if (WFFBD[n] <= 30) ++k.f30;
    if (WFFBD[n] == 100) ++k.f100;
  });
  for (int i = 4; i < 8; ++i) {
    const int32_t d = p + nb_offsets[i];
    if (BD[d] == OFFBOARD) {
      ++k.d0, ++k.d40, ++k.d30p, ++k.d30f;
      continue;
    }
    // A trial fan of a point whose own neighbour is dead counts one tenth.
    const int32_t wf = WDEADF[d] ? WFBD[d] / 10 : WFBD[d];
    if (wf == 0) ++k.d0;
    if (wf <= 40) ++k.d40;
    if (WFFPBD[d] <= 30) ++k.d30p;
    if (WFFBD[d] <= 30) ++k.d30f;
    if (WFFBD[d] == 100) ++k.d100;
    if (BD[d] == WHITE) {
      ++k.dwhites;
      if (dead_away_from(d, p)) {
        ++k.dead_all;
        if (UDDBD[d] == 1) ++k.dead_both;
      }
    }
  }
  return k;
}

// ---- Four-grade evaluators ----------------------------------------------------

// What one grade of the shape evaluators sees around p.
struct eye_view {
  bool enemy_orthogonal = false;  // an opponent stone next to p: no grade at all
  int32_t own_orth = 0;           // O
  int32_t live_diag = 0;          // L: opponent diagonals escaping with the opponent first
  int32_t bad_diag = 0;           // X
  int32_t bad_orth = 0;           // E
  bool good_empty_orth = false;
  bool good_empty_diag = false;
  int32_t open_orth = 0;          // an empty orthogonal point (the last one seen)
  bool noted[4] = {};             // bad diagonal i (4..7) has an empty shared point
  bool bad_at[4] = {};
  bool live_at[4] = {};
  int32_t noted_count() const { return noted[0] + noted[1] + noted[2] + noted[3]; }
};

// An empty point, or a dead opponent stone, is bad for c when the
// opponent's fan there is strong at the grade.
eye_view classify(int32_t p, int32_t c, int32_t grade) {
  const int32_t o = 3 - c;
  eye_view v;
  // Stops at the first enemy stone.
  v.enemy_orthogonal = any_neighbour(p, [&](int32_t n) {
    const int b = BD[n];
    if (b == OFFBOARD) return false;
    if (b == o) return true;
    if (b == c) {
      ++v.own_orth;
      return false;
    }
    v.open_orth = n;
    if (opponent_fan_strong(n, grade, c))
      ++v.bad_orth;
    else
      v.good_empty_orth = true;
    return false;
  });
  if (v.enemy_orthogonal) return v;
  for (int i = 4; i < 8; ++i) {
    const int32_t d = p + nb_offsets[i];
    const int b = BD[d];
    if (b == OFFBOARD || b == c) continue;
    bool bad;
    if (b == o && TDDBD[d] == 2) {
      ++v.live_diag;
      v.live_at[i - 4] = true;
      continue;
    }
    if (b == o && UDDBD[d] == 2) {
      bad = true;  // weak but not dead
    } else {
      bad = opponent_fan_strong(d, grade, c) != 0;  // empty, or dead and counted as empty
      if (!bad) v.good_empty_diag = true;
    }
    if (!bad) continue;
    ++v.bad_diag;
    v.bad_at[i - 4] = true;
    int32_t s1, s2;
    shared_points(p, d, s1, s2);
    if (BD[s1] == EMPTY || BD[s2] == EMPTY) v.noted[i - 4] = true;
  }
  return v;
}

// Own army next to p with two liberties, one of which the opponent can fill
// keeping more than one liberty.
bool opponent_fills_safely(int32_t p, int32_t c) {
  return any_neighbour(p, [c](int32_t n) {
    if (BD[n] != c || libs_at(n) != 2) return false;
    int32_t libs[2];
    const int32_t k = copy_libs(n, libs, 2);
    for (int32_t j = 0; j < k; ++j) {
      TrialMove fill;
      if (play_legal(fill, 3 - c, libs[j]) && libs_at(libs[j]) > 1) return true;
    }
    return false;
  });
}

bool go_second_accepts(const eye_view& v, int32_t p) {
  if (v.live_diag >= 2 || v.bad_orth > 0 || first_line(p)) return false;
  const int32_t O = v.own_orth, L = v.live_diag, X = v.bad_diag;
  if (O == 4) return (L == 0 && X <= 2) || (L == 1 && X == 0);
  if (O == 3 && v.good_empty_orth)
    return (L == 1 && X == 0) || (L == 0 && X <= 1) || (L == 0 && X == 2 && v.noted_count() == 0);
  if (O == 2) return X == 0;
  return false;
}

// Q: c plays an empty orthogonal point n; at a point beside n where the
// opponent's fan is strong, the opponent's stone is then captured.
int32_t reading_q(int32_t p, int32_t c, int32_t grade) {
  const int32_t o = 3 - c;
  for (int i = 0; i < 4; ++i) {
    const int32_t n = p + nb_offsets[i];
    if (BD[n] != EMPTY) continue;
    // Beside n: the two steps across the direction p -> n.
    const int32_t across = (i < 2) ? stride : 1;
    for (int32_t side : {n + across, n - across}) {
      if (BD[side] != EMPTY || !opponent_fan_strong(side, grade, c)) continue;
      TrialMove trial;
      if (!play_legal(trial, c, n) || libs_at(n) <= 1 || !play_legal(trial, o, side)) continue;
      if (lookahead(side, c) == 1) return 1;
    }
  }
  return 0;
}

// R: c plays an empty bad diagonal with one empty shared point, the opponent
// plays that point and is captured. Clears the diagonal's note.
int32_t reading_r(int32_t p, int32_t c, eye_view& v) {
  const int32_t o = 3 - c;
  int32_t r = 0;
  for (int i = 4; i < 8; ++i) {
    if (!v.bad_at[i - 4]) continue;
    const int32_t d = p + nb_offsets[i];
    if (BD[d] != EMPTY) continue;
    int32_t s1, s2;
    shared_points(p, d, s1, s2);
    if ((BD[s1] == EMPTY) == (BD[s2] == EMPTY)) continue;
    const int32_t e = BD[s1] == EMPTY ? s1 : s2;
    TrialMove trial;
    if (play_legal(trial, c, d) && play_legal(trial, o, e) && lookahead(e, c) == 1) {
      r = 1;
      v.noted[i - 4] = false;
    }
  }
  return r;
}

// M: a live opponent diagonal with two liberties between an empty and an own
// shared point.
int32_t reading_m(int32_t p, int32_t c, const eye_view& v) {
  for (int i = 4; i < 8; ++i) {
    if (!v.live_at[i - 4]) continue;
    const int32_t d = p + nb_offsets[i];
    if (libs_at(d) != 2) continue;
    int32_t s1, s2;
    shared_points(p, d, s1, s2);
    if ((BD[s1] == EMPTY && BD[s2] == c) || (BD[s2] == EMPTY && BD[s1] == c)) return 1;
  }
  return 0;
}

// The readings Q, R and M are made only where a row needs them.
bool go_first_accepts(eye_view& v, int32_t p, int32_t c, int32_t grade) {
  if (v.live_diag >= 2 || (v.live_diag == 1 && first_line(p))) return false;
  const int32_t O = v.own_orth, L = v.live_diag, X = v.bad_diag, E = v.bad_orth;
  if (first_line(p) && MAXQ[p] == 1) {  // the corner point
    if (O == 2 && L == 0) return true;
    return O == 1 && (v.good_empty_orth || v.good_empty_diag || reading_q(p, c, grade) > 0);
  }
  if (first_line(p)) return O == 3 && v.good_empty_diag;
  if (O == 4) return (L == 0 && X <= 3) || (L == 1 && X < 2);
  if (O < 2 || O > 3) return false;
  const int32_t Q = reading_q(p, c, grade);
  const int32_t R = reading_r(p, c, v);
  if (O == 3 && !v.good_empty_orth) {
    if (L == 0) return X - Q - R < 3;
    const int32_t n = v.open_orth;
    const int32_t across = (n == p + 1 || n == p - 1) ? stride : 1;
    const bool live_beside = (BD[n + across] == 3 - c && TDDBD[n + across] == 2) ||
                             (BD[n - across] == 3 - c && TDDBD[n - across] == 2);
    return live_beside ? X - reading_m(p, c, v) - Q < 1 : X - Q - R <= 0;
  }
  if (O == 3) {
    if (L == 1) return E + X <= 1;
    const int32_t left = std::max(0, X - Q - R);
    return left < 2 || (left == 2 && v.noted_count() == 0);
  }
  const int32_t left = std::max(0, E + X - Q - R);
  return L == 0 ? left <= 2 : left <= 1;
}

}  // namespace

int32_t opponent_fan_strong(int32_t p, int32_t grade, int32_t colour) {
  if (colour == BLACK) {
    static const int32_t at_least[3] = {81, 61, 31};
    return grade < 3 ? WEF[p] >= at_least[grade] : WEF[p] != 0;
  }
  switch (grade) {
    case 0: return BFFBD[p] > 50;
    case 1: return BFFPBD[p] > 50;
    case 2: return BFBD[p] > 50;
    default: return BFBD[p] != 0;
  }
}

void eye_grade_go_second(int32_t point, int32_t colour) {
  // The first line has no accepting row.
  if (first_line(point) || opponent_fills_safely(point, colour)) return;
  uint8_t& cell = go_second_board(colour)[point];
  for (int32_t g = 0; g < 4; ++g) {
    const int32_t value = 40 + 20 * g;
    const eye_view v = classify(point, colour, g);
    if (v.enemy_orthogonal) return;
    if (go_second_accepts(v, point)) raise_to(cell, value);
    if (cell < value) return;
  }
}

void eye_grade_go_first(int32_t point, int32_t colour) {
  uint8_t& cell = go_first_board(colour)[point];
  for (int32_t g = 0; g < 4; ++g) {
    const int32_t value = 40 + 20 * g;
    eye_view v = classify(point, colour, g);
    if (v.enemy_orthogonal) return;
    if (go_first_accepts(v, point, colour, g)) raise_to(cell, value);
    if (cell < value) return;
  }
}

int32_t false_eye_test(int32_t colour, int32_t point) {
  if (!eye_two_lib_neighbour) return 0;
  const int32_t o = 3 - colour;
  auto found = [&]() {
    if (colour == BLACK) NWFG[point] = 1;
    return 1;
  };
  // The first own neighbour found false ends the test.
  const bool is_false = any_neighbour(point, [&](int32_t n) {
    if (BD[n] != colour) return false;
    if (TDDBD[n] == 1) return true;
    if (libs_at(n) != 2) return false;
    int32_t libs[2];
    const int32_t k = copy_libs(n, libs, 2);
    for (int32_t j = 0; j < k; ++j) {
      const int32_t L = libs[j];
      int32_t empties = 0;
      for_each_neighbour(L, [&](int32_t e) { empties += BD[e] == EMPTY; });
      TrialMove fill;
      if (empties <= 1 || !play_legal(fill, o, L)) continue;
      // The filling stone is harmless when it has two liberties and one of
      // the replies on them saves n's army and puts the stone in atari.
      bool answered = false;
      if (libs_at(L) == 2) {
        int32_t replies[2];
        const int32_t r = copy_libs(L, replies, 2);
        for (int32_t m = 0; m < r && !answered; ++m) {
          TrialMove reply;
          answered = play_legal(reply, colour, replies[m]) && BD[n] == colour && libs_at(n) > 1 &&
                     BD[L] == o && libs_at(L) == 1;
        }
      }
      if (!answered) return true;
    }
    return false;
  });
  return is_false ? found() : 0;
}

void grade_white_eyes(int32_t p) {
  const int32_t b = first_line(p) ? 8 : 7;
  const int32_t allow = first_line(p) ? 2 : 1;
  int32_t b70 = 0, p50 = 0, f70 = 0, weak = 0, blacks = 0;
  int32_t db70 = 0, dp50 = 0, df70 = 0, dweak = 0, dblacks = 0, k = 0, n = 0;
  eye_two_lib_neighbour = 0;
  for (int i = 0; i < 8; ++i) {
    const int32_t q = p + nb_offsets[i];
    const bool diag = i >= 4;
    if (BD[q] == OFFBOARD) {
      ++(diag ? dweak : weak);
      continue;
    }
    if (!diag && is_stone(BD[q]) && libs_at(q) == 2) eye_two_lib_neighbour = 1;
    if (BFBD[q] > 69) ++(diag ? db70 : b70);
    if (BFFPBD[q] > 49) ++(diag ? dp50 : p50);
    if (BFFBD[q] > 69) ++(diag ? df70 : f70);
    if (BFBD[q] <= 30) ++(diag ? dweak : weak);
    if (BD[q] != BLACK) continue;
    ++(diag ? dblacks : blacks);
    if (diag && dead_away_from(q, p)) {
      ++k;
      if (UDDBD[q] == 1) ++n;
    }
  }
  if (weak == 4 && dweak + n + 4 >= b) TMWEBD[p] = false_eye_test(WHITE, p) ? 80 : 100;
  if (blacks == 0 && dblacks - k <= (first_line(p) ? 0 : 1)) {
    if (p50 <= allow && dp50 + p50 - k <= 2)
      UMWEBD[p] = 100;
    else if (b70 <= allow && db70 + b70 - k <= 3)
      UMWEBD[p] = 60;
    else if (f70 <= allow && df70 + f70 - k <= 3)
      UMWEBD[p] = 40;
  }
  if (first_line(p) || UMWEBD[p] >= 80 || WFBD[p] == 0) return;
  // An open corner of three empty points beside p, away from black stones.
  int32_t d = 0;
  for (int t = 0; t < 4; ++t) {
    if (window_cell(p, t, 1, 0) != EMPTY || window_cell(p, t, 1, 1) != EMPTY ||
        window_cell(p, t, 0, 1) != EMPTY || window_cell(p, t, 2, 0) == BLACK ||
        window_cell(p, t, 0, 2) == BLACK ||
        (window_cell(p, t, 2, 1) == BLACK && window_cell(p, t, 1, 2) == BLACK))
      continue;
    int32_t strongest = 0;
    for (const auto& [dx, dy] : {std::pair{-1, 1}, {-1, 0}, {0, -1}, {1, -1}})
      strongest = std::max<int32_t>(strongest, BFBD[window_point(p, t, dx, dy)]);
    d = std::max(d, 100 - strongest);
  }
  if (d > 60)
    raise_to(UMWEBD[p], 80);
  else if (d > 30)
    raise_to(UMWEBD[p], 60);
  else if (d > 0)
    raise_to(UMWEBD[p], 40);
}

void grade_black_go_first(int32_t p) {
  const black_counts k = count_black(p);
  const bool edge = first_line(p);
  if (k.whites != 0 || k.dwhites - k.dead_all > (edge ? 0 : 1)) return;
  if (k.f100 <= (edge ? 2 : 1) && k.d100 + k.f100 - k.dead_all <= 3) UMBEBD[p] = 100;
}

void grade_black_go_second(int32_t p) {
  const black_counts k = count_black(p);
  const int32_t b = first_line(p) ? 8 : 7;
  const int32_t n = k.dead_both;
  // Asked once, and only when some row's board conditions hold.
  int32_t false_eye = -1;
  auto grade = [&](bool holds, int32_t value) {
    if (!holds) return false;
    if (false_eye < 0) false_eye = false_eye_test(BLACK, p);
    if (false_eye) return false;
    TMBEBD[p] = static_cast<uint8_t>(value);
    return true;
  };
  if (grade(k.w0 == 4 && WFBD[p] == 0 && WCG[p] < 80 && k.d0 + n + 4 >= b, 100)) return;
  if (grade(k.w40 == 4 && WFBD[p] <= 40 && WCG[p] <= 99 && k.d40 + n + 4 >= b, 80)) return;
  if (grade(k.p30 == 4 && WFFPBD[p] <= 30 && k.d30p + n + 4 >= b, 60)) return;
  grade(k.f30 == 4 && WFFBD[p] <= 30 && k.d30f + n + 4 >= b, 40);
}

void make_white_go_first_summary() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    WCG[p] = 0;
    if (BD[p] != EMPTY) continue;
    if (UMWEBD[p] == 100) {
      WCG[p] = 100;
      continue;
    }
    int32_t sum = 0;
    for (int i = 0; i < 8; ++i) sum += UMWEBD[p + nb_offsets[i]];
    WCG[p] = sum > 300 ? 60 : sum > 200 ? 40 : sum > 100 ? 20 : sum > 50 ? 10 : 0;
  }
}

void widen_white_fans() {
  for (int32_t d = first_point; d <= last_point; ++d) {
    if (BD[d] != EMPTY || WFBD[d] >= 100) continue;
    for (int t = 0; t < 8; ++t) {
      auto cell = [&](int dx, int dy) { return window_cell(d, t, dx, dy); };
      if (cell(1, 0) == BLACK || cell(0, -1) == BLACK || cell(1, -1) == BLACK) continue;
      if (cell(2, -1) != WHITE && cell(2, 0) != WHITE) continue;
      if (cell(0, -2) != WHITE && cell(1, -2) != WHITE) continue;
      const int32_t whites = (cell(2, -1) == WHITE) + (cell(2, 0) == WHITE) +
                             (cell(0, -2) == WHITE) + (cell(1, -2) == WHITE);
      raise_to(WFBD[d], 25 * whites);
    }
  }
}

void clear_false_eyes() {
  for (int32_t c = BLACK; c <= WHITE; ++c) {
    uint8_t* board = go_second_board(c);
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] != EMPTY) continue;
      int32_t live = 0;
      for (int i = 4; i < 8; ++i) {
        const int32_t d = p + nb_offsets[i];
        live += BD[d] == 3 - c && TDDBD[d] != 1;
      }
      if (live <= (first_line(p) ? 0 : 1)) continue;
      for_each_neighbour(p, [&](int32_t n) {
        if (!on_board(n)) return;
        board[n] = 0;
        if (c == BLACK) NWFG[n] = 1;
      });
    }
  }
}

void make_kill_marks() {
  for (int32_t b = first_point; b <= last_point; ++b) {
    if (BD[b] != EMPTY || WFBD[b] > 30) continue;
    int32_t empties = 0;
    bool white_next = false, pressed = false;
    for_each_neighbour(b, [&](int32_t n) {
      if (BD[n] == WHITE) white_next = true;
      if (BD[n] == EMPTY) ++empties;
      if (!on_board(n) || WFBD[n] <= 70) return;
      for (int j = 0; j < 8; ++j)
        if (BD[n + nb_offsets[j]] == WHITE) pressed = true;
    });
    if (!white_next && empties > 2 && pressed) EKILL[b] = empties == 4 ? 4 : 3;
  }
}

void make_eye_boards() {
  std::memset(EKILL, 0, sizeof EKILL);
  std::memset(NWFG, 0, sizeof NWFG);
  std::memcpy(BEF, BFBD, sizeof BEF);
  // The black go-first grades below ask opponent_fan_strong, which reads
  // WEF; without this copy they would see the fans of the previous call.
  std::memcpy(WEF, WFBD, sizeof WEF);
  std::memset(trial_eye_board_pair, 0, sizeof trial_eye_board_pair);
  std::memset(go_first_eye_pair, 0, sizeof go_first_eye_pair);

  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) grade_white_eyes(p);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) grade_black_go_first(p);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) eye_grade_go_first(p, BLACK);
  make_white_go_first_summary();
  if (play_level > 70) {
    widen_white_fans();
    push_damage_all(2, 2, 2);
  }
  std::memcpy(WEF, WFBD, sizeof WEF);
  make_second_colour_spread();
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) grade_black_go_second(p);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) eye_grade_go_second(p, BLACK);
  if (play_level > 30) {
    clear_false_eyes();
    eye_patterns();
    if (low_inf_eye_boost)
      for (int32_t p = first_point; p <= last_point; ++p)
        if (TMBEBD[p] >= 1 && TMBEBD[p] <= 99 && WIBD[p] == 0)
          TMBEBD[p] = static_cast<uint8_t>(std::min(100, TMBEBD[p] + 20));
  }
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) eye_grade_go_first(p, WHITE);
  make_kill_marks();
  // A go-second grade may exceed the go-first one (eye pattern 10 lifts only
  // TMBEBD); the byte board holds no negative difference.
  for (int32_t p = 0; p < BOARD_CELLS; ++p)
    TMBEP1[p] = static_cast<uint8_t>(std::max(0, UMBEBD[p] - TMBEBD[p]));
}

void make_enclosed_points() {
  std::memset(SEBD, 0, sizeof SEBD);
  for (int pass = 0; pass < 11; ++pass)
    for (int32_t c = BLACK; c <= WHITE; ++c)
      for (int32_t p = first_point; p <= last_point; ++p) {
        if (BD[p] != EMPTY || SEBD[p] >= 2) continue;
        const bool edge = first_line(p);
        const bool open = any_neighbour(p, [c](int32_t q) { return BD[q] != c && BD[q] != OFFBOARD; });
        if (open) continue;
        int32_t m = 4, empty_diag = 0, enemy_diag = 0;  // the four closed sides
        for (int i = 4; i < 8; ++i) {
          const int32_t d = p + nb_offsets[i];
          const int v = BD[d];
          if (v == c || v == OFFBOARD) {
            ++m;
          } else if (v == EMPTY) {
            ++empty_diag;
            if (SEBD[d] != 0) ++m;
          } else {
            ++enemy_diag;
          }
        }
        if (enemy_diag > (edge ? 0 : 1)) continue;
        const int32_t b = edge ? 8 : 7;
        if (m >= b)
          SEBD[p] = 2;
        else if (m == b - 1 && empty_diag == 1)
          SEBD[p] = 1;
      }
}
