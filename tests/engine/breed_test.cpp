// Breeder patterns: signatures, matching and suggestions, the store and its
// file with each capacity, the eight symmetries, and the liberty statistics.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/choice/Breed.h"
#include "engine/console/Feeder.h"
#include "engine/console/Files.h"
#include "engine/ground/sinks.h"
#include "engine/control/Io.h"
#include "engine/position/Play.h"
#include "engine/ground/evalboards.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {
int32_t pt(int32_t x, int32_t y) { return y * stride + x; }

// A pattern of empty cells on the anchor and its eight neighbours, with one
// statistic for the role at the anchor.
breeder_pattern empty_block(int32_t signature, uint8_t role, int32_t count, int32_t sum) {
  breeder_pattern p{};
  int32_t n = 0;
  auto cell = [&](uint8_t code, int32_t packed) {
    p.cells[n++] = code;
    p.cells[n++] = static_cast<uint8_t>(packed & 0xFF);
    p.cells[n++] = static_cast<uint8_t>(packed >> 8);
  };
  cell('N', signature);
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx) cell('E', pack_offset(dx, dy));
  p.cells[n] = 'X';
  const int32_t off = pack_offset(0, 0);
  const uint8_t stat[] = {role, static_cast<uint8_t>(off & 0xFF), static_cast<uint8_t>(off >> 8),
                          static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(sum),
                          static_cast<uint8_t>(sum >> 8), 'X'};
  std::memcpy(p.stats, stat, sizeof stat);
  return p;
}

class Breeder : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    current_number_of_breeder_patterns = 0;
    sort_breeder_store();
  }
  void TearDown() override {
    current_number_of_breeder_patterns = 0;
    sort_breeder_store();
  }
};

TEST_F(Breeder, F2OnAnEmptyStoreClearsTheBoardsAndNothingElse) {
  const std::vector<uint8_t> board(BD, BD + BOARD_CELLS);
  BPPGH[pt(3, 3)] = 7;
  NHH[pt(4, 4)] = 2;
  BREED[pt(5, 5)] = 1;
  breeder_signature[pt(2, 1)] = 1;
  inject_key(KEY_F2);
  for (int32_t p = 0; p < BOARD_CELLS; ++p) {
    EXPECT_EQ(BPPGH[p], 0);
    EXPECT_EQ(NHH[p], 0);
    EXPECT_EQ(BREED[p], 0);
  }
  EXPECT_EQ(breeder_signature[pt(2, 1)], 270);
  EXPECT_EQ(std::vector<uint8_t>(BD, BD + BOARD_CELLS), board);
}

TEST_F(Breeder, FirstLinePointByTheCornerCountsOnlyItsBoardNeighbours) {
  neighbour_signature();
  // (1,1), (3,1), (1,2) lie on line 1 and add nothing; (2,2), (3,2) on line 2.
  EXPECT_EQ(breeder_signature[pt(2, 1)], 2 * 135);
  play_game_move(BLACK, pt(1, 1));  // two liberties, one black stone
  neighbour_signature();
  EXPECT_EQ(breeder_signature[pt(2, 1)], 2 * 135 + 5 + 16 * 2 + 1);
}

TEST_F(Breeder, AverageTenWithAllCountsGivesAHundred) {
  neighbour_signature();
  const int32_t anchor = pt(5, 5);
  ASSERT_EQ(add_breeder_pattern(empty_block(breeder_signature[anchor], 'B', 3, 30)), "");
  find_breeder_hits();
  EXPECT_EQ(BPPGH[anchor], 100);
  EXPECT_EQ(BREED[anchor], 1);
  EXPECT_EQ(NHH[anchor], 16);  // eight symmetries, both colourings
  // A statistic of the other role suggests nothing for colour 1 unswapped,
  // and its average 20 would weigh 20.
  current_number_of_breeder_patterns = 0;
  ASSERT_EQ(add_breeder_pattern(empty_block(breeder_signature[anchor], 'B', 1, 20)), "");
  find_breeder_hits();
  EXPECT_EQ(BPPGH[anchor], 20);
}

