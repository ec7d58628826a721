// Small WAV files for the sound tests: built chunk by chunk in memory, or
// made by sox, in a folder of the test's own.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace sound_test {

namespace fs = std::filesystem;

// Appends v lowest byte first, the order RIFF uses: 0x1234 with 2 bytes gives 34 then 12. Higher
// bytes are dropped, and bytes must not exceed 4 because v has only 32 bits to shift.
inline void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A RIFF file from its chunks; riff_size -1 means the right one.
struct WaveBuilder {
  std::vector<uint8_t> chunks;
  int64_t riff_size = -1;
  std::string form = "WAVE";

  // A size of 0 or more replaces only the length field, while the body is written whole. Data with
  // 200 bytes of samples and size 100000 thus gives a header that promises more than follows.
  WaveBuilder& Chunk(const std::string& id, const std::vector<uint8_t>& body, int64_t size = -1) {
    chunks.insert(chunks.end(), id.begin(), id.end());
    Put(chunks, static_cast<uint32_t>(size < 0 ? body.size() : size), 4);
    chunks.insert(chunks.end(), body.begin(), body.end());
    // RIFF chunks start on even offsets, so an odd body gets a pad byte that its length field
    // leaves out: a 3-byte body is stored as length 3 and 4 bytes.
    if (body.size() & 1) chunks.push_back(0);
    return *this;
  }
  WaveBuilder& Fmt(const platform::audio::WaveFormat& f, int bytes = 16) {
    std::vector<uint8_t> b;
    Put(b, f.format_tag, 2);
    Put(b, f.channels, 2);
    Put(b, f.samples_per_sec, 4);
    Put(b, f.avg_bytes_per_sec, 4);
    Put(b, f.block_align, 2);
    Put(b, f.bits_per_sample, 2);
    while (static_cast<int>(b.size()) < bytes) b.push_back(0);
    // Cuts the fields when fewer than 16 bytes are asked for: 14 drops bits_per_sample, whereas 18
    // has already gained two zero bytes above.
    b.resize(bytes);
    return Chunk("fmt ", b);
  }
  WaveBuilder& Data(const std::vector<uint8_t>& samples, int64_t size = -1) { return Chunk("data", samples, size); }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    // The 4 added bytes are the form; the RIFF tag and this length field are not counted.
    Put(out, static_cast<uint32_t>(riff_size < 0 ? chunks.size() + 4 : riff_size), 4);
    out.insert(out.end(), form.begin(), form.end());
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
  }
};

// Samples of a sine at amplitude amp of full scale.
inline std::vector<uint8_t> SineSamples(const platform::audio::WaveFormat& f, double freq, double amp,
                                        uint32_t frames) {
  std::vector<uint8_t> out;
  for (uint32_t i = 0; i < frames; ++i) {
    const double v = amp * std::sin(2 * 3.14159265358979323846 * freq * i / f.samples_per_sec);
    for (int c = 0; c < f.channels; ++c) {
      // 8-bit WAV samples are unsigned around 128: at amp 0.5 the peaks are 192 and 64, and
      // silence is 128, not 0.
      if (f.bits_per_sample == 8) out.push_back(static_cast<uint8_t>(std::lround(v * 127) + 128));
      else Put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))), 2);
    }
  }
  return out;
}

inline std::vector<uint8_t> SineWave(const platform::audio::WaveFormat& f, double freq, double amp, uint32_t frames) {
  return WaveBuilder().Fmt(f).Data(SineSamples(f, freq, amp, frames)).Bytes();
}

inline void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the file can be read back on
  // return.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A folder of the test's own, removed afterwards.
struct TempFolder {
  fs::path path;
  // The process id keeps test processes running at once out of each other's folders.
  explicit TempFolder(const std::string& name)
      : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() {
    // With an error code, remove_all reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The output of a shell command.
inline std::string Shell(const std::string& command) {
  // Stays empty if popen fails; only standard output is captured, and the exit status is dropped.
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace sound_test
