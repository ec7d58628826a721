// The shape database: region types, the local hash, the lookup, the best
// match with its suggestion boards, loading "shape.blk" and the maintenance
// routines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/evaluation/Database.h"
#include "engine/control/Io.h"
#include "engine/position/Play.h"
#include "engine/control/Rs232.h"
#include "engine/engine_command.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/alert_capture.h"

namespace fs = std::filesystem;

namespace {

// Names repeat across the turned copies, so the lookup needs both name and orientation. An unknown
// pair marks the test failed but still returns 0, a valid index, so the caller can go on without
// reading outside the table.
int type_index(const char* name, int orientation = 0) {
  for (int t = 0; t < shape_region_count; ++t)
    if (std::strcmp(shape_region_types[t].name, name) == 0 && shape_region_types[t].orientation == orientation)
      return t;
  ADD_FAILURE() << "no region type " << name << " turned " << orientation;
  return 0;
}

// Runs the body with the working folder set to a fresh scratch folder, so a
// test can write "shape.blk" without touching the one beside the program.
class scratch_folder {
 public:
  scratch_folder() {
    old_ = fs::current_path();
    // mkdtemp replaces the X characters in place, so the template has to be a writable array, not
    // a pointer to a literal.
    char tmpl[] = "/tmp/shape_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    fs::current_path(dir_);
  }
  // Steps back to the old folder before deleting the scratch one, so the process is not left in a
  // removed directory. The error_code form of remove_all keeps a failed clean-up from throwing out
  // of the destructor.
  ~scratch_folder() {
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before a loader opens the file.
    std::ofstream(name, std::ios::binary) << bytes;
  }

 private:
  fs::path old_, dir_;
};

// Serialises records as 32 bytes each: eight 32-bit fields in declaration order, low byte first. A
// hash of 5 becomes 05 00 00 00. This relies on local_hash being the first field and the other
// seven following without gaps.
std::string record_bytes(const std::vector<shape_record>& records) {
  std::string out;
  for (const shape_record& r : records) {
    const int32_t* f = &r.local_hash;
    for (int k = 0; k < 8; ++k)
      for (int b = 0; b < 4; ++b) out += static_cast<char>((static_cast<uint32_t>(f[k]) >> (8 * b)) & 0xff);
  }
  return out;
}

// Installs a table in ascending unsigned hash order, the order the loader insists on. Without the
// casts 0x80000000 would be negative and sort before 10. The caller must pass at most
// SHAPE_DB_MAX_SIZE records, as the copy has no bound of its own.
void set_table(std::vector<shape_record> records) {
  std::sort(records.begin(), records.end(), [](const shape_record& a, const shape_record& b) {
    return static_cast<uint32_t>(a.local_hash) < static_cast<uint32_t>(b.local_hash);
  });
  std::copy(records.begin(), records.end(), shape_database);
  size_of_shape_database = static_cast<int32_t>(records.size());
}

// Fills the fields the tests rarely vary with fixed values that later checks rely on: 20 hits,
// move number 5 and game 7.
shape_record record_for(uint32_t hash, int32_t good, int32_t bad, int32_t av = 3, int32_t shape = 0) {
  return {static_cast<int32_t>(hash), 20, 5, shape, 7, av, good, bad};
}

// Hashes the region of type t around p and fails the test if the region is not usable there. The
// rival count comes from a global that make_local_hash sets, so it is read straight after the
// call, before another hash can replace it.
uint32_t hash_at(int32_t p, int t, int32_t* rivals = nullptr) {
  int32_t legal = 0;
  const uint32_t h = make_local_hash(p, t, &legal, 0);
  EXPECT_EQ(legal, 1) << "type " << t << " at " << p;
  if (rivals) *rivals = num_empty_rivals;
  return h;
}

// The table and its switches are globals, so the fixture sets aside whatever records are loaded,
// gives each test an empty table on a fresh 19 x 19 board, and puts the records back afterwards.
class ShapeDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(19);
    init_shape_regions();
    shape_colour_swap = 0;
    diagnose_shape_number = -1;
    saved_size_ = size_of_shape_database;
    // The copy depends on the current size, so it has to come before the size is set to 0.
    saved_.assign(shape_database, shape_database + size_of_shape_database);
    size_of_shape_database = 0;
    movenumber = 50;  // past the opening limits
  }
  void TearDown() override {
    // Runs even when a test stops early at a failed ASSERT, so a forced shape number or a pending
    // stop does not leak into the next test.
    diagnose_shape_number = -1;
    stop_request = 0;
    std::copy(saved_.begin(), saved_.end(), shape_database);
    size_of_shape_database = saved_size_;
  }

 private:
  std::vector<shape_record> saved_;
  int32_t saved_size_ = 0;
};

