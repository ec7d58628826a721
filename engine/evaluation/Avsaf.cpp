// The average safety board: the pipeline and its per-group evaluators.
#include "Avsaf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Armies.h"
#include "boards.h"
#include "evalboards.h"
#include "Eyeboards.h"
#include "Eyepats.h"
#include "Eyevals.h"
#include "Fan.h"
#include "Grpeyes.h"
#include "Grpsafe.h"
#include "Ladder.h"
#include "Localshape.h"
#include "Loselad.h"
#include "Misc.h"
#include "Newpoke.h"
#include "options.h"
#include "mrtsrch.h"
#include "run_state.h"
#include "sinks.h"
#include "trial.h"
#include "window.h"

// At 0 or below, reduce_by_shape_and_chases skips the S-curve.
float safety_logistic_steepness = 0.0f;
int32_t use_safety_boost = 1;
// eye_loop rewrites this for levels 1 to 5 (50, 35, 20, 70, 90). boost_group_safety treats a white
// group whose go-first safety lies below it as already captured.
int32_t weak_capture_threshold = 50;
int32_t screen_dirty = 0;

// Running sums over the eye levels, saturating at 255. eye_grade_loop clears them first and caps
// them at 100 when it copies them back to the group safeties.
uint8_t group_go2nd_weighted[MAX_GROUPS + 1];
uint8_t group_go1st_weighted[MAX_GROUPS + 1];
// The first index is the eye level itself, 1 to 5, so row 0 stays unused. Rows are not cleared
// between runs: eye_level_ran tells which of them belong to the current one.
uint8_t eye_level_go2nd[6][MAX_GROUPS + 1];
uint8_t eye_level_go1st[6][MAX_GROUPS + 1];
uint8_t eye_level_ran[6];

// Parallel arrays in descending order of value. ranked_thrash_last is the index of the last entry,
// so -1 means empty.
int32_t ranked_thrash_values[RANKED_THRASH_SIZE];
int32_t ranked_thrash_points[RANKED_THRASH_SIZE];
int32_t ranked_thrash_last = -1;
int32_t force_score = 0;

// The first sixteen numbers are rising inputs closed by the sentinel 32767, and the last sixteen
// are the outputs in the same order: input 30 goes with 30, input 40 with 65, input 50 with 97.
const int32_t thick_curve[32] = {0, 5,  10, 15, 20, 25, 30,  40,  45,  50,  60,  70,  80,  90,  100, 32767,
                                 0, 0,  0,  0,  10, 20, 30,  65,  85,  97,  100, 100, 100, 100, 100, 100};
const int32_t eye_patch_curve[32] = {0, 1,  2,  3,  4,  5,  6,   7,   8,   9,   10,  11,  12,  13,  14,  32767,
                                     0, 0,  10, 20, 40, 70, 90,  95,  100, 100, 100, 100, 100, 100, 100, 100};

namespace {

// Generation stamps: each call takes the next mark; past the limit the
// board is cleared and the marks restart at 1.
constexpr int32_t EVAL_STAMP_LIMIT = 32000;
// Marks and current both start at 0, so next() has to run before the first seen(), or every
// unmarked cell would already look seen.
struct stamp_board {
  int32_t marks[BOARD_CELLS] = {};
  int32_t current = 0;
  void next() {
    // Clearing on wrap-around is needed because the restarted numbers would otherwise match marks
    // left by much earlier calls.
    if (++current > EVAL_STAMP_LIMIT) {
      std::memset(marks, 0, sizeof marks);
      current = 1;
    }
  }
  bool seen(int32_t p) const { return marks[p] == current; }
  void mark(int32_t p) { marks[p] = current; }
};
stamp_board thrash_stamps;  // candidate points of thrash_score / go2nd_thrash
stamp_board boost_stamps;   // points and army ids of boost_group_safety
// Liberties of make_thick_board. Not army_stamp: make_move takes army stamps
// of its own while the trial stones go down.
stamp_board thick_stamps;

// (dx, dy) of a neighbour offset of at most three lines each way.
void offset_steps(int32_t offset, int& dx, int& dy) {
  // Splits a raw offset into lines and columns by trying the seven values of dy. The accepted dx
  // range is seven wide, so with a stride of at least 7 no offset fits two rows. An offset of
  // stride - 1 gives dy = 1, dx = -1.
  for (dy = -3; dy <= 3; ++dy) {
    dx = offset - dy * stride;
    if (dx >= -3 && dx <= 3) return;
  }
  dx = dy = 0;
}

// The point `offset` away from p, or 0 when that lies off the board.
int32_t offset_point(int32_t p, int32_t offset) {
  // Going through coordinates instead of adding the offset to p lets the window code notice a step
  // past the edge, where a raw sum could land on an unrelated cell.
  int dx, dy;
  offset_steps(offset, dx, dy);
  return window_point(p, 0, dx, dy);
}

bool is_stone(int32_t p) { return BD[p] == BLACK || BD[p] == WHITE; }

// The ranking, the stamps and THRASH describe the same candidates and must be reset together. The
// callers do this before checking the group number, so even a rejected group leaves THRASH empty.
void clear_thrash() {
  ranked_thrash_last = -1;
  thrash_stamps.next();
  std::memset(THRASH, 0, sizeof THRASH);
}

// The two-step candidate of stone st in direction t: q two points away, the
// point between and the two beside it all empty, q off the first line.
int32_t thrash_candidate(int32_t st, int t) {
  const int32_t q = window_point(st, t, 0, 2);
  if (q == 0 || BD[q] != EMPTY || MNQBD[q] < 2) return 0;
  if (window_cell(st, t, 0, 1) != EMPTY || window_cell(st, t, -1, 1) != EMPTY ||
      window_cell(st, t, 1, 1) != EMPTY)
    return 0;
  return q;
}

// What the thrash totals lose so that neighbouring candidates count once.
int32_t thrash_deduction() {
  // Works down the ranking from the largest value. A candidate still standing wipes its eight
  // neighbours and their marks are added to the deduction, so the stronger of two adjacent
  // candidates is the one kept.
  int32_t deduction = 0;
  for (int32_t k = 0; k <= ranked_thrash_last; ++k) {
    const int32_t q = ranked_thrash_points[k];
    // A candidate wiped by a stronger neighbour must not wipe others in turn. With 25, 15 and 6 in
    // a row, 25 removes 15, and 6 then survives because 15 is skipped here.
    if (THRASH[q] == 0) continue;
    for (int i = 0; i < 8; ++i) {
      const int32_t n = q + nb_offsets[i];
      if (THRASH[n] != 0) {
        deduction += THRASH[n];
        THRASH[n] = 0;
      }
    }
  }
  return deduction;
}

// Takes a new candidate once per call.
void add_thrash(int32_t q, int32_t v, int32_t thrash_value, int32_t& total) {
  // The same point can be reached from several stones and directions. The first one to arrive
  // fixes its value and later ones are ignored, even if they would give more.
  if (thrash_stamps.seen(q)) return;
  thrash_stamps.mark(q);
  total += v;
  ranked_thrash_insert(v, q);
  THRASH[q] = static_cast<uint8_t>(std::min(255, THRASH[q] + thrash_value));
}

// The stones of a group lie side by side in group_elements from group_first to group_last
// inclusive. An unknown group number visits nothing, and a return inside f ends the work on that
// stone, not the walk.
template <typename F>
void for_each_group_stone(int32_t g, F f) {
  if (g < 1 || g > ngroups) return;
  for (int32_t k = group_first[g]; k <= group_last[g]; ++k) f(group_elements[k]);
}

}  // namespace

