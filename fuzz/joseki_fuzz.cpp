// libFuzzer target for the joseki library: any bytes, written as
// "min_pat.dat", are loaded or refused without a fault; what loads is
// indexed and matched against a few corner positions.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/Armies.h"
#include "engine/Genfuncs.h"
#include "engine/Label.h"
#include "engine/M_go.h"
#include "engine/Play.h"
#include "engine/boards.h"
#include "engine/evalboards.h"

namespace {
bool set_up() {
  // The file is written in a folder of its own.
  char dir[] = "/tmp/joseki_fuzz_XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
  boardsize = 19;
  reinit_boardsize();
  play_level = 100;
  return true;
}

void position(int32_t n) {
  clearboards();
  static const int32_t stones[][3] = {{BLACK, 4, 4}, {WHITE, 6, 3}, {BLACK, 16, 16}, {WHITE, 17, 17},
                                      {BLACK, 4, 16}, {WHITE, 10, 10}, {BLACK, 16, 4}};
  for (int32_t i = 0; i < n && i < 7; ++i) make_move(stones[i][0], stones[i][2] * stride + stones[i][1]);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = set_up();
  (void)ready;
  std::FILE* f = std::fopen("min_pat.dat", "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  load_patterns();
  compile_quick_access_structure();
  for (int32_t n : {0, 2, 7}) {
    position(n);
    clear_int_board(JOS);
    makejosbd();
  }
  return 0;
}
