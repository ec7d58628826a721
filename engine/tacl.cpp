// Fan groups, the group network and the group connection list.
#include "tacl.h"

#include <cstring>
#include <ctime>
#include <utility>

#include "Armies.h"
#include "Fan.h"
#include "Genfuncs.h"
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

// ---- Pooled eyes of connected groups --------------------------------------------------

int32_t group_patch_matrix[PATCH_ROWS][PATCH_COLUMNS];
int32_t eye_patch_values[PATCH_COLUMNS];
int32_t num_eye_patches;
int32_t num_all_eye_patches;
int32_t union_pool[PATCH_COLUMNS];
int32_t alliance_pool[PATCH_COLUMNS];
uint8_t group_go1st_safety[MAX_GROUPS + 1];
uint8_t group_go2nd_safety[MAX_GROUPS + 1];
int32_t group_eye_total[MAX_GROUPS + 1];
int32_t pooled_patch_total;
int32_t alliance_best_go1st;
int32_t alliance_second_go2nd;
int32_t alliance_go1st[TACL_SIZE];
int32_t alliance_go2nd[TACL_SIZE];
const int32_t toteyes_curve[32] = {0, 17, 28, 33, 35, 36, 37, 38, 39, 40, 41, 42, 44, 48, 55, 32767,
                                   0, 0,  10, 18, 30, 40, 55, 70, 85, 95, 97, 98, 99, 100, 100, 100};

namespace {

// Patch counts as far as the matrix has columns.
inline int32_t patches_first() { return max_i(0, min_i(num_eye_patches, PATCH_COLUMNS - 1)); }
inline int32_t patches_all() { return max_i(0, min_i(num_all_eye_patches, PATCH_COLUMNS - 1)); }

// Adds g's matrix row into pool; a group beyond the matrix has no shares.
void add_patch_row(int32_t g, int32_t* pool) {
  if (g < 1 || g >= PATCH_ROWS) return;
  for (int32_t j = 1; j < PATCH_COLUMNS; ++j) pool[j] += group_patch_matrix[g][j];
}

// Best over patches 1..n of t x curve(sum of the values of patches shared at
// least t) / 100, t the share of a patch that beats the running best.
int32_t best_pooled_value(const int32_t* pool, int32_t n) {
  int32_t result = 0;
  for (int32_t j = 1; j <= n; ++j) {
    if (pool[j] <= result) continue;
    const int32_t t = min_i(pool[j], 100);
    int32_t sum = 0;
    for (int32_t m = 1; m <= n; ++m)
      if (pool[m] >= t) sum += eye_patch_values[m];
    result = max_i(result, t * lookup_curve(toteyes_curve, sum) / 100);
  }
  return result;
}

struct alliance_entry {
  int32_t group, strength, label;
};

// Partners of the first k union groups, one run per group, labelled by
// alliance; a group named in several runs takes one label throughout.
int32_t gather_alliance_entries(const int32_t* groups, int32_t k, alliance_entry* out) {
  int32_t n = 0, label = 0;
  for (int32_t i = 1; i <= k; ++i) {
    const int32_t r = find_group_record(groups[i]);
    if (r < 0) continue;
    int32_t last_alliance = -2;
    for (int32_t q = r + 1; q <= tacl_length && tacl_list[q] != -1; ++q) {
      if (tacl_alliance[q] != last_alliance) ++label;
      last_alliance = tacl_alliance[q];
      out[n++] = {tacl_list[q], tacl_strength[q], label};
    }
    ++label;  // the next run never shares a label with this one
  }
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j) {
      if (out[j].group != out[i].group || out[j].label == out[i].label) continue;
      const int32_t absorbed = out[j].label;
      for (int32_t m = 0; m < n; ++m)
        if (out[m].label == absorbed) out[m].label = out[i].label;
    }
  return n;
}

// One entry per group (the first, with the largest strength of its
// duplicates), none for a group of the union's first k.
int32_t keep_alliance_candidates(alliance_entry* e, int32_t n, const int32_t* groups, int32_t k) {
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    bool in_union = false;
    for (int32_t u = 1; u <= k; ++u) in_union = in_union || groups[u] == e[i].group;
    if (in_union) continue;
    int32_t m = 0;
    while (m < kept && e[m].group != e[i].group) ++m;
    if (m < kept)
      e[m].strength = max_i(e[m].strength, e[i].strength);
    else
      e[kept++] = e[i];
  }
  return kept;
}