// ---- Thrash, boost, thickness and chases ---------------------------------------

void ranked_thrash_insert(int32_t value, int32_t point) {
  // A full list drops the newcomer whatever its value, which keeps the arrays within bounds.
  if (ranked_thrash_last + 1 >= RANKED_THRASH_SIZE) return;
  // One step of an insertion sort: smaller entries move down until the place is found. The
  // comparison is strict, so equal values keep their order of arrival.
  int32_t i = ++ranked_thrash_last;
  while (i > 0 && ranked_thrash_values[i - 1] < value) {
    engine_assert(i != 0, "Avsaf", 1093);
    ranked_thrash_values[i] = ranked_thrash_values[i - 1];
    ranked_thrash_points[i] = ranked_thrash_points[i - 1];
    --i;
  }
  ranked_thrash_values[i] = value;
  ranked_thrash_points[i] = point;
}

// Looks at the sixteen offsets 8 to 23 of the wider ring table, skipping points off the board. No
// stone of the colour passes as well as one.
int32_t at_most_one_in_second_ring(int32_t point, int32_t colour) {
  int32_t count = 0;
  for (int i = 8; i < 24; ++i) {
    const int32_t q = offset_point(point, nb_offsets_b[i]);
    if (q != 0 && BD[q] == colour) ++count;
  }
  return count <= 1 ? 1 : 0;
}

// Sums what the empty two-step extensions of the group, and of the groups it reaches, are worth. A
// candidate earns a percentage of the connection strength of the group it starts from, depending
// on the black stones beside it; adjacent candidates are then thinned out by thrash_deduction.
int32_t thrash_score(int32_t group) {
  clear_thrash();
  if (group < 1 || group > ngroups) return 0;
  spread_connections(group);
  sort_reached_groups();
  // A single stone with one reached group scores nothing when three or more of the black stones
  // around it have at least four liberties and none has two or fewer.
  if (reached_count == 1 && group_first[group] == group_last[group]) {
    const int32_t s = group_elements[group_first[group]];
    int32_t strong = 0, weak = 0;
    for (int i = 0; i < 8; ++i) {
      const int32_t n = s + nb_offsets[i];
      if (BD[n] != BLACK) continue;
      if (libs_at(n) >= 4) ++strong;
      if (libs_at(n) <= 2) ++weak;
    }
    if (strong >= 3 && weak == 0) return 0;
  }
  int32_t total = 0;
  for (int32_t i = 1; i <= reached_count; ++i) {
    const int32_t strength = reached_strength[i];
    for_each_group_stone(reached_groups[i], [&](int32_t st) {
      for (int t = 0; t < 4; ++t) {
        const int32_t q = thrash_candidate(st, t);
        if (q == 0) continue;
        int32_t blacks = 0, libs = 0;
        bool white = false;
        for (int j = 0; j < 8; ++j) {
          const int32_t n = q + nb_offsets[j];
          if (BD[n] == WHITE) white = true;
          if (BD[n] == BLACK) {
            ++blacks;
            // Holds the liberties of the last black neighbour found, which is enough because the
            // value is used solely when there is exactly one.
            libs = libs_at(n);
          }
        }
        // A candidate touching a white stone is dropped.
        if (white) continue;
        int32_t percent;
        if (blacks == 0) {
          percent = at_most_one_in_second_ring(q, BLACK) ? 25 : 15;
        } else if (blacks == 1 && libs <= 4) {
          // The fewer liberties the lone black neighbour has, the more the point is worth. With
          // strength 80 and a neighbour on two liberties, v is 20 * 80 / 100 = 16.
          static constexpr int32_t by_libs[5] = {0, 50, 20, 15, 6};
          percent = by_libs[libs];
        } else {
          continue;
        }
        const int32_t v = percent * strength / 100;
        add_thrash(q, v, v, total);
      }
    });
  }
  return total - thrash_deduction();
}

