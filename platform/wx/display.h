// Whether the toolkit can open a display here, asked before the
// application starts, so a command that needs one can say so itself in
// place of the toolkit's own failure.
#pragma once

namespace platform {

// Starts the toolkit when it can: the application's own start then finds
// it started.
bool DisplayCanOpen();

}  // namespace platform
