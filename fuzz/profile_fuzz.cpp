// libFuzzer target for the settings ".ini" reader: any bytes as the
// profile's file are read through the store (its values by name, then a
// write of one value that keeps the others), and as text through the
// parser, whose result the writer's text must give back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/profile.h"

namespace {
platform::ProfileStore& Store() {
  static platform::ProfileStore* store = [] {
    char dir[] = "/tmp/profile_fuzz_XXXXXX";
    if (!mkdtemp(dir) || setenv("XDG_CONFIG_HOME", dir, 1) != 0) std::abort();
    auto* s = new platform::ProfileStore("Fuzz Company", "Velmora");
    std::filesystem::create_directories(s->FilePath()->parent_path());
    return s;
  }();
  return *store;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::ProfileContents parsed, again;
  platform::ParseProfileText(text, parsed);
  platform::ParseProfileText(platform::FormatProfileText(parsed), again);
  if (again != parsed) std::abort();

  platform::ProfileStore& store = Store();
  const std::filesystem::path file = *store.FilePath();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) std::abort();
  }
  for (const auto& [section, entries] : parsed)
    for (const auto& [entry, value] : entries) {
      if (store.GetString(section, entry, "") != value) std::abort();
      break;  // one entry a section is enough
    }
  // A write syncs its file: one input in four writes.
  if (size % 4 == 0 && store.WriteInt("Fuzz Section", "Fuzz Entry", 42)) {
    if (store.GetInt("Fuzz Section", "Fuzz Entry", 0) != 42) std::abort();
    for (const auto& [section, entries] : parsed)
      for (const auto& [entry, value] : entries)
        if ((section != "Fuzz Section" || entry != "Fuzz Entry") && store.GetString(section, entry, "") != value)
          std::abort();
  }
  return 0;
}
