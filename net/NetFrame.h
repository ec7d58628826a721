// The link's framing on a TCP stream: a 4-byte little-endian payload
// length, a 1-byte kind (the layer's own or a game message), then the
// payload. A frame longer than kMaxFramePayload or of an unknown kind
// makes the stream unusable: the connection is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace net {

inline constexpr size_t kMaxFramePayload = 4096;
inline constexpr size_t kFrameHeader = 5;

enum : uint8_t { FRAME_LAYER = 1, FRAME_GAME = 2 };

// Little-endian words.
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline void SetU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A whole frame for the bytes; empty when the payload is too long.
std::vector<uint8_t> EncodeFrame(uint8_t kind, const uint8_t* payload, size_t size);

class FrameDecoder {
 public:
  enum Result { NeedMore = 0, Frame = 1, Bad = -1 };
  void Feed(const uint8_t* data, size_t size);
  // The next whole frame, NeedMore, or Bad (and Bad from then on).
  Result Next(uint8_t& kind, std::vector<uint8_t>& payload);
  bool IsBad() const { return bad_; }
  size_t Buffered() const { return buffer_.size() - start_; }

 private:
  std::vector<uint8_t> buffer_;
  size_t start_ = 0;
  bool bad_ = false;
};

// Reads the layer's small records: every read checks what is left.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : p_(data), left_(size) {}
  bool U8(uint8_t& v) {
    if (left_ < 1) return Fail();
    v = *p_++;
    --left_;
    return true;
  }
  bool U32(uint32_t& v) {
    if (left_ < 4) return Fail();
    v = GetU32(p_);
    p_ += 4;
    left_ -= 4;
    return true;
  }
  bool Bytes(uint8_t* out, size_t n) {
    if (left_ < n) return Fail();
    if (n == 0) return true;
    std::memcpy(out, p_, n);
    p_ += n;
    left_ -= n;
    return true;
  }
  // A byte count, then the bytes (at most max).
  bool String(std::string& s, size_t max) {
    uint8_t n = 0;
    if (!U8(n) || n > max || left_ < n) return Fail();
    s.assign(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    left_ -= n;
    return true;
  }
  bool AtEnd() const { return left_ == 0 && ok_; }
  bool Ok() const { return ok_; }

 private:
  bool Fail() {
    ok_ = false;
    return false;
  }
  const uint8_t* p_;
  size_t left_;
  bool ok_ = true;
};

// Names go out cut to 255 bytes.
inline void PutString(std::vector<uint8_t>& out, const std::string& s) {
  const size_t n = s.size() < 255 ? s.size() : 255;
  out.push_back(static_cast<uint8_t>(n));
  out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace net
