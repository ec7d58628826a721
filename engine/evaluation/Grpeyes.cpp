// Eye space and group eyes.
#include "Grpeyes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "boards.h"
#include "evalboards.h"
#include "Eyevals.h"
#include "Fan.h"
#include "Ladder.h"
#include "options.h"
#include "sinks.h"
#include "window.h"

int32_t patch_share_patch[PATCH_SHARE_SIZE];
int32_t patch_share_group[PATCH_SHARE_SIZE];
int32_t patch_share_value[PATCH_SHARE_SIZE];
int32_t patch_share_count = 1;
int32_t patch_share_start = 1;
int32_t group_go2nd_eyes[MAX_GROUPS + 1];
int32_t group_toteyes[MAX_GROUPS + 1];
int32_t group_max_tmbebd[MAX_GROUPS + 1];
int32_t simple_empty_point_values = 0;

namespace {

constexpr int32_t MAX_PATCH = PATCH_COLUMNS - 1;
constexpr int32_t ring_weight[4] = {100, 60, 30, 15};

inline int32_t group_colour(int32_t g) { return g <= black_group_count ? BLACK : WHITE; }

int32_t ring_of(int entry) { return entry < 4 ? 0 : entry < 8 ? 1 : entry < 20 ? 2 : 3; }

// Opens patches on every unnumbered candidate of each colour with `value`;
// returns the last patch number used.
template <class Value>
int32_t open_patches(int32_t last, const uint8_t (*marks)[BOARD_CELLS], uint8_t (*numbers)[BOARD_CELLS],
                     Value value) {
  for (int32_t c = BLACK; c <= WHITE; ++c)
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] == OFFBOARD || marks[c - 1][p] != 20 || numbers[c - 1][p] != 0) continue;
      if (last >= MAX_PATCH) {
        // Patch numbers are bytes: the rest of this pass stays unnumbered.
        engine_assert(0, "Grpeyes", __LINE__);
        return last;
      }
      ++last;
      eye_patch_values[last] = value(p, c, last);
    }
  return last;
}

// Caps patches whose candidates meet at one empty contact point.
void cap_shared_contacts() {
  for (int32_t c = BLACK; c <= WHITE; ++c) {
    const uint8_t* marks = t_eye_cand_pair[c - 1];
    const uint8_t* numbers = t_eye_patch_pair[c - 1];
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] != EMPTY || marks[p] == 20) continue;
      int32_t found[4], k = 0;
      for_each_neighbour(p, [&](int32_t n) {
        if (BD[n] == OFFBOARD || marks[n] != 20 || numbers[n] == 0) return;
        if (std::find(found, found + k, numbers[n]) == found + k) found[k++] = numbers[n];
      });
      if (k < 2) continue;
      int32_t size = 0;
      for (int32_t i = 0; i < k; ++i) size += eye_patch_size[found[i]];
      if (size > 5) continue;
      static const int32_t two[6] = {0, 0, 9, 10, 18, 19};
      static const int32_t more[6] = {0, 0, 0, 6, 7, 19};
      const int32_t cap = k == 2 ? two[size] : more[size];
      for (int32_t i = 0; i < k; ++i) eye_patch_values[found[i]] = std::min(eye_patch_values[found[i]], cap);
    }
  }
}

// One add_patch_share of measure_group: the patch number is read at point
// from t_eye_patch_pair (board 0) or u_eye_patch_pair (board 1) of the
// group's colour.
struct share_step {
  int32_t point;
  int32_t board;
  int32_t share;
};
std::vector<share_step>* recording = nullptr;  // where measure_group notes its shares, when set

void share_at(int32_t board, int32_t point, int32_t g, int32_t c, int32_t share) {
  const uint8_t* numbers = (board == 0 ? t_eye_patch_pair : u_eye_patch_pair)[c - 1];
  add_patch_share(numbers[point], g, share);
  if (recording) recording->push_back({point, board, share});
}

