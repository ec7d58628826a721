/*
 * Lets a host program drive the Go engine through numbered commands. engine_command looks the
 * number up in engine_command_table and passes two untyped arguments to the handler found there,
 * which casts them to numbers or pointers, checks them and calls the engine. Handlers share the
 * engine's globals, such as BD, game_moves, movenumber and first_move, with the host-side state
 * defined here. Colours cross between host and engine through convert_colour, because the engine
 * may hold the game with its colours swapped. Stepping through the record ends in
 * navigation_bookkeeping, which brings the host-side state back in line. Commands that change the
 * position are refused until cmd_init has succeeded.
 */
#include "engine_command.h"

#include <cstdlib>
#include <cstring>

#include "Area2.h"
#include "Armies.h"
#include "boards.h"
#include "evalboards.h"
#include "Fan.h"
#include "Genfuncs.h"
#include "Io.h"
#include "Label.h"
#include "M_go.h"
#include "Play.h"
#include "Rs232.h"
#include "sinks.h"

// ---- State -----------------------------------------------------------------
int32_t engine_phase = 0;
int32_t engine_status = STATUS_OFF;
// Last phase that position_bookkeeping announced: 1 ended, 2 playing. The initial 0 matches
// neither, so its first call sets the phase.
int32_t phase_cache = 0;

int32_t board_size_index = 2;
int32_t interface_play_level = 5;
int32_t scoring_mode = 1;
// Kept in the host's colour numbering, 1 or 2, not the engine's.
int32_t colour_to_move = 1;
int32_t area_cache_valid = 0;
int32_t cached_black_area = 0;
int32_t cached_white_area = 0;
// Engine points, cleared before each search; score type 4 hands them to the host, and 0 reads
// there as no point.
int32_t reported_point_1 = 0;
int32_t reported_point_2 = 0;
// Copy of BD as the host last saw it. It is refreshed with memcpy, so the two arrays must keep the
// same size, which the assertion enforces.
uint8_t shown_board[BOARD_CELLS];
static_assert(sizeof shown_board == sizeof BD);

// The row number is the host's size index and also byte 0 of a saved game, so reordering rows
// changes what old records mean. The count 3 is repeated as a literal in the range checks and in
// cmd_get_board_sizes.
const board_size_record board_size_table[3] = {
    {9, 9, "9x9"}, {13, 13, "13x13"}, {19, 19, "19x19"}};
const char rule_set_table[2][32] = {"Chinese", "Japanese"};

// Thursday 3 April 1997, 16:56:23.
const build_date build_date_record = {1212, 1997, 4, 3, 4, 16, 56, 23};

// The zero date and version fields are filled from build_date_record when cmd_get_engine_info
// runs.
engine_identification_record engine_info = {
    1, 8, 0, 0, 0, 0, 0, 0, 0, 0,
    "Velmora Go", "Velmora engine", "Velmora engine team", "Velmora engine team",
    "Quillon Software", "All rights reserved"};

// ---- Phase and status ------------------------------------------------------
int32_t set_engine_state(int32_t phase, int32_t status) {
  // cmd_set_game_mode passes its mode number as the status, so 2 is translated to STATUS_GAME
  // here. STATE_KEEP in either argument leaves that half unchanged, which lets cmd_generate_move
  // alter the status without touching the phase.
  int32_t s = status == STATE_KEEP ? engine_status : status;
  engine_status = s == 2 ? STATUS_GAME : s;
  if (phase != STATE_KEEP) engine_phase = phase;
  return 1;
}

