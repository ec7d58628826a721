// A board with stones composed through CBoardGraphics, shown in a real
// window and read back from the screen.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>


#include "BoardGraphics.h"
#include "DibBitmap.h"
#include "app.h"
#include "resource.h"

namespace {

int32_t Nine() { return 9; }

struct Stone {
  uint32_t point;
  int colour;
};

// The picture the view composes: backdrop tiles, the board stretched to its
// rectangle, and the stones keyed on at their points.
void Compose(CBoardGraphics& g, CDibCanvas& canvas, int32_t width, int32_t height, const std::vector<Stone>& stones) {
  CDibBitmap table, backdrop;
  table.LoadFromResource(IDB_COLOUR_TABLE);
  backdrop.LoadFromResource(IDB_BACKDROP);
  canvas.CopyColourTable(table);
  canvas.CopyColourEntries(backdrop, 160, 160, 32);
  canvas.Resize(width, height);
  for (int32_t y = 0; y < height; y += backdrop.Height())
    for (int32_t x = 0; x < width; x += backdrop.Width())
      canvas.StretchCopy(backdrop, {0, 0, backdrop.Width(), backdrop.Height()},
                         {x, y, x + backdrop.Width(), y + backdrop.Height()});
  g.SetCellSize(std::min(width, height - 17));
  g.PlaceBoard({0, 0, width, height});
  CDibBitmap& board = g.BoardBitmapForFrameWidth(800);
  canvas.StretchCopy(board, {0, 0, board.Width(), board.Height()}, g.BoardRect());
  g.UpdateStoneSize();
  g.LoadStoneSize(g.StoneSizeIndex());
  for (const Stone& s : stones) {
    CDibBitmap& bmp = g.Stone(s.colour, g.StoneSizeIndex());
    const PixelPoint o = g.PointToPixel(s.point);
    canvas.KeyedCopy(bmp, {0, 0, bmp.Width(), bmp.Height()}, {o.x, o.y, o.x + bmp.Width(), o.y + bmp.Height()},
                     TRANSPARENT_INDEX, 0, 0);
  }
}

wxImage ToImage(const Canvas8& c) {
  wxImage img(c.width(), c.height());
  for (int32_t y = 0; y < c.height(); ++y)
    for (int32_t x = 0; x < c.width(); ++x) {
      const PaletteEntry e = c.colour_at(x, y);
      img.SetRGB(x, y, e.r, e.g, e.b);
    }
  return img;
}

// The screen's pixels in a rectangle (the toolkit cannot read a window
// back on GTK 3, so ask the X server).
wxImage GrabScreen(int x, int y, int w, int h) {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return wxImage();
  XImage* xi = XGetImage(dpy, DefaultRootWindow(dpy), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  wxImage img;
  if (xi) {
    img.Create(w, h);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const unsigned long p = XGetPixel(xi, i, j);
        img.SetRGB(i, j, (p >> 16) & 255, (p >> 8) & 255, p & 255);
      }
    XDestroyImage(xi);
  }
  XCloseDisplay(dpy);
  return img;
}

TEST(BoardPicture, StonesShowAtTheirPointsAndGreenNever) {
  CBoardGraphics::SetBoardSizeSource(&Nine);
  CBoardGraphics g;
  g.LoadBitmaps();
  const uint32_t black = 3u << 16 | 3u, white = 7u << 16 | 5u, empty = 5u << 16 | 5u;
  CDibCanvas canvas(100, 100);
  canvas.CreateBlank();
  const int32_t w = 420, h = 440;
  Compose(g, canvas, w, h, {{black, 1}, {white, 2}});

  const wxBitmap shown(ToImage(canvas.Picture()));
  auto* frame = new wxFrame(nullptr, wxID_ANY, "board", wxPoint(40, 40), wxDefaultSize);
  frame->SetClientSize(w, h);
  bool painted = false;
  frame->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(frame);
    dc.DrawBitmap(shown, 0, 0);
    painted = true;
  });
  frame->Show();
  // Let the run loop show and paint the window, then read it back from the
  // X server's screen.
  wxImage got;
  wxTimer grab;
  int ticks = 0, since_paint = 0;
  grab.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    since_paint = painted ? since_paint + 1 : 0;
    if (since_paint >= 3 || ++ticks > 100) {  // settled a while after the first paint, or give up
      const wxPoint at = frame->ClientToScreen(wxPoint(0, 0));
      got = GrabScreen(at.x, at.y, w, h);
      grab.Stop();
      platform::App::Get()->Quit(0);
    }
  });
  grab.Start(100);
  platform::App::Get()->RunLoop();
  frame->Destroy();
  CBoardGraphics::SetBoardSizeSource(nullptr);
  ASSERT_TRUE(got.IsOk());

  const int d = StoneSizeAt(g.StoneSizeIndex()).discDiameter;
  auto centre = [&](uint32_t p) {
    const PixelPoint o = g.PointToPixel(p);
    return wxPoint(o.x + d / 2, o.y + d / 2);
  };
  auto lum = [&](wxPoint p) { return got.GetRed(p.x, p.y) + got.GetGreen(p.x, p.y) + got.GetBlue(p.x, p.y); };
  EXPECT_LT(lum(centre(black)), 3 * 90);
  EXPECT_GT(lum(centre(white)), 3 * 170);
  // An empty point shows wood: warm, red above blue.
  const wxPoint e = centre(empty);
  EXPECT_GT(got.GetRed(e.x, e.y), got.GetBlue(e.x, e.y) + 40);
  int green = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) green += got.GetRed(x, y) < 40 && got.GetGreen(x, y) > 215 && got.GetBlue(x, y) < 40;
  EXPECT_EQ(green, 0);
  // What the screen shows is what was composed.
  int differ = 0;
  const wxImage want = shown.ConvertToImage();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      differ += want.GetRed(x, y) != got.GetRed(x, y) || want.GetGreen(x, y) != got.GetGreen(x, y) ||
                want.GetBlue(x, y) != got.GetBlue(x, y);
  EXPECT_LT(differ, w * h / 100);
}

}  // namespace