TEST_F(ShapeDatabase, RegionTypesAreTheBasesFollowedByTheirTurnedCopies) {
  ASSERT_EQ(shape_region_count, 98);
  int bases = 0;
  for (int t = 0; t < shape_region_count; ++t) {
    const shape_region_type& rt = shape_region_types[t];
    const int w = 2 * rt.radius + 1;
    // A mask is a full square written row by row: radius 1 needs 9 characters, radius 2 needs 25.
    // Index w * w / 2 is then the centre, for instance 4 of 0..8.
    ASSERT_EQ(static_cast<int>(std::strlen(rt.mask)), w * w) << rt.name;
    EXPECT_EQ(rt.mask[w * w / 2], 'x') << "centre of " << rt.name << " turned " << rt.orientation;
    if (rt.orientation == 0) {
      EXPECT_EQ(rt.shape_number, bases) << rt.name;
      ++bases;
    } else {
      // A turned copy is compared with the entry before it, so it cannot be the first entry.
      // Together the two checks below force the copies of a base to follow it directly, with
      // orientations rising by one.
      ASSERT_GT(t, 0);
      EXPECT_EQ(rt.shape_number, shape_region_types[t - 1].shape_number);
      EXPECT_EQ(rt.orientation, shape_region_types[t - 1].orientation + 1);
    }
  }
  EXPECT_EQ(bases, 29);
  // A copy is its base turned: orientation 1 takes row i, column j to row -j, column i.
  const shape_region_type& base = shape_region_types[type_index("blob on edge")];
  const shape_region_type& turned = shape_region_types[type_index("blob on edge", 1)];
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) EXPECT_EQ(shape_region_cell(turned, i, -j), shape_region_cell(base, j, i));
  // Fixes the indices that other tests and stored records use as numbers: 5 for the small edge
  // region and 97 for the last type, the upper limit the loader accepts.
  EXPECT_EQ(type_index("small 3x2 region to fit on edge"), 5);
  EXPECT_EQ(type_index("blob on edge II", 7), 97);
}

