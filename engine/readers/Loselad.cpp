// Loose-ladder reader.
#include "Loselad.h"

#include <cstdint>

#include "Armies.h"
#include "boards.h"
#include "Ladder.h"
#include "ladder_common.h"
#include "mrtsrch.h"
#include "options.h"
#include "run_state.h"
#include "sinks.h"
#include "trial.h"

using namespace ladder_detail;

int32_t ll_moves[LL_STACK_SIZE];
int32_t ll_results[LL_STACK_SIZE];
int32_t ll_level;
uint8_t ll_mover[LL_LEVELS];
int32_t ll_cursor[LL_LEVELS];
int32_t ll_level_start[LL_LEVELS];
int32_t ll_level_end[LL_LEVELS];
int32_t ll_branching[LL_LEVELS];
int32_t ll_top;
int32_t ll_done;
int32_t ll_value;
int32_t ll_max_level;

int32_t ll_cand_point[LL_BUFFER_SIZE];
int32_t ll_cand_order[LL_BUFFER_SIZE];
int32_t ll_cand_count;

int32_t maxbush = 14000;
int32_t maxlooseladdepth = 100;
int32_t restricted_ll = 0;
int32_t ll_hash_hints = 1;

namespace {

int32_t ll_seed;      // the army being read
int32_t ll_defender;  // its colour
int32_t ll_attacker;  // the other colour
bool ll_child_ready;  // ll_value holds the verdict of a level just closed

constexpr int32_t HINT_ORDER = 9999;

int32_t seed_libs() { return BD[ll_seed] == ll_defender ? ALIBSI[ARMYAT[ll_seed]] : 0; }

// Adds a candidate; a point already in the buffer gets the order added to
// its first entry instead.
void add_candidate(int32_t point, int32_t order) {
  for (int32_t i = 0; i < ll_cand_count; ++i)
    if (ll_cand_point[i] == point) {
      ll_cand_order[i] += order;
      return;
    }
  if (ll_cand_count >= LL_BUFFER_SIZE - 1) {
    engine_assert(0, "Loselad", 2409);
    return;
  }
  ll_cand_point[ll_cand_count] = point;
  ll_cand_order[ll_cand_count] = order;
  ++ll_cand_count;
}

int32_t candidate_order(int32_t point) {
  for (int32_t i = 0; i < ll_cand_count; ++i)
    if (ll_cand_point[i] == point) return ll_cand_order[i];
  return 0;
}

void mark_hint(int32_t hint) {
  if (hint <= 0) return;
  for (int32_t i = 0; i < ll_cand_count; ++i)
    if (ll_cand_point[i] == hint) ll_cand_order[i] = HINT_ORDER;
}

// Highest order first; among equal orders the earlier stays first.
void sort_candidates() {
  for (int32_t i = 1; i < ll_cand_count; ++i) {
    int32_t p = ll_cand_point[i];
    int32_t o = ll_cand_order[i];
    int32_t j = i;
    while (j > 0 && ll_cand_order[j - 1] < o) {
      ll_cand_point[j] = ll_cand_point[j - 1];
      ll_cand_order[j] = ll_cand_order[j - 1];
      --j;
    }
    ll_cand_point[j] = p;
    ll_cand_order[j] = o;
  }
}

// The seed army's liberties into out; returns their number.
int32_t copy_seed_liberties(int32_t* out) {
  if (BD[ll_seed] != ll_defender) return 0;
  list_army_libs(ll_seed);
  for (int32_t i = 0; i < lib_count; ++i) out[i] = lib_list[i + 1];
  return lib_count;
}

// The most liberties the seed army reaches by extending on one of its
// liberties (0 when it has none).
int32_t best_extension_libs() {
  int32_t libs[BOARD_CELLS];
  int32_t n = copy_seed_liberties(libs);
  int32_t best = 0;
  for (int32_t i = 0; i < n; ++i) {
    // A liberty touches the seed army, so the stone joins it: its own
    // liberties are the seed's.
    int32_t l = quiet_stone_libs(ll_defender, libs[i], 0, nullptr);
    if (l < 0) {
      TrialMove trial;
      if (!trial.play(ll_defender, libs[i])) continue;
      l = seed_libs();
    }
    if (l > best) best = l;
  }
  return best;
}

// A one-stone attacker army with two liberties touching the seed army.
bool thin_attacker_stone(int32_t s) {
  if (BD[s] != ll_attacker) return false;
  int32_t a = ARMYAT[s];
  return ASIZEI[a] == 1 && ALIBSI[a] == 2 && BD[ll_seed] == ll_defender &&
         army_touches(a, ARMYAT[ll_seed]);
}

// Two thin attacker stones diagonal to each other, all of whose liberties
// have room: the net has holes the defender runs through.
bool thin_diagonal_net(int32_t p) {
  int32_t s1 = 0;
  for (int k = 4; k < 8 && s1 == 0; ++k)
    if (thin_attacker_stone(p + nb_offsets[k])) s1 = p + nb_offsets[k];
  if (s1 == 0) return false;
  int32_t s2 = 0;
  for (int k = 4; k < 8 && s2 == 0; ++k)
    if (thin_attacker_stone(s1 + nb_offsets[k])) s2 = s1 + nb_offsets[k];
  if (s2 == 0) return false;
  for (int32_t s : {s1, s2})
    if (any_neighbour(s, [](int32_t lib) { return BD[lib] == EMPTY && empty_neighbours(lib) < 2; })) return false;
  return true;
}

// The liberty of every defender army in atari touching the attacker army.
void add_threatened_liberties(int32_t attacker_army, int32_t order) {
  int32_t armies[BOARD_CELLS];
  int32_t n = adjacent_armies(attacker_army, ll_defender, armies);
  for (int32_t i = 0; i < n; ++i)
    if (ALIBSI[armies[i]] == 1) {
      int32_t lib = first_liberty(armies[i]);
      if (lib != 0) add_candidate(lib, order);
    }
}

}  // namespace

