/*
 * Paints an 8-bit picture held in memory, composing it first unless the damage lies wholly in
 * parts that ShowPart() announced. ShowPart() records its rectangle in partial_ and forces a
 * paint; OnPaint() reads that region to decide about composing, then empties it. The owner must
 * therefore have changed the picture before it calls ShowPart().
 */
#include "platform/wx/canvas_window.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include "platform/wx/canvas_image.h"

namespace platform {

CanvasWindow::CanvasWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CanvasWindow::OnPaint, this);
}

void CanvasWindow::DrawPicture(wxDC& dc, const Canvas8& picture, const PixelRect& part, int x, int y) {
  const wxImage image = CanvasToImage(picture, part);
  if (!image.IsOk()) return;
  // The image starts at the clipped corner, so the drawing point moves by what was cut off: a part
  // with left -5 drawn at x 10 lands at 15.
  dc.DrawBitmap(wxBitmap(image), x + std::max(part.left, 0) - part.left, y + std::max(part.top, 0) - part.top);
}

void CanvasWindow::ShowPart(const PixelRect& part) {
  if (part.width() <= 0 || part.height() <= 0) return;
  const wxRect rect(part.left, part.top, part.width(), part.height());
  partial_.Union(rect);
  RefreshRect(rect, false);
  Update();
}

void CanvasWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize size = GetClientSize();
  // A paint of nothing but parts already in the picture skips the compose.
  wxRegion outside = GetUpdateRegion();
  outside.Subtract(partial_);
  partial_.Clear();
  if (compose_ && !outside.IsEmpty()) compose_(size.GetWidth(), size.GetHeight());
  // Only the damaged rectangles are converted and drawn.
  for (wxRegionIterator it(GetUpdateRegion()); it; ++it) {
    const wxRect r = it.GetRect();
    DrawPicture(dc, picture_, PixelRect{r.x, r.y, r.x + r.width, r.y + r.height}, r.x, r.y);
    // Beyond the picture: the background colour.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    // GetRight() is the last column inside, hence the + 1 below: damage at x 90, 20 wide, over a
    // picture 100 wide ends at 109 and fills 10 columns from 100.
    if (r.GetRight() >= picture_.width())
      dc.DrawRectangle(std::max(r.x, picture_.width()), r.y, r.GetRight() + 1 - std::max(r.x, picture_.width()),
                       r.height);
    if (r.GetBottom() >= picture_.height())
      dc.DrawRectangle(r.x, std::max(r.y, picture_.height()), r.width,
                       r.GetBottom() + 1 - std::max(r.y, picture_.height()));
  }
}

}  // namespace platform
