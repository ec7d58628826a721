// The engine's position and everything kept alongside it: board geometry,
// the stone board BD, the incrementally kept armies with their stacks, the
// position hash and the game record. All of it is process-wide state; only
// the armies unit (make_move/take_back) and the game unit write the position.
//
// A point is y * stride + x, column x and row y from 1 to boardsize, row 1 at
// the top; 0 is the pass point, -1 a marker. Every per-point board has
// BOARD_CELLS cells whatever the size; the frame is column 0 and rows 0 and
// boardsize + 1.
#pragma once
#include <cstdint>

constexpr int BOARD_CELLS = 421;  // (19 + 1) * (19 + 1) + 20 + 1
constexpr int EMPTY = 0;
constexpr int BLACK = 1;
constexpr int WHITE = 2;
constexpr int OFFBOARD = 3;

// ---- Geometry (rebuilt at every size change) --------------------------------
extern int32_t boardsize;    // N: 9, 13 or 19 (0 only during start-up)
extern int32_t stride;       // N + 1: row stride of every board
extern int32_t first_point;  // N + 2: top-left point, first cell of a scan
extern int32_t last_point;   // stride * stride - 1: bottom-right point
extern int32_t board_span;   // last_point - first_point + 1 (byte boards)
extern int32_t board_span4;  // 4 * board_span (32-bit boards)
extern int32_t bisect;       // stride / 2: centre line 5, 7 or 10
extern int32_t star_point_line;    // star points' line from the edge: 3 or 4
extern int32_t current_symmetry;   // symmetry used by symmetry_point, 0..7
extern int32_t row_start[26];      // i * stride: first point of row i

extern uint8_t BD[BOARD_CELLS];     // EMPTY/BLACK/WHITE on the board, OFFBOARD on the frame
extern uint8_t XORD[BOARD_CELLS];   // column of a point (point mod stride)
extern uint8_t YORD[BOARD_CELLS];   // row of a point (point div stride)
extern uint8_t MNQBD[BOARD_CELLS];  // line number from the nearer edge, 1..bisect; 0 off the board
extern uint8_t MAXQ[BOARD_CELLS];   // the larger of the two line numbers; 0 off the board
extern uint8_t WFA[BOARD_CELLS];    // edge weight 10..80 (80 in the 2x2 corner blocks)
extern uint8_t CLBD[BOARD_CELLS];   // quadrant 1..4 (bottom right, bottom left, top right, top left); 0 on middle lines
extern char point_names[BOARD_CELLS][4];  // "A19".."T1"; valid on board points only

extern int32_t nb_offsets[32];    // 0-3 orthogonal (+1,-1,-S,+S), 4-7 diagonal, 8-31 outer rings
extern int32_t nb_offsets_b[32];  // 0-19 as nb_offsets, 20-23 two-step diagonals, 24-31 zero
extern int32_t orth_offsets[4];   // +1, -S, -1, +S: orthogonal neighbours in rotating order
extern int32_t liberty_probe_offsets[16];   // 4 groups: a neighbour, then its 3 other neighbours
extern int32_t ring_path_offsets[32][10];   // per ring entry 8..31: offsets between centre and ring point (0 = unused)
extern int32_t TWIST[8][81];                // per symmetry: offset of window cell (dy+4)*9+(dx+4), dx,dy in -4..4
extern int32_t symmetry_table[20][20][8];   // point of (x, y) under each symmetry, x and y 0..19

// ---- Armies (kept by make_move / take_back) ---------------------------------
extern int32_t ARMYAT[BOARD_CELLS];  // army id (point of its first stone) of a stone; 0 on empty points
extern int32_t ASIZEI[BOARD_CELLS];  // stones of the army; valid at army ids only
extern int32_t ALIBSI[BOARD_CELLS];  // liberties of the army; valid at army ids only
extern int32_t ENDI[BOARD_CELLS];    // last stone of the army's list; valid at army ids only
extern int32_t NEXTM[BOARD_CELLS];   // next stone of the same army, 0 after the last; valid on stones

// One per stone on move_stack.
struct move_record {
  int32_t list[4];      // former ENDI of each merged friend (survivor first), then adjacent enemy ids
  int32_t friends;      // adjacent friendly armies
  int32_t enemies;      // adjacent enemy armies
  int32_t army;         // resulting army id, 0 when the stone formed a new army
  int32_t libs_before;  // liberties of that army before the stone, 0 for a new army
  int32_t point;
  int32_t colour;
  int32_t captured;     // enemy armies captured
};
static_assert(sizeof(move_record) == 11 * sizeof(int32_t));

// Stack limits. absdepth counts the stones on the stacks: a whole game
// replayed from an empty board (at most 398 stones, captures included) plus
// the deepest reading on top of it fits with room to spare. make_move refuses
// (returns 0, changes nothing) rather than go past MAX_ABSDEPTH or past the
// end of capture_stack.
constexpr int MAX_ABSDEPTH = 1200;          // deepest absdepth make_move accepts
constexpr int CAPTURE_STACK_SIZE = 32768;   // words of capture_stack
constexpr int CAPTURE_MARKER = 1000;        // frame marker on capture_stack; never a point
constexpr int COMPLEX_CAPTURE_TOP = 2490;   // the front end refuses moves above this capture_top

