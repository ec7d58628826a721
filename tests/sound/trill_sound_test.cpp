// The sound slots over a manual device: Init and its failures, the slot
// table and its messages, volume and pan ranges, static sounds cut short,
// streams that play once and release themselves with their notice,
// StopForRelease with its fade, PlayOnce, lost buffers, and StopForRelease
// racing the service timer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>

#include "sound/TrillSound.h"
#include "tests/sound/sound_fixture.h"
#include "tests/sound/wave_fixture.h"

namespace {

using namespace sound_test;
using namespace std::chrono_literals;
using platform::audio::PcmFormat;

class TrillSoundTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    WriteFile(Tone(), SineWave(PcmFormat(1, 22050, 16), 441, 0.5, 22050));
  }
  std::string Tone() const { return (tmp.path / "tone.wav").string(); }
  platform::audio::Mixer& MixerOf(CTrillSound& s) { return s.GetDevice()->GetMixer(); }

  TempFolder tmp{"trill"};
};

TEST_F(TrillSoundTest, InitAndItsFailures) {
  const struct {
    const char* what;
    DeviceScript script;
    bool window;
    bool ok;
    std::string text;
  } cases[] = {
      {"fine", {}, true, true, ""},
      {"no window", {}, false, false, "CTrillSound::Init() Can not accept NULL HWND"},
      {"no device", {.fail_create = true}, true, false, "DirectSoundCreate FAILED"},
      {"no exclusive use", {.fail_coop = true}, true, false, "DirectSoundSetCoop FAILED"},
      {"no primary buffer", {.fail_primary = true}, true, true, "Failed to create primary buffer"},
      {"primary format refused", {.fail_format = true}, true, true, "Failed to set primary format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script = c.script;
    CTrillSound s;
    EXPECT_EQ(s.Init(c.window ? &window : nullptr, 10), c.ok);
    EXPECT_EQ(s.GetErrorText(), c.text);
    EXPECT_EQ(s.IsInitialised(), c.ok);
    if (c.ok) {
      EXPECT_GE(s.LoadSound(Tone()), 0) << "slots work after a failed primary buffer";
    }
  }
}

TEST_F(TrillSoundTest, InitTwiceFailsAndChangesNothing) {
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  const int32_t slot = s.LoadSound(Tone());
  ASSERT_EQ(slot, 0);
  EXPECT_FALSE(s.Init(&window, 3));
  EXPECT_STREQ(s.GetErrorText(), "CTrillSound::Init() has already been calles and it was sucessful!");
  EXPECT_TRUE(s.IsSlotInUse(slot));
  for (int i = 1; i < 10; ++i) EXPECT_EQ(s.LoadSound(Tone()), i) << "still ten slots";
}

TEST_F(TrillSoundTest, SlotTableAndItsMessages) {
  CTrillSound before;
  EXPECT_EQ(before.LoadSound(Tone()), -1);
  EXPECT_STREQ(before.GetErrorText(), "Need a successful Init()");
  EXPECT_FALSE(before.Play(0, false));
  EXPECT_STREQ(before.GetErrorText(), "Need a successful Init()");
  EXPECT_FALSE(before.IsSlotInUse(0));

  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  for (int i = 0; i < 10; ++i) ASSERT_EQ(s.LoadSound(Tone()), i);
  EXPECT_EQ(s.LoadSound(Tone()), -1);
  EXPECT_STREQ(s.GetErrorText(), "Max sounds reached, increase max_sounds in call to Init()");
  EXPECT_EQ(s.StreamWave(Tone(), &window, 0x463), -1);
  ASSERT_TRUE(s.ReleaseSlot(3));
  EXPECT_FALSE(s.IsSlotInUse(3));
  EXPECT_FALSE(s.IsSlotInUse(-1));
  EXPECT_FALSE(s.IsSlotInUse(10));
  for (auto call : {+[](CTrillSound& t) { return t.Play(3, false); }, +[](CTrillSound& t) { return t.Stop(11); },
                    +[](CTrillSound& t) { return t.Replay(-1); }, +[](CTrillSound& t) { return t.ReleaseSlot(3); },
                    +[](CTrillSound& t) { return t.StopForRelease(3); },
                    +[](CTrillSound& t) { return t.SetVolume(3, 0); }}) {
    EXPECT_FALSE(call(s));
    EXPECT_STREQ(s.GetErrorText(), "Invalid Sound ID");
  }
  EXPECT_EQ(s.LoadSound(Tone()), 3) << "the first free slot";
}

TEST_F(TrillSoundTest, LoadFailuresGiveTheSlotsMessage) {
  WriteFile(tmp.path / "text.wav", {'h', 'e', 'l', 'l', 'o'});
  WriteFile(tmp.path / "tiny.wav", WaveBuilder().Fmt(PcmFormat(1, 8000, 8)).Data({128, 128}).Bytes());
  const std::string long_name = (tmp.path / std::string(260, 'x')).string();
  const struct {
    std::string file;
    const char* text;
  } cases[] = {
      {(tmp.path / "none.wav").string(), "Could not open file"},
      {long_name.substr(0, 259 + 4) + ".wav", "Could not open file"},
      {(tmp.path / "text.wav").string(), "CreateSoundBuffer FAILED"},
      {(tmp.path / "tiny.wav").string(), "CreateSoundBuffer FAILED"},  // two bytes: no buffer that small
  };
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.substr(c.file.size() - 10));
    EXPECT_EQ(s.LoadSound(c.file), -1);
    EXPECT_STREQ(s.GetErrorText(), c.text);
    EXPECT_FALSE(s.IsSlotInUse(0));
  }
  EXPECT_EQ(s.StreamWave((tmp.path / "none.wav").string(), &window, 0x463), -1);
  EXPECT_STREQ(s.GetErrorText(), "Could not open file");
  EXPECT_EQ(s.StreamWave((tmp.path / "text.wav").string(), &window, 0x463), -1);
  EXPECT_STREQ(s.GetErrorText(), "Could not open file");
}

