// Fan groups, the group network and the group connection list.
#include "tacl.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>

#include "Armies.h"
#include "boards.h"
#include "evalboards.h"
#include "Fan.h"
#include "Ladder.h"
#include "options.h"
#include "sinks.h"
#include "window.h"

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
int32_t group_fill;

uint8_t group_network[GROUP_NETWORK_SIZE];
int32_t group_network_length;
int32_t group_network_record[256];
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

// Where each group's record starts in tacl_list. Made with the empty list
// and kept while partners are added; any other change to the list drops it,
// and find_group_record then searches the list again.
int32_t tacl_record_of[MAX_GROUPS + 1];
bool tacl_records_indexed = false;

void index_tacl_records() {
  std::fill(std::begin(tacl_record_of), std::end(tacl_record_of), -1);
  for (int32_t k = 1; k <= tacl_length; ++k) {
    const int32_t g = tacl_list[k];
    if (tacl_list[k - 1] == -1 && g >= 1 && g <= MAX_GROUPS && tacl_record_of[g] < 0) tacl_record_of[g] = k;
  }
  tacl_records_indexed = true;
}

// Calls f(t) for every point of the 7x7 window around s that lies on the
// board, row by row.
template <class F>
void for_window7(int32_t s, F&& f) {
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const int32_t t = window_point(s, 0, dx, dy);
      if (t != 0) f(t);
    }
}

inline int32_t group_colour(int32_t g) { return g <= black_group_count ? BLACK : WHITE; }

// Same-coloured groups of colour c are lo..hi.
inline void colour_group_range(int32_t c, int32_t& lo, int32_t& hi) {
  lo = c == BLACK ? 1 : black_group_count + 1;
  hi = c == BLACK ? black_group_count : ngroups;
}

inline int32_t group_seed(int32_t g) { return group_elements[group_first[g]]; }

// ---- make_fan_groups steps ------------------------------------------------------

// Appends the stones of an army to group g.
void add_army_to_group(int32_t army, int32_t g) {
  for (int32_t s = army; s != 0; s = NEXTM[s]) {
    GCBD[s] = static_cast<uint8_t>(g);
    group_elements[++group_fill] = s;
  }
  group_last[g] = group_fill;
}

// Adds the fans of stone s to the join sums of the ungrouped armies around it
// and queues every army whose sum passes 99.
void scan_for_joins(int32_t s, int32_t c) {
  for_window7(s, [&](int32_t t) {
    if (BD[t] != c || GCBD[t] != 0 || TDDBD[t] == 1) return;
    const int32_t a = ARMYAT[t];
    if (join_sum[a] >= 100) return;
    join_sum[a] += fan_cell(c, s, t);
    // An army crosses 99 once, so the queue never holds more than the armies.
    if (join_sum[a] > 99 && join_count < BOARD_CELLS - 1) join_list[++join_count] = a;
  });
}

// Grows group g (its seed army already in place) by the armies its fans reach
// with a total above 99, scanning stones in the order they were added.
void grow_group(int32_t g, int32_t c, int32_t seed_army) {
  const int32_t lo = c == BLACK ? 1 : black_army_count + 1;
  const int32_t hi = c == BLACK ? black_army_count : army_list_count;
  for (int32_t i = lo; i <= hi; ++i) join_sum[army_list[i]] = 0;
  join_count = 0;
  scan_army_window(seed_army, c);
  for (int32_t q = 1; q <= join_count; ++q) join_army(join_list[q], g);
}

// Opens a group at every stone of colour c that has none.
void make_colour_groups(int32_t c) {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != c || GCBD[p] != 0) continue;
    if (ngroups >= MAX_GROUPS) {
      engine_assert(0, "tacl", __LINE__);
      return;
    }
    const int32_t g = ++ngroups;
    group_first[g] = group_fill + 1;
    add_army_to_group(ARMYAT[p], g);
    group_army_count[g] = 1;
    if (TDDBD[p] != 1) grow_group(g, c, ARMYAT[p]);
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
  group_fill = fill;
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

