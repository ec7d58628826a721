// The sound's figures, over a device nobody but the benchmark pulls:
//
// - MixTenSlots: the processor time to mix 10 ms of output (441 frames)
//   with all ten slots playing, one music stream and nine static sounds of
//   mixed formats (so most are resampled), with the stream's service every
//   200 ms as the timer does it.
// - StoneClickLatency: from PlayStoneSound to the first sounding frame
//   leaving the device, for a device that pulls kDeviceFrames frames per
//   callback in real time (as SDL's thread does): the wait for the next
//   callback, the click's place in it, and one period for the callback's
//   frames to be played out before them.
//
// Run from the build folder's bench/sound, where ../Sounds holds the
// program's sounds.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "platform/audio/device.h"
#include "sound/SoundManager.h"
#include "sound/TrillSound.h"

namespace {

namespace audio = platform::audio;
using Clock = std::chrono::steady_clock;

int g_window = 0;

// The slots open a manual device for the benchmark to pull.
struct ManualDevices {
  ManualDevices() {
    old = audio::SetDeviceFactory([](std::string*) { return std::make_unique<audio::ManualDevice>(); });
  }
  ~ManualDevices() { audio::SetDeviceFactory(std::move(old)); }
  audio::DeviceFactory old;
};

// A one-second tone in a format, written beside the benchmark.
std::string ToneFile(uint16_t channels, uint32_t rate, uint16_t bits) {
  const std::string name = "bench_tone_" + std::to_string(channels) + "_" + std::to_string(rate) + "_" +
                           std::to_string(bits) + ".wav";
  const audio::WaveFormat f = audio::PcmFormat(channels, rate, bits);
  std::vector<uint8_t> data;
  for (uint32_t i = 0; i < rate; ++i) {
    const double v = 0.3 * std::sin(2 * 3.14159265358979 * 330.0 * i / rate);
    for (int c = 0; c < channels; ++c) {
      if (bits == 8) {
        data.push_back(static_cast<uint8_t>(std::lround(v * 127) + 128));
      } else {
        const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767)));
        data.push_back(static_cast<uint8_t>(s));
        data.push_back(static_cast<uint8_t>(s >> 8));
      }
    }
  }
  std::ofstream out(name, std::ios::binary);
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.put(static_cast<char>(v >> (8 * i)));
  };
  out.write("RIFF", 4);
  put(36 + static_cast<uint32_t>(data.size()), 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);
  put(f.channels, 2);
  put(f.samples_per_sec, 4);
  put(f.avg_bytes_per_sec, 4);
  put(f.block_align, 2);
  put(f.bits_per_sample, 2);
  out.write("data", 4);
  put(static_cast<uint32_t>(data.size()), 4);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return name;
}

std::string FirstMusic() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("../Sounds", ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("BGM01", 0) == 0) return e.path().string();
  }
  return {};
}

void MixTenSlots(benchmark::State& state) {
  ManualDevices devices;
  CTrillSound sound;
  if (!sound.Init(&g_window, 10)) return state.SkipWithError(sound.GetErrorText());
  const std::string music = FirstMusic();
  if (music.empty()) return state.SkipWithError("no music in ../Sounds");
  const int32_t stream = sound.StreamWave(music, &g_window, 0x463);
  if (stream < 0) return state.SkipWithError(sound.GetErrorText());
  sound.Play(stream, true);
  const struct {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
  } formats[] = {{1, 44100, 16}, {2, 44100, 16}, {1, 22050, 8}, {2, 22050, 16}, {1, 11025, 8},
                 {2, 48000, 16}, {1, 8000, 8},   {2, 32000, 16}, {1, 16000, 16}};
  for (const auto& f : formats) {
    const int32_t slot = sound.LoadSound(ToneFile(f.channels, f.rate, f.bits));
    if (slot < 0) return state.SkipWithError(sound.GetErrorText());
    sound.SetVolume(slot, -600);
    sound.Play(slot, true);
  }
  audio::Mixer& mixer = sound.GetDevice()->GetMixer();
  std::vector<int16_t> out(441 * 2);
  int64_t ticks = 0;
  for (auto _ : state) {
    mixer.Pull(out.data(), 441);
    // The timer's service, every 200 ms of output.
    if (++ticks % 20 == 0) sound.ServiceSounds();
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(MixTenSlots)->Unit(benchmark::kMicrosecond);

// A device thread that pulls kDeviceFrames every period, in real time,
// and notes when the first sounding frame of a click came out.
class PacedDevice {
 public:
  explicit PacedDevice(audio::Mixer& mixer) : mixer_(mixer), thread_([this] { Run(); }) {}
  ~PacedDevice() {
    stop_ = true;
    thread_.join();
  }
  // Arms the watch; Wait() then returns when the click's first sounding
  // frame starts playing.
  void Arm() {
    std::lock_guard<std::mutex> hold(lock_);
    armed_ = true;
    heard_.reset();
  }
  Clock::time_point Wait() {
    std::unique_lock<std::mutex> hold(lock_);
    done_.wait(hold, [&] { return heard_.has_value(); });
    return *heard_;
  }

 private:
  void Run() {
    const auto period = std::chrono::nanoseconds(1'000'000'000LL * audio::kDeviceFrames / audio::kOutputRate);
    std::vector<int16_t> out(audio::kDeviceFrames * 2);
    auto next = Clock::now();
    while (!stop_) {
      std::this_thread::sleep_until(next);
      const auto pulled = Clock::now();
      mixer_.Pull(out.data(), audio::kDeviceFrames);
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (armed_) {
          for (uint32_t i = 0; i < audio::kDeviceFrames; ++i) {
            if (out[2 * i] == 0 && out[2 * i + 1] == 0) continue;
            // These frames play once the ones before them have: one
            // period after the callback, at frame i of the chunk.
            heard_ = pulled + period + std::chrono::nanoseconds(1'000'000'000LL * i / audio::kOutputRate);
            armed_ = false;
            done_.notify_all();
            break;
          }
        }
      }
      next += period;
    }
  }

  audio::Mixer& mixer_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::condition_variable done_;
  bool armed_ = false;
  std::optional<Clock::time_point> heard_;
  std::thread thread_;
};

void StoneClickLatency(benchmark::State& state) {
  ManualDevices devices;
  CSoundManager sound;
  sound.SetStoneOn(true);
  sound.SelectMusicTrack(0);
  if (!sound.Init(&g_window) || !sound.IsStoneLoaded()) return state.SkipWithError("no stone click in ../Sounds");
  audio::Mixer& mixer = sound.Sound().GetDevice()->GetMixer();
  PacedDevice device(mixer);
  std::mt19937 rng(5);
  CSoundBuffer* stone = sound.Sound().Slot(sound.StoneSlot());
  for (auto _ : state) {
    // A random moment within the device's period.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 12000));
    device.Arm();
    const auto t0 = Clock::now();
    sound.PlayStoneSound();
    const auto heard = device.Wait();
    state.SetIterationTime(std::chrono::duration<double>(heard - t0).count());
    // Let the click end before the next.
    while (stone->IsPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  state.counters["device_frames"] = audio::kDeviceFrames;
}
BENCHMARK(StoneClickLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
