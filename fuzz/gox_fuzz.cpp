// The move dictionary on arbitrary files: the input is split at 0xFF bytes
// into the root ".gox", a second ".gox", "mirel.dat", "mirseq.dat" and the
// keys of the walk. Keys starting with '#' compile the tree instead, over
// the two compiled files. Then the position the walk left is looked up in
// the compiled files. The files live in a folder of this process.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/control/M_go.h"
#include "engine/boards.h"
#include "engine/console/Dictionary.h"
#include "engine/position/mrtsrch.h"
#include "engine/ground/sinks.h"

namespace {
std::string walk_keys;
size_t key_at = 0;
int32_t next_key() { return key_at < walk_keys.size() ? static_cast<uint8_t>(walk_keys[key_at++]) : 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    if (load_randfile() != 1) std::abort();
    boardsize = 9;
    reinit_boardsize();
    const auto dir = std::filesystem::temp_directory_path() / ("gox_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "npelmo");
    std::filesystem::current_path(dir);
    key_source = next_key;
    return true;
  }();
  (void)ready;
  std::vector<std::string> parts(5);
  size_t part = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && part + 1 < parts.size()) {
      ++part;
      continue;
    }
    parts[part] += static_cast<char>(data[i]);
  }
  std::ofstream("npelmo/J.gox", std::ios::binary) << parts[0];
  std::ofstream("npelmo/K.gox", std::ios::binary) << parts[1];
  std::ofstream("mirel.dat", std::ios::binary) << parts[2];
  std::ofstream("mirseq.dat", std::ios::binary) << parts[3];
  walk_keys = parts[4];
  key_at = 0;
  dictionary_compile_mode = !walk_keys.empty() && walk_keys[0] == '#';
  move_dictionary();
  dictionary_compile_mode = 0;
  dictionary_loaded = 0;
  dictionary_lookup(BLACK);
  dictionary_lookup(WHITE);
  dictionary_find_seq(static_cast<int32_t>(size % 7));
  return 0;
}
