/*
 * Converts between .bmp file bytes and Canvas8 pictures. Reading goes from read_bmp8, which loads
 * the file up to a size limit, to parse_bmp8, which checks the file header, and on to
 * parse_packed_dib8, which checks the rest and builds the picture. Writing goes from write_bmp8
 * through encode_bmp8 to WriteFileReplacing. A failing step returns false with a message in error.
 */
#include "platform/core/bmp8.h"

#include "platform/core/replace_file.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr size_t kColourBytes = 256 * 4;

// Building the value from single bytes works at any alignment and host byte order. Each byte is
// widened first because shifting a promoted int left by 24 could reach its sign bit.
uint32_t get32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}

}  // namespace

std::string bitmap_file_name(uint32_t id) { return "bitmap" + std::to_string(id) + ".bmp"; }
std::string cursor_file_name(uint32_t id) { return "cursor" + std::to_string(id) + ".bmp"; }
std::string icon_file_name(uint32_t id) { return "icon" + std::to_string(id) + ".bmp"; }

bool parse_packed_dib8(const uint8_t* data, size_t size, size_t pixel_offset, Canvas8& out, std::string& error) {
  if (data == nullptr || size < kInfoHeader) {
    error = "bitmap too short for its header";
    return false;
  }
  const uint32_t header_size = get32(data);
  const int32_t width = static_cast<int32_t>(get32(data + 4));
  const int32_t raw_height = static_cast<int32_t>(get32(data + 8));
  const uint16_t planes = get16(data + 12);
  const uint16_t bits = get16(data + 14);
  const uint32_t compression = get32(data + 16);
  const uint32_t colours_used = get32(data + 32);
  // Longer headers are accepted, and the colour table is then looked for after header_size bytes.
  // The upper bound also keeps size - header_size below from wrapping.
  if (header_size < kInfoHeader || header_size > size) {
    error = "bitmap header has a bad size";
    return false;
  }
  if (planes != 1 || bits != 8) {
    error = "bitmap is not 8 bits per pixel";
    return false;
  }
  if (compression != 0) {
    error = "bitmap is compressed";
    return false;
  }
  // In this format a count of 0 means the full table, which is 256 colours at 8 bits.
  if (colours_used != 0 && colours_used != 256) {
    error = "bitmap does not have 256 colours";
    return false;
  }
  // A negative height marks top-down rows; INT32_MIN has no positive form.
  if (width <= 0 || raw_height == 0 || raw_height == INT32_MIN || width > kMaxBitmapSide ||
      raw_height > kMaxBitmapSide || raw_height < -kMaxBitmapSide) {
    error = "bitmap has a bad size";
    return false;
  }
  const bool top_down = raw_height < 0;
  const int32_t height = top_down ? -raw_height : raw_height;
  const size_t colour_offset = header_size;
  if (size - header_size < kColourBytes) {
    error = "bitmap colour table is cut short";
    return false;
  }
  // With a 40-byte header the pixels can start at 40 + 1024 = 1064 at the earliest; a gap after
  // the table is allowed.
  if (pixel_offset < colour_offset + kColourBytes) {
    error = "bitmap pixels overlap its colour table";
    return false;
  }
  // Rows are padded to 4 bytes, so a width of 5 gives a stride of 8. With both sides at most
  // 16384, need is at most 2^28, which is exactly Canvas8::kMaxBytes.
  const size_t stride = static_cast<size_t>(Canvas8::stride_for(width));
  const size_t need = stride * static_cast<size_t>(height);
  // The first test must come first: it keeps size - pixel_offset from wrapping.
  if (pixel_offset > size || size - pixel_offset < need) {
    error = "bitmap pixels are cut short";
    return false;
  }

  // The picture is built in a local and moved out at the end, so a failed resize leaves the
  // caller's picture alone.
  Canvas8 pic;
  if (!pic.resize(width, height)) {
    error = "bitmap is too large";
    return false;
  }
  for (int i = 0; i < 256; ++i) {
    const uint8_t* q = data + colour_offset + 4 * i;  // stored blue, green, red, reserved
    pic.colours()[i] = {q[2], q[1], q[0]};
  }
  const uint8_t* src = data + pixel_offset;
  // Bottom-up rows have the same order and padding as Canvas8 memory, so one copy moves them all.
  // Top-down rows are placed one by one, since row(0) is the last row in memory.
  if (!top_down) {
    std::memcpy(pic.bits(), src, need);
  } else {
    for (int32_t y = 0; y < height; ++y) std::memcpy(pic.row(y), src + y * stride, stride);
  }
  out = std::move(pic);
  return true;
}

