#include "Prepare.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Area2.h"
#include "Armies.h"
#include "Avsaf.h"
#include "Badshape.h"
#include "boards.h"
#include "choiceboards.h"
#include "evalboards.h"
#include "Fan.h"
#include "Genfuncs.h"
#include "Label.h"
#include "Ladder.h"
#include "Localshape.h"
#include "Misc.h"
#include "options.h"
#include "Database.h"
#include "Play.h"
#include "Sente.h"
#include "run_state.h"
#include "sinks.h"
#include "tacl.h"
#include "Twoply.h"
#include "mrtsrch.h"
#include "trial.h"
#include "Valofpos.h"
#include "window.h"
#include "Workers.h"

namespace {

// game_ko_point is -1 on a new board and 0 after a pass; only a point above
// 0 is a ko point.
bool is_game_ko(int32_t p) { return game_ko_point > 0 && p == game_ko_point; }

int32_t max_i(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t min_i(int32_t a, int32_t b) { return a < b ? a : b; }

// A colour-1 stone at p would have at least one liberty.
bool black_stone_breathes(int32_t p) {
  TrialMove t;
  return t.play(BLACK, p) && libs_at(p) >= 1;
}

// Copies of the evaluation boards the base evaluation keeps.
void take_base_copies() {
  std::memcpy(BWSF, AVSBD, sizeof BWSF);
  std::memcpy(BWGC, GCBD, sizeof BWGC);
  std::memcpy(BWBAB, BAB, sizeof BWBAB);
  std::memcpy(BWWAB, WAB, sizeof BWWAB);
  base_evaluation_valid = 1;
}

}  // namespace

// ---- Prestat records and the base evaluation ----------------------------------

void store_base_evaluation() {
  val_of_pos(0);
  take_base_copies();
}

void check_prestats() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    prestat_record& r = prestat[p];
    if (r.status != 1) continue;
    if (!allow_prestat || BD[p] != EMPTY) {
      r.status = 0;
      continue;
    }
    int32_t stones = 0, bi = 0, wi = 0;
    bool changed = false;
    for (int i = 0; i < 8 && !changed; ++i) {
      const int32_t q = p + nb_offsets[i];
      if (BD[q] == OFFBOARD) continue;
      stones += BD[q];
      bi += BIBD[q];
      wi += WIBD[q];
      if (i < 4 && BD[q] == WHITE && libs_at(q) == 1) {
        // A colour-2 army in atari touched by a short colour-1 army.
        const int32_t army = ARMYAT[q];
        for (int32_t s = army; s != 0 && !changed; s = NEXTM[s])
          for (int32_t off : orth_offsets)
            if (BD[s + off] == BLACK && libs_at(s + off) <= 3) changed = true;
      }
      if (std::abs(r.bf[i] - BFBD[q]) > 3 || std::abs(r.wf[i] - WFBD[q]) > 3) changed = true;
      if (r.beye[i] != static_cast<uint8_t>(UMBEBD[q] + TMBEBD[q]) ||
          r.weye[i] != static_cast<uint8_t>(TMWEBD[q] + UMWEBD[q]) ||
          r.safety[i] != static_cast<uint8_t>(USBD[q] + TSBD[q]))
        changed = true;
    }
    if (!changed && (stones != r.stone_sum || std::abs(bi - r.bi) > 3 || std::abs(wi - r.wi) > 3)) changed = true;
    if (changed) r.status = 0;
  }
}

void record_prestat_neighbourhood(int32_t p) {
  prestat_record& r = prestat[p];
  r.stone_sum = r.bi = r.wi = 0;
  for (int i = 0; i < 8; ++i) {
    const int32_t q = p + nb_offsets[i];
    if (BD[q] == OFFBOARD) continue;
    r.stone_sum += BD[q];
    r.bi += BIBD[q];
    r.wi += WIBD[q];
    r.bf[i] = BFBD[q];
    r.wf[i] = WFBD[q];
    r.beye[i] = static_cast<uint8_t>(UMBEBD[q] + TMBEBD[q]);
    r.weye[i] = static_cast<uint8_t>(TMWEBD[q] + UMWEBD[q]);
    r.safety[i] = static_cast<uint8_t>(USBD[q] + TSBD[q]);
  }
}

namespace {

bool prestat_valid(int32_t p) { return prestat[p].status == 1; }

}  // namespace

// ---- Small routines of the chooser ---------------------------------------------

int32_t shape_suggestion_percent(int32_t m) {
  if (m > 100) return (upper_shape_threshold - 100) * (m - 100) / 100 + 100;
  if (m < 100) return 100 - (100 - lower_shape_threshold) * (100 - m) / 100;
  return m;
}

int32_t opening_divisor() {
  if (movenumber < 10) return 250;
  if (movenumber < 30) return 200;
  if (movenumber < 50) return 150;
  return 100;
}

int32_t opening_scale(int32_t value) {
  if (movenumber > 80) return 100;
  return min_i(100, value * 100 / opening_divisor());
}

int32_t open_space_weight(int32_t point) {
  for (int i = 0; i < 8; ++i)
    if (BD[point + nb_offsets[i]] != EMPTY) return 5;
  return 100;
}

void show_comment_labels(int32_t record_index) {
  if (record_index < 0 || record_index >= GAME_RECORD_SIZE) return;
  const char* text = comment_ptrs[record_index];
  if (!text) return;
  char line[256];
  size_t n = 0;
  for (const char* c = text;; ++c) {
    if (*c == '\r' || *c == '\n' || *c == 0) {
      if (n > 0) {
        line[n] = 0;
        display_label("%s", line);
      }
      n = 0;
      if (*c == 0) break;
    } else if (n < sizeof line - 1) {
      line[n++] = *c;
    }
  }
}

int32_t best_tried_point(int32_t limit) {
  int32_t best = 0, value = 0;
  bool found = false;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (ATOB[p] != 0 && ATOB[p] <= limit && (!found || FVMBD[p] > value)) {
      best = p;
      value = FVMBD[p];
      found = true;
    }
  return best;
}

int32_t get_next_to_try(int32_t only_forced, int32_t* compulsory_out) {
  if (compulsory_out) *compulsory_out = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (FET[p] && (TRIED[p] == 0 || TRIED[p] == PREVIOUS_EVALUATION)) {
      if (compulsory_out) *compulsory_out = 1;
      return p;
    }
  if (only_forced) return -1;
  int32_t best = -1, value = -9999;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && TRIED[p] == 0 && TMBD[p] && LGS[p] > value) {
      value = LGS[p];
      best = p;
    }
  return best;
}

void add_to_rethink_list(int32_t point, const char* reason) {
  if (!on_board(point)) return;
  debug_printf("Adding %s to rethink list cos [%s]\n", point_name(point), reason ? reason : "");
  if (evaluated_marks[point]) alert("tried already!");
  evaluated_marks[point] = 1;
  FET[point] = 1;
  best_move_throughly_evaluated = 0;
}

void rank_patbd() {
  static uint8_t ranked[BOARD_CELLS];
  clear_byte_board(ranked);
  for (int32_t rank = 1;; ++rank) {
    int32_t best = -1, value = -9999;
    for (int32_t p = first_point; p <= last_point; ++p)
      if (!ranked[p] && PATBD[p] > value) {
        value = PATBD[p];
        best = p;
      }
    if (best < 0) break;
    ranked[best] = 1;
    PATR[best] = rank;
  }
  for (int32_t p = first_point; p <= last_point; ++p) PATRD[p] = PATR[p] < 100 ? PATR[p] : 0;
}

// ---- Pattern values ----------------------------------------------------------------

namespace {

bool orth_has(int32_t p, int32_t colour) {
  return any_neighbour(p, [colour](int32_t q) { return BD[q] == colour; });
}

// On the edge line with no colour-1 stone among the eight neighbours.
bool lonely_edge_point(int32_t p) {
  if (MNQBD[p] != 1) return false;
  for (int i = 0; i < 8; ++i)
    if (BD[p + nb_offsets[i]] == BLACK) return false;
  return true;
}

void add_term(int32_t p, int32_t bit, int32_t value) {
  PATBD[p] += value;
  PATBM[p] |= bit;
}

uint8_t reach(int32_t e, int32_t f) {
  if (e < f) return 0;
  const int32_t t = max_i(0, e / 2 - std::abs(e / 2 - f));
  return static_cast<uint8_t>(2 * (t * e / 100));
}

}  // namespace

