// Eye values.
#include "Eyevals.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "boards.h"
#include "evalboards.h"
#include "window.h"

// Values eye space by patches, a patch being the connected points marked 20 on one colour's
// candidate board. The go-second value blends a patch's shape with how solid its walls are and how
// open its surroundings are; the go-first value is the gain over the best go-second patch
// underneath. The order matters: the own-stone counts in ESB come before the go-second pass, and
// that pass's patch numbers, with eye_patch_values filled for them, before the go-first one.
int32_t eye_level = 0;
int32_t consider_nasties = 100;
int32_t consider_shape = 100;
int32_t eye_patch_size[PATCH_COLUMNS];
int32_t flameeye_stamp = 0;
int32_t flameeye_marks[BOARD_CELLS];

namespace {

// Solidity by the own stones among a point's eight neighbours.
constexpr int32_t solidity[9] = {-100, -50, 0, 50, 100, 100, 100, 100, 0};
// By patch size 1..9: the shape weight and the surroundings weight.
constexpr int32_t size_shape[10] = {0, 20, 25, 40, 45, 50, 60, 70, 80, 90};
constexpr int32_t size_surround[10] = {0, 20, 20, 40, 50, 60, 70, 80, 90, 100};

void set_percentages_for_level() {
  // Levels outside 1 to 5 leave both percentages as they stand.
  static const int32_t by_level[6] = {0, 90, 100, 60, 10, 100};
  if (eye_level >= 1 && eye_level <= 5) consider_nasties = consider_shape = by_level[eye_level];
}

// Points of the candidate patch around seed (marked 20 on `marks`), in flood
// order; each point once. TMPBD is used for the marks and cleared again.
std::vector<int32_t> flood_patch(int32_t seed, const uint8_t* marks) {
  // TMPBD must be zero on entry, since a leftover mark would keep a point out of the patch. The
  // list doubles as the flood queue and grows while it is walked.
  std::vector<int32_t> patch;
  if (!on_board(seed) || marks[seed] != 20) return patch;
  patch.push_back(seed);
  TMPBD[seed] = 1;
  for (size_t i = 0; i < patch.size(); ++i)
    for_each_neighbour(patch[i], [&](int32_t n) {
      if (marks[n] == 20 && !TMPBD[n] && BD[n] != OFFBOARD) {
        TMPBD[n] = 1;
        patch.push_back(n);
      }
    });
  for (int32_t p : patch) TMPBD[p] = 0;
  return patch;
}

int32_t patch_neighbours(int32_t p, const uint8_t* marks) {
  int32_t k = 0;
  for_each_neighbour(p, [&](int32_t n) { k += marks[n] == 20 && BD[n] != OFFBOARD; });
  return k;
}

bool is_square(const std::vector<int32_t>& patch, const uint8_t* marks) {
  if (patch.size() != 4) return false;
  // Of the connected four-point shapes only the two-by-two block gives every point two neighbours;
  // a line has ends with one, and a T has a centre with three.
  for (int32_t p : patch)
    if (patch_neighbours(p, marks) != 2) return false;
  return true;
}

// Shape value w of a go-second patch.
int32_t shape_value(const std::vector<int32_t>& patch, const uint8_t* marks) {
  const int32_t s = static_cast<int32_t>(patch.size());
  // with[n] counts the points having n patch neighbours, which tells the shapes apart without
  // matching orientations. Six points with two of degree 3 and no ends, for example, form a
  // two-by-three block, worth 23.
  int32_t with[5] = {};
  for (int32_t p : patch) ++with[patch_neighbours(p, marks)];
  if (s <= 3) return s + 19;
  if (s == 4) return is_square(patch, marks) ? 23 : with[3] == 0 ? 40 : 25;
  if (s == 5) {
    if (with[1] == 2 || with[1] == 3) return with[3] == 0 ? 46 : 44;
    return 24;
  }
  if (s == 6) {
    if (with[4] == 1 && with[2] == 3 && with[1] == 2) return 25;
    if (with[3] == 2 && with[1] == 0) return 23;
    return 45;
  }
  return with[4] > 0 ? 8 * s - 8 : 8 * s;
}

}  // namespace

void clear_flameeye_marks() {
  std::memset(flameeye_marks, 0, sizeof flameeye_marks);
  flameeye_stamp = 0;
}

