// Go Modem Protocol packets: the bytes of each packet, and the decoder's
// refusals of broken ones.
#include <gtest/gtest.h>

#include <vector>

#include "engine/boards.h"
#include "engine/console/Gmp.h"
#include "tests/engine/engine_fixture.h"

namespace {
// One packet in both forms, its fields and its four bytes on the line, so a row serves the encoder
// and the decoder.
struct packet_case {
  const char* what;
  gmp_packet packet;
  uint8_t bytes[4];
};

// Byte 0 holds the two sequence bits, ours lowest; the other bytes have the high bit set. Byte 2
// carries the command and the top three bits of the value, byte 3 the low seven, and byte 1 is the
// sum of the others modulo 128. In the last row 343 with the white flag is 855 = 6 * 128 + 87,
// giving 0xD6 and 0xD7.
const packet_case kPackets[] = {
    {"ok, both bits 0", {0, 0, GMP_OK, 0x3FF}, {0x00, 0x86, 0x87, 0xFF}},
    {"deny, ours 1, theirs 0", {1, 0, GMP_DENY, 0}, {0x01, 0x91, 0x90, 0x80}},
    {"newgame, ours 1, theirs 1", {1, 1, GMP_NEWGAME, 0}, {0x03, 0xA3, 0xA0, 0x80}},
    {"query colour", {0, 1, GMP_QUERY, 11}, {0x02, 0xBD, 0xB0, 0x8B}},
    {"white move 343", {1, 0, GMP_MOVE, 343 | GMP_WHITE_MOVE}, {0x01, 0xAE, 0xD6, 0xD7}},
};

TEST(GmpPacket, EncodesAndDecodesEachPacket) {
  for (const auto& c : kPackets) {
    SCOPED_TRACE(c.what);
    uint8_t out[4];
    gmp_encode(c.packet, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(c.bytes, c.bytes + 4));
    // The decoder keeps the partial packet between calls, so bytes can arrive singly, and only the
    // fourth completes it.
    gmp_decoder d;
    gmp_packet p{};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gmp_decode_byte(d, c.bytes[i], &p), GMP_MORE);
    ASSERT_EQ(gmp_decode_byte(d, c.bytes[3], &p), GMP_PACKET);
    EXPECT_EQ(p.sequence, c.packet.sequence);
    EXPECT_EQ(p.their_sequence, c.packet.their_sequence);
    EXPECT_EQ(p.command, c.packet.command);
    EXPECT_EQ(p.value, c.packet.value);
  }
}

struct stream_case {
  const char* what;
  std::vector<uint8_t> bytes;
  std::vector<int32_t> results;  // one per byte
};

// A start byte inside a packet reports the old one as dropped but already counts as the first byte
// of the next. A byte such as 0x07 drops the packet without opening another, so the following 0x87
// is plain text.
TEST(GmpPacket, DecoderDropsBrokenPacketsAndSkipsText) {
  const stream_case cases[] = {
      {"bad checksum", {0x00, 0x87, 0x87, 0xFF}, {GMP_MORE, GMP_MORE, GMP_MORE, GMP_DROPPED}},
      {"text outside a packet", {'h', 'i'}, {GMP_TEXT, GMP_TEXT}},
      {"a start byte restarts the packet",
       {0x00, 0x86, 0x00, 0x86, 0x87, 0xFF},
       {GMP_MORE, GMP_MORE, GMP_DROPPED, GMP_MORE, GMP_MORE, GMP_PACKET}},
      {"a byte without its high bit inside a packet", {0x00, 0x86, 0x07, 0x87}, {GMP_MORE, GMP_MORE, GMP_DROPPED, GMP_TEXT}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gmp_decoder d;
    gmp_packet p{};
    for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(gmp_decode_byte(d, c.bytes[i], &p), c.results[i]) << i;
  }
}

// Values number the points from 1, row by row upwards: the top left on 19x19 is 18 * 19 + 1 = 343.
// A value past size * size gives -1, so 82 is refused on 9x9.
TEST(GmpPacket, PointValuesCountFromTheBottomLeft) {
  fresh_board(19);
  const int32_t bottom_left = 19 * stride + 1, top_left = 1 * stride + 1;
  EXPECT_EQ(gmp_point_value(bottom_left), 1);
  EXPECT_EQ(gmp_point_value(top_left), 343);
  EXPECT_EQ(gmp_point_value(0), 0);
  EXPECT_EQ(gmp_value_point(1), bottom_left);
  EXPECT_EQ(gmp_value_point(343), top_left);
  EXPECT_EQ(gmp_value_point(361), 1 * stride + 19);
  EXPECT_EQ(gmp_value_point(362), -1);
  fresh_board(9);
  EXPECT_EQ(gmp_value_point(81), 1 * stride + 9);
  EXPECT_EQ(gmp_value_point(82), -1);
  EXPECT_EQ(gmp_value_point(511), -1);
}
}  // namespace
