/*
 * Answers numbered host commands by looking up a handler in a table and calling it with two
 * untyped words. The handlers share the phase and status, the callback settings, the side to move
 * and the area cache kept here, while the position itself lives in BD and the game record.
 * Commands that step through the record move it first and then run navigation_bookkeeping, so the
 * derived state follows the new position; playing a move does the same work itself. Colours are
 * converted where they cross to or from the host, and colour_to_move is kept in host colours.
 */
#include "engine/engine_command.h"

#include <cstdlib>
#include <cstring>

#include "engine/Armies.h"
#include "engine/Fan.h"
#include "engine/Genfuncs.h"
#include "engine/M_go.h"
#include "engine/Play.h"
#include "engine/boards.h"
#include "engine/pending.h"

// ---- State -----------------------------------------------------------------
int32_t engine_phase = 0;
int32_t engine_status = STATUS_OFF;
// 0 matches neither verdict, so the first position_bookkeeping stores a phase whichever way it
// decides.
int32_t phase_cache = 0;

engine_event_fn event_callback = nullptr;
uint32_t event_interval = 0;
engine_clock_fn clock_callback = nullptr;
uint32_t clock_tick = 0;
engine_text_fn text_callback = nullptr;
// Event interval divided by clock tick, recomputed once both are known; until then this value
// stands.
uint32_t yield_ratio = 1000;
uint32_t last_yield_time = 0;
int32_t yield_enabled = 0;
int32_t thinking = 0;

int32_t stop_request = 0;
int32_t stop_mode = 0;
int32_t colours_swapped = 0;
int32_t auto_level_adjust = 0;
int32_t allow_tsume_saf_mods = 1;
int32_t use_win_probability = 1;

int32_t board_size_index = 0;
int32_t interface_play_level = 5;
int32_t scoring_mode = 1;
int32_t colour_to_move = 1;
int32_t area_cache_valid = 0;
int32_t cached_black_area = 0;
int32_t cached_white_area = 0;
int32_t reported_point_1 = 0;
int32_t reported_point_2 = 0;
uint8_t shown_board[BOARD_CELLS];
// The handlers copy BD into shown_board using the size of shown_board, so a difference would
// overrun BD or leave cells out.
static_assert(sizeof shown_board == sizeof BD);

// The row order is the meaning of board_size_index; the host gets all three rows as one 120-byte
// copy.
const board_size_record board_size_table[3] = {
    {9, 9, "9x9"}, {13, 13, "13x13"}, {19, 19, "19x19"}};
const char rule_set_table[2][32] = {"Chinese", "Japanese"};

// Thursday 3 April 1997, 16:56:23.
const build_date build_date_record = {1212, 1997, 4, 3, 4, 16, 56, 23};

// The zeros from the fourth on are the version and build time, filled in from build_date_record
// when command 47 runs.
engine_identification_record engine_info = {
    1, 8, 0, 0, 0, 0, 0, 0, 0, 0,
    "Velmora Go", "Velmora engine", "Velmora engine team", "Velmora engine team",
    "Quillon Software", "All rights reserved"};

// ---- Phase and status ------------------------------------------------------
int32_t set_engine_state(int32_t phase, int32_t status) {
  // The kept status is resolved before the test for 2, so both routes end in STATUS_GAME.
  int32_t s = status == STATE_KEEP ? engine_status : status;
  engine_status = s == 2 ? STATUS_GAME : s;
  if (phase != STATE_KEEP) engine_phase = phase;
  return 1;
}

void position_bookkeeping() {
  // movenumber is the next entry to be played, so m - 1 and m - 2 are the last two moves. At m = 3
  // these are entries 2 and 1; at m = 2 the second would be entry 0, the count. The upper bound
  // keeps m - 1 inside the record.
  int32_t m = movenumber;
  // The move number is tested first: entries below 1 are not passes but the
  // record's count and nothing at all.
  bool ended = m > 2 && m <= GAME_RECORD_SIZE && game_moves[m - 1] == 0 && game_moves[m - 2] == 0;
  // With passes in entries 5 and 6, m = 7 gives ended. Taking one back gives m = 6, where a stone
  // in entry 4 turns the verdict, and with it the phase, back to playing.
  if (ended) {
    if (phase_cache != 1) {
      set_engine_state(PHASE_ENDED, STATE_KEEP);
      phase_cache = 1;
    }
  } else if (phase_cache != 2) {
    set_engine_state(PHASE_PLAYING, STATE_KEEP);
    phase_cache = 2;
  }
}

