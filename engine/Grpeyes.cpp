// Eye space and group eyes.
#include "engine/Grpeyes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/Eyevals.h"
#include "engine/Fan.h"
#include "engine/Ladder.h"
#include "engine/boards.h"
#include "engine/evalboards.h"
#include "engine/sinks.h"
#include "engine/window.h"

// Three parallel lists, one entry per pair of patch and group, filled from index 1.
// patch_share_start is where the current group's entries begin.
int32_t patch_share_patch[PATCH_SHARE_SIZE];
int32_t patch_share_group[PATCH_SHARE_SIZE];
int32_t patch_share_value[PATCH_SHARE_SIZE];
int32_t patch_share_count = 1;
int32_t patch_share_start = 1;
// Sum of the values of the patches up to num_eye_patches that the group reaches; group_toteyes
// holds the same for the patches numbered above.
int32_t group_go2nd_eyes[MAX_GROUPS + 1];
int32_t group_toteyes[MAX_GROUPS + 1];
int32_t group_max_tmbebd[MAX_GROUPS + 1];
int32_t simple_empty_point_values = 0;

namespace {

constexpr int32_t MAX_PATCH = PATCH_COLUMNS - 1;
// Percent weight by distance ring, as ring_of numbers them.
constexpr int32_t ring_weight[4] = {100, 60, 30, 15};

// Black groups hold the lower numbers, so one comparison gives the colour.
inline int32_t group_colour(int32_t g) { return g <= black_group_count ? BLACK : WHITE; }

int32_t ring_of(int entry) { return entry < 4 ? 0 : entry < 8 ? 1 : entry < 20 ? 2 : 3; }

// Opens patches on every unnumbered candidate of each colour with `value`;
// returns the last patch number used.
template <class Value>
int32_t open_patches(int32_t last, const uint8_t (*marks)[BOARD_CELLS], uint8_t (*numbers)[BOARD_CELLS],
                     Value value) {
  for (int32_t c = BLACK; c <= WHITE; ++c)
    for (int32_t p = first_point; p <= last_point; ++p) {
      // A mark of 20 makes a point a candidate. Numbers are not written here: value has to number
      // the whole patch, or its next point would open another.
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
      // Looks for an empty point that is not itself a candidate but touches candidates.
      if (BD[p] != EMPTY || marks[p] == 20) continue;
      int32_t found[4], k = 0;
      for (int d = 0; d < 4; ++d) {
        const int32_t n = p + nb_offsets[d];
        if (BD[n] == OFFBOARD || marks[n] != 20 || numbers[n] == 0) continue;
        // Two neighbours in the same patch count once, so k is the number of different patches
        // meeting here.
        if (std::find(found, found + k, numbers[n]) == found + k) found[k++] = numbers[n];
      }
      if (k < 2) continue;
      int32_t size = 0;
      for (int32_t i = 0; i < k; ++i) size += eye_patch_size[found[i]];
      // Only small patches are capped, which also keeps the table index within 5. Two patches of 1
      // and 2 points give size 3 and are each held to 10.
      if (size > 5) continue;
      static const int32_t two[6] = {0, 0, 9, 10, 18, 19};
      static const int32_t more[6] = {0, 0, 0, 6, 7, 19};
      const int32_t cap = k == 2 ? two[size] : more[size];
      for (int32_t i = 0; i < k; ++i) eye_patch_values[found[i]] = std::min(eye_patch_values[found[i]], cap);
    }
  }
}

