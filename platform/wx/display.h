// Whether the toolkit can open a display here, asked before the
// application starts, so a command that needs one can say so itself in
// place of the toolkit's own failure.
#pragma once

namespace platform {

// Asked of the toolkit in a child process: this one's toolkit is left
// unstarted for the application's own start.
bool DisplayCanOpen();

}  // namespace platform
