// Go Modem Protocol link.
#include "Gmp.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Armies.h"
#include "Io.h"
#include "Misc.h"
#include "Play.h"
#include "boards.h"
#include "Comms.h"
#include "options.h"
#include "sinks.h"

int32_t GMP_our_sequence_ID = 0;
int32_t GMP_their_sequence_ID = 0;
int32_t gmp_we_play_white = 0;
int32_t gmp_we_play_black = 0;
int32_t gmp_white_bit = 0;
int32_t gmp_we_passed = 0;
int32_t gmp_they_passed = 0;
int32_t gmp_our_move_pending = 0;
int32_t gmp_unfinished_games = 0;
FILE* gmp_log = nullptr;

namespace {
// The log goes to the debug sink and, when one is set, to the log stream.
void gmp_say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void gmp_say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  debug_vlog(gmp_log, format, args);
  va_end(args);
}

bool start_byte(uint8_t b) { return (b & 0xFC) == 0; }

void send_packet(int32_t command, int32_t value) {
  // Every command but "ok" takes the next sequence bit.
  if (command != GMP_OK) ++GMP_our_sequence_ID;
  uint8_t bytes[4];
  gmp_encode({GMP_our_sequence_ID & 1, GMP_their_sequence_ID & 1, command, value}, bytes);
  for (uint8_t b : bytes) gmp_send_byte(b);
}
}  // namespace

void gmp_encode(const gmp_packet& packet, uint8_t out[4]) {
  out[0] = static_cast<uint8_t>((packet.sequence & 1) | (packet.their_sequence & 1) << 1);
  out[2] = static_cast<uint8_t>(0x80 | (packet.command & 7) << 4 | (packet.value >> 7 & 7));
  out[3] = static_cast<uint8_t>(0x80 | (packet.value & 0x7F));
  out[1] = static_cast<uint8_t>(0x80 | ((out[0] + out[2] + out[3]) & 0x7F));
}

int32_t gmp_decode_byte(gmp_decoder& decoder, uint8_t byte, gmp_packet* packet) {
  if (start_byte(byte)) {
    const bool broken = decoder.count > 0;
    decoder.bytes[0] = byte;
    decoder.count = 1;
    return broken ? GMP_DROPPED : GMP_MORE;
  }
  if (decoder.count == 0) return GMP_TEXT;
  if (!(byte & 0x80)) {
    // Text inside a packet: the packet is lost.
    decoder.count = 0;
    return GMP_DROPPED;
  }
  decoder.bytes[decoder.count++] = byte;
  if (decoder.count < 4) return GMP_MORE;
  decoder.count = 0;
  const uint8_t* b = decoder.bytes;
  if (b[1] != (0x80 | ((b[0] + b[2] + b[3]) & 0x7F))) return GMP_DROPPED;
  if (packet) {
    packet->sequence = b[0] & 1;
    packet->their_sequence = b[0] >> 1 & 1;
    packet->command = b[2] >> 4 & 7;
    packet->value = (b[2] & 7) << 7 | (b[3] & 0x7F);
  }
  return GMP_PACKET;
}

int32_t gmp_point_value(int32_t point) {
  if (point <= 0 || stride == 0) return 0;
  const int32_t x = point % stride, y = point / stride;
  return boardsize * (boardsize - y) + x;
}

int32_t gmp_value_point(int32_t value) {
  if (value == 0) return 0;
  if (value < 0 || value > boardsize * boardsize) return -1;
  const int32_t x = (value - 1) % boardsize + 1;
  const int32_t row_from_bottom = (value - 1) / boardsize + 1;
  return (boardsize - row_from_bottom + 1) * stride + x;
}

void gmp_send_byte(uint8_t byte) {
  gmp_say("sending %d %x\n", byte, byte);
  comms_write_byte(byte);
}

int32_t gmp_read_byte() { return comms_read_byte(); }

void gmp_send_ok() {
  gmp_say("sending ok (GMP_their_sequence_ID = %d)\n", GMP_their_sequence_ID);
  send_packet(GMP_OK, 0x3FF);
  gmp_say("sent ok\n");
}

void gmp_send_deny() {
  gmp_say("sending deny\n");
  send_packet(GMP_DENY, 0);
  gmp_say("sent deny\n");
}

void gmp_send_newgame() {
  gmp_say("sending newgame\n");
  gmp_white_bit = 0;
  send_packet(GMP_NEWGAME, 0);
  gmp_say("sent newgame\n");
}

