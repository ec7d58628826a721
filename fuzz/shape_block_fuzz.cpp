// Loads its bytes as "shape.blk" and, when the engine takes them, runs the
// shape suggestions on a fixed middle-game position. A bad file must be
// refused with an empty table; a good one must leave PSM = PGBS + 100 on
// every empty point.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/position/Armies.h"
#include "engine/evaluation/Database.h"
#include "engine/control/M_go.h"
#include "engine/boards.h"
#include "engine/ground/evalboards.h"
#include "engine/position/mrtsrch.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The keys lie beside the program; the file under test goes to a scratch
  // folder so the real table is never overwritten.
  fs::current_path(fs::read_symlink("/proc/self/exe").parent_path());
  if (load_randfile() != 1) {
    std::fprintf(stderr, "randfile.dat must sit beside the fuzz target\n");
    std::abort();
  }
  char folder[] = "/tmp/shape_fuzz_XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  fs::current_path(folder);
  boardsize = 19;
  reinit_boardsize();
  init_shape_regions();
  // A corner fight and a centre group.
  const int32_t stones[][3] = {{4, 4, 1},  {16, 4, 2}, {4, 16, 1}, {16, 16, 2}, {3, 14, 2}, {5, 15, 2},
                               {3, 17, 1}, {6, 17, 1}, {10, 10, 1}, {11, 11, 2}, {9, 11, 2}, {10, 12, 1},
                               {17, 3, 1}, {18, 4, 2}, {1, 1, 2},  {19, 19, 1}};
  for (const auto& s : stones) make_move(s[2], s[1] * stride + s[0]);
  movenumber = 40;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen("shape.blk", "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  load_shape_block();
  if (size_of_shape_database < 0 || size_of_shape_database > SHAPE_DB_MAX_SIZE) std::abort();
  if (size % SHAPE_RECORD_BYTES != 0 && size_of_shape_database != 0) std::abort();
  make_shape_suggestions();
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (PGBS[p] > 100) std::abort();
    if (BD[p] == EMPTY && PSM[p] != PGBS[p] + 100) std::abort();
  }
  return 0;
}
