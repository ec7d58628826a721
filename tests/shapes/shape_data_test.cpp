// The shape tools and the shipped "shape.blk": the record reader, the small
// table the tool makes from three installed records, the share of played
// points the shipped table knows, and textbook shapes it must prefer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/evaluation/Database.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/Io.h"
#include "engine/position/Play.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/alert_capture.h"
#include "tools/shapes/game_records.h"

namespace {

// Game records are parsed and replayed on the engine's global board, and at each position the
// shape table is asked about the point played next. Two tests turn the answers into shares and
// hold them against a control: all empty points, or the same lookup with changed hash keys. The
// last test sets up small positions by hand and compares the score of one point with its
// surroundings. Board, table, play level and colour swap are globals, so each test loads the table
// it needs and the fixture resets the board and the swap.
const char* const kRecords = "/usr/share/goban";  // Debian's goban-original-games

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns void because ASSERT_EQ leaves the function with a plain return; the reason for a refusal
// is added to the message.
void load_table(const std::string& path) {
  const std::string bytes = file_bytes(path);
  std::string why;
  ASSERT_EQ(load_shape_records(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &why), 1)
      << path << ": " << why;
}

class ShapeData : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(19);
    init_shape_regions();
    diagnose_shape_number = -1;
    shape_colour_swap = 0;
  }
  void TearDown() override { shape_colour_swap = 0; }

  // Record i of the installed list, set up on the board.
  std::vector<shape_game_move> set_up(size_t i) {
    // An index past the end of the list is reported and gives no moves, so the caller's replay
    // loop does nothing instead of reading outside the list.
    const std::vector<std::string> files = list_game_records(kRecords);
    EXPECT_GT(files.size(), i) << "install goban-original-games";
    if (files.size() <= i) return {};
    game_record record;
    std::string why;
    EXPECT_TRUE(read_game_record(files[i], record, why)) << files[i] << ": " << why;
    std::vector<shape_game_move> moves;
    EXPECT_TRUE(set_up_game_record(record, moves, why)) << why;
    return moves;
  }
};

