// A GTP (Go Text Protocol, version 2) front for the engine: one engine per
// process, driven through engine_command the way the game controller drives
// it, so a match tool or another Go program can play it from a pipe.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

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
