// 8-bit pictures on the screen: shown through their colour table, parts
// shown at once, text drawn in palette colours, stone cursors.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "platform/core/draw8.h"
#include "platform/wx/app.h"
#include "platform/wx/canvas_window.h"
#include "platform/wx/cursor.h"
#include "platform/text/text8.h"
#include "tests/support/screen_capture.h"
#include "tests/support/wait_until.h"

namespace {

using namespace platform;
using test_support::CaptureWindow;
using test_support::WaitUntil;

ColourTable TestColours() {
  ColourTable colours{};
  colours[1] = {200, 0, 0};
  colours[2] = {0, 160, 0};
  colours[3] = {20, 20, 200};
  colours[5] = {255, 255, 255};
  colours[kTransparentIndex] = {0, 255, 0};
  return colours;
}

bool Near(const wxImage& image, int x, int y, PaletteEntry c) {
  return std::abs(image.GetRed(x, y) - c.r) <= 2 && std::abs(image.GetGreen(x, y) - c.g) <= 2 &&
         std::abs(image.GetBlue(x, y) - c.b) <= 2;
}

TEST(CanvasWindow, ShowsPictureThroughColourTableAndPartsAtOnce) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Canvas", wxPoint(0, 0), wxSize(300, 250));
  auto* window = new CanvasWindow(frame);
  window->SetBackgroundColour(wxColour(20, 20, 200));
  int composes = 0;
  window->SetComposeHook([&](int w, int h) {
    ++composes;
    // The picture covers the window but for a strip at the right.
    Canvas8& p = window->Picture();
    if (p.width() != w - 40 || p.height() != h) {
      p.resize(w - 40, h);
      p.colours() = TestColours();
    }
    p.fill(1);
    DrawRectangle8(p, {10, 10, 30, 30}, 5, 2);
  });
  frame->Show();
  const ColourTable colours = TestColours();
  // Shown once the box's inside reaches the screen.
  wxImage shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = CaptureWindow(window);
    return composes > 0 && shot.IsOk() && Near(shot, 20, 20, colours[2]);
  })) << "the picture never reached the screen";
  EXPECT_TRUE(Near(shot, 20, 20, colours[2]));
  EXPECT_TRUE(Near(shot, 10, 10, colours[5]));
  EXPECT_TRUE(Near(shot, 29, 20, colours[5]));
  EXPECT_TRUE(Near(shot, 30, 20, colours[1]));  // the box's right column is outside it
  EXPECT_TRUE(Near(shot, 100, 60, colours[1]));
  EXPECT_TRUE(Near(shot, shot.GetWidth() - 5, 60, colours[3]));  // beyond the picture

  // One cell changed and shown at once: no compose runs for it.
  const int before = composes;
  FillRect8(window->Picture(), {50, 50, 60, 60}, 3);
  window->ShowPart({50, 50, 60, 60});
  wxImage after;
  EXPECT_TRUE(WaitUntil([&] {
    after = CaptureWindow(window);
    return after.IsOk() && Near(after, 55, 55, colours[3]);
  })) << "the changed cell never reached the screen";
  EXPECT_EQ(composes, before);
  EXPECT_TRUE(Near(after, 45, 55, colours[1]));
  window->SetComposeHook(nullptr);  // no paint may reach this test's locals once it ends
  frame->Destroy();
  EXPECT_TRUE(WaitUntil([] { return wxTopLevelWindows.IsEmpty(); }));
}

TEST(Text8, DrawsInNearestColourInsideItsBoxOnly) {
  Canvas8 picture(80, 40);
  picture.colours() = TestColours();
  picture.colours()[0] = {0, 0, 0};
  picture.fill(1);
  const PixelRect box{20, 5, 60, 35};
  DrawText8(picture, box, "19", TextFont{-20, 700, false}, PaletteEntry{255, 255, 255},
            kTextCenter | kTextVCenter);
  int white = 0, changed_outside = 0, transparent = 0, lowest_x = 1000, highest_x = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const uint8_t v = picture.at(x, y);
      const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      if (v == kTransparentIndex) ++transparent;
      if (v != 1 && !inside) ++changed_outside;
      if (v == 5) {
        ++white;
        lowest_x = std::min(lowest_x, x);
        highest_x = std::max(highest_x, x);
      }
    }
  EXPECT_GT(white, 30);  // two bold digits
  EXPECT_EQ(changed_outside, 0);
  EXPECT_EQ(transparent, 0);
  // Centred: the ink sits about equally far from both sides of the box.
  EXPECT_LE(std::abs((lowest_x - box.left) - (box.right - 1 - highest_x)), 3);

  // Clipped to a box that hangs over the picture, right-aligned there.
  Canvas8 small(30, 20);
  small.colours() = picture.colours();
  small.fill(1);
  DrawText8(small, {-50, 0, 30, 20}, "1234567890", TextFont{-14, 400, false}, PaletteEntry{255, 255, 255},
            kTextRight | kTextBottom);
  int ink = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ink += small.at(x, y) != 1;
  EXPECT_GT(ink, 10);
  int32_t w = 0, h = 0;
  MeasureText8("1234567890", TextFont{-14, 400, false}, w, h);
  EXPECT_GT(w, 30);
  EXPECT_GT(h, 10);
}

TEST(Cursors, StoneCursorsLoadAndWaitCursorCounts) {
  EXPECT_TRUE(LoadPictureCursor(240).IsOk());
  EXPECT_TRUE(LoadPictureCursor(241).IsOk());
  EXPECT_TRUE(LoadPictureCursor(9999).IsOk());  // missing: the arrow
  EXPECT_FALSE(IsWaitCursorShown());
  {
    WaitCursor outer;
    BeginWaitCursor();
    EndWaitCursor();
    EXPECT_TRUE(IsWaitCursorShown());
  }
  EXPECT_FALSE(IsWaitCursorShown());
  EndWaitCursor();  // one End too many does no harm
  EXPECT_FALSE(IsWaitCursorShown());
}

}  // namespace