// Volumes in a range are scaled to hundredths of a decibel and back; the
// mixer plays them at that gain.
TEST_F(TrillSoundTest, VolumeAndPanRanges) {
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  const int32_t slot = s.LoadSound(Tone());
  ASSERT_TRUE(s.Play(slot, true));
  const double full = Rms(PullFrames(MixerOf(s), 44100));
  ASSERT_GT(full, 10000);
  ASSERT_TRUE(s.SetVolume(slot, -50, -100, 0));
  EXPECT_EQ(s.GetVolume(slot), -5000);
  EXPECT_EQ(s.GetVolume(slot, -100, 0), -50);
  EXPECT_NEAR(Rms(PullFrames(MixerOf(s), 44100)) / full, std::pow(10.0, -2.5), 0.0005);
  EXPECT_FALSE(s.SetVolume(slot, 5, 5, 5));
  EXPECT_EQ(s.GetVolume(slot, 5, 5), 0);
  ASSERT_TRUE(s.SetVolume(slot, -2000));
  EXPECT_EQ(s.GetVolume(slot), -2000);
  ASSERT_TRUE(s.SetVolume(slot, -30000));
  EXPECT_EQ(s.GetVolume(slot), -10000) << "clamped";
  ASSERT_TRUE(s.SetPan(slot, 50, -100, 100));
  EXPECT_EQ(s.GetPan(slot), 5000);
  EXPECT_EQ(s.GetPan(slot, -100, 100), 50);
  ASSERT_TRUE(s.SetPan(slot, -10000));
  EXPECT_EQ(s.GetPan(slot), -10000);
  EXPECT_FALSE(s.SetPan(slot, 1, 3, 3));
}

// The header's data size is not trusted: the buffer holds what the file
// has.
TEST_F(TrillSoundTest, StaticSoundOfACutOffFile) {
  const auto samples = SineSamples(PcmFormat(1, 22050, 16), 441, 0.5, 300);
  WriteFile(tmp.path / "cut.wav", WaveBuilder().Fmt(PcmFormat(1, 22050, 16)).Data(samples, 1000000).Bytes());
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  const int32_t slot = s.LoadSound((tmp.path / "cut.wav").string());
  ASSERT_GE(slot, 0) << s.GetErrorText();
  EXPECT_EQ(s.Slot(slot)->DeviceBuffer()->Size(), 600u);
}

