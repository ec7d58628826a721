// Fan groups, the group network and the group connection list.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"
#include "engine/ground/evalboards.h"
#include "engine/evaluation/Fan.h"
#include "engine/choice/Genfuncs.h"
#include "engine/readers/Ladder.h"
#include "engine/position/Misc.h"
#include "tests/support/checksum.h"
#include "tests/support/random_play.h"
#include "engine/ground/sinks.h"
#include "tests/engine/state_snapshot.h"
#include "engine/evaluation/tacl.h"
#include "tests/support/alert_capture.h"

namespace {

class TaclTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    clear_fan_buffer();
    std::memset(TDDBD, 0, sizeof TDDBD);
    std::memset(DSPBD, 0, sizeof DSPBD);  // the fans read cut points left by earlier tests
  }
  alert_capture capture{true};
};

// Every stone has a group, numbers run 1..ngroups without a gap, colour-1
// groups come first, an army never spans two groups, and the group tables
// list exactly the stones GCBD gives each group.
void expect_groups_well_formed() {
  std::set<int32_t> used;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != BLACK && BD[p] != WHITE) {
      EXPECT_EQ(GCBD[p], 0) << point_name(p);
      continue;
    }
    const int32_t g = GCBD[p];
    ASSERT_GE(g, 1) << point_name(p);
    ASSERT_LE(g, ngroups) << point_name(p);
    EXPECT_EQ(BD[p] == BLACK, g <= black_group_count) << point_name(p);
    EXPECT_EQ(g, GCBD[ARMYAT[p]]) << point_name(p);
    used.insert(g);
  }
  EXPECT_EQ(static_cast<int32_t>(used.size()), ngroups);
  int32_t next = 1;
  for (int32_t g = 1; g <= ngroups; ++g) {
    EXPECT_EQ(group_first[g], next);
    std::set<int32_t> armies;
    for (int32_t k = group_first[g]; k <= group_last[g]; ++k) {
      EXPECT_EQ(GCBD[group_elements[k]], g);
      armies.insert(ARMYAT[group_elements[k]]);
    }
    EXPECT_EQ(group_army_count[g], static_cast<int32_t>(armies.size())) << "group " << g;
    next = group_last[g] + 1;
  }
}

// Partners of group g in the connection list, with their strengths.
std::vector<std::pair<int32_t, int32_t>> partners(int32_t g) {
  std::vector<std::pair<int32_t, int32_t>> out;
  const int32_t k = find_group_record(g);
  if (k < 0) return out;
  for (int32_t q = k + 1; q <= tacl_length && tacl_list[q] != -1; ++q)
    out.emplace_back(tacl_list[q], tacl_strength[q]);
  return out;
}

int32_t alliance_of(int32_t g, int32_t h) {
  const int32_t k = find_group_record(g);
  for (int32_t q = k + 1; q <= tacl_length && tacl_list[q] != -1; ++q)
    if (tacl_list[q] == h) return tacl_alliance[q];
  return 0;
}

// The list is well formed (headers in group order, -1 between records, no
// self or repeated partner, strengths 0..100) and symmetric.
void expect_connection_list_sound() {
  ASSERT_LT(tacl_length, TACL_SIZE);
  EXPECT_EQ(tacl_list[0], -1);
  EXPECT_EQ(tacl_list[tacl_length], -1);
  int32_t header = 0;
  for (int32_t k = 1; k <= tacl_length; ++k)
    if (tacl_list[k - 1] == -1 && tacl_list[k] != -1) {
      EXPECT_EQ(tacl_list[k], ++header);
    }
  EXPECT_EQ(header, ngroups);
  for (int32_t g = 1; g <= ngroups; ++g) {
    std::set<int32_t> seen;
    for (auto [h, s] : partners(g)) {
      EXPECT_NE(h, g);
      EXPECT_TRUE(seen.insert(h).second) << "group " << g << " lists " << h << " twice";
      EXPECT_GE(s, 0);
      EXPECT_LE(s, 100);
      EXPECT_EQ(g <= black_group_count, h <= black_group_count);
      bool mirrored = false;
      for (auto [back, s2] : partners(h))
        if (back == g) {
          mirrored = true;
          EXPECT_EQ(s2, s) << g << " <-> " << h;
        }
      EXPECT_TRUE(mirrored) << h << " misses " << g;
    }
  }
}

