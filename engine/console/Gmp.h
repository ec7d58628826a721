// Go Modem Protocol link: one game against another program over the serial
// port, four-byte packets with a one-bit sequence number and a checksum,
// every command acknowledged by "ok".
#pragma once
#include <cstdint>
#include <cstdio>

enum gmp_command : int32_t {
  GMP_OK = 0,
  GMP_DENY = 1,
  GMP_NEWGAME = 2,
  GMP_QUERY = 3,
  GMP_ANSWER = 4,
  GMP_MOVE = 5,
  GMP_TAKEBACK = 6,
};
// Query numbers (0..12) that the link answers; the others get "not known".
constexpr int32_t GMP_QUERY_RULES = 7;
constexpr int32_t GMP_QUERY_HANDICAP = 8;
constexpr int32_t GMP_QUERY_BOARD_SIZE = 9;
constexpr int32_t GMP_QUERY_COLOUR = 11;
constexpr int32_t GMP_RULES_JAPANESE = 1;
constexpr int32_t GMP_WHITE_MOVE = 0x200;  // colour bit of a move value

struct gmp_packet {
  int32_t sequence;        // the sender's sequence bit
  int32_t their_sequence;  // the sender's copy of ours
  int32_t command;         // 0..7
  int32_t value;           // 10 bits
};

// The four bytes of a packet.
void gmp_encode(const gmp_packet& packet, uint8_t out[4]);

// Assembles packets from the line's bytes. A byte with any of bits 2-7 set
// outside a packet is text; a start byte (bits 2-7 clear) always starts a
// new packet; a packet whose checksum or high bits are wrong is dropped.
enum gmp_decode_result : int32_t { GMP_MORE = 0, GMP_PACKET = 1, GMP_TEXT = 2, GMP_DROPPED = 3 };
struct gmp_decoder {
  uint8_t bytes[4] = {};
  int32_t count = 0;  // bytes of the packet so far, 0 outside one
};
int32_t gmp_decode_byte(gmp_decoder& decoder, uint8_t byte, gmp_packet* packet);

// Move values: 0 pass, else N x (N - row) + column (rows from the top of the
// engine's board); 0 point for a value off the board.
int32_t gmp_point_value(int32_t point);
int32_t gmp_value_point(int32_t value);  // -1 when off the board

// ---- The link's state -------------------------------------------------------
extern int32_t GMP_our_sequence_ID;    // low bit: our sequence bit
extern int32_t GMP_their_sequence_ID;  // bit 0 of the last start byte received
extern int32_t gmp_we_play_white;
extern int32_t gmp_we_play_black;
extern int32_t gmp_white_bit;  // colour bit of our move packets
extern int32_t gmp_we_passed;
extern int32_t gmp_they_passed;
extern int32_t gmp_our_move_pending;
extern int32_t gmp_unfinished_games;  // counter of games saved on a newgame
extern FILE* gmp_log;                 // every packet byte, when set (also the debug sink)

void gmp_send_byte(uint8_t byte);
// The next byte, waiting for one; -1 when the link is lost.
int32_t gmp_read_byte();
void gmp_send_ok();
void gmp_send_deny();
void gmp_send_newgame();
void gmp_send_move();  // the last recorded move of the game record
void gmp_send_answer_unknown();
void gmp_send_answer_colour(int32_t colour);
// Our answer to a query, 0 when not known: the rules (Japanese), the
// handicap (1 for none, else the stones), the board size, and our colour
// (1 white, 2 black).
int32_t gmp_answer_to(int32_t query);
// Sends that answer ("don't know" for 0) and returns it.
int32_t gmp_send_answer(int32_t query);

// Port 0 opens "COM1", 1 "COM2"; any other gives "Bad port". 1 on success.
int32_t select_comms_port(int32_t port, int32_t rate);

// One game. 0 when it ended on two passes; 1 when it stopped on an error
// (the link lost, the peer gone, a deny received, the record full).
int32_t gmp_game_loop();
// The line's test mode: 'S' sends a number as a byte, 'G' reads one; until
// the console has no more keys.
void gmp_test_mode();
