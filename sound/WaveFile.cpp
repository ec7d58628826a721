/*
 * Parses RIFF WAVE sounds and hands out their format and sample bytes, either from a whole image
 * in memory or from an open file read forward. ParseWave walks the chunks through a reader
 * callback, so the same checks serve a byte vector and a stdio file. Image queries parse again on
 * every call, while OpenForStreaming parses once and stores the format, size and remaining count.
 * An open stream takes precedence: GetFormat, GetDataSize and ReadData then answer from it even if
 * an image is loaded.
 */
#include "sound/WaveFile.h"

#include <algorithm>
#include <cstring>

namespace {

// The top byte is widened to uint32_t before the shift, because as an int a value of 128 or more
// would reach the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool ReadImageBytes(void* source, uint64_t offset, size_t n, uint8_t* out) {
  const auto& image = *static_cast<const std::vector<uint8_t>*>(source);
  // Comparing n with the remainder avoids the sum offset + n, which could wrap. The first test
  // must come first, or the subtraction itself would wrap.
  if (offset > image.size() || n > image.size() - offset) return false;
  std::memcpy(out, image.data() + offset, n);
  return true;
}

bool ReadFileBytes(void* source, uint64_t offset, size_t n, uint8_t* out) {
  std::FILE* f = static_cast<std::FILE*>(source);
  // off_t is signed, so a larger offset would not survive the cast below.
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, n, f) == n;
}

bool FileSize(std::FILE* f, uint64_t& size) {
  if (fseeko(f, 0, SEEK_END) != 0) return false;
  const off_t end = ftello(f);
  if (end < 0) return false;
  size = static_cast<uint64_t>(end);
  // Rewinding matters to ReadFile, which reads from the current position right after this call.
  return fseeko(f, 0, SEEK_SET) == 0;
}

}  // namespace

// On false, out may already hold part of a layout, so callers use it only after true.
bool ParseWave(WaveByteReader read, void* source, uint64_t total_size, WaveLayout& out) {
  uint8_t head[12];
  if (total_size < 12 || !read(source, 0, 12, head)) return false;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
  // The form ends where its size says, or where the file does.
  const uint64_t end = std::min<uint64_t>(total_size, uint64_t{Le32(head + 4)} + 8);
  bool have_format = false, have_data = false;
  uint64_t pos = 12;
  // A chunk header needs 8 whole bytes before end. The walk stops once both chunks are known, so
  // whatever follows them is not checked.
  while (pos + 8 <= end && !(have_format && have_data)) {
    uint8_t chunk[8];
    if (!read(source, pos, 8, chunk)) return false;
    const uint32_t size = Le32(chunk + 4);
    const uint64_t body = pos + 8;
    // The first "data" chunk wins and may come before "fmt ". With body 44, end 1044 and a stated
    // size of 5000, data_size becomes 1000.
    if (std::memcmp(chunk, "data", 4) == 0 && !have_data) {
      have_data = true;
      out.data_offset = body;
      // A cut-off file: only the samples that are there.
      out.data_size = static_cast<uint32_t>(std::min<uint64_t>(size, end - body));
    } else {
      if (size > end - body) return false;
      if (std::memcmp(chunk, "fmt ", 4) == 0 && !have_format) {
        if (size < 16) return false;
        // Zero-filled and 18 bytes long because a 16-byte "fmt " chunk has no extra-size field;
        // extra_size is then 0.
        uint8_t f[18] = {};
        if (!read(source, body, std::min<uint32_t>(size, 18), f)) return false;
        out.format.format_tag = Le16(f);
        out.format.channels = Le16(f + 2);
        out.format.samples_per_sec = Le32(f + 4);
        out.format.avg_bytes_per_sec = Le32(f + 8);
        out.format.block_align = Le16(f + 12);
        out.format.bits_per_sample = Le16(f + 14);
        out.format.extra_size = size >= 18 ? Le16(f + 16) : 0;
        have_format = true;
      }
    }
    // Chunks are padded to an even size.
    pos = body + size + (size & 1);
  }
  return have_format && have_data && platform::audio::IsPcmFormat(out.format, 8000, 96000);
}