// Stamps the fans of group j and tries to merge every other group of its
// colour into it, in increasing order; 1 on the first merge.
int32_t merge_into(int32_t j) {
  if (group_first[j] > group_last[j] || TDDBD[group_seed(j)] == 1) return 0;
  const int32_t c = group_colour(j);
  stamp_group_fans(j, c);
  int32_t lo, hi;
  colour_group_range(c, lo, hi);
  for (int32_t i = lo; i <= hi; ++i)
    if (i != j && merge_fan_groups(j, i, c)) return 1;
  return 0;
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

// Index of the -1 that closes the record of the header at k.
int32_t record_end(int32_t k) {
  int32_t q = k + 1;
  while (q < tacl_length && tacl_list[q] != -1) ++q;
  return q;
}

// Runs the pass of the given mode at every empty point where two or more
// groups of colour c meet.
void for_meeting_points(int32_t c, int32_t mode) {
  const uint8_t* owner = fan_owner_pair[c - 1];
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && owner[p] == 255) meeting_point_pass(p, c, mode);
}

}  // namespace

// ---- Fan groups ------------------------------------------------------------------

void make_fan_groups() {
  build_army_list();
  std::memset(GCBD, 0, sizeof GCBD);
  ngroups = 0;
  group_fill = 0;
  make_colour_groups(BLACK);
  black_group_count = ngroups;
  make_colour_groups(WHITE);
  merge_group_passes();
}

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

void scan_army_window(int32_t army, int32_t c) {
  if (!on_board(army) || (c != BLACK && c != WHITE)) return;
  for (int32_t s = army; s != 0; s = NEXTM[s]) scan_for_joins(s, c);
}

void join_army(int32_t army, int32_t g) {
  if (!on_board(army) || (BD[army] != BLACK && BD[army] != WHITE)) return;
  if (GCBD[army] != 0 || g < 1 || g > ngroups || group_fill + ASIZEI[army] >= BOARD_CELLS) return;
  add_army_to_group(army, g);
  ++group_army_count[g];
  scan_army_window(army, BD[army]);
}

void merge_group_passes() {
  do {
    groups_merged = 0;
    for (int32_t j = 1; j <= ngroups && !groups_merged; ++j) groups_merged = merge_into(j);
  } while (groups_merged);
}

void merge_group_passes_unrestarted() {
  int32_t any;
  do {
    any = 0;
    for (int32_t j = 1; j <= ngroups; ++j) {
      groups_merged = merge_into(j);
      // The merged group may now take in more, and the numbers from j on
      // have moved: try the same number again.
      if (groups_merged) {
        any = 1;
        --j;
      }
    }
  } while (any);
  groups_merged = 0;
}

int32_t merge_fan_groups(int32_t a, int32_t b, int32_t c) {
  if (b < 1 || b > ngroups || group_first[b] > group_last[b]) return 0;
  if (TDDBD[group_seed(b)] == 1) return 0;
  if (fan_board_sum(b, c) <= 99) return 0;
  const int32_t lo = std::min(a, b), hi = std::max(a, b);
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
      group_network[n++] = static_cast<uint8_t>(std::min(sum, 100));
    }
  }
  group_network[n] = 0;
  group_network_length = n;
  index_group_network();
}

void index_group_network() {
  std::fill(std::begin(group_network_record), std::end(group_network_record), -1);
  // Strengths and group numbers are never 0, so every 0 before the end
  // starts a record; the first record of a group is the one read.
  for (int32_t k = 0; k + 1 < group_network_length; ++k)
    if (group_network[k] == 0 && group_network_record[group_network[k + 1]] < 0)
      group_network_record[group_network[k + 1]] = k;
}

void spread_connections(int32_t g) {
  reached_groups[1] = g;
  reached_strength[1] = 100;
  reached_count = 1;
  // A group's record starts at the first 0 followed by its number, found
  // once per network by index_group_network.
  auto record_of = [&](int32_t group) {
    if (group < 0 || group > 255) return group_network_length;
    const int32_t k = group_network_record[group];
    return k < 0 ? group_network_length : k;
  };
  do {
    spread_changed = 0;
    for (int32_t i = 1; i <= reached_count; ++i) {
      const int32_t k = record_of(reached_groups[i]);
      if (k >= group_network_length) continue;
      for (int32_t q = k + 2; q < group_network_length && group_network[q] != 0; q += 2) {
        raise_reached_strength(group_network[q], group_network[q + 1] * reached_strength[i] / 100);
      }
    }
  } while (spread_changed);
}

