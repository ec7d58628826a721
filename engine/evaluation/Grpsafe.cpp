// Group safety from liberties and neighbours.
#include "Grpsafe.h"

#include <algorithm>
#include <cstring>

#include "Avsaf.h"
#include "boards.h"
#include "evalboards.h"
#include "Eyepats.h"
#include "Grpeyes.h"
#include "Ladder.h"
#include "Misc.h"
#include "options.h"
#include "run_state.h"
#include "sinks.h"

// Turns ladder results, liberties and eye values into go-first and go-second safety for each
// group. copy_group_ladder_status, list_neighbour_groups and group_liberty_equivalents fill the
// tables below, and safetyfromneighbours reads them through the liberty races, so it must run
// last. It works on copies of the safeties, one capturing colour at a time, and writes them back
// after each colour. The scans share the TMPBD marks and one set of file-wide counters, so groups
// are counted strictly one after another.
int32_t group_us_first[MAX_GROUPS + 1];
int32_t group_them_first[MAX_GROUPS + 1];
int32_t group_dsbd[MAX_GROUPS + 1];
int32_t group_lib_equivalent[MAX_GROUPS + 1];
int32_t group_best_extension[MAX_GROUPS + 1];
int32_t group_go2nd_dead_men[MAX_GROUPS + 1];
int32_t group_type_a_libs[MAX_GROUPS + 1];
int32_t neighbour_group_lists[NEIGHBOUR_LIST_SIZE];
int32_t neighbour_list_length = 0;
int32_t neighbour_record_start[MAX_GROUPS + 1];
uint8_t weak_neighbour_value_1st[MAX_GROUPS + 1];
uint8_t weak_neighbour_value_2nd[MAX_GROUPS + 1];

namespace {

constexpr int32_t DEAD_MEN_LIBERTIES[8] = {0, 1, 2, 3, 5, 8, 12, 17};

// Rows: m <= 2, 3, 4, 5, >= 6; columns: d <= -3, -2, -1, 0, 1, 2, 3, >= 4.
constexpr int32_t RACE_A[5][8] = {
    {0, 1, 2, 6, 90, 98, 99, 100},  {0, 2, 5, 10, 80, 90, 95, 100}, {0, 3, 7, 15, 70, 82, 92, 100},
    {0, 5, 10, 20, 65, 78, 90, 100}, {0, 8, 15, 25, 54, 70, 84, 100},
};
// Table B is for g moving first, so a level race already favours g: with m = 2 and d = 0 it gives
// 90 where table A gives 6. In both tables the jump between losing and winning softens as m grows.
constexpr int32_t RACE_B[5][8] = {
    {0, 2, 6, 90, 98, 99, 100, 100},  {0, 5, 10, 80, 90, 95, 99, 100}, {0, 7, 15, 70, 82, 92, 95, 100},
    {0, 10, 20, 65, 78, 90, 95, 100}, {0, 15, 25, 60, 75, 88, 94, 100},
};

int32_t race_row(int32_t m) { return std::clamp(m - 2, 0, 4); }
int32_t race_column(int32_t d) { return std::clamp(d + 3, 0, 7); }

// Index 0 stands for no group, and the tables hold MAX_GROUPS entries even if ngroups were larger.
bool valid_group(int32_t g) { return g >= 1 && g <= ngroups && g <= MAX_GROUPS; }

int32_t first_stone(int32_t g) { return group_elements[group_first[g]]; }

// Counters of the group being measured by group_liberty_count.
struct liberty_counters {
  // protected_libs counts a subset of external, so a protected liberty is worth two. go1st_dead is
  // a sum over armies; go2nd_dead keeps only the largest, as one move captures one of them.
  int32_t internal, external, protected_libs, go1st_dead, go2nd_dead;
};
liberty_counters counters;

// Adds h to the record being built unless it is already there.
void add_neighbour(int32_t start, int32_t h) {
  if (h == 0) return;
  // Skips the leading -1 and the group's own number. Searching to the end of the list is enough
  // because the record being built is the last one.
  for (int32_t k = start + 2; k < neighbour_list_length; ++k)
    if (neighbour_group_lists[k] == h) return;
  // Keeps one cell free for the closing -1.
  if (neighbour_list_length >= NEIGHBOUR_LIST_SIZE - 1) return;
  neighbour_group_lists[neighbour_list_length++] = h;
}

// Neighbours of g's record: [*begin, *end).
void neighbour_range(int32_t g, int32_t* begin, int32_t* end) {
  *begin = *end = 0;
  if (!valid_group(g)) return;
  const int32_t k = neighbour_record_start[g] + 2;
  int32_t e = k;
  while (e < neighbour_list_length && neighbour_group_lists[e] != -1) ++e;
  *begin = k;
  *end = e;
}

// One pass of safetyfromneighbours, for one colour of capturers.
// The capturing colour's groups go first: neighbour_capture_safety sets the
// group's own working values, the other pass raises its neighbours'.
void neighbour_pass(int32_t capture_colour) {
  // This loop assigns working values while the second only raises them, so the reverse order would
  // wipe out the raises. Both read the untouched group safeties, so the order of groups within a
  // loop does not matter.
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g)
    if (group_go2nd_safety[g] < 100 && group_colour(g) == capture_colour) neighbour_capture_safety(g);
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g)
    if (group_go2nd_safety[g] < 100 && group_colour(g) != capture_colour) neighbour_group_safety(g);
}

