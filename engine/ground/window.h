// Shape windows: every hand-coded shape test names its cells as (dx, dy) in a
// local frame (dx to the right, dy downwards, -4..4) and applies itself in
// the eight TWIST orientations (0-3 rotations, 4-7 reflections).
//
// The board arrays have a frame only one cell wide, so a window reaching four
// lines out would read outside the arrays, wrap into the next row, or (on 9x9
// and 13x13) read cells left over from a larger board. These accessors decide
// by column and row alone and answer "off the board" for any cell outside the
// N x N board; every shape test reads its cells through them.
#pragma once
#include <algorithm>
#include <cstdint>
#include "boards.h"

// Board steps (sx, sy) of the window cell (dx, dy) seen through orientation t;
// the same transforms as TWIST.
inline void twist_steps(int t, int dx, int dy, int& sx, int& sy) {
  switch (t & 7) {
    case 0: sx = dx;  sy = dy;  break;
    case 1: sx = dy;  sy = -dx; break;
    case 2: sx = -dx; sy = -dy; break;
    case 3: sx = -dy; sy = dx;  break;
    case 4: sx = dy;  sy = dx;  break;
    case 5: sx = dx;  sy = -dy; break;
    case 6: sx = -dy; sy = -dx; break;
    default: sx = -dx; sy = dy; break;
  }
}

// Point of the window cell (dx, dy) around p in orientation t, or 0 (the pass
// point, whose BD cell is OFFBOARD) when the cell lies off the board or p is
// not a board point.
inline int32_t window_point(int32_t p, int t, int dx, int dy) {
  if (p < first_point || p > last_point) return 0;
  const int x = XORD[p], y = YORD[p];
  if (x < 1 || x > boardsize) return 0;
  int sx, sy;
  twist_steps(t, dx, dy, sx, sy);
  const int nx = x + sx, ny = y + sy;
  if (nx < 1 || nx > boardsize || ny < 1 || ny > boardsize) return 0;
  return ny * stride + nx;
}

// BD value of that cell, OFFBOARD outside the board.
inline int window_cell(int32_t p, int t, int dx, int dy) {
  const int32_t q = window_point(p, t, dx, dy);
  return q == 0 ? OFFBOARD : BD[q];
}

// True when q is a point of the board (not the frame, not outside the arrays).
// XORD holds the column of every point first_point..last_point from the
// start of each size change on, so no division is needed.
inline bool on_board(int32_t q) {
  if (q < first_point || q > last_point) return false;
  const int x = XORD[q];
  return x >= 1 && x <= boardsize;
}

// The window around one point with its column and row worked out once, for
// loops that read many cells around the same point: point() and cell() give
// the same answers as window_point() and window_cell() for that point.
class point_window {
 public:
  point_window() = default;  // a point off the board
  explicit point_window(int32_t p) {
    if (p < first_point || p > last_point) return;
    const int x = XORD[p];
    if (x < 1 || x > boardsize) return;
    x_ = x;
    y_ = YORD[p];
  }
  int32_t point(int t, int dx, int dy) const {
    if (x_ == 0) return 0;
    int sx, sy;
    twist_steps(t, dx, dy, sx, sy);
    const int nx = x_ + sx, ny = y_ + sy;
    if (nx < 1 || nx > boardsize || ny < 1 || ny > boardsize) return 0;
    return ny * stride + nx;
  }
  int cell(int t, int dx, int dy) const {
    const int32_t q = point(t, dx, dy);
    return q == 0 ? OFFBOARD : BD[q];
  }

 private:
  int x_ = 0, y_ = 0;  // column and row; x_ 0 when the point is off the board
};

// Column and row of any cell of a board array, frame included (XORD and YORD
// hold only the points).
inline int32_t col_of(int32_t p) { return p % stride; }
inline int32_t row_of(int32_t p) { return p / stride; }

// Calls f(point, dx, dy) for every point (x + dx, y + dy), |dx| and |dy| at
// most h, that lies on the N x N board, row by row; (x, y) itself may lie off
// it. All four sides are clipped: clipping only the left one would let the
// square wrap into the next row at the right edge.
template <typename F>
inline void for_square(int32_t x, int32_t y, int32_t h, F&& f) {
  const int32_t n = boardsize;
  for (int32_t r = std::max(1, y - h); r <= std::min(n, y + h); ++r)
    for (int32_t cl = std::max(1, x - h); cl <= std::min(n, x + h); ++cl) f(r * stride + cl, cl - x, r - y);
}

// The cell (dx, dy), each -3..3, of a 7x7 template stored row by row.
inline int32_t template7(const uint8_t (&t)[49], int32_t dx, int32_t dy) { return t[(dy + 3) * 7 + dx + 3]; }