// For a group that can run (escaping seed or several armies): spreads its
// eye-scooping fan over open ground; the spread counts toward go-first patches.
void expand_eye_fan(int32_t g, int32_t c) {
  uint8_t* fan = fan_board_pair[c - 1];
  uint8_t scratch[BOARD_CELLS] = {};
  auto rise = [&](int32_t q, int32_t v) {
    if (q != 0 && scratch[q] < v) scratch[q] = static_cast<uint8_t>(v);
  };
  // The window cells read, as (dx, dy).
  enum { C10, C11, C20, C30, C01, C0U, C21, C1U, C2U, C31, CELLS };
  static constexpr int cell_dx[CELLS] = {1, 1, 2, 3, 0, 0, 2, 1, 2, 3};
  static constexpr int cell_dy[CELLS] = {0, 1, 0, 0, 1, -1, 1, -1, -1, 1};
  // Their board offsets: a point at least three lines from every edge
  // reaches them all without leaving the board.
  int32_t offset[8][CELLS];
  for (int t = 0; t < 8; ++t)
    for (int k = 0; k < CELLS; ++k) {
      int sx, sy;
      twist_steps(t, cell_dx[k], cell_dy[k], sx, sy);
      offset[t][k] = sy * stride + sx;
    }
  // Only scratch changes during the scan, so what each cell offers is read
  // once: 0 a stone or off the board (window point 0), 1 open with a fan,
  // 2 open without one.
  static uint8_t state[BOARD_CELLS];
  state[0] = 0;
  for (int32_t q = first_point; q <= last_point; ++q)
    state[q] = BD[q] != EMPTY ? 0 : fan[q] == 0 ? 2 : 1;
  auto open = [](int32_t q) { return state[q] != 0; };
  auto fresh = [](int32_t q) { return state[q] == 2; };
  for (int32_t i = first_point; i <= last_point; ++i) {
    const int32_t d = fan[i];
    if (BD[i] != EMPTY || d == 0) continue;
    const int x = i % stride, y = i / stride;
    const bool inside = x >= 4 && x <= boardsize - 3 && y >= 4 && y <= boardsize - 3;
    const point_window w(i);
    for (int t = 0; t < 8; ++t) {
      auto q = [&](int k) { return inside ? i + offset[t][k] : w.point(t, cell_dx[k], cell_dy[k]); };
      auto open_at = [&](int k) { return open(q(k)); };
      auto fresh_at = [&](int k) { return fresh(q(k)); };
      if (t < 4) {
        if (fresh_at(C10)) rise(q(C10), d);
        if (fresh_at(C11)) rise(q(C11), d);
        if (fresh_at(C20) && open_at(C10)) rise(q(C20), 60 * d / 100);
        if (fresh_at(C30) && open_at(C01) && open_at(C0U) && open_at(C10) && open_at(C20) && open_at(C11) &&
            open_at(C21) && open_at(C1U) && open_at(C2U))
          rise(q(C30), 30 * d / 100);
      }
      if (fresh_at(C21) && open_at(C10)) rise(q(C21), 40 * d / 100);
      if (fresh_at(C31) && open_at(C01) && open_at(C0U) && open_at(C10) && open_at(C20) && open_at(C11) &&
          open_at(C21))
        rise(q(C31), 30 * d / 100);
    }
  }
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (scratch[q] == 0) continue;
    fan[q] = scratch[q];
    share_at(1, q, g, c, scratch[q]);
  }
}

// Window steps of the ring entries nb_offsets[0..31] and of the paths
// ring_path_offsets[8..31], as ring_steps gives them; make_eye_space works
// them out once for all its stones.
int ring_dx[32], ring_dy[32];
int path_dx[32][10], path_dy[32][10], path_length[32];

void make_ring_tables() {
  for (int entry = 0; entry < 32; ++entry) {
    ring_steps(nb_offsets[entry], ring_dx[entry], ring_dy[entry]);
    path_length[entry] = 0;
    if (entry < 8) continue;
    for (int i = 0; i < 10 && ring_path_offsets[entry][i] != 0; ++i) {
      ring_steps(ring_path_offsets[entry][i], path_dx[entry][i], path_dy[entry][i]);
      path_length[entry] = i + 1;
    }
  }
}

// path_quotient from the tables above, for a path of 8..31.
int32_t cached_path_quotient(const point_window& w, int32_t path, int32_t colour) {
  const uint8_t* opponent = colour == BLACK ? WEFW2 : BEF;
  int32_t strongest = 0;
  for (int i = 0; i < path_length[path]; ++i) {
    const int32_t q = w.point(0, path_dx[path][i], path_dy[path][i]);
    if (q != 0) strongest = std::max<int32_t>(strongest, opponent[q]);
  }
  return 100 - strongest;
}

