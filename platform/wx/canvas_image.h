// Turning 8-bit pictures into wxWidgets images through their colour table.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>

#include "platform/core/canvas8.h"

namespace platform {

// The part of picture inside rect (clipped to the picture) as a 24-bit
// image. With keyed set, pixels of the transparent index become the image's
// mask, so they are not drawn.
wxImage CanvasToImage(const Canvas8& picture, const PixelRect& rect, bool keyed = false);
wxImage CanvasToImage(const Canvas8& picture, bool keyed = false);

// Reads one of the program's 8-bit bitmap files (by bare name in the
// program's folder); an empty image, with error set, when it cannot.
wxImage LoadBitmapImage(const std::string& file_name, bool keyed, std::string* error = nullptr);

}  // namespace platform