int32_t ll_liberty_score(int32_t point, int32_t colour) {
  static const int8_t table[6][5] = {
      {-9, -5, 8, 9, 10},    // fewest liberties 1
      {-10, -7, 0, 6, 7},    // 2
      {-10, -8, -2, 4, 5},   // 3
      {-10, -9, -2, -1, 0},  // 4
      {-9, -8, -1, 0, 0},    // no adjacent army
      {0, 0, 0, 0, 0},       // 5 or more
  };
  int32_t seen[4];
  int32_t nseen = 0;
  int32_t s = 0;
  int32_t m = 0;  // 0: no army of colour
  for (int k = 0; k < 4; ++k) {
    int32_t q = point + nb_offsets[k];
    if (BD[q] == EMPTY) {
      ++s;
      continue;
    }
    if (BD[q] != colour) continue;
    int32_t a = ARMYAT[q];
    int32_t j = 0;
    while (j < nseen && seen[j] != a) ++j;
    if (j < nseen) continue;
    seen[nseen++] = a;
    s += ALIBSI[a] - 1;
    if (m == 0 || ALIBSI[a] < m) m = ALIBSI[a];
  }
  int row = m == 0 ? 4 : m >= 5 ? 5 : m - 1;
  int col = s < 0 ? 0 : s > 4 ? 4 : s;
  return table[row][col];
}

int32_t ll_move_order(int32_t point, int32_t seed) {
  int32_t own = BD[seed];
  int32_t seed_army = ARMYAT[seed];
  int32_t seen[4];
  int32_t nseen = 0;
  int32_t v = empty_neighbours(point) - 1;
  for (int k = 0; k < 4; ++k) {
    int32_t q = point + nb_offsets[k];
    if (BD[q] != own || ARMYAT[q] == seed_army) continue;
    int32_t a = ARMYAT[q];
    int32_t j = 0;
    while (j < nseen && seen[j] != a) ++j;
    if (j < nseen) continue;
    seen[nseen++] = a;
    v += ALIBSI[a] - 1;
  }
  return 100 * v + ll_liberty_score(point, 3 - own);
}

int32_t ll_escape_potential(int32_t point) {
  if (!is_stone(point)) return 0;
  int32_t saved_seed = ll_seed;
  int32_t saved_defender = ll_defender;
  ll_seed = point;
  ll_defender = BD[point];
  int32_t libs = seed_libs();
  int32_t best = best_extension_libs();
  atari_nearby = 0;
  list_libs_flag_atari(ARMYAT[point]);
  int32_t v = (best <= 3 && atari_nearby) ? 104 - libs : 100 + best - libs;
  ll_seed = saved_seed;
  ll_defender = saved_defender;
  return v;
}

