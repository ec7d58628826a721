// Push damage and the diagonal protection of white's area.
#include "Newpoke.h"

#include <algorithm>
#include <cstring>

#include "Armies.h"
#include "Avsaf.h"
#include "boards.h"
#include "evalboards.h"
#include "Fan.h"
#include "Ladder.h"
#include "Misc.h"
#include "options.h"
#include "sinks.h"
#include "trial.h"

int32_t push_colour = 1;
int32_t push_damage_mode = 0;
int32_t push_damage_shortcut = 1;
int32_t damage_points[9];
int32_t damage_chances[9];
int32_t damage_count = 0;
int32_t damage_block = 0;
int32_t damage_block_stayed = 0;

namespace {

// The board the current run reads and raises; it stays recorded as the
// previous run's board until the next run chooses again. Null before the
// first run, so neither copy has a board to work on.
uint8_t* push_fan = nullptr;
// The board saved_push_fan was copied from, until a kind-2 run puts the copy
// back; null when no copy is waiting. A copy goes back once, into the board
// it came from, so a later call cannot overwrite fresh fans with the copy of
// an earlier evaluation.
uint8_t* saved_from = nullptr;

// The push being read: its point, colour, opponent and fan value.
int32_t push_point = 0;
int32_t push_mover = BLACK;
int32_t push_opponent = WHITE;
int32_t push_value = 0;
int32_t push_show = 0;

// Block choice lists of the current push.
int32_t candidate_points[8];
int32_t candidate_kinds[8];  // 110 orthogonal, 0 diagonal
int32_t candidate_count = 0;
int32_t block_points[8];
bool block_orthogonal[8];
int32_t block_count = 0;

bool neighbour_holds(int32_t point, int32_t colour) {
  for (int i = 0; i < 8; ++i)
    if (BD[point + nb_offsets[i]] == colour) return true;
  return false;
}

int32_t baseline(int32_t q) {
  if (push_colour == 1) return push_fan[q];
  return std::max<int32_t>(push_fan[q], WCG[q]);
}

void wait_key() {
  refresh_display();
  console_getch();
}

void show_stone(int32_t point) {
  if (push_show) draw_point(point);
}

int32_t orth_area_sum(int32_t point) {
  int32_t sum = 0;
  for_each_neighbour(point, [&](int32_t n) {
    if (BD[n] == EMPTY) sum += WAB[n];
  });
  return sum;
}

// True when no neighbour of p can be an empty point below the push value
// once c has played there: each is off the board, c's own stone (c's move
// never takes it) or at the value already, an opponent stone that the push
// might capture included. Then the push has no block candidate (so no block
// is played) and reaches nothing, and its trial stone and readings are all
// taken back: push_damage ends with the empty list it would end with anyway.
bool push_reaches_nothing(int32_t p, int32_t c, const uint8_t* fan, int32_t value) {
  for (int i = 0; i < 8; ++i) {
    const int32_t q = p + nb_offsets[i];
    if (BD[q] != OFFBOARD && BD[q] != c && fan[q] < value) return false;
  }
  return true;
}

void raise_b1st(int32_t point, int32_t level) {
  if (on_board(point) && B1ST[point] < level) B1ST[point] = static_cast<uint8_t>(level);
}

}  // namespace

int32_t has_neighbour_of_colour(int32_t point, int32_t colour) {
  return neighbour_holds(point, colour) ? 1 : 0;
}

int32_t share_of_orthogonal_area(int32_t point, int32_t percent) {
  return percent * orth_area_sum(point) / 100;
}

