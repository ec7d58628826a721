// libFuzzer target for "randfile.dat", the hash keys read at start-up: any
// bytes, written under that name in a folder of the target's own, are
// loaded whole or refused; a refused file leaves every key 0.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/boards.h"
#include "engine/position/mrtsrch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    char dir[] = "/tmp/randfile_fuzz_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
    return true;
  }();
  (void)ready;
  {
    std::ofstream out("randfile.dat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  if (load_randfile() != 1) {
    for (const auto& table : hash_randoms)
      for (int32_t key : table)
        if (key != 0) std::abort();
  }
  return 0;
}