// Takes the working values, marking the groups they change.
void take_neighbour_values() {
  for (int32_t g = 1; g <= ngroups; ++g) {
    // The comparison has to come before the copy below, which makes both sides equal.
    if (group_go2nd_safety[g] != weak_neighbour_value_1st[g] ||
        group_go1st_safety[g] != weak_neighbour_value_2nd[g])
      mark_fight_group(g);
    group_go2nd_safety[g] = weak_neighbour_value_1st[g];
    group_go1st_safety[g] = weak_neighbour_value_2nd[g];
  }
}

}  // namespace

int32_t dead_men_liberty_table(int32_t size) {
  if (size < 0) return 0;
  return size < 8 ? DEAD_MEN_LIBERTIES[size] : 99;
}

int32_t liberty_race_table_a(int32_t m, int32_t d) { return RACE_A[race_row(m)][race_column(d)]; }
int32_t liberty_race_table_b(int32_t m, int32_t d) { return RACE_B[race_row(m)][race_column(d)]; }

int32_t liberty_race_a(int32_t g, int32_t h) {
  if (group_us_first[h] == 1 && group_them_first[g] == 2) return 100;
  // h moves first here, so h gets its extension, capture and allies while g counts only what it
  // has. With own 5 and other 3, m is 3 and d is 2, which gives 90.
  const int32_t own = group_lib_equivalent[g], other = group_type_a_libs[h];
  return liberty_race_table_a(std::min(own, other), own - other);
}

int32_t liberty_race_b(int32_t g, int32_t h) {
  if (group_them_first[h] == 1 && group_us_first[g] == 2) return 100;
  // The roles are swapped: g moves first and gets the type-A count. With 4 against 4, table B
  // gives 70, where table A would give 15.
  const int32_t own = group_type_a_libs[g], other = group_lib_equivalent[h];
  return liberty_race_table_b(std::min(own, other), own - other);
}

void copy_group_ladder_status() {
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
    // The ladder boards are per stone; the first stone speaks for the whole group, even one made
    // of several armies.
    const int32_t s = first_stone(g);
    group_us_first[g] = UDDBD[s];
    group_them_first[g] = TDDBD[s];
    group_dsbd[g] = DSBD[s];
  }
}

void list_neighbour_groups() {
  neighbour_list_length = 0;
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
    const int32_t e = 3 - group_colour(g);
    const int32_t start = neighbour_list_length;
    neighbour_record_start[g] = start;
    neighbour_group_lists[neighbour_list_length++] = -1;
    neighbour_group_lists[neighbour_list_length++] = g;
    for (int32_t k = group_first[g]; k <= group_last[g]; ++k) {
      const int32_t s = group_elements[k];
      for (int i = 4; i < 8; ++i) {
        const int32_t q = s + nb_offsets[i];
        if (BD[q] == e) add_neighbour(start, GCBD[q]);
      }
      for (int i = 0; i < 4; ++i) {
        const int32_t n = s + nb_offsets[i];
        if (BD[n] == e) {
          add_neighbour(start, GCBD[n]);
        } else if (BD[n] != OFFBOARD) {
          // n is a board point, so the point beyond it is at worst the frame.
          const int32_t far = n + nb_offsets[i];
          // The point between may be empty or hold a stone of g's own colour; an enemy stone there
          // is listed itself and stops the look beyond it.
          if (BD[far] == e) add_neighbour(start, GCBD[far]);
        }
      }
    }
  }
  neighbour_group_lists[neighbour_list_length] = -1;
}

