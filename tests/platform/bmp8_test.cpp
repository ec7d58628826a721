// 8-bit .bmp files: what is written reads back, and damaged files are
// refused with a reason before anything is copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/bmp8.h"
#include "platform/core/canvas8.h"

namespace {

// Builds small 8-bit pictures, encodes them and parses the bytes again, either untouched or
// altered at known offsets. good_file supplies the starting bytes for all the tests: a 14-byte
// file header, a 40-byte info header, 256 colours of 4 bytes and then the rows, bottom row first.
// Its colours and pixels follow simple formulas, so a swapped channel or a misplaced row shows up
// as a wrong value.
std::vector<uint8_t> good_file(int32_t w, int32_t h) {
  Canvas8 c(w, h);
  for (int i = 0; i < 256; ++i) c.colours()[i] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) c.set(x, y, static_cast<uint8_t>(x + 7 * y));
  return encode_bmp8(c);
}

// Stores x with its low byte first, as the header fields are laid out; at + 3 must lie inside the
// vector.
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

TEST(Bmp8, WrittenFileReadsBackExactly) {
  const std::vector<uint8_t> bytes = good_file(5, 3);  // rows padded from 5 to 8 bytes
  ASSERT_EQ(bytes.size(), 14u + 40u + 1024u + 8u * 3u);
  Canvas8 c;
  std::string error;
  ASSERT_TRUE(parse_bmp8(bytes.data(), bytes.size(), c, error)) << error;
  ASSERT_EQ(c.width(), 5);
  ASSERT_EQ(c.height(), 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(c.at(x, y), x + 7 * y);
  EXPECT_EQ(c.colours()[10], (PaletteEntry{10, 0, 245}));
  // Encoding again must give the same bytes, which also holds the headers and the row padding to
  // fixed values.
  EXPECT_EQ(encode_bmp8(c), bytes);
}

TEST(Bmp8, BadFilesAreRejectedBeforeAnythingIsCopied) {
  struct Damage {
    const char* name;
    size_t at;  // byte offset in the file; SIZE_MAX cuts the file
    uint32_t value;
    int width;  // of the field: 2 or 4 bytes, 0 = truncate to value bytes
  };
  // Each case damages one thing in a valid 7x5 file of 1078 + 5 * 8 = 1118 bytes, so the refusal
  // can be put down to that field. The cuts leave 30, 600 and 1088 bytes, ending in the headers,
  // the colours and the second stored row.
  const Damage cases[] = {
      {"not BM", 0, 'X', 2},
      {"pixel offset past the end", 10, 1u << 30, 4},
      {"pixel offset inside the colours", 10, 100, 4},
      {"header size too small", 14, 12, 4},
      {"header size huge", 14, 0xFFFFFFF0u, 4},
      {"zero width", 18, 0, 4},
      {"negative width", 18, 0xFFFFFFFFu, 4},
      {"huge width", 18, 100000, 4},
      {"zero height", 22, 0, 4},
      {"most negative height", 22, 0x80000000u, 4},
      {"huge height", 22, 1u << 20, 4},
      {"two planes", 26, 2, 2},
      {"24 bits", 28, 24, 2},
      {"4 bits", 28, 4, 2},
      {"compressed", 30, 1, 4},
      {"16 colours", 46, 16, 4},
      {"cut in the header", 0, 30, 0},
      {"cut in the colours", 0, 600, 0},
      {"cut in the pixels", 0, 14 + 40 + 1024 + 10, 0},
      {"empty file", 0, 0, 0},
  };
  for (const Damage& d : cases) {
    std::vector<uint8_t> bytes = good_file(7, 5);
    if (d.width == 0) {
      bytes.resize(d.value);
    } else if (d.width == 2) {
      bytes[d.at] = static_cast<uint8_t>(d.value);
      bytes[d.at + 1] = static_cast<uint8_t>(d.value >> 8);
    } else {
      put32(bytes, d.at, d.value);
    }
    // The size differs from the file's 7x5, so a parser that resized the canvas before it finished
    // checking would be noticed.
    Canvas8 out(2, 2);
    std::string error;
    EXPECT_FALSE(parse_bmp8(bytes.data(), bytes.size(), out, error)) << d.name;
    EXPECT_FALSE(error.empty()) << d.name;
    EXPECT_EQ(out.width(), 2) << d.name;  // left unchanged
  }
}

TEST(Bmp8, TopDownFileReadsTheRightWayUp) {
  std::vector<uint8_t> bytes = good_file(4, 2);
  std::vector<uint8_t> flipped = bytes;
  // A negative height means that the top row is stored first.
  put32(flipped, 22, static_cast<uint32_t>(-2));
  const size_t rows = 14 + 40 + 1024;
  // Swaps the two rows to match the new sign. At width 4 a row is exactly 4 bytes with no padding:
  // the original stores 7..10 (y = 1) and then 0..3 (y = 0), the flipped file the reverse. A
  // parser that ignored the sign would read 7 instead of 0 at the top left.
  std::copy(bytes.begin() + rows, bytes.begin() + rows + 4, flipped.begin() + rows + 4);
  std::copy(bytes.begin() + rows + 4, bytes.begin() + rows + 8, flipped.begin() + rows);
  Canvas8 a, b;
  std::string error;
  ASSERT_TRUE(parse_bmp8(bytes.data(), bytes.size(), a, error));
  ASSERT_TRUE(parse_bmp8(flipped.data(), flipped.size(), b, error)) << error;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(a.at(x, y), b.at(x, y));
}

}  // namespace