// Two passes in a row end the game. movenumber is the entry to be played next, so with movenumber
// 5 the entries tested are 4 and 3. Going back before the second pass turns the phase to playing
// again.
void position_bookkeeping() {
  int32_t m = movenumber;
  // The move number is tested first: entries below 1 are not passes but the
  // record's count and nothing at all.
  bool ended = m > 2 && m <= GAME_RECORD_SIZE && game_moves[m - 1] == 0 && game_moves[m - 2] == 0;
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
  // At the start of play the first recorded move itself tells who begins; later the side to move
  // is the opposite of the last move played. With first_move 1 and movenumber 4, entry 3 is read,
  // and if its colour is 1 the engine colour to move is 2, which is then converted for the host.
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

// Zeroing the interval and the tick along with the pointers means yield_ratio is not recomputed
// until both functions have been registered again.
void clear_host_callbacks() {
  event_callback = nullptr;
  clock_callback = nullptr;
  event_interval = 0;
  clock_tick = 0;
}

// ---- Helpers ---------------------------------------------------------------
int32_t engine_error_from_legal(int32_t code) {
  switch (code) {
    case MOVE_LEGAL: return 0;
    case MOVE_KO: return ENGINE_ERR_KO;
    case MOVE_SUICIDE: return ENGINE_ERR_SUICIDE;
    case MOVE_OCCUPIED: return ENGINE_ERR_OCCUPIED;
    case MOVE_EDIT_CAPTURE: return ENGINE_ERR_SETUP_CAPTURE;
    default: return ENGINE_ERR_INVALID;
  }
}

engine_move_record make_engine_move_record(int32_t colour, int32_t p, int32_t n) {
  if (p == 0) return {MOVE_FLAG_PASS, make_stone_value(colour), 0, 0};
  return {0, make_stone_value(colour), NO_POINT_WORD, interface_from_point(p, n)};
}

// Exchanges black and white in the position and in the whole record while keeping the same place
// in the game. The recorded colours must be flipped before goto_move, which rebuilds the position
// from them. 3 - c turns 1 into 2 and 2 into 1; other values stay as they are.
void NewSwapColours() {
  edit_swap_colours();
  for (int32_t i = 1; i <= game_moves[0] && i < GAME_RECORD_SIZE; ++i)
    if (game_colours[i] == BLACK || game_colours[i] == WHITE) game_colours[i] = 3 - game_colours[i];
  invalidate_prevals("NewSwapColours");
  goto_move(movenumber - first_move);
  colours_swapped = !colours_swapped;
}

// ---- Game state record -------------------------------------------------------
namespace {
// Stores the low 16 bits, low byte first, whatever the machine's own byte order: 300 becomes 44
// and 1, and get16 gives 44 + 256 = 300. A negative value would come back as a large positive one.
void put16(uint8_t* at, int32_t v) {
  at[0] = static_cast<uint8_t>(v & 0xFF);
  at[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
int32_t get16(const uint8_t* at) { return at[0] | (at[1] << 8); }

int32_t record_count() {
  return game_moves[0] < 0 ? 0 : game_moves[0] < GAME_STATE_SLOTS ? game_moves[0] : GAME_STATE_SLOTS;
}

// Colour of an entry word (3 reads as 0), and its point.
int32_t entry_colour(int32_t word) {
  // The colour sits in the top two bits and the point in the low twelve. Colour 2 at point 64 is
  // stored as 32768 + 64 = 32832, and shifting and masking give back 2 and 64.
  const int32_t c = (word >> 14) & 3;
  return c == 3 ? 0 : c;
}
int32_t entry_point(int32_t word) { return word & 0xFFF; }

// Replays the entries on a scratch board of n lines, with captures and the
// suicide rule of the game record: false when an entry names a point off
// the board, a stone without a colour, or a point that holds a stone.
bool entries_playable(const uint8_t* record, int32_t count, int32_t n) {
  // Cells are numbered y * s + x with x and y from 1, so column 0 is a border that also closes the
  // right edge of the row before. On 9x9 s is 10, and the point x 3, y 4 is cell 43 with
  // neighbours 44, 42, 53 and 33.
  const int32_t s = n + 1;
  uint8_t board[BOARD_CELLS];
  std::memset(board, OFFBOARD, sizeof board);
  for (int32_t y = 1; y <= n; ++y)
    for (int32_t x = 1; x <= n; ++x) board[y * s + x] = EMPTY;
  const int32_t around[4] = {1, -1, s, -s};
  // Stones of the chain at p, and whether it has a liberty.
  auto chain = [&](int32_t p, int32_t* stones, int32_t& size) {
    bool free = false;
    uint8_t seen[BOARD_CELLS] = {};
    size = 0;
    stones[size++] = p;
    seen[p] = 1;
    // stones serves as both work queue and result: size grows while the loop runs, and the loop
    // ends when no new neighbour of the same colour turns up. seen lets each cell in once, so
    // BOARD_CELLS places are enough. A liberty does not stop the search, so the list is complete
    // either way.
    for (int32_t i = 0; i < size; ++i)
      for (int32_t d : around) {
        const int32_t q = stones[i] + d;
        if (q < 0 || q >= BOARD_CELLS || seen[q]) continue;
        if (board[q] == EMPTY) free = true;
        if (board[q] == board[p]) {
          seen[q] = 1;
          stones[size++] = q;
        }
      }
    return free;
  };
  int32_t stones[BOARD_CELLS];
  for (int32_t i = 0; i < count; ++i) {
    // The entries follow ten header bytes: four single bytes and three 16-bit words.
    const int32_t word = get16(record + 10 + 2 * i);
    const int32_t p = entry_point(word), c = entry_colour(word);
    if (p == 0) continue;  // a pass
    const int32_t x = p % s, y = p / s;
    // The coordinate tests must come before board[p], since a 12-bit point can reach 4095. They
    // also catch border cells: on 9x9, point 50 gives x 0 and y 5 and is rejected.
    if (c == 0 || x < 1 || x > n || y < 1 || y > n || board[p] != EMPTY) return false;
    board[p] = static_cast<uint8_t>(c);
    // Enemy chains are lifted as they are found, so a chain touching the new stone on two sides is
    // already EMPTY the second time and is not handled twice.
    for (int32_t d : around) {
      const int32_t q = p + d;
      int32_t size = 0;
      if (board[q] == 3 - c && !chain(q, stones, size))
        for (int32_t k = 0; k < size; ++k) board[stones[k]] = EMPTY;
    }
    // Tested only after the captures, because a stone that takes enemies gains liberties from
    // them. If the chain still has none, it is suicide and its own stones come off; the entry
    // remains valid.
    int32_t size = 0;
    if (!chain(p, stones, size))
      for (int32_t k = 0; k < size; ++k) board[stones[k]] = EMPTY;
  }
  return true;
}
}  // namespace

// Writes the game into buffer, or with a null buffer only returns the size needed, so a host can
// ask first, allocate, and call again. Kind 2 has a fixed size with unused slots written as zero;
// another kind grows by two bytes per entry, so 30 entries take 60 bytes after the header.
int32_t save_game_state(uint8_t* buffer, int32_t kind) {
  const int32_t count = record_count();
  const int32_t size = kind == 2 ? GAME_STATE_FULL_SIZE : 2 * count + GAME_STATE_HEADER_SIZE;
  if (!buffer) return size;
  buffer[0] = static_cast<uint8_t>(board_size_index);
  buffer[1] = static_cast<uint8_t>(interface_play_level);
  buffer[2] = static_cast<uint8_t>(scoring_mode);
  buffer[3] = static_cast<uint8_t>(engine_phase);
  put16(buffer + 4, movenumber);
  put16(buffer + 6, game_moves[0]);
  put16(buffer + 8, first_move);
  const int32_t slots = kind == 2 ? GAME_STATE_SLOTS : count;
  for (int32_t i = 0; i < slots; ++i) {
    int32_t word = 0;
    if (i < count) {
      // Saved in host colours, so the record does not depend on whether the engine's colours were
      // swapped at the time; load_game_state converts them back.
      int32_t c = convert_colour(game_colours[i + 1]);
      if (c != 1 && c != 2) c = 0;
      word = (game_moves[i + 1] & 0xFFF) | (c << 14);
    }
    put16(buffer + GAME_STATE_HEADER_SIZE + 2 * i, word);
  }
  return size;
}

// Returns 1 when the record can be loaded, and changes no engine state. No length is passed: the
// buffer must hold the header and two bytes for each entry it announces.
int32_t check_game_state(const uint8_t* record) {
  if (!record) return 0;
  const int32_t index = record[0] > 2 ? 2 : record[0];
  const int32_t n = board_size_table[index].width;
  const int32_t count = get16(record + 6), first = get16(record + 8);
  // The engine's record holds entries 1..399.
  if (count > GAME_RECORD_SIZE - 1) return 0;
  // first may be one past the last entry, which means that all recorded entries precede the start
  // of play.
  if (first < 1 || first > count + 1) return 0;
  return entries_playable(record, count, n) ? 1 : 0;
}

int32_t load_game_state(const uint8_t* record) {
  // Checked before anything is changed, so a refused record leaves the current game as it was.
  if (!check_game_state(record)) return 0;
  const int32_t index = record[0] > 2 ? 2 : record[0];
  const int32_t level = record[1] >= 5 && record[1] <= 100 ? record[1] : 1;
  // The size must be set before reinit_boardsize, and the new game must be started before the
  // record is filled in below. goto_move comes last because it needs first_move and the entries in
  // place.
  boardsize = board_size_table[index].width;
  board_size_index = index;
  reinit_boardsize();
  start_new_game_by_key();
  play_level = level;
  invalidate_prevals("enginechangeplaylevel");
  interface_play_level = level;
  allow_flip_chinese_rules = 0;
  invalidate_prevals("enginechangescoringmode");
  scoring_mode = 1;
  area_cache_valid = 0;
  set_engine_state(record[3] == 2 ? PHASE_PLAYING : PHASE_ENDED, STATUS_GAME);
  const int32_t count = get16(record + 6);
  first_move = get16(record + 8);
  game_moves[0] = count;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t word = get16(record + GAME_STATE_HEADER_SIZE + 2 * i);
    game_moves[i + 1] = entry_point(word);
    game_colours[i + 1] = convert_colour(entry_colour(word));
  }
  // The saved position is limited to 1 through count + 1, the place after the last entry.
  // goto_move counts from first_move, so next 11 with first_move 3 becomes 8.
  int32_t next = get16(record + 4);
  if (next < 1) next = 1;
  if (next > count + 1) next = count + 1;
  goto_move(next - first_move);
  navigation_bookkeeping();
  return 1;
}

// ---- Handlers --------------------------------------------------------------
namespace {

// Commands that touch the position or run the engine need a started engine.
bool engine_off() { return engine_status == STATUS_OFF; }

int32_t cmd_is_implemented(intptr_t a, intptr_t) {
  // Cast to unsigned so that a negative number turns into a huge one and fails the single
  // comparison.
  auto n = static_cast<uintptr_t>(a);
  if (n >= ENGINE_COMMAND_COUNT) return 0;
  return engine_command_table[n].implemented;
}

int32_t cmd_set_event_callback(intptr_t a, intptr_t b) {
  auto interval = static_cast<uint32_t>(b);
  if (interval == 0) return 0;
  event_interval = interval;
  event_callback = reinterpret_cast<engine_event_fn>(a);
  // The ratio needs both the interval and the tick, so whichever of the two callbacks is
  // registered second computes it. An interval of 100 with a tick of 30 gives 3; 10 with 50 gives
  // 0, which is raised to 1.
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

// A null destination just returns the number of rows; otherwise the host's buffer must have room
// for all three.
int32_t cmd_get_board_sizes(intptr_t a, intptr_t) {
  if (a) std::memcpy(reinterpret_cast<void*>(a), board_size_table, sizeof board_size_table);
  return 3;
}

int32_t cmd_get_level_range(intptr_t a, intptr_t b) {
  if (a) *reinterpret_cast<int32_t*>(a) = 5;
  if (b) *reinterpret_cast<int32_t*>(b) = 100;
  return 0;
}

int32_t cmd_set_play_level(intptr_t a, intptr_t) {
  if (a < 5 || a > 100) return 0;
  // Cached evaluations stay: the host sets the level before every computer
  // move, and only a loaded game drops them with its level.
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

// Entries before first_move are not counted as moves. With first_move 3 and 12 recorded entries
// the count is 10, and movenumber 3 is reported as move 1.
int32_t cmd_get_move_count(intptr_t, intptr_t) { return game_moves[0] - first_move + 1; }
int32_t cmd_get_move_number(intptr_t, intptr_t) { return movenumber - first_move + 1; }

int32_t cmd_get_phase(intptr_t, intptr_t) { return engine_phase; }
int32_t cmd_get_status(intptr_t, intptr_t) { return engine_status; }
int32_t cmd_get_board_size(intptr_t, intptr_t) { return board_size_index; }
int32_t cmd_get_play_level(intptr_t, intptr_t) { return play_level; }
int32_t cmd_get_scoring_mode(intptr_t, intptr_t) { return scoring_mode; }
int32_t cmd_get_colour_to_move(intptr_t, intptr_t) { return colour_to_move; }

// board_size_index is written only by size setting and loading; an index
// outside the table answers 0 rather than reading past it.
const board_size_record* current_size_record() {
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

// Answers 0 for an empty point and for one off the board alike, so the host cannot tell them apart
// from the result.
int32_t cmd_get_stone(intptr_t a, intptr_t) {
  auto v = static_cast<uint32_t>(a);
  if (!interface_point_on_board(v, boardsize)) return 0;
  int32_t c = BD[point_from_interface(v, boardsize)];
  if (c != 1 && c != 2) return 0;
  return static_cast<int32_t>(make_stone_value(convert_colour(c)));
}

// Writes one 32-bit word per point, row by row from y 1, without the border: 81 words on 9x9. The
// return value is 0 even when the board was written.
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
  if (!a || engine_off() || count < 1 || n < 1 || n > static_cast<uintptr_t>(count)) return 0;
  // n counts from 1 at the start of play, so with first_move 3 the host's move 1 is entry 3.
  int32_t entry = first_move + static_cast<int32_t>(n) - 1;
  if (entry < 1 || entry >= GAME_RECORD_SIZE) return 0;  // a damaged record is not read past its end
  *reinterpret_cast<engine_move_record*>(a) = make_engine_move_record(
      convert_colour(game_colours[entry]), game_moves[entry], boardsize);
  return 1;
}

int32_t cmd_get_engine_info(intptr_t a, intptr_t) {
  const build_date& d = build_date_record;
  engine_info.version = d.version;
  engine_info.year = d.year;
  engine_info.month = d.month;
  engine_info.day = d.day;
  engine_info.hour = d.hour;
  engine_info.minute = d.minute;
  engine_info.second = d.second;
  if (!a) return 0;
  std::memcpy(reinterpret_cast<void*>(a), &engine_info, sizeof engine_info);
  return d.version;
}

int32_t cmd_init(intptr_t, intptr_t) {
  if (engine_status != STATUS_OFF) return 0;
  // A start that could not load its keys is reported, and the engine stays off.
  if (!engine_init()) return 0;
  // The engine starts on 19x19; the size queries describe the board it holds.
  board_size_index = 2;
  set_engine_state(PHASE_SETUP, STATUS_SETUP);
  return 1;
}

int32_t cmd_shutdown(intptr_t, intptr_t) {
  if (engine_status == STATUS_OFF) return 0;
  // Turning the status off first makes commands guarded by engine_off refuse from here on.
  // fan_buffer is nulled after the free so that no dangling pointer remains.
  set_engine_state(0, 0);
  free_pattern_memory();
  std::free(fan_buffer);
  fan_buffer = nullptr;
  clear_host_callbacks();
  return 1;
}

const engine_move_record* record_at(intptr_t a) {
  return reinterpret_cast<const engine_move_record*>(a);
}

// A stone value the set-up and test commands take: colour 0 to 2, and tag 0
// or 1 unless the colour is 0.
bool stone_value_valid(uint32_t stone) {
  const int32_t tag = stone_value_tag(stone), colour = stone_value_colour(stone);
  return (tag == 0 || tag == 1 || colour == 0) && colour <= 2;
}

int32_t cmd_set_stone(intptr_t a, intptr_t b) {
  auto where = static_cast<uint32_t>(a);
  auto stone = static_cast<uint32_t>(b);
  if (engine_off()) return ENGINE_ERR_INVALID;
  if (!interface_point_on_board(where, boardsize)) return ENGINE_ERR_BAD_ARGUMENT;
  if (!stone_value_valid(stone)) return ENGINE_ERR_BAD_ARGUMENT;
  const int32_t colour = convert_colour(stone_value_colour(stone));
  int32_t p = point_from_interface(where, boardsize);
  // Remembers the stone being replaced. It has to come off before legal_move, which would
  // otherwise find the point occupied, and it is put back if the new stone is refused. Colour 0
  // stops after the removal, so it erases and succeeds on an empty point too.
  const int32_t removed = BD[p] == BLACK || BD[p] == WHITE ? BD[p] : EMPTY;
  if (removed != EMPTY) edit_remove_stone(p);
  if (colour == 0) return 0;
  // edit_mode is raised for the legality test alone and must be lowered before the early return
  // below.
  edit_mode = 1;
  int32_t code = legal_move(colour, p);
  edit_mode = 0;
  if (code != MOVE_LEGAL) {
    // A refused stone leaves the point as it was.
    if (removed != EMPTY) edit_place_stone(removed, p);
    return engine_error_from_legal(code);
  }
  edit_place_stone(colour, p);
  return 0;
}

int32_t cmd_play_move(intptr_t a, intptr_t) {
  const engine_move_record* r = record_at(a);
  if (!r || engine_off()) return 0;
  // The test for a missing point applies to a pass as well, even though a pass does not use its
  // point word.
  if (stone_value_tag(r->stone) != 1 || interface_point_has_no_point(r->point)) return 0;
  const bool pass = r->flags & MOVE_FLAG_PASS;
  if (!pass && !interface_point_on_board(r->point, boardsize)) return 0;
  const int32_t given = stone_value_colour(r->stone);
  // Only a stone of either colour goes on the board.
  if (given != 1 && given != 2) return 0;
  const int32_t colour = convert_colour(given);
  int32_t p = 0;
  if (!pass) {
    p = point_from_interface(r->point, boardsize);
    // This handler asks only for an empty point; cmd_test_move is the command that reports the ko
    // and suicide codes.
    if (BD[p] != EMPTY) return 0;
  }
  if (!play_game_move(colour, p)) return 0;  // the record is full
  std::memcpy(shown_board, BD, sizeof shown_board);
  make_distance_board(p);
  position_bookkeeping();
  // given is already a host colour, so the opponent is 3 - given without conversion.
  colour_to_move = 3 - given;
  area_cache_valid = 0;
  return 1;
}

int32_t cmd_take_back(intptr_t, intptr_t) {
  if (engine_off()) return 0;
  // Stops at first_move, so entries made before play began cannot be taken back.
  if (movenumber <= first_move) return 0;
  game_takeback();
  navigation_bookkeeping();
  return 1;
}

int32_t cmd_replay(intptr_t, intptr_t) {
  if (engine_off()) return 0;
  // movenumber past the last entry means there is nothing left to replay.
  if (movenumber > game_moves[0]) return 0;
  step_forward();
  navigation_bookkeeping();
  return 1;
}

int32_t cmd_goto_start(intptr_t, intptr_t) {
  if (engine_off()) return 0;
  goto_move(0);
  navigation_bookkeeping();
  return 1;
}

int32_t cmd_goto_end(intptr_t, intptr_t) {
  if (engine_off()) return 0;
  goto_move(game_moves[0] - first_move + 1);
  navigation_bookkeeping();
  return 1;
}

int32_t cmd_goto_move(intptr_t a, intptr_t) {
  auto n = static_cast<uintptr_t>(a);
  // n is the number of the move to be played next, from 1 to count + 1. With 10 moves, n 11
  // becomes goto_move(10), the same place cmd_goto_end reaches. A negative count is refused before
  // the cast, which would make it huge.
  int32_t count = game_moves[0] - first_move + 1;
  if (engine_off() || count < 0 || n < 1 || n > static_cast<uintptr_t>(count) + 1) return 0;
  goto_move(static_cast<int32_t>(n) - 1);
  navigation_bookkeeping();
  return 1;
}

int32_t cmd_set_game_mode(intptr_t a, intptr_t) {
  auto m = static_cast<int32_t>(a);
  // Other modes would store themselves as the status: 0 would let INIT run
  // over a live engine, 4 would claim a search that is not running.
  if (engine_off() || (m != 1 && m != 2 && m != STATE_KEEP)) return 0;
  int32_t result = set_engine_state(m == 1 ? PHASE_SETUP : m == 2 ? PHASE_PLAYING : STATE_KEEP, m);
  if (engine_status == STATUS_GAME) {
    // Play starts after whatever the record holds at this point: with 4 entries first_move becomes
    // 5 and the move count 0. This block runs whenever the resulting status is STATUS_GAME, so
    // STATE_KEEP during a game also restarts play here.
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
  if (!r || engine_off()) return ENGINE_ERR_INVALID;
  // A pass is accepted before its point or stone is looked at. Further down, a stone value with
  // tag 0 or colour 0 also answers 0, without asking legal_move.
  if (r->flags & MOVE_FLAG_PASS) return 0;
  if (!interface_point_on_board(r->point, boardsize)) return ENGINE_ERR_INVALID;
  if (!stone_value_valid(r->stone)) return ENGINE_ERR_INVALID;
  const int32_t tag = stone_value_tag(r->stone), colour = stone_value_colour(r->stone);
  if (tag == 0 || colour == 0) return 0;
  return engine_error_from_legal(legal_move(convert_colour(colour), point_from_interface(r->point, boardsize)));
}

int32_t cmd_new_game(intptr_t, intptr_t) {
  if (engine_off()) return 0;
  start_new_game_by_key();
  return 1;
}

int32_t cmd_set_board_size(intptr_t a, intptr_t) {
  auto index = static_cast<uintptr_t>(a);
  if (engine_off() || index >= 3) return 0;
  boardsize = board_size_table[index].width;
  board_size_index = static_cast<int32_t>(index);
  reinit_boardsize();
  start_new_game_by_key();
  return 1;
}

int32_t cmd_set_scoring_mode(intptr_t a, intptr_t) {
  if (static_cast<uintptr_t>(a) >= 2) return 0;
  allow_flip_chinese_rules = 0;
  invalidate_prevals("enginechangescoringmode");
  scoring_mode = 1;
  area_cache_valid = 0;
  return 1;
}

int32_t cmd_generate_move(intptr_t a, intptr_t b) {
  auto* out = reinterpret_cast<engine_move_record*>(a);
  // A second request made while a search is running finds thinking set and is refused, so searches
  // do not nest. The found move is only reported; colour_to_move and shown_board change when the
  // host sends it to cmd_play_move.
  if (!out || engine_off() || (b != 1 && b != 2) || thinking || !engine_callbacks_registered()) return 0;
  const auto colour = static_cast<int32_t>(b);
  thinking = 1;
  *out = {0, 0, 0, 0};
  // bestmove is called with 1, so the side asked for must be the engine's colour 1. If the host
  // asks for 2 while the colours are not swapped, they are swapped now; asking for 1 later swaps
  // them back.
  if ((colour == 1 && colours_swapped) || (colour == 2 && !colours_swapped)) NewSwapColours();
  yield_enabled = 1;
  reported_point_1 = reported_point_2 = 0;
  set_engine_state(STATE_KEEP, STATUS_THINKING);
  int32_t p = bestmove(1);
  set_engine_state(STATE_KEEP, STATUS_GAME);
  yield_enabled = 0;
  thinking = 0;
  // A point off the board has no interface point: it is offered as a pass.
  if (p < first_point || p > last_point || BD[p] == OFFBOARD) p = 0;
  *out = make_engine_move_record(colour, p, boardsize);
  return 1;
}

void refresh_area_cache() {
  // Scoring is skipped while the flag is set, so code that changes the position has to clear
  // area_cache_valid or the host gets old totals.
  if (area_cache_valid) return;
  score_both_sides();
  cached_black_area = black_points;
  cached_white_area = white_points;
  area_cache_valid = 1;
}

int32_t cmd_get_score_info(intptr_t a, intptr_t b) {
  const auto type = static_cast<uintptr_t>(a);
  auto* out = reinterpret_cast<int32_t*>(b);
  // With no destination the answer is the number of elements to provide, even when the engine is
  // off. Type 3 counts bytes, 81 on 9x9; the other types count 32-bit integers.
  if (!out) return type == 3 ? boardsize * boardsize : (type == 1 || type == 2 || type == 4) ? 2 : 0;
  if (engine_off() || type < 1 || type > 4) return 0;
  switch (type) {
    case 1:
      // Stones captured by each host colour.
      out[0] = prisoners[convert_colour(WHITE)];
      out[1] = prisoners[convert_colour(BLACK)];
      break;
    case 2:
      refresh_area_cache();
      out[0] = cached_black_area;
      out[1] = cached_white_area;
      break;
    case 3: {
      refresh_area_cache();
      auto* map = reinterpret_cast<uint8_t*>(b);
      for (int32_t y = 1; y <= boardsize; ++y)
        for (int32_t x = 1; x <= boardsize; ++x) {
          const int32_t p = y * stride + x;
          uint8_t v = 0;
          // A stone reports its host colour, 1 or 2, whatever SCOREB holds. An empty point gives 3
          // or 4 for SCOREB 1 or 2, and 0 for other values.
          if (SCOREB[p] == 9 || BD[p] == BLACK || BD[p] == WHITE) {
            v = static_cast<uint8_t>(BD[p] == BLACK || BD[p] == WHITE ? convert_colour(BD[p]) : 0);
          } else if (SCOREB[p] == 1) {
            v = 3;
          } else if (SCOREB[p] == 2) {
            v = 4;
          }
          *map++ = v;
        }
      break;
    }
    default: {
      // Splits an engine point into column and row: with a stride of 20, point 64 is x 4 and y 3.
      // Point 0 has x 0 and so yields NO_POINT_WORD. The stride test prevents a division by zero.
      auto word = [](int32_t p) {
        if (stride == 0) return NO_POINT_WORD;
        const int32_t x = p % stride, y = p / stride;
        if (x < 1 || x > boardsize || y < 1 || y > boardsize) return NO_POINT_WORD;
        return make_interface_point(x, y);
      };
      out[0] = static_cast<int32_t>(word(reported_point_1));
      out[1] = static_cast<int32_t>(word(reported_point_2));
    }
  }
  return 1;
}

int32_t cmd_get_board_diagnostics(intptr_t a, intptr_t) {
  const auto index = static_cast<uintptr_t>(a);
  if (index >= NAMED_BOARD_COUNT) return 0;
  debug_printf("ENGINE COMMAND : Get board diagnostics : %s", named_board_table[index].name);
  return 0;
}

int32_t cmd_save_game_state(intptr_t a, intptr_t b) {
  return save_game_state(reinterpret_cast<uint8_t*>(a), static_cast<int32_t>(b));
}

int32_t cmd_load_game_state(intptr_t a, intptr_t b) {
  // Both kinds are read the same way, because the entry count in the header decides how far to
  // read and the zero slots of kind 2 come after the entries.
  if (!a || (b != 1 && b != 2) || engine_off()) return 0;
  return load_game_state(reinterpret_cast<const uint8_t*>(a));
}

}  // namespace

// ---- Dispatch --------------------------------------------------------------
#define CMD(handler, mask) {1, handler, mask}
#define NONE(mask) {0, nullptr, mask}

// The position in the table is the command number, so a row must not be inserted or removed in the
// middle; NONE holds the place of an unused number. engine_command does not consult the mask, so a
// handler that needs a started engine has to check for it itself.
engine_command_entry engine_command_table[ENGINE_COMMAND_COUNT] = {
    NONE(0),                             // 0
    CMD(cmd_init, 0x1),                  // 1
    CMD(cmd_shutdown, 0x2),              // 2
    CMD(cmd_new_game, 0x2),              // 3
    CMD(cmd_is_implemented, 0xFF),       // 4
    CMD(cmd_set_event_callback, 0xFFEF), // 5
    CMD(cmd_set_clock_callback, 0xFFEF), // 6
    CMD(cmd_get_board_sizes, 0xFF),      // 7
    CMD(cmd_set_board_size, 0x2),        // 8
    CMD(cmd_get_level_range, 0xFF),      // 9
    CMD(cmd_set_play_level, 0xFFEF),     // 10
    CMD(cmd_get_rule_sets, 0xFF),        // 11
    CMD(cmd_set_scoring_mode, 0xFF),      // 12
    CMD(cmd_return_one, 0xFF),           // 13
    CMD(cmd_return_two, 0xFF),           // 14
    CMD(cmd_set_stone, 0x2),             // 15
    NONE(0),                             // 16
    CMD(cmd_play_move, 0x4),             // 17
    CMD(cmd_generate_move, 0x4),          // 18
    CMD(cmd_is_thinking, 0x10),          // 19
    CMD(cmd_take_back, 0xC),             // 20
    CMD(cmd_replay, 0xC),                // 21
    CMD(cmd_goto_start, 0xC),            // 22
    CMD(cmd_goto_end, 0xC),              // 23
    CMD(cmd_get_move_count, 0x1C),       // 24
    CMD(cmd_get_move_number, 0x1C),      // 25
    CMD(cmd_goto_move, 0xC),             // 26
    CMD(cmd_nothing, 0x8),               // 27 NOP_27
    CMD(cmd_get_score_info, 0x1C),        // 28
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
    CMD(cmd_get_board_diagnostics, 0xFF), // 46
    CMD(cmd_get_engine_info, 0xFF),      // 47
    CMD(cmd_save_game_state, 0xFFEE),     // 48
    CMD(cmd_load_game_state, 0x2),        // 49
    CMD(cmd_set_text_callback, 0xFFEF),  // 50
};

#undef CMD
#undef NONE

// An unknown or empty command returns 0, but the meaning of 0 depends on the command:
// cmd_set_stone and cmd_test_move use it for acceptance, while cmd_play_move uses it for refusal.
int32_t engine_command(uint32_t cmd, intptr_t a, intptr_t b) {
  if (cmd >= ENGINE_COMMAND_COUNT) return 0;
  const engine_command_entry& e = engine_command_table[cmd];
  if (!e.implemented || !e.handler) return 0;
  return e.handler(a, b);
}