// The counterpart of thrash_score with the colours exchanged: candidates are judged by the white
// stones beside them. It also takes off the richest 3x3 patch, so what is returned is what remains
// when that one area is lost.
int32_t go2nd_thrash(int32_t group) {
  debug_printf("doing go2nd thrash of group %d\n", group);
  clear_thrash();
  if (group < 1 || group > ngroups) return 0;
  spread_connections(group);
  sort_reached_groups();
  int32_t total = 0;
  for (int32_t i = 1; i <= reached_count; ++i) {
    const int32_t x = reached_strength[i];
    for_each_group_stone(reached_groups[i], [&](int32_t st) {
      for (int t = 0; t < 4; ++t) {
        const int32_t q = thrash_candidate(st, t);
        if (q == 0) continue;
        int32_t libs = -1;
        bool black_first = false;
        // The scan stops at the first white neighbour and takes its liberties. A black neighbour
        // met before it rejects the candidate, while one that comes later in ring order is not
        // looked at.
        for (int j = 0; j < 8 && libs < 0; ++j) {
          const int32_t n = q + nb_offsets[j];
          if (BD[n] == WHITE) libs = libs_at(n);
          else if (BD[n] == BLACK) black_first = true;
        }
        if (black_first) continue;
        int32_t v, mark;
        if (libs == 4) {
          v = x / 25, mark = 4 * x / 100;
        } else if (libs == 3) {
          v = x / 10, mark = 10 * x / 100;
        } else if (libs == 2) {
          v = mark = 14 * x / 100;
        } else if (libs < 0) {
          if (at_most_one_in_second_ring(q, WHITE)) v = x / 5, mark = 20 * x / 100;
          else v = x / 10, mark = 10 * x / 100;
        } else {
          continue;
        }
        add_thrash(q, v, mark, total);
      }
    });
  }
  const int32_t deduction = thrash_deduction();
  // Has to follow thrash_deduction, which thins THRASH; otherwise the same marks could be
  // subtracted twice. Adjacent marks 16 and 10 plus a distant 8 give total 34, deduction 10,
  // largest 16, and a result of 8.
  const int32_t largest = largest_thrash_patch();
  debug_printf("done go2nd thrash of group %d returning %d - %d - %d\n", group, total, deduction, largest);
  return total - deduction - largest;
}

// Sums THRASH over the 3x3 square around each empty point and keeps the largest sum. The centre
// itself need not be a candidate.
int32_t largest_thrash_patch() {
  int32_t largest = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != EMPTY) continue;
    int32_t sum = THRASH[p];
    for (int i = 0; i < 8; ++i) sum += THRASH[p + nb_offsets[i]];
    largest = std::max(largest, sum);
  }
  return largest;
}

// White groups, numbered after the black ones, must be done first: boost_group_safety compares
// their go-first safety with weak_capture_threshold when it judges the black groups. Groups
// already at 100 are left alone.
void thrash_and_boost_groups() {
  for (int32_t g = black_group_count + 1; g <= ngroups && g <= MAX_GROUPS; ++g)
    if (group_go1st_safety[g] < 100)
      group_go1st_safety[g] =
          static_cast<uint8_t>(std::clamp(group_go1st_safety[g] + thrash_score(g), 0, 100));
  for (int32_t g = 1; g <= black_group_count && g <= MAX_GROUPS; ++g)
    if (group_go2nd_safety[g] < 100)
      group_go2nd_safety[g] = static_cast<uint8_t>(std::clamp(boost_group_safety(g, group_go2nd_safety[g]), 0, 100));
}

