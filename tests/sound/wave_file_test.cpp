// The WAV reader: the program's own sounds and sox's files read with the
// fields soxi reports, the reader's edge cases, and malformed files refused
// (or cut-off data clamped) in both modes without reading past the bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sound/WaveFile.h"
#include "tests/sound/wave_fixture.h"

namespace {

using namespace sound_test;
using platform::audio::PcmFormat;
using platform::audio::WaveFormat;

// Image and streaming mode agree on a file: format, size and samples.
void ExpectFile(const fs::path& file, int channels, int rate, int bits, uint32_t data_bytes,
                const std::vector<uint8_t>& samples) {
  CWaveFile image;
  ASSERT_TRUE(image.ReadFile(file.string()));
  WAVEFORMATEX f{};
  ASSERT_TRUE(image.GetFormat(f));
  EXPECT_EQ(f.channels, channels);
  EXPECT_EQ(f.samples_per_sec, static_cast<uint32_t>(rate));
  EXPECT_EQ(f.bits_per_sample, bits);
  EXPECT_EQ(image.GetDataSize(), data_bytes);
  std::vector<uint8_t> got(data_bytes + 16);
  EXPECT_EQ(image.ReadData(got.data(), static_cast<uint32_t>(got.size())), data_bytes);
  got.resize(data_bytes);
  EXPECT_TRUE(got == samples);

  CWaveFile stream;
  ASSERT_TRUE(stream.OpenForStreaming(file.string()));
  EXPECT_TRUE(stream.IsStreaming());
  WAVEFORMATEX g{};
  ASSERT_TRUE(stream.GetFormat(g));
  EXPECT_EQ(g, f);
  EXPECT_EQ(stream.GetDataSize(), data_bytes);
  std::vector<uint8_t> read;
  uint8_t chunk[1000];
  for (uint32_t n; (n = stream.ReadData(chunk, sizeof chunk)) > 0;) read.insert(read.end(), chunk, chunk + n);
  EXPECT_TRUE(read == samples);
}

// What soxi says of a file: channels, rate, bits, samples per channel.
struct Soxi {
  int channels, rate, bits;
  uint32_t samples;
};
Soxi AskSoxi(const fs::path& file) {
  const std::string q = "'" + file.string() + "'";
  return {std::stoi(Shell("soxi -c " + q)), std::stoi(Shell("soxi -r " + q)), std::stoi(Shell("soxi -b " + q)),
          static_cast<uint32_t>(std::stoul(Shell("soxi -s " + q)))};
}

// The sample bytes as sox itself decodes them.
std::vector<uint8_t> SoxSamples(const fs::path& file, const fs::path& raw) {
  Shell("sox '" + file.string() + "' -t raw '" + raw.string() + "'");
  return ReadFileBytes(raw);
}

TEST(WaveFile, ReadsTheProgramsSounds) {
  TempFolder tmp("wave-own");
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator("../Sounds")) files.push_back(e.path());
  ASSERT_GE(files.size(), 4u);
  bool eight = false, sixteen = false;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const Soxi s = AskSoxi(file);
    (s.bits == 8 ? eight : sixteen) = true;
    const uint32_t bytes = s.samples * s.channels * s.bits / 8;
    ExpectFile(file, s.channels, s.rate, s.bits, bytes, SoxSamples(file, tmp.path / "raw"));
  }
  EXPECT_TRUE(eight && sixteen);
}

TEST(WaveFile, ReadsSoxFiles) {
  TempFolder tmp("wave-sox");
  for (int bits : {8, 16}) {
    for (int channels : {1, 2}) {
      for (int rate : {11025, 22050, 44100, 48000}) {
        const fs::path file = tmp.path / ("s" + std::to_string(bits) + std::to_string(channels) + "-" +
                                          std::to_string(rate) + ".wav");
        SCOPED_TRACE(file.string());
        Shell("sox -n -r " + std::to_string(rate) + " -b " + std::to_string(bits) + " -c " + std::to_string(channels) +
            " '" + file.string() + "' synth 0.13 sine 440 vol 0.7");
        ASSERT_TRUE(fs::exists(file));
        const Soxi s = AskSoxi(file);
        ASSERT_EQ(s.channels, channels);
        ExpectFile(file, channels, rate, bits, s.samples * channels * bits / 8, SoxSamples(file, tmp.path / "raw"));
      }
    }
  }
}