void gmp_send_move() {
  gmp_say("sending move\n");
  const int32_t n = game_moves[0];
  const int32_t point = n >= 1 && n < GAME_RECORD_SIZE ? game_moves[n] : 0;
  gmp_we_passed = point == 0;
  send_packet(GMP_MOVE, gmp_point_value(point) | (gmp_white_bit ? GMP_WHITE_MOVE : 0));
  gmp_say("sent move\n");
}

void gmp_send_answer_unknown() {
  gmp_say("sending don't know\n");
  send_packet(GMP_ANSWER, 0);
  gmp_say("sent don't know\n");
}

void gmp_send_answer_colour(int32_t colour) {
  gmp_say("sending - my colour is %d\n", colour);
  send_packet(GMP_ANSWER, 3 - colour);
  gmp_say("sent colour\n");
}

int32_t gmp_answer_to(int32_t query) {
  switch (query) {
    case GMP_QUERY_RULES: return GMP_RULES_JAPANESE;
    case GMP_QUERY_HANDICAP: return handicap >= 2 && handicap <= 9 ? handicap : 1;  // as new games place them
    case GMP_QUERY_BOARD_SIZE: return boardsize;
    case GMP_QUERY_COLOUR: return computer_colour == BLACK || computer_colour == WHITE ? 3 - computer_colour : 0;
    default: return 0;
  }
}

int32_t gmp_send_answer(int32_t query) {
  const int32_t answer = gmp_answer_to(query);
  if (answer == 0) {
    gmp_send_answer_unknown();
  } else if (query == GMP_QUERY_COLOUR) {
    gmp_send_answer_colour(computer_colour);
  } else {
    gmp_say("sending answer %d to query %d\n", answer, query);
    send_packet(GMP_ANSWER, answer);
    gmp_say("sent answer\n");
  }
  return answer;
}

int32_t select_comms_port(int32_t port, int32_t rate) {
  if (port != 0 && port != 1) {
    alert("Bad port");
    return 0;
  }
  return open_comms_port(port + 1, rate);
}

namespace {
constexpr int32_t kFinalOkWaitMs = 5000;  // the peer's "ok" to our last pass

enum class step { go_on, refused, game_over, failed };

void take_colour(int32_t colour) {
  computer_colour = colour;
  human_colour = 3 - colour;
}

// Their move (point 0: a pass) and our reply.
step their_move(const gmp_packet& p) {
  const int32_t point = gmp_value_point(p.value & 0x1FF);
  if (point < 0 || (point > 0 && (BD[point] != EMPTY || legal_move(human_colour, point) != MOVE_LEGAL))) {
    gmp_say("move %d refused\n", p.value & 0x1FF);
    gmp_send_deny();
    return step::refused;
  }
  const int32_t before = game_moves[0];
  gmp_send_ok();
  if (point == 0) {
    gmp_they_passed = 1;
    if (gmp_we_passed) {
      gmp_say("They have just passed in responce to my pass.\n");
      play_game_move(human_colour, 0);
      gmp_we_play_white = gmp_we_play_black = 0;
      return step::game_over;
    }
    inject_key('P');
  } else {
    gmp_they_passed = 0;
    serial_link_x = point % stride;
    serial_link_y = point / stride;
    inject_keys2('I', SERIAL_LINK_POINTER);
  }
  if (game_moves[0] != before + 2) {
    alert("The game record holds no reply");
    return step::failed;
  }
  const bool we_pass = game_moves[game_moves[0]] == 0;
  if (gmp_they_passed && we_pass) {
    gmp_say("I have decided to pass in responce to their pass.\n");
    gmp_send_move();
    return step::game_over;
  }
  gmp_send_move();
  return step::go_on;
}
}  // namespace