void measure_group(int32_t g) {
  const int32_t c = group_colour(g);
  uint8_t* fan = fan_board_pair[c - 1];
  patch_share_start = patch_share_count;
  std::memset(fan, 0, BOARD_CELLS);
  for (int32_t k = group_first[g]; k <= group_last[g]; ++k) {
    const int32_t s = group_elements[k];
    if (ALIBSI[ARMYAT[s]] <= 3)
      for_each_neighbour(s, [&](int32_t t) {
        if (BD[t] != EMPTY) return;
        fan[t] = 100;
        if (UDDBD[s] != 1) share_at(1, t, g, c, 100);
        share_at(0, t, g, c, 100);
      });
    const point_window w(s);
    for (int entry = 0; entry < 32; ++entry) {
      const int32_t t = w.point(0, ring_dx[entry], ring_dy[entry]);
      if (t == 0 || BD[t] != EMPTY) continue;
      const int32_t f = fan_cell(c, s, t);
      if (f == 0) continue;
      const int32_t ring = ring_of(entry);
      fan[t] = static_cast<uint8_t>(std::min(100, fan[t] + f));
      if (ring == 0) group_max_tmbebd[g] = std::max<int32_t>(group_max_tmbebd[g], TMBEBD[t]);
      share_at(1, t, g, c, f);
      const int32_t q = ring == 0 ? 0 : cached_path_quotient(w, entry, c);
      const int32_t l = std::min(100, (ring_weight[ring] * f / 100) * (3 * q + 100) / 100);
      share_at(0, t, g, c, l);
    }
  }
  const int32_t seed = group_elements[group_first[g]];
  if (TDDBD[seed] == 2 || group_army_count[g] > 1) expand_eye_fan(g, c);
  for (int32_t k = group_first[g]; k <= group_last[g]; ++k) GEC[group_elements[k]] = group_max_tmbebd[g];
}

}  // namespace

void ring_steps(int32_t offset, int& dx, int& dy) {
  dx = dy = 0;
  for (int y = -3; y <= 3; ++y) {
    const int32_t x = offset - y * stride;
    if (x >= -3 && x <= 3) {
      dx = x;
      dy = y;
      return;
    }
  }
}

void number_eye_patches() {
  std::memset(t_eye_patch_pair, 0, sizeof t_eye_patch_pair);
  std::memset(u_eye_patch_pair, 0, sizeof u_eye_patch_pair);
  clear_flameeye_marks();
  num_eye_patches = open_patches(0, t_eye_cand_pair, t_eye_patch_pair, flameeye);
  num_all_eye_patches = open_patches(num_eye_patches, u_eye_cand_pair, u_eye_patch_pair, eye_patch_value);
  cap_shared_contacts();
}

namespace {
// The entry last made for each patch number. Entries are only ever appended
// below, after a search for the same patch and group failed, so when that
// entry is gone or lies before patch_share_start the patch has no entry from
// patch_share_start on, and when it is the group's it is the only one.
int32_t last_share_entry[PATCH_COLUMNS];
}  // namespace

void add_patch_share(int32_t patch, int32_t g, int32_t share) {
  if (patch == 0) return;
  bool search = true;
  if (patch > 0 && patch < PATCH_COLUMNS) {
    const int32_t i = last_share_entry[patch];
    const bool live = i >= 1 && i < patch_share_count && patch_share_patch[i] == patch;
    if (!live || i < patch_share_start) {
      search = false;
    } else if (patch_share_group[i] == g) {
      patch_share_value[i] += share;
      return;
    }
  }
  for (int32_t i = patch_share_start; search && i < patch_share_count; ++i)
    if (patch_share_patch[i] == patch && patch_share_group[i] == g) {
      patch_share_value[i] += share;
      return;
    }
  if (patch_share_count >= PATCH_SHARE_SIZE) {
    engine_assert(0, "Grpeyes", __LINE__);
    return;
  }
  patch_share_patch[patch_share_count] = patch;
  patch_share_group[patch_share_count] = g;
  patch_share_value[patch_share_count] = share;
  if (patch > 0 && patch < PATCH_COLUMNS) last_share_entry[patch] = patch_share_count;
  ++patch_share_count;
}