TEST_F(Breeder, TransformOffsetForEachSymmetry) {
  const int32_t anchor = pt(5, 5), packed = pack_offset(2, 1);
  const int32_t want[8][2] = {{1, 2}, {-1, 2}, {1, -2}, {-1, -2}, {2, 1}, {-2, 1}, {2, -1}, {-2, -1}};
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(transform_offset(anchor, packed, k), pt(5 + want[k][0], 5 + want[k][1])) << k;
}

TEST_F(Breeder, StoreRoundTripAndEachCapacityRefused) {
  breeder_pattern a = empty_block(400, 'B', 2, 25), b = empty_block(300, 'W', 1, 10);
  a.info.food = 12;
  a.info.game_number = 3;
  a.info.move_number = 77;
  ASSERT_EQ(add_breeder_pattern(a), "");
  ASSERT_EQ(add_breeder_pattern(b), "");
  EXPECT_FALSE(add_breeder_pattern(a).empty()) << "a third pattern";
  const std::string bytes = breedpats_bytes();
  EXPECT_EQ(bytes.substr(bytes.size() / 2, 17), "     12:   3: 77:");  // the second after sorting
  current_number_of_breeder_patterns = 0;
  ASSERT_EQ(read_breedpats(bytes), "");
  ASSERT_EQ(current_number_of_breeder_patterns, 2);
  EXPECT_EQ(breeder_first_index[300], 0);  // sorted by signature
  EXPECT_EQ(breeder_first_index[400], 1);
  EXPECT_EQ(breedpats[1].info.food, 12);
  EXPECT_EQ(breedpats[1].info.move_number, 77);
  EXPECT_EQ(breedpats_bytes(), bytes);

  breeder_pattern many = b;
  many.info.hit_count = BREEDER_HIT_POINTS + 1;
  current_number_of_breeder_patterns = 0;
  EXPECT_FALSE(add_breeder_pattern(many).empty()) << "21 hit points";
  breeder_pattern no_end = b;
  std::memset(no_end.cells + 3, 'E', BREEDER_STRING - 3);  // no 'X' within 650 bytes
  EXPECT_FALSE(add_breeder_pattern(no_end).empty()) << "a cell string past 650 bytes";

  const std::string one = bytes.substr(0, bytes.size() / 2);
  std::string long_cells = one.substr(0, 17) + "N\x2c\x01";
  for (int i = 0; i < 216; ++i) long_cells += "Edd";
  long_cells += "X\nX\n";
  std::string long_stats = one.substr(0, one.find('\n') + 1);
  for (int i = 0; i < 93; ++i) long_stats += std::string("Bdd\x01\0\x0a\0", 7);
  long_stats += "X\n";
  std::string bad_digit = one, bad_code = one, bad_offset = one, bad_role = one;
  bad_digit[3] = 'x';
  bad_code[20] = 'Q';
  bad_offset[21] = 1;
  bad_role[one.find('\n') + 1] = 'Z';
  struct hostile {
    const char* what;
    std::string bytes;
  } cases[] = {{"three patterns", bytes + one},
               {"217 cells", long_cells},
               {"93 statistics", long_stats},
               {"a header with a letter", bad_digit},
               {"an unknown cell code", bad_code},
               {"an offset off any board", bad_offset},
               {"a statistic of no role", bad_role},
               {"a file cut short", one.substr(0, one.size() - 3)},
               {"a header cut short", bytes + "     1:"}};
  ASSERT_EQ(read_breedpats(bytes), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(read_breedpats(c.bytes).empty());
    EXPECT_EQ(current_number_of_breeder_patterns, 2);
    EXPECT_EQ(breedpats_bytes(), bytes);
  }
}

