// The outer structure of a Standard MIDI File, checked before a synth sees
// the bytes: the header chunk "MThd" of length 6 with format 0 to 2 and a
// non-zero track count and division, then chunks whose lengths stay inside
// the file, of which the first `tracks` are "MTrk" chunks (other chunk
// types between them are skipped, as readers must).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::audio {

struct MidiHeader {
  uint16_t format = 0;
  uint16_t tracks = 0;
  uint16_t division = 0;
};

// True when the bytes hold a well-formed file; else false with the reason.
bool CheckMidiFile(const uint8_t* data, size_t size, MidiHeader* header, std::string* error);

}  // namespace platform::audio
