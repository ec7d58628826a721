// libFuzzer targets for the console's small text files, one target per
// file (FUZZ_FILE_NAME): any bytes, written under that name in a folder of
// the target's own, go to the function that reads it, and what it keeps
// afterwards is checked against the file's rules.
//   "who.dat"       the player's names and switches (read at start-up)
//   "prevgame.dat"  the last game loaded (key 7 with an empty answer)
//   "lastgame.dat"  the counter of numbered game names
//   "comment.lst"   the comment list an entry is appended to
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/control/M_go.h"
#include "engine/position/Play.h"
#include "engine/boards.h"
#include "engine/console/Files.h"
#include "engine/position/mrtsrch.h"
#include "engine/ground/options.h"

namespace {
constexpr const char* kName = FUZZ_FILE_NAME;

bool set_up() {
  // randfile.dat is read beside the target before the folder changes.
  if (load_randfile() != 1) std::abort();
  boardsize = 9;
  reinit_boardsize();
  char dir[] = "/tmp/console_text_fuzz_XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
  return true;
}

std::string slurp(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void text_field(const char* field, size_t size) {
  if (std::memchr(field, 0, size) == nullptr) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = set_up();
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(kName, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) std::abort();
  }
  if (std::strcmp(kName, "who.dat") == 0) {
    if (read_who_dat() != 1) std::abort();
    text_field(who_name, sizeof who_name);
    text_field(who_grade, sizeof who_grade);
    text_field(who_pc, sizeof who_pc);
  } else if (std::strcmp(kName, "prevgame.dat") == 0) {
    game_file_name_fixed = 0;
    load_game();  // no console line: the previous name is taken
    // The name written back is the first 28 characters of the old one.
    const std::string back = slurp("prevgame.dat");
    if (back.empty() || back.back() != '\n' || back.size() > 29) std::abort();
  } else if (std::strcmp(kName, "lastgame.dat") == 0) {
    std::snprintf(who_pc, sizeof who_pc, "%s", "M PC");
    next_game_name();
    const std::string back = slurp("lastgame.dat");
    char want[16];
    long counter = 0;
    if (back.size() != 8 || std::sscanf(back.c_str() + 2, "%6ld", &counter) != 1 || counter < 1 || counter > 999999)
      std::abort();
    std::snprintf(want, sizeof want, "M_%06ld", counter);
    if (back != want) std::abort();
    std::snprintf(want, sizeof want, "%06ld", counter);
    if (!std::strstr(game_file_name, want)) std::abort();
  } else {
    std::snprintf(game_file_name, sizeof game_file_name, "GAMES\\fuzz.go");
    std::snprintf(comment_list_file, sizeof comment_list_file, "%s", kName);
    const int32_t added = append_comment_list_entry("a comment\nof two lines");
    const std::string back = slurp(kName);
    // An entry is added after the list as it was; a refused list is left alone.
    if (added ? back.compare(0, bytes.size(), bytes) != 0 || back.size() <= bytes.size() : back != bytes)
      std::abort();
  }
  return 0;
}