namespace {

void clear_pattern_boards() {
  clear_byte_board(BBE);
  clear_byte_board(WBE);
  clear_int_board(PATBM);
  clear_int_board(PATBD);
  clear_byte_board(BRZ);
  clear_byte_board(WRZ);
  clear_byte_board(TGBD);
}

void make_reach_boards() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    const bool empty = BD[p] == EMPTY;
    PBA[p] = empty && !orth_has(p, WHITE);
    PWA[p] = empty && !orth_has(p, BLACK);
    TGBD[p] = UBEBD[p] && BAB[p] < 50 ? 100 : 0;
  }
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY) continue;
    BRZ[p] = reach(BEF[p], BFBD[p]);
    WRZ[p] = reach(WEFW2[p], WFBD[p]);
    for_each_neighbour(p, [p](int32_t q) {
      if (BD[q] != BLACK && BD[q] != WHITE) return;
      const uint8_t v = static_cast<uint8_t>(max_i(0, USBD[q] - TSBD[q]));
      uint8_t& r = BD[q] == BLACK ? BRZ[p] : WRZ[p];
      if (v > r) r = v;
    });
  }
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) {
      BBE[p] = static_cast<uint8_t>(UMBEBD[p] - TMBEBD[p]);
      WBE[p] = static_cast<uint8_t>(UMWEBD[p] - TMWEBD[p]);
    }
}

// The terms of the shapes around p, in each of the four turns of the window.
void add_window_terms(int32_t p, int32_t w, bool lonely) {
  for (int t = 0; t < 4; ++t) {
    const int32_t p10 = window_point(p, t, 1, 0), p11 = window_point(p, t, 1, 1);
    const int32_t p01 = window_point(p, t, 0, 1), p20 = window_point(p, t, 2, 0);
    if (MAXQ[p] == 1 && search_candidates_mode == 0 && BIBD[p] == 0 && WIBD[p] == 0 &&
        window_point(p, t, -1, -1) == 0) {
      const int32_t q = window_point(p, t, 2, 2);
      if (q != 0 && MNQBD[q] == 3 && MAXQ[q] == 3) add_term(q, 256, 1000);
    }
    if (t == 0 && MNQBD[p] == 3 && BIBD[p] <= 3 && WIBD[p] <= 3 && search_candidates_mode == 0)
      add_term(p, 512, 200);
    if ((p10 && BBE[p10]) || (p11 && BBE[p11])) {
      int32_t m = BRZ[p];
      if (p10) m = max_i(m, BRZ[p10]);
      if (p11) m = max_i(m, BRZ[p11]);
      add_term(p, 1024, lonely ? 4 * m / 3 : 4 * m);
    }
    if (BEF[p] > 10 && ((p10 && WBE[p10]) || (p11 && WBE[p11]))) add_term(p, 2048, 4 * w);
    if (BFBD[p] && WEF[p] && (!orth_has(p, WHITE) || neighbour_colours(p, BLACK, 0, 7) & 1) &&
        search_candidates_mode == 0) {
      int32_t v = p10 ? WAB[p10] : 0;
      const bool e10 = p10 && BD[p10] == EMPTY, e01 = p01 && BD[p01] == EMPTY;
      if ((e10 || e01) && p11) v += WAB[p11] / 4;
      if (e10 && p20) v += WAB[p20] / 2;
      if (BFBD[p] * v / 100) add_term(p, 16384, BFBD[p] * v / 100);
    }
  }
}

void add_point_terms() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY) continue;
    const int32_t b = BRZ[p], w = WRZ[p];
    const bool lonely = lonely_edge_point(p);
    int32_t kb = 0, kw = 0;
    for_each_neighbour(p, [&](int32_t q) {
      if (BD[q] != EMPTY) return;
      if (TBEBD[q]) ++kb;
      if (UWEBD[q]) ++kw;
    });
    if (b > 0 && kb > 1) add_term(p, 1, (kb - 1) * b * 7);
    if (w > 0 && kw > 1) add_term(p, 2, ((w - 20) + 20 * kw) * 5);
    if (b > 0 || w > 0) {
      bool short_enemy = false;
      for_each_neighbour(p, [&](int32_t q) {
        if (BD[q] == WHITE && libs_at(q) == 2) short_enemy = true;
      });
      add_term(p, 4, short_enemy ? 200 : 10);
    }
    if (BOLBD[p] == 255) add_term(p, 16, b * 4);
    if (WOLBD[p] == 255) add_term(p, 32, lonely ? w : w * 4);
    if (search_candidates_mode == 0) {
      int32_t a = 0, e = 0;
      for (int i = 0; i < 8; ++i) {
        const int32_t q = p + nb_offsets[i];
        if (WAB[q] > 50) ++a;
        if (TMBEBD[q] > 30) ++e;
      }
      if (a > 3) a = 3;
      if (e > 0 && a > 0) add_term(p, 64, e * a * 10);
    }
    if (BAB[p] < 100 && BFBD[p] && !lonely && search_candidates_mode == 0) {
      int32_t s = 0, on_board_n = 0, not_full = 0;
      for (int i = 0; i < 8; ++i) {
        const int32_t q = p + nb_offsets[i];
        if (BD[q] == OFFBOARD) continue;
        ++on_board_n;
        if (UMBEBD[q] != 100) ++not_full;
        if (BD[q] == EMPTY) s += UMBEBD[q] - TMBEBD[q];
      }
      const int32_t r = UMBEBD[p] == 100 && on_board_n > 0 ? 100 * not_full / on_board_n : 100;
      const int32_t v = ((100 - BAB[p]) * s / 100) * r / 100;
      if (v) add_term(p, 4096, v);
    }

    // The corner, edge and link shapes seen from each of the four sides.
    add_window_terms(p, w, lonely);
  }
}

void weigh_material_gain(int32_t base) {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY) continue;
    int32_t empties = 0, edge = 0, empty_count = 0;
    for_each_neighbour(p, [&](int32_t q) {
      if (BD[q] == EMPTY) ++empties;
      if (MNQBD[q] == 1) ++edge;
    });
    empty_count = empties;
    int32_t g = 0;
    if (empties != 4 && edge < 3) {
      TrialMove t;
      if (t.play(BLACK, p) && libs_at(p) > 1) {
        g = max_i(0, (quick_material_score() - 100 - base) * 2);
        if (neighbour_colours(p, BLACK, 0, 3) == 3) g += 1;
      }
    }
    const int32_t factor = min_i(g, 100);
    if (g > 0) PATBM[p] |= 8;
    PATBD[p] += PATBD[p] * factor / 100 + (BRZ[p] + WRZ[p]) * g * 4 / 100;
    if (MNQBD[p] == 1 && empty_count == 2 && neighbour_colours(p, WHITE, 0, 3) & 1) {
      int32_t whites = 0;
      for_each_neighbour(p, [&](int32_t q) { whites += BD[q] == WHITE; });
      if (whites == 1) PATBD[p] = PATBD[p] * 150 / 100;
    }
  }
}

void favour_replies_to_last_move() {
  if (movenumber > 1 && movenumber - 1 < GAME_RECORD_SIZE) {
    const int32_t last = game_moves[movenumber - 1];
    if (game_colours[movenumber - 1] == WHITE && on_board(last))
      for (int i = 0; i < 8; ++i) {
        const int32_t q = last + nb_offsets[i];
        if (BD[q] == EMPTY) PATBD[q] = PATBD[q] * 150 / 100;
      }
  }
}

}  // namespace

void pats() {
  // The pattern boards of an earlier position must not add to this one.
  clear_pattern_boards();
  const int32_t base = quick_material_score();

  // The reach and eye-gain boards are what the point terms read.
  make_reach_boards();

  // Each empty point earns the terms of the eyes, links and weak stones around it.
  add_point_terms();

  // A point that wins stones or liberties keeps more of its pattern value.
  weigh_material_gain(base);

  // The points around the opponent's last stone usually want an answer.
  favour_replies_to_last_move();
}

// ---- Candidate board -------------------------------------------------------------

namespace {

int32_t at(int32_t x, int32_t y) { return y * stride + x; }

bool is_three_three(int32_t p) { return MNQBD[p] == 3 && MAXQ[p] == 3; }

void remove_candidate_everything(int32_t p) {
  PATBD[p] = 0;
  COMP[p] = 0;
  JOS[p] = 0;
  BIAS[p] = 0;
  TMBD[p] = 0;
}

// The one fixed 9x9 top-edge position in which H9 is no candidate.
void drop_fixed_nine_by_nine_point() {
  static constexpr int blacks[8][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {2, 2}, {4, 2}, {5, 2}, {6, 2}};
  static constexpr int whites[5][2] = {{5, 1}, {6, 1}, {7, 1}, {7, 2}, {1, 5}};
  for (const auto& s : blacks)
    if (BD[at(s[0], s[1])] != BLACK) return;
  for (const auto& s : whites)
    if (BD[at(s[0], s[1])] != WHITE) return;
  TMBD[at(8, 1)] = 0;
}

void empty_corner_joseki() {
  const int32_t n = boardsize;
  const int32_t corners[4] = {at(4, 4), at(n - 3, 4), at(4, n - 3), at(n - 3, n - 3)};
  for (int32_t c : corners) {
    if (WIBD[c] != 0 || BIBD[c] != 0) continue;
    int32_t list[18], count = 0;
    for (int i = 0; i <= 8; ++i) {
      const int32_t q = i < 8 ? c + nb_offsets[i] : c;
      if (JOS[q] <= 300) continue;
      list[count++] = q;
      if (MNQBD[q] == MAXQ[q]) list[count++] = q;
    }
    if (count <= 1) continue;
    int32_t chosen;
    if (random_opening) {
      int32_t i = engine_rand() * count / 32767;
      if (i >= count) i = count - 1;
      chosen = list[i];
    } else {
      chosen = c;
    }
    for (int i = 0; i < count; ++i) {
      const int32_t q = list[i];
      const bool keep = random_opening ? q == chosen : (MNQBD[q] == 4 && MAXQ[q] == 4);
      if (keep) PATBD[q] += 1000;
      else JOS[q] = 0;
    }
  }
}

}  // namespace

