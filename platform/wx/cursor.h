// Mouse cursors: the stone cursors from the program's cursor pictures, and
// the wait cursor shown over every window while the program is busy.
#pragma once

#include <wx/cursor.h>

#include <cstdint>

namespace platform {

// The cursor picture id (e.g. 240 black, 241 white): 32 x 32, hot spot in
// the middle, the transparent index see-through. The arrow when the
// picture is missing or damaged.
wxCursor LoadPictureCursor(uint32_t id);

// Counted, as the desktop's wait cursor is: the wait cursor stays until
// every Begin has its End.
void BeginWaitCursor();
void EndWaitCursor();
bool IsWaitCursorShown();

class WaitCursor {
 public:
  WaitCursor() { BeginWaitCursor(); }
  ~WaitCursor() { EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform
