// A copy of the engine's position state and a comparison that names every
// part that differs. Other units add their own state to it.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "boards.h"
#include "evalboards.h"

struct state_snapshot {
  uint8_t bd[BOARD_CELLS];
  int32_t armyat[BOARD_CELLS], asizei[BOARD_CELLS], alibsi[BOARD_CELLS], endi[BOARD_CELLS],
      nextm[BOARD_CELLS];
  int32_t bibd[BOARD_CELLS], wibd[BOARD_CELLS];
  std::vector<int32_t> captures;  // capture_stack[0..capture_top)
  std::vector<int32_t> hashes, points, colours;  // stacks 1..absdepth
  int32_t prisoners_[3];
  int32_t hash, depth, ctop;

  static state_snapshot take() {
    state_snapshot s;
    std::memcpy(s.bd, BD, sizeof BD);
    std::memcpy(s.armyat, ARMYAT, sizeof ARMYAT);
    std::memcpy(s.asizei, ASIZEI, sizeof ASIZEI);
    std::memcpy(s.alibsi, ALIBSI, sizeof ALIBSI);
    std::memcpy(s.endi, ENDI, sizeof ENDI);
    std::memcpy(s.nextm, NEXTM, sizeof NEXTM);
    std::memcpy(s.bibd, BIBD, sizeof BIBD);
    std::memcpy(s.wibd, WIBD, sizeof WIBD);
    s.captures.assign(capture_stack, capture_stack + capture_top);
    s.hashes.assign(move_hash_stack + 1, move_hash_stack + 1 + absdepth);
    s.points.assign(move_point_stack + 1, move_point_stack + 1 + absdepth);
    s.colours.assign(move_colour_stack + 1, move_colour_stack + 1 + absdepth);
    std::memcpy(s.prisoners_, prisoners, sizeof prisoners);
    s.hash = hashcode;
    s.depth = absdepth;
    s.ctop = capture_top;
    return s;
  }

  // Empty when equal, else one line per differing part.
  std::string differences(const state_snapshot& o) const {
    std::string out;
    auto board = [&](const char* name, const auto* a, const auto* b) {
      for (int p = 0; p < BOARD_CELLS; ++p)
        if (a[p] != b[p]) {
          out += std::string(name) + "[" + std::to_string(p) + "] " + std::to_string(a[p]) + " != " +
                 std::to_string(b[p]) + "\n";
          return;
        }
    };
    board("BD", bd, o.bd);
    board("ARMYAT", armyat, o.armyat);
    board("ASIZEI", asizei, o.asizei);
    board("ALIBSI", alibsi, o.alibsi);
    board("ENDI", endi, o.endi);
    board("NEXTM", nextm, o.nextm);
    board("BIBD", bibd, o.bibd);
    board("WIBD", wibd, o.wibd);
    if (captures != o.captures) out += "capture_stack\n";
    if (hashes != o.hashes) out += "move_hash_stack\n";
    if (points != o.points) out += "move_point_stack\n";
    if (colours != o.colours) out += "move_colour_stack\n";
    for (int c = 0; c < 3; ++c)
      if (prisoners_[c] != o.prisoners_[c]) out += "prisoners[" + std::to_string(c) + "]\n";
    if (hash != o.hash) out += "hashcode\n";
    if (depth != o.depth) out += "absdepth\n";
    if (ctop != o.ctop) out += "capture_top\n";
    return out;
  }
};