TEST_F(TaclTest, JoinNeedsMoreThan99FromTheGrowingGroup) {
  // X at A, a two-stone army at B1-B2; A sends v1 to B1 and v2 to B2.
  struct Case {
    int v1, v2;
    bool joined;
  } cases[] = {{99, 0, false}, {100, 0, true}, {50, 49, false}, {50, 50, true}, {60, 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.v1) + "+" + std::to_string(c.v2));
    fresh_board(9);
    clear_fan_buffer();
    set_position({".........", ".X.XX....", "........."});
    const int32_t a = pt(2, 2), b1 = pt(4, 2), b2 = pt(5, 2);
    link_fan(BLACK, a, b1, c.v1);
    link_fan(BLACK, a, b2, c.v2);
    make_fan_groups();
    expect_groups_well_formed();
    EXPECT_EQ(ngroups, c.joined ? 1 : 2);
    EXPECT_EQ(GCBD[a] == GCBD[b1], c.joined);
  }
}

TEST_F(TaclTest, MergePassJoinsGroupsAndKeepsNumbersConsecutive) {
  // A's fan does not reach B, so B opens its own group; B's fan reaches A
  // with 100, so the merge pass joins them and the white group moves down.
  set_position({".........", ".X.X.....", ".........", ".....O..."});
  const int32_t a = pt(2, 2), b = pt(4, 2), w = pt(6, 4);
  fan_cell(BLACK, b, a) = 100;
  make_fan_groups();
  expect_groups_well_formed();
  EXPECT_EQ(ngroups, 2);
  EXPECT_EQ(black_group_count, 1);
  EXPECT_EQ(GCBD[a], 1);
  EXPECT_EQ(GCBD[b], 1);
  EXPECT_EQ(GCBD[w], 2);
}

TEST_F(TaclTest, DeadSeedStaysAlone) {
  // A is marked captured: it neither grows nor is taken in, nor merged.
  set_position({".........", ".X.X.....", "........."});
  const int32_t a = pt(2, 2), b = pt(4, 2);
  link_fan(BLACK, a, b, 100);
  TDDBD[a] = 1;
  make_fan_groups();
  expect_groups_well_formed();
  EXPECT_EQ(ngroups, 2);
  EXPECT_NE(GCBD[a], GCBD[b]);
}

TEST_F(TaclTest, SpreadKeepsTheBestProductOfEachPath) {
  // Black groups 1, 2, 3 and an isolated 4: 1-2 60, 2-3 50, 1-3 10.
  set_position({"X..X.....", ".........", "...X.....", ".........", ".........", ".........",
                "........X"});
  const int32_t g1 = pt(1, 1), g2 = pt(4, 1), g3 = pt(4, 3);
  link_fan(BLACK, g1, g2, 60);
  link_fan(BLACK, g2, g3, 50);
  link_fan(BLACK, g1, g3, 10);
  make_fan_groups();
  ASSERT_EQ(ngroups, 4);
  build_group_network();
  spread_connections(GCBD[g1]);
  sort_reached_groups();
  ASSERT_EQ(reached_count, 3);
  EXPECT_EQ(reached_groups[1], GCBD[g1]);
  EXPECT_EQ(reached_strength[1], 100);
  EXPECT_EQ(reached_groups[2], GCBD[g2]);
  EXPECT_EQ(reached_strength[2], 60);
  EXPECT_EQ(reached_groups[3], GCBD[g3]);
  EXPECT_EQ(reached_strength[3], 30);  // 60 x 50 / 100 beats the direct 10

  spread_connections(4);
  EXPECT_EQ(reached_count, 1);
  EXPECT_EQ(reached_groups[1], 4);
}