TEST_F(ShapeData, RecordReaderFollowsTheMainLine) {
  // Letters count from a = 1, so dp is (4, 16). An empty B[] is a move at (0, 0). The rectangle
  // aa:bc is 2 columns by 3 rows, hence 6 setup stones. Only the first variation is followed, so
  // B[cc] is not counted. A line break inside a value is skipped, and lower-case letters in a
  // property name are ignored.
  struct reader_case {
    const char* text;
    int32_t size;
    size_t setup, moves;
    int32_t last_x, last_y;  // of the last move
  } cases[] = {
      {"(;GM[1];B[pd];W[dp])", 19, 0, 2, 4, 16},
      {"(;SZ[13]AB[dd][jj]\r\n;W[cc]\r\n;B[]\r\n)", 13, 2, 2, 0, 0},
      {"(;AB[aa:bc];W[ss](;B[tt];W[ab])(;B[cc]))", 19, 6, 3, 1, 2},
      {"(;B[pd]\n;W[d\nc])", 19, 0, 2, 4, 3},
      {"(;Black[pd];White[qf])", 19, 0, 2, 17, 6},
  };
  for (const auto& c : cases) {
    game_record r;
    std::string why;
    ASSERT_TRUE(parse_game_record(c.text, r, why)) << c.text << ": " << why;
    EXPECT_EQ(r.size, c.size) << c.text;
    EXPECT_EQ(r.setup.size(), c.setup) << c.text;
    ASSERT_EQ(r.moves.size(), c.moves) << c.text;
    EXPECT_EQ(r.moves.back().x, c.last_x) << c.text;
    EXPECT_EQ(r.moves.back().y, c.last_y) << c.text;
  }
  // In order: empty text, an unclosed game, a digit as coordinate, setup stones after a move, a
  // board size of zero and a stray letter.
  for (const char* bad : {"", "(;B[pd]", "(;B[p1])", "(;B[pd];AB[aa])", "(;SZ[0])", "(;B[pd]x)"}) {
    game_record r;
    std::string why;
    EXPECT_FALSE(parse_game_record(bad, r, why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST_F(ShapeData, EveryInstalledRecordReads) {
  const std::vector<std::string> files = list_game_records(kRecords);
  ASSERT_EQ(files.size(), 596u) << "install goban-original-games";
  EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
  for (const std::string& f : files) {
    game_record r;
    std::string why;
    EXPECT_TRUE(read_game_record(f, r, why)) << f << ": " << why;
    EXPECT_EQ(r.size, 19) << f;
    EXPECT_GE(r.moves.size(), 61u) << f;
  }
}

TEST_F(ShapeData, ThreeRecordTableSuggestsThePlayedPoints) {
  load_table(std::string(SHAPE_TEST_DIR) + "/three_records.blk");
  play_level = 50;
  // Black's plays from move 11 on (black is the side the table sees as
  // moving), against every empty point of the same positions.
  int plays = 0, suggested = 0, empties = 0, empties_suggested = 0;
  for (size_t rec = 0; rec < 3; ++rec) {
    const std::vector<shape_game_move> moves = set_up(rec);
    for (const shape_game_move& m : moves) {
      if (m.colour == BLACK && m.point != 0 && movenumber > 10) {
        // Must run before the move is played, while its point is still empty and PGBS describes
        // the position the player faced.
        make_shape_suggestions();
        ++plays;
        suggested += PGBS[m.point] > 0;
        for (int32_t p = first_point; p <= last_point; ++p) {
          if (BD[p] != EMPTY) continue;
          ++empties;
          empties_suggested += PGBS[p] > 0;
        }
      }
      // Once a move is refused the board no longer follows the record, so the rest of that game is
      // dropped.
      if (play_game_move(m.colour, m.point) != 1) break;
    }
  }
  ASSERT_GT(plays, 200);
  const double share = static_cast<double>(suggested) / plays;
  const double everywhere = static_cast<double>(empties_suggested) / empties;
  std::printf("three-record table: %d of %d played points suggested (%.0f%%), %.1f%% of all empty points\n",
              suggested, plays, 100 * share, 100 * everywhere);
  EXPECT_GT(share, 0.3);
  // The first bound alone would pass for a table that suggests everything. With a share of 0.4,
  // fewer than 0.2 of all empty points may be suggested.
  EXPECT_GT(share, 2 * everywhere);
}

TEST_F(ShapeData, ShippedTableKnowsTheShapesOfAnInstalledRecordOnlyWithItsKeys) {
  // Has to exist before the load, so that an alert raised by it is caught and fails the test.
  alert_capture alerts;
  load_shape_block();
  ASSERT_TRUE(alerts.alerts.empty());
  ASSERT_GT(size_of_shape_database, 10000);
  // As the tool replays records: at Play Level 100 every move would also be
  // evaluated, which the hashes do not need.
  play_level = 50;
  auto share = [&] {
    const std::vector<shape_game_move> moves = set_up(100);
    int plays = 0, found = 0;
    for (const shape_game_move& m : moves) {
      if (m.point != 0) {
        // The table knows shapes with black to move, so colours are swapped for the hash when
        // white plays.
        shape_colour_swap = m.colour == WHITE;
        int32_t legal = 0;
        // The hash is taken before the move goes on the board. Points reported as not legal stay
        // out of both counts.
        const uint32_t h = make_local_hash(m.point, 0, &legal, 0);
        if (legal) {
          ++plays;
          found += find_in_shape_database(h) >= 0;
        }
      }
      if (play_game_move(m.colour, m.point) != 1) break;
    }
    shape_colour_swap = 0;
    // With no move counted the share is 0, which fails the check on the real keys rather than
    // dividing by zero.
    return plays ? static_cast<double>(found) / plays : 0.0;
  };
  const double with_keys = share();
  // Other keys: every table of the shape hash turned by one bit.
  int32_t saved[8][BOARD_CELLS];
  std::memcpy(saved, hash_randoms, sizeof saved);
  // Unsigned arithmetic wraps where signed would overflow, and the odd multiplier keeps different
  // keys different.
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < BOARD_CELLS; ++j)
      hash_randoms[k][j] = static_cast<int32_t>(static_cast<uint32_t>(saved[k][j]) * 2654435761u + 12345u);
  const double other_keys = share();
  // The keys are global, so they go back before any check and later tests hash with the real ones.
  std::memcpy(hash_randoms, saved, sizeof saved);
  std::printf("3 x 3 shapes of the played points found: %.1f%% with the keys, %.1f%% with other keys\n",
              100 * with_keys, 100 * other_keys);
  EXPECT_GT(with_keys, 0.5);
  EXPECT_LT(other_keys, 0.02);
}

// Textbook shapes, black (the side to move) to play at '*'. The played point
// must score above most empty points within two lines of it.
TEST_F(ShapeData, TextbookShapesScoreTheirPointAboveTheNeighbours) {
  load_shape_block();
  ASSERT_GT(size_of_shape_database, 10000);
  struct textbook {
    const char* name;
    std::vector<std::string> rows;  // from row 7; X black, O white, * the point
  } cases[] = {
      {"hane at the head of two stones",
       {"", "         *", "         OX", "         OX", ""}},
      {"answer to a peep",
       {"", "         X", "         *O", "         X", ""}},
      {"extend from atari",
       {"", "         O", "        OXO", "         *", ""}},
      {"bamboo joint against the cut",
       {"", "         XX", "           O", "         X*", ""}},
  };
  for (const auto& c : cases) {
    fresh_board(19);
    int32_t star = 0;
    // Six blank rows come first, so the first row of a case lands on row 7.
    std::vector<std::string> rows(6, "");
    for (const std::string& r : c.rows) {
      std::string row = r;
      const size_t s = row.find('*');
      if (s != std::string::npos) {
        // The row is not yet pushed, hence the + 1. In the hane case the star is at index 9 with 7
        // rows stored, which gives the point (10, 8).
        star = pt(static_cast<int>(s) + 1, static_cast<int>(rows.size()) + 1);
        row[s] = '.';
      }
      rows.push_back(row);
    }
    set_position(rows);
    ASSERT_NE(star, 0) << c.name;
    movenumber = 60;
    make_shape_suggestions();
    int below = 0, others = 0;
    const point_window w(star);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int32_t q = w.point(0, dx, dy);
        // Leaves at most 24 points of the 5 by 5 window: zero is no board point, and occupied
        // points cannot be played.
        if (q == 0 || q == star || BD[q] != EMPTY) continue;
        ++others;
        below += PGBS[q] < PGBS[star];
      }
    std::printf("%s: PGBS %d, above %d of %d neighbours\n", c.name, PGBS[star], below, others);
    // A strict majority: of 20 neighbours at least 11 must score lower, and a tie counts against
    // the point.
    EXPECT_GT(2 * below, others) << c.name << ": PGBS " << static_cast<int>(PGBS[star]);
  }
}

}  // namespace
