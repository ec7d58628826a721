// Fan groups, the group network and the group connection list.
#include "tacl.h"

#include <cstring>
#include <ctime>
#include <utility>

#include "Armies.h"
#include "Fan.h"
#include "Ladder.h"
#include "evalboards.h"
#include "pending.h"
#include "sinks.h"

int32_t ngroups;
int32_t black_group_count;
int32_t group_elements[BOARD_CELLS];
int32_t group_first[MAX_GROUPS + 1];
int32_t group_last[MAX_GROUPS + 1];
int32_t group_army_count[MAX_GROUPS + 1];
int32_t army_list[BOARD_CELLS];
int32_t black_army_count;
int32_t army_list_count;
int32_t join_sum[BOARD_CELLS];
int32_t join_list[BOARD_CELLS];
int32_t join_count;
int32_t groups_merged;

uint8_t group_network[GROUP_NETWORK_SIZE];
int32_t group_network_length;
int32_t reached_groups[MAX_GROUPS + 2];
uint8_t reached_strength[MAX_GROUPS + 2];
int32_t reached_count;
int32_t spread_changed;

int32_t tacl_list[TACL_SIZE];
int32_t tacl_strength[TACL_SIZE];
int32_t tacl_alliance[TACL_SIZE];
int32_t tacl_length;
int32_t touching_group[TOUCHING_SIZE + 1];
int32_t touching_value[TOUCHING_SIZE + 1];
int32_t touching_count;

namespace {

inline int32_t min_i(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t max_i(int32_t a, int32_t b) { return a > b ? a : b; }

// Calls f(t) for every point of the 7x7 window around s, clipped to the board
// on all four sides, row by row.
template <class F>
void for_window7(int32_t s, F&& f) {
  const int32_t x = s % stride, y = s / stride;
  const int32_t x0 = max_i(1, x - 3), x1 = min_i(boardsize, x + 3);
  const int32_t y0 = max_i(1, y - 3), y1 = min_i(boardsize, y + 3);
  for (int32_t r = y0; r <= y1; ++r)
    for (int32_t col = x0; col <= x1; ++col) f(r * stride + col);
}

inline int32_t group_colour(int32_t g) { return g <= black_group_count ? BLACK : WHITE; }

// Same-coloured groups of colour c are lo..hi.
inline void colour_group_range(int32_t c, int32_t& lo, int32_t& hi) {
  lo = c == BLACK ? 1 : black_group_count + 1;
  hi = c == BLACK ? black_group_count : ngroups;
}

inline int32_t group_seed(int32_t g) { return group_elements[group_first[g]]; }

// ---- make_fan_groups steps ------------------------------------------------------

// Army ids of colour 1, then colour 2, each the first time one of its stones
// is met in board order.
void build_army_list() {
  army_list_count = 0;
  const int32_t stamp = next_army_stamp();
  for (int32_t c = BLACK; c <= WHITE; ++c) {
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] != c) continue;
      const int32_t a = ARMYAT[p];
      if (army_stamp_board[a] == stamp) continue;
      army_stamp_board[a] = stamp;
      army_list[++army_list_count] = a;
    }
    if (c == BLACK) black_army_count = army_list_count;
  }
}

// Appends the stones of an army to group g.
void add_army_to_group(int32_t army, int32_t g, int32_t& fill) {
  for (int32_t s = army; s != 0; s = NEXTM[s]) {
    GCBD[s] = static_cast<uint8_t>(g);
    group_elements[++fill] = s;
  }
}

// Adds the fans of stone s to the join sums of the ungrouped armies around it
// and queues every army whose sum passes 99.
void scan_for_joins(int32_t s, int32_t c) {
  for_window7(s, [&](int32_t t) {
    if (BD[t] != c || GCBD[t] != 0 || TDDBD[t] == 1) return;
    const int32_t a = ARMYAT[t];
    if (join_sum[a] >= 100) return;
    join_sum[a] += fan_cell(c, s, t);
    if (join_sum[a] > 99) join_list[++join_count] = a;
  });
}

