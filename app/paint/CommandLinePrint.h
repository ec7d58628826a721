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

// Whether the arguments end in a "-p" with no name after it: a print to
// the printer, which needs the desktop and so a display.
bool IsPrinterCommandLine(const std::vector<std::string>& args);

// What such a print says where no display can be opened, on one line.
inline constexpr char kPrinterNeedsDisplay[] =
    "-p needs an output file (-p FILE.ps), or a printer and a display to print on.";

inline constexpr char kPrintFailed[] = "The board could not be printed.";

// What a print whose page was not written says on standard error, as a
// save that fails says it: "NAME could not be written." and the system's
// reason on the next line, or kPrintFailed when no reason is known.
void SayPageNotWritten(const std::string& name, const std::string& reason);

// Prints as the arguments say: "-p FILE" names the page, the first other
// argument the game (none: an empty board). Names are the caller's,
// relative to the folder the program was started in. Nothing is asked:
// what reading the game has to say goes to standard error, one line each.
// 0 when the page was written; 1 when the game could not be read (no page
// is written then) or the page not written: "FILE could not be written."
// and the reason on the next line, FILE as the arguments name it.
int PrintFromCommandLine(const std::vector<std::string>& args, EngineSeam& engine = RealEngine());
