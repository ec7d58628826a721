// The page surface as vectors (the PostScript page) against the same calls
// on a picture: what ghostscript shows of the page at the page's own
// resolution covers the dots the picture's drawing covers, give or take a
// dot at an edge (the renderer's rounding), and nothing away from them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/postscript_page.h"
#include "tests/support/rendered_page.h"

namespace {

namespace fs = std::filesystem;

// Lines both ways in both directions, rectangles with pen and brush, with
// a brush alone and with a pen alone (hollow), a filled ellipse and a
// hollow one, in black on white.
void DrawShapes(platform::PageSurface& page) {
  page.colours()[0] = {0xFF, 0xFF, 0xFF};
  page.colours()[1] = {0, 0, 0};
  page.Fill(0);
  page.Line(10, 20, 60, 20, 1);
  page.Line(60, 30, 10, 30, 1);
  page.Line(80, 10, 80, 70, 1);
  page.Line(90, 70, 90, 10, 1);
  page.Rectangle({100, 10, 140, 50}, 1, 1);
  page.Rectangle({150, 10, 190, 50}, std::nullopt, 1);
  page.Rectangle({200, 10, 240, 50}, 1, std::nullopt);
  page.Ellipse({10, 100, 60, 150}, 1, 1);
  page.Ellipse({100, 100, 160, 150}, 1, std::nullopt);
}

TEST(PostScriptPage, TheVectorsCoverTheDotsThePictureCovers) {
  const fs::path file = fs::temp_directory_path() / ("velmora-shapes-" + std::to_string(::getpid()) + ".ps");
  // 100 mm square at 72 dots per inch: a dot of the page is a pixel of
  // ghostscript's picture at 72.
  const platform::PaperSheet paper{"shapes", 100, 100, false};
  int width = 0, height = 0;
  ASSERT_TRUE(platform::WritePostScriptPage(file.string(), "shapes", paper, {}, 72,
                                            [&](platform::PageSurface& page, int, int) {
                                              width = page.width();
                                              height = page.height();
                                              DrawShapes(page);
                                            }));
  const std::optional<test_support::RenderedPage> shown = test_support::RenderPage(file, 72);
  fs::remove(file);
  ASSERT_TRUE(shown.has_value());
  ASSERT_EQ(width, 283);
  Canvas8 picture(width, height);
  platform::PictureSurface surface(picture);
  DrawShapes(surface);

  auto drawn = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && picture.at(x, y) == 1; };
  auto dark_near = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (shown->Grey(x + dx, y + dy) >= 0 && shown->Grey(x + dx, y + dy) < 128) return true;
    return false;
  };
  auto drawn_near = [&](int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (drawn(x + dx, y + dy)) return true;
    return false;
  };
  int missing = 0, stray = 0, covered = 0;
  for (int y = 0; y < height && y < shown->height; ++y)
    for (int x = 0; x < width && x < shown->width; ++x) {
      if (drawn(x, y)) {
        ++covered;
        if (!dark_near(x, y)) ++missing;
        continue;
      }
      if (shown->Grey(x, y) < 128 && !drawn_near(x, y, 1)) ++stray;
    }
  EXPECT_GT(covered, 3000);
  EXPECT_EQ(missing, 0) << "dots of the picture with no ink near them on the page";
  EXPECT_EQ(stray, 0) << "ink on the page away from the picture's dots";
  // The hollow shapes are hollow on the page.
  EXPECT_EQ(shown->Grey(220, 30), 255);
  EXPECT_EQ(shown->Grey(130, 125), 255);
}

}  // namespace