// The reader's own edge cases.
TEST(WaveFile, EdgeCases) {
  TempFolder tmp("wave-edge");
  const WaveFormat f = PcmFormat(1, 8000, 8);
  const fs::path file = tmp.path / "short.wav";
  WriteFile(file, SineWave(f, 400, 0.5, 1500));
  // A request longer than what remains gets the rest, then nothing.
  CWaveFile stream;
  ASSERT_TRUE(stream.OpenForStreaming(file.string()));
  std::vector<uint8_t> buf(1000);
  EXPECT_EQ(stream.ReadData(buf.data(), 1000), 1000u);
  EXPECT_EQ(stream.ReadData(buf.data(), 1000), 500u);
  EXPECT_EQ(stream.ReadData(buf.data(), 1000), 0u);
  EXPECT_TRUE(stream.CloseStream());
  EXPECT_FALSE(stream.IsStreaming());
  EXPECT_FALSE(stream.CloseStream());

  // No such resource: false and no image.
  const std::vector<uint8_t> bytes = SineWave(f, 400, 0.5, 100);
  const WaveResource table[] = {{7, bytes}};
  CWaveFile res;
  WAVEFORMATEX got{};
  EXPECT_FALSE(res.LoadResource(8, table));
  EXPECT_FALSE(res.GetFormat(got));
  EXPECT_EQ(res.GetDataSize(), 0u);
  ASSERT_TRUE(res.LoadResource(7, table));
  EXPECT_TRUE(res.GetFormat(got));
  EXPECT_EQ(res.GetDataSize(), 100u);

  // Empty objects and missing files.
  CWaveFile empty;
  EXPECT_FALSE(empty.GetFormat(got));
  EXPECT_EQ(empty.GetDataSize(), 0u);
  EXPECT_EQ(empty.ReadData(buf.data(), 10), 0u);
  EXPECT_FALSE(empty.ReadFile((tmp.path / "none.wav").string()));
  EXPECT_FALSE(empty.OpenForStreaming((tmp.path / "none.wav").string()));
}