// For a group that can run (escaping seed or several armies): spreads its
// eye-scooping fan over open ground; the spread counts toward go-first patches.
void expand_eye_fan(int32_t g, int32_t c) {
  uint8_t* fan = fan_board_pair[c - 1];
  // The spread is collected apart, so ground reached in this pass does not spread further itself.
  uint8_t scratch[BOARD_CELLS] = {};
  auto rise = [&](int32_t q, int32_t v) {
    if (q != 0 && scratch[q] < v) scratch[q] = static_cast<uint8_t>(v);
  };
  for (int32_t i = first_point; i <= last_point; ++i) {
    const int32_t d = fan[i];
    if (BD[i] != EMPTY || d == 0) continue;
    for (int t = 0; t < 8; ++t) {
      auto open = [&](int dx, int dy) { return window_cell(i, t, dx, dy) == EMPTY; };
      auto fresh = [&](int dx, int dy) { return open(dx, dy) && fan[window_point(i, t, dx, dy)] == 0; };
      auto at = [&](int dx, int dy) { return window_point(i, t, dx, dy); };
      // Straight and diagonal steps need four orientations only; the lopsided ones below need all
      // eight. From a fan of 80, two steps away gets 48 and three gets 24.
      if (t < 4) {
        if (fresh(1, 0)) rise(at(1, 0), d);
        if (fresh(1, 1)) rise(at(1, 1), d);
        if (fresh(2, 0) && open(1, 0)) rise(at(2, 0), 60 * d / 100);
        if (fresh(3, 0) && open(0, 1) && open(0, -1) && open(1, 0) && open(2, 0) && open(1, 1) &&
            open(2, 1) && open(1, -1) && open(2, -1))
          rise(at(3, 0), 30 * d / 100);
      }
      if (fresh(2, 1) && open(1, 0)) rise(at(2, 1), 40 * d / 100);
      if (fresh(3, 1) && open(0, 1) && open(0, -1) && open(1, 0) && open(2, 0) && open(1, 1) && open(2, 1))
        rise(at(3, 1), 30 * d / 100);
    }
  }
  const uint8_t* second = u_eye_patch_pair[c - 1];
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (scratch[q] == 0) continue;
    // Overwrites zeros only, since fresh admitted just points the fan had not reached.
    fan[q] = scratch[q];
    add_patch_share(second[q], g, scratch[q]);
  }
}

// Spreads the group's reach over nearby empty points and books it as shares of the patches there.
// The fan board is cleared for each group, so afterwards it shows the last group of each colour.
void measure_group(int32_t g) {
  const int32_t c = group_colour(g);
  uint8_t* fan = fan_board_pair[c - 1];
  const uint8_t* first = t_eye_patch_pair[c - 1];
  const uint8_t* second = u_eye_patch_pair[c - 1];
  // Must be set before the first share, so that add_patch_share searches this group's entries
  // alone.
  patch_share_start = patch_share_count;
  std::memset(fan, 0, BOARD_CELLS);
  for (int32_t k = group_first[g]; k <= group_last[g]; ++k) {
    const int32_t s = group_elements[k];
    // The liberties of a short army count in full at once. The go-first patches get this only when
    // UDDBD is not 1.
    if (ALIBSI[ARMYAT[s]] <= 3)
      for (int d = 0; d < 4; ++d) {
        const int32_t t = s + nb_offsets[d];
        if (BD[t] != EMPTY) continue;
        fan[t] = 100;
        if (UDDBD[s] != 1) add_patch_share(second[t], g, 100);
        add_patch_share(first[t], g, 100);
      }
    for (int entry = 0; entry < 32; ++entry) {
      int dx, dy;
      ring_steps(nb_offsets[entry], dx, dy);
      const int32_t t = window_point(s, 0, dx, dy);
      if (t == 0 || BD[t] != EMPTY) continue;
      const int32_t f = fan_cell(c, s, t);
      if (f == 0) continue;
      const int32_t ring = ring_of(entry);
      // Reach from several stones adds up, but stops at 100.
      fan[t] = static_cast<uint8_t>(std::min(100, fan[t] + f));
      if (ring == 0) group_max_tmbebd[g] = std::max<int32_t>(group_max_tmbebd[g], TMBEBD[t]);
      add_patch_share(second[t], g, f);
      const int32_t q = ring == 0 ? 0 : path_quotient(s, entry, c);
      // An open path raises the share up to fourfold. In ring 2 with f = 50 and q = 40, 15 * 220 /
      // 100 = 33. Direct neighbours use q = 0 and keep their plain weight.
      const int32_t l = std::min(100, (ring_weight[ring] * f / 100) * (3 * q + 100) / 100);
      add_patch_share(first[t], g, l);
    }
  }
  const int32_t seed = group_elements[group_first[g]];
  // Must follow the loop above, because the expansion starts from the finished fan.
  if (TDDBD[seed] == 2 || group_army_count[g] > 1) expand_eye_fan(g, c);
  for (int32_t k = group_first[g]; k <= group_last[g]; ++k) GEC[group_elements[k]] = group_max_tmbebd[g];
}

}  // namespace

// Splits a board offset into column and row steps for window_point. With stride 20, -38 becomes
// (2, -2). An offset beyond three steps either way leaves (0, 0).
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

// The second pass carries on numbering where the first stopped, so one number identifies a patch
// across both colours and both kinds. Comparing it with num_eye_patches tells the kind.
void number_eye_patches() {
  std::memset(t_eye_patch_pair, 0, sizeof t_eye_patch_pair);
  std::memset(u_eye_patch_pair, 0, sizeof u_eye_patch_pair);
  clear_flameeye_marks();
  num_eye_patches = open_patches(0, t_eye_cand_pair, t_eye_patch_pair, flameeye);
  num_all_eye_patches = open_patches(num_eye_patches, u_eye_cand_pair, u_eye_patch_pair, eye_patch_value);
  // Runs last because it needs the finished numbers and sizes of the first kind.
  cap_shared_contacts();
}