namespace {

void clear_candidate_boards() {
  clear_byte_board(TMBD);
  clear_byte_board(CLHBD);
  clear_byte_board(COMP);
  for (int32_t p = first_point; p <= last_point; ++p) AVSBD[p] = static_cast<uint8_t>((TSBD[p] + USBD[p]) / 2);
  engine_yield_point();
}

void mark_eye_and_link_points() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    CLHBD[p] = UBEBD[p] != 0 || is_three_three(p) || any_neighbour(p, [](int32_t q) { return UBEBD[q] != 0; });
  }
  make_fan_owner_boards();
  std::memcpy(BOLBD, BGFBD, sizeof BOLBD);
  std::memcpy(WOLBD, WGFBD, sizeof WOLBD);
  make_safety_fan_sum();
}

void mark_fighting_points() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY) continue;
    uint8_t m = 0;
    bool sealed = true;
    for_each_neighbour(p, [&](int32_t q) {
      if (!TBEBD[q]) sealed = false;
    });
    if (WIBD[p] == 0 && BIBD[p] == 0 && sealed) m = 1;
    if (BFBD[p]) {
      if (WFBD[p] && accept_point(p)) m = 1;
      if (orth_has(p, WHITE)) m = 1;
    }
    if (WFBD[p] && orth_has(p, BLACK)) m = 1;
    if (CLHBD[p] == 1 && m == 0 && line_of_point(p) > 2 && accept_point(p)) m = 1;
    if (touches_fight(p)) m = 1;
    if (WIBD[p] == 0 && neighbour_colours(p, BLACK, 0, 7) == 1) m = 0;
    if (MNQBD[p] == 2 && boardsize > 9 && (BIBD[p] == 0 || WIBD[p] == 0)) m = 0;
    for (int i = 0; i < 8; ++i) {
      const int32_t libs = libs_at(p + nb_offsets[i]);
      if (libs == 1 || libs == 2) m = 1;
    }
    if (m && !black_stone_breathes(p)) m = 0;
    TMBD[p] = m;
  }
  prune_own_eye_points();
}

void add_joseki_quarters() {
  for (uint8_t& q : quadrant_has_joseki) q = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && JOS[p] && CLBD[p] < 5) quadrant_has_joseki[CLBD[p]] = 1;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && BIAS[p] && CLBD[p] < 5 && quadrant_has_joseki[CLBD[p]]) TMBD[p] = 1;

  if (boardsize == 9) {
    static constexpr int pairs[4][4] = {{2, 2, 3, 3}, {8, 2, 7, 3}, {2, 8, 3, 7}, {8, 8, 7, 7}};
    for (const auto& q : pairs)
      if (WIBD[at(q[2], q[3])] == 0) TMBD[at(q[0], q[1])] = 0;
  }
}

void drop_pointless_points() {
  mark_pointless_points();
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!TMBD[p]) continue;
    if (PDT[p]) {
      TMBD[p] = 0;
      continue;
    }
    if (BIBD[p] == 0 && WIBD[p] == 0)
      for (int i = 0; i < 8; ++i)
        if (JOS[p + nb_offsets[i]]) TMBD[p] = 0;
  }

  for (int32_t p = first_point; p <= last_point; ++p)
    if (prestat_valid(p)) {
      TMBD[p] = 0;
      if (maxmovestotry > 1) --maxmovestotry;
    }

  if (boardsize == 9) drop_fixed_nine_by_nine_point();
  if (use_manualtmbd) std::memcpy(TMBD, MTMBD, sizeof TMBD);
}

void make_pattern_values() {
  engine_yield_point();
  quickfansaf_alternative = 1;
  quickfansaf();
  quickfansaf_alternative = 0;
  makeareaboards();
  pats();

  if (boardsize != 9) empty_corner_joseki();
}

void scale_by_shape() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    const int32_t g = PGBS[p];
    if (movenumber < 30) PATBD[p] = (g + 20) * PATBD[p] * 5 / 100 + g * 20;
    else if (movenumber < 80) PATBD[p] = (g + 25) * PATBD[p] * 4 / 100 + g * 12;
    else PATBD[p] = (3 * g + 100) * PATBD[p] / 100 + g * 8;
  }

  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && (must_try_board[p] || JOS[p])) {
      TMBD[p] = 1;
      PATBD[p] += 1000;
    }
}

void keep_to_joseki() {
  int32_t m = 0, s = 100;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (JOS[p] > m) m = JOS[p];
    if ((BD[p] == BLACK || BD[p] == WHITE) && AVSBD[p] < s) s = AVSBD[p];
  }
  if (m >= 400 && s >= 71) {
    for (int32_t p = first_point; p <= last_point; ++p)
      if (JOS[p] < 251) TMBD[p] = 0;
  } else if (m > 100 && s > 90) {
    for (int32_t p = first_point; p <= last_point; ++p)
      if (!JOS[p]) TMBD[p] = 0;
  }
  engine_yield_point();
}

void first_move_and_ko() {
  if (movenumber < 2)
    for (int32_t p = first_point; p <= last_point; ++p)
      if (XORD[p] > boardsize / 2 + 1 || YORD[p] < boardsize / 2 + 1) remove_candidate_everything(p);

  if (game_ko_point > 0) {
    if (play_level == 100) {
      TMBD[game_ko_point] = 1;
      PATBD[game_ko_point] = 10000;
    } else {
      TMBD[game_ko_point] = 0;
    }
  }
  engine_yield_point();
}

void manual_or_best_tries() {
  if (use_manualtmbd) {
    clear_int_board(PATBD);
    clear_byte_board(TMBD);
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == EMPTY && MTMBD[p] == 1) {
        TMBD[p] = 1;
        PATBD[p] = 10000;
      }
  }
  choose_best_tries();
  engine_yield_point();
}

}  // namespace

void maketrymoveboard() {
  engine_yield_point();
  // The candidates of the last search go; the marks read the average safety.
  clear_candidate_boards();

  // The candidate marks look at eye points, their neighbours and the fan
  // owners.
  mark_eye_and_link_points();

  // A move is worth trying where fans meet, stones touch or armies run short
  // of liberties.
  mark_fighting_points();

  // A quarter with a joseki point also tries its biased points; on 9x9 a 3-3
  // point with no white influence beside it is left out.
  add_joseki_quarters();

  // Pointless points, joseki neighbours in empty areas and points with
  // stored values need no try.
  drop_pointless_points();

  // The area boards and the pattern values rank the candidates.
  make_pattern_values();

  // The shape suggestions weigh the pattern values by the stage of the game;
  // listed points are always tried.
  scale_by_shape();

  // With a strong joseki and safe stones only joseki points are tried.
  keep_to_joseki();

  // The first move goes to one quarter by symmetry; the ko point is tried
  // only at the top level.
  first_move_and_ko();

  // A manual board replaces the candidates; the try list takes the best.
  manual_or_best_tries();
}

// ---- Preparation ----------------------------------------------------------------------