int32_t raise_reached_strength(int32_t h, int32_t d) {
  d = std::max(0, std::min(d, 100));
  for (int32_t e = 1; e <= reached_count; ++e) {
    if (reached_groups[e] != h) continue;
    if (reached_strength[e] < d) {
      reached_strength[e] = static_cast<uint8_t>(d);
      spread_changed = 1;
    }
    return 0;
  }
  if (reached_count >= MAX_GROUPS + 1) return 0;  // holds every group already
  reached_groups[++reached_count] = h;
  reached_strength[reached_count] = static_cast<uint8_t>(d);
  spread_changed = 1;
  return 1;
}

void drop_union_groups(const int32_t* groups, int32_t k) {
  int32_t kept = 0;
  for (int32_t i = 1; i <= reached_count; ++i) {
    bool in_union = false;
    for (int32_t u = 1; u <= k && !in_union; ++u) in_union = groups[u] == reached_groups[i];
    if (in_union) continue;
    ++kept;
    reached_groups[kept] = reached_groups[i];
    reached_strength[kept] = reached_strength[i];
  }
  reached_count = kept;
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
  init_group_connections();
  for_meeting_points(BLACK, MEETING_PAIRS);
  for_meeting_points(WHITE, MEETING_PAIRS);
  make_alliances();
  index_tacl_records();
}

void init_group_connections() {
  // More groups than the list holds headers for keep only the first ones.
  const int32_t headers = std::min(ngroups, (TACL_SIZE - 1) / 2);
  tacl_records_indexed = false;
  tacl_list[0] = -1;
  for (int32_t g = 1; g <= headers; ++g) {
    tacl_list[2 * g - 1] = g;
    tacl_list[2 * g] = -1;
  }
  tacl_length = 2 * headers;
  for (int32_t k = 0; k <= tacl_length; ++k) {
    tacl_alliance[k] = -1;
    tacl_strength[k] = 0;
  }
  index_tacl_records();
}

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

void meeting_point_pass(int32_t point, int32_t c, int32_t mode) {
  touching_count = 0;
  add_region_fan_contacts(point, c);
  if (mode == MEETING_PAIRS)
    connect_touching_groups(point);
  else
    merge_alliances();
}

void make_alliances() {
  number_alliances();
  for_meeting_points(BLACK, MEETING_MERGES);
  for_meeting_points(WHITE, MEETING_MERGES);
  sort_records_by_alliance();
}

void sort_record_by_alliance(int32_t k) {
  if (k < 1 || k > tacl_length || tacl_list[k - 1] != -1 || tacl_list[k] == -1) return;
  const int32_t first = k + 1, last = record_end(k) - 1;
  bool swapped = last > first;
  while (swapped) {
    swapped = false;
    for (int32_t q = first; q < last; ++q) {
      if (tacl_alliance[q] <= tacl_alliance[q + 1]) continue;
      tacl_records_indexed = false;
      std::swap(tacl_list[q], tacl_list[q + 1]);
      std::swap(tacl_strength[q], tacl_strength[q + 1]);
      std::swap(tacl_alliance[q], tacl_alliance[q + 1]);
      swapped = true;
    }
  }
}

void sort_records_by_alliance() {
  for (int32_t k = 1; k <= tacl_length; ++k) sort_record_by_alliance(k);
}

void add_touching_group(int32_t point, int32_t value) {
  if (point < first_point || point > last_point) return;
  const int32_t g = GCBD[point];
  if (g == 0) return;  // a stone without a group has no record to enter
  for (int32_t i = 1; i <= touching_count; ++i) {
    if (touching_group[i] == g) {
      touching_value[i] = std::min(100, touching_value[i] + value);
      return;
    }
  }
  if (touching_count >= TOUCHING_SIZE) return;  // full: later groups of the point are dropped
  ++touching_count;
  touching_group[touching_count] = g;
  touching_value[touching_count] = std::min(100, value);
}

