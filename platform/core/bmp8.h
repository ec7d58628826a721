// Reading and writing 8-bit Windows bitmap files (.bmp): a 14-byte file
// header, a 40-byte info header, 256 colours and bottom-up rows padded to
// 4 bytes. Every picture of the program is kept in this form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/canvas8.h"

// Largest width or height accepted from a file.
inline constexpr int32_t kMaxBitmapSide = 16384;

// File names of the pictures: the program opens them by bare name in its
// own folder (the current directory once started).
std::string bitmap_file_name(uint32_t id);  // "bitmap319.bmp"
std::string cursor_file_name(uint32_t id);  // "cursor240.bmp"
std::string icon_file_name(uint32_t id);    // "icon128.bmp"

// The stone cursors are 32 x 32 with the hot spot on the stone's centre.
inline constexpr int kCursorSize = 32;
inline constexpr int kCursorHotSpot = 16;

// Parses a packed DIB: a 40-byte info header, 256 colours, then pixel rows
// starting pixel_offset bytes into the data (40 + 1024 for a resource).
// Checks the header (size 40 or more, one plane, 8 bits, no compression,
// 256 colours, sizes within limits) and that the rows fit in the data
// before anything is copied. On failure returns false, sets error and
// leaves out unchanged.
bool parse_packed_dib8(const uint8_t* data, size_t size, size_t pixel_offset, Canvas8& out, std::string& error);

// Parses a whole .bmp file image (file header first).
bool parse_bmp8(const uint8_t* data, size_t size, Canvas8& out, std::string& error);

// Reads a .bmp file.
bool read_bmp8(const std::string& path, Canvas8& out, std::string& error);

// The bytes of a .bmp file for a picture (bottom-up, 256 colours).
std::vector<uint8_t> encode_bmp8(const Canvas8& picture);

// Writes a .bmp file; false with error set when writing fails.
bool write_bmp8(const std::string& path, const Canvas8& picture, std::string& error);
