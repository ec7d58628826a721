// Definitions of the shared position state declared in boards.h.
#include "boards.h"

#include <cstdlib>

#include "sinks.h"

// Gives storage to the process-wide position, its geometry, undo stacks, hash tables and game
// record, and defines a few routines that read them. Static storage starts at zero, so until a
// board size is set stride and bisect are 0 and the routines that divide by stride must test it
// first. The line and distance routines work from stride and bisect alone. The neighbour routines
// also need nb_offsets and BD filled, and the capture test relies on the army boards matching the
// stones.
int32_t boardsize;
int32_t stride;
int32_t first_point;
int32_t last_point;
int32_t board_span;
int32_t board_span4;
int32_t bisect;
int32_t star_point_line;
int32_t current_symmetry;
int32_t row_start[26];
uint8_t BD[BOARD_CELLS];
uint8_t XORD[BOARD_CELLS];
uint8_t YORD[BOARD_CELLS];
uint8_t MNQBD[BOARD_CELLS];
uint8_t MAXQ[BOARD_CELLS];
uint8_t WFA[BOARD_CELLS];
uint8_t CLBD[BOARD_CELLS];
char point_names[BOARD_CELLS][4];
int32_t nb_offsets[32];
int32_t nb_offsets_b[32];
int32_t orth_offsets[4];
int32_t liberty_probe_offsets[16];
int32_t ring_path_offsets[32][10];
int32_t TWIST[8][81];
int32_t symmetry_table[20][20][8];
int32_t ARMYAT[BOARD_CELLS];
int32_t ASIZEI[BOARD_CELLS];
int32_t ALIBSI[BOARD_CELLS];
int32_t ENDI[BOARD_CELLS];
int32_t NEXTM[BOARD_CELLS];
int32_t absdepth;
move_record move_stack[MAX_ABSDEPTH + 1];
int32_t move_hash_stack[MAX_ABSDEPTH + 1];
int32_t move_point_stack[MAX_ABSDEPTH + 1];
int32_t move_colour_stack[MAX_ABSDEPTH + 1];
int32_t capture_stack[CAPTURE_STACK_SIZE];
int32_t capture_top;
int32_t prisoners[3];
// Starts at -1 rather than 0 because 0 is the pass point.
int32_t ko_point = -1;
int32_t game_ko_point = -1;
// Must not start at 0: army_stamp_board begins all zero, so a stamp of 0 would make every point
// look visited.
int32_t army_stamp = 1;
int32_t army_stamp_board[BOARD_CELLS];
int32_t lib_list[BOARD_CELLS];
int32_t lib_count;
int32_t lib_list2[BOARD_CELLS];
int32_t atari_nearby;
int32_t ko_side_point;
int32_t edit_mode;
int32_t influence_tracking;
int32_t llinfo;
int32_t hash_randoms[HASH_TABLES][BOARD_CELLS];
int32_t hashcode;
hashtabletype trans_table[HASHTABLESIZE];
position_bit_entry position_bit_table[131072];
int32_t use_hash = 1;
int32_t try_point = -1;
int32_t HH[BOARD_CELLS];
int32_t HH1B[BOARD_CELLS];
int32_t HH1W[BOARD_CELLS];
int32_t too_complex_count;
int32_t game_moves[GAME_RECORD_SIZE];
int32_t game_colours[GAME_RECORD_SIZE];
int32_t movenumber = 1;
int32_t first_move = 1;
int32_t handicap;
int32_t MNBD[BOARD_CELLS];
int32_t cursor_point;
int32_t cursor_x = 5;
int32_t cursor_y = 5;
char move_notes[BOARD_CELLS][MOVE_NOTE_SIZE];
char game_comments[COMMENT_POOL_SIZE];
char* comment_free;
char* comment_ptrs[GAME_RECORD_SIZE];
char unprocessed_ishi_command_list[5024];
char pending_record_text[1024];
int32_t engine_time_used;
int32_t chinese_rules;
int32_t remove_dead_stones_mode;
int32_t speed_up_factor = 100;
int32_t io_play_mode = 1;
int32_t two_player_mode;
int32_t computer_colour = 1;
uint32_t bestmove_ticks;
uint32_t bestmove_start_tick;
uint32_t move_clock_start;
uint8_t base_evaluation_valid;
int32_t game_saved = 1;
int32_t save_after_each_move;
// A reference into hash_randoms, not a second table, so keys loaded there are seen here at once.
int32_t (&BHASH)[BOARD_CELLS] = hash_randoms[0];
int32_t (&WHASH)[BOARD_CELLS] = hash_randoms[1];
int32_t corner_points[4];
int32_t corner_neighbour_a[4];
int32_t corner_neighbour_b[4];
uint8_t PROX[BOARD_CELLS];