// A stream shorter than its buffer plays its data once, then silence; once
// more than a buffer of silence is written the slot is released and the
// window gets (message, slot, 0).
TEST_F(TrillSoundTest, ShortStreamPlaysOnceThenReleasesWithItsNotice) {
  // Half a second of 8-bit 22050 Hz: shorter than three seconds.
  const platform::audio::WaveFormat f = PcmFormat(1, 22050, 8);
  WriteFile(tmp.path / "short.wav", SineWave(f, 441, 0.5, 11025));
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  const int32_t slot = s.StreamWave((tmp.path / "short.wav").string(), &window, 0x463);
  ASSERT_EQ(slot, 0) << s.GetErrorText();
  EXPECT_TRUE(s.IsTimerRunning());
  ASSERT_TRUE(s.Play(slot, false));
  EXPECT_EQ(s.Slot(slot)->DeviceBuffer()->Size(), 11025u);
  // Pulled as a device would, 20 ms at a time, with the service after each
  // pull (the timer's own ticks come on top).
  int sounding = 0, last_sounding = -1, pulls = 0;
  for (; s.IsSlotInUse(slot) && pulls < 300; ++pulls) {
    const auto out = PullFrames(MixerOf(s), 882);
    if (!AllSilent(out)) {
      ++sounding;
      last_sounding = pulls;
    }
    s.ServiceSounds();
  }
  EXPECT_FALSE(s.IsSlotInUse(slot));
  // The tone: 0.5 s = 25 pulls of 20 ms, all at the start.
  EXPECT_NEAR(sounding, 25, 1);
  EXPECT_EQ(last_sounding, sounding - 1);
  // The silence is written behind the play cursor while the tone plays:
  // more than a buffer of it soon after the tone ends, and the slot goes
  // at the service after that.
  EXPECT_GE(pulls, 26);
  EXPECT_LE(pulls, 29);
  EXPECT_EQ(PostedMessages(), (std::vector<Posted>{{&window, 0x463, slot, 0}}));
  // Nothing left to service: the timer stops.
  EXPECT_FALSE(s.IsTimerRunning());
}

// A stream that runs dry before its data chunk's end (a file cut off)
// ends in silence too.
TEST_F(TrillSoundTest, CutOffStreamEndsInSilence) {
  const platform::audio::WaveFormat f = PcmFormat(1, 8000, 8);
  WriteFile(tmp.path / "cut.wav", WaveBuilder().Fmt(f).Data(SineSamples(f, 400, 0.5, 4000), 80000).Bytes());
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  const int32_t slot = s.StreamWave((tmp.path / "cut.wav").string(), &window, 0x463);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(s.Slot(slot)->DeviceBuffer()->Size(), 4000u);
  s.Play(slot, true);
  for (int pulls = 0; s.IsSlotInUse(slot) && pulls < 400; ++pulls) {
    PullFrames(MixerOf(s), 882);
    s.ServiceSounds();
  }
  EXPECT_FALSE(s.IsSlotInUse(slot));
  EXPECT_EQ(PostedMessages().size(), 1u);
}

// A long stream is refilled with the file's next bytes as it plays.
TEST_F(TrillSoundTest, LongStreamIsRefilledFromTheFile) {
  const platform::audio::WaveFormat f = PcmFormat(1, 8000, 16);
  // Four seconds that count up, so every byte says where it came from.
  std::vector<uint8_t> samples;
  for (uint32_t i = 0; i < 32000; ++i) Put(samples, static_cast<uint16_t>(i), 2);
  WriteFile(tmp.path / "count.wav", WaveBuilder().Fmt(f).Data(samples).Bytes());
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  const int32_t slot = s.StreamWave((tmp.path / "count.wav").string(), &window, 0x463);
  ASSERT_GE(slot, 0);
  platform::audio::Buffer& b = *s.Slot(slot)->DeviceBuffer();
  ASSERT_EQ(b.Size(), 48000u);  // three seconds
  s.Play(slot, true);
  // One second of output, serviced every 0.1 s: what was played is
  // refilled at once with what follows the first three seconds, up to
  // the file's last sample, and silence after it.
  for (int i = 0; i < 10; ++i) {
    PullFrames(MixerOf(s), 4410);
    s.ServiceSounds();
  }
  s.Stop(slot);
  platform::audio::LockedRegions r;
  ASSERT_TRUE(b.Lock(0, 0, r, true));
  auto at = [&](uint32_t byte) { return static_cast<uint16_t>(r.first[byte] | (r.first[byte + 1] << 8)); };
  EXPECT_EQ(at(0), 24000);
  EXPECT_EQ(at(2 * 7998), 31998);
  EXPECT_EQ(at(2 * 8000), 8000) << "not played yet";
  EXPECT_EQ(at(2 * 23999), 23999);
  b.Unlock();
  s.Play(slot, true);
  for (int i = 0; i < 5; ++i) {
    PullFrames(MixerOf(s), 4410);
    s.ServiceSounds();
  }
  s.Stop(slot);
  ASSERT_TRUE(b.Lock(0, 0, r, true));
  EXPECT_EQ(at(2 * 8000), 0) << "silence after the last sample";
  EXPECT_EQ(at(2 * 11998), 0);
  EXPECT_EQ(at(2 * 12000), 12000);
  b.Unlock();
  s.ReleaseSlot(slot);
}