// Grows group g (its seed army already in place) by the armies its fans reach
// with a total above 99, scanning stones in the order they were added.
int32_t grow_group(int32_t g, int32_t c, int32_t& fill) {
  const int32_t lo = c == BLACK ? 1 : black_army_count + 1;
  const int32_t hi = c == BLACK ? black_army_count : army_list_count;
  for (int32_t i = lo; i <= hi; ++i) join_sum[army_list[i]] = 0;
  join_count = 0;
  int32_t armies = 1;
  int32_t next = group_first[g];
  int32_t queued = 0;
  for (;;) {
    while (next <= fill) scan_for_joins(group_elements[next++], c);
    if (queued >= join_count) break;
    add_army_to_group(join_list[++queued], g, fill);
    ++armies;
  }
  return armies;
}

// Opens a group at every stone of colour c that has none.
void make_colour_groups(int32_t c, int32_t& fill) {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != c || GCBD[p] != 0) continue;
    if (ngroups >= MAX_GROUPS) {
      engine_assert(0, "tacl", __LINE__);
      return;
    }
    const int32_t g = ++ngroups;
    group_first[g] = fill + 1;
    add_army_to_group(ARMYAT[p], g, fill);
    int32_t armies = 1;
    if (TDDBD[p] != 1) armies = grow_group(g, c, fill);
    group_last[g] = fill;
    group_army_count[g] = armies;
  }
}

// group_first/group_last/group_elements/group_army_count from GCBD alone.
void rebuild_group_tables() {
  int32_t fill = 0;
  for (int32_t g = 1; g <= ngroups; ++g) {
    group_first[g] = fill + 1;
    int32_t armies = 0;
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (GCBD[p] != g) continue;
      group_elements[++fill] = p;
      if (ARMYAT[p] == p) ++armies;
    }
    group_last[g] = fill;
    group_army_count[g] = armies;
  }
}

void stamp_group_fans(int32_t g, int32_t c) {
  std::memset(fan_board_pair[c - 1], 0, BOARD_CELLS);
  for (int32_t k = group_first[g]; k <= group_last[g]; ++k) stamp_fan(group_elements[k], c);
}

int32_t fan_board_sum(int32_t g, int32_t c) {
  const uint8_t* board = fan_board_pair[c - 1];
  int32_t sum = 0;
  for (int32_t k = group_first[g]; k <= group_last[g]; ++k) sum += board[group_elements[k]];
  return sum;
}

// Repeats merge passes until one merges nothing; each success restarts from
// group 1.
void merge_passes() {
  do {
    groups_merged = 0;
    for (int32_t j = 1; j <= ngroups && !groups_merged; ++j) {
      if (group_first[j] > group_last[j] || TDDBD[group_seed(j)] == 1) continue;
      const int32_t c = group_colour(j);
      stamp_group_fans(j, c);
      int32_t lo, hi;
      colour_group_range(c, lo, hi);
      for (int32_t i = lo; i <= hi; ++i) {
        if (i != j && merge_fan_groups(j, i, c)) {
          groups_merged = 1;
          break;
        }
      }
    }
  } while (groups_merged);
}

// ---- Connection list helpers -------------------------------------------------------

// Index of partner b in the record whose header is at k, -1 when absent.
int32_t find_partner(int32_t k, int32_t b) {
  for (int32_t q = k + 1; q <= tacl_length && tacl_list[q] != -1; ++q)
    if (tacl_list[q] == b) return q;
  return -1;
}

bool has_partner(int32_t a, int32_t b) {
  const int32_t k = find_group_record(a);
  return k >= 0 && find_partner(k, b) >= 0;
}