void clear_group_patch_matrix() {
  const int32_t rows = std::clamp(ngroups, 0, PATCH_ROWS - 1);
  const int32_t columns = std::clamp(num_all_eye_patches, 0, PATCH_COLUMNS - 1);
  for (int32_t g = 0; g <= rows; ++g)
    std::memset(group_patch_matrix[g], 0, (columns + 1) * sizeof(int32_t));
}

namespace {

// make_eye_space runs at every eye level on the same groups, stones and
// fans; only the patch numbers and values change from level to level. The
// shares of its last full run are kept with everything measure_group read
// to work them out, and played back with the patch numbers of the moment
// while all of that is unchanged.
struct eye_space_memo {
  bool valid = false;
  int32_t boardsize = 0, groups = 0, black_groups = 0;
  uint8_t boards[6][BOARD_CELLS];   // BD, UDDBD, TDDBD, TMBEBD, WEFW2, BEF
  std::vector<uint8_t> fans;        // fan_buffer
  std::vector<int32_t> shape;       // see group_shape
  std::vector<share_step> steps;    // every share, group by group
  std::vector<size_t> group_end;    // [g]: end of group g's steps
  std::vector<int32_t> max_tmbebd;  // [g]: group_max_tmbebd
  bool fan_left[2];                 // a group of colour c - 1 left its fan on fan_board_pair
  uint8_t fan_board[2][BOARD_CELLS];
};
eye_space_memo memo;

const uint8_t* memo_board(int i) {
  static const uint8_t* const live[6] = {BD, UDDBD, TDDBD, TMBEBD, WEFW2, BEF};
  return live[i];
}

// Per group: first and last index, army count, then each stone with the
// liberties of its army.
void group_shape(int32_t groups, std::vector<int32_t>& out) {
  out.clear();
  for (int32_t g = 1; g <= groups; ++g) {
    out.push_back(group_first[g]);
    out.push_back(group_last[g]);
    out.push_back(group_army_count[g]);
    for (int32_t k = group_first[g]; k <= group_last[g]; ++k) {
      const int32_t st = group_elements[k];
      out.push_back(st);
      out.push_back(ALIBSI[ARMYAT[st]]);
    }
  }
}

bool memo_matches(int32_t groups, std::vector<int32_t>& shape) {
  if (!memo.valid || memo.boardsize != boardsize || memo.groups != groups ||
      memo.black_groups != black_group_count)
    return false;
  for (int i = 0; i < 6; ++i)
    if (std::memcmp(memo.boards[i], memo_board(i), BOARD_CELLS) != 0) return false;
  if (std::memcmp(memo.fans.data(), fan_buffer, FAN_BUFFER_SIZE) != 0) return false;
  group_shape(groups, shape);
  return shape == memo.shape;
}

void measure_and_remember(int32_t groups) {
  memo.valid = false;
  memo.boardsize = boardsize;
  memo.groups = groups;
  memo.black_groups = black_group_count;
  for (int i = 0; i < 6; ++i) std::memcpy(memo.boards[i], memo_board(i), BOARD_CELLS);
  memo.fans.assign(fan_buffer, fan_buffer + FAN_BUFFER_SIZE);
  group_shape(groups, memo.shape);
  memo.steps.clear();
  memo.group_end.assign(1, 0);
  memo.max_tmbebd.assign(1, 0);
  memo.fan_left[0] = memo.fan_left[1] = false;
  recording = &memo.steps;
  for (int32_t g = 1; g <= groups; ++g) {
    measure_group(g);
    memo.group_end.push_back(memo.steps.size());
    memo.max_tmbebd.push_back(group_max_tmbebd[g]);
    memo.fan_left[group_colour(g) - 1] = true;
  }
  recording = nullptr;
  std::memcpy(memo.fan_board, fan_board_pair, sizeof memo.fan_board);
  memo.valid = true;
}

void replay_measures(int32_t groups) {
  for (int32_t g = 1; g <= groups; ++g) {
    const int32_t c = group_colour(g);
    patch_share_start = patch_share_count;
    for (size_t i = memo.group_end[g - 1]; i < memo.group_end[g]; ++i) {
      const share_step& step = memo.steps[i];
      share_at(step.board, step.point, g, c, step.share);
    }
    group_max_tmbebd[g] = memo.max_tmbebd[g];
    for (int32_t k = group_first[g]; k <= group_last[g]; ++k) GEC[group_elements[k]] = group_max_tmbebd[g];
  }
  for (int c = 0; c < 2; ++c)
    if (memo.fan_left[c]) std::memcpy(fan_board_pair[c], memo.fan_board[c], BOARD_CELLS);
}

}  // namespace

