// The mixer, pulled without a device: volume and pan as gains, resampling
// to the output rate, looping and one-shot play, locked regions and lost
// buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

using namespace platform::audio;

constexpr double kPi = 3.14159265358979323846;

// A sine of freq Hz at amplitude amp (of full scale), frames long.
std::vector<uint8_t> Sine(const WaveFormat& f, double freq, double amp, uint32_t frames) {
  std::vector<uint8_t> out;
  for (uint32_t i = 0; i < frames; ++i) {
    const double v = amp * std::sin(2 * kPi * freq * i / f.samples_per_sec);
    for (int c = 0; c < f.channels; ++c) {
      if (f.bits_per_sample == 8) {
        out.push_back(static_cast<uint8_t>(std::lround(v * 127) + 128));
      } else {
        const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767)));
        out.push_back(static_cast<uint8_t>(s));
        out.push_back(static_cast<uint8_t>(s >> 8));
      }
    }
  }
  return out;
}

std::unique_ptr<Buffer> Filled(Mixer& m, const WaveFormat& f, const std::vector<uint8_t>& bytes) {
  auto b = m.CreateBuffer(f, static_cast<uint32_t>(bytes.size()));
  EXPECT_NE(b, nullptr);
  LockedRegions r;
  EXPECT_TRUE(b->Lock(0, 0, r, true));
  std::memcpy(r.first, bytes.data(), r.first_bytes);
  EXPECT_TRUE(b->Unlock());
  return b;
}

struct Output {
  std::vector<int16_t> samples;  // interleaved stereo
  double Rms(int channel) const {
    double sum = 0;
    for (size_t i = channel; i < samples.size(); i += 2) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / (samples.size() / 2));
  }
  // Sign changes of a channel (twice the frequency per second of output).
  int Crossings(int channel) const {
    int n = 0;
    for (size_t i = channel + 2; i < samples.size(); i += 2) n += (samples[i - 2] < 0) != (samples[i] < 0);
    return n;
  }
  bool Silent() const {
    for (int16_t s : samples)
      if (s != 0) return false;
    return true;
  }
};

Output Pull(Mixer& m, uint32_t frames) {
  Output o;
  o.samples.resize(frames * 2);
  m.Pull(o.samples.data(), frames);
  return o;
}

const WaveFormat kStereo16 = PcmFormat(2, 44100, 16);

TEST(Mixer, NothingPlayingIsSilence) {
  Mixer m;
  auto b = Filled(m, kStereo16, Sine(kStereo16, 441, 0.5, 4410));
  EXPECT_TRUE(Pull(m, 1024).Silent());
}

// Volume in hundredths of a decibel is a gain of 10^(v/2000); -10000 is
// silence.
TEST(Mixer, VolumeIsAGainInHundredthsOfADecibel) {
  Mixer m;
  auto b = Filled(m, kStereo16, Sine(kStereo16, 441, 0.5, 4410));
  ASSERT_TRUE(b->Play(true));
  const double full = Pull(m, 44100).Rms(0);
  ASSERT_NEAR(full, 0.5 * 32767 / std::sqrt(2.0), 30);
  for (int32_t v : {-600, -2000, -5000}) {
    SCOPED_TRACE(v);
    ASSERT_TRUE(b->SetVolume(v));
    EXPECT_EQ(b->Volume(), v);
    const Output o = Pull(m, 44100);
    EXPECT_NEAR(o.Rms(0) / full, std::pow(10.0, v / 2000.0), 0.002);
    EXPECT_NEAR(o.Rms(1) / full, std::pow(10.0, v / 2000.0), 0.002);
  }
  b->SetVolume(-10000);
  EXPECT_TRUE(Pull(m, 4410).Silent());
  // Out of range values are clamped.
  b->SetVolume(-20000);
  EXPECT_EQ(b->Volume(), -10000);
  b->SetVolume(300);
  EXPECT_EQ(b->Volume(), 0);
}

// Pan attenuates the far channel and leaves the near one alone.
TEST(Mixer, PanAttenuatesTheFarChannel) {
  Mixer m;
  auto b = Filled(m, kStereo16, Sine(kStereo16, 441, 0.5, 4410));
  ASSERT_TRUE(b->Play(true));
  const double full = Pull(m, 44100).Rms(0);
  const struct {
    int32_t pan;
    double left, right;
  } cases[] = {{-10000, 1, 0}, {10000, 0, 1}, {-600, 1, 0.501}, {2000, 0.1, 1}, {0, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pan);
    b->SetPan(c.pan);
    const Output o = Pull(m, 44100);
    EXPECT_NEAR(o.Rms(0) / full, c.left, 0.002);
    EXPECT_NEAR(o.Rms(1) / full, c.right, 0.002);
  }
}

// Sources of any rate, width and channel count come out at their pitch.
TEST(Mixer, ResamplesToTheOutputRate) {
  const struct {
    WaveFormat format;
    double freq;
  } cases[] = {{PcmFormat(1, 22050, 8), 441}, {PcmFormat(1, 11025, 16), 300},
               {PcmFormat(2, 48000, 16), 1000}, {PcmFormat(2, 8000, 8), 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format.samples_per_sec);
    Mixer m;
    auto b = Filled(m, c.format, Sine(c.format, c.freq, 0.6, c.format.samples_per_sec));
    ASSERT_TRUE(b->Play(true));
    const Output o = Pull(m, 44100);  // one second
    EXPECT_NEAR(o.Crossings(0), 2 * c.freq, 3);
    EXPECT_NEAR(o.Crossings(1), 2 * c.freq, 3);
    // The level survives: 8 bits lose little, interpolation less.
    EXPECT_NEAR(o.Rms(0), 0.6 * 32767 / std::sqrt(2.0), 0.6 * 32767 * 0.03);
  }
}