namespace {
// What the game loop keeps from one packet to the next.
struct gmp_loop {
  gmp_decoder decoder;
  int32_t last_command_sequence = -1;  // none yet: the first command is new
  bool may_proceed = true;             // the peer has acknowledged our last packet
  bool awaiting_final_ok = false;      // the game is over but for the "ok" to our last pass
  // The peer's last packet and what became of it, for the alert when it
  // hangs up.
  bool heard = false;
  gmp_packet last_heard{};
  bool last_refused = false;
  int32_t last_answer = 0;  // to its last query
};

// "E5" for a move value; the value itself when it names no point.
std::string move_value_name(int32_t value) {
  const int32_t point = gmp_value_point(value);
  return point > 0 ? point_name(point) : std::to_string(value);
}

std::string answer_name(int32_t query, int32_t answer) {
  if (answer == 0) return "we did not know";
  std::string a = std::to_string(answer);
  if (query == GMP_QUERY_RULES && answer == GMP_RULES_JAPANESE) a = "Japanese";
  if (query == GMP_QUERY_HANDICAP) a = answer == 1 ? "no handicap" : a + " stones";
  if (query == GMP_QUERY_COLOUR) a = answer == 1 ? "white" : answer == 2 ? "black" : a;
  return "we answered " + a;
}

// What the peer last sent, for the alert when it hangs up after it.
std::string last_heard_text(const gmp_loop& loop) {
  static const char* const kQueries[] = {
      "the game",           "the buffer size",   "the protocol version", "the number of stones",
      "black's time spent", "white's time spent", "the character set",   "the rules",
      "the handicap",       "the board size",    "the time limit",       "our colour",
      "who we are"};
  const gmp_packet& p = loop.last_heard;
  std::string text;
  switch (p.command) {
    case GMP_NEWGAME: text = "its newgame"; break;
    case GMP_QUERY:
      text = p.value >= 0 && p.value <= 12 ? std::string("its query of ") + kQueries[p.value]
                                           : "its query " + std::to_string(p.value);
      text += " (" + answer_name(p.value, loop.last_answer) + ")";
      break;
    case GMP_MOVE:
      text = (p.value & 0x1FF) == 0 ? std::string("its pass") : "its move " + move_value_name(p.value & 0x1FF);
      break;
    case GMP_TAKEBACK: text = "its take-back"; break;
    case GMP_ANSWER: text = "its answer " + std::to_string(p.value); break;
    default: text = "its command " + std::to_string(p.command); break;
  }
  if (loop.last_refused) text += ", which we refused";
  return text;
}
// Results of a step besides the loop's own end (0 a game played out, 1 a
// failure).
constexpr int32_t kOurTurn = -1;     // go on to our move, if one is due
constexpr int32_t kNextPacket = -2;  // wait for the next packet

// The colours, and the game's first packet when it is ours to send: black
// starts, and a white that is told the peer sends no newgame starts the
// game itself.
void start_gmp_game(gmp_loop& loop) {
  gmp_we_passed = gmp_they_passed = 0;
  gmp_our_move_pending = 0;
  take_colour(gmp_we_play_black ? BLACK : WHITE);
  if (gmp_we_play_white) {
    gmp_say("Is your opponant going to send a newgame command? y/n");
    const int32_t k = getkey();
    if (k == 'N' || k == 'n') {
      gmp_we_passed = gmp_they_passed = 0;
      gmp_white_bit = 1;
      inject_key(NEW_GAME_KEY);
    }
  } else if (gmp_we_play_black) {
    // Black starts: the peer may wait for us as long as we for it.
    inject_key(NEW_GAME_KEY);
    gmp_send_newgame();
    gmp_our_move_pending = 1;
    loop.may_proceed = false;
  }
}

// Bytes until a whole packet is in p (text and broken packets are only
// reported). kOurTurn with a packet; 0 when the link falls quiet while only
// the final "ok" was awaited, 1 when it is lost.
int32_t read_packet(gmp_loop& loop, gmp_packet& p) {
  for (;;) {
    const int32_t b = loop.awaiting_final_ok ? comms_read_byte_within(kFinalOkWaitMs) : gmp_read_byte();
    if (b < 0) {
      if (loop.awaiting_final_ok) return 0;
      // A peer that hangs up after a command of its own has ended the game;
      // after its "ok", or before it said anything, the line itself is gone.
      if (loop.heard && loop.last_heard.command != GMP_OK)
        alert(("The peer ended the game after " + last_heard_text(loop)).c_str());
      else
        alert("The serial link is lost");
      return 1;
    }
    p = gmp_packet{};
    switch (gmp_decode_byte(loop.decoder, static_cast<uint8_t>(b), &p)) {
      case GMP_TEXT: gmp_say("received text [%c=%d]\n", b >= 32 && b < 127 ? b : '?', b); continue;
      case GMP_DROPPED: gmp_say("dropped a broken packet\n"); continue;
      case GMP_MORE: continue;
      default: return kOurTurn;
    }
  }
}

// The peer sends a command again when our "ok" did not reach it: it gets
// the "ok" again and the command is not obeyed twice. True for such a one.
bool repeated_command(gmp_loop& loop, const gmp_packet& p) {
  GMP_their_sequence_ID = p.sequence;
  gmp_say("got start byte %d, thir SEQID is %d\n", p.sequence | p.their_sequence << 1, GMP_their_sequence_ID);
  if (p.command == GMP_OK) return false;
  if (p.sequence == loop.last_command_sequence) {
    gmp_say("repeated packet\n");
    gmp_send_ok();
    return true;
  }
  loop.last_command_sequence = p.sequence;
  return false;
}

// The peer's newgame: the game so far is kept as an unfinished one, and the
// new game starts with black to move.
void their_newgame(gmp_loop& loop) {
  if (playing_rival_program_us_black) {
    inject_key(NEW_GAME_KEY);
    return;
  }
  {
    char name[40];
    std::snprintf(name, sizeof name, "games\\unfin%03d.go", ++gmp_unfinished_games % 1000);
    save_go_file(name);
  }
  gmp_we_passed = gmp_they_passed = 0;
  if (!gmp_we_play_black) {
    gmp_white_bit = 1;
    gmp_we_play_white = 1;
  }
  take_colour(gmp_we_play_black ? BLACK : WHITE);
  inject_key(NEW_GAME_KEY);
  gmp_send_ok();
  // Only black moves first.
  gmp_our_move_pending = gmp_we_play_black;
  loop.may_proceed = true;
}

// One command of the peer. kOurTurn, kNextPacket (the game is over and our
// last pass awaits its "ok"), or the loop's end.
int32_t obey_command(gmp_loop& loop, const gmp_packet& p) {
  step s = step::go_on;
  loop.heard = true;
  loop.last_heard = p;
  loop.last_refused = false;
  switch (p.command) {
    case GMP_OK:
      gmp_say("received ok\n");
      loop.may_proceed = true;
      if (loop.awaiting_final_ok) return 0;
      break;
    case GMP_DENY:
      gmp_say("received deny\n");
      alert("I can't handle denials!!");
      return 1;
    case GMP_NEWGAME:
      gmp_say("received newgame\n");
      their_newgame(loop);
      break;
    case GMP_QUERY:
      gmp_say("received query\n");
      loop.last_answer = gmp_send_answer(p.value);
      break;
    case GMP_MOVE:
      gmp_say("received move\n");
      if (gmp_our_move_pending) break;
      s = their_move(p);
      break;
    case GMP_TAKEBACK:
      gmp_say("received takeback\n");
      gmp_send_deny();
      loop.last_refused = true;
      break;
    default:
      gmp_say("received command %d\n", p.command);
      gmp_send_deny();
      loop.last_refused = true;
      break;
  }
  if (s == step::refused) loop.last_refused = true;
  if (s == step::failed) return 1;
  if (s == step::game_over) {
    // Our last pass still wants its "ok"; a peer that hangs up is done too.
    if (game_colours[game_moves[0]] != computer_colour) return 0;
    loop.awaiting_final_ok = true;
    return kNextPacket;
  }
  return kOurTurn;
}

// Our move, when one is due and the peer has acknowledged the last packet.
// kOurTurn, or 1 when the interpreter made no move.
int32_t play_our_move(gmp_loop& loop) {
  if (!gmp_our_move_pending || !loop.may_proceed) return kOurTurn;
  const int32_t before = game_moves[0];
  inject_key(KEY_F5);
  gmp_our_move_pending = 0;
  if (game_moves[0] != before + 1) {
    alert("The game record holds no move of ours");
    return 1;
  }
  gmp_send_move();
  loop.may_proceed = false;
  return kOurTurn;
}
}  // namespace

int32_t gmp_game_loop() {
  gmp_loop loop;
  start_gmp_game(loop);
  for (;;) {
    gmp_packet p{};
    if (const int32_t end = read_packet(loop, p); end != kOurTurn) return end;
    if (repeated_command(loop, p)) continue;
    const int32_t next = obey_command(loop, p);
    if (next == kNextPacket) continue;
    if (next != kOurTurn) return next;
    if (const int32_t end = play_our_move(loop); end != kOurTurn) return end;
  }
}

void gmp_test_mode() {
  gmp_say("GMP testmode");
  for (;;) {
    const int32_t k = getkey();
    if (k <= 0) return;
    if (k == 'S') {
      const int32_t n = read_number();
      gmp_say("About to send [%d]\n", n);
      comms_write_byte(static_cast<uint8_t>(n));
    } else if (k == 'G') {
      const int32_t b = comms_read_byte();
      if (b < 0) return;
      gmp_say("%d\n", b);
    }
  }
}

// The interpreter's keys reach this tool through its hooks (Io.h), set as
// the program starts.
namespace {
[[maybe_unused]] const bool tool_hooks_set = [] {
  gmp_test_mode_hook = gmp_test_mode;
  return true;
}();
}  // namespace