int32_t ll_escape_order(int32_t point) {
  // Touches an attacker army short of liberties.
  const bool counter = any_neighbour(point, [](int32_t q) { return BD[q] == ll_attacker && ALIBSI[ARMYAT[q]] < 3; });
  // Most stones capture nothing; their liberties are worked out unplayed.
  if (BD[ll_seed] == ll_defender) {
    int32_t libs;
    const int32_t own = quiet_stone_libs(ll_defender, point, ARMYAT[ll_seed], &libs);
    if (own >= 0) return own >= 1 ? (libs > 2 ? 100 : libs) + (counter ? 50 : 0) : -1;
  }
  // With no room on the move stacks keep the point: playing it in the search
  // is refused again and then counts as an escape.
  TrialMove trial;
  if (!trial.play(ll_defender, point)) return 0;
  int32_t order = -1;
  if (ALIBSI[ARMYAT[point]] >= 1) {
    int32_t libs = seed_libs();
    order = (libs > 2 ? 100 : libs) + (counter ? 50 : 0);
  }
  return order;
}

int32_t ll_escape_moves() {
  ll_cand_count = 0;
  // The table entry is far away in memory: it is fetched while the ladder
  // is read (which changes neither the table nor the position), unless a
  // console trace wants the hit shown first.
  const bool hint_first = llinfo != 0;
  int32_t hint = ll_hash_hints && hint_first ? ladder_tt_probe(1, ll_defender) : -1;
  if (ll_hash_hints && !hint_first) ladder_tt_prefetch();
  lookahead(ll_seed, ll_attacker);  // only for its slime
  if (ll_hash_hints && !hint_first) hint = ladder_tt_probe(1, ll_defender);
  int32_t points[BOARD_CELLS + 1];
  int32_t n = slime_count;
  for (int32_t i = 1; i <= n; ++i) points[i] = slime_list[i];
  for (int32_t i = 1; i <= n; ++i) {
    int32_t p = points[i];
    if (BD[p] != EMPTY) continue;
    int32_t order = ll_escape_order(p);
    if (order >= 0) add_candidate(p, order);
  }
  if (seed_libs() == 2) add_candidate(LL_PASS, 0);
  mark_hint(hint);
  return ll_cand_count;
}

int32_t ll_chase_moves() {
  ll_cand_count = 0;
  // As in ll_escape_moves: the entry is fetched while the moves are found.
  const bool hint_first = llinfo != 0;
  int32_t hint = ll_hash_hints && hint_first ? ladder_tt_probe(0, ll_attacker) : -1;
  if (ll_hash_hints && !hint_first) ladder_tt_prefetch();
  if (BD[ll_seed] != ll_defender) return 0;
  int32_t libs[BOARD_CELLS];
  int32_t nlibs = copy_seed_liberties(libs);
  if (nlibs == 2) {
    // Only the verdict is wanted here: the next escape list collects its
    // slime afresh, and nothing else reads slime, so this read goes without.
    const int32_t saved_slime = slime_on;
    slime_on = 0;
    const int32_t ladder = lookahead(ll_seed, ll_attacker);
    slime_on = saved_slime;
    if (ladder == LADDER_CAPTURED) return -1;
    for (int32_t s = ARMYAT[ll_seed]; s != 0; s = NEXTM[s])
      for (int k = 0; k < 4; ++k) {
        int32_t q = s + nb_offsets[k];
        if (BD[q] == EMPTY) {
          add_candidate(q, ll_move_order(q, ll_seed) + 100);
          continue;
        }
        if (BD[q] != ll_attacker) continue;
        int32_t a = ARMYAT[q];
        if (ALIBSI[a] == 1) {
          // Save the attacking army in atari, or capture what threatens it.
          for (int32_t t = a; t != 0; t = NEXTM[t])
            for (int j = 0; j < 4; ++j) {
              int32_t r = t + nb_offsets[j];
              if (BD[r] != EMPTY) continue;
              int32_t order = 0;
              const int32_t quiet = quiet_stone_libs(ll_attacker, r, 0, nullptr);
              if (quiet >= 0) {
                if (quiet > 1) order = 3000;
              } else {
                TrialMove trial;
                if (trial.play(ll_attacker, r) && ALIBSI[ARMYAT[r]] > 1) order = 3000;
              }
              add_candidate(r, order);
            }
          add_threatened_liberties(a, 2999);
        } else if (ALIBSI[a] == 2) {
          for (int32_t t = a; t != 0; t = NEXTM[t])
            for (int j = 0; j < 4; ++j)
              if (BD[t + nb_offsets[j]] == EMPTY) add_candidate(t + nb_offsets[j], 11);
          add_threatened_liberties(a, 1);
        }
      }
    // Two liberties on a diagonal: the point that closes the gap.
    int32_t upper = libs[0] < libs[1] ? libs[0] : libs[1];
    int32_t lower = libs[0] < libs[1] ? libs[1] : libs[0];
    int32_t diff = lower - upper;
    if (diff == boardsize || diff == boardsize + 2) {
      int32_t c = upper + stride;
      if (BD[c] != EMPTY) c = diff == boardsize + 2 ? upper + 1 : upper - 1;
      if (BD[c] == EMPTY) {
        int32_t a = candidate_order(libs[0]);
        int32_t b = candidate_order(libs[1]);
        add_candidate(c, (a < b ? a : b) + 99);
      }
    }
  } else {
    for (int32_t i = 0; i < nlibs && i < 3; ++i) add_candidate(libs[i], ll_move_order(libs[i], ll_seed));
  }
  if (ll_hash_hints && !hint_first) hint = ladder_tt_probe(0, ll_attacker);
  mark_hint(hint);
  return ll_cand_count;
}