// Black stones a, b, c and empty meeting points: link_fan(c, stone, point, v)
// gives both the owner board and the contact value v.
TEST_F(TaclTest, ConnectionStrengthIsTheBestProductInBothRecords) {
  set_position({"X...X....", ".........", "X........"});
  const int32_t a = pt(1, 1), b = pt(5, 1), c = pt(1, 3);
  const int32_t p = pt(3, 1), q = pt(3, 2), r = pt(2, 3);
  link_fan(BLACK, a, p, 80);  // a-b at p: 80 x 50 / 100 = 40
  link_fan(BLACK, b, p, 50);
  link_fan(BLACK, a, q, 90);  // a-b at q: 90 x 70 / 100 = 63, the best
  link_fan(BLACK, b, q, 70);
  link_fan(BLACK, a, r, 60);  // a-c at r: 60 x 70 / 100 = 42
  link_fan(BLACK, c, r, 70);
  make_fan_groups();
  ASSERT_EQ(ngroups, 3);
  const int32_t ga = GCBD[a], gb = GCBD[b], gc = GCBD[c];
  make_group_connections();
  expect_connection_list_sound();
  auto strength = [](int32_t g, int32_t h) {
    for (auto [x, s] : partners(g))
      if (x == h) return s;
    return -1;
  };
  EXPECT_EQ(strength(ga, gb), 63);
  EXPECT_EQ(strength(ga, gc), 42);
  EXPECT_EQ(strength(gc, ga), 42);
  EXPECT_EQ(strength(gb, gc), -1);
  // Two groups at a point never share an alliance.
  EXPECT_NE(alliance_of(ga, gb), alliance_of(ga, gc));

  // add_touching_group caps the summed value at 100.
  touching_count = 0;
  add_touching_group(c, 70);
  add_touching_group(c, 50);
  ASSERT_EQ(touching_count, 1);
  EXPECT_EQ(touching_value[1], 100);
}

TEST_F(TaclTest, ThreeGroupsAtOnePointFormOneAlliance) {
  // Meeting points in scan order: p1 (a, b), p2 (a, c), p3 (a, b, d). a's
  // partners enter as b, c, d; p3 puts b and d in one alliance, and the sort
  // by alliance number brings d before c.
  set_position({"X.X......", ".........", "X.X......"});
  const int32_t a = pt(1, 1), b = pt(3, 1), c = pt(1, 3), d = pt(3, 3);
  const int32_t p1 = pt(2, 1), p2 = pt(1, 2), p3 = pt(2, 2);
  link_fan(BLACK, a, p1, 50);
  link_fan(BLACK, b, p1, 50);
  link_fan(BLACK, a, p2, 50);
  link_fan(BLACK, c, p2, 50);
  for (int32_t stone : {a, b, d}) link_fan(BLACK, stone, p3, 40);
  make_fan_groups();
  ASSERT_EQ(ngroups, 4);
  make_group_connections();
  expect_connection_list_sound();
  const int32_t ga = GCBD[a], gb = GCBD[b], gc = GCBD[c], gd = GCBD[d];
  std::vector<int32_t> order;
  for (auto [h, s] : partners(ga)) order.push_back(h);
  EXPECT_EQ(order, (std::vector<int32_t>{gb, gd, gc}));
  EXPECT_EQ(alliance_of(ga, gb), alliance_of(ga, gd));
  EXPECT_NE(alliance_of(ga, gb), alliance_of(ga, gc));
  // A pair alone at a point merges nothing: c's only partner keeps its own.
  EXPECT_EQ(alliance_of(gc, ga), 1);
  EXPECT_EQ(alliance_of(gb, ga), alliance_of(gb, gd));
}

