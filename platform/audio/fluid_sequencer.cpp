// The sequencer device on FluidSynth. The synth renders into a looping
// streaming buffer of the mixer: a feeder thread refills what the play
// cursor has passed, and each change of state (play, pause, stop) renders
// the whole buffer again from the cursor, so it is heard at once. The MIDI
// player of the synth is timed by the samples rendered.
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/device.h"
#include "platform/audio/midi_file.h"
#include "platform/audio/midi_service.h"

namespace platform::audio {
namespace {

constexpr uint32_t kBufferFrames = kOutputRate / 5;  // 0.2 s ahead
constexpr uint32_t kFrameBytes = 4;                  // 16-bit stereo
constexpr size_t kMaxMidiBytes = 16u << 20;

class FluidSequencer : public Sequencer {
 public:
  FluidSequencer(Device& device, const std::vector<std::string>& soundfonts) {
    // FluidSynth's own messages are not ours to print.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
      // A null handler drops the messages of its level, for the whole library and not just this
      // synth.
      fluid_set_log_function(level, nullptr, nullptr);
    }
    settings_ = new_fluid_settings();
    if (!settings_) return;
    // Set before the synth is made, which takes its rate from the settings at creation. At the
    // mixer's own rate the buffer advances exactly one frame per output frame.
    fluid_settings_setnum(settings_, "synth.sample-rate", kOutputRate);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return;
    bool loaded = false;
    for (const std::string& sf : soundfonts) {
      if (fluid_synth_sfload(synth_, sf.c_str(), 1) != FLUID_FAILED) {
        loaded = true;
        break;
      }
    }
    if (!loaded) return;
    buffer_ = device.GetMixer().CreateBuffer(PcmFormat(2, kOutputRate, 16), kBufferFrames * kFrameBytes);
    // The buffer loops from here until the destructor; pause and stop change what is rendered into
    // it, not whether it plays.
    if (!buffer_ || !buffer_->Play(true)) return;
    ready_ = true;
    feeder_ = std::thread([this] { Feed(); });
  }

  // The order matters. The mutex is released before the join because Feed must take it again to
  // see quit_ and leave. Only with the thread gone may the player, the synth it plays on and the
  // settings be deleted, in that order.
  ~FluidSequencer() override {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    if (feeder_.joinable()) feeder_.join();
    if (buffer_) buffer_->Stop();
    if (player_) delete_fluid_player(player_);
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  bool Ready() const override { return ready_; }

  // Reads and checks the file before taking the lock, so the disk does not hold up the feeder and
  // a missing or malformed file leaves the current player as it was.
  uint32_t Load(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return kMidiErrFileNotFound;
    std::vector<uint8_t> bytes;
    char chunk[65536];
    // The last read comes up short and fails, yet gcount() still reports its bytes: 70000 bytes
    // arrive as 65536, then 4464, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
      bytes.insert(bytes.end(), chunk, chunk + in.gcount());
      if (bytes.size() > kMaxMidiBytes) return kMidiErrBadFile;
    }
    if (!CheckMidiFile(bytes.data(), bytes.size(), nullptr, nullptr)) return kMidiErrBadFile;
    std::lock_guard<std::mutex> hold(mutex_);
    DropPlayer();
    player_ = new_fluid_player(synth_);
    if (!player_) return kMidiErrNoDevice;
    file_ = std::move(bytes);
    if (fluid_player_add_mem(player_, file_.data(), file_.size()) != FLUID_OK) {
      DropPlayer();
      return kMidiErrBadFile;
    }
    mode_ = Mode::kStopped;
    return kMidiOk;
  }

  void Unload() override {
    std::lock_guard<std::mutex> hold(mutex_);
    DropPlayer();
    RefillAll();
  }

  void Play() override {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!player_) return;
    // Without this a song that ran to its end would still count as kPlaying and the next line
    // would return.
    UpdateMode();
    if (mode_ == Mode::kPlaying) return;
    fluid_player_play(player_);
    mode_ = Mode::kPlaying;
    RefillAll();
  }

  void Stop() override { Halt(Mode::kStopped); }
  void Pause() override { Halt(Mode::kPaused); }

  Mode GetMode() override {
    std::lock_guard<std::mutex> hold(mutex_);
    UpdateMode();
    return mode_;
  }

  void SetVolume(uint32_t word) override { volume_ = word; }
  uint32_t Volume() const override { return volume_; }