void scan_group_stone(int32_t /*group*/, int32_t stone, int32_t c, int32_t o) {
  const uint8_t* const go2nd_eyes = c == BLACK ? TMBEBD : TMWEBD;
  const uint8_t* const opponent_libs = o == BLACK ? BLH : WLH;
  for_each_neighbour(stone, [&](int32_t n) {
    // A mark means the point was already counted from another stone of the group, so shared
    // liberties count once.
    if (TMPBD[n]) return;
    if (BD[n] == EMPTY) {
      if (go2nd_eyes[n] != 0) {
        ++counters.internal;
      } else {
        ++counters.external;
        if (opponent_libs[n] <= 1) ++counters.protected_libs;
      }
      TMPBD[n] = 1;
    } else if (BD[n] == o) {
      const int32_t army = ARMYAT[n];
      if (UDDBD[n] == 1) {
        // An army of 5 adds 8 - 2 = 6, while one or two stones add nothing.
        counters.go1st_dead += std::max(0, dead_men_liberty_table(ASIZEI[army]) - 2);
        // Marks the whole army, as the sum would otherwise grow with each contact point. The
        // branch below takes a maximum, so marking n alone is enough there.
        for (int32_t s = army; s != 0; s = NEXTM[s]) TMPBD[s] = 1;
      } else if (TDDBD[n] == 1) {
        counters.go2nd_dead = std::max(counters.go2nd_dead, dead_men_liberty_table(ASIZEI[army]) - 2);
        TMPBD[n] = 1;
      }
    }
  });
}

void group_liberty_count(int32_t g) {
  if (!valid_group(g)) return;
  const int32_t c = group_colour(g), o = 3 - c;
  counters = {0, 0, 0, 0, 0};
  // Other stages keep marks of their own on TMPBD (at group indices, say).
  std::memset(TMPBD, 0, sizeof TMPBD);
  // Must finish before the extension loop: the marks it leaves on the group's liberties are how
  // that loop tells new liberties from old ones.
  for (int32_t k = group_first[g]; k <= group_last[g]; ++k) scan_group_stone(g, group_elements[k], c, o);
  int32_t best_extension = -10;
  for (int32_t k = group_first[g]; k <= group_last[g]; ++k) {
    const int32_t s = group_elements[k];
    for_each_neighbour(s, [&](int32_t e) {
      if (BD[e] != EMPTY) return;
      int32_t open = 0;
      for_each_neighbour(e, [&](int32_t m) {
        if (BD[m] == EMPTY && !TMPBD[m]) ++open;
      });
      // Playing at e uses up that liberty, hence the 1 taken off: three new empty points gain 2.
      best_extension = std::max(best_extension, open - 1);
    });
  }
  // Three internal points, four external ones of which one is protected, and two armies give 3 + 4
  // + 1 - 1 = 7.
  int32_t equivalent = dead_men_liberty_table(counters.internal) + std::max(0, counters.go1st_dead) +
                       counters.external + counters.protected_libs;
  if (counters.internal == 0 && counters.protected_libs >= 1) --equivalent;
  // Every army beyond the first costs one liberty.
  equivalent -= group_army_count[g] - 1;
  group_lib_equivalent[g] = std::max(0, equivalent);
  group_best_extension[g] = best_extension;
  group_go2nd_dead_men[g] = counters.go2nd_dead;
  std::memset(TMPBD, 0, sizeof TMPBD);
}

void group_liberty_equivalents() {
  engine_yield_point();
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) group_liberty_count(g);
  engine_yield_point();
  // A second loop, because the allies' own counts must all be ready before they are added.
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
    int32_t libs = group_lib_equivalent[g], ext = group_best_extension[g], cap = group_go2nd_dead_men[g];
    const int32_t k = find_group_record(g);
    if (k >= 0) {
      for (int32_t q = k + 1; q < tacl_length && tacl_list[q] != -1; ++q) {
        const int32_t h = tacl_list[q];
        if (!valid_group(h)) continue;
        // An ally brings its liberties less one. Own 4, an ally with 3 and a best extension of 1
        // make 4 + 2 + 1 = 7.
        libs += group_lib_equivalent[h] - 1;
        ext = std::max(ext, group_best_extension[h]);
        cap = std::max(cap, group_go2nd_dead_men[h]);
      }
    }
    // The floor at 0 keeps the -10 of a group without liberties from lowering the count.
    group_type_a_libs[g] = libs + std::max(cap, 0) + std::max(ext, 0);
    debug_printf("group %d type A libs %d bestex %d bestcap %d\n", g, group_type_a_libs[g], ext, cap);
    engine_yield_point();
  }
}