TEST_F(TaclTest, ListsStopAtCapacityAndStaySymmetric) {
  ngroups = black_group_count = 0;
  make_group_connections();
  EXPECT_EQ(tacl_length, 0);
  EXPECT_EQ(tacl_list[0], -1);
  // 254 groups on an empty board: only the list bounds are exercised.
  ngroups = MAX_GROUPS;
  black_group_count = MAX_GROUPS;
  make_group_connections();
  EXPECT_EQ(tacl_length, 2 * MAX_GROUPS);
  // Feed meeting points of 15 groups until the list is full.
  for (int round = 0; round < 40; ++round) {
    touching_count = TOUCHING_SIZE;
    for (int i = 1; i <= TOUCHING_SIZE; ++i) {
      touching_group[i] = 1 + (round * 5 + i) % MAX_GROUPS;
      touching_value[i] = 90;
    }
    connect_touching_groups(0);
    ASSERT_LE(tacl_length, TACL_SIZE - 1);
  }
  EXPECT_GE(tacl_length, TACL_SIZE - 2);
  expect_connection_list_sound();
  while (open_tacl_slot(tacl_length)) {
  }
  EXPECT_EQ(tacl_length, TACL_SIZE - 1);
  EXPECT_EQ(open_tacl_slot(2), 0);
  EXPECT_EQ(tacl_length, TACL_SIZE - 1);

  // The touching list keeps its first 15 groups.
  for (int32_t i = 0; i < 20; ++i) GCBD[first_point + i] = static_cast<uint8_t>(i + 1);
  touching_count = 0;
  for (int32_t i = 0; i < 20; ++i) add_touching_group(first_point + i, 10);
  EXPECT_EQ(touching_count, TOUCHING_SIZE);
  EXPECT_EQ(touching_group[TOUCHING_SIZE], TOUCHING_SIZE);
  std::memset(GCBD, 0, sizeof GCBD);
}

TEST_F(TaclTest, BadStrengthIsReportedAndClamped) {
  ngroups = 2;
  black_group_count = 2;
  make_group_connections();
  capture.clear();
  umaxa2(1, 2, 150, 0);
  EXPECT_EQ(capture.debug, "\nbug! con > 100 'tacl' umaxa2()");
  EXPECT_EQ(capture.alerts.size(), 1u);
  ASSERT_EQ(partners(1).size(), 1u);
  EXPECT_EQ(partners(1)[0].second, 100);
}

// A fresh board of the size with `count` random legal moves, colours
// alternating, influence kept.
void random_game(int size, uint32_t seed, int count) {
  fresh_board(size);
  std::memset(influence_pair, 0, sizeof influence_pair);
  influence_tracking = 1;
  random_play::play(seed, count);
}

TEST_F(TaclTest, BuildersKeepThePositionOverRandomGames) {
  // Pinned per level and seed: the hash of the random game and one checksum
  // of the groups, the network, the connection list and the safeties.
  const uint64_t golden[2][4][2] = {
      {{1454280874, 0x00c8b515ed755a7a}, {476957762, 0x4954ad394f07b5f7},
       {3594771577, 0x0c1b2ed45c26fc25}, {4167936768, 0x1d20324bbbb4e28e}},
      {{1454280874, 0xecc2c4d716895626}, {476957762, 0xab1724734ee07365},
       {3594771577, 0x98054b6be55d9485}, {4167936768, 0x36cbb1ee39845c16}},
  };
  for (int32_t level : {30, 100})
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      const int32_t saved_level = play_level;
      play_level = level;
      random_game(seed % 2 ? 9 : 13, seed, 25 + 10 * static_cast<int>(seed));
      using snap = state_snapshot;
      const snap before = snap::take();
      mdb();
      storefanall();
      // Each builder leaves alone what the earlier ones made, the readers of
      // the lists change none of them, and a second build from the same
      // position gives the same tables.
      make_fan_groups();
      const snap grouped = snap::take();
      build_group_network();
      const snap networked = snap::take();
      EXPECT_EQ(grouped.differences(networked, snap::GROUPS), "");
      make_group_connections();
      const snap connected = snap::take();
      EXPECT_EQ(networked.differences(connected, snap::GROUPS | snap::NETWORK), "");
      // Random eye patches give the eye union something to pool.
      num_eye_patches = 6;
      num_all_eye_patches = 10;
      for (int32_t j = 1; j <= num_all_eye_patches; ++j) eye_patch_values[j] = engine_rand() % 25;
      for (int32_t g = 1; g < PATCH_ROWS; ++g)
        for (int32_t j = 1; j <= num_all_eye_patches; ++j)
          group_patch_matrix[g][j] = engine_rand() % 4 == 0 ? engine_rand() % 101 : 0;
      auto judge_groups = [] {
        std::memset(group_go1st_safety, 0, sizeof group_go1st_safety);
        std::memset(group_go2nd_safety, 0, sizeof group_go2nd_safety);
        std::memset(group_eye_total, 0, sizeof group_eye_total);
        for (int32_t g = 1; g <= ngroups; ++g) {
          spread_connections(g);
          sort_reached_groups();
          group_eye_union(g);
        }
        spread_go1st_safety();
      };
      judge_groups();
      const snap read = snap::take();
      checksum sum;
      sum.add(read.gcbd).add(read.group_counts).add(read.group_tables).add(read.network);
      sum.add(read.connections).add(read.group_safety);
      const uint64_t* want = golden[level == 100][seed - 1];
      EXPECT_EQ(static_cast<uint64_t>(static_cast<uint32_t>(hashcode)), want[0]);
      EXPECT_EQ(sum.value(), want[1]) << std::hex << "0x" << sum.value();
      EXPECT_EQ(connected.differences(read, snap::GROUPS | snap::NETWORK | snap::CONNECTIONS), "");
      make_fan_groups();
      build_group_network();
      make_group_connections();
      judge_groups();
      EXPECT_EQ(read.differences(snap::take(), snap::ALL & ~snap::SPREAD), "");
      EXPECT_EQ(before.differences(snap::take()), "");
      expect_groups_well_formed();
      expect_connection_list_sound();
      // An army read as captured takes no part in joining or merging.
      for (int32_t p = first_point; p <= last_point; ++p)
        if ((BD[p] == BLACK || BD[p] == WHITE) && TDDBD[p] == 1) {
          EXPECT_EQ(group_army_count[GCBD[p]], 1) << point_name(p);
        }
      for (int32_t g = 1; g <= ngroups; ++g) {
        spread_connections(g);
        for (int32_t i = 2; i <= reached_count; ++i)
          EXPECT_EQ(g <= black_group_count, reached_groups[i] <= black_group_count);
      }
      play_level = saved_level;
      influence_tracking = 0;
    }
}