void connect_touching_groups(int32_t point) {
  const int32_t n = std::min(touching_count, TOUCHING_SIZE);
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
    // A caller's bug: say so and go on with the nearest valid strength
    // rather than end the host's process.
    debug_printf("\nbug! con > 100 'tacl' umaxa2()");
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
  const int32_t close = record_end(k);
  if (!open_tacl_slot(close)) {
    engine_assert(0, "tacl", __LINE__);
    return;
  }
  tacl_list[close] = b;  // a group number, never -1: no record starts or ends here
  tacl_strength[close] = s;
  tacl_alliance[close] = -1;
}

int32_t open_tacl_slot(int32_t index) {
  if (index < 1 || index > tacl_length || tacl_length >= TACL_SIZE - 1) return 0;
  // A slot inside a record (not right after a -1) moves the records behind
  // it one place on; a slot where a record starts breaks that record.
  if (tacl_records_indexed && tacl_list[index - 1] != -1) {
    for (int32_t& k : tacl_record_of)
      if (k >= index) ++k;
  } else {
    tacl_records_indexed = false;
  }
  for (int32_t m = tacl_length; m >= index; --m) {
    tacl_list[m + 1] = tacl_list[m];
    tacl_strength[m + 1] = tacl_strength[m];
    tacl_alliance[m + 1] = tacl_alliance[m];
  }
  ++tacl_length;
  tacl_list[index] = 0;
  tacl_strength[index] = 0;
  tacl_alliance[index] = -1;
  return 1;
}

void relabel_alliance_in_record(int32_t from, int32_t old_label, int32_t new_label) {
  // Only partners carry alliance numbers (1 and up); headers keep their -1.
  if (from < 1 || old_label < 1 || new_label < 1) return;
  for (int32_t q = from; q <= tacl_length && tacl_list[q] != -1; ++q)
    if (tacl_alliance[q] == old_label) tacl_alliance[q] = new_label;
}

namespace {

// Indices in b's record of the other touching groups that meet b at the
// current point with a product of at least 1, in touching-list order.
int32_t collect_allies(int32_t i, int32_t k, int32_t* collected) {
  const int32_t n = std::min(touching_count, TOUCHING_SIZE);
  const int32_t b = touching_group[i], a = touching_value[i];
  int32_t count = 0;
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t d = touching_group[j];
    if (d == b || a * touching_value[j] / 100 < 1) continue;
    const int32_t q = find_partner(k, d);
    if (q >= 0) collected[++count] = q;
  }
  return count;
}

}  // namespace

void merge_alliances() {
  const int32_t n = std::min(touching_count, TOUCHING_SIZE);
  if (n <= 2) return;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t k = find_group_record(touching_group[i]);
    if (k < 0) continue;
    int32_t collected[TOUCHING_SIZE + 1];
    const int32_t count = collect_allies(i, k, collected);
    if (count < 2) continue;
    const int32_t f = tacl_alliance[collected[1]];
    for (int32_t m = 2; m <= count; ++m) {
      const int32_t o = tacl_alliance[collected[m]];
      if (o != f) relabel_alliance_in_record(k + 1, o, f);
      tacl_alliance[collected[m]] = f;
    }
  }
}

void merge_entry_alliances_plain(int32_t i) {
  if (i < 1 || i > std::min(touching_count, TOUCHING_SIZE)) return;
  const int32_t k = find_group_record(touching_group[i]);
  if (k < 0) return;
  int32_t collected[TOUCHING_SIZE + 1];
  const int32_t count = collect_allies(i, k, collected);
  for (int32_t m = 2; m <= count; ++m) tacl_alliance[collected[m]] = tacl_alliance[collected[1]];
}

void merge_alliances_plain() {
  const int32_t n = std::min(touching_count, TOUCHING_SIZE);
  if (n <= 2) return;
  for (int32_t i = 1; i <= n; ++i) merge_entry_alliances_plain(i);
}