namespace {
const segment_stack loose_stack = {ll_moves, ll_results, &ll_top, &ll_level,
                                   ll_mover, ll_level_start, ll_level_end, ll_cursor,
                                   LL_LEVELS, LL_STACK_SIZE, LL_TERMINATOR};
}  // namespace

int32_t ll_expand() {
  int32_t mover = 3 - ll_mover[ll_level];
  int32_t n;
  if (mover == ll_defender) {
    n = ll_escape_moves();
  } else {
    n = ll_chase_moves();
    if (n < 0) return LL_LADDER_CAPTURES;
  }
  if (n == 0) return LL_NO_CANDIDATE;
  sort_candidates();
  const int32_t lv = push_segment(loose_stack, mover, ll_cand_point, n);
  if (lv == 0) return LL_NO_ROOM;
  ll_branching[lv] = n;
  if (lv > ll_max_level) ll_max_level = lv;
  return LL_PUSHED;
}

int32_t ll_bush_exceeded() {
  int64_t size = 1;
  for (int32_t lv = 1; lv <= ll_level; ++lv) {
    if (ll_mover[lv] == ll_attacker) {
      int32_t index = ll_cursor[lv] - ll_level_start[lv] + 1;
      if (restricted_ll && index > 1) return 1;
      size *= index;
    } else {
      size *= ll_branching[lv];
    }
    if (size >= maxbush) return 1;  // stop before the product can overflow
  }
  return size >= maxbush;
}

int32_t ll_judge_escape_move(int32_t p) {
  int32_t ko = ko_point;
  int32_t libs = seed_libs();
  if ((ko != -1 && ll_defender == BLACK) || libs <= 1 || ALIBSI[ARMYAT[p]] == 0)
    return LADDER_CAPTURED;
  if (libs > 3 || (restricted_ll && ll_level > 3) || ll_bush_exceeded()) return LADDER_ESCAPES;
  return 0;
}

int32_t ll_judge_chase_move(int32_t p) {
  int32_t ko = ko_point;
  if (ALIBSI[ARMYAT[p]] == 0) return LADDER_ESCAPES;
  if (ko != -1 && ll_attacker == BLACK) return LADDER_ESCAPES;
  // Every limit decides its node as an escape, a white ko capture included.
  if (ll_level >= maxlooseladdepth || ll_cursor[ll_level] >= LL_CANDIDATE_INDEX_LIMIT)
    return LADDER_ESCAPES;
  if ((restricted_ll && ll_level > 3) || ll_bush_exceeded()) return LADDER_ESCAPES;
  if (ko != -1) return 0;  // white may take a ko and read on
  if (best_extension_libs() > 3) return LADDER_ESCAPES;
  if (thin_diagonal_net(p)) return LADDER_ESCAPES;
  return 0;
}