const char* ordinal_suffix(int32_t n) {
  switch ((n < 0 ? -n : n) % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

int compare_bytes_descending(const void* a, const void* b) {
  const uint8_t x = *static_cast<const uint8_t*>(a), y = *static_cast<const uint8_t*>(b);
  return x > y ? -1 : (x < y ? 1 : 0);
}

// Raises s by the eye potential around the groups this one reaches, adding one reached group at a
// time and recomputing the result after each. The result is never below s, and a raise cannot
// exceed the strength of the connection that supplied it.
int32_t boost_group_safety(int32_t group, int32_t s) {
  if (!use_safety_boost) return s;
  if (group < 1 || group > ngroups) return s;
  boost_stamps.next();
  spread_connections(group);
  sort_reached_groups();
  int32_t r = s, potential = 0, eyes = 0, captured = 0;
  for (int32_t i = 1; i <= reached_count; ++i) {
    const int32_t strength = reached_strength[i];
    // A link weaker than the safety already reached cannot raise it further, so the walk ends
    // here.
    if (strength < r) break;
    for_each_group_stone(reached_groups[i], [&](int32_t st) {
      for_each_neighbour(st, [&](int32_t n) {
        if (boost_stamps.seen(n)) return;
        if (BD[n] == EMPTY) {
          boost_stamps.mark(n);
          potential += TMBEP1[n];
          eyes += TBEBD[n];
        } else if (BD[n] == WHITE) {
          const int32_t h = GCBD[n];
          if (h < 1 || h > ngroups) return;
          if (group_go1st_safety[h] < weak_capture_threshold) {
            // Of the white groups counted as captured, the best one alone matters, so this is a
            // maximum and not a sum.
            captured = std::max(captured, 5 * capture_eye_value[h]);
            boost_stamps.mark(n);
            debug_printf("best_potential_eye_already_captured (ie %d < %d) = %d at %s\n",
                         group_go1st_safety[h], weak_capture_threshold, captured, point_name(n));
          } else if (TDDBD[n] == 1 && !boost_stamps.seen(ARMYAT[n])) {
            // Stamping the army id makes a capturable army add its value once, however many of its
            // stones are touched. Ids and points can share one stamp board because an id is itself
            // the cell of a stone in that army.
            boost_stamps.mark(ARMYAT[n]);
            const int32_t add = std::min(100, 5 * capture_eye_value[h]);
            potential += add;
            debug_printf("potentially capturing man at %s (add %d)\n", point_name(n), add);
          }
        }
      });
    });
    // Potential up to 200 gives nothing; above that, sixteen points buy one percent. Potential 520
    // gives bonus 20, and with eyes 20 the multiplier m is 120, so s = 50 rises by 24 to 74.
    const int32_t bonus = potential <= 200 ? 0 : std::min(100, (potential - 200) / 16);
    eyes = std::max(eyes, captured);
    const int32_t m = std::min(eyes + 100, 200);
    r = std::max(r, s + m * bonus / 100);
    // The raise is cut back to the strength of the link: 74 over a connection of 70 becomes 70.
    // The earlier test guarantees strength was at least the old r, so the cut cannot lower a
    // previous result.
    if (strength < r) {
      r = strength;
      break;
    }
  }
  debug_printf("group %d getting saf boosted from %d to %d (bonus_mult_factor was %d)\n", group, s, r,
               potential <= 200 ? 0 : std::min(100, (potential - 200) / 16));
  return r;
}

// Rates how solid each black army is. White is tried on every liberty, the poor results for White
// are summed and sent through thick_curve, and the outcome is scaled by the square of the group's
// go-second safety. make_safth_board reads the board afterwards.
void make_thick_board() {
  std::memset(THICK, 0, sizeof THICK);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != BLACK || THICK[p] != 0) continue;
    const int32_t army = ARMYAT[p];
    // A fresh stamp for each army counts a shared liberty once per army, not once for the whole
    // board.
    thick_stamps.next();
    int32_t sum = 0;
    for (int32_t st = army; st != 0; st = NEXTM[st]) {
      for_each_neighbour(st, [&](int32_t e) {
        if (BD[e] != EMPTY || thick_stamps.seen(e)) return;
        thick_stamps.mark(e);
        // Only the liberties of the white stone count: played only when it
        // captures (or the quiet count declines).
        int32_t libs = quiet_stone_libs(WHITE, e, 0, nullptr);
        if (libs < 0) {
          TrialMove white;
          if (!white.play(WHITE, e)) return;
          libs = libs_at(e);
        }
        // A liberty White can play adds 10, or 15 when the white stone ends with two liberties, or
        // 25 with one or none. A point White cannot play adds nothing.
        sum += 10;
        if (libs <= 1) sum += 15;
        else if (libs == 2) sum += 5;
      });
    }
    const int32_t d = sum > 90 ? 100 : lookup_curve(thick_curve, sum);
    const int32_t g = GCBD[army];
    const int32_t w = (g >= 1 && g <= ngroups) ? group_go2nd_safety[g] : 0;
    // Two liberties worth 15 make sum 30 and d = 30; with go-second safety 90 the square term is
    // 81 and the value 30 * 81 / 100 = 24.
    const int32_t value = d * (w * w / 100) / 100;
    // A result of 0 is stored as 255 so that the outer loop sees the army as done and does not try
    // its liberties again. Real values stop at 100, so the closing loop can turn 255 back into 0
    // without ambiguity.
    for (int32_t st = army; st != 0; st = NEXTM[st]) THICK[st] = static_cast<uint8_t>(value == 0 ? 255 : value);
  }
  for (int32_t p = first_point; p <= last_point; ++p)
    if (THICK[p] == 255) THICK[p] = 0;
}

// Gives every stone of a white group one shared value: how much its fans bear on black stones that
// are not thick. Needs THICK from make_thick_board first, and stays all zero without a fan buffer.
void make_safth_board() {
  std::memset(SAFTH, 0, sizeof SAFTH);
  if (fan_buffer == nullptr) return;
  int dx[32], dy[32];  // the ring steps, worked out once for all stones
  for (int i = 0; i < 32; ++i) offset_steps(nb_offsets[i], dx[i], dy[i]);
  for (int32_t g = black_group_count + 1; g <= ngroups; ++g) {
    int32_t sum = 0;
    for_each_group_stone(g, [&](int32_t st) {
      const point_window w(st);
      for (int i = 0; i < 32; ++i) {
        const int32_t q = w.point(0, dx[i], dy[i]);
        if (q == 0) continue;
        const int32_t f = fan_cell(WHITE, st, q);
        if (f <= 0) continue;
        for_each_neighbour(q, [&](int32_t b) {
          // A black stone next to several fan points is counted for each of them. Fan 60 against
          // thickness 25 adds 75 * 60 / 100 = 45.
          if (BD[b] == BLACK) sum += (100 - THICK[b]) * f / 100;
        });
      }
    });
    const uint8_t value = static_cast<uint8_t>(std::min(100, sum / 12));
    for_each_group_stone(g, [&](int32_t st) { SAFTH[st] = value; });
  }
}

// Counts the liberties of the black army where White can play, keep more than two liberties, and
// leave the army captured at once or in a loose ladder.
int32_t chase_follow_ups(int32_t stone) {
  if (BD[stone] != BLACK) return 0;
  list_army_libs(ARMYAT[stone]);
  int32_t libs[BOARD_CELLS];
  const int32_t n = lib_count;
  for (int32_t i = 1; i <= n; ++i) libs[i] = lib_list[i];
  int32_t count = 0;
  for (int32_t i = 1; i <= n; ++i) {
    TrialMove white;
    if (!white.play(WHITE, libs[i])) continue;
    if (libs_at(libs[i]) > 2 && BD[stone] == BLACK &&
        (libs_at(stone) == 0 || loose_ladder(stone, WHITE) == LADDER_CAPTURED))
      ++count;
  }
  return count;
}

