/*
 * Builds mouse cursors from keyed 8-bit pictures and wraps the toolkit's counted busy cursor.
 */
#include "platform/wx/cursor.h"

#include <wx/utils.h>

#include "platform/core/bmp8.h"
#include "platform/wx/canvas_image.h"

namespace platform {

wxCursor LoadPictureCursor(uint32_t id) {
  wxImage image = LoadBitmapImage(cursor_file_name(id), true);
  if (!image.IsOk()) return wxCursor(wxCURSOR_ARROW);
  if (!image.HasMask()) image.SetMaskColour(0, 255, 0);
  // The hot spot scales with the picture: one twice kCursorSize wide has it twice as far in.
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, kCursorHotSpot * image.GetWidth() / kCursorSize);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, kCursorHotSpot * image.GetHeight() / kCursorSize);
  return wxCursor(image);
}

void BeginWaitCursor() { wxBeginBusyCursor(); }

void EndWaitCursor() {
  // An end without a begin is an error to wx, so a surplus call does nothing.
  if (wxIsBusy()) wxEndBusyCursor();
}

bool IsWaitCursorShown() { return wxIsBusy(); }

}  // namespace platform