// find_group_record answers as a search of the list would, both from the
// index made after a full build and once a later change to the list (a new
// partner early in the list moves every record behind it) has dropped it.
TEST_F(TaclTest, RecordLookupFollowsTheListThroughChanges) {
  auto searched = [](int32_t g) {
    for (int32_t k = 1; k <= tacl_length; ++k)
      if (tacl_list[k] == g && tacl_list[k - 1] == -1) return k;
    return -1;
  };
  auto expect_lookups_match = [&] {
    for (int32_t g = -1; g <= ngroups + 2; ++g) EXPECT_EQ(find_group_record(g), searched(g)) << "group " << g;
  };
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random_game(9, seed + 60, 40);
    mdb();
    storefanall();
    make_fan_groups();
    build_group_network();
    make_group_connections();
    ASSERT_GE(black_group_count, 1);
    ASSERT_GT(ngroups, black_group_count);
    expect_lookups_match();
    // Group 1 takes a partner of the other colour, which it cannot have had
    // yet: its record grows.
    const int32_t length = tacl_length;
    umaxa2(1, ngroups, 100, 0);
    ASSERT_EQ(tacl_length, length + 1);
    expect_lookups_match();
    // A slot where a record starts leaves group 1 without one.
    ASSERT_EQ(open_tacl_slot(1), 1);
    EXPECT_EQ(find_group_record(1), -1);
    expect_lookups_match();
    init_group_connections();
    expect_lookups_match();
    influence_tracking = 0;
  }
}

// One group per army (colour 1 first) put together with the one-army join
// step, then merged by the given passes.
std::vector<uint8_t> merged_single_army_groups(void (*passes)()) {
  build_army_list();
  std::memset(GCBD, 0, sizeof GCBD);
  ngroups = black_group_count = 0;
  group_fill = 0;
  for (int32_t i = 1; i <= army_list_count; ++i) {
    const int32_t g = ++ngroups;
    group_first[g] = group_fill + 1;
    group_army_count[g] = 0;
    join_army(army_list[i], g);
    if (i == black_army_count) black_group_count = ngroups;
  }
  expect_groups_well_formed();
  passes();
  expect_groups_well_formed();
  return std::vector<uint8_t>(GCBD, GCBD + BOARD_CELLS);
}

