/*
 * Sorts a path into native or foreign by comparing its last extension, dot included, with the
 * filter's; no path is refused outright.
 */
#include "app/core/DocTemplate.h"

#include <cctype>

DocTypeMatch MatchDocType(std::string_view path, std::string_view filter_ext) {
  if (filter_ext.empty()) return DocTypeMatch::yesAttemptForeign;
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return DocTypeMatch::yesAttemptForeign;
  const std::string_view ext = path.substr(dot);
  // Equal lengths let the loop below index both strings with one counter.
  if (ext.size() != filter_ext.size()) return DocTypeMatch::yesAttemptForeign;
  for (size_t i = 0; i < ext.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(ext[i])) != std::tolower(static_cast<unsigned char>(filter_ext[i])))
      return DocTypeMatch::yesAttemptForeign;
  return DocTypeMatch::yesAttemptNative;
}