// A one-shot buffer plays once, stops and rewinds; a looping one wraps.
TEST(Mixer, OneShotStopsAtItsEndAndLoopingWraps) {
  Mixer m;
  const WaveFormat f = PcmFormat(1, 44100, 16);
  auto b = Filled(m, f, Sine(f, 441, 0.5, 1000));
  ASSERT_TRUE(b->Play(false));
  Output o = Pull(m, 1500);
  EXPECT_FALSE(b->Status() & kStatusPlaying);
  EXPECT_EQ(b->PlayCursor(), 0u);
  for (size_t i = 2 * 1001; i < o.samples.size(); ++i) ASSERT_EQ(o.samples[i], 0) << i;
  ASSERT_TRUE(b->Play(true));
  EXPECT_EQ(b->Status(), kStatusPlaying | kStatusLooping);
  Pull(m, 1500);
  EXPECT_TRUE(b->Status() & kStatusPlaying);
  EXPECT_EQ(b->PlayCursor(), 500u * 2);
  ASSERT_TRUE(b->Stop());
  EXPECT_EQ(b->Status(), 0u);
  EXPECT_TRUE(Pull(m, 100).Silent());
}

// A lock that runs past the end comes in two parts, and Unlock puts each
// where it belongs.
TEST(Mixer, LockWrapsInTwoRegions) {
  Mixer m;
  auto b = m.CreateBuffer(PcmFormat(1, 8000, 8), 100);
  ASSERT_NE(b, nullptr);
  LockedRegions r;
  ASSERT_TRUE(b->Lock(90, 30, r));
  EXPECT_EQ(r.first_bytes, 10u);
  EXPECT_EQ(r.second_bytes, 20u);
  EXPECT_EQ(r.first[0], 128);  // 8-bit silence
  std::memset(r.first, 1, r.first_bytes);
  std::memset(r.second, 2, r.second_bytes);
  LockedRegions again;
  EXPECT_FALSE(b->Lock(0, 10, again)) << "one lock at a time";
  ASSERT_TRUE(b->Unlock());
  EXPECT_FALSE(b->Unlock());
  ASSERT_TRUE(b->Lock(0, 0, r, true));
  ASSERT_EQ(r.first_bytes, 100u);
  EXPECT_EQ(r.second, nullptr);
  for (int i = 0; i < 100; ++i) {
    const int want = i < 20 ? 2 : i >= 90 ? 1 : 128;
    ASSERT_EQ(r.first[i], want) << i;
  }
  b->Unlock();
  EXPECT_FALSE(b->Lock(100, 1, r)) << "offset past the end";
  EXPECT_FALSE(b->Lock(0, 101, r)) << "more than the buffer";
}

TEST(Mixer, RefusesUnusableBuffers) {
  Mixer m;
  EXPECT_EQ(m.CreateBuffer(PcmFormat(1, 44100, 16), 3), nullptr);
  EXPECT_EQ(m.CreateBuffer(PcmFormat(1, 44100, 24), 100), nullptr);
  EXPECT_EQ(m.CreateBuffer(PcmFormat(3, 44100, 16), 120), nullptr);
  EXPECT_EQ(m.CreateBuffer(PcmFormat(1, 44100, 16), kMaxBufferBytes + 1), nullptr);
  WaveFormat bad = PcmFormat(2, 44100, 16);
  bad.block_align = 3;
  EXPECT_EQ(m.CreateBuffer(bad, 100), nullptr);
  bad = PcmFormat(2, 44100, 16);
  bad.format_tag = 3;
  EXPECT_EQ(m.CreateBuffer(bad, 100), nullptr);
}

// A lost buffer plays nothing and refuses play and lock until restored;
// its memory comes back silent.
TEST(Mixer, LostBuffersPlayNothingUntilRestored) {
  Mixer m;
  auto b = Filled(m, kStereo16, Sine(kStereo16, 441, 0.5, 4410));
  ASSERT_TRUE(b->Play(true));
  m.LoseAll();
  EXPECT_EQ(b->Status(), kStatusLost);
  EXPECT_FALSE(b->Play(true));
  LockedRegions r;
  EXPECT_FALSE(b->Lock(0, 0, r, true));
  EXPECT_TRUE(Pull(m, 441).Silent());
  ASSERT_TRUE(b->Restore());
  EXPECT_FALSE(b->Restore());
  ASSERT_TRUE(b->Play(true));
  EXPECT_TRUE(Pull(m, 441).Silent());
}

// Loud sources together clip at full scale instead of wrapping round.
TEST(Mixer, ClipsInsteadOfWrapping) {
  Mixer m;
  const WaveFormat f = PcmFormat(1, 44100, 16);
  std::vector<uint8_t> loud;
  for (int i = 0; i < 100; ++i) loud.insert(loud.end(), {0xFF, 0x7F});  // 32767
  auto a = Filled(m, f, loud), b = Filled(m, f, loud);
  a->Play(true);
  b->Play(true);
  const Output o = Pull(m, 50);
  for (int16_t s : o.samples) ASSERT_EQ(s, 32767);
}

// A buffer may outlive its mixer, and a mixer its buffers.
TEST(Mixer, BuffersAndMixerEndInEitherOrder) {
  std::unique_ptr<Buffer> b;
  {
    Mixer m;
    b = m.CreateBuffer(kStereo16, 400);
    auto other = m.CreateBuffer(kStereo16, 400);
    other->Play(true);
    Pull(m, 10);
  }
  EXPECT_TRUE(b->Play(true));
  EXPECT_TRUE(b->SetVolume(-100));
}

}  // namespace