TEST_F(Breeder, StepForwardRecordsWhereLibertiesChanged) {
  play_game_move(BLACK, pt(3, 3));
  play_game_move(WHITE, pt(3, 4));
  goto_move(0);
  std::memset(liberty_change_move, 0, sizeof liberty_change_move);
  liberty_stats_switch = 1;
  step_forward();
  step_forward();
  liberty_stats_switch = 0;
  EXPECT_EQ(liberty_change_move[pt(3, 3)], 2);  // its liberties fell from 4 to 3 at entry 2
  EXPECT_EQ(liberty_change_move[pt(3, 4)], 2);
  EXPECT_EQ(liberty_change_move[pt(7, 7)], 0);
  EXPECT_EQ(stone_liberties_max5(pt(3, 3)), 3);
  EXPECT_EQ(stone_liberties_max5(pt(7, 7)), 0);
  EXPECT_EQ(breeder_move_score(1), 10);
  EXPECT_EQ(breeder_move_score(10), 33);
}
int32_t cells_of(const breeder_pattern& p) {
  int32_t n = 0;
  while (n < BREEDER_STRING && p.cells[n] != 'X') n += 3;
  return n / 3;
}

// The statistics entry of a role at the anchor's own offset: count, sum.
std::pair<int32_t, int32_t> anchor_stat(const breeder_pattern& p, uint8_t role) {
  for (int32_t i = 0; i + 7 <= BREEDER_STRING && p.stats[i] != 'X'; i += 7)
    if (p.stats[i] == role && (p.stats[i + 1] | p.stats[i + 2] << 8) == BREEDER_NO_OFFSET)
      return {p.stats[i + 3] | p.stats[i + 4] << 8, p.stats[i + 5] | p.stats[i + 6] << 8};
  return {0, 0};
}

bool holds_code(const breeder_pattern& p, uint8_t code, int32_t packed) {
  for (int32_t i = 0; i + 3 <= BREEDER_STRING && p.cells[i] != 'X'; i += 3)
    if (p.cells[i] == code && (p.cells[i + 1] | p.cells[i + 2] << 8) == packed) return true;
  return false;
}

// White's stone, then Black's move beside it that the breeder learns.
void two_move_game() {
  play_game_move(WHITE, pt(3, 3));
  play_game_move(BLACK, pt(4, 4));
}

TEST_F(Breeder, LearnsFromAGameAndCountsItsReplays) {
  two_move_game();
  feed_breeder_game(0, "two");
  ASSERT_EQ(current_number_of_breeder_patterns, 2) << "the store takes two of the three";
  for (int32_t i = 0; i < 2; ++i) {
    const breeder_pattern& p = breedpats[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.cells[0], 'N');
    EXPECT_TRUE(holds_code(p, 'W', pack_offset(-1, -1))) << "the white stone";
    EXPECT_TRUE(holds_code(p, '4', pack_offset(-1, -1))) << "with its liberties";
    EXPECT_TRUE(holds_code(p, 'E', BREEDER_NO_OFFSET)) << "the move's point";
    EXPECT_EQ(anchor_stat(p, 'B'), std::make_pair(1, 10)) << "the move follows the stone at once";
    EXPECT_EQ(p.info.move_number, 2);
    EXPECT_EQ(p.info.hit_count, 1);
    EXPECT_EQ(p.info.hit_points[0], pt(4, 4));
  }
  EXPECT_EQ(breeder_feeding, 0);
  EXPECT_EQ(liberty_stats_switch, 0);
  EXPECT_EQ(breeder_suggestions_on, 1);

  // A second replay adds to the statistics of the move, not new patterns.
  feed_breeder_game(1, "two");
  ASSERT_EQ(current_number_of_breeder_patterns, 2);
  for (int32_t i = 0; i < 2; ++i) {
    const auto [count, sum] = anchor_stat(breedpats[i], 'B');
    EXPECT_GT(count, 1) << i;
    EXPECT_EQ(sum, 10 * count) << i;
    EXPECT_EQ(breedpats[i].info.hit_count, 1) << "the same point is kept once";
  }
  // Before Black's move F2 suggests it with the full weight.
  goto_move(1);
  find_breeder_hits();
  EXPECT_EQ(BPPGH[pt(4, 4)], 100);
  EXPECT_GT(NHH[pt(4, 4)], 0);
  EXPECT_GT(BREED[pt(4, 4)], 0);
}

std::vector<std::string> traced;
void keep_trace(const char* text) { traced.emplace_back(text); }