namespace {

void store_base_before_last_move() {
  if (!base_evaluation_valid && movenumber > 1 && movenumber - 1 < GAME_RECORD_SIZE &&
      game_colours[movenumber - 1] == WHITE && on_board(game_moves[movenumber - 1]) &&
      absdepth > 0 && move_point_stack[absdepth] == game_moves[movenumber - 1]) {
    // The base describes the position before the opponent's last move.
    const int32_t last = game_moves[movenumber - 1];
    influence_tracking = 1;
    take_back();
    influence_tracking = 0;
    val_of_pos(0);
    take_base_copies();
    influence_tracking = 1;
    make_move(WHITE, last);
    influence_tracking = 0;
  }
}

void clear_preparation_boards() {
  move_start_seconds = clock_seconds();
  clear_byte_board(TDTPS);
  clear_byte_board(BSE);
  clear_byte_board(SWH);
  make_distance_boards();
  clear_int_board(FRBD);
  clear_int_board(AVMBD);
  clear_int_board(RVMBD);
  clear_int_board(FVMBD);
  clear_int_board(SENTEV);
  clear_int_board(SENTEMX);
  clear_int_board(TSPLIT);
  debug_printf("time for move %d\n", time_for_move());
  engine_yield_point();
}

void evaluate_position() {
  const int32_t saved_ko_test = ladder_ko_test_all;
  ladder_ko_test_all = 1;
  originalarea = val_of_pos(1);
  ladder_ko_test_all = saved_ko_test;

  std::memcpy(BPBAB, BAB, sizeof BPBAB);
  std::memcpy(BPWAB, WAB, sizeof BPWAB);
  // Without a base evaluation of this game the base boards describe some
  // other position (or none): no area counts as lost to the opponent.
  for (int32_t p = first_point; p <= last_point; ++p) WME[p] = base_evaluation_valid ? BAB[p] - BWBAB[p] : 0;
  std::memcpy(BPTS, TSBD, sizeof BPTS);
}

void keep_position_copies() {
  if (use_win_probability) {
    int32_t certainty = 0;
    win_probability(&certainty, -1);
    base_area_spread = area_spread;
  }
  make_force_avoid();

  std::memcpy(OBAB, BAB, sizeof OBAB);
  std::memcpy(OTMBEBD, TMBEBD, sizeof OTMBEBD);
  std::memcpy(OWF, WFBD, sizeof OWF);
  std::memcpy(OWEFW2, WEFW2, sizeof OWEFW2);
  std::memcpy(OWSFW2P, WSFW2P, sizeof OWSFW2P);
  std::memcpy(OWCG3, WCG3, sizeof OWCG3);
  check_prestats();
}

void renew_best_stored_values() {
  if (play_level > 60)
    for (int k = 0; k < 6; ++k) {
      int32_t best = -1, value = 0;
      for (int32_t p = first_point; p <= last_point; ++p)
        if (BD[p] == EMPTY && prestat_valid(p) && PRS[p] > value) {
          value = PRS[p];
          best = p;
        }
      if (best < 0) break;
      prestat[best].status = 0;
    }

  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && !prestat_valid(p)) record_prestat_neighbourhood(p);
}

void base_sente_and_bias() {
  clear_byte_board(OSENTE);
  clear_byte_board(ORSP);
  calc_current_sente(0);
  std::memcpy(OSENTE, SENTEP, sizeof OSENTE);
  std::memcpy(ORSP, RSP, sizeof ORSP);

  base_black_area = colour_area(BLACK);
  base_white_area = colour_area(WHITE);

  for (uint8_t& q : quadrant_has_joseki) q = 0;
  dobias();
  if (opening_book_hit) clear_prestat_status();
}

void make_candidates() {
  engine_yield_point();
  make_shape_suggestions();
  engine_yield_point();
  maketrymoveboard();
  engine_yield_point();

  clear_byte_board(TRIED);
  clear_int_board(SHAPE);
  engine_yield_point();
  find_bad_shapes(1);
  engine_yield_point();
  for (int32_t p = first_point; p <= last_point; ++p)
    if (PSM[p] > 100) BSE[p] = 1;
  engine_yield_point();
  rank_patbd();
  engine_yield_point();
}

}  // namespace

void prepare_for_choosing_move() {
  // The base evaluation describes the position before the opponent's last move,
  // which later searches compare with.
  store_base_before_last_move();

  // The values of the last search must not leak into this one.
  clear_preparation_boards();

  // Each candidate is worth the area it adds to the position as it stands.
  evaluate_position();

  // The win probability, the forced liberties and copies of the boards are what
  // the candidates are measured against.
  keep_position_copies();

  // Above level 60 the six best stored values are evaluated again; the others
  // keep their neighbourhood's record.
  renew_best_stored_values();

  // The sente values and the bias of the position weigh every candidate alike.
  base_sente_and_bias();

  // The shape suggestions and the candidate board give the ranked candidates.
  make_candidates();
}

// ---- Move chooser loop ------------------------------------------------------------------

namespace {

// Over the empty points with TRIED set (and not 10 when skip_reused), the
// first of largest FVMBD above start becomes the best; best_nonko_value
// follows when asked and the new best is not the ko point.
void rescan(int32_t start, bool skip_reused, bool track_nonko) {
  int32_t value = start;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY || TRIED[p] == 0) continue;
    if (skip_reused && TRIED[p] == PREVIOUS_EVALUATION) continue;
    if (FVMBD[p] > value) {
      value = FVMBD[p];
      bestpossofar = p;
      best_value_so_far = value;
      if (track_nonko && !is_game_ko(p)) best_nonko_value = value;
    }
  }
}

// What a candidate's evaluation leaves for the chooser: the value, the
// figures taken from the boards right after it, and the board entries ehm
// writes at the candidate itself.
struct candidate_measure {
  work_record_head head;  // place in the workers' candidate order, the point
  int32_t avmbd = 0;
  int32_t ntf = 0;
  int32_t wvmbd = 0;
  int32_t bvmbd = 0;
  int32_t shape = 0;
  int32_t vops = 0;  // val_of_pos calls made
  float pwb = 0.0f;
  uint8_t ciwl = 0;
  uint8_t dtps = 0;
  uint8_t swh = 0;
  uint8_t white_fan[8] = {};
  uint8_t safety[BOARD_CELLS] = {};  // AVSBD after the trial move
  // The evaluation boards the sente stage reads, as the trial move left
  // them, so a candidate measured by a worker meets the same boards here.
  uint8_t black_fans[BOARD_CELLS] = {};    // BFBD
  uint8_t white_fans[BOARD_CELLS] = {};    // WFBD
  uint8_t black_area[BOARD_CELLS] = {};   // BAB
  uint8_t white_area[BOARD_CELLS] = {};   // WAB
  uint8_t go_first[BOARD_CELLS] = {};     // USBD
  uint8_t go_second[BOARD_CELLS] = {};    // TSBD
  uint8_t them_first[BOARD_CELLS] = {};   // TDDBD
  too_complex_adds complex;
};

// ehm and what the chooser reads off the boards it leaves; writes none of
// the chooser's boards, so a worker process can run it on its own copy.
void measure_candidate(int32_t p, candidate_measure& m) {
  const int32_t vops = vop_count, complex = too_complex_count;
  m.head.point = p;
  engine_stage_text("I am here Stage 2\n");
  m.avmbd = ehm(p);
  engine_stage_text("I am here Stage 2a\n");
  int32_t ntf = 0;
  for (int32_t q = first_point; q <= last_point; ++q)
    if (BME[q] > 0 && WME[q] < 0) ntf += min_i(BME[q], -WME[q]);
  m.ntf = ntf / 10;
  engine_stage_text("I am here Stage 3\n");
  if (use_win_probability) {
    int32_t c = 0;
    m.pwb = static_cast<float>(win_probability(&c, base_area_spread));
    m.ciwl = static_cast<uint8_t>(c);
  }
  engine_yield_point();
  m.wvmbd = base_white_area - white_area_total;
  m.bvmbd = black_area_total - base_black_area;
  m.shape = SHAPE[p];
  m.dtps = DTPS[p];
  m.swh = SWH[p];
  for (int k = 0; k < 8; ++k) m.white_fan[k] = white_fan_when_here[k][p];
  std::memcpy(m.safety, AVSBD, sizeof m.safety);
  std::memcpy(m.black_fans, BFBD, sizeof m.black_fans);
  std::memcpy(m.white_fans, WFBD, sizeof m.white_fans);
  std::memcpy(m.black_area, BAB, sizeof m.black_area);
  std::memcpy(m.white_area, WAB, sizeof m.white_area);
  std::memcpy(m.go_first, USBD, sizeof m.go_first);
  std::memcpy(m.go_second, TSBD, sizeof m.go_second);
  std::memcpy(m.them_first, TDDBD, sizeof m.them_first);
  m.vops = vop_count - vops;
  collect_too_complex(complex, m.complex);
}