TEST_F(ShapeDatabase, ScoresAndAgeWeights) {
  struct score_case {
    // The score is the percentage of good hits less an even share among the rivals, not below 0.
    // 30 good and 70 bad with 4 rivals give 30 - 25 = 5; 100 good with 8 rivals give 100 - 12 =
    // 88; no rivals give 0.
    int32_t good, bad, rivals, score;
  } cases[] = {{30, 70, 4, 5}, {1, 0, 1, 0}, {100, 0, 8, 88}, {0, 50, 3, 0}, {3, 1, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(shape_record_score(record_for(1, c.good, c.bad), c.rivals), c.score)
        << c.good << "/" << c.bad << "/" << c.rivals;
  struct weight_case {
    // The weight falls from 100 at one move to 20 at fourteen. Ages outside 1..14, including zero
    // and negative ones, get the floor of 10.
    int32_t av, weight;
  } weights[] = {{0, 10}, {1, 100}, {3, 97}, {14, 20}, {15, 10}, {-4, 10}, {1000, 10}};
  for (const auto& w : weights) EXPECT_EQ(shape_age_weight(w.av), w.weight) << w.av;
}

TEST_F(ShapeDatabase, RecordWithoutHitsScoresZeroInsteadOfDividingByZero) {
  alert_capture alerts;
  EXPECT_EQ(shape_record_score(record_for(1, 0, 0), 4), 0);
  ASSERT_EQ(alerts.alerts.size(), 1u);
  EXPECT_EQ(alerts.alerts[0], "g_p_b = 0");
}

TEST_F(ShapeDatabase, LookupFindsRecordsAndInsertionPlaces) {
  const uint32_t big = 0x80000000u;
  struct lookup_case {
    std::vector<uint32_t> table;
    uint32_t hash;
    // For a hit, found is the record's index and place is not checked. For a miss, place is the
    // index where the hash would have to be inserted to keep the order, from 0 up to the table
    // size.
    int32_t found, place;
  } cases[] = {
      {{}, 5, -1, 0},
      {{10}, 10, 0, -1},
      {{10}, 3, -1, 0},
      {{10}, 11, -1, 1},
      {{10, 20, 30, 40, 50}, 10, 0, -1},
      {{10, 20, 30, 40, 50}, 50, 4, -1},
      {{10, 20, 30, 40, 50}, 30, 2, -1},
      {{10, 20, 30, 40, 50}, 40, 3, -1},
      {{10, 20, 30, 40, 50}, 9, -1, 0},
      {{10, 20, 30, 40, 50}, 51, -1, 5},
      {{10, 20, 30, 40, 50}, 35, -1, 3},
      {{10, 20}, 15, -1, 1},
      {{10, big, big + 7, 0xfffffff0u}, big + 7, 2, -1},
      {{10, big, big + 7, 0xfffffff0u}, big + 1, -1, 2},
      {{10, big, big + 7, 0xfffffff0u}, 0xffffffffu, -1, 4},
      {{10, big, big + 7, 0xfffffff0u}, 0x7fffffffu, -1, 1},
  };
  for (const auto& c : cases) {
    std::vector<shape_record> records;
    for (uint32_t h : c.table) records.push_back(record_for(h, 1, 1));
    set_table(records);
    // Reset before each lookup, so that a place left by the previous case cannot pass for this
    // one's answer.
    shape_insert_place = -1;
    EXPECT_EQ(find_in_shape_database(c.hash), c.found) << "hash " << c.hash << " in " << c.table.size();
    if (c.found < 0) {
      EXPECT_EQ(shape_insert_place, c.place) << "hash " << c.hash << " in " << c.table.size();
    }
  }
}

TEST_F(ShapeDatabase, NearBoardIsTheDistanceToTheNearestOtherStone) {
  make_near_board();
  // Distances stop at 8, which also stands for no other stone at all. A stone does not count
  // itself, so the lone stone at (1, 1) reads 8 too. The larger of the column and row differences
  // counts: (8, 3) is 7 away and the diagonal neighbour (2, 2) is 1 away.
  EXPECT_EQ(NEAR[pt(10, 10)], 8);
  set_position({"X"});  // a stone at the top-left corner
  make_near_board();
  EXPECT_EQ(NEAR[pt(1, 1)], 8);
  EXPECT_EQ(NEAR[pt(2, 2)], 1);
  EXPECT_EQ(NEAR[pt(8, 3)], 7);
  EXPECT_EQ(NEAR[pt(9, 1)], 8);
}

// Column and row (x, y) under board symmetry s, about the board centre.
void turn_xy(int s, int x, int y, int& nx, int& ny) {
  const int n = boardsize + 1;
  nx = x;
  ny = y;
  // Cases 1 to 3 are the turns, 4 to 7 the reflections, and 0 leaves the point alone. Under case 1
  // the point (10, 9) goes to (11, 10).
  switch (s) {
    case 1: nx = n - y; ny = x; break;
    case 2: nx = n - x; ny = n - y; break;
    case 3: nx = y; ny = n - x; break;
    case 4: nx = y; ny = x; break;
    case 5: nx = n - x; break;
    case 6: ny = n - y; break;
    case 7: nx = n - y; ny = n - x; break;
    default: break;
  }
}

// The type of the same shape number whose region around the turned point is
// the turned region of type t, or -1.
int matching_copy(int t, int x, int y, int s) {
  // Cells of the candidate are read within this type's radius, so the search relies on copies of
  // one shape number sharing a radius.
  const shape_region_type& rt = shape_region_types[t];
  int cx, cy;
  turn_xy(s, x, y, cx, cy);
  for (int u = 0; u < shape_region_count; ++u) {
    if (shape_region_types[u].shape_number != rt.shape_number) continue;
    bool same = true;
    for (int dy = -rt.radius; dy <= rt.radius && same; ++dy)
      for (int dx = -rt.radius; dx <= rt.radius && same; ++dx) {
        int qx, qy;
        // The whole point is turned and the turned centre subtracted afterwards, which leaves the
        // turned offset. With s = 1 the offset (1, 0) becomes (0, 1). Points beyond the edge do no
        // harm, since only region masks are read here, not the board.
        turn_xy(s, x + dx, y + dy, qx, qy);
        same = shape_region_cell(rt, dx, dy) == shape_region_cell(shape_region_types[u], qx - cx, qy - cy);
      }
    if (same) return u;
  }
  return -1;
}

TEST_F(ShapeDatabase, EightBoardTransformsThroughTheMatchingCopiesGiveOneHash) {
  // Stones around the point, one in atari, so every key table plays a part.
  struct stone {
    int dx, dy, colour;
  };
  const std::vector<stone> stones = {{-1, 0, BLACK}, {1, -1, WHITE}, {0, 1, WHITE}, {-1, 1, BLACK},
                                     {2, 0, BLACK},  {1, 1, BLACK},  {-2, -1, WHITE}};
  struct hash_case {
    const char* name;
    int x, y;  // the point
  } cases[] = {{"offset blob on 5x5", 10, 9}, {"wedge on 9x9", 8, 11}, {"blob on edge", 6, 19},
               {"small 3x2 region to fit on edge", 12, 19}, {"simple 3x3 no template", 4, 2},
               {"corner bit on 9x9", 5, 5}};
  for (const auto& c : cases) {
    const int t = type_index(c.name);
    uint32_t first = 0;
    // Symmetry 0 changes nothing, so its hash is the reference for the other seven.
    for (int s = 0; s < 8; ++s) {
      fresh_board(19);
      movenumber = 50;
      for (const stone& st : stones) {
        const int x = c.x + st.dx, y = c.y + st.dy;
        // For the cases on row 19 the stones one row further down fall off the board. They are
        // skipped before turning, so all eight boards hold the same set of stones.
        if (x < 1 || x > 19 || y < 1 || y > 19) continue;
        int nx, ny;
        turn_xy(s, x, y, nx, ny);
        ASSERT_EQ(make_move(st.colour, pt(nx, ny)), 1);
      }
      const int u = matching_copy(t, c.x, c.y, s);
      ASSERT_GE(u, 0) << c.name << " has no copy for symmetry " << s;
      int px, py;
      turn_xy(s, c.x, c.y, px, py);
      const uint32_t h = hash_at(pt(px, py), u);
      if (s == 0) first = h;
      EXPECT_EQ(h, first) << c.name << " under symmetry " << s << " through type " << u;
    }
  }
}

TEST_F(ShapeDatabase, LocalHashRefusesRegionsItCannotUse) {
  set_position({"", "", "", ".XOX", ".OXO", ".X.X", ".OX."});  // 7 stones around (3, 6), 10 in its 5 x 5
  int32_t legal = 1;
  make_local_hash(pt(3, 6), type_index("simple 3x3 no template"), &legal, 0);
  EXPECT_EQ(legal, 1);  // 7 stones in the 3 x 3
  make_local_hash(pt(3, 6), type_index("simple 5x5 no template"), &legal, 0);
  EXPECT_EQ(legal, 0);  // more than 7 stones
  make_local_hash(pt(1, 1), type_index("simple 3x3 no template"), &legal, 0);
  EXPECT_EQ(legal, 0);  // leaves the board
  make_local_hash(pt(10, 10), type_index("blob on edge"), &legal, 0);
  EXPECT_EQ(legal, 0);  // an edge type off the first line
  make_local_hash(pt(10, 10), type_index("simple 5x5 no template"), &legal, pt(13, 10));
  EXPECT_EQ(legal, 0);  // q outside the window
  make_local_hash(pt(10, 10), type_index("simple 5x5 no template"), &legal, pt(12, 10));
  EXPECT_EQ(legal, 1);
  EXPECT_EQ(num_empty_rivals, 21);  // the 5 x 5 less its corners
  make_local_hash(pt(10, 10), type_index("3x4"), &legal, pt(8, 10));
  EXPECT_EQ(legal, 0);  // q is not a cell of the region
  // Swapping the colours changes the hash; swapping them back restores it.
  set_position({"", "", "", "", "", "", "", "", "", ".........X"});
  const uint32_t plain = hash_at(pt(11, 10), 0);
  shape_colour_swap = 1;
  // The swap flag is read while hashing and stays set until cleared, so it goes back to 0 before
  // the comparison hash below.
  const uint32_t swapped = hash_at(pt(11, 10), 0);
  shape_colour_swap = 0;
  EXPECT_NE(plain, swapped);
  EXPECT_EQ(hash_at(pt(11, 10), 0), plain);
}

TEST_F(ShapeDatabase, SuggestionScoreIsTheWeightedHitShare) {
  // One stone; the point beside it matches a 3 x 3 record 30/70 seen 3 moves
  // before being played.
  set_position({"", "", "", "", "", "", "", "", "", ".........X"});
  const int32_t p = pt(11, 10);
  int32_t rivals = 0;
  const uint32_t h = hash_at(p, 0, &rivals);
  ASSERT_EQ(rivals, 8);
  set_table({record_for(h, 60, 40, 3)});
  make_shape_suggestions();
  // 60 good hits of 100 give 60, less 100 / 8 = 12 for the rivals, so 48. A record of age 3 has
  // weight 97, and 48 * 97 / 100 truncates to 46; PSM adds its base of 100 and holds 146.
  const int32_t s = 60 - 100 / 8;
  EXPECT_EQ(SDBCO[p], s);
  EXPECT_EQ(PGBS[p], s * 97 / 100);
  EXPECT_EQ(PSM[p], s * 97 / 100 + 100);
  EXPECT_EQ(SDB[p], 1);
  // These three show the record's game, average age and hit count, the 7, 3 and 20 put in by
  // record_for.
  EXPECT_EQ(SDBGN[p], 7);
  EXPECT_EQ(SDBAN[p], 3);
  EXPECT_EQ(SDBNH[p], 20);
  // PSM is 0 on a stone, and an empty point without a match keeps the plain 100.
  EXPECT_EQ(PSM[pt(10, 10)], 0);  // the stone
  EXPECT_EQ(PSM[pt(3, 3)], 100);
  EXPECT_EQ(PGBS[pt(3, 3)], 0);
}

TEST_F(ShapeDatabase, ThirtySeventyWithFourRivalsGivesFourAndPsm104) {
  // Five stones in the 3 x 3 of (10, 10) leave it 4 empty cells.
  set_position({"", "", "", "", "", "", "", "", "........XOX", "........O..", "........X.."});
  const int32_t p = pt(10, 10);
  int32_t rivals = 0;
  const uint32_t h = hash_at(p, 0, &rivals);
  ASSERT_EQ(rivals, 4);
  set_table({record_for(h, 30, 70, 3)});
  make_shape_suggestions();
  EXPECT_EQ(SDBCO[p], 5);
  // The score 30 - 100 / 4 = 5 is weighted by 97: 485 / 100 truncates to 4, hence 104 and not 105.
  EXPECT_EQ(PGBS[p], 4);
  EXPECT_EQ(PSM[p], 104);
}

TEST_F(ShapeDatabase, ThreeByThreeMissEndsTheSearch) {
  set_position({"", "", "", "", "", "", "", "", "", ".........X"});
  const int32_t p = pt(11, 10);
  const int t5 = type_index("simple 5x5 no template");
  const uint32_t h3 = hash_at(p, 0), h5 = hash_at(p, t5);
  set_table({record_for(h5, 90, 10, 3, t5)});
  // best_match is called directly in this test, so the distance board is built by hand first.
  make_near_board();
  EXPECT_EQ(best_match(p), -1);
  // With the 3 x 3 present, the match grows to the 5 x 5 that contains it,
  // although its score is lower.
  set_table({record_for(h3, 90, 10), record_for(h5, 40, 60, 3, t5)});
  make_near_board();
  const int32_t r = best_match(p);
  ASSERT_GE(r, 0);
  EXPECT_EQ(static_cast<uint32_t>(shape_database[r].local_hash), h5);
  // The paint board shows the region that won: (13, 12) lies two columns and two rows from p,
  // inside the 5 x 5, while (14, 12) is one column beyond it.
  EXPECT_EQ(shape_paint_board[pt(13, 12)], 'x');
  EXPECT_EQ(shape_paint_board[pt(14, 12)], 0);
}

TEST_F(ShapeDatabase, OpeningLimitsByMove) {
  // The cases sit on both sides of the limits. The edge point (1, 10) is refused at move 10 and
  // accepted at move 11, as is the centre, which is also refused at move 4.
  struct limit_case {
    int32_t move;
    int x, y;
    bool looked_up;
  } cases[] = {
      {1, 4, 4, true},   {4, 3, 5, true},   {4, 2, 4, false},  {4, 4, 6, false},  {4, 10, 10, false},
      {5, 2, 10, true},  {10, 5, 9, true},  {10, 6, 6, false}, {10, 1, 10, false}, {11, 1, 10, true},
      {11, 10, 10, true},
  };
  for (const auto& c : cases) {
    fresh_board(19);
    const int32_t p = pt(c.x, c.y);
    // A stone beside the point, and the 3 x 3 (or, on the edge, the small
    // edge region) of the point in the table.
    ASSERT_EQ(make_move(BLACK, c.x < 19 ? p + 1 : p - 1), 1);
    const int t = c.x == 1 ? type_index("small 3x2 region to fit on edge", 3) : 0;
    int32_t legal = 0;
    const uint32_t h = make_local_hash(p, t, &legal, 0);
    ASSERT_EQ(legal, 1) << c.x << "," << c.y;
    // The matching record is in the table for every case, so a miss can only come from the opening
    // limit.
    set_table({record_for(h, 90, 10, 3, t)});
    // Set after the stone is played, so best_match sees the case's number whatever make_move did
    // to the counter.
    movenumber = c.move;
    make_near_board();
    EXPECT_EQ(best_match(p) >= 0, c.looked_up) << "move " << c.move << " at " << c.x << "," << c.y;
  }
}

TEST_F(ShapeDatabase, DiagnoseShapeNumberTriesOnlyThatType) {
  // A bottom-edge point: the 3 x 3 leaves the board, the edge types fit.
  set_position({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ".........X"});
  const int32_t p = pt(11, 19);
  const int blob = type_index("blob on edge");
  const uint32_t h5 = hash_at(p, 5), hb = hash_at(p, blob);
  set_table({record_for(h5, 60, 40, 3, 5), record_for(hb, 90, 10, 3, blob)});
  make_near_board();
  // Turns the matched record's index into its region type, or -1 for no match, so the checks do
  // not depend on the sorted position.
  auto matched = [&] {
    const int32_t r = best_match(p);
    return r < 0 ? -1 : shape_database[r].shape;
  };
  EXPECT_EQ(matched(), blob);  // the larger region that contains the small one
  diagnose_shape_number = 5;
  EXPECT_EQ(matched(), 5);
  diagnose_shape_number = blob;
  EXPECT_EQ(matched(), blob);
  // Type 0 is the 3 x 3, which does not fit on the bottom row, so forcing it leaves nothing to
  // try.
  diagnose_shape_number = 0;
  EXPECT_EQ(matched(), -1);
}

TEST_F(ShapeDatabase, EmptyBoardOrEmptyTableGivesNoSuggestion) {
  make_shape_suggestions();  // empty table
  for (int32_t p = first_point; p <= last_point; ++p) {
    EXPECT_EQ(PGBS[p], 0);
    if (BD[p] == EMPTY) {
      EXPECT_EQ(PSM[p], 100);
    }
  }
  // With this record present the shape around an inner point of the empty board is known, yet no
  // suggestion may appear, because no stone is near: NEAR is 8 throughout.
  const uint32_t h = hash_at(pt(10, 10), 0);  // the empty 3 x 3
  set_table({record_for(h, 90, 10)});
  make_shape_suggestions();
  for (int32_t p = first_point; p <= last_point; ++p) {
    EXPECT_EQ(NEAR[p], 8);
    EXPECT_EQ(PGBS[p], 0);
  }
}

TEST_F(ShapeDatabase, StopMidLoopStillBuildsPsm) {
  set_position({"", "", "", "", "", "", "", "", "", ".........X"});
  std::vector<shape_record> records;
  // Gives each of the stone's eight neighbours a record, so a zero in PGBS there means the loop
  // did not reach the point, not that it had no match.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) records.push_back(record_for(hash_at(pt(10 + dx, 10 + dy), 0), 90, 10));
  set_table(records);
  // Static so that the callbacks can use them without captures. They keep their values between
  // runs of the test, which is why they are reset below.
  static int32_t calls, stop_at;
  static uint32_t now;
  calls = 0;
  now = 0;
  // Yield 1 comes before the loop, then one per point: stop at row 10.
  stop_at = 2 + (pt(1, 10) - first_point);
  event_callback = [] {
    if (++calls == stop_at) stop_request = 1;
  };
  // Each reading moves the clock on by 2, so with yield_ratio 1 time has always passed between
  // yields and the event callback can be counted call by call.
  clock_callback = [] { return now += 2; };
  yield_ratio = 1;
  yield_enabled = 1;
  make_shape_suggestions();
  // The hooks and the ratio are globals that the fixture does not restore, so they are put back
  // here.
  event_callback = nullptr;
  clock_callback = nullptr;
  yield_enabled = 0;
  yield_ratio = 1000;
  EXPECT_EQ(stop_request, 1);
  stop_request = 0;
  // Row 9 was finished before the stop and has suggestions. Rows 10 and 11 have records as well
  // but were not reached, so they stay 0.
  EXPECT_GT(PGBS[pt(9, 9)], 0);
  EXPECT_GT(PGBS[pt(11, 9)], 0);
  EXPECT_EQ(PGBS[pt(9, 10)], 0);
  EXPECT_EQ(PGBS[pt(11, 11)], 0);
  // PSM is still derived for the whole board after the stop, so unreached empty points hold 100
  // instead of a stale value.
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) {
      EXPECT_EQ(PSM[p], PGBS[p] + 100) << p;
    }
  EXPECT_EQ(PSM[pt(10, 10)], 0);
}

TEST_F(ShapeDatabase, InvalidationClearsTheWindowOnTheBoardOnly) {
  fresh_board(9);
  // Fills the cells outside the board too, so the loop below also catches a window that spills
  // over the edge at the corner (1, 1).
  std::memset(SSV, 1, sizeof SSV);
  invalidate_shape_suggestions(pt(1, 1));
  for (int32_t q = 0; q < BOARD_CELLS; ++q) {
    const bool inside = on_board(q) && XORD[q] <= 5 && YORD[q] <= 5;
    EXPECT_EQ(SSV[q], inside ? 0 : 1) << q;
  }
  // Point 0 clears nothing, while -1 clears the whole board.
  invalidate_shape_suggestions(0);
  EXPECT_EQ(SSV[pt(9, 9)], 1);
  invalidate_shape_suggestions(-1);
  for (int32_t q = first_point; q <= last_point; ++q) EXPECT_EQ(SSV[q], 0);
  std::memset(SSV, 0, sizeof SSV);
}

TEST_F(ShapeDatabase, NamedBoardsShowTheMatchedRecord) {
  for (const char* name : {"SDBAN", "SDBCO", "SDBNH", "SDBGN", "PGBS", "PSM", "SDB", "NEAR", "SSV"}) {
    const named_board* found = nullptr;
    // Entries may have no name, so the pointer is tested before strcmp reads it.
    for (const named_board& b : named_board_table)
      if (b.name && std::strcmp(b.name, name) == 0) found = &b;
    ASSERT_NE(found, nullptr) << name;
    EXPECT_NE(found->board, nullptr) << name;
  }
}

// ---- Loading ---------------------------------------------------------------------
TEST_F(ShapeDatabase, ShippedFileLoads) {
  alert_capture alerts;
  load_shape_block();
  // The message is evaluated only when the check fails, so the first alert is read only if there
  // is one.
  EXPECT_TRUE(alerts.alerts.empty()) << alerts.alerts[0];
  EXPECT_GT(size_of_shape_database, 10000);
  EXPECT_EQ(static_cast<size_t>(size_of_shape_database) * 32, fs::file_size("shape.blk"));
}

TEST_F(ShapeDatabase, BadFilesAreRefusedLikeAMissingOne) {
  // The last hash is negative as a signed number, so this file loads only if the order is checked
  // unsigned.
  const std::string good = record_bytes({record_for(5, 1, 2), record_for(9, 3, 4), record_for(0x90000000u, 1, 0)});
  // One record over the limit, with rising hashes and valid fields, so that the count is the only
  // ground for refusal.
  std::vector<shape_record> too_many(SHAPE_DB_MAX_SIZE + 1, record_for(0, 1, 1));
  for (size_t i = 0; i < too_many.size(); ++i) too_many[i].local_hash = static_cast<int32_t>(i);
  // Returns a copy of the good file with one field overwritten, at byte record * 32 + field * 4.
  // Field 0 is the hash, 3 the shape, 6 and 7 the good and bad hits. with(1, 0, 5) writes at byte
  // 32 and makes the second hash equal the first.
  auto with = [&](size_t record, int field, int32_t value) {
    std::string b = good;
    for (int k = 0; k < 4; ++k) b[record * 32 + field * 4 + k] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xff);
    return b;
  };
  struct bad_case {
    const char* what;
    std::string bytes;
    const char* alert;
  } cases[] = {
      {"part of a record", good + "abc", "failed to load shape.blk: its size (99 bytes) is not a whole number of 32-byte records"},
      {"too many records", record_bytes(too_many), "failed to load shape.blk: it holds more than 95000 records"},
      {"equal hashes", with(1, 0, 5), "failed to load shape.blk: record 1: its hash is not above the one before"},
      {"descending hashes", with(2, 0, 7), "failed to load shape.blk: record 2: its hash is not above the one before"},
      {"shape 98", with(0, 3, 98), "failed to load shape.blk: record 0: shape 98 lies outside 0..97"},
      {"shape -1", with(2, 3, -1), "failed to load shape.blk: record 2: shape -1 lies outside 0..97"},
      {"negative goodhits", with(1, 6, -3), "failed to load shape.blk: record 1: negative goodhits or badhits"},
      {"negative badhits", with(2, 7, -1), "failed to load shape.blk: record 2: negative goodhits or badhits"},
  };
  scratch_folder folder;
  {
    alert_capture alerts;
    // The scratch folder is still empty here, so this is the missing-file case, with the bare
    // message.
    load_shape_block();
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0], "failed to load shape.blk");
    EXPECT_EQ(size_of_shape_database, 0);
  }
  // Loading a good file first leaves three records in the table, so the first bad file has to
  // empty it, not merely fail to fill it.
  folder.write("shape.blk", good);
  load_shape_block();
  EXPECT_EQ(size_of_shape_database, 3);
  EXPECT_EQ(static_cast<uint32_t>(shape_database[2].local_hash), 0x90000000u);
  for (const auto& c : cases) {
    folder.write("shape.blk", c.bytes);
    // A new capture for each case, so the count of one covers this load alone.
    alert_capture alerts;
    load_shape_block();
    ASSERT_EQ(alerts.alerts.size(), 1u) << c.what;
    EXPECT_EQ(alerts.alerts[0], c.alert) << c.what;
    EXPECT_EQ(size_of_shape_database, 0) << c.what;
    // After a refusal the engine must behave as with an empty table: no suggestion beside the
    // stone and the plain 100 in PSM.
    set_position({"", "", "", "", "", "", "", "", "", ".........X"});
    make_shape_suggestions();
    EXPECT_EQ(PGBS[pt(11, 10)], 0) << c.what;
    EXPECT_EQ(PSM[pt(11, 10)], 100) << c.what;
    fresh_board(19);
    movenumber = 50;
  }
}

