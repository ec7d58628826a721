// Breeder feeding.
#include "Feeder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Breed.h"
#include "boards.h"
#include "Files.h"
#include "options.h"
#include "sinks.h"

// Collects the stems in games/breed whose extension fits, such as ".G19", or ".19" in version 1.
// They are sorted before the cut, since directory order is unspecified. A missing folder yields no
// names, so the result is 0.
int32_t feed_breeder() {
  // Three patterns may be learned at one move; the store holds two.
  if (BREEDER_PATTERNS < 3) alert("MIN_POSSIBLE_BREEDER_PATS too small");
  debug_printf("Feeding time..\n");
  const std::string extension =
      (file_format_version == 1 ? "." : ".G") + std::to_string(boardsize);
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("games/breed", error)) {
    const std::filesystem::path& path = entry.path();
    if (entry.is_regular_file(error) && path.extension() == extension) names.push_back(path.stem().string());
  }
  std::sort(names.begin(), names.end());
  if (names.size() > static_cast<size_t>(BREEDER_FEED_GAMES)) names.resize(BREEDER_FEED_GAMES);
  const std::string kept = game_file_bytes();
  int32_t fed = 0;
  for (size_t g = 0; g < names.size(); ++g) {
    debug_printf("Collecting pats from game %d\n", static_cast<int32_t>(g));
    // A game that does not load is skipped and not counted, and the store is not saved for it.
    if (!load_game_file(("breed\\" + names[g]).c_str())) continue;
    feed_breeder_game(static_cast<int32_t>(g), names[g].c_str());
    save_breedpats();  // a failed save says so itself
    ++fed;
  }
  // The version is 3 whatever file_format_version says, because that is the layout game_file_bytes
  // writes.
  load_game_bytes(kept, 3);
  debug_printf("Done!\n");
  return fed;
}
