// libFuzzer target for the BMP reader: any bytes as a whole .bmp file and
// as a packed DIB (the resource form). A picture that is read is written
// again and must read back to the same pixels and colours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/bmp8.h"

namespace {
void round_trip(const Canvas8& picture) {
  const std::vector<uint8_t> bytes = encode_bmp8(picture);
  Canvas8 again;
  std::string error;
  if (!parse_bmp8(bytes.data(), bytes.size(), again, error)) std::abort();
  if (again.width() != picture.width() || again.height() != picture.height() ||
      again.byte_count() != picture.byte_count() ||
      std::memcmp(again.bits(), picture.bits(), picture.byte_count()) != 0 ||
      std::memcmp(&again.colours(), &picture.colours(), sizeof picture.colours()) != 0)
    std::abort();
  if (encode_bmp8(again) != bytes) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Canvas8 picture;
  std::string error;
  if (parse_bmp8(data, size, picture, error)) round_trip(picture);
  Canvas8 dib;
  if (parse_packed_dib8(data, size, 40 + 1024, dib, error)) round_trip(dib);
  return 0;
}
