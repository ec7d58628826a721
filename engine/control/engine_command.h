// The engine's one entry point for the host: a numbered command dispatcher,
// the engine's phase and status, the host's callbacks with the yield point,
// the variables the host writes directly, and the interface records.
#pragma once
#include <cstdint>

#include "boards.h"
#include "run_state.h"

// ---- Commands --------------------------------------------------------------
enum : uint32_t {
  ENGINE_CMD_INIT = 1,
  ENGINE_CMD_SHUTDOWN = 2,
  ENGINE_CMD_NEW_GAME = 3,
  ENGINE_CMD_IS_IMPLEMENTED = 4,
  ENGINE_CMD_SET_EVENT_CALLBACK = 5,
  ENGINE_CMD_SET_CLOCK_CALLBACK = 6,
  ENGINE_CMD_GET_BOARD_SIZES = 7,
  ENGINE_CMD_SET_BOARD_SIZE = 8,
  ENGINE_CMD_GET_LEVEL_RANGE = 9,
  ENGINE_CMD_SET_PLAY_LEVEL = 10,
  ENGINE_CMD_GET_RULE_SETS = 11,
  ENGINE_CMD_SET_SCORING_MODE = 12,
  ENGINE_CMD_RETURN_ONE = 13,
  ENGINE_CMD_RETURN_TWO = 14,
  ENGINE_CMD_SET_STONE = 15,
  ENGINE_CMD_PLAY_MOVE = 17,
  ENGINE_CMD_GENERATE_MOVE = 18,
  ENGINE_CMD_IS_THINKING = 19,
  ENGINE_CMD_TAKE_BACK = 20,
  ENGINE_CMD_REPLAY = 21,
  ENGINE_CMD_GOTO_START = 22,
  ENGINE_CMD_GOTO_END = 23,
  ENGINE_CMD_GET_MOVE_COUNT = 24,
  ENGINE_CMD_GET_MOVE_NUMBER = 25,
  ENGINE_CMD_GOTO_MOVE = 26,
  ENGINE_CMD_NOP_27 = 27,
  ENGINE_CMD_GET_SCORE_INFO = 28,
  ENGINE_CMD_GET_PHASE = 29,
  ENGINE_CMD_GET_STATUS = 30,
  ENGINE_CMD_SET_GAME_MODE = 31,
  ENGINE_CMD_GET_BOARD_SIZE = 32,
  ENGINE_CMD_GET_PLAY_LEVEL = 33,
  ENGINE_CMD_GET_SCORING_MODE = 34,
  ENGINE_CMD_GET_COLOUR_TO_MOVE = 35,
  ENGINE_CMD_GET_STONE = 36,
  ENGINE_CMD_GET_BOARD_WIDTH = 37,
  ENGINE_CMD_GET_BOARD_HEIGHT = 38,
  ENGINE_CMD_GET_BOARD = 39,
  ENGINE_CMD_NOP_40 = 40,
  ENGINE_CMD_TEST_MOVE = 41,
  ENGINE_CMD_GET_MOVE_RECORD = 42,
  ENGINE_CMD_NOP_45 = 45,
  ENGINE_CMD_GET_BOARD_DIAGNOSTICS = 46,
  ENGINE_CMD_GET_ENGINE_INFO = 47,
  ENGINE_CMD_SAVE_GAME_STATE = 48,
  ENGINE_CMD_LOAD_GAME_STATE = 49,
  ENGINE_CMD_SET_TEXT_CALLBACK = 50,
};
constexpr uint32_t ENGINE_COMMAND_COUNT = 51;  // numbers 0..50

// Bits of allowed_states; they document the interface and enforce nothing.
enum : int32_t {
  ENGINE_STATE_BIT_OFF = 0x1,       // status 0
  ENGINE_STATE_BIT_SETUP = 0x2,     // phase 1
  ENGINE_STATE_BIT_PLAYING = 0x4,   // phase 2
  ENGINE_STATE_BIT_ENDED = 0x8,     // phase 3
  ENGINE_STATE_BIT_THINKING = 0x10, // status 4
};

// Argument words are pointer-wide: integers or addresses of caller buffers.
using engine_handler = int32_t (*)(intptr_t a, intptr_t b);

