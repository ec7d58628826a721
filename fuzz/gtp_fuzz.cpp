// GTP command lines through the GTP player's reader and one engine session
// (kept across inputs, as a match keeps it across games). Each input starts
// with a cleared board; its lines are read and answered in order. Commands
// that run a search are read but not answered: they cost seconds, not
// reading, and the engine's search has its own tests.
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "tools/selfmatch/gtp_session.h"

namespace {
// Answers are read by no one.
struct null_buffer : std::streambuf {
  int overflow(int c) override { return c; }
};
null_buffer nothing;
std::ostream sink(&nothing);

bool searches(const std::string& name) {
  return name == "genmove" || name == "velmora-evaluate" || name == "velmora-groups" || name == "velmora-prepare";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GtpSession* session = [] {
    GtpOptions options;
    options.strength = 5;
    auto* s = new GtpSession(sink, options);
    if (!s->start()) std::abort();  // randfile.dat beside the target
    return s;
  }();
  GtpCommand command;
  gtp_read_command("clear_board", command);
  session->answer(command, sink);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(in, line);) {
    if (!gtp_read_command(line, command) || searches(command.name)) continue;
    session->answer(command, sink);
  }
  return 0;
}
