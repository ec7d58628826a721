// velmora-gmp: one game of the engine against another program over a
// serial line with the Go Modem Protocol, then the exit status of the game
// (0 after two passes, 1 on a lost link, a peer that left or a refusal, 2 on
// bad arguments).
//
//   velmora-gmp --device /dev/ttyS0 [--port 0|1] [--rate 9600] [--colour black|white]
//               [--size 9|13|19] [--level 0..100] [--log FILE] [--newgame y|n]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/console/termios_port.h"
#include "engine/control/M_go.h"
#include "engine/boards.h"
#include "engine/console/Gmp.h"
#include "engine/position/mrtsrch.h"
#include "engine/ground/options.h"
#include "engine/ground/sinks.h"

namespace {
int usage() {
  std::fprintf(stderr,
               "usage: velmora-gmp --device PATH [--port 0|1] [--rate BAUD] [--colour black|white]\n"
               "                   [--size 9|13|19] [--level 0..100] [--log FILE] [--newgame y|n]\n");
  return 2;
}
int32_t newgame_answer = 'y';
void print_alert(const char* text) { std::fprintf(stderr, "%s\n", text); }
}  // namespace

int main(int argc, char** argv) {
  std::string device, colour = "white", log_name;
  int port = 0, rate = 9600, size = 19, level = 30;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    const char* v = argv[++i];
    if (a == "--device") device = v;
    else if (a == "--port") port = std::atoi(v);
    else if (a == "--rate") rate = std::atoi(v);
    else if (a == "--colour" || a == "--color") colour = v;
    else if (a == "--size") size = std::atoi(v);
    else if (a == "--level") level = std::atoi(v);
    else if (a == "--log") log_name = v;
    else if (a == "--newgame") newgame_answer = v[0];
    else return usage();
  }
  if (device.empty() || (colour != "black" && colour != "white") || (size != 9 && size != 13 && size != 19) ||
      level < 0 || level > 100)
    return usage();
  alert_listener = print_alert;
  // The data files are opened by bare name in the program's own folder.
  device = std::filesystem::absolute(device).string();
  if (!log_name.empty()) log_name = std::filesystem::absolute(log_name).string();
  std::error_code error;
  std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe", error).parent_path(), error);
  if (load_randfile() != 1) {
    std::fprintf(stderr, "randfile.dat must sit beside the program\n");
    return 1;
  }
  boardsize = size;
  reinit_boardsize();
  play_level = level;
  set_maxmovestotry();
  key_source = [] { return newgame_answer; };
  FILE* log = nullptr;
  if (!log_name.empty() && !(log = std::fopen(log_name.c_str(), "w"))) {
    std::fprintf(stderr, "cannot write %s\n", log_name.c_str());
    return 1;
  }
  gmp_log = log;
  platform::set_serial_device(port == 0 ? "COM1" : "COM2", device);
  comms_port = termios_comms_port();
  gmp_we_play_black = colour == "black";
  gmp_we_play_white = colour == "white";
  if (!select_comms_port(port, rate)) return 1;
  const int32_t result = gmp_game_loop();
  close_comms_port();
  if (log) std::fclose(log);
  return result;
}