void push_damage_all(int32_t colour, int32_t kind, int32_t save) {
  debug_printf("push damage colour %d kind %d save %d\n", colour, kind, save);
  std::memset(EXF, 0, sizeof EXF);
  push_colour = kind;
  if (!push_damage_mode && push_fan != nullptr) {
    if (kind == 1 && save == 2) {
      std::memcpy(saved_push_fan, push_fan, BOARD_CELLS);
      saved_from = push_fan;
    } else if (kind == 2 && saved_from != nullptr) {
      std::memcpy(saved_from, saved_push_fan, BOARD_CELLS);
      saved_from = nullptr;
    }
  }
  if (push_damage_mode) {
    if (colour != WHITE) alert("goof!");
    push_fan = WSFW2P;
  } else {
    push_fan = colour == BLACK ? BFBD : WFBD;
  }
  // The fans as the pushes will read them, after any copy back.
  debug_printf("push fans ready\n");
  uint8_t* const fan = push_fan;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY || fan[p] == 0) continue;
    push_damage(p, colour, 0);
    for (int32_t i = 1; i <= damage_count; ++i) {
      const int32_t q = damage_points[i];
      const int32_t v = damage_chances[i] * fan[p] / 100;
      if (v > fan[q] && v > EXF[q]) EXF[q] = static_cast<uint8_t>(v);
    }
  }
  uint8_t* const raised = push_damage_mode ? WFBD : fan;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && EXF[p] > raised[p]) raised[p] = EXF[p];
}

void push_damage(int32_t p, int32_t c, int32_t show) {
  damage_points[0] = p;
  damage_count = 0;
  damage_block = damage_block_stayed = 0;
  if (push_fan == nullptr) push_fan = c == BLACK ? BFBD : WFBD;
  const uint8_t* const fan = push_fan;
  const int32_t o = 3 - c;
  push_point = p;
  push_mover = c;
  push_opponent = o;
  push_value = fan[p];
  push_show = show;
  if (push_damage_shortcut && !show && push_reaches_nothing(p, c, fan, push_value)) return;

  TrialMove push;
  if (!push.play(c, p)) return;
  show_stone(p);
  TrialMove block;
  const int32_t b = choose_block();
  damage_block = b;
  if (b != 0 && block.play(o, b)) {
    if (lookahead(b, c) == LADDER_ESCAPES) {
      damage_block_stayed = 1;
      show_stone(b);
    } else {
      block.undo();
    }
  }
  if (BD[p] == c && lookahead(p, c) != LADDER_CAPTURED) {
    for (int i = 0; i < 8; ++i) {
      const int32_t q = p + nb_offsets[i];
      if (BD[q] != EMPTY || fan[q] >= push_value) continue;
      int32_t d = 0;
      if (i < 4) {
        TrialMove reach;
        if (!reach.play(c, q)) continue;
        if (lookahead(q, o) == LADDER_ESCAPES) d = 100;
        show_stone(q);
      } else {
        d = link_to_diagonal_chance(p, q);
      }
      if (d == 0) continue;
      ++damage_count;
      damage_points[damage_count] = q;
      damage_chances[damage_count] = d;
    }
  }
  if (show) wait_key();
}