void navigation_bookkeeping() {
  int32_t m = movenumber;
  // At the start of the game no move precedes, so the colour of the first recorded move is the
  // side to move. Later it is the opponent of the previous mover: if entry 3 is colour 1 and m is
  // 4, the side is 3 - 1 = 2, then converted for the host.
  int32_t entry = m == first_move ? m : m - 1;
  bool recorded = entry >= 1 && entry < GAME_RECORD_SIZE && entry <= game_moves[0];
  if (recorded) {
    int32_t c = game_colours[entry];
    // With no game move recorded the host decides who starts: keep the value.
    if (c == 1 || c == 2) colour_to_move = convert_colour(m == first_move ? c : 3 - c);
  }
  std::memcpy(shown_board, BD, sizeof shown_board);
  position_bookkeeping();
  area_cache_valid = 0;
}

// A zero interval or tick means not registered, so after a restart yield_ratio keeps its old value
// until both callbacks are set again.
void clear_host_callbacks() {
  event_callback = nullptr;
  clock_callback = nullptr;
  event_interval = 0;
  clock_tick = 0;
}

// ---- Helpers ---------------------------------------------------------------
int32_t engine_error_from_legal(int32_t code) {
  // An unknown code becomes an error, never 0, because callers read 0 as legal.
  switch (code) {
    case MOVE_LEGAL: return 0;
    case MOVE_KO: return ENGINE_ERR_KO;
    case MOVE_SUICIDE: return ENGINE_ERR_SUICIDE;
    case MOVE_OCCUPIED: return ENGINE_ERR_OCCUPIED;
    case MOVE_EDIT_CAPTURE: return ENGINE_ERR_SETUP_CAPTURE;
    default: return ENGINE_ERR_INVALID;
  }
}

// A pass carries point 0 rather than NO_POINT, which lets cmd_play_move accept it. For a move on
// 19 lines the stride is 20, so p = 64 gives x = 4, y = 3 and the point word 0x00040003.
engine_move_record make_engine_move_record(int32_t colour, int32_t p, int32_t n) {
  if (p == 0) return {MOVE_FLAG_PASS, make_stone_value(colour), 0, 0};
  return {0, make_stone_value(colour), NO_POINT_WORD, interface_from_point(p, n)};
}

