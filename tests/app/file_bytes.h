// Builds the bytes of a saved game by hand, field by field, for golden files
// and damaged ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FileBytes {
  std::vector<uint8_t> v;
  FileBytes& u8(uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    return *this;
  }
  FileBytes& u16(uint32_t x) { return u8(x).u8(x >> 8); }
  FileBytes& u32(uint32_t x) { return u16(x).u16(x >> 16); }
  FileBytes& raw(const std::string& s) {
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
  FileBytes& raw(const std::vector<uint8_t>& b) {
    v.insert(v.end(), b.begin(), b.end());
    return *this;
  }
  FileBytes& zeros(size_t n) {
    v.insert(v.end(), n, 0);
    return *this;
  }
  // A short string with its one-byte length.
  FileBytes& str(const std::string& s) { return u8(static_cast<uint32_t>(s.size())).raw(s); }
  size_t size() const { return v.size(); }
};

inline void Patch32(std::vector<uint8_t>& b, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(x >> (8 * i));
}
inline void Patch16(std::vector<uint8_t>& b, size_t at, uint32_t x) {
  b[at] = static_cast<uint8_t>(x);
  b[at + 1] = static_cast<uint8_t>(x >> 8);
}