 private:
  void Halt(Mode mode) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!player_) return;
    UpdateMode();
    if (mode_ == Mode::kPlaying) {
      fluid_player_stop(player_);
      // Stopping the player only ends the flow of events; notes already sounding would ring on
      // into the refilled buffer.
      fluid_synth_all_sounds_off(synth_, -1);
      mode_ = mode;
      RefillAll();
    } else if (mode == Mode::kStopped) {
      mode_ = Mode::kStopped;
    }
  }

  // A player that played to the end is stopped. Under the lock.
  void UpdateMode() {
    if (player_ && mode_ == Mode::kPlaying && fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
      mode_ = Mode::kStopped;
    }
  }

  void DropPlayer() {
    if (player_) {
      fluid_player_stop(player_);
      delete_fluid_player(player_);
      player_ = nullptr;
    }
    fluid_synth_all_sounds_off(synth_, -1);
    mode_ = Mode::kStopped;
  }

  // Renders frames into the buffer from byte offset on (wrapping). Under
  // the lock.
  void Render(uint32_t offset, uint32_t frames) {
    if (frames == 0) return;
    left_.resize(frames);
    right_.resize(frames);
    pcm_.resize(size_t{frames} * 2);
    fluid_synth_write_float(synth_, static_cast<int>(frames), left_.data(), 0, 1, right_.data(), 0, 1);
    // Read once for the whole block, as SetVolume may change it meanwhile. A word of 0xFFFF8000
    // gives left 32768 / 65535, about 0.5, and right 1.0.
    const uint32_t word = volume_;
    const float gain_left = static_cast<float>(word & 0xFFFF) / 65535.0f;
    const float gain_right = static_cast<float>(word >> 16) / 65535.0f;
    for (uint32_t i = 0; i < frames; ++i) {
      pcm_[2 * i] = ToPcm(left_[i] * gain_left);
      pcm_[2 * i + 1] = ToPcm(right_[i] * gain_right);
    }
    LockedRegions r;
    // The regions are a copy that Unlock writes back under the mixer's lock, so the output never
    // mixes a half-written block.
    if (!buffer_->Lock(offset, frames * kFrameBytes, r)) return;
    const auto* src = reinterpret_cast<const uint8_t*>(pcm_.data());
    std::copy(src, src + r.first_bytes, r.first);
    if (r.second) std::copy(src + r.first_bytes, src + r.first_bytes + r.second_bytes, r.second);
    buffer_->Unlock();
  }

  static int16_t ToPcm(float v) { return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f); }

  void RefillAll() {
    if (!buffer_) return;
    const uint32_t cursor = buffer_->PlayCursor();
    Render(cursor, kBufferFrames);
    // This is the cursor from before the rendering: frames played meanwhile count as passed, and
    // Feed renders over them.
    last_cursor_ = cursor;
  }

  void Feed() {
    std::unique_lock<std::mutex> hold(mutex_);
    while (!quit_) {
      // Waiting releases the mutex, which gives the other methods their turn.
      wake_.wait_for(hold, std::chrono::milliseconds(10));
      if (quit_) break;
      const uint32_t size = buffer_->Size();
      const uint32_t cursor = buffer_->PlayCursor();
      // The cursor may have wrapped: with 35280 bytes, a last cursor of 35000 and a cursor of 200,
      // 480 bytes or 120 frames have passed. The count holds only while less than a full lap, 200
      // ms, goes by between two rounds.
      const uint32_t passed = (cursor + size - last_cursor_) % size;
      if (passed >= kFrameBytes) {
        Render(last_cursor_, passed / kFrameBytes);
        last_cursor_ = (last_cursor_ + passed / kFrameBytes * kFrameBytes) % size;
      }
    }
  }

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  std::unique_ptr<Buffer> buffer_;
  std::vector<uint8_t> file_;
  std::vector<float> left_, right_;
  std::vector<int16_t> pcm_;
  bool ready_ = false;
  Mode mode_ = Mode::kStopped;
  // Atomic because SetVolume and Volume do not take mutex_. A change applies to frames rendered
  // after it, not to those already in the buffer.
  std::atomic<uint32_t> volume_{0xFFFFFFFFu};
  uint32_t last_cursor_ = 0;

  // Guards the player, the mode, the scratch vectors, last_cursor_ and quit_. The mixer's lock is
  // taken while this one is held, never the other way round.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  std::thread feeder_;
};

}  // namespace

std::unique_ptr<Sequencer> MakeFluidSequencer(Device& device, const std::vector<std::string>& soundfonts) {
  return std::make_unique<FluidSequencer>(device, soundfonts);
}

}  // namespace platform::audio
