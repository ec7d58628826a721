// Our software mixer, in place of a sound card's buffers: any number of
// sound buffers, each static (filled once) or streaming (refilled by its
// owner ahead of the play cursor while it plays), mixed into 16-bit stereo
// at the output rate. A buffer has a play cursor, a volume in hundredths of
// a decibel, a pan, and a playing, looping and lost status; its samples
// (8 or 16 bits, mono or stereo, any rate) are resampled to the output.
//
// The output is pulled: the audio device's thread (or a test) calls Pull(),
// which reads the buffers under the mixer's own lock only. Every buffer
// call is thread-safe. A buffer is written through Lock()/Unlock(): Lock
// hands out a copy of one or two regions (two when the range wraps past
// the end), Unlock puts the copy back under the lock, so the mixing thread
// never reads bytes that are being written.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio {

// The format record of a RIFF WAVE file (WAVEFORMATEX).
struct WaveFormat {
  uint16_t format_tag = 0;  // 1: PCM
  uint16_t channels = 0;
  uint32_t samples_per_sec = 0;
  uint32_t avg_bytes_per_sec = 0;
  uint16_t block_align = 0;
  uint16_t bits_per_sample = 0;
  uint16_t extra_size = 0;  // bytes of format data after these fields
  bool operator==(const WaveFormat&) const = default;
};
inline constexpr uint16_t kFormatPcm = 1;

// PCM with 8 or 16 bits, 1 or 2 channels, rate in [min_rate, max_rate],
// and a block align and byte rate that agree with them.
bool IsPcmFormat(const WaveFormat& f, uint32_t min_rate, uint32_t max_rate);
WaveFormat PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits);

inline constexpr int32_t kVolumeSilent = -10000;  // hundredths of a dB
inline constexpr int32_t kVolumeFull = 0;
inline constexpr int32_t kPanLeft = -10000, kPanCentre = 0, kPanRight = 10000;
inline constexpr uint32_t kMinBufferBytes = 4, kMaxBufferBytes = 0x0FFFFFFF;

// Status bits.
enum : uint32_t { kStatusPlaying = 0x1, kStatusLost = 0x2, kStatusLooping = 0x4 };

// What Lock() hands out: one region, or two when the range wraps.
struct LockedRegions {
  uint8_t* first = nullptr;
  uint32_t first_bytes = 0;
  uint8_t* second = nullptr;
  uint32_t second_bytes = 0;
};

class Mixer;

class Buffer {
 public:
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  const WaveFormat& Format() const { return format_; }
  uint32_t Size() const { return size_; }

  // Locks bytes from offset on, wrapping at the end; bytes 0 (or whole)
  // locks the whole buffer. False when the buffer is lost, locked already,
  // or the range is not inside it.
  bool Lock(uint32_t offset, uint32_t bytes, LockedRegions& out, bool whole = false);
  // Puts the locked copy back. False when nothing is locked.
  bool Unlock();

  // Plays from the play cursor; a buffer that does not loop stops at its
  // end with the cursor back at 0. False when lost.
  bool Play(bool looping);
  bool Stop();
  uint32_t Status() const;
  // The play cursor in bytes (a whole frame); the write cursor is the same:
  // everything else may be written.
  uint32_t PlayCursor() const;
  bool SetPlayCursor(uint32_t byte);
  // Clamped to kVolumeSilent..kVolumeFull and kPanLeft..kPanRight.
  bool SetVolume(int32_t hundredths_db);
  int32_t Volume() const;
  bool SetPan(int32_t pan);
  int32_t Pan() const;
  // The buffer's memory is gone; until Restore() it plays nothing and
  // refuses Play and Lock.
  void MarkLost();
  // Memory back (silent): the owner fills it again. False when not lost.
  bool Restore();

 private:
  friend class Mixer;
  struct Shared;
  Buffer(std::shared_ptr<Shared> shared, const WaveFormat& format, uint32_t size);
  // Adds this buffer's frames to the float mix (stereo pairs); under the
  // mixer's lock.
  void MixInto(float* mix, uint32_t frames, uint32_t out_rate);
  void UpdateGains();

  std::shared_ptr<Shared> shared_;
  const WaveFormat format_;
  const uint32_t size_;
  const uint32_t frames_;
  std::vector<uint8_t> data_;
  // Cursor in frames with 32 bits of fraction.
  uint64_t cursor_ = 0;
  bool playing_ = false, looping_ = false, lost_ = false, locked_ = false;
  int32_t volume_ = kVolumeFull, pan_ = kPanCentre;
  float gain_left_ = 1, gain_right_ = 1;
  // The regions handed out by Lock().
  uint32_t lock_offset_ = 0;
  std::vector<uint8_t> lock_copy_;
  uint32_t lock_first_ = 0;
};

class Mixer {
 public:
  explicit Mixer(uint32_t out_rate = 44100);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  uint32_t OutputRate() const { return out_rate_; }
  // A buffer of the format and size (kMinBufferBytes..kMaxBufferBytes);
  // null when either is unusable. The buffer may outlive the mixer (it then
  // plays nowhere).
  std::unique_ptr<Buffer> CreateBuffer(const WaveFormat& format, uint32_t bytes);
  // Mixes frames of 16-bit interleaved stereo into out (silence when
  // nothing plays). Called by the device's thread, or by tests.
  void Pull(int16_t* out, uint32_t frames);
  // Every buffer is lost (the device went away).
  void LoseAll();

 private:
  std::shared_ptr<Buffer::Shared> shared_;
  const uint32_t out_rate_;
  std::vector<float> mix_;
};

}  // namespace platform::audio