TEST_F(TaclTest, BothMergePassesReachTheSameGroups) {
  // Pinned per seed: armies, then groups after merging.
  const int32_t golden[6][2] = {{19, 12}, {39, 31}, {27, 17}, {49, 32}, {16, 15}, {39, 20}};
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    random_game(seed % 2 ? 9 : 13, seed + 40, 30 + 8 * static_cast<int>(seed));
    mdb();
    storefanall();
    const std::vector<uint8_t> restarted = merged_single_army_groups(merge_group_passes);
    const int32_t groups = ngroups, black = black_group_count;
    EXPECT_EQ(merged_single_army_groups(merge_group_passes_unrestarted), restarted);
    EXPECT_EQ(ngroups, groups);
    EXPECT_EQ(black_group_count, black);
    EXPECT_EQ(army_list_count, golden[seed - 1][0]);
    EXPECT_EQ(ngroups, golden[seed - 1][1]);
    influence_tracking = 0;
  }
}

}  // namespace

namespace {

TEST_F(TaclTest, SecondColourSpreadSmoothsAndSpreadsWhiteFans) {
  set_position({".........", ".........", ".........", ".........", ".........", ".........",
                ".........", ".......O."});
  std::memset(WEF, 0, sizeof WEF);
  for (int y = 4; y <= 6; ++y)
    for (int x = 4; x <= 6; ++x) WEF[pt(x, y)] = 40;
  WEF[pt(5, 5)] = 80;
  WEF[pt(8, 7)] = 50;  // beside the white stone: not smoothed
  WEF[pt(1, 1)] = 90;  // corner: off-board neighbours count as neither
  WEF[pt(2, 1)] = WEF[pt(1, 2)] = WEF[pt(2, 2)] = 30;
  make_second_colour_spread();
  struct Case {
    int x, y, wfs, wfsx, wfg, wfgx;
  } cases[] = {
      {5, 5, 40, 30, 60, 70},  // 8 x 40 / 8
      {4, 4, 20, 30, 80, 70},  // (40 + 40 + 80) / 8
      {5, 4, 30, 40, 70, 60},  // (4 x 40 + 80) / 8
      {8, 7, 50, 0, 50, 100},
      {8, 6, 0, 50, 100, 50},
      {1, 1, 30, 30, 70, 70},  // 90 / 3
      {2, 1, 30, 30, 70, 70},  // (90 + 30 + 30) / 5
      {5, 3, 0, 30, 100, 70},
      {8, 8, 0, 0, 0, 0},      // the white stone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(point_name(pt(c.x, c.y)));
    const int32_t p = pt(c.x, c.y);
    EXPECT_EQ(WFS[p], c.wfs);
    EXPECT_EQ(WFSX[p], c.wfsx);
    EXPECT_EQ(WFG[p], c.wfg);
    EXPECT_EQ(WFGX[p], c.wfgx);
  }
}

}  // namespace

namespace {

// Groups 1..n of colour 1 with no stones: an empty network record each and
// an empty connection list, so a test can enter pairs and patches by hand.
void bare_groups(int32_t n) {
  ngroups = n;
  black_group_count = n;
  for (int32_t g = 1; g <= n; ++g) {
    group_first[g] = 1;
    group_last[g] = 0;
  }
  build_group_network();
  make_group_connections();
  std::memset(group_patch_matrix, 0, sizeof group_patch_matrix);
  std::memset(eye_patch_values, 0, sizeof eye_patch_values);
  std::memset(group_go1st_safety, 0, sizeof group_go1st_safety);
  std::memset(group_go2nd_safety, 0, sizeof group_go2nd_safety);
  std::memset(group_eye_total, 0, sizeof group_eye_total);
}

void connect(int32_t a, int32_t b, int32_t strength) {
  umaxa2(a, b, strength, 0);
  umaxa2(b, a, strength, 0);
}

void set_alliance(int32_t g, int32_t h, int32_t alliance) {
  const int32_t k = find_group_record(g);
  for (int32_t q = k + 1; tacl_list[q] != -1; ++q)
    if (tacl_list[q] == h) tacl_alliance[q] = alliance;
}

TEST_F(TaclTest, PooledEyeValues) {
  // Patches 1, 2 are first-pass, 3 second-pass; values chosen on curve points.
  num_eye_patches = 2;
  num_all_eye_patches = 3;
  std::memset(eye_patch_values, 0, sizeof eye_patch_values);
  eye_patch_values[1] = 28;
  eye_patch_values[2] = 12;
  eye_patch_values[3] = 8;
  struct Case {
    int s1, s2, s3, all, first, total;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},
      {100, 0, 0, 10, 10, 28},       // S 28 -> 10
      {100, 100, 0, 95, 95, 40},     // S 40 -> 95
      {100, 100, 100, 100, 95, 48},  // S 48 -> 100; the second-pass patch counts only for all
      // t 100 gives 10; patch 2 beats 10 and gives 50 x 95 / 100.
      {150, 50, 0, 47, 47, 40},
      // all: t 60, S 28 + 8 -> 40, x 60 / 100; patch 2 (19) does not beat 24 and
      // is left out of the total. first: t 60 -> 6, then t 19, S 40 -> 95 x 19 / 100.
      {60, 19, 100, 24, 18, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.s1) + "/" + std::to_string(c.s2) + "/" + std::to_string(c.s3));
    int32_t pool[PATCH_COLUMNS] = {};
    pool[1] = c.s1;
    pool[2] = c.s2;
    pool[3] = c.s3;
    EXPECT_EQ(pooled_eye_value(pool), c.all);
    EXPECT_EQ(pooled_patch_total, c.total);
    EXPECT_EQ(pooled_eye_value_curve(pool), c.first);
  }
}

