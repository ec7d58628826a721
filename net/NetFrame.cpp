/*
 * Turns payloads into frames and a byte stream back into them: Feed appends whatever arrived, and
 * Next lifts out one frame per call, so callers repeat it until NeedMore.
 */
#include "net/NetFrame.h"

namespace net {

std::vector<uint8_t> EncodeFrame(uint8_t kind, const uint8_t* payload, size_t size) {
  // An empty result can only mean refusal, since a zero-length payload still yields the 5 header
  // bytes.
  if (size > kMaxFramePayload) return {};
  std::vector<uint8_t> out;
  out.reserve(kFrameHeader + size);
  PutU32(out, static_cast<uint32_t>(size));
  out.push_back(kind);
  out.insert(out.end(), payload, payload + size);
  return out;
}

void FrameDecoder::Feed(const uint8_t* data, size_t size) {
  if (bad_) return;
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), data, data + size);
}

FrameDecoder::Result FrameDecoder::Next(uint8_t& kind, std::vector<uint8_t>& payload) {
  if (bad_) return Bad;
  const size_t have = buffer_.size() - start_;
  if (have < kFrameHeader) return NeedMore;
  const uint8_t* p = buffer_.data() + start_;
  const uint32_t length = GetU32(p);
  // Judged from the header alone, so an oversized length is refused before its payload is
  // buffered.
  if (length > kMaxFramePayload || (p[4] != FRAME_LAYER && p[4] != FRAME_GAME)) {
    bad_ = true;
    buffer_.clear();
    start_ = 0;
    return Bad;
  }
  // Nothing is consumed yet: a length of 10 waits for 15 bytes, and the header is read again next
  // time.
  if (have < kFrameHeader + length) return NeedMore;
  kind = p[4];
  payload.assign(p + kFrameHeader, p + kFrameHeader + length);
  start_ += kFrameHeader + length;
  // Consumed bytes are dropped in bulk, which spares moving the tail after every frame.
  if (start_ > 65536) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  return Frame;
}

}  // namespace net