// count is the number of white moves that start a working loose ladder. value rates the best of
// them by what White still has after Black's most effective reply; both stay 0 when
// list_libs_flag_atari reports an atari nearby.
void chase_values(int32_t stone, int32_t* count, int32_t* value) {
  *count = *value = 0;
  if (BD[stone] != BLACK) return;
  list_libs_flag_atari(ARMYAT[stone]);
  if (atari_nearby) return;
  // The liberties are copied because chase_follow_ups, called inside the loop, refills the shared
  // lib_list and lib_count. Both lists count from 1.
  int32_t libs[BOARD_CELLS];
  const int32_t n = lib_count;
  for (int32_t i = 1; i <= n; ++i) libs[i] = lib_list[i];
  for (int32_t i = 1; i <= n; ++i) {
    TrialMove white;
    if (!white.play(WHITE, libs[i])) continue;
    if (libs_at(libs[i]) <= 2 || BD[stone] != BLACK || loose_ladder(stone, WHITE) != LADDER_CAPTURED) continue;
    ++*count;
    // Starts at 100, the value kept when no black reply escapes. Each escaping reply lowers it to
    // the follow-ups White has left: replies leaving 2 and 1 give 1, and a reply reaching four
    // liberties gives 0.
    int32_t a = 100;
    for (int32_t j = 1; j <= n; ++j) {
      if (j == i) continue;
      TrialMove black;
      if (!black.play(BLACK, libs[j])) continue;
      if (libs_at(stone) > 0 && loose_ladder(stone, WHITE) == LADDER_ESCAPES)
        a = std::min(a, libs_at(stone) < 4 ? chase_follow_ups(stone) : 0);
    }
    *value = std::max(*value, a);
  }
}

void make_chase_boards() {
  std::memset(CHASE1, 0, sizeof CHASE1);
  std::memset(CHASE2, 0, sizeof CHASE2);
  bool done[BOARD_CELLS] = {};
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != BLACK) continue;
    const int32_t army = ARMYAT[p];
    if (done[army]) continue;
    done[army] = true;
    // Armies with more than three liberties, or not marked 2 in TDDBD, keep zeros and are spared
    // the ladder reading.
    if (TDDBD[p] != 2 || ALIBSI[army] > 3) continue;
    int32_t count, value;
    chase_values(p, &count, &value);
    // The results are written at the army id alone, not on each stone, so readers have to index
    // with ARMYAT as reduce_by_shape_and_chases does.
    CHASE1[army] = static_cast<uint8_t>(std::max<int32_t>(CHASE1[army], std::min(count, 255)));
    CHASE2[army] = static_cast<uint8_t>(std::max<int32_t>(CHASE2[army], value));
  }
}

void make_force_boards() {
  std::memset(BFORCE, 0, sizeof BFORCE);
  std::memset(WFORCE, 0, sizeof WFORCE);
  force_score = 0;
  for (int32_t c = BLACK; c <= WHITE; ++c) {
    uint8_t* const force = c == BLACK ? BFORCE : WFORCE;
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] != EMPTY) continue;
      int32_t e = 0;
      // The first neighbouring enemy stone with TDDBD 2, in ring order, is the one tested; others
      // beside the same point are not tried.
      for (int i = 0; i < 8 && e == 0; ++i) {
        const int32_t n = p + nb_offsets[i];
        if (BD[n] == 3 - c && TDDBD[n] == 2) e = n;
      }
      if (e == 0) continue;
      TrialMove t;
      if (!t.play(c, p)) continue;
      // A forcing move must itself escape the loose ladder and still leave the enemy stone
      // captured in one. Its worth is that stone's TSBD, so TSBD must be filled beforehand.
      if (libs_at(p) > 0 && loose_ladder(p, 3 - c) == LADDER_ESCAPES && BD[e] == 3 - c &&
          loose_ladder(e, c) == LADDER_CAPTURED)
        force[p] = TSBD[e];
    }
  }
  for (int32_t p = first_point; p <= last_point; ++p) force_score += WFORCE[p] - BFORCE[p];
  // Integer division comes first, so the score is an even number truncated toward zero: 57 becomes
  // 10 and -57 becomes -10.
  force_score = force_score / 10 * 2;
}

// Labels areas holding at most three empty points together with the stones of three or fewer
// liberties inside them. There is one pass per colour, and the second leaves areas labelled by the
// first untouched.
void mark_small_regions() {
  std::memset(SZBD, 0, sizeof SZBD);
  int32_t label = 0;
  int32_t region[BOARD_CELLS], stack[BOARD_CELLS];
  static bool in_region[BOARD_CELLS];
  for (int32_t colour = BLACK; colour <= WHITE; ++colour) {
    for (int32_t start = first_point; start <= last_point; ++start) {
      if (SZBD[start] != 0) continue;
      if (!(BD[start] == EMPTY || (is_stone(start) && libs_at(start) <= 3))) continue;
      // Flood through empty points and short-of-liberty stones.
      int32_t size = 0, top = 0, empties = 0;
      bool failed = false, touched = false;
      stack[top++] = start;
      // Cells are flagged when pushed, not when popped, so none enters the stack twice and
      // BOARD_CELLS entries are enough.
      in_region[start] = true;
      region[size++] = start;
      while (top > 0 && !failed) {
        const int32_t p = stack[--top];
        if (BD[p] == EMPTY && ++empties > 3) failed = true;
        if (BD[p] == colour) touched = true;
        for (int i = 0; i < 4 && !failed; ++i) {
          const int32_t n = p + nb_offsets[i];
          if (BD[n] == OFFBOARD || in_region[n] || SZBD[n] != 0) continue;
          if (is_stone(n) && libs_at(n) > 3) {
            // A stone of the pass's colour with five or more liberties acts as a wall. One with
            // exactly four, or an enemy stone with four or more, makes the whole area fail.
            if (BD[n] == colour && libs_at(n) > 4) {
              touched = true;  // a strong stone of the pass's colour bounds the region
              continue;
            }
            failed = true;
            break;
          }
          in_region[n] = true;
          region[size++] = n;
          stack[top++] = n;
        }
      }
      if (!failed && touched) {
        ++label;
        for (int32_t k = 0; k < size; ++k) SZBD[region[k]] = static_cast<uint8_t>(std::min(label, 255));
      }
      // The flags are static and cleared through the region list, which is cheaper than wiping the
      // board for each start. This must also happen after a failed flood, or later floods would
      // skip those cells.
      for (int32_t k = 0; k < size; ++k) in_region[region[k]] = false;
    }
  }
}