extern int32_t absdepth;                                  // stones on the stacks; entry 0 unused
extern move_record move_stack[MAX_ABSDEPTH + 1];          // per stone 1..absdepth
extern int32_t move_hash_stack[MAX_ABSDEPTH + 1];         // hashcode after stone i
extern int32_t move_point_stack[MAX_ABSDEPTH + 1];        // point of stone i
extern int32_t move_colour_stack[MAX_ABSDEPTH + 1];       // colour of stone i
extern int32_t capture_stack[CAPTURE_STACK_SIZE];         // capture frames (see remove_army)
extern int32_t capture_top;                               // next free word of capture_stack

extern int32_t prisoners[3];     // stones captured, by the colour of the captured stones ([0] unused)
extern int32_t ko_point;         // ko point left by the last make_move, -1 none
extern int32_t game_ko_point;    // ko point of the game position: -1 new board, 0 after a pass
constexpr int32_t STAMP_LIMIT = 30000;  // visit marks run 1..STAMP_LIMIT; past it the marks are cleared
extern int32_t army_stamp;       // current visit mark, 1..STAMP_LIMIT
extern int32_t army_stamp_board[BOARD_CELLS];  // visit marks; a point is visited when it equals army_stamp
extern int32_t lib_list[BOARD_CELLS];   // liberties from index 1 (list_army_libs)
extern int32_t lib_count;               // entries in lib_list
extern int32_t lib_list2[BOARD_CELLS];  // liberties from index 1 (list_army_libs2)
extern int32_t atari_nearby;            // set by list_libs_flag_atari
extern int32_t ko_side_point;           // set by capture_makes_ko
extern int32_t edit_mode;               // set-up editing: legal_move refuses captures
extern int32_t influence_tracking;      // report every stone change to update_influence
extern int32_t llinfo;                  // ladder trace level (console diagnostics)

// ---- Position hash and transposition table ---------------------------------
constexpr int HASH_TABLES = 12;
extern int32_t hash_randoms[HASH_TABLES][BOARD_CELLS];  // keys from "randfile.dat"; [c-1][p] keys a stone of colour c
extern int32_t (&BHASH)[BOARD_CELLS];  // hash_randoms[0]: colour-1 stone keys
extern int32_t (&WHASH)[BOARD_CELLS];  // hash_randoms[1]: colour-2 stone keys
extern int32_t hashcode;               // XOR of the keys of every stone on the board

constexpr int HASHTABLESIZE = 131079;  // 131072 buckets + 7 so a run of 8 never wraps
constexpr int BOUNDCODE_EXACT = 0;
constexpr int BOUNDCODE_LOWERBOUND = 1;
constexpr int BOUNDCODE_UPPERBOUND = 2;

struct hashtabletype {
  uint32_t full;             // full hash of the stored position, 0 = empty entry
  uint32_t kind : 4;         // 8 search; 4..7 ladder (4 + 2*flag + (colour != 1)); 0 army status
  uint32_t key_point : 9;    // search target, ladder point or army id
  uint32_t cn : 2;           // colour
  uint32_t result : 2;       // army-status result
  uint32_t mv : 9;           // best move of a search entry, 0 none
  uint32_t boundcode : 3;    // BOUNDCODE_*
  uint32_t spare : 3;        // never written
  int32_t sc : 24;           // score
  uint32_t dtg : 8;          // depth to go
};
static_assert(sizeof(hashtabletype) == 12);

struct position_bit_entry {
  uint32_t full;  // full hash of the position
  uint32_t bits;  // bit 0: the flag
};

extern hashtabletype trans_table[HASHTABLESIZE];  // search and ladder entries
extern position_bit_entry position_bit_table[131072];  // one flag per bucket, no probing
extern int32_t use_hash;   // 0: search entries are neither stored nor probed
extern int32_t try_point;  // candidate point while ehm runs, -1 otherwise; keys the ladder entries
extern int32_t HH[BOARD_CELLS];    // history counts of the search
extern int32_t HH1B[BOARD_CELLS];  // history counts, colour 1
extern int32_t HH1W[BOARD_CELLS];  // history counts, colour 2
extern int32_t too_complex_count;  // entries of the tsume zone builder's too-complex list

// ---- Game record ---------------------------------------------------------
constexpr int GAME_RECORD_SIZE = 400;  // entries 1..399
constexpr int MOVE_NOTE_SIZE = 2000;
constexpr int COMMENT_POOL_SIZE = 500000;