// StopForRelease on a looping stream fades it (40 steps of -250), releases
// the slot at once and posts its notice.
TEST_F(TrillSoundTest, StopForReleaseFadesReleasesAndNotifies) {
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  const int32_t slot = s.StreamWave(Tone(), &window, 0x470);
  ASSERT_GE(slot, 0);
  s.Play(slot, true);
  s.SetVolume(slot, -1000);
  PullFrames(MixerOf(s), 441);
  CSoundBuffer* b = s.Slot(slot);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(b->StopWithFade());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
  EXPECT_EQ(b->DeviceBuffer()->Volume(), -10000);
  EXPECT_TRUE(b->IsStreamEnded());
  EXPECT_FALSE(b->IsPlaying());
  ASSERT_TRUE(s.StopForRelease(slot));
  EXPECT_FALSE(s.IsSlotInUse(slot));
  EXPECT_EQ(PostedMessages(), (std::vector<Posted>{{&window, 0x470, slot, 0}}));
  // A sound that does not loop is rewound instead.
  const int32_t once = s.LoadSound(Tone());
  s.Play(once, false);
  PullFrames(MixerOf(s), 4410);
  ASSERT_NE(s.Slot(once)->DeviceBuffer()->PlayCursor(), 0u);
  ASSERT_TRUE(s.Slot(once)->StopWithFade());
  EXPECT_EQ(s.Slot(once)->DeviceBuffer()->PlayCursor(), 0u);
  EXPECT_EQ(s.Slot(once)->DeviceBuffer()->Volume(), 0);
}

// PlayOnce plays a sound and lets the service release it once it is done;
// no window, no notice.
TEST_F(TrillSoundTest, PlayOnceReleasesItselfWhenDone) {
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  const int32_t slot = s.PlayOnce(Tone());
  ASSERT_GE(slot, 0);
  EXPECT_TRUE(s.IsSlotInUse(slot));
  EXPECT_FALSE(AllSilent(PullFrames(MixerOf(s), 4410)));
  s.ServiceSounds();
  EXPECT_TRUE(s.IsSlotInUse(slot)) << "still playing";
  PullFrames(MixerOf(s), 44100);
  s.ServiceSounds();
  EXPECT_FALSE(s.IsSlotInUse(slot));
  EXPECT_TRUE(PostedMessages().empty());
  EXPECT_FALSE(s.IsTimerRunning());
  EXPECT_EQ(s.PlayOnceResource(5), -1);
}

// A lost static buffer is restored and filled again from its file when it
// is next played.
TEST_F(TrillSoundTest, LostStaticSoundIsRefilled) {
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  const int32_t slot = s.LoadSound(Tone());
  MixerOf(s).LoseAll();
  ASSERT_TRUE(s.Play(slot, false)) << s.GetErrorText();
  EXPECT_GT(Rms(PullFrames(MixerOf(s), 4410)), 10000);
}

// A sound from the program's resource table.
TEST_F(TrillSoundTest, ResourceSounds) {
  const auto bytes = SineWave(PcmFormat(2, 44100, 16), 441, 0.5, 441);
  const WaveResource table[] = {{301, bytes}};
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  s.SetResourceTable(table);
  EXPECT_EQ(s.LoadSoundResource(302), -1);
  EXPECT_STREQ(s.GetErrorText(), "CreateSoundBuffer FAILED");
  const int32_t slot = s.LoadSoundResource(301);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(s.Slot(slot)->DeviceBuffer()->Size(), 441u * 4);
  MixerOf(s).LoseAll();
  ASSERT_TRUE(s.Play(slot, false));
  EXPECT_GT(Rms(PullFrames(MixerOf(s), 441)), 10000);
}

// StopForRelease against the timer's own ticks and a pulling device
// thread: every stream ends with exactly one notice, nothing deadlocks,
// and the timer is gone at the end.
TEST_F(TrillSoundTest, StopForReleaseRacingTheTimer) {
  CTrillSound s;
  ASSERT_TRUE(s.Init(&window, 10));
  std::atomic<bool> done{false};
  std::thread device([&] {
    while (!done) {
      PullFrames(MixerOf(s), 441);
      std::this_thread::sleep_for(1ms);
    }
  });
  std::mt19937 rng(7);
  int streams = 0;
  const auto until = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < until) {
    const int32_t slot = s.StreamWave(Tone(), &window, 0x463);
    ASSERT_GE(slot, 0) << s.GetErrorText();
    ++streams;
    s.Play(slot, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 260));
    ASSERT_TRUE(s.StopForRelease(slot));
    // Released by now, or by the next tick at the latest.
    for (int i = 0; i < 100 && s.IsSlotInUse(slot); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(s.IsSlotInUse(slot));
  }
  done = true;
  device.join();
  const auto posted = PostedMessages();
  EXPECT_EQ(static_cast<int>(posted.size()), streams);
  for (const Posted& p : posted) EXPECT_EQ(p, (Posted{&window, 0x463, 0, 0}));
  EXPECT_FALSE(s.IsTimerRunning());
  EXPECT_GE(streams, 5);
}

}  // namespace
