/*
 * Walks the chunks of a MIDI file by their big-endian lengths without looking at any event, and
 * stops at the first broken rule with its reason, which a caller may decline by passing null.
 */
#include "platform/audio/midi_file.h"

#include <cstring>

namespace platform::audio {
namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool CheckMidiFile(const uint8_t* data, size_t size, MidiHeader* header, std::string* error) {
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0) return Fail(error, "not a MIDI file (no MThd header)");
  if (Be32(data + 4) != 6) return Fail(error, "MIDI header length is not 6");
  MidiHeader h{Be16(data + 8), Be16(data + 10), Be16(data + 12)};
  if (h.format > 2) return Fail(error, "unknown MIDI file format");
  if (h.tracks == 0) return Fail(error, "MIDI file has no tracks");
  if (h.division == 0) return Fail(error, "MIDI time division is 0");
  size_t pos = 14;
  uint32_t found = 0;
  while (found < h.tracks) {
    if (size - pos < 8) return Fail(error, "MIDI file ends before its last track");
    const uint32_t length = Be32(data + pos + 4);
    // The test above leaves at least 8 bytes, so this subtraction cannot wrap. A length that
    // passes keeps pos within size, and so the next round's subtraction in range too.
    if (length > size - pos - 8) return Fail(error, "MIDI chunk runs past the end of the file");
    if (std::memcmp(data + pos, "MTrk", 4) == 0) ++found;
    pos += 8 + size_t{length};
  }
  if (header) *header = h;
  return true;
}

}  // namespace platform::audio
