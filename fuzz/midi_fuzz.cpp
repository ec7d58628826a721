// The MIDI file check on any bytes: it must answer without reading past
// them, and what it takes must hold the tracks it counted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::audio::MidiHeader h;
  std::string why;
  if (platform::audio::CheckMidiFile(data, size, &h, &why)) {
    if (h.tracks == 0 || h.division == 0 || h.format > 2 || size < 14 + 8u * h.tracks) std::abort();
  } else if (why.empty()) {
    std::abort();
  }
  return 0;
}
