// libFuzzer target for the mount table read to find a CD: any bytes as the
// table ("device point type options ..." lines, octal escapes); every
// mount point found is a non-empty path without a NUL.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/optical_mounts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string table = [] {
    char dir[] = "/tmp/mounts_fuzz_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    return std::string(dir) + "/mounts";
  }();
  {
    std::ofstream out(table, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  for (const std::string& point : platform::OpticalMountPoints(table))
    if (point.empty() || point.find('\0') != std::string::npos || point.size() > size) std::abort();
  return 0;
}