bool parse_bmp8(const uint8_t* data, size_t size, Canvas8& out, std::string& error) {
  if (data == nullptr || size < kFileHeader + kInfoHeader) {
    error = "file too short for a bitmap";
    return false;
  }
  if (data[0] != 'B' || data[1] != 'M') {
    error = "file is not a bitmap";
    return false;
  }
  const uint32_t offset = get32(data + 10);
  if (offset < kFileHeader || offset > size) {
    error = "bitmap pixel offset is out of range";
    return false;
  }
  // The file counts the pixel offset from its own start, the packed parser from the info header:
  // 1078 becomes 1064. The lower bound above keeps this subtraction from wrapping.
  return parse_packed_dib8(data + kFileHeader, size - kFileHeader, offset - kFileHeader, out, error);
}

bool read_bmp8(const std::string& path, Canvas8& out, std::string& error) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  // The largest acceptable file: headers, colours and the largest picture.
  const size_t limit = kFileHeader + 124 + kColourBytes + static_cast<size_t>(Canvas8::kMaxBytes) + 4096;
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t n;
  // fread returns 0 both at the end of the file and on an error, so ferror is asked after the
  // loop.
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    if (bytes.size() + n > limit) {
      error = path + ": file too large for a bitmap";
      return false;
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  if (std::ferror(f.get())) {
    error = "cannot read " + path;
    return false;
  }
  if (!parse_bmp8(bytes.data(), bytes.size(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// A 5 x 2 picture has a stride of 8, so image is 16, offset is 14 + 40 + 1024 = 1078 and the file
// is 1094 bytes. The positive height declares bottom-up rows, which lets the pixels be appended
// exactly as they lie in memory.
std::vector<uint8_t> encode_bmp8(const Canvas8& picture) {
  const uint32_t offset = kFileHeader + kInfoHeader + kColourBytes;
  const uint32_t image = static_cast<uint32_t>(picture.byte_count());
  std::vector<uint8_t> v;
  v.reserve(offset + image);
  v.push_back('B');
  v.push_back('M');
  put32(v, offset + image);
  put32(v, 0);
  put32(v, offset);
  put32(v, kInfoHeader);
  put32(v, static_cast<uint32_t>(picture.width()));
  put32(v, static_cast<uint32_t>(picture.height()));
  put16(v, 1);
  put16(v, 8);
  put32(v, 0);      // no compression
  put32(v, image);  // image size
  put32(v, 2835);   // 72 dots per inch, as pixels per metre
  put32(v, 2835);
  put32(v, 256);
  put32(v, 256);
  for (const PaletteEntry& c : picture.colours()) {
    v.push_back(c.b);
    v.push_back(c.g);
    v.push_back(c.r);
    v.push_back(0);
  }
  v.insert(v.end(), picture.bits(), picture.bits() + picture.byte_count());
  return v;
}

bool write_bmp8(const std::string& path, const Canvas8& picture, std::string& error) {
  // The encoded vector is a temporary that lives until the whole call has finished, so the span
  // over it stays valid while the file is written.
  return platform::WriteFileReplacing(path, std::span<const uint8_t>(encode_bmp8(picture)), &error);
}