void init_connection_list() {
  tacl_list[0] = -1;
  for (int32_t g = 1; g <= ngroups; ++g) {
    tacl_list[2 * g - 1] = g;
    tacl_list[2 * g] = -1;
  }
  tacl_length = 2 * ngroups;
  for (int32_t k = 0; k <= tacl_length; ++k) {
    tacl_alliance[k] = -1;
    tacl_strength[k] = 0;
  }
}

// Every partner starts as an alliance of its own: its position in the record.
void number_alliances() {
  int32_t counter = 0;
  for (int32_t k = 1; k <= tacl_length; ++k) {
    if (tacl_list[k] == -1 || tacl_list[k - 1] == -1) {
      tacl_alliance[k] = -1;
      counter = 0;
    } else {
      tacl_alliance[k] = ++counter;
    }
  }
}

// Partners of each record in ascending alliance number, stably.
void sort_records_by_alliance() {
  for (int32_t k = 1; k <= tacl_length; ++k) {
    if (tacl_list[k - 1] != -1 || tacl_list[k] == -1) continue;
    const int32_t first = k + 1;
    int32_t last = first;
    while (last <= tacl_length && tacl_list[last] != -1) ++last;
    --last;  // last partner
    bool swapped = last > first;
    while (swapped) {
      swapped = false;
      for (int32_t q = first; q < last; ++q) {
        if (tacl_alliance[q] <= tacl_alliance[q + 1]) continue;
        std::swap(tacl_list[q], tacl_list[q + 1]);
        std::swap(tacl_strength[q], tacl_strength[q + 1]);
        std::swap(tacl_alliance[q], tacl_alliance[q + 1]);
        swapped = true;
      }
    }
  }
}

// Runs step(p) at every empty point where two or more groups of colour c
// meet, with the touching list filled for that point.
template <class F>
void for_meeting_points(int32_t c, F&& step) {
  const uint8_t* owner = fan_owner_pair[c - 1];
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY || owner[p] != 255) continue;
    touching_count = 0;
    add_region_fan_contacts(p, c);
    step(p);
  }
}

}  // namespace

// ---- Fan groups ------------------------------------------------------------------

void make_fan_groups() {
  build_army_list();
  std::memset(GCBD, 0, sizeof GCBD);
  ngroups = 0;
  int32_t fill = 0;
  make_colour_groups(BLACK, fill);
  black_group_count = ngroups;
  make_colour_groups(WHITE, fill);
  merge_passes();
}

int32_t merge_fan_groups(int32_t a, int32_t b, int32_t c) {
  if (b < 1 || b > ngroups || group_first[b] > group_last[b]) return 0;
  if (TDDBD[group_seed(b)] == 1) return 0;
  if (fan_board_sum(b, c) <= 99) return 0;
  const int32_t lo = min_i(a, b), hi = max_i(a, b);
  // The lower group takes the higher number, then every number above the
  // lower one closes the gap, so numbers stay consecutive.
  for (int32_t p = first_point; p <= last_point; ++p) {
    int32_t g = GCBD[p];
    if (g == 0) continue;
    if (g == lo) g = hi;
    if (g > lo) --g;
    GCBD[p] = static_cast<uint8_t>(g);
  }
  if (c == BLACK) --black_group_count;
  --ngroups;
  rebuild_group_tables();
  return 1;
}

// ---- Group network ------------------------------------------------------------------

void build_group_network() {
  // The array holds the worst case (every group paired with all others).
  int32_t n = 0;
  for (int32_t i = 1; i <= ngroups; ++i) {
    group_network[n++] = 0;
    group_network[n++] = static_cast<uint8_t>(i);
    const int32_t c = group_colour(i);
    stamp_group_fans(i, c);
    int32_t lo, hi;
    colour_group_range(c, lo, hi);
    for (int32_t l = lo; l <= hi; ++l) {
      if (l == i) continue;
      const int32_t sum = fan_board_sum(l, c);
      if (sum <= 0) continue;
      group_network[n++] = static_cast<uint8_t>(l);
      group_network[n++] = static_cast<uint8_t>(min_i(sum, 100));
    }
  }
  group_network[n] = 0;
  group_network_length = n;
}

