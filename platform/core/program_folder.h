// The folder of the running program, where its data files and pictures lie.
#pragma once

#include <string>

namespace platform {

// The folder holding the executable, with no trailing slash; empty when it
// cannot be found.
std::string ProgramFolder();

// Makes that folder the current directory, so data files open by bare
// name. False when the folder cannot be found or entered.
bool EnterProgramFolder();

}  // namespace platform