int32_t choose_block() {
  const uint8_t* const fan = push_fan != nullptr ? push_fan : WFBD;
  const int32_t p = push_point, o = push_opponent, c = push_mover, f = push_value;
  candidate_count = block_count = 0;
  for (int i = 0; i < 8; ++i) {
    const int32_t q = p + nb_offsets[i];
    if (BD[q] != EMPTY || fan[q] >= f) continue;
    candidate_points[candidate_count] = q;
    candidate_kinds[candidate_count++] = i < 4 ? 110 : 0;
    if (neighbour_holds(q, o)) {
      block_points[block_count] = q;
      block_orthogonal[block_count++] = i < 4;
    }
  }
  if (block_count == 0) return 0;
  if (block_count == 1) return block_points[0];

  int32_t best = 100000, chosen = 0;
  for (int32_t k = 0; k < block_count; ++k) {
    const int32_t b = block_points[k];
    int32_t s = 0;
    TrialMove block;
    if (!block.play(o, b)) continue;
    if (block_orthogonal[k]) {
      const int32_t r = 2 * b - p;
      if (BD[r] == EMPTY) {
        const bool open = !any_neighbour(r, [&](int32_t n) { return fan[n] > 30; });
        if (open) s = -50;
      }
    }
    if (lookahead(b, c) != LADDER_ESCAPES) {
      s = 2000;
    } else if (BD[p] == c && lookahead(p, c) != LADDER_CAPTURED) {
      for (int32_t j = 0; j < candidate_count; ++j) {
        const int32_t q = candidate_points[j];
        if (BD[q] != EMPTY) continue;
        const int32_t e = f - baseline(q);
        int32_t t;
        if (candidate_kinds[j] == 110) {
          t = second_best_block(q) + e;
          if (push_show) debug_printf("This push does %d = (ef%d+df%d) damage ", t, e, t - e);
        } else {
          const int32_t h = link_to_diagonal_chance(p, q);
          t = std::max(0, h * f / 100 - fan[q]) + second_best_block(q) * h / 100;
          if (push_show) debug_printf("This push does %d damage (prob con = %d)", t, h);
        }
        if (push_show) wait_key();
        s += e * t / 100;
      }
    }
    block.undo();
    if (s < best) {
      best = s;
      chosen = b;
    }
  }
  return chosen;
}

int32_t second_best_block(int32_t q) {
  const int32_t f = push_value, o = push_opponent;
  int32_t best = 0;
  bool threatened = false;
  if (push_show) debug_printf("_cls");
  for_each_neighbour(q, [&](int32_t n) {
    if (BD[n] == EMPTY) {
      int32_t first = 0, second = 0, found = 0;
      for_each_neighbour(n, [&](int32_t m) {
        if (m == q || BD[m] != EMPTY) return;
        const int32_t g = std::max(0, f - baseline(m));
        if (push_show) debug_printf("%s %d \n", point_name(m), g);
        ++found;
        if (g > first) {
          second = first;
          first = g;
        } else if (g > second) {
          second = g;
        }
      });
      const int32_t second_best = found >= 2 ? second : 0;
      if (push_show) debug_printf("secbest round %s = %d\n", point_name(n), second_best);
      best = std::max(best, second_best);
    } else if (BD[n] == o && libs_at(n) == 2) {
      threatened = true;
    }
  });
  if (push_show) debug_printf("worst of second worsts = %d\n", best);
  return best + (threatened ? 110 : 0);
}