void spread_connections(int32_t g) {
  reached_groups[1] = g;
  reached_strength[1] = 100;
  reached_count = 1;
  do {
    spread_changed = 0;
    for (int32_t i = 1; i <= reached_count; ++i) {
      const int32_t group = reached_groups[i];
      int32_t k = 0;
      while (k < group_network_length && !(group_network[k] == 0 && group_network[k + 1] == group))
        ++k;
      if (k >= group_network_length) continue;
      for (int32_t q = k + 2; q < group_network_length && group_network[q] != 0; q += 2) {
        const int32_t h = group_network[q];
        const int32_t d = group_network[q + 1] * reached_strength[i] / 100;
        int32_t e = 1;
        while (e <= reached_count && reached_groups[e] != h) ++e;
        if (e <= reached_count) {
          if (reached_strength[e] < d) {
            reached_strength[e] = static_cast<uint8_t>(d);
            spread_changed = 1;
          }
        } else if (reached_count < MAX_GROUPS + 1) {
          reached_groups[++reached_count] = h;
          reached_strength[reached_count] = static_cast<uint8_t>(d);
          spread_changed = 1;
        }
      }
    }
  } while (spread_changed);
}

void sort_reached_groups() {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int32_t i = 2; i < reached_count; ++i) {
      if (reached_strength[i] >= reached_strength[i + 1]) continue;
      std::swap(reached_groups[i], reached_groups[i + 1]);
      std::swap(reached_strength[i], reached_strength[i + 1]);
      swapped = true;
    }
  }
}

// ---- Group connection list ------------------------------------------------------------

void make_group_connections() {
  std::memset(BFBD, 0, sizeof BFBD);
  std::memset(WFBD, 0, sizeof WFBD);
  std::memset(BGFBD, 0, sizeof BGFBD);
  std::memset(WGFBD, 0, sizeof WGFBD);
  make_fan_owner_boards();
  init_connection_list();
  for_meeting_points(BLACK, connect_touching_groups);
  for_meeting_points(WHITE, connect_touching_groups);
  number_alliances();
  for_meeting_points(BLACK, [](int32_t) { merge_alliances(); });
  for_meeting_points(WHITE, [](int32_t) { merge_alliances(); });
  sort_records_by_alliance();
}

void add_touching_group(int32_t point, int32_t value) {
  if (point < first_point || point > last_point) return;
  const int32_t g = GCBD[point];
  if (g == 0) return;  // a stone without a group has no record to enter
  for (int32_t i = 1; i <= touching_count; ++i) {
    if (touching_group[i] == g) {
      touching_value[i] = min_i(100, touching_value[i] + value);
      return;
    }
  }
  if (touching_count >= TOUCHING_SIZE) return;  // full: later groups of the point are dropped
  ++touching_count;
  touching_group[touching_count] = g;
  touching_value[touching_count] = min_i(100, value);
}

void connect_touching_groups(int32_t point) {
  const int32_t n = touching_count;
  // A new pair takes two entries, one in each record; admit only pairs that
  // fit whole so that the list stays symmetric when it runs full.
  bool refused[TOUCHING_SIZE + 1][TOUCHING_SIZE + 1] = {};
  int32_t room = TACL_SIZE - 1 - tacl_length;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i + 1; j <= n; ++j) {
      if (has_partner(touching_group[i], touching_group[j])) continue;
      if (room >= 2)
        room -= 2;
      else
        refused[i][j] = refused[j][i] = true;
    }
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j) {
      if (j == i || refused[i][j]) continue;
      umaxa2(touching_group[i], touching_group[j], touching_value[i] * touching_value[j] / 100, point);
    }
}

