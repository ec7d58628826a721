// Console layer.
#include "engine/Rs232.h"

#include "engine/boards.h"

// Off-board points answer 0 at once; ARMYAT is read only for neighbours whose stone is 3 - colour.
int32_t edit_capture_test(int32_t colour, int32_t point) {
  if (point < first_point || point > last_point) return 0;
  const int32_t other = 3 - colour;
  for (int i = 0; i < 4; ++i) {
    const int32_t n = point + nb_offsets[i];
    if (BD[n] == other && ALIBSI[ARMYAT[n]] == 1) return 1;
  }
  return 0;
}