// ---- Maintenance -----------------------------------------------------------------
TEST_F(ShapeDatabase, AddingKeepsOrderAndARunningMean) {
  movenumber = 12;
  add_to_shape_database(50, 3, 1, 400);
  add_to_shape_database(0xf0000000u, 4, 1, 100);
  add_to_shape_database(10, 5, 2, 700);
  add_to_shape_database(50, 3, 2, 200);
  add_to_shape_database(50, 3, 2, 100);
  ASSERT_EQ(size_of_shape_database, 3);
  EXPECT_EQ(shape_database[0].local_hash, 10);
  EXPECT_EQ(static_cast<uint32_t>(shape_database[2].local_hash), 0xf0000000u);
  const shape_record& r = shape_database[1];
  EXPECT_EQ(r.numhits, 3);
  // Each new value moves the mean by its difference divided by the new hit count: 400, then 400 -
  // 200 / 2 = 300, then 300 - 66 = 234, as -200 / 3 truncates towards zero.
  EXPECT_EQ(r.av_moves_till_played, 400 + (200 - 400) / 2 + (100 - 300) / 3);
  // The stored move number is one less than the global counter, 11 for 12. The game stays 1
  // although the later hits came from game 2.
  EXPECT_EQ(r.movenumber, 11);
  EXPECT_EQ(r.shape, 3);
  EXPECT_EQ(r.game, 1);
  // The other two records have one hit each and go; the one with three stays.
  remove_low_hitters(2);
  ASSERT_EQ(size_of_shape_database, 1);
  EXPECT_EQ(shape_database[0].local_hash, 50);
}