int32_t find_group_record(int32_t g) {
  if (tacl_records_indexed && g >= 1 && g <= MAX_GROUPS) return tacl_record_of[g];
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
    WFS[p] = static_cast<uint8_t>(std::min<int32_t>(WFS[p], total / empties));
  }
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (WFS[p] == 0) continue;
    for_each_neighbour(p, [&](int32_t q) {
      if (BD[q] == EMPTY && WFSX[q] < WFS[p]) WFSX[q] = WFS[p];
    });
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

int32_t alliance_group[TACL_SIZE];
int32_t alliance_strength[TACL_SIZE];
int32_t alliance_label[TACL_SIZE];
int32_t alliance_count;

namespace {

// Patch counts as far as the matrix has columns.
inline int32_t patches_first() { return std::max(0, std::min(num_eye_patches, PATCH_COLUMNS - 1)); }
inline int32_t patches_all() { return std::max(patches_first(), std::min(num_all_eye_patches, PATCH_COLUMNS - 1)); }

// Every t tried below is at least 1, so only the patches the pool shares
// count toward a sum; they are listed once (in patch order) instead of
// scanning every patch per t.
int32_t list_shared_patches(const int32_t* pool, int32_t n, int32_t* shared) {
  int32_t k = 0;
  for (int32_t m = 1; m <= n; ++m)
    if (pool[m] > 0) shared[k++] = m;
  return k;
}

// The best value over the first k listed patches.
int32_t best_of_shared(const int32_t* pool, const int32_t* shared, int32_t k) {
  int32_t result = 0;
  for (int32_t a = 0; a < k; ++a) {
    const int32_t j = shared[a];
    if (pool[j] <= result) continue;
    const int32_t t = std::min(pool[j], 100);
    int32_t sum = 0;
    for (int32_t b = 0; b < k; ++b)
      if (pool[shared[b]] >= t) sum += eye_patch_values[shared[b]];
    result = std::max(result, t * lookup_curve(toteyes_curve, sum) / 100);
  }
  return result;
}

// Best over the patches (first-pass only, or all) of t x curve(sum of the
// values of the patches shared at least t) / 100, t the share of a patch
// that beats the running best.
int32_t best_pooled_value(const int32_t* pool, bool all) {
  int32_t shared[PATCH_COLUMNS];
  const int32_t k = list_shared_patches(pool, all ? patches_all() : patches_first(), shared);
  return best_of_shared(pool, shared, k);
}

// pooled_eye_value and pooled_eye_value_curve of one pool from one listing:
// the first-pass patches are a prefix of the list.
void pooled_eye_values(const int32_t* pool, int32_t& go1st, int32_t& go2nd) {
  int32_t shared[PATCH_COLUMNS];
  const int32_t k = list_shared_patches(pool, patches_all(), shared);
  const int32_t first = patches_first();
  int32_t k_first = 0;
  while (k_first < k && shared[k_first] <= first) ++k_first;
  int32_t total = 0;
  for (int32_t a = 0; a < k; ++a)
    if (pool[shared[a]] >= 20) total += eye_patch_values[shared[a]];
  pooled_patch_total = total;
  go1st = best_of_shared(pool, shared, k);
  go2nd = best_of_shared(pool, shared, k_first);
}

void remove_alliance_entry(int32_t i) {
  for (int32_t m = i + 1; m < alliance_count; ++m) {
    alliance_group[m - 1] = alliance_group[m];
    alliance_strength[m - 1] = alliance_strength[m];
    alliance_label[m - 1] = alliance_label[m];
  }
  --alliance_count;
}

// Partners of the first k union groups, one run per group; neighbours of a
// run with one alliance number share a label, and no label spans two runs.
// records[i] is find_group_record of the union's group i.
void gather_alliance_entries(const int32_t* records, int32_t k) {
  alliance_count = 0;
  int32_t label = 0;
  for (int32_t i = 1; i <= k; ++i) {
    const int32_t r = records[i];
    if (r < 0) continue;
    int32_t last_alliance = -2;
    for (int32_t q = r + 1; q <= tacl_length && tacl_list[q] != -1; ++q) {
      if (alliance_count >= TACL_SIZE) return;
      if (tacl_alliance[q] != last_alliance) ++label;
      last_alliance = tacl_alliance[q];
      alliance_group[alliance_count] = tacl_list[q];
      alliance_strength[alliance_count] = tacl_strength[q];
      alliance_label[alliance_count] = label;
      ++alliance_count;
    }
    ++label;  // the next run never shares a label with this one
  }
}

// Trials of the partners of the union's first k groups as allies; sets
// alliance_best_go1st and alliance_second_go2nd.
void extend_by_alliances(const int32_t* groups, const int32_t* records, int32_t k, int32_t a, int32_t u1,
                         int32_t u2) {
  alliance_best_go1st = 0;
  alliance_second_go2nd = 0;
  gather_alliance_entries(records, k);
  if (alliance_count == 0) return;
  for (int32_t i = 0; i < alliance_count; ++i) unify_alliance_group(alliance_group[i]);
  for (int32_t i = 0; i < alliance_count; ++i) keep_strongest_alliance_entry(alliance_group[i]);
  for (int32_t u = 1; u <= k; ++u) remove_alliance_group(groups[u]);
  const int32_t n = alliance_count;
  for (int32_t l = 0; l < n; ++l) {
    const int32_t h = alliance_group[l];
    spread_connections(h);
    sort_reached_groups();
    drop_union_groups(groups, k);
    std::memcpy(alliance_pool, union_pool, sizeof alliance_pool);
    int32_t best1 = u1, best2 = u2;
    const int32_t w0 = a * alliance_strength[l] / 100;
    for (int32_t i = 1; i <= reached_count; ++i) {
      add_patch_row(reached_groups[i], alliance_pool);
      const int32_t w = reached_strength[i] * w0 / 100;
      int32_t v1, v2;
      pooled_eye_values(alliance_pool, v1, v2);
      best1 = std::max(best1, w * v1 / 100);
      best2 = std::max(best2, w * v2 / 100);
      if (h >= 1 && h <= MAX_GROUPS) group_eye_total[h] = std::max(group_eye_total[h], pooled_patch_total);
    }
    alliance_go1st[l] = best1;
    alliance_go2nd[l] = best2;
  }
  int32_t top = 0;
  for (int32_t l = 0; l < n; ++l) {
    alliance_best_go1st = std::max(alliance_best_go1st, alliance_go1st[l]);
    if (alliance_go2nd[l] > alliance_go2nd[top]) top = l;
  }
  for (int32_t l = 0; l < n; ++l)
    if (alliance_label[l] != alliance_label[top])
      alliance_second_go2nd = std::max(alliance_second_go2nd, alliance_go2nd[l]);
}

}  // namespace

