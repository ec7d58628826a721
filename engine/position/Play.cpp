// Game record and game flow. Game positions are always rebuilt by replaying
// the record on an empty board; take_back is for readers only.
#include "Play.h"

#include <algorithm>
#include <cstring>

#include "Armies.h"
#include "boards.h"
#include "choiceboards.h"
#include "evalboards.h"
#include "Misc.h"
#include "mrtsrch.h"
#include "options.h"
#include "sinks.h"

void (*game_comment_hook)(char* text, int32_t size) = nullptr;
void (*base_evaluation_hook)() = nullptr;
void (*prestat_check_hook)() = nullptr;

namespace {

void set_cursor(int32_t point) {
  cursor_point = point;
  cursor_x = point % stride;
  cursor_y = point / stride;
}

bool playable(int32_t point) {
  return point >= first_point && point <= last_point && BD[point] == EMPTY;
}

// A stone the host passed that leaves its own army without a liberty is
// taken off at once, as rules that allow suicide do (the prisoners go to the
// other side). Every replay of the entry does the same, so the board always
// equals a replay of the record. The removal is not on the move stack, which
// still names the stone: the caller rebuilds the armies before anything
// replays or takes back that stack (the tsume zone builder replays it).
bool remove_if_suicide(int32_t colour, int32_t point) {
  if (BD[point] != colour) return false;
  const int32_t army = ARMYAT[point];
  if (ALIBSI[army] != 0) return false;
  remove_army(army, 3 - colour);
  return true;
}

// Replays entries 1..movenumber-1 on the cleared board with the influence
// tracked; returns the game ko point the last entry leaves.
int32_t replay_record(bool mark_numbers) {
  int32_t ko = 0;
  influence_tracking = 1;
  for (int32_t i = 1; i < movenumber && i < GAME_RECORD_SIZE; ++i) {
    const int32_t p = game_moves[i];
    ko = 0;
    if (p == 0 || !playable(p)) continue;
    if (!make_move(game_colours[i], p)) continue;
    ko = ko_point;
    remove_if_suicide(game_colours[i], p);
    if (mark_numbers) {
      MNBD[p] = i;
      cursor_point = p;
    }
  }
  influence_tracking = 0;
  return ko;
}

// Puts the stones of a saved board back with make_move, in board order, the
// point last (when it holds a stone) after all the others.
void replay_board(const uint8_t* saved, int32_t last) {
  edit_clear_board();
  for (int32_t p = first_point; p <= last_point; ++p)
    if (p != last && (saved[p] == BLACK || saved[p] == WHITE)) make_move(saved[p], p);
  if (last > 0 && (saved[last] == BLACK || saved[last] == WHITE)) make_move(saved[last], last);
}

}  // namespace

// Every cell, not only the board: after a size change the cells beyond the
// new board would keep the armies of the old one, and the frame must read as
// no army (new_libs looks at frame cells next to a liberty).
void clear_army_arrays() {
  std::memset(ARMYAT, 0, sizeof ARMYAT);
  std::memset(NEXTM, 0, sizeof NEXTM);
  std::memset(ASIZEI, 0, sizeof ASIZEI);
  std::memset(ALIBSI, 0, sizeof ALIBSI);
  std::memset(ENDI, 0, sizeof ENDI);
}

void clearboards() {
  edit_clear_board();
  std::memset(influence_pair, 0, sizeof influence_pair);
  clear_prestat_status();
  prisoners[0] = prisoners[1] = prisoners[2] = 0;
  std::memset(MNBD, 0, sizeof MNBD);
  clear_base_evaluation_copies();
  pending_record_text[0] = 0;
  speed_up_factor = 100;
  bestmove_ticks = 0;
  invalidate_shape_suggestions(-1);
}

void record_from_board() {
  int32_t n = 0;
  for (int32_t p = first_point; p <= last_point && n < GAME_RECORD_SIZE - 1; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) {
      ++n;
      game_moves[n] = p;
      game_colours[n] = BD[p];
    }
  game_moves[0] = n;
  movenumber = n + 1;
}