void take_measure(const candidate_measure& m) {
  const int32_t p = m.head.point;
  AVMBD[p] = m.avmbd;
  NTF[p] = m.ntf;
  if (use_win_probability) {
    PWB[p] = m.pwb;
    CIWL[p] = m.ciwl;
  }
  WVMBD[p] = m.wvmbd;
  BVMBD[p] = m.bvmbd;
  SHAPE[p] = m.shape;
  DTPS[p] = m.dtps;
  SWH[p] = m.swh;
  for (int k = 0; k < 8; ++k) white_fan_when_here[k][p] = m.white_fan[k];
  evaluated_marks[p] = 1;
  for (int32_t q = first_point; q <= last_point; ++q)
    if (q != p && m.safety[q] > MXSF[q]) MXSF[q] = m.safety[q];
  // The boards as the candidate's own evaluation left them (a no-op when it
  // ran here).
  std::memcpy(AVSBD, m.safety, sizeof AVSBD);
  std::memcpy(BFBD, m.black_fans, sizeof m.black_fans);
  std::memcpy(WFBD, m.white_fans, sizeof m.white_fans);
  std::memcpy(BAB, m.black_area, sizeof m.black_area);
  std::memcpy(WAB, m.white_area, sizeof m.white_area);
  std::memcpy(USBD, m.go_first, sizeof m.go_first);
  std::memcpy(TSBD, m.go_second, sizeof m.go_second);
  std::memcpy(TDDBD, m.them_first, sizeof m.them_first);
}

// ---- Worker processes ---------------------------------------------------------------
// Each candidate's evaluation depends on the position and the base boards
// of this search; of the candidates before it only through the
// life-and-death table and history they leave, which mostly change how long
// a read takes, rarely its verdict. So forked copies
// of the engine evaluate the candidates the loop is expected to take, in
// that order, while the loop takes their figures as it reaches each one.
// What the loop does with them is unchanged; a candidate no worker holds
// (a rethink addition, a stop, a worker gone) is evaluated here as before.

struct candidate_share {
  int32_t order_count = 0;
  int32_t order[BOARD_CELLS] = {};
  int16_t index_of[BOARD_CELLS] = {};
  int32_t last_from_worker = 0;  // the candidate just taken from a worker, else 0
  work_share_handle share;
};
candidate_share candidates;

void stop_workers() {
  stop_work_share(candidates.share);
  candidates.order_count = 0;
  candidates.last_from_worker = 0;
}

// The candidates the loop takes in turn while nothing is added to the
// rethink list: the forced ones in board order, then by LGS, first on ties.
void predict_order(int32_t limit) {
  candidates.order_count = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (FET[p] && (TRIED[p] == 0 || TRIED[p] == PREVIOUS_EVALUATION))
      candidates.order[candidates.order_count++] = p;
  static uint8_t taken[BOARD_CELLS];
  clear_byte_board(taken);
  for (int32_t n = 0; n <= limit; ++n) {
    int32_t best = -1, value = -9999;
    for (int32_t p = first_point; p <= last_point; ++p)
      if (!taken[p] && !FET[p] && BD[p] == EMPTY && TRIED[p] == 0 && TMBD[p] && LGS[p] > value) {
        value = LGS[p];
        best = p;
      }
    if (best < 0) break;
    taken[best] = 1;
    candidates.order[candidates.order_count++] = best;
  }
}

void measure_candidate_item(int32_t i, void* record) {
  measure_candidate(candidates.order[i], *static_cast<candidate_measure*>(record));
}

void start_workers(int32_t wanted) {
  for (int16_t& i : candidates.index_of) i = -1;
  if (wanted <= 0) return;
  predict_order(maxmovestotry + 1);
  if (candidates.order_count < 2) return;
  for (int32_t i = 0; i < candidates.order_count; ++i)
    candidates.index_of[candidates.order[i]] = static_cast<int16_t>(i);
  candidates.share = start_work_share(wanted, candidates.order_count, candidates.order, sizeof(candidate_measure),
                                      measure_candidate_item);
}

// The figures of candidate p from its worker; false when no worker holds
// them (the candidate is then evaluated here).
bool worker_measure(int32_t p, candidate_measure& m) {
  candidates.last_from_worker = 0;
  if (p < 0 || p >= BOARD_CELLS || candidates.index_of[p] < 0) return false;
  if (!work_share_result(candidates.share, candidates.index_of[p], &m)) return false;
  vop_count += m.vops;
  merge_too_complex(m.complex);
  candidates.last_from_worker = p;
  return true;
}

void take_area_value(int32_t p) {
  candidate_measure m;
  if (!worker_measure(p, m)) measure_candidate(p, m);
  take_measure(m);

  const int32_t v = AVMBD[p] - originalarea;
  RVMBD[p] = FVMBD[p] = v;
  if ((v <= 0 && JOS[p] <= 0) || BIAS[p] <= v) {
    TRIED[p] = EVALUATED_MOVE;
  } else {
    TRIED[p] = BIAS_OVERRIDES_EVAL;
    FVMBD[p] = v / 10 + BIAS[p];
  }
  show_point(p);
  engine_stage_text("I am here Stage 4\n");
  if (FVMBD[p] > best_value_so_far) {
    bestpossofar = p;
    best_value_so_far = FVMBD[p];
  }
  engine_yield_point();
  ++tries_made;
  if (!compulsory) ++numchecked_excluding_compulsory_additions;
  ATOB[p] = tries_made;
  show_point(p);
  if (show_statusline_throughout) status_line();
}

void weigh_by_shape(int32_t p) {
  if (BSE[p]) SHAPE[p] = 0;
  if (SHAPE[p] != 0 && FVMBD[p] > 0) {
    FVMBD[p] = FVMBD[p] * 4 / 5;
    FVMBDM[p] |= 1;
  }
  if (FVMBD[p] > 0) {
    FVMBD[p] = FVMBD[p] * shape_suggestion_percent(PSM[p]) / 100;
    FVMBDM[p] |= 1;
  }
  engine_stage_text("I am here Stage 5\n");
}

void add_later_potential(int32_t p) {
  if (prestat_valid(p)) {
    if (prestat[p].dtps > DTPS[p]) DTPS[p] = static_cast<uint8_t>(prestat[p].dtps);
    if (prestat[p].tdtps > TDTPS[p]) TDTPS[p] = static_cast<uint8_t>(prestat[p].tdtps);
  }
  const bool lonely_edge = MNQBD[p] == 1 && neighbour_colours(p, BLACK, 0, 7) != 3;
  if (!lonely_edge && MAXQ[p] != 2 && BIAS[p] == 0) {
    const int32_t d = DTPS[p];
    const int32_t bonus = BVMBD[p] * d * (max_dtps_mult - 100) / 20000;
    DTPF[p] = d * (max_dtps_mult - 100) * 100 / 20000;
    if (bonus != 0) {
      FVMBD[p] += bonus;
      FVMBDM[p] |= 2;
    }
  }
  if (BBBD[p] != 0) FVMBD[p] = (BBBD[p] + 100) * FVMBD[p] / 100;
  if (BABD[p] != 0) FVMBD[p] += BABD[p];
  rescan(best_value_so_far, false, true);
  engine_stage_text("I am here Stage 6\n");
  engine_yield_point();
}

// The sente of candidate p with its stone played; it writes the sente
// stage's boards. Whether the last candidate had one, for the worker loop's
// remeasure.
bool last_sente_measured = false;
int32_t measure_sente(int32_t p) {
  TrialMove t;
  if (!t.play(BLACK, p)) return 0;
  engine_yield_point();
  return calc_current_sente(p);
}

void add_sente_value(int32_t p) {
  last_sente_measured = FVMBD[p] > 0;
  if (FVMBD[p] > 0) {
    const int32_t s = pattern_detected_non_sente[p] ? 0 : new_stone_safety(p);
    const int32_t c = measure_sente(p);
    if (s <= 0) {
      SENTEV[p] = 0;
    } else if (c > 0) {
      SENTEV[p] = c;
      SENTEPR[p] = static_cast<uint8_t>(s);
    }
    FRSV[p] = sente_response_value;
    engine_yield_point();
  }
  if (FRSV[p] > 0) {
    const int32_t x = max_i(0, min_i(FRSV[p], FVMBD[p])) / 2;
    FVMBD[p] += x;
    FRSV[p] = x;
  }
  if (SENTEV[p] > 0 && SENTEPR[p] > 0) {
    int32_t a = min_i(SENTEV[p], FVMBD[p]) * SENTEPR[p] / 100;
    const int32_t u = SENTEV[p] * SENTEPR[p] / 100;
    a = opening_scale(u) * a / 100;
    FSV[p] = a;
    FVMBD[p] += a;
    USENTE[p] = u;
  }
  engine_stage_text("I am here Stage 7\n");
  FVMBD[p] -= JCP[p];
  engine_yield_point();
  if (FVMBD[p] > 0 && PATR[p] < 80) FVMBD[p] = (100 + 3 * (80 - PATR[p]) / 80) * FVMBD[p] / 100;
  FVIKT[p] = FVMBD[p];
  if (FSV[p] > 0) FVIKT[p] = USENTE[p] - FSV[p] + FVMBD[p];
  engine_yield_point();
}

