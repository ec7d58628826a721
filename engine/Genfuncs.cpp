/*
 * Turns the strength and time settings into a move budget and seconds per move, and answers small
 * geometric questions about points. The line and neighbour routines read the shared board globals,
 * so the board must be set up before them. make_corner_tables needs boardsize alone, and its
 * tables must be made again when that changes. The last routines are debugging aids: a liberty
 * check, and a timer that keeps its state between calls.
 */
#include "engine/Genfuncs.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Rs232.h"
#include "engine/pending.h"
#include "engine/sinks.h"

int32_t play_level = 100;
int32_t maxmovestotry = 1000;

int32_t game_time_limit = 3600;
int32_t move_overhead = 5;
int32_t max_num_our_moves = 126;

int32_t corner_points[4];
int32_t corner_neighbour_a[4];
int32_t corner_neighbour_b[4];

// Must be called again after each change of play_level. Level 72, for example, gives 30
// candidates.
void set_maxmovestotry() {
  int32_t l = play_level;
  if (l == 110) maxmovestotry = 100;
  else if (l == 100) maxmovestotry = 1000;
  else if (l >= 95 && l <= 99) maxmovestotry = 32;
  else if (l >= 70 && l <= 94) maxmovestotry = 30;
  else if (l >= 50 && l <= 69) maxmovestotry = 25;
  else if (l >= 30 && l <= 49) maxmovestotry = 20;
  else if (l >= 20 && l <= 29) maxmovestotry = 15;
  else if (l >= 10 && l <= 19) maxmovestotry = 10;
  else if (l >= 5 && l <= 9) maxmovestotry = 5;
  else if (l < 5) maxmovestotry = 1;
  // Any other level (101..109, above 110) matches no row and keeps the budget.
}

int32_t time_for_move() {
  int32_t moves_left = max_num_our_moves - movenumber / 2;
  // Keeps the divisor positive in games longer than planned.
  if (moves_left < 2) moves_left = 2;
  // With 600 of 3600 seconds used at move 100, 3000 / 76 - 5 = 34. The result turns negative once
  // the time is overspent.
  return (game_time_limit - engine_time_used) / moves_left - move_overhead;
}

namespace {
// Folds a coordinate at the middle line: with bisect 10, both 4 and 16 give 4.
int32_t line_from_edge(int32_t c) { return bisect - std::abs(bisect - c); }
}  // namespace

int32_t line_of_point(int32_t point) {
  if (bisect == 0) alert("bisect = 0!");
  if (boardsize == 0) alert("boardsize = 0!");
  if (stride == 0) return 0;  // no geometry yet: nothing to divide by
  int32_t x = line_from_edge(point % stride), y = line_from_edge(point / stride);
  return x < y ? x : y;
}

int32_t max_line_of_point(int32_t point) {
  if (stride == 0) return 0;
  int32_t x = line_from_edge(point % stride), y = line_from_edge(point / stride);
  return x > y ? x : y;
}

int32_t lookup_curve(const int32_t (&table)[2 * CURVE_POINTS], int32_t v) {
  const int32_t* x = table;
  const int32_t* y = table + CURVE_POINTS;
  // Starts at 1 so that a left neighbour exists; a v below x[0] is extrapolated along the first
  // segment.
  int i = 1;
  while (i < CURVE_POINTS && x[i] <= v) i++;
  if (i == CURVE_POINTS) return y[CURVE_POINTS - 1];  // beyond the last x
  int64_t dx = int64_t{x[i]} - x[i - 1];
  if (dx <= 0) return y[i - 1];  // v below a non-increasing start
  // Between (0, 0) and (10, 50), v = 4 gives 50 * 4 / 10 = 20. The 64-bit product avoids overflow.
  return static_cast<int32_t>(y[i - 1] + (int64_t{y[i]} - y[i - 1]) * (int64_t{v} - x[i - 1]) / dx);
}

// The result is 0 to 3, with 3 when both colours are near. Out-of-range entries and cells are
// skipped.
int32_t neighbour_colours(int32_t point, int32_t colour, int32_t first, int32_t last) {
  int32_t found = 0;
  if (first < 0) first = 0;
  if (last > 31) last = 31;
  for (int32_t k = first; k <= last; k++) {
    int32_t q = point + nb_offsets[k];
    if (q < 0 || q >= BOARD_CELLS) continue;
    if (BD[q] == colour) found |= 1;
    else if (BD[q] == 3 - colour) found |= 2;
  }
  return found;
}

void make_corner_tables() {
  const int32_t n = boardsize, s = boardsize + 1;
  auto at = [s](int32_t x, int32_t y) { return y * s + x; };
  const int32_t points[4] = {at(1, 1), at(n, 1), at(1, n), at(n, n)};
  // The direction differs by corner: a runs down the side at the top right and along the row at
  // the others, with b the opposite.
  const int32_t a[4] = {at(2, 1), at(n, 2), at(2, n), at(n - 1, n)};
  const int32_t b[4] = {at(1, 2), at(n - 1, 1), at(1, n - 1), at(n, n - 1)};
  for (int k = 0; k < 4; k++) {
    corner_points[k] = points[k];
    corner_neighbour_a[k] = a[k];
    corner_neighbour_b[k] = b[k];
  }
}

void libcheck(const char* tag) {
  for (int32_t p = first_point; p <= last_point; p++) {
    if (BD[p] != BLACK && BD[p] != WHITE) continue;
    int32_t army = ARMYAT[p];
    if (army < 0 || army >= BOARD_CELLS || ALIBSI[army] != 0) continue;
    trace_point("Genfuncs", 1680);
    debug_printf("_cls");
    debug_printf("libcheck failure!! (%s) elem %d \n", tag, p);
    getkey();
    engine_assert(0, "Genfuncs", 1680);
  }
}

namespace {
// Starting at -1 lets even a stretch of 0 ticks become the longest.
int32_t longest_section = -1;        // longest stretch so far, clock ticks; -1 after a restart
uint32_t section_start = 0;          // clock at the last profile point
char section_label[100] = "START";   // "unit line" of the last profile point
char longest_label[200] = "";        // the stretch that took longest
}  // namespace

void profile_section(const char* file, int32_t line, int32_t mode) {
  uint32_t now = clock_ms();
  if (mode == -1) {
    longest_section = -1;
    std::snprintf(section_label, sizeof section_label, "START");
    section_start = now;
    return;
  }
  // Unsigned subtraction stays right when the clock wraps.
  auto elapsed = static_cast<int32_t>(now - section_start);
  if (elapsed > longest_section) {
    longest_section = elapsed;
    // Must precede the label update below, because the stretch began at the previous label.
    std::snprintf(longest_label, sizeof longest_label, "after[%s] bef ret to [%s %d]",
                  section_label, file, line);
  }
  std::snprintf(section_label, sizeof section_label, "%s %d", file, line);
  if (mode == 1)
    debug_printf("longest time was after [%s]\nand was %d ticks\n", longest_label,
                 longest_section);
  // Uses the time taken on entry, so printing the report counts toward the next stretch.
  section_start = now;
}