// ---- Handlers --------------------------------------------------------------
namespace {

int32_t cmd_is_implemented(intptr_t a, intptr_t) {
  // The whole word is compared unsigned, so a negative number turns huge and is refused instead of
  // indexing before the table.
  auto n = static_cast<uintptr_t>(a);
  if (n >= ENGINE_COMMAND_COUNT) return 0;
  return engine_command_table[n].implemented;
}

int32_t cmd_set_event_callback(intptr_t a, intptr_t b) {
  auto interval = static_cast<uint32_t>(b);
  // A zero interval is refused before anything is stored, so an earlier callback and interval
  // survive.
  if (interval == 0) return 0;
  event_interval = interval;
  event_callback = reinterpret_cast<engine_event_fn>(a);
  // Integer division rounds down: interval 100 with tick 30 gives 3, and 10 with 30 gives 0,
  // raised to 1. The test on clock_tick avoids dividing by zero when the clock is not registered
  // yet.
  if (clock_tick != 0) {
    yield_ratio = event_interval / clock_tick;
    if (yield_ratio == 0) yield_ratio = 1;
  }
  return 1;
}

int32_t cmd_set_clock_callback(intptr_t a, intptr_t b) {
  auto tick = static_cast<uint32_t>(b);
  if (tick == 0) return 0;
  clock_callback = reinterpret_cast<engine_clock_fn>(a);
  clock_tick = tick;
  // Same calculation as for the event callback, so the two may be registered in either order.
  if (event_interval != 0) {
    yield_ratio = event_interval / clock_tick;
    if (yield_ratio == 0) yield_ratio = 1;
  }
  return 1;
}

int32_t cmd_set_text_callback(intptr_t a, intptr_t) {
  text_callback = reinterpret_cast<engine_text_fn>(a);
  return 1;
}

// The count is returned even for a null buffer, so the host can ask for it before providing room
// for the records.
int32_t cmd_get_board_sizes(intptr_t a, intptr_t) {
  if (a) std::memcpy(reinterpret_cast<void*>(a), board_size_table, sizeof board_size_table);
  return 3;
}

// These bounds must agree with the check in cmd_set_play_level.
int32_t cmd_get_level_range(intptr_t a, intptr_t b) {
  if (a) *reinterpret_cast<int32_t*>(a) = 5;
  if (b) *reinterpret_cast<int32_t*>(b) = 100;
  return 0;
}

int32_t cmd_set_play_level(intptr_t a, intptr_t) {
  // The range is tested on the full word, before narrowing to 32 bits could turn a large value
  // into a valid level.
  if (a < 5 || a > 100) return 0;
  interface_play_level = play_level = static_cast<int32_t>(a);
  set_maxmovestotry();
  return 1;
}

int32_t cmd_get_rule_sets(intptr_t a, intptr_t) {
  if (a) std::memcpy(reinterpret_cast<void*>(a), rule_set_table, sizeof rule_set_table);
  return 2;
}

int32_t cmd_return_one(intptr_t, intptr_t) { return 1; }
int32_t cmd_return_two(intptr_t, intptr_t) { return 2; }
int32_t cmd_nothing(intptr_t, intptr_t) { return 0; }
int32_t cmd_is_thinking(intptr_t, intptr_t) { return thinking ? 1 : 0; }

// Entries before first_move are not counted as game moves: with first_move 5 and 9 entries the
// answer is 5.
int32_t cmd_get_move_count(intptr_t, intptr_t) { return game_moves[0] - first_move + 1; }
// Numbered from 1 for the start of the game to count + 1 after the last move, the same numbering
// cmd_goto_move takes.
int32_t cmd_get_move_number(intptr_t, intptr_t) { return movenumber - first_move + 1; }

int32_t cmd_get_phase(intptr_t, intptr_t) { return engine_phase; }
int32_t cmd_get_status(intptr_t, intptr_t) { return engine_status; }
int32_t cmd_get_board_size(intptr_t, intptr_t) { return board_size_index; }
// Answers play_level, the engine's working value, not interface_play_level.
int32_t cmd_get_play_level(intptr_t, intptr_t) { return play_level; }
int32_t cmd_get_scoring_mode(intptr_t, intptr_t) { return scoring_mode; }
int32_t cmd_get_colour_to_move(intptr_t, intptr_t) { return colour_to_move; }

// board_size_index is written only by size setting and loading; an index
// outside the table answers 0 rather than reading past it.
const board_size_record* current_size_record() {
  // The unsigned cast makes a negative index large, so one comparison covers both ends.
  auto i = static_cast<uint32_t>(board_size_index);
  return i < 3 ? &board_size_table[i] : nullptr;
}
int32_t cmd_get_board_width(intptr_t, intptr_t) {
  const board_size_record* r = current_size_record();
  return r ? r->width : 0;
}
int32_t cmd_get_board_height(intptr_t, intptr_t) {
  const board_size_record* r = current_size_record();
  return r ? r->height : 0;
}

// An empty point and one off the board both answer 0; a stone is never 0 because of its tag, for
// example 0x10001 for colour 1.
int32_t cmd_get_stone(intptr_t a, intptr_t) {
  auto v = static_cast<uint32_t>(a);
  if (!interface_point_on_board(v, boardsize)) return 0;
  int32_t c = BD[point_from_interface(v, boardsize)];
  if (c != 1 && c != 2) return 0;
  return static_cast<int32_t>(make_stone_value(convert_colour(c)));
}

// The buffer must hold boardsize * boardsize words, 361 on 19 lines, written row by row from the
// top. The result is 0 with or without a buffer.
int32_t cmd_get_board(intptr_t a, intptr_t) {
  if (!a) return 0;
  auto* out = reinterpret_cast<uint32_t*>(a);
  for (int32_t y = 1; y <= boardsize; y++)
    for (int32_t x = 1; x <= boardsize; x++) {
      int32_t c = BD[y * stride + x];
      *out++ = (c == 1 || c == 2) ? make_stone_value(convert_colour(c)) : 0;
    }
  return 0;
}

int32_t cmd_get_move_record(intptr_t a, intptr_t b) {
  auto n = static_cast<uintptr_t>(b);
  int32_t count = game_moves[0] - first_move + 1;
  // count is checked below 1 first, since a negative one cast to unsigned would let almost any n
  // through.
  if (!a || count < 1 || n < 1 || n > static_cast<uintptr_t>(count)) return 0;
  // n counts game moves from 1: with first_move 5, n = 3 reads entry 7.
  int32_t entry = first_move + static_cast<int32_t>(n) - 1;
  if (entry < 1 || entry >= GAME_RECORD_SIZE) return 0;  // a damaged record is not read past its end
  *reinterpret_cast<engine_move_record*>(a) = make_engine_move_record(
      convert_colour(game_colours[entry]), game_moves[entry], boardsize);
  return 1;
}

// The fields are filled before the copy so the host receives the build data; the weekday has no
// place in the record. The version is returned even without a buffer.
int32_t cmd_get_engine_info(intptr_t a, intptr_t) {
  const build_date& d = build_date_record;
  engine_info.version = d.version;
  engine_info.year = d.year;
  engine_info.month = d.month;
  engine_info.day = d.day;
  engine_info.hour = d.hour;
  engine_info.minute = d.minute;
  engine_info.second = d.second;
  if (a) std::memcpy(reinterpret_cast<void*>(a), &engine_info, sizeof engine_info);
  return d.version;
}

int32_t cmd_init(intptr_t, intptr_t) {
  if (engine_status != STATUS_OFF) return 0;
  // A start that could not load its keys is reported, and the engine stays off.
  if (!engine_init()) return 0;
  // The status leaves STATUS_OFF only after a successful start, so a failed init can be tried
  // again.
  set_engine_state(PHASE_SETUP, STATUS_SETUP);
  return 1;
}

// The status test lets the release run once per init. fan_buffer is released with std::free, so it
// must come from the malloc family, and is nulled so no stale pointer remains.
int32_t cmd_shutdown(intptr_t, intptr_t) {
  if (engine_status == STATUS_OFF) return 0;
  set_engine_state(0, 0);
  free_pattern_memory();
  std::free(fan_buffer);
  fan_buffer = nullptr;
  clear_host_callbacks();
  return 1;
}

// Only reinterprets the word as an address; callers test the result for null before reading it.
const engine_move_record* record_at(intptr_t a) {
  return reinterpret_cast<const engine_move_record*>(a);
}

// Edits the board directly without adding an entry to the game record. Colour 0 clears the point,
// and clearing an empty point also succeeds.
int32_t cmd_set_stone(intptr_t a, intptr_t b) {
  auto where = static_cast<uint32_t>(a);
  auto stone = static_cast<uint32_t>(b);
  int32_t tag = stone_value_tag(stone), colour = stone_value_colour(stone);
  if (!interface_point_on_board(where, boardsize)) return ENGINE_ERR_BAD_ARGUMENT;
  // Tag 0 is accepted like tag 1 here, while cmd_test_move answers 0 for it without testing
  // legality. Higher tags pass only with colour 0.
  if (!(tag == 0 || tag == 1 || colour == 0) || colour > 2) return ENGINE_ERR_BAD_ARGUMENT;
  colour = convert_colour(colour);
  int32_t p = point_from_interface(where, boardsize);
  // The old stone is lifted first so that legal_move judges the new one on an empty point. Its
  // influence is withdrawn before BD[p] is cleared, because the call takes the colour from that
  // cell.
  if (BD[p] == BLACK || BD[p] == WHITE) {
    update_influence(BD[p], p, -1);
    BD[p] = EMPTY;
    rebuild_armies();
  }
  if (colour == 0) return 0;
  // edit_mode is raised for this one call and dropped before the result is examined; left on, it
  // would carry over into later legal_move calls such as those of cmd_test_move.
  edit_mode = 1;
  int32_t code = legal_move(colour, p);
  edit_mode = 0;
  if (code != MOVE_LEGAL) return engine_error_from_legal(code);
  update_influence(colour, p, 1);
  BD[p] = static_cast<uint8_t>(colour);
  rebuild_armies();
  return 0;
}

// Refusals answer 0 rather than an error code. The handler itself tests only that the point is
// empty; cmd_test_move is the one that reports ko and suicide.
int32_t cmd_play_move(intptr_t a, intptr_t) {
  const engine_move_record* r = record_at(a);
  if (!r) return 0;
  // This applies to passes as well: they need tag 1 and a point without NO_POINT, though the point
  // is not otherwise used.
  if (stone_value_tag(r->stone) != 1 || interface_point_has_no_point(r->point)) return 0;
  const bool pass = r->flags & MOVE_FLAG_PASS;
  if (!pass && !interface_point_on_board(r->point, boardsize)) return 0;
  const int32_t given = stone_value_colour(r->stone);
  // Only a stone of either colour goes on the board.
  if (given != 1 && given != 2) return 0;
  const int32_t colour = convert_colour(given);
  // Point 0 is how the record stores a pass, and what position_bookkeeping looks for.
  int32_t p = 0;
  if (!pass) {
    p = point_from_interface(r->point, boardsize);
    if (BD[p] != EMPTY) return 0;
  }
  if (!play_game_move(colour, p)) return 0;  // the record is full
  // The steps below need the move already made, since they read the new BD and movenumber.
  std::memcpy(shown_board, BD, sizeof shown_board);
  make_distance_board(p);
  position_bookkeeping();
  // Taken from the colour as given, not the converted one, because colour_to_move is in host
  // colours.
  colour_to_move = 3 - given;
  area_cache_valid = 0;
  return 1;
}

int32_t cmd_take_back(intptr_t, intptr_t) {
  // Entries before first_move belong to the position the game started from and cannot be taken
  // back.
  if (movenumber <= first_move) return 0;
  game_takeback();
  navigation_bookkeeping();
  return 1;
}

int32_t cmd_replay(intptr_t, intptr_t) {
  // movenumber is one past the last entry when there is nothing left to replay.
  if (movenumber > game_moves[0]) return 0;
  step_forward();
  navigation_bookkeeping();
  return 1;
}

int32_t cmd_goto_start(intptr_t, intptr_t) {
  goto_move(0);
  navigation_bookkeeping();
  return 1;
}

int32_t cmd_goto_end(intptr_t, intptr_t) {
  // goto_move takes the number of game moves to have on the board, so the full count leads to the
  // end and 0 to the start.
  goto_move(game_moves[0] - first_move + 1);
  navigation_bookkeeping();
  return 1;
}

int32_t cmd_goto_move(intptr_t a, intptr_t) {
  auto n = static_cast<uintptr_t>(a);
  int32_t count = game_moves[0] - first_move + 1;
  // n = 1 is the start and count + 1 the end: with 5 moves, n = 6 goes to goto_move(5). A negative
  // count is refused first, as it would wrap in the unsigned comparison.
  if (count < 0 || n < 1 || n > static_cast<uintptr_t>(count) + 1) return 0;
  goto_move(static_cast<int32_t>(n) - 1);
  navigation_bookkeeping();
  return 1;
}

int32_t cmd_set_game_mode(intptr_t a, intptr_t) {
  auto m = static_cast<int32_t>(a);
  // The mode also serves as the status, so mode 2 gives PHASE_PLAYING and STATUS_GAME. Modes other
  // than 1 and 2 leave the phase alone.
  int32_t result = set_engine_state(m == 1 ? PHASE_SETUP : m == 2 ? PHASE_PLAYING : STATE_KEEP, m);
  // Runs for whatever mode leaves the status at STATUS_GAME. first_move is set past the entries
  // present after initplay, so with 4 entries it becomes 5 and the game move count starts at 0.
  if (engine_status == STATUS_GAME) {
    initplay();
    first_move = game_moves[0] + 1;
    goto_move(0);
    std::memcpy(shown_board, BD, sizeof shown_board);
    area_cache_valid = 0;
  }
  return result;
}

int32_t cmd_test_move(intptr_t a, intptr_t) {
  const engine_move_record* r = record_at(a);
  if (!r) return ENGINE_ERR_INVALID;
  // Passes are answered before the point is checked, because their point word of 0 is not on the
  // board.
  if (r->flags & MOVE_FLAG_PASS) return 0;
  int32_t tag = stone_value_tag(r->stone), colour = stone_value_colour(r->stone);
  if (!interface_point_on_board(r->point, boardsize)) return ENGINE_ERR_INVALID;
  if (!(tag == 0 || tag == 1 || colour == 0) || colour > 2) return ENGINE_ERR_INVALID;
  if (tag == 0 || colour == 0) return 0;
  return engine_error_from_legal(legal_move(convert_colour(colour), point_from_interface(r->point, boardsize)));
}

}  // namespace

