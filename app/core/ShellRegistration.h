// The program's file types made known to the desktop: a desktop entry that
// opens a file given to it, and the MIME types of the saved games, under
// $XDG_DATA_HOME (or ~/.local/share). Files are written only when their
// contents change.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The data folder the desktop reads entries from; nothing when neither
// $XDG_DATA_HOME nor $HOME is set.
std::optional<std::filesystem::path> DesktopDataFolder();

// The program's own type (".vlm", "VelmoraGo.Document", "Velmora Go Save")
// and the desktop entry that opens it with the program at program_path.
bool RegisterDocumentType(const std::string& program_path);
// ".sgf" as "SGF.Document", "SGF Document", opened by the same program.
bool RegisterSgfFileType(const std::string& program_path);