void umaxa2(int32_t a, int32_t b, int32_t s, int32_t /*point*/) {
  if (s < 0 || s > 100) {
    engine_assert(0, "tacl", __LINE__);
    s = s < 0 ? 0 : 100;
  }
  const int32_t k = find_group_record(a);
  if (k < 0 || b < 1 || b > ngroups || b == a) return;
  const int32_t q = find_partner(k, b);
  if (q >= 0) {
    if (s > tacl_strength[q]) tacl_strength[q] = s;
    return;
  }
  if (tacl_length >= TACL_SIZE - 1) {
    engine_assert(0, "tacl", __LINE__);
    return;
  }
  int32_t close = k + 1;  // the record's closing -1
  while (tacl_list[close] != -1) ++close;
  for (int32_t m = tacl_length; m >= close; --m) {
    tacl_list[m + 1] = tacl_list[m];
    tacl_strength[m + 1] = tacl_strength[m];
    tacl_alliance[m + 1] = tacl_alliance[m];
  }
  ++tacl_length;
  tacl_list[close] = b;
  tacl_strength[close] = s;
  tacl_alliance[close] = -1;
}

void merge_alliances() {
  const int32_t n = touching_count;
  if (n <= 2) return;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t b = touching_group[i];
    const int32_t a = touching_value[i];
    const int32_t k = find_group_record(b);
    if (k < 0) continue;
    int32_t collected[TOUCHING_SIZE + 1];  // indices in b's record
    int32_t count = 0;
    for (int32_t j = 1; j <= n; ++j) {
      const int32_t d = touching_group[j];
      if (d == b || a * touching_value[j] / 100 < 1) continue;
      const int32_t q = find_partner(k, d);
      if (q >= 0) collected[++count] = q;
    }
    if (count < 2) continue;
    const int32_t f = tacl_alliance[collected[1]];
    for (int32_t m = 2; m <= count; ++m) {
      const int32_t o = tacl_alliance[collected[m]];
      if (o != f)
        for (int32_t q = k + 1; q <= tacl_length && tacl_list[q] != -1; ++q)
          if (tacl_alliance[q] == o) tacl_alliance[q] = f;
      tacl_alliance[collected[m]] = f;
    }
  }
}

int32_t find_group_record(int32_t g) {
  for (int32_t k = 1; k <= tacl_length; ++k)
    if (tacl_list[k] == g && tacl_list[k - 1] == -1) return k;
  return -1;
}

// ---- Second-colour spread and the seconds clock ------------------------------------

void make_second_colour_spread() {
  std::memcpy(WFS, WEF, sizeof WFS);
  std::memset(WFG, 0, sizeof WFG);
  std::memset(WFGX, 0, sizeof WFGX);
  std::memset(WFSX, 0, sizeof WFSX);
  // Smoothing: an empty point clear of white stones takes at most the mean of
  // its empty neighbours.
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY || WEF[p] == 0) continue;
    int32_t empties = 0, total = 0;
    bool white_near = false;
    for (int i = 0; i < 8; ++i) {
      const int32_t q = p + nb_offsets[i];
      if (BD[q] == WHITE) white_near = true;
      if (BD[q] == EMPTY) {
        ++empties;
        total += WEF[q];
      }
    }
    if (white_near) continue;
    if (empties == 0) empties = 1;
    WFS[p] = static_cast<uint8_t>(min_i(WFS[p], total / empties));
  }
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (WFS[p] == 0) continue;
    for (int i = 0; i < 4; ++i) {
      const int32_t q = p + nb_offsets[i];
      if (BD[q] == EMPTY && WFSX[q] < WFS[p]) WFSX[q] = WFS[p];
    }
  }
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY) continue;
    WFG[p] = static_cast<uint8_t>(100 - WFS[p]);
    WFGX[p] = static_cast<uint8_t>(100 - WFSX[p]);
  }
}

int32_t clock_seconds() { return static_cast<int32_t>(std::clock() / CLOCKS_PER_SEC); }
