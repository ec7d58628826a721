// How the one document template answers "is this file yours?": every file
// is, natively when its extension is the program's own.
#pragma once

#include <string_view>

enum class DocTypeMatch { yesAttemptNative, yesAttemptForeign };

// The text after the path's last '.' against the filter extension (".vlm"),
// ignoring case; an empty filter extension matches nothing natively.
DocTypeMatch MatchDocType(std::string_view path, std::string_view filter_ext);
