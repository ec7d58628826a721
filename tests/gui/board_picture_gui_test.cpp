// A board with stones composed through CBoardGraphics into the canvas
// window, shown on the display and read back from it.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "app/core/BoardGraphics.h"
#include "app/core/DibBitmap.h"
#include "platform/wx/canvas_window.h"
#include "res/resource.h"
#include "tests/support/screen_capture.h"
#include "tests/support/wait_until.h"

namespace {

int32_t Nine() { return 9; }

struct Stone {
  uint32_t point;
  int colour;
};

// What the board view composes on a paint: backdrop tiles, the board
// stretched to its rectangle, and the stones keyed on at their points.
void Compose(CBoardGraphics& g, Canvas8& canvas, int32_t width, int32_t height, const std::vector<Stone>& stones) {
  CDibBitmap table, backdrop;
  table.LoadFromResource(IDB_COLOUR_TABLE);
  backdrop.LoadFromResource(IDB_BACKDROP);
  canvas.resize(width, height);
  canvas.colours() = table.Picture().colours();
  for (int i = 160; i < 192; ++i) canvas.colours()[i] = backdrop.Picture().colours()[i];
  const Canvas8& tile = backdrop.Picture();
  for (int32_t y = 0; y < height; y += tile.height())
    for (int32_t x = 0; x < width; x += tile.width())
      stretch_copy(canvas, tile, {0, 0, tile.width(), tile.height()}, {x, y, x + tile.width(), y + tile.height()});
  g.SetCellSize(std::min(width, height - 17));
  g.PlaceBoard({0, 0, width, height});
  const Canvas8& board = g.BoardBitmapForFrameWidth(800).Picture();
  stretch_copy(canvas, board, {0, 0, board.width(), board.height()}, g.BoardRect());
  g.UpdateStoneSize();
  g.LoadStoneSize(g.StoneSizeIndex());
  for (const Stone& s : stones) {
    const Canvas8& bmp = g.Stone(s.colour, g.StoneSizeIndex()).Picture();
    const PixelPoint o = g.PointToPixel(s.point);
    keyed_copy(canvas, bmp, {0, 0, bmp.width(), bmp.height()}, {o.x, o.y, o.x + bmp.width(), o.y + bmp.height()});
  }
}

TEST(BoardPicture, StonesShowAtTheirPointsAndGreenNever) {
  CBoardGraphics::SetBoardSizeSource(&Nine);
  CBoardGraphics g;
  g.LoadBitmaps();
  const uint32_t black = 3u << 16 | 3u, white = 7u << 16 | 5u, empty = 5u << 16 | 5u;
  const int32_t w = 420, h = 440;

  auto* frame = new wxFrame(nullptr, wxID_ANY, "board", wxPoint(40, 40), wxDefaultSize);
  auto* view = new platform::CanvasWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(w, h));
  frame->SetClientSize(w, h);
  int composed = 0;
  view->SetComposeHook([&](int width, int height) {
    Compose(g, view->Picture(), width, height, {{black, 1}, {white, 2}});
    ++composed;
  });
  frame->Show();
  // Read back once what the screen shows is what was composed.
  wxImage got;
  Canvas8 want;
  auto differing = [&] {
    int differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const PaletteEntry c = want.colour_at(x, y);
        differ += c.r != got.GetRed(x, y) || c.g != got.GetGreen(x, y) || c.b != got.GetBlue(x, y);
      }
    return differ;
  };
  int differ = -1;  // -1 until a whole picture was read back
  const bool shown = test_support::WaitUntil([&] {
    if (composed == 0) return false;
    got = test_support::CaptureWindow(view);
    want = view->Picture();
    if (!got.IsOk() || want.width() != w || got.GetWidth() < w || got.GetHeight() < h) return false;
    differ = differing();
    return differ < w * h / 100;
  });
  // The frame dies at a later idle; its paints must not reach this test's locals.
  view->SetComposeHook(nullptr);
  frame->Destroy();
  CBoardGraphics::SetBoardSizeSource(nullptr);
  EXPECT_TRUE(test_support::WaitUntil([] { return wxTopLevelWindows.IsEmpty(); }));
  ASSERT_GT(composed, 0);
  ASSERT_TRUE(shown) << "the composed board never reached the screen (" << differ << " pixels differ)";

  const int d = StoneSizeAt(g.StoneSizeIndex()).discDiameter;
  auto centre = [&](uint32_t p) {
    const PixelPoint o = g.PointToPixel(p);
    return wxPoint(o.x + d / 2, o.y + d / 2);
  };
  auto lum = [&](wxPoint p) { return got.GetRed(p.x, p.y) + got.GetGreen(p.x, p.y) + got.GetBlue(p.x, p.y); };
  EXPECT_LT(lum(centre(black)), 3 * 90);
  EXPECT_GT(lum(centre(white)), 3 * 170);
  // An empty point shows wood: warm, red well above blue.
  const wxPoint e = centre(empty);
  EXPECT_GT(got.GetRed(e.x, e.y), got.GetBlue(e.x, e.y) + 40);
  // The stone pictures' transparent green never reaches the screen.
  int green = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) green += got.GetRed(x, y) < 40 && got.GetGreen(x, y) > 215 && got.GetBlue(x, y) < 40;
  EXPECT_EQ(green, 0);
}

}  // namespace