CWaveFile::~CWaveFile() { Close(); }

bool CWaveFile::ReadFile(const std::string& file_name) {
  FreeImage();
  std::FILE* f = std::fopen(file_name.c_str(), "rb");
  if (f == nullptr) return false;
  uint64_t size = 0;
  bool ok = FileSize(f, size) && size <= kMaxImageBytes;
  // Bytes are read into a local vector and moved over only on success, so a failure leaves the
  // image empty.
  std::vector<uint8_t> bytes;
  if (ok) {
    try {
      bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  // An empty file passes here as 0 == 0 and leaves an empty image, which the queries treat as no
  // image.
  ok = ok && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  if (!ok) return false;
  m_image = std::move(bytes);
  return true;
}

bool CWaveFile::LoadResource(int32_t id, WaveResourceTable module) {
  FreeImage();
  for (const WaveResource& r : module) {
    if (r.id != id) continue;
    m_image.assign(r.bytes.begin(), r.bytes.end());
    m_bFromResource = true;
    return true;
  }
  return false;
}

void CWaveFile::SetImage(std::vector<uint8_t> bytes) {
  FreeImage();
  m_image = std::move(bytes);
}

void CWaveFile::FreeImage() {
  m_image.clear();
  // clear() alone keeps the capacity, so this asks for the memory back.
  m_image.shrink_to_fit();
  m_bFromResource = false;
}

bool CWaveFile::GetFormat(WAVEFORMATEX& out) {
  if (m_bStreaming) {
    out = m_format;
    return true;
  }
  WaveLayout layout;
  if (m_image.empty() || !ParseWave(&ReadImageBytes, &m_image, m_image.size(), layout)) return false;
  out = layout.format;
  return true;
}

uint32_t CWaveFile::GetDataSize() {
  if (m_bStreaming) return m_nDataSize;
  WaveLayout layout;
  if (m_image.empty() || !ParseWave(&ReadImageBytes, &m_image, m_image.size(), layout)) return 0;
  return layout.data_size;
}

uint32_t CWaveFile::ReadData(uint8_t* buffer, uint32_t max) {
  if (buffer == nullptr || max == 0) return 0;
  if (m_bStreaming) {
    const uint32_t want = std::min(max, m_nDataLeft);
    const size_t got = std::fread(buffer, 1, want, m_pStream);
    // A short read is the end of the data.
    m_nDataLeft = got < want ? 0 : m_nDataLeft - want;
    return static_cast<uint32_t>(got);
  }
  WaveLayout layout;
  if (m_image.empty() || !ParseWave(&ReadImageBytes, &m_image, m_image.size(), layout)) return 0;
  const uint32_t n = std::min(max, layout.data_size);
  // Stays inside the image because ParseWave limits data_size to the bytes between data_offset and
  // the end.
  std::memcpy(buffer, m_image.data() + layout.data_offset, n);
  return n;
}

bool CWaveFile::OpenForStreaming(const std::string& file_name) {
  CloseStream();
  std::FILE* f = std::fopen(file_name.c_str(), "rb");
  if (f == nullptr) return false;
  uint64_t size = 0;
  WaveLayout layout;
  // Parsing leaves the file position behind the last header it read. The seek to data_offset is
  // needed because ReadData reads on without seeking.
  if (!FileSize(f, size) || !ParseWave(&ReadFileBytes, f, size, layout) ||
      fseeko(f, static_cast<off_t>(layout.data_offset), SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  m_pStream = f;
  m_format = layout.format;
  m_nDataSize = m_nDataLeft = layout.data_size;
  m_bStreaming = true;
  return true;
}

bool CWaveFile::CloseStream() {
  if (m_pStream == nullptr) return false;
  const bool closed = std::fclose(m_pStream) == 0;
  // Cleared even when fclose reports an error, since the FILE may not be used again after it.
  m_pStream = nullptr;
  m_bStreaming = false;
  m_nDataSize = m_nDataLeft = 0;
  return closed;
}

void CWaveFile::Close() {
  FreeImage();
  CloseStream();
}
