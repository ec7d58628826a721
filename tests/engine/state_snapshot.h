// A copy of the engine's position state and a comparison that names every
// part that differs. Other units add their own state to it.
//
// differences() compares the position by default; the evaluation tables of
// the group unit are compared only when asked for (parts), since tests of
// the evaluation stages write them on purpose.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "engine/boards.h"
#include "engine/ground/evalboards.h"
#include "engine/evaluation/tacl.h"

struct state_snapshot {
  enum part : int {
    POSITION = 1,       // board, armies, stacks, hash, influence
    GROUPS = 2,         // GCBD and the group tables
    NETWORK = 4,        // group_network
    CONNECTIONS = 8,    // tacl_list with its strengths and alliances
    GROUP_SAFETY = 16,  // go-first/go-second safeties and eye totals per group
    SPREAD = 32,        // WFS, WFSX, WFG, WFGX
    ALL = 63,
  };
  uint8_t bd[BOARD_CELLS];
  int32_t armyat[BOARD_CELLS], asizei[BOARD_CELLS], alibsi[BOARD_CELLS], endi[BOARD_CELLS],
      nextm[BOARD_CELLS];
  int32_t bibd[BOARD_CELLS], wibd[BOARD_CELLS];
  std::vector<int32_t> captures;  // capture_stack[0..capture_top)
  std::vector<int32_t> hashes, points, colours;  // stacks 1..absdepth
  int32_t prisoners_[3];
  int32_t hash, depth, ctop;
  uint8_t gcbd[BOARD_CELLS];
  std::vector<int32_t> group_counts;   // ngroups, black_group_count
  std::vector<int32_t> group_tables;   // first, last, army count per group, then the elements
  std::vector<uint8_t> network;        // group_network[0..group_network_length]
  std::vector<int32_t> connections;    // list, strength, alliance for indices 0..tacl_length
  std::vector<int32_t> group_safety;   // go1st, go2nd, eye total per group 1..ngroups
  uint8_t wfs[BOARD_CELLS], wfsx[BOARD_CELLS], wfg[BOARD_CELLS], wfgx[BOARD_CELLS];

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
    std::memcpy(s.gcbd, GCBD, sizeof GCBD);
    s.group_counts = {ngroups, black_group_count};
    const int32_t groups = ngroups >= 0 && ngroups <= MAX_GROUPS ? ngroups : 0;
    for (int32_t g = 1; g <= groups; ++g)
      s.group_tables.insert(s.group_tables.end(), {group_first[g], group_last[g], group_army_count[g]});
    if (groups > 0 && group_last[groups] > 0 && group_last[groups] < BOARD_CELLS)
      s.group_tables.insert(s.group_tables.end(), group_elements + 1, group_elements + group_last[groups] + 1);
    if (group_network_length >= 0 && group_network_length < GROUP_NETWORK_SIZE)
      s.network.assign(group_network, group_network + group_network_length + 1);
    if (tacl_length >= 0 && tacl_length < TACL_SIZE)
      for (int32_t k = 0; k <= tacl_length; ++k)
        s.connections.insert(s.connections.end(), {tacl_list[k], tacl_strength[k], tacl_alliance[k]});
    for (int32_t g = 1; g <= groups; ++g)
      s.group_safety.insert(s.group_safety.end(),
                            {group_go1st_safety[g], group_go2nd_safety[g], group_eye_total[g]});
    std::memcpy(s.wfs, WFS, sizeof WFS);
    std::memcpy(s.wfsx, WFSX, sizeof WFSX);
    std::memcpy(s.wfg, WFG, sizeof WFG);
    std::memcpy(s.wfgx, WFGX, sizeof WFGX);
    return s;
  }

  // Empty when equal, else one line per differing part.
  std::string differences(const state_snapshot& o, int parts = POSITION) const {
    std::string out;
    auto board = [&](const char* name, const auto* a, const auto* b) {
      for (int p = 0; p < BOARD_CELLS; ++p)
        if (a[p] != b[p]) {
          out += std::string(name) + "[" + std::to_string(p) + "] " + std::to_string(a[p]) + " != " +
                 std::to_string(b[p]) + "\n";
          return;
        }
    };
    if (parts & GROUPS) {
      board("GCBD", gcbd, o.gcbd);
      if (group_counts != o.group_counts) out += "ngroups/black_group_count\n";
      if (group_tables != o.group_tables) out += "group tables\n";
    }
    if ((parts & NETWORK) && network != o.network) out += "group_network\n";
    if ((parts & CONNECTIONS) && connections != o.connections) out += "tacl_list\n";
    if ((parts & GROUP_SAFETY) && group_safety != o.group_safety) out += "group safeties\n";
    if (parts & SPREAD) {
      board("WFS", wfs, o.wfs);
      board("WFSX", wfsx, o.wfsx);
      board("WFG", wfg, o.wfg);
      board("WFGX", wfgx, o.wfgx);
    }
    if (!(parts & POSITION)) return out;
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
