// libFuzzer target for the version block reader: any bytes as a block at
// their start and as a file searched for one; a block that is found lies
// inside the bytes and its values are read by name without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/core/version_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  for (bool search : {false, true}) {
    platform::VersionInfo info;
    const bool found = search ? platform::FindVersionBlock(bytes, info) : platform::ParseVersionBlock(bytes, info);
    if (!found) continue;
    if (info.fixed.signature != platform::kFixedFileInfoSignature || info.pairs.size() > size) std::abort();
    for (const char* name : {"CompanyName", "FileVersion", "ProductName", "LegalCopyright", ""})
      if (info.StringValue(name).size() > info.pairs.size()) std::abort();
  }
  platform::VersionStringValue(bytes, "FileVersion");
  return 0;
}
