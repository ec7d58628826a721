#include "platform/core/canvas8.h"

#include <algorithm>
#include <cstring>

int32_t Canvas8::stride_for(int32_t width) {
  if (width <= 0) return 0;
  return static_cast<int32_t>((static_cast<int64_t>(width) + 3) & ~int64_t{3});
}

bool Canvas8::resize(int32_t width, int32_t height) {
  const int64_t stride = (static_cast<int64_t>(std::max(width, 0)) + 3) & ~int64_t{3};
  if (width < 0 || height < 0 || stride * height > kMaxBytes) {
    width_ = height_ = stride_ = 0;
    pixels_.clear();
    return false;
  }
  width_ = width;
  height_ = height;
  stride_ = width > 0 ? static_cast<int32_t>(stride) : 0;
  pixels_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(height), 0);
  return true;
}

void Canvas8::fill(uint8_t index) { std::fill(pixels_.begin(), pixels_.end(), index); }

uint8_t Canvas8::nearest_index(uint8_t r, uint8_t g, uint8_t b) const {
  int best = 0;
  int best_d = -1;
  for (int i = 0; i < 256; ++i) {
    if (i == kTransparentIndex) continue;
    const int dr = colours_[i].r - r, dg = colours_[i].g - g, db = colours_[i].b - b;
    const int d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = i;
      if (d == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

namespace {

constexpr int64_t kOne = int64_t{1} << 20;  // 1.0 in 12.20 fixed point

struct Rect64 {
  int64_t left, top, right, bottom;
};

// Trims both rectangles to their pictures as the copy rules ask. False when
// the rectangles miss a picture or leave nothing to copy. Products are
// 64-bit so that large pictures cannot overflow.
bool clip(const Canvas8& dst, const Canvas8& src, const PixelRect& sr, const PixelRect& dr, Rect64& s, Rect64& d) {
  const int64_t W = dst.width(), H = dst.height(), Ws = src.width(), Hs = src.height();
  d = {dr.left, dr.top, dr.right, dr.bottom};
  s = {sr.left, sr.top, sr.right, sr.bottom};
  if (d.left > W || d.top > H || d.right < 0 || d.bottom < 0) return false;
  if (s.left > Ws || s.top > Hs || s.right < 0 || s.bottom < 0) return false;

  // Each step uses the source values left by the one before. A destination
  // span here is never 0: an edge that hangs over implies the other edge is
  // on the far side of the picture, or the rectangle was rejected above.
  if (d.left < 0) s.left -= d.left * (s.right - s.left) / (d.right - d.left);
  if (d.right > W) s.right -= (d.right - W) * (s.right - s.left) / (d.right - d.left);
  if (d.top < 0) s.top -= (s.bottom - s.top) * d.top / (d.bottom - d.top);
  if (d.bottom > H) s.bottom -= (d.bottom - H) * (s.bottom - s.top) / (d.bottom - d.top);

  auto clamp_rect = [](Rect64& r, int64_t w, int64_t h) {
    r.left = std::clamp<int64_t>(r.left, 0, w);
    r.right = std::clamp<int64_t>(r.right, 0, w);
    r.top = std::clamp<int64_t>(r.top, 0, h);
    r.bottom = std::clamp<int64_t>(r.bottom, 0, h);
  };
  clamp_rect(d, W, H);
  clamp_rect(s, Ws, Hs);

  if (dst.stride() == 0 || src.stride() == 0) return false;
  if (d.right <= d.left || d.bottom <= d.top) return false;
  if (s.right <= s.left || s.bottom <= s.top) return false;
  return true;
}

// Shared body of both copies. Keyed: skip source pixels equal to key.
template <bool Keyed>
bool copy_impl(Canvas8& dst, const Canvas8& src, const PixelRect& src_rect, const PixelRect& dst_rect, int key,
               int32_t phase, int32_t period) {
  Rect64 s, d;
  if (!clip(dst, src, src_rect, dst_rect, s, d)) return false;
  const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
  const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
  const int64_t tx = dw * kOne / sw, ty = dh * kOne / sh;
  const int64_t dstride = dst.stride(), sstride = src.stride();

  // Start at the rectangles' bottom rows, which come first in memory.
  uint8_t* dp = dst.bits() + (dst.height() - d.bottom) * dstride + d.left;
  const uint8_t* sp = src.bits() + (src.height() - s.bottom) * sstride + s.left;

  if (tx == kOne && ty == kOne) {
    if constexpr (!Keyed) {
      for (int64_t y = 0; y < sh; ++y, dp += dstride, sp += sstride) std::memmove(dp, sp, static_cast<size_t>(sw));
    } else {
      const bool select = phase != 0 || period != 0;
      if (select && period == 0) return true;  // nothing is a multiple of 0
      int64_t counter = phase;
      for (int64_t y = 0; y < sh; ++y, dp += dstride, sp += sstride) {
        for (int64_t x = 0; x < sw; ++x, ++counter) {
          if (sp[x] == key) continue;
          if (select && counter % period != 0) continue;
          dp[x] = sp[x];
        }
      }
    }
    return true;
  }

  auto emit_row = [&](const uint8_t* srow, uint8_t* drow) {
    int64_t acc = 0, written = 0;
    for (int64_t x = 0; x < sw && written < dw; ++x) {
      acc += tx;
      while (acc >= kOne && written < dw) {
        if (!Keyed || srow[x] != key) drow[written] = srow[x];
        ++written;
        acc -= kOne;
      }
    }
    const uint8_t last = srow[sw - 1];
    if (!Keyed || last != key)
      for (; written < dw; ++written) drow[written] = last;
  };

  int64_t acc = 0, rows = 0;
  for (int64_t y = 0; y < sh && rows < dh; ++y) {
    acc += ty;
    while (acc >= kOne && rows < dh) {
      emit_row(sp, dp);
      dp += dstride;
      ++rows;
      acc -= kOne;
    }
    if (y + 1 < sh) sp += sstride;
  }
  // Truncated steps can leave the last rows unwritten: repeat the last source row.
  for (; rows < dh; ++rows, dp += dstride) emit_row(sp, dp);
  return true;
}

}  // namespace

bool stretch_copy(Canvas8& dst, const Canvas8& src, const PixelRect& src_rect, const PixelRect& dst_rect) {
  return copy_impl<false>(dst, src, src_rect, dst_rect, -1, 0, 0);
}

bool keyed_copy(Canvas8& dst, const Canvas8& src, const PixelRect& src_rect, const PixelRect& dst_rect, int key,
                int32_t phase, int32_t period) {
  return copy_impl<true>(dst, src, src_rect, dst_rect, key, phase, period);
}
