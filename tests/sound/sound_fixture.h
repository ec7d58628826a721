// A sound-slot test's surroundings: a manual audio device the test pulls
// (or one that fails as asked), and the posted window messages collected.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/device.h"
#include "platform/core/window_message.h"

namespace sound_test {

// What a device created for the slots does.
struct DeviceScript {
  bool fail_create = false;
  bool fail_coop = false;
  bool fail_primary = false;
  bool fail_format = false;
};

class ScriptedDevice : public platform::audio::ManualDevice {
 public:
  explicit ScriptedDevice(const DeviceScript& s) : script_(s) {}
  bool SetCooperativeLevel(void* window) override { return !script_.fail_coop && window != nullptr; }
  bool CreatePrimary() override { return !script_.fail_primary; }
  bool SetPrimaryFormat(const platform::audio::WaveFormat& f) override {
    return !script_.fail_format && ManualDevice::SetPrimaryFormat(f);
  }

 private:
  DeviceScript script_;
};

struct Posted {
  void* window;
  uint32_t message;
  intptr_t wparam, lparam;
  bool operator==(const Posted&) const = default;
};

// Installs the device factory and the poster for a test's lifetime.
class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    old_factory_ = platform::audio::SetDeviceFactory([this](std::string* error) -> std::unique_ptr<platform::audio::Device> {
      if (script.fail_create) {
        if (error) *error = "no device";
        return nullptr;
      }
      return std::make_unique<ScriptedDevice>(script);
    });
    old_poster_ = platform::SetMessagePoster([this](void* w, uint32_t m, intptr_t a, intptr_t b) {
      std::lock_guard<std::mutex> hold(lock_);
      posted_.push_back({w, m, a, b});
    });
  }
  void TearDown() override {
    platform::audio::SetDeviceFactory(std::move(old_factory_));
    platform::SetMessagePoster(std::move(old_poster_));
  }
  std::vector<Posted> PostedMessages() {
    std::lock_guard<std::mutex> hold(lock_);
    return posted_;
  }
  void ClearPosted() {
    std::lock_guard<std::mutex> hold(lock_);
    posted_.clear();
  }

  DeviceScript script;
  int window = 0;  // stands for the main window

 private:
  platform::audio::DeviceFactory old_factory_;
  platform::MessagePoster old_poster_;
  std::mutex lock_;
  std::vector<Posted> posted_;
};

// Frames of 16-bit stereo pulled from a mixer.
inline std::vector<int16_t> PullFrames(platform::audio::Mixer& m, uint32_t frames) {
  std::vector<int16_t> out(frames * 2);
  m.Pull(out.data(), frames);
  return out;
}

inline bool AllSilent(const std::vector<int16_t>& v) {
  for (int16_t s : v)
    if (s != 0) return false;
  return true;
}

inline double Rms(const std::vector<int16_t>& v) {
  double sum = 0;
  for (int16_t s : v) sum += double(s) * s;
  return v.empty() ? 0 : std::sqrt(sum / v.size());
}

}  // namespace sound_test
