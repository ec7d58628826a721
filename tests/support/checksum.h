// One number for a set of boards or results, so a test can pin what a
// builder made on a random position: any change of behaviour changes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class checksum {
 public:
  // FNV-1a over the bytes, in order.
  checksum& add(const void* data, size_t bytes) {
    const auto* b = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) value_ = (value_ ^ b[i]) * 1099511628211ull;
    return *this;
  }
  template <typename T, size_t N>
  checksum& add(const T (&board)[N]) {
    return add(board, sizeof board);
  }
  template <typename T>
  checksum& add(const std::vector<T>& v) {
    return add(v.data(), v.size() * sizeof(T));
  }
  checksum& add(int32_t v) { return add(&v, sizeof v); }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 14695981039346656037ull;
};