// ---- The pipeline -----------------------------------------------------------------

void eye_loop(int32_t level) {
  // The thresholds are static, so a level outside 1 to 5 keeps those of the last valid one. Level
  // 3 sets black 100, white 40 and weak_capture_threshold 20.
  static int32_t black_threshold = 80, white_threshold = 100;
  static constexpr int32_t table[5][3] = {{80, 100, 50}, {100, 80, 35}, {100, 40, 20}, {60, 60, 70}, {40, 100, 90}};
  if (level >= 1 && level <= 5) {
    black_threshold = table[level - 1][0];
    white_threshold = table[level - 1][1];
    weak_capture_threshold = table[level - 1][2];
  }
  std::memset(TBEBD, 0, sizeof TBEBD);
  std::memset(UBEBD, 0, sizeof UBEBD);
  std::memset(TWEBD, 0, sizeof TWEBD);
  std::memset(UWEBD, 0, sizeof UWEBD);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (UMBEBD[p] >= black_threshold) UBEBD[p] = 20;
    if (TMBEBD[p] >= black_threshold) TBEBD[p] = 20;
    if (UMWEBD[p] >= white_threshold) UWEBD[p] = 20;
    if (TMWEBD[p] >= white_threshold) TWEBD[p] = 20;
  }
  debug_printf("EYE LOOP (EL:%d): Blk >= %d Wht >= %d\n", level, black_threshold, white_threshold);
}

void mark_adjacent_black_chains() {
  std::memset(DSBD, 0, sizeof DSBD);
  // With no trial point the board stays all zero. Otherwise every stone of a black chain touching
  // that point is marked, not just the touching stone.
  if (last_trial_point == -1 || !on_board(last_trial_point)) return;
  for_each_neighbour(last_trial_point, [](int32_t n) {
    if (BD[n] != BLACK) return;
    for (int32_t s = ARMYAT[n]; s != 0; s = NEXTM[s]) DSBD[s] = 1;
  });
}

// The order of the tests decides which wins. A group raised to 100 can still be set to 0 by the
// ladder status, and a group with group_dsbd set is finally lifted back to at least 10.
void adjust_group_safety_by_ladders() {
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
    if (group_go2nd_safety[g] > 70 && group_go2nd_safety[g] < 100) {
      int32_t seen = 0;
      bool two = false;
      for (int32_t k = group_first[g]; k <= group_last[g] && !two; ++k) {
        const int32_t s = group_elements[k];
        any_neighbour(s, [&](int32_t n) {
          if (SEBD[n] != 2) return false;
          // Two different points are required; the same point seen from several stones of the
          // group counts once.
          if (seen == 0) seen = n;
          else if (n != seen) two = true;
          return two;
        });
      }
      if (two) group_go2nd_safety[g] = group_go1st_safety[g] = 100;
    }
    if (group_them_first[g] == 1) group_go2nd_safety[g] = 0;
    if (group_us_first[g] == 1) group_go1st_safety[g] = 0;
    if (group_dsbd[g] != 0) {
      group_go2nd_safety[g] = std::max<uint8_t>(group_go2nd_safety[g], 10);
      group_go1st_safety[g] = std::max<uint8_t>(group_go1st_safety[g], 10);
    }
  }
}

int32_t safety_logistic(float k, int32_t safety) {
  // Besides switching the curve off, this guards the division below, since 1 - ek is 0 when k is
  // 0.
  if (k <= 0.0f) return safety;
  const double x = safety / 100.0;
  const double s = 1.0 / (1.0 + std::exp(-k * (2.0 * x - 1.0)));
  const double ek = std::exp(-static_cast<double>(k));
  // Rescales the logistic so that 0, 50 and 100 map to themselves, while values between move away
  // from 50. With k = 4, 75 becomes 89 and 25 becomes 10.
  const double v = 100.0 * (0.5 + (s - 0.5) * (1.0 + ek) / (1.0 - ek));
  return std::clamp(static_cast<int32_t>(v), 0, 100);
}

