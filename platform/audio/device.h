// The audio output: a mixer and what plays it. The real device is SDL's
// default output at 44100 Hz, 16-bit stereo, whose thread pulls the mixer;
// when no output device opens, SDL's "dummy" driver takes its place (the
// program is then silent but works). A manual device has no thread: its
// owner pulls the mixer (tests, benchmarks).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/mixer.h"

namespace platform::audio {

inline constexpr uint32_t kOutputRate = 44100;
// Frames of one SDL callback: about 11.6 ms at 44100 Hz.
inline constexpr uint16_t kDeviceFrames = 512;

class Device {
 public:
  virtual ~Device() = default;
  Mixer& GetMixer() { return mixer_; }
  // The name of the driver in use ("manual" for a manual device).
  virtual std::string DriverName() const = 0;
  // The owner window for exclusive use; any window serves.
  virtual bool SetCooperativeLevel(void* window) { return window != nullptr; }
  // The primary buffer: the output itself. Its format can only be the
  // output's (16-bit PCM, 2 channels, 44100 Hz).
  virtual bool CreatePrimary() { return true; }
  virtual bool SetPrimaryFormat(const WaveFormat& format) { return format == PcmFormat(2, kOutputRate, 16); }

 protected:
  Device() : mixer_(kOutputRate) {}

 private:
  Mixer mixer_;
};

// A device nobody pulls but its owner; a base for tests that make the
// primary buffer fail.
class ManualDevice : public Device {
 public:
  ManualDevice() = default;
  std::string DriverName() const override { return "manual"; }
};

// The SDL output, or null with the reason when SDL audio cannot start even
// with its dummy driver.
std::unique_ptr<Device> OpenSdlDevice(std::string* error);

// What the sound slots open: the SDL output unless a factory is installed
// (tests). Returns the factory replaced.
using DeviceFactory = std::function<std::unique_ptr<Device>(std::string* error)>;
DeviceFactory SetDeviceFactory(DeviceFactory factory);
std::unique_ptr<Device> CreateDevice(std::string* error);

}  // namespace platform::audio
