// libFuzzer targets for the joseki libraries, one loader for both: any
// bytes, written as JOSEKI_FILE ("min_pat.dat" on 19x19, "pat13c.dat" on
// 13x13), are loaded or refused without a fault; what loads is indexed and
// matched against a few corner positions.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/position/Armies.h"
#include "engine/choice/Genfuncs.h"
#include "engine/choice/Label.h"
#include "engine/control/M_go.h"
#include "engine/position/Play.h"
#include "engine/boards.h"
#include "engine/ground/evalboards.h"

#ifndef JOSEKI_FILE
#define JOSEKI_FILE "min_pat.dat"
#define JOSEKI_SIZE 19
#endif

namespace {
bool set_up() {
  // The file is written in a folder of its own.
  char dir[] = "/tmp/joseki_fuzz_XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
  boardsize = JOSEKI_SIZE;
  reinit_boardsize();
  play_level = 100;
  return true;
}

// Stones near the corners and the centre, placed alike on either size.
void position(int32_t n) {
  clearboards();
  constexpr int32_t N = JOSEKI_SIZE, far = N - 3, edge = N - 2, centre = (N + 1) / 2;
  static const int32_t stones[][3] = {{BLACK, 4, 4},       {WHITE, 6, 3},           {BLACK, far, far},
                                      {WHITE, edge, edge}, {BLACK, 4, far},         {WHITE, centre, centre},
                                      {BLACK, far, 4}};
  for (int32_t i = 0; i < n && i < 7; ++i) make_move(stones[i][0], stones[i][2] * stride + stones[i][1]);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = set_up();
  (void)ready;
  std::FILE* f = std::fopen(JOSEKI_FILE, "wb");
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
