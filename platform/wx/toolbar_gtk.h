// Toolbar sizes that wx cannot set on GTK: there a tool button takes the
// theme's size whatever the bar was told.
#pragma once

class wxToolBar;

namespace platform {

// Makes every tool button of bar (separators aside) exactly width x height
// pixels, picture centred, through the toolkit's style rules for those
// buttons; a later call replaces the size. Call it once the tools are
// added: later ones keep the theme's size. False when the size leaves no
// room inside a button's border or the bar has no toolkit widget yet.
bool SetToolButtonSize(wxToolBar* bar, int width, int height);

}  // namespace platform