struct engine_command_entry {
  int32_t implemented;     // 1 when the command exists
  engine_handler handler;  // null where implemented is 0
  int32_t allowed_states;  // ENGINE_STATE_BIT_* mask
};
extern engine_command_entry engine_command_table[ENGINE_COMMAND_COUNT];  // [command number]: handler and allowed states

// Numbers above 50 and entries not implemented answer 0 with no effect;
// otherwise the handler's result.
int32_t engine_command(uint32_t cmd, intptr_t a, intptr_t b);

// ---- Phase and status ------------------------------------------------------
enum : int32_t {
  PHASE_SETUP = 1,
  PHASE_PLAYING = 2,
  PHASE_ENDED = 3,
  STATUS_OFF = 0,
  STATUS_SETUP = 1,
  STATUS_GAME = 3,
  STATUS_THINKING = 4,
  STATE_KEEP = 99,
};
extern int32_t engine_phase;   // 0 when off, else PHASE_*
extern int32_t engine_status;  // STATUS_*; 2 is never stored
extern int32_t phase_cache;    // last verdict of position_bookkeeping: 2 playing, 1 ended, 0 none yet

// STATE_KEEP keeps a word; a status of 2 (requested or kept) is stored as 3.
// Returns 1.
int32_t set_engine_state(int32_t phase, int32_t status);

// The double-pass rule, run after the position changed through the game
// record (play, take back, replay, go-to, load): the game counts as ended
// when the last two entries before movenumber are passes and movenumber is
// at least 3. Sets the phase only when the verdict differs from phase_cache.
void position_bookkeeping();


// Colour c (1 or 2) seen from the other side of the interface; the
// conversion is its own inverse. Other values pass unchanged.
inline int32_t convert_colour(int32_t c) {
  return (colours_swapped && (c == 1 || c == 2)) ? 3 - c : c;
}

// ---- Error codes -----------------------------------------------------------
enum : int32_t {
  ENGINE_ERR_OCCUPIED = 0x20005,
  ENGINE_ERR_SUICIDE = 0x20006,
  ENGINE_ERR_KO = 0x20007,
  ENGINE_ERR_SETUP_CAPTURE = 0x20008,
  ENGINE_ERR_BAD_ARGUMENT = 0x20009,
  ENGINE_ERR_INVALID = 0x2002A,
};

// legal_move code -> 0 (legal, code 1) or an ENGINE_ERR code.
int32_t engine_error_from_legal(int32_t code);

// ---- Interface records -----------------------------------------------------
// interface_point: (x << 16) | y, each half a signed 16-bit number 1..N,
// row 1 at the top; NO_POINT in either half means no point.
constexpr int32_t NO_POINT = 0x7FFF;

constexpr uint32_t make_interface_point(int32_t x, int32_t y) {
  return (static_cast<uint32_t>(x & 0xFFFF) << 16) | static_cast<uint32_t>(y & 0xFFFF);
}
constexpr uint32_t NO_POINT_WORD = make_interface_point(NO_POINT, NO_POINT);  // 0x7FFF7FFF
inline int32_t interface_point_x(uint32_t v) { return static_cast<int16_t>(v >> 16); }
inline int32_t interface_point_y(uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); }
inline bool interface_point_has_no_point(uint32_t v) {
  return interface_point_x(v) == NO_POINT || interface_point_y(v) == NO_POINT;
}
// Both halves lie in 1..n.
inline bool interface_point_on_board(uint32_t v, int32_t n) {
  int32_t x = interface_point_x(v), y = interface_point_y(v);
  return x >= 1 && x <= n && y >= 1 && y <= n;
}
// Internal point y * stride + x for an interface point on a board of n
// lines (stride n + 1), or 0 when it is not on the board.
inline int32_t point_from_interface(uint32_t v, int32_t n) {
  if (!interface_point_on_board(v, n)) return 0;
  return interface_point_y(v) * (n + 1) + interface_point_x(v);
}
// Interface point of an internal point p (stride n + 1).
inline uint32_t interface_from_point(int32_t p, int32_t n) {
  return make_interface_point(p % (n + 1), p / (n + 1));
}

// stone_value: (1 << 16) | colour; colour 0 means no stone.
constexpr uint32_t STONE_TAG = 1u << 16;
inline uint32_t make_stone_value(int32_t colour) {
  return STONE_TAG | static_cast<uint32_t>(colour & 0xFFFF);
}
inline int32_t stone_value_tag(uint32_t v) { return static_cast<int32_t>(v >> 16); }
inline int32_t stone_value_colour(uint32_t v) { return static_cast<int32_t>(v & 0xFFFF); }

