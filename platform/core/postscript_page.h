// One page written as a PostScript file through cairo's PostScript
// surface, with no toolkit: what the caller draws covers the paper within
// the margins, as vectors (lines, shapes and text), so a viewer shows its
// thin lines at any resolution.
#pragma once

#include <functional>
#include <string>

#include "platform/text/page_surface.h"

namespace platform {

// Space left free around the picture, in millimetres.
struct PageMargins {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The paper, upright, in millimetres, with the short name the page comments
// give it ("A4").
struct PaperSheet {
  std::string name = "A4";
  double width = 210, height = 297;
  bool landscape = false;  // drawn turned a quarter on the upright paper
};

// What a page was drawn at: the area's size in dots and its resolution.
struct PagePicture {
  int width = 0, height = 0, dpi = 0;
};

// Draws the page onto a surface sized to the area within the margins in
// dots of dpi per inch (across and down), and writes it to file. The file
// is replaced whole (platform/core/replace_file.h): false when the area is
// empty or the file cannot be written (*error, when not null, then says
// "FILE could not be written: reason"), and a page that was there is left
// as it was.
using PagePainter = std::function<void(PageSurface& page, int dpi_x, int dpi_y)>;
bool WritePostScriptPage(const std::string& file, const std::string& title, const PaperSheet& paper,
                         const PageMargins& margins, int dpi, const PagePainter& painter,
                         PagePicture* drawn = nullptr, std::string* error = nullptr);

}  // namespace platform