// Files that are not what they claim, and what may be clamped instead.
TEST(WaveFile, MalformedFiles) {
  const WaveFormat pcm = PcmFormat(2, 22050, 16);
  const std::vector<uint8_t> samples = SineSamples(pcm, 300, 0.5, 50);  // 200 bytes
  auto with = [&](auto change) {
    WaveFormat f = pcm;
    change(f);
    return WaveBuilder().Fmt(f).Data(samples).Bytes();
  };
  std::vector<uint8_t> cut_fmt = WaveBuilder().Fmt(pcm).Bytes();
  cut_fmt.resize(30);  // the "fmt " chunk runs past the end
  WaveBuilder not_wave;
  not_wave.form = "AVI ";
  not_wave.Fmt(pcm).Data(samples);
  std::vector<uint8_t> not_riff = WaveBuilder().Fmt(pcm).Data(samples).Bytes();
  not_riff[0] = 'X';
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int64_t data_size;  // -1: refused
  } cases[] = {
      {"empty", {}, -1},
      {"not RIFF", not_riff, -1},
      {"not WAVE", not_wave.Bytes(), -1},
      {"no fmt", WaveBuilder().Data(samples).Bytes(), -1},
      {"fmt of 14 bytes", WaveBuilder().Fmt(pcm, 14).Data(samples).Bytes(), -1},
      {"no data", WaveBuilder().Fmt(pcm).Bytes(), -1},
      {"fmt past the end", cut_fmt, -1},
      {"chunk past the end before data",
       WaveBuilder().Fmt(pcm).Chunk("LIST", {1, 2, 3, 4}, 5000).Data(samples).Bytes(), -1},
      {"float samples", with([](WaveFormat& f) { f.format_tag = 3; }), -1},
      {"24 bits", with([](WaveFormat& f) { f = PcmFormat(2, 22050, 24); }), -1},
      {"3 channels", with([](WaveFormat& f) { f = PcmFormat(3, 22050, 16); }), -1},
      {"0 channels", with([](WaveFormat& f) { f.channels = 0; }), -1},
      {"7999 Hz", with([](WaveFormat& f) { f = PcmFormat(2, 7999, 16); }), -1},
      {"96001 Hz", with([](WaveFormat& f) { f = PcmFormat(2, 96001, 16); }), -1},
      {"block align", with([](WaveFormat& f) { f.block_align = 2; }), -1},
      {"byte rate", with([](WaveFormat& f) { f.avg_bytes_per_sec += 4; }), -1},
      {"8000 Hz", with([](WaveFormat& f) { f = PcmFormat(2, 8000, 16); }), 200},
      {"96000 Hz", with([](WaveFormat& f) { f = PcmFormat(2, 96000, 16); }), 200},
      {"fmt of 18 bytes", WaveBuilder().Fmt(pcm, 18).Data(samples).Bytes(), 200},
      {"odd chunk before data", WaveBuilder().Chunk("junk", {9, 9, 9}).Fmt(pcm).Data(samples).Bytes(), 200},
      {"data before fmt", WaveBuilder().Data(samples).Fmt(pcm).Bytes(), 200},
      {"data longer than the file", WaveBuilder().Fmt(pcm).Data(samples, 100000).Bytes(), 200},
      {"data size 0", WaveBuilder().Fmt(pcm).Data({}).Bytes(), 0},
  };
  TempFolder tmp("wave-bad");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CWaveFile image;
    image.SetImage(c.bytes);
    WAVEFORMATEX f{};
    const bool ok = c.data_size >= 0;
    EXPECT_EQ(image.GetFormat(f), ok);
    EXPECT_EQ(image.GetDataSize(), ok ? static_cast<uint32_t>(c.data_size) : 0u);
    const fs::path file = tmp.path / "bad.wav";
    WriteFile(file, c.bytes);
    CWaveFile stream;
    EXPECT_EQ(stream.OpenForStreaming(file.string()), ok);
    if (ok) {
      EXPECT_EQ(stream.GetDataSize(), static_cast<uint32_t>(c.data_size));
    }
  }
}

// A small file cut at every length: refused, or read with no more sample
// bytes than the cut left, in both modes. An image is exactly the bytes
// kept, so a read past them is caught by the address checker.
TEST(WaveFile, TruncatedAtEveryOffset) {
  const WaveFormat f = PcmFormat(1, 11025, 16);
  const std::vector<uint8_t> whole =
      WaveBuilder().Chunk("LIST", {1, 2, 3, 4, 5}).Fmt(f, 18).Data(SineSamples(f, 500, 0.5, 40)).Bytes();
  const size_t data_start = whole.size() - 80;
  TempFolder tmp("wave-cut");
  const fs::path file = tmp.path / "cut.wav";
  for (size_t n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE(n);
    const std::vector<uint8_t> part(whole.begin(), whole.begin() + n);
    const uint32_t present = n > data_start ? static_cast<uint32_t>(n - data_start) : 0;
    CWaveFile image;
    image.SetImage(part);
    WAVEFORMATEX got{};
    const bool ok = image.GetFormat(got);
    // Readable once the "data" header is whole.
    EXPECT_EQ(ok, n >= data_start);
    std::vector<uint8_t> buf(200);
    EXPECT_EQ(image.ReadData(buf.data(), 200), ok ? present : 0u);
    WriteFile(file, part);
    CWaveFile stream;
    EXPECT_EQ(stream.OpenForStreaming(file.string()), ok);
    if (ok) {
      EXPECT_EQ(stream.GetDataSize(), present);
      EXPECT_EQ(stream.ReadData(buf.data(), 200), present);
    }
  }
}

// The fuzz target starts from these; a seed the reader refuses would only
// teach the fuzzer the refusals.
TEST(WaveFile, EveryFuzzSeedIsASound) {
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(std::string(TEST_SOURCE_ROOT) + "/fuzz/corpus/wav")) {
    SCOPED_TRACE(entry.path().string());
    CWaveFile f;
    ASSERT_TRUE(f.ReadFile(entry.path().string()));
    WAVEFORMATEX format{};
    EXPECT_TRUE(f.GetFormat(format));
    EXPECT_GT(f.GetDataSize(), 0u);
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

}  // namespace