TEST_F(TaclTest, EyeUnionWeighsReachedGroupsAndGoSecondUsesFirstPassPatches) {
  bare_groups(2);
  num_eye_patches = 1;
  num_all_eye_patches = 2;
  eye_patch_values[1] = 40;  // first pass: 40 -> 95
  eye_patch_values[2] = 8;   // second pass: 48 -> 100
  group_patch_matrix[2][1] = 100;
  group_patch_matrix[2][2] = 100;
  group_eye_union(2);
  EXPECT_EQ(group_go1st_safety[2], 100);
  EXPECT_EQ(group_go2nd_safety[2], 95);
  EXPECT_EQ(group_eye_total[2], 48);

  // Group 1 owns nothing but reaches group 2 at 50 through the network.
  const uint8_t net[] = {0, 1, 2, 50, 0, 2, 1, 50, 0};
  std::memcpy(group_network, net, sizeof net);
  group_network_length = sizeof net - 1;
  index_group_network();
  group_eye_union(1);
  EXPECT_EQ(group_go1st_safety[1], 50);
  EXPECT_EQ(group_go2nd_safety[1], 47);

  // Groups beyond the matrix's 29 rows own no patches.
  bare_groups(40);
  num_eye_patches = num_all_eye_patches = 1;
  eye_patch_values[1] = 55;
  group_eye_union(35);
  EXPECT_EQ(group_go1st_safety[35], 0);
  EXPECT_EQ(group_go2nd_safety[35], 0);
}

TEST_F(TaclTest, AlliancesRaiseGoSecondOnlyFromASecondAlliance) {
  // Group 1 (patch 1, worth nothing alone) is linked in the connection list to
  // groups 2 and 3, each owning a patch that completes its eyes (17 + 23).
  struct Case {
    int alliance3, go1st, go2nd;
  } cases[] = {
      {2, 76, 28},  // best ally 2: 80 x 95 / 100; the other alliance: 60 x 95 / 100 = 57, halved
      {1, 76, 0},   // 2 and 3 in one alliance: nothing for go-second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alliance3);
    bare_groups(3);
    num_eye_patches = num_all_eye_patches = 3;
    eye_patch_values[1] = 17;
    eye_patch_values[2] = eye_patch_values[3] = 23;
    for (int32_t g = 1; g <= 3; ++g) group_patch_matrix[g][g] = 100;
    connect(1, 2, 80);
    connect(1, 3, 60);
    set_alliance(1, 2, 1);
    set_alliance(1, 3, c.alliance3);
    group_eye_union(1);
    EXPECT_EQ(group_go1st_safety[1], c.go1st);
    EXPECT_EQ(group_go2nd_safety[1], c.go2nd);
    EXPECT_EQ(alliance_best_go1st, c.go1st);
  }
}

