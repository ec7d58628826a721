/*
 * Exercises the engine's hash tables and the file of random keys behind them through the engine's
 * own global state. The table tests set hashcode by hand or by playing moves and then store and
 * probe; no key is passed, so the value hashcode holds at that moment decides which entry a call
 * reaches. The key file test moves the process into a temporary directory, feeds load_randfile
 * good and bad copies of the real file, and ends by starting the engine from the real one, so that
 * later tests have proper keys.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"
#include "engine/ground/sinks.h"
#include "tests/support/alert_capture.h"

namespace {

struct Store {
  uint32_t hash;
  int32_t score, dtg;
};

// tt_store takes its key from the global hashcode, so that is set first. Move and points are the
// same for each store, which leaves hash, score and depth as the only differences.
void store(const Store& s) {
  hashcode = static_cast<int32_t>(s.hash);
  tt_store(pt(3, 3), BLACK, s.score, pt(4, 4), s.dtg, BOUNDCODE_EXACT);
}


}  // namespace

TEST(TransTable, ReplacementRules) {
  fresh_board(19);
  // All hashes share bucket 0x1234.
  auto h = [](uint32_t i) { return 0x1234u + (i << 17); };
  // In h the shift by 17 leaves the low bits alone: h(1) is 0x21234 and h(2) is 0x41234, different
  // hashes with one index. A 0 in want is an entry still empty.
  struct Case {
    const char* name;
    std::vector<Store> before;
    Store add;
    std::vector<uint32_t> want;  // full of entries 0..7 of the run
  } cases[] = {
      {"equal depths keep only the latest in entry 0",
       {{h(1), 0, 3}, {h(2), 0, 3}, {h(3), 0, 3}, {h(4), 0, 3}, {h(5), 0, 3}, {h(6), 0, 3}, {h(7), 0, 3},
        {h(8), 0, 3}},
       {h(9), 0, 3},
       {h(9), 0, 0, 0, 0, 0, 0, 0}},
      {"a deeper decisive entry is never replaced", {{h(1), 9000, 10}}, {h(2), 100, 5}, {h(1), h(2), 0, 0, 0, 0, 0, 0}},
      {"nor by a decisive score", {{h(1), 9000, 10}}, {h(2), -9000, 5}, {h(1), h(2), 0, 0, 0, 0, 0, 0}},
      {"a deeper plain entry gives way to a decisive score", {{h(1), 120, 10}}, {h(2), -5000, 5},
       {h(2), 0, 0, 0, 0, 0, 0, 0}},
      {"a deeper plain entry stays for a plain score", {{h(1), 120, 10}}, {h(2), 300, 5}, {h(1), h(2), 0, 0, 0, 0, 0, 0}},
      {"a shallower entry of another position is overwritten", {{h(1), 9000, 2}}, {h(2), 0, 5},
       {h(2), 0, 0, 0, 0, 0, 0, 0}},
      {"a store with no taker in 8 entries is dropped",
       {{h(1), 9000, 16}, {h(2), 5000, 15}, {h(3), -5000, 14}, {h(4), -9000, 13}, {h(5), 9000, 12},
        {h(6), 9000, 11}, {h(7), 9000, 10}, {h(8), 9000, 9}},
       {h(9), 5000, 4},
       {h(1), h(2), h(3), h(4), h(5), h(6), h(7), h(8)}},
  };
  for (const Case& c : cases) {
    tt_clear();
    for (const Store& s : c.before) store(s);
    store(c.add);
    std::vector<uint32_t> got;
    // Read straight from the table, so the place counts as well as survival. In the last case h(1)
    // to h(8) hold 0x1234 to 0x123b, and h(9) must show up in none of them.
    for (int i = 0; i < 8; ++i) got.push_back(trans_table[0x1234 + i].full);
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST(TransTable, ProbeAnswersAndFields) {
  fresh_board(19);
  hashcode = 0x5a5a5;
  // Planted before the store, so a store that rewrote the whole entry would lose it.
  trans_table[hashcode & 0x1ffff].spare = 5;
  tt_store(pt(3, 3), WHITE, -9000, 420, 255, BOUNDCODE_UPPERBOUND);
  int32_t mv = 0, sc = 0, bc = -1;
  // The answer is 2 for the depth that was stored, 1 when the entry matches but depth 7 is asked
  // of it, and 0 when colour or point differs.
  EXPECT_EQ(tt_probe(pt(3, 3), WHITE, 255, &mv, &sc, &bc), 2);
  EXPECT_EQ(mv, 420);
  EXPECT_EQ(sc, -9000);
  EXPECT_EQ(bc, BOUNDCODE_UPPERBOUND);
  EXPECT_EQ(trans_table[hashcode & 0x1ffff].spare, 5u);  // bits no field names stay
  EXPECT_EQ(tt_probe(pt(3, 3), WHITE, 7, &mv, &sc, &bc), 1);
  EXPECT_EQ(tt_probe(pt(3, 3), BLACK, 255, &mv, &sc, &bc), 0);
  EXPECT_EQ(tt_probe(pt(3, 4), WHITE, 255, &mv, &sc, &bc), 0);
  // The switch stops both directions: the entry found a moment ago is no longer answered, and the
  // store under 0x777 leaves its entry empty.
  use_hash = 0;
  EXPECT_EQ(tt_probe(pt(3, 3), WHITE, 255, &mv, &sc, &bc), 0);
  hashcode = 0x777;
  tt_store(pt(3, 3), WHITE, 1, 0, 1, 0);
  EXPECT_EQ(trans_table[0x777].full, 0u);
  use_hash = 1;
}

TEST(TransTable, LadderEntryFoundAfterTakeBack) {
  fresh_board(19);
  tt_clear();
  const int32_t p = pt(10, 10);
  const int32_t before = hashcode;
  ASSERT_EQ(make_move(WHITE, p), 1);
  // Stored with p on the board but probed with it gone, so both sides of the move must arrive at
  // the same key.
  ladder_tt_store(1, p, WHITE);
  take_back();
  EXPECT_EQ(hashcode, before);
  EXPECT_EQ(ladder_tt_probe(1, WHITE), p);
  EXPECT_EQ(ladder_tt_probe(0, WHITE), -1);
  EXPECT_EQ(ladder_tt_probe(1, BLACK), -1);
  EXPECT_EQ(ladder_tt_probe(1, 3), -1);
  try_point = pt(4, 4);  // another candidate under evaluation: another key
  EXPECT_EQ(ladder_tt_probe(1, WHITE), -1);
  try_point = 0;
  EXPECT_EQ(hashcode, before);
}

TEST(TransTable, PositionBitsAndArmyStatus) {
  fresh_board(19);
  tt_clear();
  make_move(BLACK, pt(4, 4));
  // -1 means nothing is known of this position, which differs from a stored 0. Setting 3 reads
  // back as 1.
  EXPECT_EQ(position_bit_get(), -1);
  position_bit_set(3);
  EXPECT_EQ(position_bit_get(), 1);
  position_bit_set(0);
  EXPECT_EQ(position_bit_get(), 0);
  army_status_store(pt(4, 4), BLACK, 2);
  EXPECT_EQ(army_status_probe(pt(4, 4), BLACK), 2);
  EXPECT_EQ(army_status_probe(pt(4, 4), WHITE), -1);
  make_move(WHITE, pt(16, 16));
  EXPECT_EQ(position_bit_get(), -1);
  EXPECT_EQ(army_status_probe(pt(4, 4), BLACK), -1);
  take_back();
  take_back();
}

TEST(RandFile, LoadsKeysAndRejectsBadFiles) {
  fresh_board(19);
  const auto here = std::filesystem::current_path();
  const std::string good = (here / "randfile.dat").string();
  const auto dir = std::filesystem::temp_directory_path() / ("randfile_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::string> lines;
  {
    std::FILE* f = std::fopen(good.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[200];
    while (std::fgets(buf, sizeof buf, f)) lines.emplace_back(buf);
    std::fclose(f);
  }
  ASSERT_EQ(lines.size(), 5052u);
  auto write = [&](size_t count, const char* replace_last) {
    std::FILE* f = std::fopen((dir / "randfile.dat").c_str(), "w");
    for (size_t i = 0; i < count; ++i) std::fputs(i + 1 == count && replace_last ? replace_last : lines[i].c_str(), f);
    std::fclose(f);
  };
  std::filesystem::current_path(dir);
  struct Case {
    const char* name;
    bool present;
    size_t lines;
    const char* last;
    int32_t want;
  } cases[] = {
      {"missing", false, 0, nullptr, 0},
      {"empty", true, 0, nullptr, 0},
      {"short", true, 5051, nullptr, 0},
      {"not a number", true, 5052, "12ab\n", 0},
      {"out of range", true, 5052, "4294967296\n", 0},
      {"complete", true, 5052, nullptr, 1},
  };
  // The bad files differ from the good one only at the end: one line too few, digits with letters
  // after them, or 4294967296, which is 2 to the 32nd and does not fit 32 bits.
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "randfile.dat");
    if (c.present) write(c.lines, c.last);
    alert_capture capture;
    EXPECT_EQ(load_randfile(), c.want) << c.name;
    const std::vector<std::string> alerts = capture.alerts;
    if (c.want) {
      EXPECT_TRUE(alerts.empty()) << c.name;
      EXPECT_EQ(BHASH[0], std::stoi(lines[0])) << c.name;
      // With 421 keys to a table, 11 * 421 + 420 = 5051, the last line.
      EXPECT_EQ(hash_randoms[11][420], std::stoi(lines[5051])) << c.name;
    } else {
      EXPECT_EQ(alerts, (std::vector<std::string>{"failed to load randfile.dat"})) << c.name;
      // A failed load must not leave a partial table: the short file has 5051 good lines, yet no
      // key may remain.
      bool all_zero = true;
      for (auto& table : hash_randoms)
        for (int32_t k : table) all_zero &= k == 0;
      EXPECT_TRUE(all_zero) << c.name;
    }
  }
  // engine_init reports the failure too.
  std::filesystem::remove(dir / "randfile.dat");
  EXPECT_EQ(engine_init(), 0);
  // The real file lies here, and the next engine_init needs it to answer 1.
  std::filesystem::current_path(here);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(engine_init(), 1);
  EXPECT_NE(BHASH[first_point], 0);
  // A started engine holds an empty 19x19 game.
  EXPECT_EQ(boardsize, 19);
  EXPECT_EQ(first_move, 1);
  EXPECT_EQ(movenumber, 1);
  EXPECT_EQ(game_moves[0], 0);
  EXPECT_EQ(game_ko_point, -1);
  for (int p = first_point; p <= last_point; ++p) ASSERT_TRUE(BD[p] == EMPTY || BD[p] == OFFBOARD) << p;
}

