// "velmora [GAME] -p OUT.ps": the board of a saved game printed into a
// PostScript file, as the desktop's print action of the file type does,
// with no toolkit, no window and so no display. It starts as the desktop
// program does (the program's folder, the settings, the document with its
// engine, the file, the board pictures, the display settings), prints the
// page and ends; the file goes on the recent-file list as an opened one.
#pragma once

#include <string>
#include <vector>

#include "app/core/engine_seam.h"

// Whether the arguments (the program name left out) ask for a print: a
// "-p" with a name after it.
bool IsPrintCommandLine(const std::vector<std::string>& args);

// Prints as the arguments say: "-p FILE" names the page, the first other
// argument the game (none: an empty board). Names are the caller's,
// relative to the folder the program was started in. Nothing is asked:
// what reading the game has to say goes to standard error, one line each.
// 0 when the page was written; 1 when the game could not be read (no page
// is written then) or the page not written, with its line.
int PrintFromCommandLine(const std::vector<std::string>& args, EngineSeam& engine = RealEngine());