// The bounds are taken once and the sums made without branches, so the
// compiler can vectorise these loops.
int32_t first_pass_patch_sum(const int32_t* pool, int32_t t) {
  const int32_t hi = patches_first();
  int32_t sum = 0;
  for (int32_t m = 1; m <= hi; ++m) sum += pool[m] >= t ? eye_patch_values[m] : 0;
  return sum;
}

int32_t second_pass_patch_sum(const int32_t* pool, int32_t t) {
  const int32_t lo = patches_first() + 1, hi = patches_all();
  int32_t sum = 0;
  for (int32_t m = lo; m <= hi; ++m) sum += pool[m] >= t ? eye_patch_values[m] : 0;
  return sum;
}

void clear_patch_pool(int32_t* pool) { std::memset(pool, 0, PATCH_COLUMNS * sizeof *pool); }

void copy_patch_row(int32_t g, int32_t* pool) {
  clear_patch_pool(pool);
  add_patch_row(g, pool);
}

void add_patch_row(int32_t g, int32_t* pool) {
  if (g < 1 || g >= PATCH_ROWS) return;  // a group beyond the matrix has no shares
  const int32_t n = patches_all();
  for (int32_t j = 1; j <= n; ++j) pool[j] += group_patch_matrix[g][j];
}

int32_t find_alliance_entry(int32_t h) {
  for (int32_t i = 0; i < alliance_count; ++i)
    if (alliance_group[i] == h) return i;
  return -1;
}