TEST_F(ShapeDatabase, FullTableDropsNewShapesWithAnAlert) {
  std::vector<shape_record> records(SHAPE_DB_MAX_SIZE);
  // Only even hashes are present, so 3 is a new shape with no room, while 4 is already at index 2.
  for (int32_t i = 0; i < SHAPE_DB_MAX_SIZE; ++i) records[i] = record_for(static_cast<uint32_t>(2 * i), 1, 1);
  set_table(records);
  alert_capture alerts;
  add_to_shape_database(3, 0, 0, 100);
  add_to_shape_database(4, 0, 0, 100);
  ASSERT_EQ(alerts.alerts.size(), 1u);
  EXPECT_EQ(alerts.alerts[0], "size_of_shape_database == MAX_SIZE..!");
  EXPECT_EQ(size_of_shape_database, SHAPE_DB_MAX_SIZE);
  // A known shape needs no room: its count rises from 20 to 21 even in a full table, and only the
  // new shape raised the alert.
  EXPECT_EQ(shape_database[2].numhits, 21);
}

TEST_F(ShapeDatabase, BuildCountsPlayedAndNearbyShapes) {
  // Black plays on an empty 3 x 3 twice (moves 1 and 3); white's move 2 has
  // black's stone in its 3 x 3, so that shape is seen once and dropped, and
  // three empty points beside white's play (their 3 x 3 holds its point but
  // no stone) count as places the empty shape stood and was not played.
  shape_game_source source;
  source.count = 2;
  // Game 1 fails with a reason, which must end up as a note under its zero-based number without
  // stopping the build.
  source.set_up = [](int32_t game, std::vector<shape_game_move>& moves, std::string& why) {
    if (game == 1) {
      why = "unreadable";
      return false;
    }
    clearboards();
    initplay();
    moves = {{BLACK, pt(10, 10)}, {WHITE, pt(11, 10)}, {BLACK, pt(4, 4)}, {WHITE, 0}};
    return true;
  };
  // The build writes its dump into the working folder, so it runs in a scratch one.
  scratch_folder folder;
  shape_build_report report;
  build_shape_database(source, 0, 0, 2, &report);
  EXPECT_EQ(report.games_read, 1);
  ASSERT_EQ(report.notes.size(), 1u);
  EXPECT_EQ(report.notes[0], "record 1: unreadable");
  EXPECT_EQ(report.collected, 2);
  ASSERT_EQ(size_of_shape_database, 1);
  const shape_record& r = shape_database[0];
  EXPECT_EQ(r.numhits, 2);
  EXPECT_EQ(r.goodhits, 2);
  EXPECT_EQ(r.badhits, 3);
  // While building, ages are kept in hundredths: move 1 gives 100 and move 3 gives 300, with mean
  // 200. The finished record is divided by 100 and holds 2.
  EXPECT_EQ(r.av_moves_till_played, (100 + (300 - 100) / 2) / 100);
  EXPECT_EQ(r.movenumber, 0);
  EXPECT_EQ(r.shape, 0);
  EXPECT_EQ(r.game, 0);
  EXPECT_TRUE(fs::exists("xx000.dat"));
}

TEST_F(ShapeDatabase, TextDumpNamesTheShapeAndListsTheRecords) {
  // Given in descending order, but set_table puts hash 12 first. The dump prints hashes as signed
  // numbers padded with zeros to eleven characters, so 0xfffffffe appears as -0000000002.
  set_table({record_for(0xfffffffeu, 4, 5, 6, 22), record_for(12, 1, 2, 3, 21)});
  scratch_folder folder;
  ASSERT_EQ(write_shape_dat(9), 1);
  std::ifstream in("xx009.dat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The whole text is compared, including the space that ends each record line.
  EXPECT_EQ(text,
            ".xx009.dat\n"
            ".for (shape = 22;shape < 26;shape++)\n"
            ".[edge pattern on 7x7]\n"
            ".         # Hit Mov Shp Gam  Av  Gd    Bd\n"
            "00000000012 20 5 21 7 3 1 2 \n"
            "-0000000002 20 5 22 7 6 4 5 \n");
}

}  // namespace
