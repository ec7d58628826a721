// Shapes drawn onto 8-bit pictures: exact pixels where the board's grid,
// star points and marks depend on them, symmetry and clipping elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/canvas8.h"
#include "platform/core/draw8.h"

using namespace platform;

namespace {

// The picture as rows of characters: '.' for index 0, else '0' + index.
std::vector<std::string> Rows(const Canvas8& c) {
  std::vector<std::string> rows;
  for (int y = 0; y < c.height(); ++y) {
    std::string row;
    for (int x = 0; x < c.width(); ++x) row += c.at(x, y) == 0 ? '.' : char('0' + c.at(x, y));
    rows.push_back(row);
  }
  return rows;
}

Canvas8 Blank(int w, int h) {
  Canvas8 c(w, h);
  c.fill(0);
  return c;
}

TEST(Draw8, LinesLeaveOutTheirEndPointAndClip) {
  struct Case {
    int x0, y0, x1, y1;
    std::vector<std::string> expect;
  } cases[] = {
      {1, 1, 5, 1, {"......", ".1111.", "......", "......"}},
      {4, 0, 4, 3, {"....1.", "....1.", "....1.", "......"}},
      {0, 0, 3, 3, {"1.....", ".1....", "..1...", "......"}},
      {5, 3, 2, 0, {"......", "...1..", "....1.", ".....1"}},  // drawn backwards
      {2, 2, 2, 2, {"......", "......", "......", "......"}},  // empty line
      {-3, 2, 9, 2, {"......", "......", "111111", "......"}}, // clipped at both ends
      {-10, -10, -1, 30, {"......", "......", "......", "......"}},
  };
  for (const auto& c : cases) {
    Canvas8 picture = Blank(6, 4);
    DrawLine8(picture, c.x0, c.y0, c.x1, c.y1, 1);
    EXPECT_EQ(Rows(picture), c.expect) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

// Lines clipped before they are walked: a walk of the whole range would
// overflow its error terms, which the sanitized build reports.
TEST(Draw8, FarOffEndPointsAreClippedWithoutOverflow) {
  Canvas8 picture = Blank(8, 8);
  DrawLine8(picture, INT32_MIN + 1, 3, INT32_MAX, 3, 2);
  DrawLine8(picture, 5, -2000000000, 5, 2000000000, 3);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(picture.at(x, 3), x == 5 ? 3 : 2) << x;
  for (int y = 0; y < 8; ++y) EXPECT_EQ(picture.at(5, y), 3) << y;
}

TEST(Draw8, RectanglesOutlineFillAndPenlessShrink) {
  struct Case {
    PixelRect box;
    Ink pen, brush;
    std::vector<std::string> expect;
  } cases[] = {
      {{1, 1, 6, 5}, 1, 2, {".......", ".11111.", ".12221.", ".12221.", ".11111.", "......."}},
      {{1, 1, 6, 5}, 1, std::nullopt, {".......", ".11111.", ".1...1.", ".1...1.", ".11111.", "......."}},
      // Without a pen one pixel less in width and height.
      {{1, 1, 6, 5}, std::nullopt, 2, {".......", ".2222..", ".2222..", ".2222..", ".......", "......."}},
      // The 3 x 3 star point.
      {{2, 2, 5, 5}, 1, 1, {".......", ".......", "..111..", "..111..", "..111..", "......."}},
      {{6, 5, 1, 1}, 1, 2, {".......", ".11111.", ".12221.", ".12221.", ".11111.", "......."}},  // reversed box
      {{-2, -2, 3, 3}, 1, 2, {"221....", "221....", "111....", ".......", ".......", "......."}},
      {{3, 3, 3, 6}, 1, 2, {".......", ".......", ".......", ".......", ".......", "......."}},
  };
  for (const auto& c : cases) {
    Canvas8 picture = Blank(7, 6);
    DrawRectangle8(picture, c.box, c.pen, c.brush);
    EXPECT_EQ(Rows(picture), c.expect) << c.box.left << "," << c.box.top << "," << c.box.right << "," << c.box.bottom;
  }
}

TEST(Draw8, EllipseIsInscribedSymmetricAndClosed) {
  for (int w : {1, 2, 3, 7, 8, 15, 24}) {
    for (int h : {1, 3, 8, 15}) {
      Canvas8 picture = Blank(w + 4, h + 4);
      DrawEllipse8(picture, {2, 2, 2 + w, 2 + h}, 1, 2);
      const auto rows = Rows(picture);
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      // Nothing outside the box; every row and column of the box is touched.
      for (int y = 0; y < h + 4; ++y)
        for (int x = 0; x < w + 4; ++x) {
          const bool inside = x >= 2 && x < 2 + w && y >= 2 && y < 2 + h;
          if (!inside) {
            ASSERT_EQ(rows[y][x], '.') << x << "," << y;
          }
        }
      for (int y = 2; y < 2 + h; ++y) EXPECT_NE(rows[y].find('1'), std::string::npos) << "row " << y;
      // Mirror images left-right and top-bottom.
      for (int y = 0; y < h + 4; ++y) {
        EXPECT_EQ(rows[y], std::string(rows[y].rbegin(), rows[y].rend()));
        EXPECT_EQ(rows[y], rows[h + 3 - y]);
      }
      // Corners stay clear on boxes big enough to have corners.
      if (w >= 7 && h >= 7) {
        EXPECT_EQ(rows[2][2], '.');
        EXPECT_EQ(rows[2 + (h - 1) / 2][2], '1');         // touches the left edge
        EXPECT_EQ(rows[2 + h / 2][2 + w / 2], '2');       // brush inside
      }
      // The brush never shows on the outside of the pen.
      for (int y = 0; y < h + 4; ++y) {
        const auto first = rows[y].find_first_not_of('.');
        if (first != std::string::npos) {
          EXPECT_EQ(rows[y][first], '1');
        }
      }
    }
  }
  Canvas8 picture = Blank(5, 5);
  DrawEllipse8(picture, {-100, -100, 100, 100}, 1, 2);  // mostly off the picture
  EXPECT_EQ(picture.at(2, 2), 2);
}

TEST(Draw8, PolygonFillsInsideAndOutlinesEveryCorner) {
  // A square given by its corners outlines as the rectangle does, edges inclusive.
  const Corner8 square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  Canvas8 picture = Blank(7, 6);
  DrawPolygon8(picture, square, 1, 2);
  EXPECT_EQ(Rows(picture), (std::vector<std::string>{".......", ".11111.", ".12221.", ".12221.", ".11111.", "......."}));
  // A triangle: the corners in pen, the brush only inside, nothing outside
  // its bounding box, and each row's brush run bounded by pen on both sides.
  const Corner8 triangle[] = {{6, 1}, {1, 9}, {11, 9}};
  picture = Blank(13, 11);
  DrawPolygon8(picture, triangle, 1, 2);
  const auto rows = Rows(picture);
  for (const Corner8& c : triangle) EXPECT_EQ(rows[c.y][c.x], '1') << c.x << "," << c.y;
  EXPECT_EQ(rows[6][6], '2');
  for (int y = 0; y < 11; ++y) {
    const auto first = rows[y].find_first_not_of('.'), last = rows[y].find_last_not_of('.');
    if (y < 1 || y > 9) {
      EXPECT_EQ(first, std::string::npos) << y;
      continue;
    }
    ASSERT_NE(first, std::string::npos) << y;
    EXPECT_EQ(rows[y][first], '1') << y;
    EXPECT_EQ(rows[y][last], '1') << y;
    EXPECT_GE(first, 1u);
    EXPECT_LE(last, 11u);
  }
  // Off the picture: clipped, never written outside it.
  const Corner8 far[] = {{-50, -50}, {60, 2}, {2, 60}};
  picture = Blank(5, 5);
  DrawPolygon8(picture, far, 1, 2);
  EXPECT_EQ(picture.at(1, 1), 2);
}

}  // namespace