void relabel_alliance_label(int32_t from, int32_t to) {
  for (int32_t i = 0; i < alliance_count; ++i)
    if (alliance_label[i] == from) alliance_label[i] = to;
}

void unify_alliance_group(int32_t h) {
  const int32_t first = find_alliance_entry(h);
  if (first < 0) return;
  for (int32_t i = first + 1; i < alliance_count; ++i)
    if (alliance_group[i] == h && alliance_label[i] != alliance_label[first])
      relabel_alliance_label(alliance_label[i], alliance_label[first]);
}

void keep_strongest_alliance_entry(int32_t h) {
  const int32_t first = find_alliance_entry(h);
  if (first < 0) return;
  for (int32_t i = alliance_count - 1; i > first; --i) {
    if (alliance_group[i] != h) continue;
    alliance_strength[first] = std::max(alliance_strength[first], alliance_strength[i]);
    remove_alliance_entry(i);
  }
}

void remove_alliance_group(int32_t h) {
  for (int32_t i = alliance_count - 1; i >= 0; --i)
    if (alliance_group[i] == h) remove_alliance_entry(i);
}

int32_t pooled_eye_value(const int32_t* pool) {
  pooled_patch_total = first_pass_patch_sum(pool, 20) + second_pass_patch_sum(pool, 20);
  return best_pooled_value(pool, true);
}

int32_t pooled_eye_value_curve(const int32_t* pool) { return best_pooled_value(pool, false); }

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
  // The connection list stays as it is while the union grows, so each
  // group's record is looked up once, not once per larger union.
  int32_t records[MAX_GROUPS + 2];
  for (int32_t i = 1; i <= n; ++i) records[i] = -2;
  clear_patch_pool(union_pool);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t a = strengths[i];
    add_patch_row(groups[i], union_pool);
    int32_t v1, v2;
    pooled_eye_values(union_pool, v1, v2);
    int32_t u2 = a * v2 / 100;
    int32_t u1 = a * v1 / 100;
    group_eye_total[g] = std::max(group_eye_total[g], pooled_patch_total);
    if (u2 < a) {
      for (int32_t j = 1; j <= i; ++j)
        if (records[j] == -2) records[j] = find_group_record(groups[j]);
      extend_by_alliances(groups, records, i, a, u1, u2);
      u1 = std::max(u1, alliance_best_go1st);
      u2 = std::max(u2, alliance_second_go2nd * 50 / 100);
    }
    group_go1st_safety[g] = static_cast<uint8_t>(std::max<int32_t>(group_go1st_safety[g], std::min(u1, 100)));
    group_go2nd_safety[g] = static_cast<uint8_t>(std::max<int32_t>(group_go2nd_safety[g], std::min(u2, 100)));
  }
}

void spread_go1st_safety() {
  static const int32_t factors[3] = {40, 20, 5};
  // The connection list does not change here: each record is found once.
  int32_t records[MAX_GROUPS + 1];
  for (int32_t i = 1; i <= ngroups; ++i) records[i] = find_group_record(i);
  for (int32_t factor : factors) {
    int32_t scratch[MAX_GROUPS + 1];
    for (int32_t g = 1; g <= ngroups; ++g) scratch[g] = group_go1st_safety[g];
    for (int32_t i = 1; i <= ngroups; ++i) {
      const int32_t k = records[i];
      if (k < 0) continue;
      for (int32_t q = k + 1; q <= tacl_length && tacl_list[q] != -1; ++q) {
        const int32_t h = tacl_list[q];
        if (h < 1 || h > ngroups) continue;
        scratch[h] = std::max(scratch[h], (group_go1st_safety[i] * tacl_strength[q] / 100) * factor / 100);
      }
    }
    for (int32_t g = 1; g <= ngroups; ++g) group_go1st_safety[g] = static_cast<uint8_t>(scratch[g]);
  }
}