void neighbour_group_safety(int32_t g) {
  int32_t begin, end;
  neighbour_range(g, &begin, &end);
  if (begin == end) return;
  int32_t m1 = 0, m2 = 0, ra = 0, rb = 0;
  for (int32_t k = begin; k < end; ++k) {
    const int32_t h = neighbour_group_lists[k];
    m1 = std::max<int32_t>(m1, group_go1st_safety[h]);
    m2 = std::max<int32_t>(m2, group_go2nd_safety[h]);
    ra = std::max(ra, liberty_race_a(g, h));
    rb = std::max(rb, liberty_race_b(g, h));
  }
  // What g lacks in go-second safety, scaled by its strongest neighbour and by the chance that g
  // loses the race, goes to the neighbours as go-first safety. With g at 20, m1 at 50 and ra at
  // 10: 80 * 50 / 100 = 40, then 40 * 90 / 100 = 36.
  const int32_t gain2 = ((100 - group_go2nd_safety[g]) * m1 / 100) * (100 - ra) / 100;
  const int32_t gain1 = ((100 - group_go1st_safety[g]) * m2 / 100) * (100 - rb) / 100;
  for (int32_t k = begin; k < end; ++k) {
    const int32_t h = neighbour_group_lists[k];
    weak_neighbour_value_2nd[h] = static_cast<uint8_t>(std::max<int32_t>(weak_neighbour_value_2nd[h], gain2));
    weak_neighbour_value_1st[h] = static_cast<uint8_t>(std::max<int32_t>(weak_neighbour_value_1st[h], gain1));
  }
}

int32_t neighbour_capture_safety(int32_t g) {
  if (!valid_group(g)) return 0;
  int32_t best1 = group_go1st_safety[g], best2 = group_go2nd_safety[g];
  int32_t begin, end;
  neighbour_range(g, &begin, &end);
  for (int32_t i = begin; i < end; ++i) {
    // Tries every neighbour alone (i == j) and every pair. A pair comes up in both orders, which
    // is harmless as only the best result is kept.
    for (int32_t j = begin; j < end; ++j) {
      int32_t eyes1 = std::max(group_toteyes[g], group_go2nd_eyes[g]);
      int32_t eyes2 = group_go2nd_eyes[g];
      int32_t u2 = 100, u1 = 100, rb = 100, ra = 100;
      const int32_t members[2] = {neighbour_group_lists[i], neighbour_group_lists[j]};
      for (int k = 0; k < (i == j ? 1 : 2); ++k) {
        const int32_t h = members[k];
        eyes1 += capture_eye_value[h];
        eyes2 += capture_eye_value_2nd[h];
        // The factors multiply because both neighbours must fall: go-second safeties of 20 and 50
        // leave 80 * 50 / 100 = 40. With rb at 90, the safety from the combined eyes then counts
        // at 36 percent.
        u2 = u2 * (100 - group_go2nd_safety[h]) / 100;
        u1 = u1 * (100 - group_go1st_safety[h]) / 100;
        rb = rb * liberty_race_b(g, h) / 100;
        ra = ra * liberty_race_a(g, h) / 100;
      }
      const int32_t c1 = toteyes_to_safety(eyes1) * (rb * u2 / 100) / 100;
      if (c1 > best1) {
        best1 = c1;
        debug_printf("NEW BEST! group %d  (pass %d of %d)\n", g, i - begin + 1, end - begin);
      }
      const int32_t c2 = toteyes_to_safety(eyes2) * (ra * u1 / 100) / 100;
      best2 = std::max(best2, c2);
    }
  }
  // The 1st array holds the go-second value and the 2nd array the go-first value, which is kept
  // from falling below it.
  weak_neighbour_value_1st[g] = static_cast<uint8_t>(best2);
  weak_neighbour_value_2nd[g] = static_cast<uint8_t>(std::max(best1, best2));
  return weak_neighbour_value_2nd[g];
}

void mark_fight_group(int32_t g) {
  for (int32_t p = first_point; p <= last_point; ++p)
    if (GCBD[p] == g && g != 0) FIGHT[p] = 1;
}

void safetyfromneighbours() {
  std::memset(FIGHT, 0, sizeof FIGHT);
  adjust_group_safety_by_ladders();
  // The working copies start from the ladder-adjusted safeties; a group that a pass skips keeps
  // them, and take_neighbour_values copies them back.
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
    weak_neighbour_value_1st[g] = group_go2nd_safety[g];
    weak_neighbour_value_2nd[g] = group_go1st_safety[g];
  }
  neighbour_pass(WHITE);
  // White's results are taken before black's pass, so black's captures are judged against the
  // updated white groups.
  take_neighbour_values();
  adjust_group_safety_by_ladders();
  neighbour_pass(BLACK);
  take_neighbour_values();
  // Ladders are applied again because take_neighbour_values has just overwritten the group
  // safeties.
  adjust_group_safety_by_ladders();
}

int32_t toteyes_to_safety(int32_t eye_total) { return lookup_curve(toteyes_curve, eye_total); }

void clear_float_board(float (&board)[BOARD_CELLS]) {
  for (int32_t p = first_point; p <= last_point; ++p) board[p] = 0.0f;
}