// Trials of the partners of the union's first k groups as allies; sets
// alliance_best_go1st and alliance_second_go2nd.
void extend_by_alliances(const int32_t* groups, int32_t k, int32_t a, int32_t u1, int32_t u2) {
  alliance_best_go1st = 0;
  alliance_second_go2nd = 0;
  static alliance_entry entries[TACL_SIZE];
  int32_t n = gather_alliance_entries(groups, k, entries);
  if (n == 0) return;
  n = keep_alliance_candidates(entries, n, groups, k);
  for (int32_t l = 0; l < n; ++l) {
    const int32_t h = entries[l].group;
    spread_connections(h);
    sort_reached_groups();
    std::memcpy(alliance_pool, union_pool, sizeof alliance_pool);
    int32_t best1 = u1, best2 = u2;
    const int32_t w0 = a * entries[l].strength / 100;
    for (int32_t i = 1; i <= reached_count; ++i) {
      bool dropped = false;
      for (int32_t u = 1; u <= k; ++u) dropped = dropped || groups[u] == reached_groups[i];
      if (dropped) continue;
      add_patch_row(reached_groups[i], alliance_pool);
      const int32_t w = reached_strength[i] * w0 / 100;
      best1 = max_i(best1, w * pooled_eye_value(alliance_pool) / 100);
      best2 = max_i(best2, w * pooled_eye_value_curve(alliance_pool) / 100);
      if (h >= 1 && h <= MAX_GROUPS) group_eye_total[h] = max_i(group_eye_total[h], pooled_patch_total);
    }
    alliance_go1st[l] = best1;
    alliance_go2nd[l] = best2;
  }
  int32_t top = 0;
  for (int32_t l = 0; l < n; ++l) {
    alliance_best_go1st = max_i(alliance_best_go1st, alliance_go1st[l]);
    if (alliance_go2nd[l] > alliance_go2nd[top]) top = l;
  }
  for (int32_t l = 0; l < n; ++l)
    if (entries[l].label != entries[top].label)
      alliance_second_go2nd = max_i(alliance_second_go2nd, alliance_go2nd[l]);
}

}  // namespace

int32_t pooled_eye_value(const int32_t* pool) {
  const int32_t n = patches_all();
  pooled_patch_total = 0;
  for (int32_t j = 1; j <= n; ++j)
    if (pool[j] > 19) pooled_patch_total += eye_patch_values[j];
  return best_pooled_value(pool, n);
}

int32_t pooled_eye_value_curve(const int32_t* pool) { return best_pooled_value(pool, patches_first()); }

void group_eye_union(int32_t g) {
  if (g < 1 || g > ngroups) return;
  spread_connections(g);
  sort_reached_groups();
  int32_t groups[MAX_GROUPS + 2], strengths[MAX_GROUPS + 2];
  const int32_t n = reached_count;
  for (int32_t i = 1; i <= n; ++i) {
    groups[i] = reached_groups[i];
    strengths[i] = reached_strength[i];
  }
  std::memset(union_pool, 0, sizeof union_pool);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t a = strengths[i];
    add_patch_row(groups[i], union_pool);
    int32_t u2 = a * pooled_eye_value_curve(union_pool) / 100;
    int32_t u1 = a * pooled_eye_value(union_pool) / 100;
    group_eye_total[g] = max_i(group_eye_total[g], pooled_patch_total);
    if (u2 < a) {
      extend_by_alliances(groups, i, a, u1, u2);
      u1 = max_i(u1, alliance_best_go1st);
      u2 = max_i(u2, alliance_second_go2nd * 50 / 100);
    }
    group_go1st_safety[g] = static_cast<uint8_t>(max_i(group_go1st_safety[g], min_i(u1, 100)));
    group_go2nd_safety[g] = static_cast<uint8_t>(max_i(group_go2nd_safety[g], min_i(u2, 100)));
  }
}

void spread_go1st_safety() {
  static const int32_t factors[3] = {40, 20, 5};
  for (int32_t factor : factors) {
    int32_t scratch[MAX_GROUPS + 1];
    for (int32_t g = 1; g <= ngroups; ++g) scratch[g] = group_go1st_safety[g];
    for (int32_t i = 1; i <= ngroups; ++i) {
      const int32_t k = find_group_record(i);
      if (k < 0) continue;
      for (int32_t q = k + 1; q <= tacl_length && tacl_list[q] != -1; ++q) {
        const int32_t h = tacl_list[q];
        if (h < 1 || h > ngroups) continue;
        scratch[h] = max_i(scratch[h], (group_go1st_safety[i] * tacl_strength[q] / 100) * factor / 100);
      }
    }
    for (int32_t g = 1; g <= ngroups; ++g) group_go1st_safety[g] = static_cast<uint8_t>(scratch[g]);
  }
}