// ---- Dispatch --------------------------------------------------------------
#define CMD(handler, mask) {1, handler, mask}
// A row's position is its command number, so unused numbers such as 16 keep a row; dropping one
// would shift the later commands onto the wrong handlers.
#define NONE(mask) {0, nullptr, mask}

// Entries whose handler is not built yet stay at implemented 0 and answer 0.
engine_command_entry engine_command_table[ENGINE_COMMAND_COUNT] = {
    NONE(0),                             // 0
    CMD(cmd_init, 0x1),                  // 1
    CMD(cmd_shutdown, 0x2),              // 2
    NONE(0x2),                           // 3 NEW_GAME
    CMD(cmd_is_implemented, 0xFF),       // 4
    CMD(cmd_set_event_callback, 0xFFEF), // 5
    CMD(cmd_set_clock_callback, 0xFFEF), // 6
    CMD(cmd_get_board_sizes, 0xFF),      // 7
    NONE(0x2),                           // 8 SET_BOARD_SIZE
    CMD(cmd_get_level_range, 0xFF),      // 9
    CMD(cmd_set_play_level, 0xFFEF),     // 10
    CMD(cmd_get_rule_sets, 0xFF),        // 11
    NONE(0xFF),                          // 12 SET_SCORING_MODE
    CMD(cmd_return_one, 0xFF),           // 13
    CMD(cmd_return_two, 0xFF),           // 14
    CMD(cmd_set_stone, 0x2),             // 15
    NONE(0),                             // 16
    CMD(cmd_play_move, 0x4),             // 17
    NONE(0x4),                           // 18 GENERATE_MOVE
    CMD(cmd_is_thinking, 0x10),          // 19
    CMD(cmd_take_back, 0xC),             // 20
    CMD(cmd_replay, 0xC),                // 21
    CMD(cmd_goto_start, 0xC),            // 22
    CMD(cmd_goto_end, 0xC),              // 23
    CMD(cmd_get_move_count, 0x1C),       // 24
    CMD(cmd_get_move_number, 0x1C),      // 25
    CMD(cmd_goto_move, 0xC),             // 26
    CMD(cmd_nothing, 0x8),               // 27 NOP_27
    NONE(0x1C),                          // 28 GET_SCORE_INFO
    CMD(cmd_get_phase, 0xFF),            // 29
    CMD(cmd_get_status, 0xFF),           // 30
    CMD(cmd_set_game_mode, 0xFFEE),      // 31
    CMD(cmd_get_board_size, 0xFF),       // 32
    CMD(cmd_get_play_level, 0xFF),       // 33
    CMD(cmd_get_scoring_mode, 0xFF),     // 34
    CMD(cmd_get_colour_to_move, 0xFFFE), // 35
    CMD(cmd_get_stone, 0xFFFE),          // 36
    CMD(cmd_get_board_width, 0xFF),      // 37
    CMD(cmd_get_board_height, 0xFF),     // 38
    CMD(cmd_get_board, 0xFFFE),          // 39
    CMD(cmd_nothing, 0x6),               // 40 NOP_40
    CMD(cmd_test_move, 0x4),             // 41
    CMD(cmd_get_move_record, 0x1C),      // 42
    NONE(0),                             // 43
    NONE(0),                             // 44
    CMD(cmd_nothing, 0xFF),              // 45 NOP_45
    NONE(0xFF),                          // 46 GET_BOARD_DIAGNOSTICS
    CMD(cmd_get_engine_info, 0xFF),      // 47
    NONE(0xFFEE),                        // 48 SAVE_GAME_STATE
    NONE(0x2),                           // 49 LOAD_GAME_STATE
    CMD(cmd_set_text_callback, 0xFFEF),  // 50
};

#undef CMD
#undef NONE

// The argument words go through unread, and each handler decides what they mean. Since 0 is also
// an ordinary result, such as the success of cmd_test_move, the host tells a missing command apart
// through command 4.
int32_t engine_command(uint32_t cmd, intptr_t a, intptr_t b) {
  if (cmd >= ENGINE_COMMAND_COUNT) return 0;
  const engine_command_entry& e = engine_command_table[cmd];
  // Clearing implemented alone is enough to switch a row off, even with its handler still in
  // place.
  if (!e.implemented || !e.handler) return 0;
  return e.handler(a, b);
}
