// Writes the short type-0 MIDI file of the tests: one track at 120 beats a
// minute, a piano playing a C major chord for one beat (0.5 s), then a G
// for one beat.
//   makemidi OUT.mid
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void Be16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
// A delta time as a variable-length quantity.
void Delta(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v);
  while (n > 1) out.push_back(static_cast<uint8_t>(bytes[--n] | 0x80));
  out.push_back(bytes[0]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makemidi OUT.mid\n");
    return 2;
  }
  constexpr uint16_t kDivision = 480;  // ticks per beat
  std::vector<uint8_t> track;
  // Tempo: 500000 microseconds a beat.
  Delta(track, 0);
  track.insert(track.end(), {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
  Delta(track, 0);
  track.insert(track.end(), {0xC0, 0x00});  // acoustic grand piano
  const uint8_t chord[] = {60, 64, 67};
  for (uint8_t note : chord) {
    Delta(track, 0);
    track.insert(track.end(), {0x90, note, 100});
  }
  for (size_t i = 0; i < 3; ++i) {
    Delta(track, i == 0 ? kDivision : 0);
    track.insert(track.end(), {0x80, chord[i], 0});
  }
  Delta(track, 0);
  track.insert(track.end(), {0x90, 67, 100});
  Delta(track, kDivision);
  track.insert(track.end(), {0x80, 67, 0});
  Delta(track, 0);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});  // end of track

  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  Be32(file, 6);
  Be16(file, 0);
  Be16(file, 1);
  Be16(file, kDivision);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  Be32(file, static_cast<uint32_t>(track.size()));
  file.insert(file.end(), track.begin(), track.end());

  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) {
    std::fprintf(stderr, "makemidi: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
