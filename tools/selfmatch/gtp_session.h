// A GTP (Go Text Protocol, version 2) front for the engine: one engine per
// process, driven through engine_command the way the game controller drives
// it, so a match tool or another Go program can play it from a pipe.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

struct GtpOptions {
  int32_t strength = 88;  // Play Level 5..100; the program's front-end Level 4
  uint32_t seed = 1;      // the engine's random generator
  int32_t workers = 0;    // forked evaluation workers; 0 evaluates in this process
  int32_t bias_board = 1; // use_biasboard: 0 plays without the joseki board and the opening book
};

// Play Level of front-end Level 1..5, as the program maps them; 0 otherwise.
int32_t gtp_front_end_strength(int32_t level);

// Starts the engine (randfile.dat must be in the current folder), answers
// commands from in until "quit" or end of input, shuts the engine down.
// Returns 0, or 1 when the engine could not start (reported on err).
int run_gtp_session(std::istream& in, std::ostream& out, std::ostream& err, const GtpOptions& options);

// One command line in words: its id (empty when it has none), the command's
// name and its arguments. False for a line without a command (blank, only a
// comment or only an id).
struct GtpCommand {
  std::string id;
  std::string name;
  std::vector<std::string> args;
};
bool gtp_read_command(const std::string& line, GtpCommand& command);

// The engine session that run_gtp_session feeds, one command at a time.
class GtpSession {
 public:
  GtpSession(std::ostream& err, const GtpOptions& options);
  ~GtpSession();  // shuts the engine down when it was started
  GtpSession(const GtpSession&) = delete;
  GtpSession& operator=(const GtpSession&) = delete;
  bool start();   // false when the engine could not start (reported on err)
  // Writes the answer to out; false after "quit".
  bool answer(const GtpCommand& command, std::ostream& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