void initplay() {
  base_evaluation_valid = 0;
  bestmove_start_tick = clock_ms();
  move_clock_start = clock_ms();
  tt_clear();
  clear_move_notes();
  pending_record_text[0] = 0;
  speed_up_factor = 100;
  bestmove_ticks = 0;
  invalidate_prevals("initplay");
  prisoners[0] = prisoners[1] = prisoners[2] = 0;
  game_ko_point = -1;
  io_play_mode = 1;
  clear_prestat_status();
  record_from_board();
  engine_time_used = 0;
  chinese_rules = 0;
  remove_dead_stones_mode = 0;
  clear_comments();
  if (game_comment_hook)
    game_comment_hook(comment_free, static_cast<int32_t>(game_comments + COMMENT_POOL_SIZE - comment_free));
  else
    *comment_free = 0;
  comment_ptrs[0] = comment_free;
  comment_free += std::strlen(comment_free) + 1;
  invalidate_shape_suggestions(-1);
}

int32_t play_game_move(int32_t colour, int32_t point) {
  if (movenumber < 1 || movenumber >= GAME_RECORD_SIZE) return 0;  // record full
  if (colour != BLACK && colour != WHITE) return 0;
  bool suicide = false;
  if (point != 0) {
    if (!playable(point)) return 0;
    influence_tracking = 1;
    const int32_t ok = make_move(colour, point);
    suicide = ok && remove_if_suicide(colour, point);
    influence_tracking = 0;
    if (!ok) return 0;
  }
  game_moves[movenumber] = point;
  game_colours[movenumber] = colour;
  game_moves[0] = movenumber;  // later entries are dropped
  if (point != 0) {
    MNBD[point] = movenumber;
    set_cursor(point);
    show_point(point);
    invalidate_shape_suggestions(point);
    game_ko_point = ko_point;
  } else {
    set_cursor(stride + 1);
    trace_point(__FILE__, __LINE__);
    game_ko_point = 0;
  }
  ++movenumber;
  if (suicide) rebuild_armies();  // the stacks as a replay leaves them
  if (play_level >= 100 && colour == BLACK && !two_player_mode) {
    debug_printf("doing val_of_pos after black move\n");
    if (base_evaluation_hook) base_evaluation_hook();
    if (prestat_check_hook) prestat_check_hook();
  } else if (colour == BLACK) {
    // Below that level the next search takes the base afresh, before the
    // opponent's answer to this move; a base kept from an earlier move
    // would count every change since then as area lost to that answer.
    base_evaluation_valid = 0;
  }
  if (save_after_each_move && colour == computer_colour) save_go_file("");
  make_distance_board(point);
  return 1;
}

void game_takeback() {
  if (movenumber <= first_move) return;
  clearboards();
  --movenumber;
  game_ko_point = replay_record(false);
  if (movenumber < 1) movenumber = 1;
  rebuild_armies();
  base_evaluation_valid = 0;
}

void goto_move(int32_t n) {
  clearboards();
  if (n == -1) {
    debug_printf("_cls");
    debug_printf("\n goto move (%d is last move)     ", game_moves[0] - first_move + 1);
    n = read_number();
  }
  int64_t target = static_cast<int64_t>(first_move) + n;
  if (target > game_moves[0] + 1) target = game_moves[0] + 1;
  if (target < 1) target = 1;
  movenumber = static_cast<int32_t>(target);
  game_ko_point = replay_record(true);
  set_cursor(cursor_point);
  rebuild_armies();
  base_evaluation_valid = 0;
}

int32_t liberty_stats_switch = 0;
int32_t liberty_change_move[BOARD_CELLS];

int32_t stone_liberties_max5(int32_t point) {
  if (point < 0 || point >= BOARD_CELLS) return 0;
  return std::min(libs_at(point), 5);
}