int32_t flameeye(int32_t seed, int32_t c, int32_t k) {
  set_percentages_for_level();
  const int32_t level_shape = consider_shape;
  const uint8_t* marks = t_eye_cand_pair[c - 1];
  uint8_t* numbers = t_eye_patch_pair[c - 1];
  // A fresh stamp makes all older marks stale, so the board needs clearing only when the stamp
  // passes 30000.
  if (++flameeye_stamp > 30000) clear_flameeye_marks(), flameeye_stamp = 1;
  const std::vector<int32_t> patch = flood_patch(seed, marks);
  if (patch.empty()) return 0;

  int32_t S = 0, L = 0;
  bool weak = false, kill = false, corner = false, full_corner = false, open = false, edge = false;
  for (int32_t u : patch) {
    S += solidity[std::min<int32_t>(ESB[u], 8)];
    if (ESB[u] == 0 && WIBD[u] < 3) weak = true;
    int32_t in_patch = 0, empties = 0;
    for_each_neighbour(u, [&](int32_t n) {
      if (BD[n] == OFFBOARD) return;
      if (marks[n] == 20) ++in_patch;
      if (BD[n] == EMPTY) ++empties;
      if (EKILL[n]) kill = true;
      // The stamp lets an empty point that touches several patch points add its WFGX to L only
      // once.
      if (BD[n] == EMPTY && marks[n] != 20 && flameeye_marks[n] != flameeye_stamp) {
        flameeye_marks[n] = flameeye_stamp;
        L += WFGX[n];
      }
    });
    auto mark_shape = [&](int bit) {
      // Only black's patches are recorded; the sum stops at 255 because a larger one would wrap in
      // the byte.
      if (c == BLACK) EKBD[u] = static_cast<uint8_t>(std::min(255, EKBD[u] + bit));
    };
    if (empties == 4 && in_patch >= 2) {
      if (MNQBD[u] == 2 && MAXQ[u] == 2) {
        corner = true;
        if (in_patch == 4) full_corner = true;
        mark_shape(1);
      }
      int32_t empty_diagonals = 0;
      for (int d = 4; d < 8; ++d) empty_diagonals += BD[u + nb_offsets[d]] == EMPTY;
      if (empty_diagonals >= 2) {
        open = true;
        mark_shape(4);
      }
    }
    if (empties == 3 && in_patch == 3 && MNQBD[u] == 1 && MAXQ[u] == 2) {
      edge = true;
      mark_shape(2);
    }
  }
  const int32_t s = static_cast<int32_t>(patch.size());
  const int32_t w = shape_value(patch, marks);
  // Number 0 means no patch to eye_patch_value, so a k outside the range still gets a value but
  // leaves no number or size.
  if (k >= 1 && k < PATCH_COLUMNS) {
    for (int32_t u : patch) numbers[u] = static_cast<uint8_t>(k);
    eye_patch_size[k] = s;
  }
  int32_t cs = weak ? 0 : consider_shape;
  cs = std::clamp(cs + S / 16, 0, 100);
  // Three points with consider_shape 60 and S 150 give cs 69, then 40 * 31 / 100 + 69 * 22 / 100 =
  // 12 + 15 = 27. The size tables end at nine points, so larger patches use w alone.
  int32_t v = (s < 10 && cs < 100) ? size_shape[s] * (100 - cs) / 100 + cs * w / 100 : w;
  const int32_t E = std::min(100, L / 4);
  if (s < 10 && E > 0) {
    // A square keeps 23 here too, otherwise open surroundings would lift it towards the 50 of
    // other four-point patches.
    const int32_t F = is_square(patch, marks) ? 23 : size_surround[s];
    v = (100 - E) * v / 100 + E * F / 100;
  }
  if (kill || corner || open || edge) {
    consider_nasties = (100 - E) * consider_nasties / 100;
    // The deduction never takes a value below 20: with consider_nasties at 100, 80 drops to 53,
    // but 40 stops at 20 instead of 13.
    if (v > 19) v = std::max(20, v - consider_nasties * (full_corner ? 29 : 27) / 100);
  }
  consider_shape = level_shape;
  // The size rule gives 8 a point, past 100 from 13 points on; a go-second
  // value is a percentage.
  return std::clamp(v, 0, 100);
}

int32_t eye_patch_value(int32_t seed, int32_t c, int32_t k) {
  const uint8_t* marks = u_eye_cand_pair[c - 1];
  const uint8_t* covering = t_eye_patch_pair[c - 1];
  const std::vector<int32_t> patch = flood_patch(seed, marks);
  if (patch.empty()) return 0;
  int32_t b = 0;
  for (int32_t u : patch) {
    const int32_t under = covering[u];
    if (under != 0) b = std::max(b, eye_patch_values[under]);
  }
  const int32_t s = static_cast<int32_t>(patch.size());
  int32_t shape;
  if (s >= 5)
    shape = 10 * s;
  else if (s == 4)
    shape = is_square(patch, marks) ? 20 : 40;
  else if (b > 0)
    shape = s <= 2 ? 20 : 40;
  else
    shape = 20;
  if (k >= 1 && k < PATCH_COLUMNS) {
    for (int32_t u : patch) u_eye_patch_pair[c - 1][u] = static_cast<uint8_t>(k);
    eye_patch_size[k] = s;
  }
  // A straight four over a go-second patch worth 22 gains 40 - 22 = 18. The result is negative
  // when the covered patch is worth more than the shape.
  return shape - b;
}

void make_eye_stone_counts() {
  std::memset(ESB, 0, sizeof ESB);
  for (int32_t c = BLACK; c <= WHITE; ++c) {
    const uint8_t* grades = trial_eye_board_pair[c - 1];
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] == OFFBOARD || grades[p] == 0) continue;
      int32_t own = 0;
      for (int d = 0; d < 8; ++d) own += BD[p + nb_offsets[d]] == c;
      // White is counted second, so a point graded for both colours ends with white's count.
      ESB[p] = static_cast<uint8_t>(own);
    }
  }
}