void keep_useful_moves_positive(int32_t p) {
  if (!remove_dead_stones_mode && FVMBD[p] >= 0) {
    if (FAB[p]) FVMBD[p] = max_i(FVMBD[p], 2);
    bool open = false;
    for (int i = 0; i < 8; ++i)
      if (BD[p + nb_offsets[i]] == EMPTY) open = true;
    if (open) FVMBD[p] = max_i(FVMBD[p], 1);
    else SDBD[p] = 1;
  }
}

void store_prestat(int32_t p) {
  PREVAL[p] = PRS[p] = FVMBD[p];
  prestat_record& r = prestat[p];
  r.status = 1;
  r.move_number = movenumber;
  r.value = FVMBD[p];
  r.sente_value = USENTE[p];
  r.sente_bonus = FSV[p];
  r.swh = SWH[p];
  r.tdtps = TDTPS[p];
}

void rank_candidate(int32_t p) {
  if (FVMBD[p] > 0) FVMBD[p] = (NTF[p] * no_tenuki__quotient / 100 + 100) * FVMBD[p] / 100;
  if (BD[p] == EMPTY && TRIED[p] && FVMBD[p] > best_value_so_far) {
    bestpossofar = p;
    best_value_so_far = FVMBD[p];
    if (!is_game_ko(p)) best_nonko_value = FVMBD[p];
  }
  engine_yield_point();
}

// Steps of one candidate's evaluation; p is an empty board point.
void evaluate_candidate(int32_t p) {
  // A candidate is worth the area it wins over the position before it; a strong
  // bias may stand in for a low value.
  take_area_value(p);

  // Bad shape costs a fifth of a good value, and the shape suggestions scale what is left.
  weigh_by_shape(p);

  // A move that keeps more to follow earns a share of it, and the bias boards adjust the value.
  add_later_potential(p);

  // A move the opponent must answer is worth a share of its follow-up.
  add_sente_value(p);

  // A move that keeps an enemy short of liberties, or has room, must not turn into a pass.
  keep_useful_moves_positive(p);

  // The value serves the next search while the neighbourhood stays as it is.
  store_prestat(p);

  // The no-tenuki factor applies to this search only, then the candidate competes for best.
  rank_candidate(p);
}

// The loop ran out of candidates: perhaps look again around the best move
// or wider for a ko threat. Returns with best_move_throughly_evaluated set
// when the loop is over.
void exhausted() {
  best_move_throughly_evaluated = 1;
  if (bestpossofar > 0 && is_game_ko(bestpossofar) && ko_threat_extension_allowed) {
    ko_threat_extension_allowed = 0;
    maxmovestotry += 20;
    suggested_maxmovestotry += 20;
    best_move_throughly_evaluated = 0;
    return;
  }
  if (bestpossofar <= 0 || best_value_so_far < 0 || JOS[bestpossofar] != 0) return;
  bool isolated = MNQBD[bestpossofar] > 1;
  for (int i = 0; i < 8; ++i)
    if (BD[bestpossofar + nb_offsets[i]] != EMPTY) isolated = false;
  const int passes = play_level >= 80 ? 2 : 1;
  const int32_t best = bestpossofar;
  for (int pass = 0; pass < passes; ++pass)
    for (int i = 0; i < (pass == 0 ? 1 : 8); ++i) {
      const int32_t q = pass == 0 ? best : best + nb_offsets[i];
      if (!on_board(q)) continue;
      if (!isolated && PATBD[q] <= PATBD[best] / 8) continue;
      if (TRIED[q] != 0 && TRIED[q] != PREVIOUS_EVALUATION) continue;
      if (BD[q] != EMPTY || evaluated_marks[q] || is_game_ko(q)) continue;
      if (!TMBD[q] && TRIED[q] != PREVIOUS_EVALUATION) continue;
      if (!black_stone_breathes(q)) continue;
      add_to_rethink_list(q, "Neighbour of best so far");
    }
}

void recheck_sente_bonus() {
  for (;;) {
    if (best_value_so_far <= 0 || bestpossofar <= 0) break;
    const int32_t b = bestpossofar;
    if (FSV[b] <= 0 || !on_board(OSR[b])) break;
    int32_t loss = 0;
    // The safeties below are of the positions with these stones, so the
    // influence boards must follow them (the fans read them).
    const int32_t kept_tracking = influence_tracking;
    influence_tracking = 1;
    {
      TrialMove t;
      if (t.play(BLACK, b)) {
        makeavsafetyboard(0);
        static uint8_t before[BOARD_CELLS];
        std::memcpy(before, AVSBD, sizeof before);
        if (t.play(WHITE, OSR[b])) {
          makeavsafetyboard(0);
          for (int32_t q = first_point; q <= last_point; ++q)
            if (BD[q] == BLACK && AVSBD[q] < before[q]) loss += before[q] - AVSBD[q];
        }
      }
    }
    influence_tracking = kept_tracking;
    if (loss <= 10) break;
    FVMBD[b] -= FSV[b];
    FSV[b] = 0;
    if (TRIED[b] == PREVIOUS_EVALUATION) {
      PREVAL[b] = FVMBD[b];
      prestat[b].value = FVMBD[b];
      prestat[b].sente_bonus = 0;
    }
    rescan(-9999, false, false);
  }
}

void add_win_probability() {
  if (use_win_probability && bestpossofar > 0) {
    const float w = PWB[bestpossofar];
    const float k = static_cast<float>(CIWL[bestpossofar]) * static_cast<float>(best_value_so_far) * 0.01f;
    for (int32_t q = first_point; q <= last_point; ++q) {
      float pc = (PWB[q] - w) * 0.1f * k;
      if (JOS[bestpossofar] != 0) pc = JOS[bestpossofar] > 320 ? 0.0f : pc * 0.2f;
      PCB[q] = static_cast<int32_t>(pc);
      FVMBD[q] += PCB[q];
    }
  }
  std::memcpy(FVB2P, FVMBD, sizeof FVB2P);
}

// What the re-check of one best move leaves: the change to its value and
// the counts it adds.
struct recheck_result {
  work_record_head head;
  int32_t change = 0;          // to FVMBD
  int32_t patch_mark = 0;      // FG2PM
  int32_t vops = 0;            // val_of_pos calls made
  int32_t threat_evals = 0;    // twoply_eval_count as it ends
  int32_t changed_safety = 0;  // tsume_changed_safety after it
  int32_t last_patch = -1;     // the root threat of its last patched trial, else -1
  int32_t patch = 0;           // patch_up_score as it ends
  int32_t patch_set = 0;       // 1 when it tried a threat
  too_complex_adds complex;
};

// The threats best move b leaves the opponent, new ones and the root's near
// it, against its value; it plays and takes back its stones, and ends with
// the root's threat list.
void recheck_move(int32_t b, recheck_result& r) {
  const int32_t value = FVMBD[b], vops = vop_count, complex = too_complex_count;
  int32_t dodgy = 0, dodgy_value = 0;
  {
    TrialMove t;
    influence_tracking = 1;
    const bool played = t.play(BLACK, b);
    influence_tracking = 0;
    if (played) {
      two_ply_test_find_threats(1);
      bool fresh = false;
      for (int32_t q = first_point; q <= last_point; ++q)
        if (TPT[q] > TPT_before[q]) fresh = true;
      if (fresh) {
        two_ply_test_find_threats(0);
        int32_t lowest = 1;
        for (int32_t q = first_point; q <= last_point; ++q)
          if (TPT[q] > TPT_before[q] && VSW[q] <= 0 && VSW[q] <= lowest) {
            lowest = VSW[q];
            dodgy = q;
          }
        if (dodgy) dodgy_value = SWI[dodgy];
      }
      influence_tracking = 1;
      t.undo();
      influence_tracking = 0;
    }
  }
  if (dodgy) {
    FG2PM[b] = move_patch_score(b, dodgy_value);
    FVMBD[b] += FG2PM[b];
  }
  two_ply_test_find_threats(1);
  std::memcpy(VSW, VSW_before, sizeof VSW);
  r.last_patch = -1;
  for (int32_t i = 0; i < threat_count && i < MAX_TWOPLY_THREATS; ++i) {
    const int32_t q = threat_point[i];
    if (!on_board(q) || VSW[q] >= 0) continue;
    if (std::abs(XORD[q] - XORD[b]) < near_enough_to_affect_2ply &&
        std::abs(YORD[q] - YORD[b]) < near_enough_to_affect_2ply) {
      eval_move_with_patch(b, i);
      r.last_patch = i;
    } else {
      FVMBD[b] += VSW[q];
    }
  }
  r.head.point = b;
  r.change = FVMBD[b] - value;
  r.patch_mark = FG2PM[b];
  r.vops = vop_count - vops;
  r.threat_evals = twoply_eval_count;
  r.changed_safety = tsume_changed_safety;
  r.patch = patch_up_score;
  collect_too_complex(complex, r.complex);
}

