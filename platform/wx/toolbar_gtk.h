// Toolbar sizes that wx cannot set on GTK: there a tool button takes the
// theme's size whatever the bar was told.
#pragma once

class wxToolBar;

namespace platform {

// Makes every tool button of bar (separators aside) exactly width x height
// pixels, picture centred, through the toolkit's style rules for those
// buttons. Call it once the tools are added: later ones keep the theme's
// size. False when the size is not positive or the bar has no toolkit
// widget yet.
bool SetToolButtonSize(wxToolBar* bar, int width, int height);

}  // namespace platform