namespace {

// Everything the eye-grade loop reads: cuts, ladders, fans, groups, eyes.
void prepare_safety_inputs() {
  engine_stage_text("mas Stage 1\n");
  // 99 here and 88 after the loop lie outside 1 to 5, so they cannot be taken for a running eye
  // level.
  eye_level = 99;
  if (play_level <= 30) use_safchains = 0;
  cursor_point = cursor_y * (boardsize + 1) + cursor_x;

  engine_stage_text("mas Stage 1a\n");
  engine_yield_point();
  std::memset(EKBD, 0, sizeof EKBD);
  if (makesafflag || saftrace) {
    clear_screen();
    screen_dirty = 1;
  }
  engine_yield_point();

  location_code = 477010;
  mark_cut_points();
  engine_stage_text("mas Stage 1a1\n");
  location_code = 477011;
  mark_adjacent_black_chains();
  engine_stage_text("mas Stage 1a2\n");
  location_code = 477012;
  mdb();
  engine_stage_text("mas Stage 1b\n");
  engine_yield_point();

  make_enclosed_points();
  engine_yield_point();
  storefanall();
  engine_stage_text("mas Stage 2\n");
  engine_yield_point();

  make_fan_groups();
  copy_group_ladder_status();
  list_neighbour_groups();
  build_group_network();
  make_group_connections();
  engine_yield_point();

  make_ladder_fan_boards();
  // Copies of the fans at successive stages: this pair before the damage push, the next pair after
  // it and after add_weak_white_fans, and WEFW2 from the rebuilt fans before the deeper push.
  // Moving a copy past its neighbouring calls would record a different stage.
  std::memcpy(WFFBD, WFBD, BOARD_CELLS);
  std::memcpy(BFFBD, BFBD, BOARD_CELLS);
  push_damage_all(WHITE, 1, 1);
  add_weak_white_fans();
  std::memcpy(WFFPBD, WFBD, BOARD_CELLS);
  std::memcpy(BFFPBD, BFBD, BOARD_CELLS);
  engine_stage_text("mas Stage 3\n");

  make_fan_boards();
  std::memcpy(WEFW2, WFBD, BOARD_CELLS);
  if (play_level > 70) push_damage_all(WHITE, 1, 2);
  engine_yield_point();
  if (use_fighting) make_capture_eye_values();
  engine_stage_text("mas Stage 4\n");

  make_eye_boards();
  make_eye_stone_counts();
  engine_yield_point();
  group_liberty_equivalents();
  debug_printf("pre 5 eye grade loop\n");
  engine_yield_point();
}

// Weights of one eye level: black go-second, black go-first, white
// go-second, white go-first.
struct level_weights {
  int32_t w2b, w1b, w2w, w1w;
};

// One eye level: eye patches, the groups' safeties from them, their
// neighbours, thickness and thrashing, added in with the level's weights.
void eye_grade_level(int32_t divisor, level_weights& weights) {
  // Sets the thresholds and the eye marks of this level, which must be in place before the patches
  // are numbered.
  eye_loop(eye_level);
  number_eye_patches();
  for (int32_t p = first_point; p <= last_point; ++p) {
    const int32_t white_patch = UWECBD[p], black_patch = UBECBD[p];
    if (white_patch != 0 && white_patch < PATCH_COLUMNS) {
      // Dividing by the number of levels keeps the sum over all of them within 100. With divisor 5
      // and patch value 4 the curve gives 40, so the level adds 20 * 40 / 100 = 8. Black patches
      // below enter the curve at half their value.
      const int32_t add = (100 / divisor) * lookup_curve(eye_patch_curve, eye_patch_values[white_patch]) / 100;
      BEWEP[p] = static_cast<uint8_t>(std::min(255, BEWEP[p] + add));
    }
    if (black_patch != 0 && black_patch < PATCH_COLUMNS) {
      const int32_t add = (100 / divisor) * lookup_curve(eye_patch_curve, eye_patch_values[black_patch] / 2) / 100;
      BEBEP[p] = static_cast<uint8_t>(std::min(255, BEBEP[p] + add));
    }
  }

  make_eye_space();
  static int32_t pool[PATCH_COLUMNS];
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
    copy_patch_row(g, pool);
    group_go2nd_safety[g] = static_cast<uint8_t>(std::clamp(pooled_eye_value_curve(pool), 0, 100));
    group_go1st_safety[g] = static_cast<uint8_t>(std::clamp(pooled_eye_value(pool), 0, 100));
    group_eye_total[g] = group_go2nd_eyes[g] + group_toteyes[g];
  }
  if (use_safchains)
    for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g)
      if (group_go2nd_safety[g] < 100) group_eye_union(g);
  if (use_fighting) safetyfromneighbours();
  if (play_level > 10 && use_thick_adjust) {
    // The thickness of the black armies feeds the SAFTH values of the white groups, so these two
    // calls cannot be swapped.
    make_thick_board();
    make_safth_board();
    for (int32_t g = black_group_count + 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
      // SAFTH is the same on all stones of a white group, so its first stone will do. A value of
      // 50 raises the go-first safety by 35.
      const int32_t s = group_elements[group_first[g]];
      group_go1st_safety[g] = static_cast<uint8_t>(std::min(100, group_go1st_safety[g] + 70 * SAFTH[s] / 100));
    }
  }
  if (use_tweaks) spread_go1st_safety();
  thrash_and_boost_groups();

  if (eye_level >= 1 && eye_level <= 5) {
    // The level's safeties are saved before weighting, so these rows hold the plain 0 to 100
    // values.
    eye_level_ran[eye_level] = 1;
    std::memcpy(eye_level_go2nd[eye_level], group_go2nd_safety, sizeof eye_level_go2nd[0]);
    std::memcpy(eye_level_go1st[eye_level], group_go1st_safety, sizeof eye_level_go1st[0]);
  }
  engine_stage_text("mas Stage 6\n");
  // Percentages by level, first row for level 1. Each of the four columns adds up to 100, so the
  // weighted sums keep the scale of a single level; a changed weight has to be balanced in its
  // column.
  static constexpr level_weights table[5] = {
      {30, 20, 20, 40}, {30, 20, 20, 30}, {20, 20, 20, 5}, {15, 20, 20, 10}, {5, 20, 20, 15}};
  if (eye_level >= 1 && eye_level <= 5) weights = table[eye_level - 1];
  debug_printf("if black weighting is g1 %d  g2 %d\n", weights.w1b, weights.w2b);
  debug_printf("if white weighting is g1 %d  g2 %d\n", weights.w1w, weights.w2w);
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
    const bool black = g <= black_group_count;
    const int32_t w2 = black ? weights.w2b : weights.w2w, w1 = black ? weights.w1b : weights.w1w;
    // Each product is truncated before it is added, so a black group at 33 on all five levels sums
    // to 9 + 9 + 6 + 4 + 1 = 29.
    group_go2nd_weighted[g] =
        static_cast<uint8_t>(std::min(255, group_go2nd_weighted[g] + group_go2nd_safety[g] * w2 / 100));
    group_go1st_weighted[g] =
        static_cast<uint8_t>(std::min(255, group_go1st_weighted[g] + group_go1st_safety[g] * w1 / 100));
  }
}