// ---- The re-check in worker processes ----
// Each re-check plays its move and the threats on the position after the
// loop and takes them back; it changes only its own move's value, and a
// value only falls. So the moves come in the order of their values, the
// first of equals first, as far as the re-check goes, and forked copies of
// the engine re-check the next ones while this process does the first.
// Their table entries and history stay with them, as a candidate worker's
// do; the boards are those the last re-check leaves, made again here when a
// worker did it. A move no worker holds is re-checked here as before.

struct recheck_share {
  int32_t count = 0;
  int32_t order[BOARD_CELLS] = {};
  int16_t index_of[BOARD_CELLS] = {};
  work_share_handle share;
};
recheck_share rechecks;

void recheck_item(int32_t i, void* record) {
  recheck_result& r = *static_cast<recheck_result*>(record);
  // Whether it tried a threat: no value of patch_up_score is this one.
  patch_up_score = INT32_MIN;
  recheck_move(rechecks.order[i + 1], r);
  r.patch_set = r.patch != INT32_MIN;
}

// The moves the re-check is expected to take from here, best first; the
// workers get all but the first. Two for each worker: a re-check seldom
// goes further.
void start_recheck_workers() {
  rechecks.count = 0;
  stop_work_share(rechecks.share);  // none, unless an earlier re-check missed its end
  for (int16_t& i : rechecks.index_of) i = -1;
  if (!worker_processes_allowed()) return;
  const int32_t most = 1 + 2 * evaluation_workers;
  static uint8_t taken[BOARD_CELLS];
  clear_byte_board(taken);
  while (rechecks.count < most && rechecks.count < BOARD_CELLS) {
    int32_t best = -1, value = -9999;
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (taken[p] || ME2[p] || BD[p] != EMPTY || TRIED[p] == 0 || TRIED[p] == PREVIOUS_EVALUATION) continue;
      if (FVMBD[p] > value) {
        value = FVMBD[p];
        best = p;
      }
    }
    if (best < 0) break;
    taken[best] = 1;
    rechecks.order[rechecks.count++] = best;
  }
  if (rechecks.count < 3) return;
  const int32_t shared = rechecks.count - 1;
  rechecks.share = start_work_share(std::min(evaluation_workers, shared), shared, rechecks.order + 1,
                                    sizeof(recheck_result), recheck_item);
  if (!rechecks.share) return;
  for (int32_t i = 0; i < shared; ++i) rechecks.index_of[rechecks.order[i + 1]] = static_cast<int16_t>(i);
}

void stop_recheck_workers() {
  stop_work_share(rechecks.share);
  for (int16_t& i : rechecks.index_of) i = -1;
}

// Move b's re-check from its worker; false when no worker holds it.
bool recheck_from_worker(int32_t b, recheck_result& r) {
  if (rechecks.index_of[b] < 0) {
    // The re-check has left the expected order; no later move is shared.
    stop_recheck_workers();
    return false;
  }
  if (!work_share_result(rechecks.share, rechecks.index_of[b], &r)) return false;
  FG2PM[b] = r.patch_mark;
  FVMBD[b] += r.change;
  vop_count += r.vops;
  tsume_changed_safety |= r.changed_safety;
  merge_too_complex(r.complex);
  return true;
}

// After a worker's re-check the boards and lists are made again as it left
// them: the root's threats, then its last patched trial. Its figures are
// taken.
void redo_recheck_ending(int32_t b, const recheck_result& r) {
  const int32_t vops = vop_count;
  const engine_text_fn texts = text_callback;
  text_callback = nullptr;
  const int32_t kept_patch = patch_up_score;
  two_ply_test_find_threats(1);
  std::memcpy(VSW, VSW_before, sizeof VSW);
  if (r.last_patch >= 0) move_patch_score(b, r.last_patch);
  text_callback = texts;
  vop_count = vops;
  twoply_eval_count = r.threat_evals;
  patch_up_score = r.patch_set ? r.patch : kept_patch;
}

void two_ply_recheck() {
  if (play_level > 80 && bestpossofar > 0) {
    clear_byte_board(ME2);
    clear_int_board(FG2PM);
    vop_lookahead_flag = 1;
    if (best_value_so_far > 0) {
      pass_banned_for_this_move = 1;
      positive_recheck_seen = 1;
    }
    int32_t last = 0;  // the move of the last re-check, when a worker did it
    recheck_result last_result;
    for (int32_t done = 0;; ++done) {
      rescan(-9999, true, false);
      const int32_t b = bestpossofar;
      if (b <= 0 || ME2[b]) break;
      // Most re-checks end with the first move; when a second comes, the
      // moves after it are shared out while this process does it.
      if (done == 1) start_recheck_workers();
      ME2[b] = 1;
      recheck_result r;
      last = 0;
      if (rechecks.share && b != rechecks.order[0] && recheck_from_worker(b, r)) {
        last = b;
        last_result = r;
      } else {
        recheck_move(b, r);
      }
    }
    stop_recheck_workers();
    if (last > 0) redo_recheck_ending(last, last_result);
    for (int32_t q = first_point; q <= last_point; ++q)
      if (!ME2[q]) FVMBD[q] = -9999;
    vop_lookahead_flag = 0;
  }
}

void follow_shape_links() {
  for (int32_t q = first_point; q <= last_point; ++q) {
    const int32_t to = BTBD[q];
    if (to != 0 && to >= first_point && to <= last_point && TRIED[q] && (FVMBD[q] > 0 || positive_recheck_seen))
      FVMBD[q] = FVMBD[to] + 1;
  }
}

void penalise_unsafe_moves() {
  if (!remove_dead_stones_mode) {
    for (int32_t q = first_point; q <= last_point; ++q)
      if (prestat_valid(q)) SWH[q] = prestat[q].swh;
    for (int32_t q = first_point; q <= last_point; ++q)
      if (TRIED[q] && SWH[q] < 10 && !ME2[q] && FVMBD[q] < 10) FVMBD[q] -= 10;
  }
}

void break_ties_by_material() {
  best_value_so_far = best_nonko_value = -999;
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (BD[q] != EMPTY || TRIED[q] == 0 || TRIED[q] == PREVIOUS_EVALUATION) continue;
    if (FVMBD[q] > best_value_so_far) best_value_so_far = FVMBD[q];
    if (!is_game_ko(q) && FVMBD[q] > best_nonko_value) best_nonko_value = FVMBD[q];
  }
  const int32_t base = quick_material_score();
  if (best_value_so_far >= 0 && !remove_dead_stones_mode) {
    best_value_so_far = -9999;
    for (int32_t q = first_point; q <= last_point; ++q)
      if (BD[q] == EMPTY && TRIED[q] && FVMBD[q] > best_value_so_far) best_value_so_far = FVMBD[q];
    int32_t ties = 0, gainer = -1, gain = 0;
    for (int32_t q = first_point; q <= last_point; ++q) {
      if (BD[q] != EMPTY || TRIED[q] == 0 || TRIED[q] == PREVIOUS_EVALUATION) continue;
      if (FVMBD[q] != best_value_so_far) continue;
      ++ties;
      TrialMove t;
      TSPLIT[q] = t.play(BLACK, q) ? quick_material_score() - base : 0;
      if (TSPLIT[q] > gain) {
        gain = TSPLIT[q];
        gainer = q;
      }
    }
    if (ties >= 2 && gainer > 0) {
      bestpossofar = gainer;
      FVMBD[gainer] += 1;
      FVMBDM[gainer] |= 8;
    }
  }
}

void report_and_take_best() {
  if (bestpossofar > 0) show_point(bestpossofar);
  if (!silence) debug_printf("%c", 7);
  engine_time_used += move_overhead + (clock_seconds() - move_start_seconds);
  engine_yield_point();
  int32_t value = -9999;
  for (int32_t q = first_point; q <= last_point; ++q)
    if (BD[q] == EMPTY && TRIED[q] && FVMBD[q] > value) {
      value = FVMBD[q];
      bestpossofar = q;
      best_value_so_far = value;
    }
}

// Steps after the loop: sente re-check, win probability, two-ply re-check,
// shape links, unsafe moves, ties.
void after_the_loop() {
  // A sente bonus stands only when the reply it expects costs our stones no safety.
  recheck_sente_bonus();
  engine_yield_point();
  rescan(-9999, false, false);

  // Near-equal moves are told apart by how they move the chance of winning.
  add_win_probability();

  // The upper levels look one reply deeper at the best moves, at the threats
  // they leave.
  two_ply_recheck();
  engine_yield_point();
  rescan(-9999, false, false);

  // A move linked to a better one by shape takes that move's value.
  follow_shape_links();

  // A stone that would stand weak is worth less than its value says.
  penalise_unsafe_moves();

  // Among equal best moves the one that gains the most material wins.
  break_ties_by_material();

  // The host sees the choice and the clock counts the move; the best value
  // decides.
  report_and_take_best();
}