// ---- Small routines of the board -------------------------------------------------
namespace {
// Folds a column or row about the centre line. With bisect 10, coordinates 1 and 19 both give 1,
// 10 gives 10, and the frame at 0 or 20 gives 0.
int32_t line_from_edge(int32_t c) { return bisect - std::abs(bisect - c); }
}  // namespace

// Takes the smaller of the folded column and row. With stride 20, point 64 is column 4, row 3, so
// the result is 3, where max_line_of_point gives 4.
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

// The scan starts at 1 so that x[i - 1] exists; a v below x[0] therefore extends the first segment
// instead of being clamped. With x going from 10 to 20 and y from 100 to 200, v = 13 gives 100 +
// 100 * 3 / 10 = 130. The 64-bit product avoids overflow, and the division truncates toward zero.
int32_t lookup_curve(const int32_t (&table)[2 * CURVE_POINTS], int32_t v) {
  const int32_t* x = table;
  const int32_t* y = table + CURVE_POINTS;
  int i = 1;
  while (i < CURVE_POINTS && x[i] <= v) i++;
  if (i == CURVE_POINTS) return y[CURVE_POINTS - 1];  // beyond the last x
  int64_t dx = int64_t{x[i]} - x[i - 1];
  if (dx <= 0) return y[i - 1];  // v below a non-increasing start
  return static_cast<int32_t>(y[i - 1] + (int64_t{y[i]} - y[i - 1]) * (int64_t{v} - x[i - 1]) / dx);
}

int32_t neighbour_colours(int32_t point, int32_t colour, int32_t first, int32_t last) {
  int32_t found = 0;
  if (first < 0) first = 0;
  if (last > 31) last = 31;
  for (int32_t k = first; k <= last; k++) {
    int32_t q = point + nb_offsets[k];
    // Outer-ring offsets can step past either end of the board arrays from points near the edge.
    if (q < 0 || q >= BOARD_CELLS) continue;
    if (BD[q] == colour) found |= 1;
    else if (BD[q] == 3 - colour) found |= 2;
  }
  return found;
}

void make_distance_board(int32_t p) {
  if (p <= 0 || stride == 0) {
    // The largest distance between two board points, corner to corner: 36 on a 19-line board.
    const uint8_t far = static_cast<uint8_t>(2 * boardsize - 2);
    for (int32_t q = first_point; q <= last_point; ++q) PROX[q] = far;
    return;
  }
  const int32_t px = p % stride, py = p / stride;
  for (int32_t q = first_point; q <= last_point; ++q)
    PROX[q] = static_cast<uint8_t>(std::abs(q % stride - px) + std::abs(q / stride - py));
}

int32_t edit_capture_test(int32_t colour, int32_t point) {
  if (point < first_point || point > last_point) return 0;
  const int32_t other = 3 - colour;
  // The colour test must come first, since ARMYAT is an army id only on stones. The range check
  // above keeps all four neighbours inside the arrays.
  return any_neighbour(point, [other](int32_t n) { return BD[n] == other && ALIBSI[ARMYAT[n]] == 1; }) ? 1 : 0;
}
