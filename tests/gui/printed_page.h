// The page a print shows, written as an image file to look at: the board
// view's printed page at 300 dots per inch on the set-up paper.
#pragma once
#include <wx/image.h>

#include <string>

#include "app/ui/ZentarApp.h"
#include "app/ui/ZentarView.h"
#include "platform/wx/canvas_image.h"

inline bool SavePrintedPage(const CZentarApp& app, CZentarView& view, const std::string& file) {
  constexpr int kDpi = 300;
  int32_t width = 0, height = 0;
  app.PrintPageSize(kDpi, width, height);
  Canvas8 page;
  page.resize(width, height);
  view.PrintPage(page, kDpi, kDpi, "19 December 2026");
  static const bool handlers = (wxInitAllImageHandlers(), true);  // once: a second time only warns
  (void)handlers;
  const wxImage image = platform::CanvasToImage(page, PixelRect{0, 0, page.width(), page.height()});
  return image.IsOk() && image.SaveFile(wxString::FromUTF8(file));
}