namespace {

// The black stone whose safety protects empty point p: the first of its
// orthogonal neighbours holding black, 0 when none does.
int32_t protecting_stone(int32_t p) {
  int32_t n = 0;
  any_neighbour(p, [&](int32_t q) {
    if (BD[q] == BLACK) n = q;
    return n != 0;
  });
  return n;
}

// White's stone at p stands alone or has no liberty: p and its empty
// neighbours get the full level.
void protect_around_lone_stone(int32_t p, int32_t level) {
  raise_b1st(p, level);
  for (int i = 0; i < 8; ++i)
    if (BD[p + nb_offsets[i]] == EMPTY) raise_b1st(p + nb_offsets[i], level);
}

// The two points beside p across the line from n to p; each is diagonal to n.
void corners_beside(int32_t p, int32_t n, int32_t (&c)[2]) {
  if (p == n + 1 || p == n - 1) {
    c[0] = p + stride;
    c[1] = p - stride;
  } else {
    c[0] = p - 1;
    c[1] = p + 1;
  }
}

// Black's answers at the two corners to white's stone at p.
struct corner_tries {
  bool tried[2] = {false, false};  // black kept two liberties there
  int32_t chance[2] = {0, 0};      // of linking to n diagonally
  int32_t value[2] = {0, 0};       // that share of the area beside the corner
  int better = 0;                  // the corner to look at
};

void try_black_corners(int32_t n, int32_t p, const int32_t (&c)[2], corner_tries& t) {
  for (int k = 0; k < 2; ++k) {
    if (BD[c[k]] != EMPTY) continue;
    TrialMove black;
    if (!black.play(BLACK, c[k])) continue;
    if (libs_at(c[k]) >= 2) {
      t.tried[k] = true;
      // n and c[k] are diagonal; p and the fourth corner lie next to both.
      t.chance[k] = diagonal_link_chance(n, c[k], p, n + c[k] - p);
      t.value[k] = t.chance[k] * orth_area_sum(c[k]) / 100;
    }
  }
  t.better = (!t.tried[0] || t.value[1] > t.value[0]) ? 1 : 0;
}

// Where the protection goes and how high; excluded is left out.
struct protection {
  int32_t centre = 0, excluded = 0, level = 0;
};

// With white at the better corner, white's area beside p against black's
// value at that corner: when white's is as large, the corner is the centre
// at the linking chance's share of the level, else p at the whole level.
// False when white cannot play the corner.
bool choose_protection(int32_t p, int32_t level, int32_t corner, const corner_tries& t, protection& out) {
  int32_t v = 0;
  {
    TrialMove at_diagonal;
    if (!at_diagonal.play(WHITE, corner)) return false;
    v = orth_area_sum(p);
  }
  if (v >= t.value[t.better]) {
    out = {corner, p, t.chance[t.better] * level / 100};
  } else {
    out = {p, corner, level};
  }
  return true;
}

// The centre, its orthogonal neighbours, and each diagonal neighbour whose
// two shared neighbours are empty; never the excluded point.
void raise_around_centre(const protection& pr) {
  const int32_t centre = pr.centre, excluded = pr.excluded, level = pr.level;
  raise_b1st(centre, level);
  for_each_neighbour(centre, [&](int32_t q) {
    if (q != excluded) raise_b1st(q, level);
  });
  for (int i = 4; i < 8; ++i) {
    const int32_t d = centre + nb_offsets[i];
    if (d == excluded) continue;
    // The two points next to both the centre and d: one step along each
    // axis of the diagonal step (|dx| = 1 < stride / 2 fixes the split).
    const int32_t step = nb_offsets[i];
    const int32_t dy = step > 0 ? 1 : -1, dx = step - dy * stride;
    const int32_t a = centre + dx, b = centre + dy * stride;
    if (BD[a] == EMPTY && BD[b] == EMPTY && a != excluded && b != excluded) raise_b1st(d, level);
  }
}

// B1ST around empty point p from the black stone beside it, as white's
// stone at p and black's answer at a corner would leave it.
void protect_point(int32_t p) {
  if (BD[p] != EMPTY) return;
  const int32_t n = protecting_stone(p);
  if (n == 0) return;
  const int32_t s = AVSBD[n];

  location_code = 846200;
  int32_t c[2];
  corner_tries tries;
  {
    TrialMove white;
    if (!white.play(WHITE, p)) return;
    location_code = 846210;
    if (!neighbour_holds(p, WHITE) || libs_at(p) == 0) {
      protect_around_lone_stone(p, s);
      return;
    }
    if (BD[n] != BLACK) return;
    corners_beside(p, n, c);
    try_black_corners(n, p, c, tries);
  }
  if (!(tries.tried[0] || tries.tried[1]) || BD[c[0]] != EMPTY || BD[c[1]] != EMPTY) return;

  location_code = 846202;
  protection pr;
  if (!choose_protection(p, s, c[tries.better], tries, pr)) return;
  if (BD[pr.centre] != EMPTY) return;
  raise_around_centre(pr);
}

void cap_white_area() {
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) WAB[p] = static_cast<uint8_t>(std::min<int32_t>(WAB[p], 100 - B1ST[p]));
}

}  // namespace

void test_diagonal_protection() {
  std::memset(B1ST, 0, sizeof B1ST);
  for (int32_t p = first_point; p <= last_point; ++p) protect_point(p);
  cap_white_area();
  location_code = 846300;
}