// The eye levels from 5 down (eyefix's alone when set); over all five the
// groups' safeties become their weighted sums.
void eye_grade_loop(int32_t remembered_eyefix) {
  std::memset(BEWEP, 0, sizeof BEWEP);
  std::memset(BEBEP, 0, sizeof BEBEP);
  std::memset(eye_level_ran, 0, sizeof eye_level_ran);
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) group_go2nd_weighted[g] = group_go1st_weighted[g] = 0;

  // Three cases: a preset eyefix runs that level alone; a play level above 80 runs all five with
  // divisor 5; otherwise eyefix becomes 1 and level 1 runs alone.
  int32_t lowest = 1, highest = 5, divisor = 1;
  if (remembered_eyefix == 0) {
    if (play_level > 80) divisor = 5;
    else eyefix = 1;
  }
  engine_stage_text("mas Stage 5\n");
  if (eyefix != 0) lowest = highest = eyefix;

  // Static, so an eyefix outside 1 to 5 works with the weights of the last valid level.
  static level_weights weights = {30, 20, 20, 40};
  // Level 1 comes last in a full run, so boards rewritten at each level, such as TBEBD, and
  // weak_capture_threshold are left as level 1 set them.
  for (eye_level = highest; eye_level >= lowest; --eye_level) eye_grade_level(divisor, weights);

  eye_level = 88;
  debug_printf("post 5 eye grade loop\n");
  engine_yield_point();
  // With a single level the group safeties are already that level's own and must not be replaced
  // by the weighted sums.
  if (eyefix == 0)
    for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
      group_go1st_safety[g] = std::min<uint8_t>(group_go1st_weighted[g], 100);
      group_go2nd_safety[g] = std::min<uint8_t>(group_go2nd_weighted[g], 100);
    }
}

// The group safeties on the stones and their mix.
void mix_stone_safeties() {
  std::memset(AVSBD, 0, sizeof AVSBD);
  std::memset(USBD, 0, sizeof USBD);
  std::memset(TSBD, 0, sizeof TSBD);
  for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g)
    for_each_group_stone(g, [&](int32_t s) {
      TSBD[s] = group_go2nd_safety[g];
      USBD[s] = group_go1st_safety[g];
    });
  for (int32_t p = first_point; p <= last_point; ++p) {
    // Black leans on the go-second safety and White on the go-first one. The two parts are
    // truncated separately, so the small one counts only from 50 up: 90 with 100 gives 88 + 2 =
    // 90, while 70 with 40 gives 68 + 0.
    if (BD[p] == BLACK) AVSBD[p] = static_cast<uint8_t>(98 * TSBD[p] / 100 + 2 * USBD[p] / 100);
    else if (BD[p] == WHITE) AVSBD[p] = static_cast<uint8_t>(98 * USBD[p] / 100 + 2 * TSBD[p] / 100);
  }
}

// Shape and chase reductions, then the S-curve.
void reduce_by_shape_and_chases() {
  reduce_safety_by_shape();
  make_chase_boards();
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != BLACK) continue;
    const int32_t a = ARMYAT[p];
    int32_t cut = 0;
    // CHASE2 takes precedence and the two cuts are not added. An army with CHASE2 1 and CHASE1 3
    // loses 3, and the largest cut is 10.
    if (CHASE2[a] > 0) cut = CHASE2[a] == 1 ? 3 : CHASE2[a] == 2 ? 7 : 10;
    else if (CHASE1[a] > 0) cut = CHASE1[a] == 1 ? 1 : CHASE1[a] == 2 ? 2 : 3;
    AVSBD[p] = static_cast<uint8_t>(std::max(0, AVSBD[p] - cut));
  }
  if (safety_logistic_steepness > 0.0f)
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == BLACK && AVSBD[p] > 0 && AVSBD[p] < 100)
        AVSBD[p] = static_cast<uint8_t>(safety_logistic(safety_logistic_steepness, AVSBD[p]));
  engine_stage_text("mas Stage 8\n");
}

}  // namespace

// A white stone judged dead stays below 50, so the score count's tests
// against 50 read it as dead however many liberties its army has.
void force_dead_stone_safeties() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] == BLACK) {
      AVSBD[p] = AVSBD[p] < 50 ? 0 : 100;
    } else if (BD[p] == WHITE) {
      // A white stone under 50 is graded by liberties: three give 14, twenty give 48, and from
      // twenty-one on the cap of 49 applies.
      AVSBD[p] = AVSBD[p] >= 50 ? 100 : static_cast<uint8_t>(std::min(49, 2 * (libs_at(p) + 4)));
    }
  }
}

void makeavsafetyboard(int32_t argument) {
  // eye_grade_loop may set eyefix to 1 for its own use. Without the restore at the end, the next
  // call would take that for a preset level and run it alone even at a high play level.
  const int32_t remembered_eyefix = eyefix;
  // The safety board reads the same ladders again and again from this
  // position, under trial stones and searches.
  const LadderMemoScope ladder_memo;
  prepare_safety_inputs();
  eye_grade_loop(remembered_eyefix);

  debug_printf("makeavsafetyboard stage D\n");
  engine_yield_point();
  if (play_level > 30) local_shapes();
  engine_stage_text("mas Stage 7\n");
  engine_yield_point();

  // Must come before mix_stone_safeties, which copies the group values onto the stones; later
  // changes to the group arrays would not reach AVSBD.
  adjust_group_safety_by_ladders();
  mix_stone_safeties();
  if (play_level > 20) reduce_by_shape_and_chases();
  if (play_level >= 100 && allow_tsume_saf_mods) tsume_weak_armies(argument);
  engine_yield_point();
  // Runs after the shape, chase and tsume steps so that the split at 50 is made on the final
  // values; a later reduction would blur the 0 and 100 it writes.
  if (remove_dead_stones_mode) force_dead_stone_safeties();

  consider_nasties = consider_shape = 100;
  mas_display_hook();
  eyefix = remembered_eyefix;
}
