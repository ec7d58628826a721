/*
 * Mixes PCM buffers of differing rates and sample formats into one 16-bit stereo output. Callers
 * fill a buffer through Lock and Unlock; Pull then has each listed buffer add its resampled and
 * scaled frames to a float sum, which it clamps and rounds at the end. One mutex per mixer guards
 * the state of its buffers, so the public methods take it, while MixInto and UpdateGains rely on
 * their caller holding it. A buffer joins the list in CreateBuffer and leaves it in its
 * destructor.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::audio {

// The lock and the list of live buffers that the mixer and its buffers
// share, so either may go first.
struct Buffer::Shared {
  std::mutex lock;
  std::vector<Buffer*> buffers;
};

namespace {

// One frame in cursor units: the upper 32 bits of a cursor count frames, the lower 32 hold the
// fraction.
constexpr uint64_t kOne = uint64_t{1} << 32;

// A volume of -2000 gives 0.1 and -600 about 0.5. The floor gives exactly 0, which MixInto tests
// for.
float GainOf(int32_t hundredths_db) {
  if (hundredths_db <= kVolumeSilent) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

// One channel's sample at a frame, as a float in -32768..32767.
inline float Sample(const uint8_t* frame, bool sixteen, int channel) {
  if (sixteen) {
    const uint8_t* p = frame + 2 * channel;
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))));
  }
  // Unsigned 8-bit samples centre on 128: 0 becomes -32768 and 255 becomes 32512.
  return static_cast<float>((static_cast<int>(frame[channel]) - 128) * 256);
}

}  // namespace

bool IsPcmFormat(const WaveFormat& f, uint32_t min_rate, uint32_t max_rate) {
  if (f.format_tag != kFormatPcm) return false;
  if (f.bits_per_sample != 8 && f.bits_per_sample != 16) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.samples_per_sec < min_rate || f.samples_per_sec > max_rate) return false;
  // The derived fields must agree with the others, because buffers divide by block_align and step
  // through their data with it.
  if (f.block_align != f.channels * f.bits_per_sample / 8) return false;
  return f.avg_bytes_per_sec == f.samples_per_sec * f.block_align;
}

WaveFormat PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  WaveFormat f;
  f.format_tag = kFormatPcm;
  f.channels = channels;
  f.samples_per_sec = rate;
  f.bits_per_sample = bits;
  f.block_align = static_cast<uint16_t>(channels * bits / 8);
  f.avg_bytes_per_sec = rate * f.block_align;
  return f;
}

// The frame count rounds down: 1001 bytes of 16-bit stereo hold 250 frames, and the odd last byte
// is never played.
Buffer::Buffer(std::shared_ptr<Shared> shared, const WaveFormat& format, uint32_t size)
    : shared_(std::move(shared)), format_(format), size_(size), frames_(size / format.block_align), data_(size, 0) {
  // Silence for 8-bit data is the middle value.
  if (format.bits_per_sample == 8) std::fill(data_.begin(), data_.end(), uint8_t{128});
}

Buffer::~Buffer() {
  // Holding the lock keeps Pull from mixing this buffer while it goes away.
  std::lock_guard<std::mutex> hold(shared_->lock);
  auto& list = shared_->buffers;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Hands out a copy of the range, so the mixer plays the old data until Unlock. A range past the
// end wraps: in 1000 bytes, 400 from offset 800 give 200 at the end and 200 from the start. Zero
// bytes mean the whole buffer, and the offset is then ignored.
bool Buffer::Lock(uint32_t offset, uint32_t bytes, LockedRegions& out, bool whole) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  if (lost_ || locked_) return false;
  if (whole || bytes == 0) {
    offset = 0;
    bytes = size_;
  }
  if (offset >= size_ || bytes > size_) return false;
  lock_offset_ = offset;
  lock_first_ = std::min(bytes, size_ - offset);
  lock_copy_.assign(data_.begin() + offset, data_.begin() + offset + lock_first_);
  lock_copy_.insert(lock_copy_.end(), data_.begin(), data_.begin() + (bytes - lock_first_));
  locked_ = true;
  out = {};
  // Taken only after the insert above, which may move the copy's storage.
  out.first = lock_copy_.data();
  out.first_bytes = lock_first_;
  if (bytes > lock_first_) {
    out.second = lock_copy_.data() + lock_first_;
    out.second_bytes = bytes - lock_first_;
  }
  return true;
}

bool Buffer::Unlock() {
  std::lock_guard<std::mutex> hold(shared_->lock);
  if (!locked_) return false;
  // Cleared even when the buffer was lost meanwhile, so that it can be locked again after Restore.
  locked_ = false;
  if (lost_) return false;
  std::memcpy(data_.data() + lock_offset_, lock_copy_.data(), lock_first_);
  std::memcpy(data_.data(), lock_copy_.data() + lock_first_, lock_copy_.size() - lock_first_);
  return true;
}

// Leaves the cursor alone, so a stopped buffer goes on from where it was.
bool Buffer::Play(bool looping) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  if (lost_) return false;
  playing_ = true;
  looping_ = looping;
  return true;
}

bool Buffer::Stop() {
  std::lock_guard<std::mutex> hold(shared_->lock);
  playing_ = false;
  return true;
}

uint32_t Buffer::Status() const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  uint32_t s = 0;
  if (playing_) s |= kStatusPlaying;
  if (playing_ && looping_) s |= kStatusLooping;
  if (lost_) s |= kStatusLost;
  return s;
}

uint32_t Buffer::PlayCursor() const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return static_cast<uint32_t>(cursor_ >> 32) * format_.block_align;
}

bool Buffer::SetPlayCursor(uint32_t byte) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  if (byte >= size_ && byte != 0) return false;
  // Rounds down to a whole frame: byte 10 with 4-byte frames becomes frame 2, byte 8.
  cursor_ = static_cast<uint64_t>(byte / format_.block_align) << 32;
  return true;
}

bool Buffer::SetVolume(int32_t hundredths_db) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  volume_ = std::clamp(hundredths_db, kVolumeSilent, kVolumeFull);
  UpdateGains();
  return true;
}

int32_t Buffer::Volume() const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return volume_;
}

bool Buffer::SetPan(int32_t pan) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  pan_ = std::clamp(pan, kPanLeft, kPanRight);
  UpdateGains();
  return true;
}

int32_t Buffer::Pan() const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return pan_;
}

void Buffer::MarkLost() {
  std::lock_guard<std::mutex> hold(shared_->lock);
  lost_ = true;
  playing_ = false;
}

// The old contents are gone and playback stays off; the caller has to fill the buffer and call
// Play again.
bool Buffer::Restore() {
  std::lock_guard<std::mutex> hold(shared_->lock);
  if (!lost_) return false;
  lost_ = false;
  std::fill(data_.begin(), data_.end(), format_.bits_per_sample == 8 ? uint8_t{128} : uint8_t{0});
  return true;
}

// Pan attenuates the far channel only: to the right, the left channel
// loses pan hundredths of a decibel.
void Buffer::UpdateGains() {
  // Worked out when volume or pan changes, which spares MixInto a power per frame. A pan of 600
  // scales the left channel by about 0.5 and leaves the right as it is.
  const float g = GainOf(volume_);
  gain_left_ = g * (pan_ > 0 ? GainOf(-pan_) : 1.0f);
  gain_right_ = g * (pan_ < 0 ? GainOf(pan_) : 1.0f);
}

void Buffer::MixInto(float* mix, uint32_t frames, uint32_t out_rate) {
  if (!playing_ || lost_ || frames_ == 0) return;
  // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz steps by 0.5, so
  // every second output frame falls midway between two source frames.
  const uint64_t step = (static_cast<uint64_t>(format_.samples_per_sec) << 32) / out_rate;
  const uint64_t end = static_cast<uint64_t>(frames_) << 32;
  const bool sixteen = format_.bits_per_sample == 16;
  const bool stereo = format_.channels == 2;
  const uint32_t align = format_.block_align;
  const uint8_t* base = data_.data();
  const bool silent = gain_left_ == 0.0f && gain_right_ == 0.0f;
  for (uint32_t i = 0; i < frames; ++i) {
    if (cursor_ >= end) {
      if (!looping_) {
        playing_ = false;
        // Rewound, so that the next Play starts from the beginning.
        cursor_ = 0;
        return;
      }
      // Subtracting keeps the fraction, where a reset to 0 would shift the loop slightly on every
      // lap.
      cursor_ -= end;
    }
    // A silent buffer skips the arithmetic but still advances its cursor, so it is in the right
    // place when the volume comes back.
    if (!silent) {
      const uint32_t at = static_cast<uint32_t>(cursor_ >> 32);
      // Linear interpolation towards the next frame (the first again when
      // looping, else the last repeated).
      uint32_t next = at + 1;
      if (next >= frames_) next = looping_ ? 0 : at;
      const float t = static_cast<float>(cursor_ & (kOne - 1)) * (1.0f / 4294967296.0f);
      const uint8_t* a = base + static_cast<size_t>(at) * align;
      const uint8_t* b = base + static_cast<size_t>(next) * align;
      const float l0 = Sample(a, sixteen, 0), l1 = Sample(b, sixteen, 0);
      const float left = l0 + (l1 - l0) * t;
      float right = left;
      if (stereo) {
        const float r0 = Sample(a, sixteen, 1), r1 = Sample(b, sixteen, 1);
        right = r0 + (r1 - r0) * t;
      }
      mix[2 * i] += left * gain_left_;
      mix[2 * i + 1] += right * gain_right_;
    }
    cursor_ += step;
  }
}

// A rate of 0 is replaced because MixInto divides by it.
Mixer::Mixer(uint32_t out_rate) : shared_(std::make_shared<Buffer::Shared>()), out_rate_(out_rate ? out_rate : 44100) {}

Mixer::~Mixer() {
  // Buffers that outlive the mixer play nowhere.
  std::lock_guard<std::mutex> hold(shared_->lock);
  // The shared block lives on in the buffers, so their methods and destructors still find a valid
  // lock.
  shared_->buffers.clear();
}

std::unique_ptr<Buffer> Mixer::CreateBuffer(const WaveFormat& format, uint32_t bytes) {
  if (!IsPcmFormat(format, 100, 200000)) return nullptr;
  if (bytes < kMinBufferBytes || bytes > kMaxBufferBytes || bytes < format.block_align) return nullptr;
  std::unique_ptr<Buffer> buffer;
  try {
    // Allocated and filled before the lock is taken, so a large buffer does not hold up Pull.
    buffer.reset(new Buffer(shared_, format, bytes));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(shared_->lock);
  // The list holds a plain pointer; the caller owns the buffer and ends its playing by destroying
  // it.
  shared_->buffers.push_back(buffer.get());
  return buffer;
}

// Writes 2 * frames samples, zeros when nothing plays. The lock is held throughout, so calls on
// any buffer of this mixer wait until the block is done.
void Mixer::Pull(int16_t* out, uint32_t frames) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  mix_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  for (Buffer* b : shared_->buffers) b->MixInto(mix_.data(), frames, out_rate_);
  for (size_t i = 0; i < mix_.size(); ++i) {
    // Clamped only after all buffers are summed: 30000 + 30000 gives 32767, while 30000 + 30000 -
    // 40000 keeps its true 20000.
    const float v = std::clamp(mix_[i], -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(std::lrint(v));
  }
}

void Mixer::LoseAll() {
  std::lock_guard<std::mutex> hold(shared_->lock);
  for (Buffer* b : shared_->buffers) {
    // Sets the fields directly, since MarkLost would take the lock already held here.
    b->lost_ = true;
    b->playing_ = false;
  }
}

}  // namespace platform::audio