void step_forward() {
  influence_tracking = 1;
  if (movenumber >= 1 && movenumber <= game_moves[0] && movenumber < GAME_RECORD_SIZE) {
    const int32_t p = game_moves[movenumber];
    int32_t ko = 0;
    uint8_t libs_before[BOARD_CELLS];
    if (liberty_stats_switch)
      for (int32_t q = first_point; q <= last_point; ++q) libs_before[q] = static_cast<uint8_t>(stone_liberties_max5(q));
    if (p != 0 && playable(p) && make_move(game_colours[movenumber], p)) {
      MNBD[p] = movenumber;
      invalidate_shape_suggestions(p);
      ko = ko_point;
      remove_if_suicide(game_colours[movenumber], p);
    }
    if (liberty_stats_switch)
      for (int32_t q = first_point; q <= last_point; ++q)
        if (stone_liberties_max5(q) != libs_before[q]) liberty_change_move[q] = movenumber;
    ++movenumber;
    game_ko_point = ko;
  }
  influence_tracking = 0;
  base_evaluation_valid = 0;
  rebuild_armies();
}

void rebuild_armies() {
  uint8_t saved[BOARD_CELLS];
  std::memcpy(saved, BD, sizeof saved);
  pending_record_text[0] = 0;
  int32_t last = 0;
  if (movenumber >= 2 && movenumber - 1 < GAME_RECORD_SIZE) last = game_moves[movenumber - 1];
  if (last < first_point || last > last_point) last = 0;
  replay_board(saved, last);
  make_distance_board(last);
  invalidate_shape_suggestions(-1);
}

void rebuild_armies_2() {
  static uint8_t saved[BOARD_CELLS];
  std::memcpy(saved, BD, sizeof saved);
  replay_board(saved, 0);
}

void rebuild_armies_3(int32_t count, const int32_t* points, const int32_t* colours) {
  uint8_t empty[BOARD_CELLS] = {};
  replay_board(empty, 0);
  for (int32_t i = 0; i < count && points && colours; ++i)
    if ((colours[i] == BLACK || colours[i] == WHITE) && playable(points[i])) make_move(colours[i], points[i]);
}

void clear_move_notes() {
  for (auto& note : move_notes) note[0] = 0;
}

void append_move_note(int32_t point, const char* text) {
  if (point < 0 || point >= BOARD_CELLS || !text) return;
  char* note = move_notes[point];
  const size_t have = std::strlen(note), add = std::strlen(text);
  if (have + add < MOVE_NOTE_SIZE) std::memcpy(note + have, text, add + 1);
}

void show_move_note(int32_t point) {
  if (point < 0 || point >= BOARD_CELLS) return;
  debug_printf("%s", move_notes[point]);
}

void add_move_comment() {
  // Entry 0 is the game comment; a move's comment never replaces it.
  const int32_t index = movenumber - first_move + 1;
  if (index < 1 || index >= GAME_RECORD_SIZE) return;
  const size_t length = std::strlen(move_notes[0]);
  // The pool is checked before anything is copied: a comment that does not
  // fit whole is refused.
  if (comment_free < game_comments ||
      length + 1 > static_cast<size_t>(game_comments + COMMENT_POOL_SIZE - comment_free)) {
    alert("comment space exceeded!");
    return;
  }
  std::memcpy(comment_free, move_notes[0], length + 1);
  comment_ptrs[index] = comment_free;
  comment_free += length + 1;
  for (const char* c = game_comments; c < comment_free; ++c)
    if (static_cast<unsigned char>(*c) > 128) {
      alert("dodgy characters appeared in comment space!");
      break;
    }
}

void clear_comments() {
  for (auto& p : comment_ptrs) p = nullptr;
  comment_free = game_comments;
  game_comments[0] = 0;
}

void append_pending_record_text(const char* text) {
  if (!text) return;
  const size_t have = std::strlen(pending_record_text), add = std::strlen(text);
  if (have + add < sizeof pending_record_text) std::memcpy(pending_record_text + have, text, add + 1);
}

