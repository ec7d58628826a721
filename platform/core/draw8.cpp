#include "platform/core/draw8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform {

void SetPixel8(Canvas8& picture, int32_t x, int32_t y, uint8_t index) {
  if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) return;
  picture.set(x, y, index);
}

void DrawLine8(Canvas8& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index) {
  const int32_t w = picture.width(), h = picture.height();
  if (std::max(x0, x1) < 0 || std::min(x0, x1) >= w || std::max(y0, y1) < 0 || std::min(y0, y1) >= h) return;
  const int64_t dx = std::llabs(int64_t{x1} - x0), dy = -std::llabs(int64_t{y1} - y0);
  const int64_t length = std::max(dx, -dy);
  if (length > (int64_t{1} << 20)) {
    // Absurdly long: sample only the part over the picture rather than
    // walk millions of pixels off it.
    double t0 = 0, t1 = 1;
    const double px = x0, py = y0, qx = double(x1) - x0, qy = double(y1) - y0;
    auto clip = [&](double p, double q) {
      if (p == 0) return q >= 0;
      const double t = q / p;
      if (p < 0) t0 = std::max(t0, t); else t1 = std::min(t1, t);
      return t0 <= t1;
    };
    if (!clip(-qx, px + 1) || !clip(qx, w - px) || !clip(-qy, py + 1) || !clip(qy, h - py)) return;
    const int64_t first = static_cast<int64_t>(t0 * length), last = static_cast<int64_t>(t1 * length);
    for (int64_t i = first; i <= last && i < length; ++i) {
      const double t = double(i) / double(length);
      SetPixel8(picture, static_cast<int32_t>(std::llround(px + t * qx)), static_cast<int32_t>(std::llround(py + t * qy)),
                index);
    }
    return;
  }
  int64_t x = x0, y = y0;
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  while (x != x1 || y != y1) {
    if (x >= 0 && y >= 0 && x < w && y < h) picture.set(static_cast<int32_t>(x), static_cast<int32_t>(y), index);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void FillRect8(Canvas8& picture, const PixelRect& box, uint8_t index) {
  const int32_t left = std::max(box.left, 0), top = std::max(box.top, 0);
  const int32_t right = std::min(box.right, picture.width()), bottom = std::min(box.bottom, picture.height());
  for (int32_t y = top; y < bottom; ++y) std::fill(picture.row(y) + left, picture.row(y) + std::max(left, right), index);
}

void DrawRectangle8(Canvas8& picture, const PixelRect& box, Ink pen, Ink brush) {
  // A box given the wrong way round is drawn the right way round.
  PixelRect r{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
              std::max(box.top, box.bottom)};
  if (!pen) {
    if (brush) FillRect8(picture, {r.left, r.top, r.right - 1, r.bottom - 1}, *brush);
    return;
  }
  if (r.width() <= 0 || r.height() <= 0) return;
  if (brush) FillRect8(picture, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, *brush);
  FillRect8(picture, {r.left, r.top, r.right, r.top + 1}, *pen);
  FillRect8(picture, {r.left, r.bottom - 1, r.right, r.bottom}, *pen);
  FillRect8(picture, {r.left, r.top, r.left + 1, r.bottom}, *pen);
  FillRect8(picture, {r.right - 1, r.top, r.right, r.bottom}, *pen);
}

void DrawEllipse8(Canvas8& picture, const PixelRect& box, Ink pen, Ink brush) {
  PixelRect r{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
              std::max(box.top, box.bottom)};
  if (!pen && r.width() > 0 && r.height() > 0) {
    --r.right;
    --r.bottom;
  }
  const int32_t w = r.width(), h = r.height();
  if (w <= 0 || h <= 0) return;
  // Only the rows and columns on the picture are worked out.
  const int32_t row0 = std::max(r.top, 0), row1 = std::min(r.bottom, picture.height());
  if (row0 >= row1 || r.right <= 0 || r.left >= picture.width()) return;
  // Span of the ellipse on each row (plus one row above and below, to find
  // the outline): the pixels whose centres lie inside the ellipse through
  // the box's outer edges.
  const double a = w / 2.0, b = h / 2.0;
  const double cx = r.left + a, cy = r.top + b;
  auto span = [&](int32_t y, int32_t& x0, int32_t& x1) {
    if (y < r.top || y >= r.bottom) {
      x0 = 1;
      x1 = 0;
      return;
    }
    const double dy = (y + 0.5 - cy) / b;
    const double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    x0 = static_cast<int32_t>(std::ceil(cx - half - 0.5));
    x1 = static_cast<int32_t>(std::floor(cx + half - 0.5));
    // Every row of the box has at least its middle pixel.
    if (x0 > x1) {
      x0 = static_cast<int32_t>(std::floor(cx - 0.5));
      x1 = static_cast<int32_t>(std::ceil(cx - 0.5));
    }
    x0 = std::max(x0, r.left);
    x1 = std::min(x1, r.right - 1);
  };
  for (int32_t y = row0; y < row1; ++y) {
    int32_t x0, x1, ax0, ax1, bx0, bx1;
    span(y, x0, x1);
    span(y - 1, ax0, ax1);
    span(y + 1, bx0, bx1);
    if (x0 > x1) continue;
    uint8_t* row = picture.row(y);
    const int32_t from = std::max(x0, 0), to = std::min(x1, picture.width() - 1);
    for (int32_t x = from; x <= to; ++x) {
      // Outline: a pixel of the ellipse next to one outside it.
      const bool edge = x == x0 || x == x1 || x < ax0 || x > ax1 || x < bx0 || x > bx1;
      if (edge && pen) row[x] = *pen;
      else if (edge && !pen && brush) row[x] = *brush;
      else if (!edge && brush) row[x] = *brush;
    }
  }
}

void DrawPolygon8(Canvas8& picture, std::span<const Corner8> corners, Ink pen, Ink brush) {
  const size_t n = corners.size();
  if (n == 0 || picture.empty()) return;
  int32_t left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const Corner8& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, picture.width() - 1);
  bottom = std::min(bottom, picture.height() - 1);
  if (left > right || top > bottom) return;
  // The outline on a scratch picture of the part of the box on the picture:
  // the fill of a row stays between its outermost outline pixels, so the
  // brush never shows outside the pen.
  Canvas8 outline(right - left + 1, bottom - top + 1);
  outline.fill(0);
  for (size_t i = 0; i < n; ++i) {
    const Corner8& a = corners[i];
    const Corner8& b = corners[(i + 1) % n];
    DrawLine8(outline, a.x - left, a.y - top, b.x - left, b.y - top, 1);
  }
  SetPixel8(outline, corners[0].x - left, corners[0].y - top, 1);  // one corner alone
  std::vector<double> crossings;
  for (int32_t y = top; y <= bottom; ++y) {
    const uint8_t* line = outline.row(y - top);
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < outline.width(); ++x)
      if (line[x]) {
        if (first < 0) first = x;
        last = x;
      }
    if (brush && n >= 3) {
      // Where the row through the pixel centres crosses each edge; an edge
      // counts its upper end and not its lower, so a corner counts once.
      const double cy = y + 0.5;
      crossings.clear();
      for (size_t i = 0; i < n; ++i) {
        const Corner8& a = corners[i];
        const Corner8& b = corners[(i + 1) % n];
        if ((a.y <= cy) == (b.y <= cy)) continue;
        crossings.push_back(a.x + (cy - a.y) * double(b.x - a.x) / double(b.y - a.y));
      }
      std::sort(crossings.begin(), crossings.end());
      const int32_t lo = pen && first >= 0 ? left + first : left, hi = pen && last >= 0 ? left + last : right;
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const int32_t x0 = std::max(static_cast<int32_t>(std::ceil(crossings[i] - 0.5)), lo);
        const int32_t x1 = std::min(static_cast<int32_t>(std::floor(crossings[i + 1] - 0.5)), hi);
        for (int32_t x = x0; x <= x1; ++x) picture.set(x, y, *brush);
      }
    }
    if (pen)
      for (int32_t x = 0; x < outline.width(); ++x)
        if (line[x]) picture.set(left + x, y, *pen);
  }
}

}  // namespace platform