TEST_F(TaclTest, AllianceTrialLeavesOutTheUnionsGroups) {
  // Group 1's union is itself (its network record is empty); its partner 2
  // reaches 1 back through the network. 1's patch must not count twice in
  // the trial of 2: that would make a full eye of a half one.
  bare_groups(2);
  num_eye_patches = num_all_eye_patches = 1;
  eye_patch_values[1] = 40;  // 40 -> 95
  group_patch_matrix[1][1] = 50;
  const uint8_t net[] = {0, 1, 0, 2, 1, 100, 0};
  std::memcpy(group_network, net, sizeof net);
  group_network_length = sizeof net - 1;
  index_group_network();
  connect(1, 2, 100);
  group_eye_union(1);
  EXPECT_EQ(group_go1st_safety[1], 47);  // 50 x 95 / 100
  EXPECT_EQ(group_go2nd_safety[1], 47);
}

TEST_F(TaclTest, AllianceEntriesJoinAcrossRunsAndKeepTheStrongest) {
  // Runs of two union groups: partner 4 stands in both, so its second run's
  // label (shared with 5) joins its first; partner 3 appears twice.
  struct Entry {
    int32_t group, strength, label;
  } entries[] = {{3, 50, 1}, {4, 60, 2}, {4, 80, 4}, {5, 70, 4}, {3, 20, 5}, {6, 10, 6}};
  alliance_count = 0;
  for (const Entry& e : entries) {
    alliance_group[alliance_count] = e.group;
    alliance_strength[alliance_count] = e.strength;
    alliance_label[alliance_count++] = e.label;
  }
  for (int32_t i = 0; i < alliance_count; ++i) unify_alliance_group(alliance_group[i]);
  for (int32_t i = 0; i < alliance_count; ++i) keep_strongest_alliance_entry(alliance_group[i]);
  remove_alliance_group(6);
  ASSERT_EQ(alliance_count, 3);
  EXPECT_EQ(alliance_group[0], 3);
  EXPECT_EQ(alliance_strength[0], 50);
  EXPECT_EQ(alliance_group[1], 4);
  EXPECT_EQ(alliance_strength[1], 80);
  EXPECT_EQ(alliance_group[2], 5);
  EXPECT_EQ(alliance_label[2], alliance_label[1]);
  EXPECT_NE(alliance_label[0], alliance_label[1]);
  EXPECT_EQ(find_alliance_entry(5), 2);
  EXPECT_EQ(find_alliance_entry(6), -1);
}

TEST_F(TaclTest, MergeCarriesPartnersJoinedEarlier) {
  // Group 1's record: 2 and 3 joined earlier (alliance 2), 4 alone (1). At a
  // point where 1, 4 and 2 meet, 2 joins 4; only the carrying merge brings 3.
  struct Case {
    void (*merge)();
    int32_t alliance3;
  } cases[] = {{merge_alliances, 1}, {merge_alliances_plain, 2}};
  for (const Case& c : cases) {
    bare_groups(4);
    connect(1, 2, 50);
    connect(1, 3, 50);
    connect(1, 4, 50);
    set_alliance(1, 2, 2);
    set_alliance(1, 3, 2);
    set_alliance(1, 4, 1);
    touching_count = 3;
    const int32_t groups[] = {1, 4, 2}, values[] = {50, 40, 30};
    for (int32_t i = 0; i < 3; ++i) {
      touching_group[i + 1] = groups[i];
      touching_value[i + 1] = values[i];
    }
    c.merge();
    EXPECT_EQ(alliance_of(1, 2), 1);
    EXPECT_EQ(alliance_of(1, 4), 1);
    EXPECT_EQ(alliance_of(1, 3), c.alliance3);
  }
}

TEST_F(TaclTest, GoFirstSafetySpreadsAlongTheConnectionList) {
  bare_groups(3);
  connect(1, 2, 100);
  connect(2, 3, 50);
  group_go1st_safety[1] = 100;
  spread_go1st_safety();
  // Passes of 40, 20 and 5 percent, each from the previous pass's values.
  EXPECT_EQ(group_go1st_safety[1], 100);
  EXPECT_EQ(group_go1st_safety[2], 40);
  EXPECT_EQ(group_go1st_safety[3], 4);
}

}  // namespace
