// A RIFF WAVE sound: its format and its sample data. Two modes: an image,
// the whole file (or a "WAVE" resource) held in memory and parsed on
// demand; and streaming, a file kept open and read forward from the first
// sample byte.
//
// The reader checks what it is given before it trusts it: the file must be
// RIFF/WAVE with a "fmt " chunk of at least 16 bytes and a "data" chunk,
// no chunk other than "data" may run past the end of the file, and the
// format must be PCM with 8 or 16 bits, 1 or 2 channels, 8000 to 96000 Hz
// and a block align and byte rate that agree. A "data" chunk longer than
// the bytes present (a cut-off file) counts only the bytes present.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

using WAVEFORMATEX = platform::audio::WaveFormat;

// A sound compiled into the program, found by its id.
struct WaveResource {
  int32_t id = 0;
  std::span<const uint8_t> bytes;
};
using WaveResourceTable = std::span<const WaveResource>;

class CWaveFile {
 public:
  CWaveFile() = default;
  virtual ~CWaveFile();
  CWaveFile(const CWaveFile&) = delete;
  CWaveFile& operator=(const CWaveFile&) = delete;

  // Image mode. False when the file cannot be read whole (or is larger
  // than kMaxImageBytes); the image is then empty.
  static constexpr uint64_t kMaxImageBytes = uint64_t{256} << 20;
  bool ReadFile(const std::string& file_name);
  // An image of the resource id in the table; false when there is none.
  bool LoadResource(int32_t id, WaveResourceTable module);
  // An image from bytes in memory.
  void SetImage(std::vector<uint8_t> bytes);
  void FreeImage();

  // The format (streaming: the stored one); false without an image or
  // stream, or when the image is not a WAVE sound we play.
  bool GetFormat(WAVEFORMATEX& out);
  // Bytes of sample data (clamped to those present); 0 without an image or
  // stream, or for an image we refuse.
  uint32_t GetDataSize();
  // Streaming: up to max bytes from the current position, never past the
  // sample data; the count read (0 at the end). Image: the first max bytes
  // of the sample data (no more than there are).
  uint32_t ReadData(uint8_t* buffer, uint32_t max);

  // Opens the file for streaming, positioned at the first sample byte.
  // False when it cannot be opened or is refused.
  bool OpenForStreaming(const std::string& file_name);
  bool CloseStream();
  void Close();
  bool IsStreaming() const { return m_bStreaming; }

 private:
  const std::vector<uint8_t>& Image() const { return m_image; }

  std::vector<uint8_t> m_image;  // the image, or empty
  bool m_bFromResource = false;
  bool m_bStreaming = false;
  std::FILE* m_pStream = nullptr;
  WAVEFORMATEX m_format{};
  uint32_t m_nDataSize = 0;
  uint32_t m_nDataLeft = 0;  // streaming: sample bytes not yet read
};

// Where a WAVE sound's parts lie: what the reader found.
struct WaveLayout {
  WAVEFORMATEX format{};
  uint64_t data_offset = 0;
  uint32_t data_size = 0;  // clamped to the bytes present
};
// Reads bytes [offset, offset + n) into out; false when they are not all
// there.
using WaveByteReader = bool (*)(void* source, uint64_t offset, size_t n, uint8_t* out);
// Finds and checks the chunks of a sound of total_size bytes; false when
// the sound is refused.
bool ParseWave(WaveByteReader read, void* source, uint64_t total_size, WaveLayout& out);
