// Synthesises the program's sounds into a folder: the stone click
// "stone.wav" and the background music tracks "BGMnnNAME=Title.wav"
// (the dialog lists a track by the title after "NAME="). Everything is
// computed from fixed seeds, so every run writes the same bytes.
//
//   makesounds OUTPUT_FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Format {
  int channels, rate, bits;
};

// A small deterministic generator (64-bit LCG, upper bits).
struct Lcg {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 33);
  }
  double Unit() { return Next() / 2147483648.0; }        // 0..1
  double Signed() { return Unit() * 2.0 - 1.0; }          // -1..1
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Interleaved samples in -1..1 to a PCM WAVE file.
bool WriteWave(const std::filesystem::path& path, const Format& f, const std::vector<float>& samples) {
  const uint32_t block = static_cast<uint32_t>(f.channels * f.bits / 8);
  const uint32_t data = static_cast<uint32_t>(samples.size()) * (f.bits / 8);
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, 36 + data + (data & 1));
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(f.channels));
  Put32(out, static_cast<uint32_t>(f.rate));
  Put32(out, static_cast<uint32_t>(f.rate) * block);
  Put16(out, block);
  Put16(out, static_cast<uint32_t>(f.bits));
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, data);
  for (float s : samples) {
    const double v = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(s)));
    if (f.bits == 8) {
      out.push_back(static_cast<uint8_t>(std::lround(v * 127.0) + 128));
    } else {
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
    }
  }
  if (data & 1) out.push_back(0);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

// The click of a stone on a wooden board: a short noise burst and a few
// damped resonances of the board.
std::vector<float> StoneClick(const Format& f) {
  const int n = f.rate * 90 / 1000;
  std::vector<float> s(static_cast<size_t>(n));
  Lcg rng{20260101};
  const struct {
    double freq, decay_ms, amp;
  } modes[] = {{620, 18, 0.30}, {1870, 11, 0.45}, {3140, 7, 0.30}, {5230, 4, 0.18}};
  double lp = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / f.rate;
    double v = 0;
    for (const auto& m : modes) v += m.amp * std::exp(-t * 1000.0 / m.decay_ms) * std::sin(2 * kPi * m.freq * t);
    // The impact itself: 3 ms of softened noise.
    lp += 0.5 * (rng.Signed() - lp);
    v += 0.6 * lp * std::exp(-t * 1000.0 / 1.2);
    // A soft start keeps the attack from being a bare step.
    const double attack = std::fmin(1.0, t / 0.0004);
    s[static_cast<size_t>(i)] = static_cast<float>(0.8 * attack * v);
  }
  return s;
}

// A track: a plucked melody on a pentatonic scale over a slow drone.
struct Track {
  const char* name;
  Format format;
  int seconds;
  uint64_t seed;
  double root;     // Hz
  double beat;     // seconds
};

std::vector<float> Music(const Track& tr) {
  const Format& f = tr.format;
  const size_t frames = static_cast<size_t>(f.rate) * tr.seconds;
  std::vector<double> left(frames, 0.0), right(frames, 0.0);
  Lcg rng{tr.seed};
  static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
  // Plucked notes: harmonics that die away faster the higher they are.
  auto pluck = [&](double start, double freq, double amp, double pan) {
    const size_t from = static_cast<size_t>(start * f.rate);
    const size_t len = static_cast<size_t>(2.5 * f.rate);
    for (size_t i = 0; i < len && from + i < frames; ++i) {
      const double t = static_cast<double>(i) / f.rate;
      double v = 0;
      for (int k = 1; k <= 6; ++k) {
        if (freq * k > f.rate * 0.45) break;
        v += std::pow(k, -1.4) * std::exp(-t * (1.6 + 1.3 * k)) * std::sin(2 * kPi * freq * k * t);
      }
      v *= amp * std::fmin(1.0, t / 0.003);
      left[from + i] += v * (1.0 - pan);
      right[from + i] += v * (1.0 + pan);
    }
  };
  int degree = 4;
  for (double t = 0.25; t < tr.seconds - 2.5; t += tr.beat) {
    if (rng.Below(6) == 0) continue;  // a rest
    degree += rng.Below(5) - 2;
    degree = degree < 0 ? 1 : degree > 9 ? 8 : degree;
    const double freq = tr.root * 2 * std::pow(2.0, kScale[degree] / 12.0);
    pluck(t + 0.02 * rng.Unit(), freq, 0.22, 0.35 * rng.Signed());
    // Now and then a lower note under it.
    if (rng.Below(4) == 0) pluck(t, tr.root * std::pow(2.0, kScale[rng.Below(4)] / 12.0), 0.16, 0.0);
  }
  // The drone: root and fifth, breathing slowly; faded in and out.
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / f.rate;
    const double swell = 0.5 + 0.5 * std::sin(2 * kPi * t / 8.0);
    const double fade = std::fmin(1.0, std::fmin(t / 2.0, (tr.seconds - t) / 2.0));
    const double d = 0.05 * (0.6 + 0.4 * swell) *
                     (std::sin(2 * kPi * tr.root / 2 * t) + 0.5 * std::sin(2 * kPi * tr.root * 0.75 * t));
    left[i] = (left[i] + d) * fade;
    right[i] = (right[i] + d) * fade;
  }
  std::vector<float> out;
  out.reserve(frames * f.channels);
  for (size_t i = 0; i < frames; ++i) {
    if (f.channels == 1) {
      out.push_back(static_cast<float>(0.5 * (left[i] + right[i])));
    } else {
      out.push_back(static_cast<float>(left[i]));
      out.push_back(static_cast<float>(right[i]));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makesounds OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const Format click{1, 44100, 16};
  bool ok = WriteWave(dir / "stone.wav", click, StoneClick(click));
  const Track tracks[] = {
      {"BGM01NAME=Morning Stones.wav", {2, 44100, 16}, 30, 11, 196.0, 0.42},
      {"BGM02NAME=Bamboo Shade.wav", {1, 22050, 8}, 24, 23, 220.0, 0.5},
      {"BGM03NAME=Evening Tide.wav", {2, 22050, 16}, 36, 37, 174.6, 0.6},
  };
  for (const Track& t : tracks) ok = WriteWave(dir / t.name, t.format, Music(t)) && ok;
  if (!ok) {
    std::fprintf(stderr, "makesounds: could not write the sounds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
