// velmora_gtp: the engine as a GTP program on standard input and output.
//   velmora_gtp [--level 1..5 | --play-level 5..100] [--seed N] [--workers N|auto] [--bias-board 0|1]
// Alerts of the engine go to standard error; standard output carries GTP only.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/choice/Prepare.h"
#include "tools/selfmatch/gtp_session.h"

namespace {

int usage() {
  std::cerr << "usage: velmora_gtp [--level 1..5 | --play-level 5..100] [--seed N] [--workers N|auto] [--bias-board 0|1]\n";
  return 2;
}

bool number(const char* text, long lo, long hi, long& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < lo || v > hi) return false;
  value = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  GtpOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long v = 0;
    if (i + 1 >= argc) return usage();
    const char* next = argv[++i];
    if (a == "--level" && number(next, 1, 5, v)) {
      options.strength = gtp_front_end_strength(static_cast<int32_t>(v));
    } else if (a == "--play-level" && number(next, 5, 100, v)) {
      options.strength = static_cast<int32_t>(v);
    } else if (a == "--seed" && number(next, 0, 0xFFFFFFFFL, v)) {
      options.seed = static_cast<uint32_t>(v);
    } else if (a == "--workers" && std::strcmp(next, "auto") == 0) {
      options.workers = default_evaluation_workers();
    } else if (a == "--workers" && number(next, 0, 8, v)) {
      options.workers = static_cast<int32_t>(v);
    } else if (a == "--bias-board" && number(next, 0, 1, v)) {
      options.bias_board = static_cast<int32_t>(v);
    } else {
      return usage();
    }
  }
  // The engine opens its data files by bare name in the program's folder.
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || ::chdir(exe.parent_path().c_str()) != 0) {
    std::cerr << "velmora_gtp: cannot enter the program's folder\n";
    return 1;
  }
  return run_gtp_session(std::cin, std::cout, std::cerr, options);
}