int32_t loose_ladder_step() {
  int32_t lv = ll_level;
  int32_t mover = ll_mover[lv];
  ll_done = 0;
  for (;;) {
    int32_t i;
    int32_t result;
    bool on_board = false;  // the candidate's stone stands and must be taken back
    if (ll_child_ready) {
      ll_child_ready = false;
      i = ll_cursor[lv];
      result = ll_value;
      on_board = ll_moves[i] != LL_PASS;
    } else {
      i = ++ll_cursor[lv];
      int32_t p = ll_moves[i];
      if (p == LL_PASS) {
        result = 0;  // a pass is never judged
      } else if (!make_move(mover, p)) {
        result = LADDER_ESCAPES;  // no room on the move stacks
      } else {
        on_board = true;
        if (llinfo == 1) show_point(p);
        result = mover == ll_defender ? ll_judge_escape_move(p) : ll_judge_chase_move(p);
      }
      if (result == 0) {
        int32_t e = ll_expand();
        if (e == LL_PUSHED) return 1;
        if (e == LL_NO_CANDIDATE)
          result = mover == ll_defender ? LADDER_ESCAPES : LADDER_CAPTURED;
        else
          result = e == LL_LADDER_CAPTURES ? LADDER_CAPTURED : LADDER_ESCAPES;
      }
    }
    ll_results[i] = result;
    int32_t p = ll_moves[i];
    bool wins_for_mover = (mover == ll_defender && result == LADDER_ESCAPES) ||
                          (mover == ll_attacker && result == LADDER_CAPTURED);
    // Remember the deciding move while it still stands: the entry is filed
    // under the position before it.
    if (wins_for_mover && on_board) ladder_tt_store(mover == ll_defender ? 1 : 0, p, mover);
    if (on_board) take_back();
    if (wins_for_mover || i == ll_level_end[lv]) {
      ll_done = 1;
      ll_value = result;
      return 0;
    }
  }
}

int32_t loose_ladder(int32_t seed, int32_t whonext) {
  engine_yield_point();
  if (play_level <= 50) return LADDER_ESCAPES;
  KoGuard ko_guard;
  const UntrackedInfluence untracked;
  slime_on = 1;
  int32_t answer;
  int32_t libs = is_stone(seed) ? libs_at(seed) : 0;
  if (libs >= 4) {
    answer = LADDER_ESCAPES;
  } else if (libs == 0) {
    answer = LADDER_CAPTURED;
  } else {
    int32_t army = ARMYAT[seed];
    int32_t own = BD[seed];
    atari_nearby = 0;
    list_libs_flag_atari(army);
    if (libs == 3 && whonext == own) {
      answer = LADDER_ESCAPES;
    } else if (libs == 1 && whonext != own) {
      // Black never counts on winning a ko.
      bool ko_test = ASIZEI[army] == 1 && (own == WHITE || ladder_ko_test_all);
      answer = ko_test && ko_capture_test(army) != 0 ? LADDER_ESCAPES : LADDER_CAPTURED;
    } else {
      ll_seed = seed;
      ll_defender = own;
      ll_attacker = 3 - own;
      ll_level = 0;
      ll_mover[0] = static_cast<uint8_t>(3 - whonext);
      ll_top = 0;
      ll_max_level = 0;
      ll_child_ready = false;
      int32_t e = ll_expand();
      if (e == LL_NO_CANDIDATE) {
        answer = whonext == own ? LADDER_CAPTURED : LADDER_ESCAPES;
      } else if (e == LL_LADDER_CAPTURES) {
        answer = LADDER_CAPTURED;
      } else if (e == LL_NO_ROOM) {
        answer = LADDER_ESCAPES;
      } else {
        for (;;) {
          if (loose_ladder_step()) continue;
          int32_t value = ll_value;
          ll_top = ll_level_start[ll_level];
          --ll_level;
          if (ll_level == 0) {
            answer = value;
            break;
          }
          ll_value = value;
          ll_child_ready = true;
        }
      }
      ll_level = 0;
      slime_on = 0;
      engine_yield_point();
      return answer;
    }
  }
  slime_on = 0;
  return answer;
}
