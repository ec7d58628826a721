// A full repaint of the board view in memory, as the view composes it at
// the largest window size: backdrop tiles, the board stretched to its
// rectangle and a stone keyed onto every point of a 19x19 board.
#include <benchmark/benchmark.h>

#include "platform/core/canvas8.h"

namespace {

Canvas8 pattern(int32_t w, int32_t h, bool keyed) {
  Canvas8 c(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int dx = 2 * x - w, dy = 2 * y - h;
      c.set(x, y, keyed && dx * dx + dy * dy > w * h ? kTransparentIndex : static_cast<uint8_t>(16 + (x ^ y) % 64));
    }
  return c;
}

void BM_FullRepaint19(benchmark::State& state) {
  const int32_t width = 768, height = 668, cell = 31;
  Canvas8 canvas(width, height);
  const Canvas8 tile = pattern(128, 128, false), board = pattern(614, 614, false), stone = pattern(27, 27, true);
  const int32_t side = 19 * cell + 6, left = (width - side) / 2, top = (height - side) / 2;
  for (auto _ : state) {
    for (int32_t y = 0; y < height; y += 128)
      for (int32_t x = 0; x < width; x += 128) stretch_copy(canvas, tile, {0, 0, 128, 128}, {x, y, x + 128, y + 128});
    stretch_copy(canvas, board, {0, 0, 614, 614}, {left, top, left + side, top + side});
    for (int32_t r = 0; r < 19; ++r)
      for (int32_t c = 0; c < 19; ++c) {
        const int32_t x = left + 5 + c * cell, y = top + 5 + r * cell;
        keyed_copy(canvas, stone, {0, 0, 27, 27}, {x, y, x + 27, y + 27});
      }
    benchmark::DoNotOptimize(canvas.bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullRepaint19)->Unit(benchmark::kMillisecond);

// Stones stretched from the big stone to a cell, as on very large cells.
void BM_StretchedStones(benchmark::State& state) {
  Canvas8 canvas(1024, 1024);
  const Canvas8 big = pattern(59, 59, true);
  for (auto _ : state) {
    for (int32_t r = 0; r < 12; ++r)
      for (int32_t c = 0; c < 12; ++c) keyed_copy(canvas, big, {0, 0, 59, 59}, {c * 80, r * 80, c * 80 + 80, r * 80 + 80});
    benchmark::DoNotOptimize(canvas.bits());
  }
}
BENCHMARK(BM_StretchedStones)->Unit(benchmark::kMicrosecond);

}  // namespace