// Move record of the play, generate, test and record-query commands; carried
// unchanged by the network messages and the fixed-layout saved game.
struct engine_move_record {
  uint32_t flags;     // bit 0: pass; other bits written 0, ignored on reading
  uint32_t stone;     // stone_value of the colour that moves
  uint32_t reserved;  // written 0x7FFF7FFF for a move, 0 for a pass; never read
  uint32_t point;     // interface_point of a move, 0 for a pass
};
static_assert(sizeof(engine_move_record) == 16, "four 32-bit words");
constexpr uint32_t MOVE_FLAG_PASS = 1;

// Record of a move of host colour `colour` at internal point p (0 = pass)
// on a board of n lines.
engine_move_record make_engine_move_record(int32_t colour, int32_t p, int32_t n);

// ---- State kept for the command handlers ----------------------------------
struct board_size_record {
  int32_t width;
  int32_t height;
  char name[32];
};
static_assert(sizeof(board_size_record) == 40);
extern const board_size_record board_size_table[3];  // 9x9, 13x13, 19x19
extern const char rule_set_table[2][32];              // "Chinese", "Japanese"

struct build_date {
  int32_t version;
  int32_t year, month, day, weekday, hour, minute, second;
};
extern const build_date build_date_record;  // version and build time reported by command 47

// 264 bytes: little-endian words, then zero-padded texts.
struct engine_identification_record {
  int32_t one;    // 1
  int32_t eight;  // 8
  int32_t zero;   // 0
  int32_t version;
  int32_t year, month, day, hour, minute, second;
  char product_name[32];
  char engine_name[32];
  char first_author[32];
  char second_author[64];
  char company[32];
  char legal_notice[32];
};
static_assert(sizeof(engine_identification_record) == 264);
extern engine_identification_record engine_info;  // identification record of command 47

extern int32_t board_size_index;      // 0, 1, 2 for 9x9, 13x13, 19x19; 2 until the host sets a size, as the engine starts on 19x19
extern int32_t interface_play_level;  // level last set through the interface
extern int32_t scoring_mode;          // always 1 once set
extern int32_t colour_to_move;        // side to move in host colours
extern int32_t area_cache_valid;      // cached_*_area hold the current position's totals
extern int32_t cached_black_area;     // host black's area total
extern int32_t cached_white_area;     // host white's area total
extern int32_t reported_point_1;      // internal points of score information type 4; always 0
extern int32_t reported_point_2;  // the second one; always 0
extern uint8_t shown_board[BOARD_CELLS];      // copy of BD after the last play or navigation (console redraw)

// Bookkeeping after a navigation or load changed the position: the side to
// move (from the record, in host colours), shown_board, the phase rule and
// the area cache.
void navigation_bookkeeping();

// The shutdown's part of the gateway: event and clock callbacks, interval
// and tick cleared; the text callback stays.
void clear_host_callbacks();

// Exchanges colours 1 and 2 of the board and the record, rebuilds the
// position at the same move and toggles colours_swapped.
void NewSwapColours();

// ---- Game state record -------------------------------------------------------
// 810 bytes, little-endian: size index, level, scoring mode, phase (a byte
// each), the next entry, the entry count and the first game move (16 bits
// each), then 400 entry words (point in bits 0-11, host colour in 14-15).
// The full form (kind 2) is reported as 1300 bytes; the short form carries
// the header and the count entries.
constexpr int32_t GAME_STATE_HEADER_SIZE = 10;
constexpr int32_t GAME_STATE_SLOTS = 400;
constexpr int32_t GAME_STATE_RECORD_SIZE = GAME_STATE_HEADER_SIZE + 2 * GAME_STATE_SLOTS;  // 810
constexpr int32_t GAME_STATE_FULL_SIZE = 1300;
// Size in bytes of the form; writes it when buffer is not null.
int32_t save_game_state(uint8_t* buffer, int32_t kind);
// 1 when the record can be loaded: at most 399 entries, the first game move
// in 1..count + 1, every stone on a board point of the stored size with
// colour 1 or 2 and never onto a stone (captures and suicides replayed).
int32_t check_game_state(const uint8_t* record);
// Loads a checked record (1); a refused record changes nothing (0).
int32_t load_game_state(const uint8_t* record);