char comment_search_text[64];

namespace {
// The number starting at text (digits only), capped to stay an int.
int32_t number_at(const char* text) {
  int32_t v = 0;
  for (; *text >= '0' && *text <= '9'; ++text) v = v < 100000 ? v * 10 + (*text - '0') : v;
  return v;
}
}  // namespace

void goto_comment_move() {
  const char* comment = comment_ptrs[0];
  if (!comment || std::strlen(comment) < 2) return;
  const char* text = comment + 2;
  int32_t fallback = -1;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9' || (c > text && c[-1] >= '0' && c[-1] <= '9')) continue;
    const int32_t n = number_at(c);
    const bool tagged = c - text >= 3 && (std::strncmp(c - 3, "mv ", 3) == 0 || std::strncmp(c - 3, "ve ", 3) == 0);
    if (tagged || (n >= 20 && n <= 399)) {
      goto_move(n);
      return;
    }
    if (fallback < 0 && c > text && c[-1] == ' ') fallback = n;
  }
  if (fallback >= 0) goto_move(fallback);
}

void goto_commented_move(int32_t step) {
  if (step != 1 && step != -1) return;
  for (int32_t entry = movenumber + step; entry >= 1 && entry < GAME_RECORD_SIZE; entry += step) {
    const int32_t index = entry - first_move + 1;
    if (index < 0 || index >= GAME_RECORD_SIZE || !comment_ptrs[index]) continue;
    const char* comment = comment_ptrs[index];
    if (comment_search_text[0] && !std::strstr(comment, comment_search_text)) continue;
    goto_move(entry - first_move);
    // One label per line, at most 50.
    const char* line = comment;
    for (int shown = 0; shown < 50 && *line; ++shown) {
      const char* end = std::strstr(line, "\r\n");
      const int length = static_cast<int>(end ? end - line : std::strlen(line));
      display_label("%.*s", length, line);
      if (!end) break;
      line = end + 2;
    }
    return;
  }
}

void save_go_file(const char*) {
  trace_point(__FILE__, __LINE__);
  game_saved = 1;
}

void clear_ishi_command_list() {
  debug_printf("unprocessed_ishi_command_list:\n{%s}\n", unprocessed_ishi_command_list);
  unprocessed_ishi_command_list[0] = 0;
  game_saved = 1;
}

namespace {
// Handicap points A..I as (column, row from the top) per size.
struct handicap_xy {
  int8_t x, y;
};
constexpr handicap_xy kHandicap9[9] = {{3, 3}, {7, 7}, {7, 3}, {3, 7}, {5, 5}, {3, 5}, {7, 5}, {5, 3}, {5, 7}};
constexpr handicap_xy kHandicap13[9] = {{3, 3},  {11, 11}, {11, 3}, {3, 11}, {7, 7},
                                        {3, 7},  {11, 7},  {7, 3},  {7, 11}};
constexpr handicap_xy kHandicap19[9] = {{4, 4},   {16, 16}, {16, 4}, {4, 16}, {10, 10},
                                        {4, 10},  {16, 10}, {10, 4}, {10, 16}};
// Points A..I (0..8) used for each count 2..9.
constexpr const char* kHandicapOrder[10] = {"", "", "AB", "ABC", "ABCD", "ABCDE", "ABCDFG", "ABCDFGE", "ABCDFGHI",
                                            "ABCDFGHIE"};
}  // namespace

void place_handicap() {
  if (handicap < 2 || handicap > 9) return;
  const handicap_xy* table = boardsize == 9 ? kHandicap9 : boardsize == 13 ? kHandicap13 : kHandicap19;
  if (boardsize != 9 && boardsize != 13 && boardsize != 19) return;
  for (const char* c = kHandicapOrder[handicap]; *c; ++c) {
    const handicap_xy& h = table[*c - 'A'];
    play_game_move(BLACK, h.y * stride + h.x);
  }
}