void clear_search_boards() {
  for (int32_t p = first_point; p <= last_point; ++p)
    if (prestat_valid(p)) PRS[p] = PRS[p] * 105 / 100;
  clear_int_board(NTF);
  clear_byte_board(CIWL);
  clear_byte_board(SDBD);
  clear_byte_board(MXSF);
  clear_byte_board(FET);
  clear_int_board(ATOB);
  clear_int_board(FVIKT);
  clear_int_board(FRSV);
  clear_int_board(OSR);
  clear_int_board(BBBD);
  clear_int_board(BABD);
  clear_int_board(BTBD);
  clear_byte_board(SENTEPR);
  clear_int_board(FSV);
  clear_byte_board(evaluated_marks);
  clear_byte_board(DTPS);
  clear_int_board(PATBD);
  clear_int_board(DWW);
  clear_int_board(SFVMBD);
  clear_int_board(OPTOB);
  clear_int_board(PGS);
  clear_int_board(SPI);
  clear_int_board(DTCS);
  clear_byte_board(FVMBDM);
  clear_int_board(USENTE);
  clear_int_board(DTPF);
  // Only the re-check above level 80 marks ME2; marks an earlier search
  // left must not spare a move from the unsafe-move penalty.
  clear_byte_board(ME2);
  for (float& f : PWB) f = 0.0f;
  tsume_changed_safety = 0;
  search_count = 0;
  vop_stop_allowed = 0;
  vop_count = 0;
}

void set_candidate_budget() {
  engine_yield_point();
  speed_up_factor = play_level * speed_up_multiplier / 100;
  min_tries = 1;
  engine_yield_point();
  engine_yield_point();
  const int32_t t = show_progress(movenumber);
  int32_t count = 0, joseki_count = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (TMBD[p] && BD[p] == EMPTY && BIAS[p] + PATBD[p] >= t) {
      ++count;
      if (JOS[p] > 150) ++joseki_count;
    }
  maxmovestotry = speed_up_factor * count / 100 + 1;
  if (maxmovestotry <= joseki_count) maxmovestotry = joseki_count;
  if (maxmovestotry >= 80) maxmovestotry = 80;
  if (maxmovestotry <= min_tries) maxmovestotry = min_tries;
  suggested_maxmovestotry = maxmovestotry;
  maxmovestotry = 60;
}

void reuse_stored_values() {
  clear_byte_board(prestat_used);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && !is_game_ko(p) && prestat_valid(p)) {
      FVMBD[p] = prestat[p].value;
      prestat_used[p] = 1;
    }
  engine_yield_point();
  engine_yield_point();
  best_move_throughly_evaluated = 0;
  numchecked_excluding_compulsory_additions = 0;
  tries_made = 0;
  engine_yield_point();
}

void note_root_threats() {
  if (play_level > 80) {
    two_ply_test_find_threats(0);
    std::memcpy(TPT_before, TPT, sizeof TPT_before);
    std::memcpy(VSW_before, VSW, sizeof VSW_before);
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == EMPTY && VSW[p] < -5 && !evaluated_marks[p]) add_to_rethink_list(p, "the root defence");
  }
}

void seed_best_from_stored_values() {
  engine_yield_point();
  best_value_so_far = -1000;
  best_nonko_value = -1000;
  bestpossofar = -1;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && !is_game_ko(p) && prestat_valid(p)) {
      const prestat_record& r = prestat[p];
      FSV[p] = r.sente_bonus;
      TRIED[p] = PREVIOUS_EVALUATION;
      FVMBD[p] = r.value;
      FVIKT[p] = r.sente_value - r.sente_bonus + r.value;
      if (r.value > best_value_so_far) {
        best_value_so_far = r.value;
        bestpossofar = p;
      }
    }
  engine_yield_point();
  pass_banned_for_this_move = 0;
}

bool run_candidate_loop() {
  while (!best_move_throughly_evaluated) {
    only_forced_tries = 0;
    if (numchecked_excluding_compulsory_additions > maxmovestotry) {
      only_forced_tries = 1;
    } else if (best_value_so_far > pass_threshold &&
               numchecked_excluding_compulsory_additions >= suggested_maxmovestotry) {
      pass_banned_for_this_move = 1;
      only_forced_tries = 1;
    }
    int32_t p = get_next_to_try(only_forced_tries, &compulsory);
    char text[64];
    std::snprintf(text, sizeof text, "%d = get_next_to_try(...)\n", p);
    engine_stage_text(text);
    engine_stage_text("I am here Stage 1\n");
    if (p > 0 && !only_forced_tries && !compulsory &&
        PATBD[p] * (play_level * 120 / 100) / 100 < best_nonko_value - 15)
      p = -1;
    if (stop_request) {
      if (stop_mode == 2) return false;
      if (stop_mode == 1 && best_nonko_value >= -10) {
        level_adjustment = -10;
        return false;
      }
      if (stop_mode == 0 && best_nonko_value > 10) {
        level_adjustment = -5;
        return false;
      }
    }
    if (p < 0) exhausted();
    else evaluate_candidate(p);
    engine_yield_point();
  }
  return true;
}

void remeasure_last_candidate(int32_t last) {
  if (last > 0) {
    // The boards are left as the serial loop leaves them: describing the
    // last candidate's position. Its figures are known; only the boards.
    const int32_t vops = vop_count;
    const engine_text_fn texts = text_callback;
    text_callback = nullptr;
    candidate_measure again;
    measure_candidate(last, again);
    // The sente stage read those boards and wrote its own after them.
    if (last_sente_measured) measure_sente(last);
    text_callback = texts;
    vop_count = vops;
  }
}

// The search proper; makevalmoveboard clears vop_stop_allowed on every way
// out, so a later val_of_pos (a score query, the base evaluation of the move
// just played) is never cut short by a stop request left set.
void choose_move() {
  // Every search starts from clean boards; stored values of unchanged points
  // age a little.
  clear_search_boards();

  // The candidate board and its pattern values; a stop during it leaves the
  // choice by pattern.
  maxmovestotry = 1000;
  prepare_for_choosing_move();
  search_count = 0;
  vop_stop_allowed = 1;
  if (stop_request) return;
  std::memcpy(DLGS, LGS, sizeof DLGS);

  // The number of candidates follows the level and how many the patterns call good.
  set_candidate_budget();

  // Points whose neighbourhood did not change keep their last value without
  // a new evaluation.
  reuse_stored_values();

  // Above level 80 the opponent's threats in the position itself must be
  // answered or weighed.
  note_root_threats();

  // The best stored value is the one to beat before any candidate is evaluated.
  seed_best_from_stored_values();

  struct pool_guard {
    ~pool_guard() { stop_workers(); }
  } guard;
  if (worker_processes_allowed()) start_workers(evaluation_workers);
  // Candidates are evaluated until the best one is evaluated thoroughly, the
  // budget ends or a stop comes.
  if (!run_candidate_loop()) return;
  const int32_t last = candidates.last_from_worker;
  stop_workers();
  if (stop_request) return;
  // Workers leave the boards of another position; later stages read the
  // boards the serial loop would leave.
  remeasure_last_candidate(last);

  // The re-checks of the best moves and the final choice.
  after_the_loop();
}

}  // namespace

void makevalmoveboard() {
  choose_move();
  vop_stop_allowed = 0;
}

// ---- The life-and-death search's candidate mode ------------------------------------

void make_search_candidates() {
  search_candidates_mode = 1;
  val_of_pos(0);
  maketrymoveboard();
  search_candidates_mode = 0;
  static int32_t area[BOARD_CELLS];
  std::memset(area, 0, sizeof area);
  std::memset(PSBD, 0, sizeof PSBD);
  const int32_t t = search_target;
  if (!on_board(t) || GCBD[t] == 0) return;
  for (int32_t s = first_point; s <= last_point; ++s) {
    if (!on_board(s) || GCBD[s] != GCBD[t] || BD[s] != BD[t]) continue;
    for (int32_t dy = -3; dy <= 3; ++dy)
      for (int32_t dx = -3; dx <= 3; ++dx) {
        const int32_t q = window_point(s, 0, dx, dy);
        if (q == 0) continue;
        area[q] = std::min(100, area[q] + fan_cell(BLACK, s, q));
      }
  }
  for (int32_t q = first_point; q <= last_point; ++q)
    if (on_board(q) && BD[q] == EMPTY && area[q] > 0 && PATBD[q] > 0) PSBD[q] = PATBD[q];
}

int32_t eval_target_safety() {
  val_of_pos(0);
  const int32_t t = search_target;
  if (!on_board(t)) return 0;
  return (TSBD[t] + USBD[t]) / 2;
}