void add_patch_share(int32_t patch, int32_t g, int32_t share) {
  // Patch 0 means the point belongs to no patch.
  if (patch == 0) return;
  for (int32_t i = patch_share_start; i < patch_share_count; ++i)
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
  ++patch_share_count;
}

// Clears just the rows and columns in use, so the groups and patches must be numbered first.
void clear_group_patch_matrix() {
  const int32_t rows = std::clamp(ngroups, 0, PATCH_ROWS - 1);
  const int32_t columns = std::clamp(num_all_eye_patches, 0, PATCH_COLUMNS - 1);
  for (int32_t g = 0; g <= rows; ++g)
    std::memset(group_patch_matrix[g], 0, (columns + 1) * sizeof(int32_t));
}

// Needs the patch numbers and values from number_eye_patches. All groups are measured first, then
// the share list is turned into the matrix and the eye sums.
void make_eye_space() {
  clear_group_patch_matrix();
  std::memset(GEC, 0, sizeof GEC);
  patch_share_count = patch_share_start = 1;
  const int32_t groups = std::clamp(ngroups, 0, MAX_GROUPS);
  for (int32_t g = 1; g <= groups; ++g) group_toteyes[g] = group_go2nd_eyes[g] = group_max_tmbebd[g] = 0;
  for (int32_t g = 1; g <= groups; ++g) measure_group(g);
  for (int32_t i = 1; i < patch_share_count; ++i) {
    const int32_t patch = patch_share_patch[i], g = patch_share_group[i];
    group_patch_matrix[g][patch] = patch_share_value[i];
    // The patch's full value is added once per group, however small the share; the share itself is
    // kept in the matrix.
    if (patch <= num_eye_patches)
      group_go2nd_eyes[g] += eye_patch_values[patch];
    else
      group_toteyes[g] += eye_patch_values[patch];
  }
}

// Finds the strongest opposing influence on the way to a ring point: 30 at the worst step gives
// 70. Entries outside 8 to 31 have no path to check and give 100.
int32_t path_quotient(int32_t stone, int32_t path, int32_t colour) {
  if (path < 8 || path > 31) return 100;
  const uint8_t* opponent = colour == BLACK ? WEFW2 : BEF;
  int32_t strongest = 0;
  // A path ends at a zero offset or after ten steps.
  for (int i = 0; i < 10 && ring_path_offsets[path][i] != 0; ++i) {
    int dx, dy;
    ring_steps(ring_path_offsets[path][i], dx, dy);
    const int32_t q = window_point(stone, 0, dx, dy);
    if (q != 0) strongest = std::max<int32_t>(strongest, opponent[q]);
  }
  return 100 - strongest;
}

// Walks the group stone by stone until some neighbour decides the answer. FETB marks visited
// stones and must be all zero on entry.
int32_t group_touches_eye_or_weak_enemy(int32_t c, int32_t point) {
  if (!on_board(point) || BD[point] != c) return 0;
  const int32_t g = GCBD[point];
  std::vector<int32_t> stones{point};
  FETB[point] = 1;
  int32_t answer = 0;
  // Uses an index because push_back may move the vector's storage.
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
        // The two colours read different boards with different thresholds.
        answer = c == BLACK ? TMBEBD[n] > 79 : UMWEBD[n] == 100;
      }
    }
  // Clears the marks of every stone queued, also after an early stop, so the next caller finds the
  // board empty.
  for (int32_t s : stones) FETB[s] = 0;
  return answer;
}

// Rates empty points off the edge line that have no black stone among their eight nearest points.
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
        // Three outer black stones already settle a value of 0, so the rest need not be read.
        if (!simple_empty_point_values && ++blacks == 3) break;
      }
      sum += CTW[q];
    }
    if (simple_empty_point_values) {
      if (!near_black) IPBD[p] = outer_blacks == 0 ? 100 : outer_blacks == 1 ? 50 : 0;
      continue;
    }
    if (near_black || blacks >= 3) continue;
    // Holds the value within a byte. A sum of 200 gives 200 with no outer black stone, 150 with
    // one and 100 with two; low sums are lifted to 100, 50 or 15.
    sum = std::min(sum, 250);
    const int32_t v = blacks == 0 ? std::max(sum, 100) : blacks == 1 ? std::max(3 * sum / 4, 50)
                                                                     : std::max(sum / 2, 15);
    IPBD[p] = static_cast<uint8_t>(v);
  }
}