void make_eye_space() {
  clear_group_patch_matrix();
  std::memset(GEC, 0, sizeof GEC);
  patch_share_count = patch_share_start = 1;
  const int32_t groups = std::clamp(ngroups, 0, MAX_GROUPS);
  for (int32_t g = 1; g <= groups; ++g) group_toteyes[g] = group_go2nd_eyes[g] = group_max_tmbebd[g] = 0;
  static std::vector<int32_t> shape;
  if (fan_buffer != nullptr && memo_matches(groups, shape)) {
    replay_measures(groups);
  } else {
    make_ring_tables();
    if (fan_buffer != nullptr) {
      measure_and_remember(groups);
    } else {
      for (int32_t g = 1; g <= groups; ++g) measure_group(g);
    }
  }
  for (int32_t i = 1; i < patch_share_count; ++i) {
    const int32_t patch = patch_share_patch[i], g = patch_share_group[i];
    group_patch_matrix[g][patch] = patch_share_value[i];
    if (patch <= num_eye_patches)
      group_go2nd_eyes[g] += eye_patch_values[patch];
    else
      group_toteyes[g] += eye_patch_values[patch];
  }
}

int32_t path_quotient(int32_t stone, int32_t path, int32_t colour) {
  if (path < 8 || path > 31) return 100;
  const uint8_t* opponent = colour == BLACK ? WEFW2 : BEF;
  int32_t strongest = 0;
  for (int i = 0; i < 10 && ring_path_offsets[path][i] != 0; ++i) {
    int dx, dy;
    ring_steps(ring_path_offsets[path][i], dx, dy);
    const int32_t q = window_point(stone, 0, dx, dy);
    if (q != 0) strongest = std::max<int32_t>(strongest, opponent[q]);
  }
  return 100 - strongest;
}

int32_t group_touches_eye_or_weak_enemy(int32_t c, int32_t point) {
  if (!on_board(point) || BD[point] != c) return 0;
  const int32_t g = GCBD[point];
  std::vector<int32_t> stones{point};
  FETB[point] = 1;
  int32_t answer = 0;
  for (size_t i = 0; i < stones.size() && !answer; ++i)
    for (int d = 0; d < 8 && !answer; ++d) {
      const int32_t n = stones[i] + nb_offsets[d];
      if (BD[n] == c && GCBD[n] == g) {
        if (!FETB[n]) {
          FETB[n] = 1;
          stones.push_back(n);
        }
      } else if (BD[n] == 3 - c) {
        answer = AVSBD[n] < 51;
      } else if (BD[n] == EMPTY) {
        answer = c == BLACK ? TMBEBD[n] > 79 : UMWEBD[n] == 100;
      }
    }
  for (int32_t s : stones) FETB[s] = 0;
  return answer;
}

void make_empty_point_values() {
  std::memset(IPBD, 0, sizeof IPBD);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY || MNQBD[p] <= 1) continue;
    int32_t sum = 0, blacks = 0, outer_blacks = 0;
    bool near_black = false;
    for (int entry = 0; entry < 24; ++entry) {
      int dx, dy;
      ring_steps(nb_offsets_b[entry], dx, dy);
      const int32_t q = window_point(p, 0, dx, dy);
      if (q == 0) continue;
      if (BD[q] == BLACK) {
        if (entry < 8) {
          near_black = true;
          break;
        }
        ++outer_blacks;
        if (!simple_empty_point_values && ++blacks == 3) break;
      }
      sum += CTW[q];
    }
    if (simple_empty_point_values) {
      if (!near_black) IPBD[p] = outer_blacks == 0 ? 100 : outer_blacks == 1 ? 50 : 0;
      continue;
    }
    if (near_black || blacks >= 3) continue;
    sum = std::min(sum, 250);
    const int32_t v = blacks == 0 ? std::max(sum, 100) : blacks == 1 ? std::max(3 * sum / 4, 50)
                                                                     : std::max(sum / 2, 15);
    IPBD[p] = static_cast<uint8_t>(v);
  }
}