extern int32_t game_moves[GAME_RECORD_SIZE];    // [0] entries used; [i] point of entry i, 0 pass
extern int32_t game_colours[GAME_RECORD_SIZE];  // colour of entry i
extern int32_t movenumber;     // next entry; the position is after entries 1..movenumber-1
extern int32_t first_move;     // entry of the first real move (handicap + 1)
extern int32_t handicap;       // handicap option for place_handicap
extern int32_t MNBD[BOARD_CELLS];  // entry number of the move that put the stone there, 0 none
extern int32_t cursor_point;   // console cursor
extern int32_t cursor_x;  // console cursor column 1..N; 5 at start
extern int32_t cursor_y;  // console cursor row 1..N; 5 at start
extern char move_notes[BOARD_CELLS][MOVE_NOTE_SIZE];  // explanations per point; [0] for the move played
extern char game_comments[COMMENT_POOL_SIZE];         // comment texts, each ended by a zero byte
extern char* comment_free;                            // next free byte of game_comments
extern char* comment_ptrs[GAME_RECORD_SIZE];          // [0] game comment; [movenumber-first_move+1] a move's
extern char unprocessed_ishi_command_list[5024];  // console game commands not yet handled (text)
extern char pending_record_text[1024];  // record text still to be written (text); emptied by the board clears

extern int32_t engine_time_used;  // engine time of this game; 0 at a new game (the engine clock reads 0)
extern int32_t chinese_rules;  // switch: area counting; 0 at a new game
extern int32_t remove_dead_stones_mode;  // scoring: stone safeties forced to 0 or 100; 0 at a new game
extern int32_t speed_up_factor;       // percent, 100 normally
extern int32_t io_play_mode;          // console play mode, 1 at a new game
extern int32_t two_player_mode;       // console game between two humans
extern int32_t computer_colour;       // console game: the engine's colour
extern uint32_t bestmove_ticks;  // summed duration of every bestmove call, engine clock ticks
extern uint32_t bestmove_start_tick;  // engine clock when the current bestmove call began
extern uint32_t move_clock_start;  // engine clock at the start of the game
extern uint8_t base_evaluation_valid;  // base copies of the evaluation are current
extern int32_t game_saved;  // 1 at start and after the save hook ran, 0 after a console move; written only
extern int32_t save_after_each_move;   // switch: save the console game after the computer's move

// ---- Small routines of the board that every floor uses -----------------------------
// Declared here with the boards they read and defined with them (boards.cpp).
// Line of a point from the nearer edge (1 = edge line), as MNQBD holds it;
// alerts when bisect or boardsize is 0.
int32_t line_of_point(int32_t point);
// The larger of the two line values, as MAXQ holds it.
int32_t max_line_of_point(int32_t point);

// Whole per-point boards to 0.
template <typename T>
  requires(sizeof(T) == 1)
void clear_byte_board(T (&board)[BOARD_CELLS]) {
  for (T& cell : board) cell = 0;
}
template <typename T>
  requires(sizeof(T) == 4)
void clear_int_board(T (&board)[BOARD_CELLS]) {
  for (T& cell : board) cell = 0;
}

// Piecewise-linear curve: 16 increasing x values then 16 y values. The
// result for v interpolates between the last x at most v and the next one
// (integer arithmetic); a v at or beyond the last x gives the last y.
constexpr int CURVE_POINTS = 16;
int32_t lookup_curve(const int32_t (&table)[2 * CURVE_POINTS], int32_t v);

// Over nb_offsets[first..last] around point: bit 0 when a stone of colour
// is found, bit 1 when one of the other colour is.
int32_t neighbour_colours(int32_t point, int32_t colour, int32_t first, int32_t last);

// Corners in the order top left, top right, bottom left, bottom right, and
// the neighbour of each along the edge.
extern int32_t corner_points[4];       // (1,1), (N,1), (1,N), (N,N)
extern int32_t corner_neighbour_a[4];  // (2,1), (N,2), (2,N), (N-1,N)
extern int32_t corner_neighbour_b[4];  // (1,2), (N-1,1), (1,N-1), (N,N-1)

extern uint8_t PROX[BOARD_CELLS];  // |dx| + |dy| from the last move; 2N - 2 everywhere after a pass

// The four orthogonal neighbours of point p, always in the order of
// nb_offsets[0..3] (+1, -1, -S, +S): for_each_neighbour calls f on each,
// any_neighbour stops at the first for which f holds and says whether one did.
template <typename F>
inline void for_each_neighbour(int32_t p, F&& f) {
  for (int k = 0; k < 4; ++k) f(p + nb_offsets[k]);
}
template <typename F>
inline bool any_neighbour(int32_t p, F&& f) {
  for (int k = 0; k < 4; ++k)
    if (f(p + nb_offsets[k])) return true;
  return false;
}

// PROX from point p (p <= 0: every point 2N - 2).
void make_distance_board(int32_t p);

// 1 when a stone of colour at point would capture: an orthogonal neighbour
// holds a stone of the other colour whose army has one liberty. Set-up
// editing (legal_move with edit_mode on) refuses such a stone.
int32_t edit_capture_test(int32_t colour, int32_t point);