TEST_F(Breeder, ANewPatternRepeatingAMatchIsDroppedAndAThirdRefused) {
  two_move_game();
  feed_breeder_game(0, "two");
  ASSERT_EQ(current_number_of_breeder_patterns, 2);
  breeder_pattern small = breedpats[0];
  for (int32_t i = 1; i < 2; ++i)
    if (cells_of(breedpats[i]) < cells_of(small)) small = breedpats[i];
  current_number_of_breeder_patterns = 0;
  ASSERT_EQ(add_breeder_pattern(small), "");

  goto_move(1);
  traced.clear();
  debug_listener = keep_trace;
  breeder_feeding = 1;
  breeder_fed_point = pt(4, 4);
  breeder_fed_colour = BLACK;
  breeder_snapshot_count = 0;
  PHBN = -1;
  find_breeder_hits();
  // The small pattern is White's stone on the diagonal (-1, -1) of the move.
  // Of the eight turns of the board only two keep that cell where it is (as
  // it stands, and mirrored in the diagonal through it), and the colour swap
  // wants a black stone there: two matches at the fed point, one snapshot each.
  EXPECT_EQ(breeder_snapshot_count, 2);
  EXPECT_EQ(breed_new_pattern(), 1) << "the 3x3 block repeats the match; the wider one fits; the widest does not";
  breeder_feeding = 0;
  debug_listener = nullptr;
  // Both snapshots hold the same two cells; the first one found is the one
  // the 3x3 block repeats.
  EXPECT_EQ(PHBN, 0);
  EXPECT_EQ(breeder_shown_snapshot[pt(4, 4)], 1);
  EXPECT_EQ(current_number_of_breeder_patterns, 2);
  bool refused = false;
  for (const auto& t : traced) refused = refused || t.find("the store holds 2 patterns") != std::string::npos;
  EXPECT_TRUE(refused);
}

TEST_F(Breeder, FeederReplaysTheGamesFolderAndSavesTheStore) {
  two_move_game();
  const std::string game = game_file_bytes();
  const auto home = std::filesystem::current_path();
  const auto dir = std::filesystem::temp_directory_path() / ("feeder_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "games" / "breed");
  std::filesystem::current_path(dir);
  std::ofstream("games/breed/C029.G9", std::ios::binary) << game;
  std::ofstream("games/breed/C030.G13", std::ios::binary) << game;  // another size: not fed
  fresh_board(9);
  play_game_move(BLACK, pt(7, 7));  // the game in hand comes back
  EXPECT_EQ(feed_breeder(), 1);
  EXPECT_EQ(current_number_of_breeder_patterns, 2);
  EXPECT_EQ(game_moves[0], 1);
  EXPECT_EQ(game_moves[1], pt(7, 7));
  const std::string stored = breedpats_bytes();
  current_number_of_breeder_patterns = 0;
  EXPECT_EQ(load_breedpats(), 1);
  EXPECT_EQ(breedpats_bytes(), stored);
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}
std::vector<std::string> breed_alerts;
void keep_breed_alert(const char* text) { breed_alerts.emplace_back(text); }

std::string slurp(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save that fails part way (the disc full after 10 bytes) leaves the old
// store byte for byte, names the file in the alert, and leaves nothing beside.
TEST_F(Breeder, AFailedSaveKeepsTheOldStoreAndSaysSo) {
  const auto home = std::filesystem::current_path();
  const auto dir = std::filesystem::temp_directory_path() / ("breed_save_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  ASSERT_EQ(add_breeder_pattern(empty_block(400, 'B', 2, 25)), "");
  ASSERT_EQ(save_breedpats(), 1);
  const std::string before = slurp("breed.dat");
  ASSERT_GT(before.size(), 10u);
  ASSERT_EQ(add_breeder_pattern(empty_block(300, 'W', 1, 10)), "");
  breed_alerts.clear();
  alert_listener = keep_breed_alert;
  int32_t saved = -1;
  {
    test_support::FileSizeLimit limit(10);
    saved = save_breedpats();
  }
  alert_listener = nullptr;
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(slurp("breed.dat"), before);
  ASSERT_EQ(breed_alerts.size(), 1u);
  EXPECT_EQ(breed_alerts[0].rfind("breed.dat could not be written", 0), 0u) << breed_alerts[0];
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no new file left beside";
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}
}  // namespace
