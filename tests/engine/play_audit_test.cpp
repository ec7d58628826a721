// Positions from measured matches where the engine blundered through a fault
// of ours, each with the moves it must (or must not) choose there now. The
// table is tests/engine/data/play_audit.txt; the positions are SGF records
// of the game up to the move, replayed as game moves in a fresh engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Genfuncs.h"
#include "engine/Io.h"
#include "engine/Label.h"
#include "engine/M_go.h"
#include "engine/Play.h"
#include "engine/Prepare.h"
#include "engine/choiceboards.h"
#include "engine/engine_command.h"
#include "engine/evalboards.h"
#include "tests/engine/engine_fixture.h"

#ifndef PLAY_AUDIT_DATA_DIR
#define PLAY_AUDIT_DATA_DIR "tests/engine/data"
#endif

namespace {

struct audit_row {
  std::string file;
  int level = 0;
  bool must = false;  // one of the points must be chosen; else none of them
  std::vector<std::string> points;
  std::string reason;
};

void PrintTo(const audit_row& r, std::ostream* os) { *os << r.file << " at Play Level " << r.level; }

std::vector<audit_row> read_table() {
  std::vector<audit_row> rows;
  std::ifstream in(std::string(PLAY_AUDIT_DATA_DIR) + "/play_audit.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    audit_row r;
    std::string kind, points;
    words >> r.file >> r.level >> kind >> points;
    r.must = kind == "must";
    std::istringstream list(points);
    for (std::string p; std::getline(list, p, ',');) r.points.push_back(p);
    std::getline(words, r.reason);
    rows.push_back(r);
  }
  return rows;
}

struct sgf_game {
  int size = 0;
  std::vector<std::pair<int32_t, std::string>> moves;  // colour, SGF point ("" a pass)
};

// The size and main-line moves of a plain SGF record (no variations).
sgf_game read_sgf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  sgf_game g;
  const auto sz = text.find("SZ[");
  if (sz != std::string::npos) g.size = std::stoi(text.substr(sz + 3));
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] != ';' || (text[i + 1] != 'B' && text[i + 1] != 'W') || text[i + 2] != '[') continue;
    const auto end = text.find(']', i + 3);
    if (end == std::string::npos) break;
    g.moves.emplace_back(text[i + 1] == 'B' ? BLACK : WHITE, text.substr(i + 3, end - i - 3));
  }
  return g;
}

int32_t sgf_point(const std::string& p, int size) {
  if (p.empty()) return 0;
  return (p[1] - 'a' + 1) * (size + 1) + (p[0] - 'a' + 1);
}

// "E9" as the engine names points (columns skip I).
std::string name_of(int32_t p, int size) {
  if (p == 0) return "pass";
  const char* columns = "ABCDEFGHJKLMNOPQRST";
  return std::string(1, columns[p % (size + 1) - 1]) + std::to_string(size + 1 - p / (size + 1));
}

void no_events() {}
uint32_t still_clock() { return 0; }
int32_t cmd(uint32_t n, intptr_t a = 0, intptr_t b = 0) { return engine_command(n, a, b); }

// The engine as a match drives it: started through the command gateway,
// a new game of the size, the moves played, then one move generated (with
// a clock that stands still, so the search is the same every time).
class PlayAudit : public ::testing::TestWithParam<audit_row> {
 protected:
  void SetUp() override {
    ASSERT_EQ(cmd(ENGINE_CMD_INIT), 1) << "randfile.dat must sit beside the test executable";
    cmd(ENGINE_CMD_SET_GAME_MODE, 1);
    cmd(ENGINE_CMD_SET_EVENT_CALLBACK, reinterpret_cast<intptr_t>(&no_events), 200);
    cmd(ENGINE_CMD_SET_CLOCK_CALLBACK, reinterpret_cast<intptr_t>(&still_clock), 1);
    engine_srand(1);
  }
  void TearDown() override { cmd(ENGINE_CMD_SHUTDOWN); }
};

TEST(PlayAuditTable, ReadsEveryRow) {
  const auto rows = read_table();
  ASSERT_FALSE(rows.empty());
  for (const audit_row& r : rows) {
    EXPECT_GE(r.level, 5) << r.file;
    EXPECT_FALSE(r.reason.empty()) << r.file;
    EXPECT_FALSE(r.points.empty()) << r.file;
    EXPECT_FALSE(read_sgf(std::string(PLAY_AUDIT_DATA_DIR) + "/play_audit/" + r.file).moves.empty()) << r.file;
  }
}

TEST_P(PlayAudit, ChoosesAsMended) {
  const audit_row& row = GetParam();
  const sgf_game g = read_sgf(std::string(PLAY_AUDIT_DATA_DIR) + "/play_audit/" + row.file);
  ASSERT_TRUE(g.size == 9 || g.size == 13 || g.size == 19) << row.file;
  cmd(ENGINE_CMD_SET_BOARD_SIZE, g.size == 9 ? 0 : g.size == 13 ? 1 : 2);
  cmd(ENGINE_CMD_NEW_GAME);
  cmd(ENGINE_CMD_SET_GAME_MODE, 2);
  for (const auto& [colour, p] : g.moves) {
    engine_move_record m = make_engine_move_record(colour, sgf_point(p, g.size), g.size);
    ASSERT_EQ(cmd(ENGINE_CMD_PLAY_MOVE, reinterpret_cast<intptr_t>(&m)), 1) << p;
  }
  const int32_t colour = g.moves.empty() || g.moves.back().first == WHITE ? BLACK : WHITE;
  auto_level_adjust = 0;
  allow_tsume_saf_mods = 1;
  evaluation_workers = 0;
  cmd(ENGINE_CMD_SET_PLAY_LEVEL, row.level);
  engine_move_record m{};
  ASSERT_EQ(cmd(ENGINE_CMD_GENERATE_MOVE, reinterpret_cast<intptr_t>(&m), colour), 1);
  const int32_t chosen_point =
      (m.flags & MOVE_FLAG_PASS) ? 0 : interface_point_y(m.point) * (g.size + 1) + interface_point_x(m.point);
  const std::string chosen = name_of(chosen_point, g.size);
  bool listed = false;
  for (const std::string& p : row.points) listed |= p == chosen;
  EXPECT_EQ(listed, row.must) << "chose " << chosen << ":" << row.reason;
  expect_consistent();
}

INSTANTIATE_TEST_SUITE_P(Table, PlayAudit, ::testing::ValuesIn(read_table()),
                         [](const ::testing::TestParamInfo<audit_row>& row_info) {
                           std::string name = row_info.param.file.substr(0, row_info.param.file.find('.'));
                           return name + "_level" + std::to_string(row_info.param.level);
                         });

}  // namespace
