// The WAV reader on arbitrary bytes, as an image and as a streamed file;
// whatever it accepts is loaded into a mixer buffer and played a little.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "sound/WaveFile.h"

namespace {

// The process id in the name keeps fuzz processes running side by side from overwriting each
// other's file.
std::string StreamFile() {
  static const std::string name = "/tmp/wave_fuzz_" + std::to_string(::getpid()) + ".wav";
  return name;
}

// A refused buffer or lock just ends the attempt, because the mixer may turn down a format the
// reader accepts.
void Play(const WAVEFORMATEX& format, const std::vector<uint8_t>& samples) {
  static platform::audio::Mixer mixer;
  auto buffer = mixer.CreateBuffer(format, static_cast<uint32_t>(samples.size()));
  if (!buffer) return;
  platform::audio::LockedRegions r;
  if (!buffer->Lock(0, 0, r, true)) return;
  std::copy(samples.begin(), samples.end(), r.first);
  buffer->Unlock();
  buffer->Play(false);
  // Two values for each of the 256 frames pulled.
  int16_t out[2 * 256];
  mixer.Pull(out, 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  CWaveFile image;
  image.SetImage(bytes);
  WAVEFORMATEX format{};
  if (image.GetFormat(format)) {
    std::vector<uint8_t> samples(image.GetDataSize());
    const uint32_t n = image.ReadData(samples.data(), static_cast<uint32_t>(samples.size()));
    // The size taken from the header has to be what a full read delivers, otherwise the target
    // stops here.
    if (n != samples.size()) __builtin_trap();
    Play(format, samples);
  }

  if (std::FILE* f = std::fopen(StreamFile().c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  CWaveFile stream;
  if (stream.OpenForStreaming(StreamFile())) {
    // An odd chunk size makes reads end in the middle of 16-bit samples.
    uint8_t chunk[777];
    uint64_t total = 0;
    for (uint32_t n; (n = stream.ReadData(chunk, sizeof chunk)) > 0;) total += n;
    // Streaming may end early, but it must not yield more than the declared data or the input
    // itself.
    if (total > stream.GetDataSize() || total > size) __builtin_trap();
  }
  return 0;
}
