// Routines the engine keeps but does not call itself: what each answers and
// what it leaves changed, so that a caller wired up later gets what the
// header says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/position/Armies.h"
#include "engine/choice/Breed.h"
#include "engine/evaluation/Fan.h"
#include "engine/evaluation/Grpsafe.h"
#include "engine/readers/Loselad.h"
#include "engine/readers/Ladder.h"
#include "engine/position/Misc.h"
#include "engine/evaluation/Newpoke.h"
#include "engine/position/Play.h"
#include "engine/choice/Prepare.h"
#include "engine/control/Rs232.h"
#include "engine/boards.h"
#include "engine/ground/choiceboards.h"
#include "engine/console/Comms.h"
#include "engine/console/Dictionary.h"
#include "engine/console/Files.h"
#include "engine/ground/evalboards.h"
#include "engine/position/mrtsrch.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/alert_capture.h"

namespace {

// Fixture for the tests below. Each starts on a 9-line board, which the expected points and names
// rely on, and hands back a 19-line one. Tables and globals that a test overwrites are saved and
// put back by the test itself, so a new test that changes one should do the same.
class KeptRoutines : public ::testing::Test {
 protected:
  void SetUp() override { fresh_board(9); }
  void TearDown() override { fresh_board(19); }
};

// An army is named by one of its points, and each of its stones gives the same answer. A lone
// stone names its own army, as at (4,1).
TEST_F(KeptRoutines, ArmyAccessorsNameTheArmyAndItsSize) {
  set_position({"XX.O",
                ".X..",
                "...."});
  // The name is read from the table because the test does not fix which of the three stones gives
  // it.
  const int32_t army = ARMYAT[pt(1, 1)];
  struct Case {
    int32_t point, army, size;
  } cases[] = {{pt(1, 1), army, 3}, {pt(2, 1), army, 3}, {pt(2, 2), army, 3},
               {pt(4, 1), pt(4, 1), 1}, {-1, 0, 0}, {BOARD_CELLS, 0, 0}};
  // The last two cases lie one step off either end of the cell range, where both accessors must
  // answer 0 instead of indexing the tables.
  for (const Case& c : cases) {
    EXPECT_EQ(army_at(c.point), c.army) << c.point;
    EXPECT_EQ(army_size_at(c.point), c.size) << c.point;
  }
}

TEST_F(KeptRoutines, NeighbourColourAndOrthogonalAreaShare) {
  set_position({"...",
                ".X.",
                "..O"});
  // Diagonals count as neighbours: (1,1) touches the black stone at (2,2) only by its corner, and
  // (4,4) touches the white one at (3,3) the same way. (3,2) lies beside both stones and answers 1
  // for either colour.
  struct Case {
    int32_t point, colour, want;
  } cases[] = {{pt(1, 1), BLACK, 1}, {pt(3, 2), BLACK, 1}, {pt(3, 2), WHITE, 1}, {pt(1, 1), WHITE, 0},
               {pt(4, 4), WHITE, 1}, {pt(5, 5), BLACK, 0}, {pt(5, 5), WHITE, 0}};
  for (const Case& c : cases) EXPECT_EQ(has_neighbour_of_colour(c.point, c.colour), c.want) << c.point;

  uint8_t kept[BOARD_CELLS];
  std::memcpy(kept, WAB, sizeof kept);
  // The area table is zeroed so that the three cells set next are the whole input. The saved copy
  // goes back at the end.
  std::memset(WAB, 0, sizeof WAB);
  // Around (2,1): (1,1) and (3,1) empty, (2,2) a stone whose WAB is not area.
  WAB[pt(1, 1)] = 40;
  WAB[pt(3, 1)] = 30;
  WAB[pt(2, 2)] = 90;
  // The empty neighbours give 40 + 30 = 70, and the 90 under the stone is left out. The second
  // argument scales that as a percentage: 70 of 100 is 70, and 70 of 50 is 35.
  EXPECT_EQ(share_of_orthogonal_area(pt(2, 1), 100), 70);
  EXPECT_EQ(share_of_orthogonal_area(pt(2, 1), 50), 35);
  EXPECT_EQ(share_of_orthogonal_area(pt(2, 1), 0), 0);
  // No cell around (7,7) holds any area, so its share is 0 whatever the scale.
  EXPECT_EQ(share_of_orthogonal_area(pt(7, 7), 100), 0);
  std::memcpy(WAB, kept, sizeof kept);
}

TEST_F(KeptRoutines, OpenSpaceWeightWantsAllEightNeighboursEmpty) {
  set_position({".....",
                ".....",
                "..X.."});
  // The weight has two values here, 100 or 5. A single stone next to the point, even diagonally as
  // for (2,4), drops it to 5. So does the edge: (1,5) and (9,9) lack some of the eight neighbours,
  // and a missing one does not count as empty.
  struct Case {
    int32_t point, want;
  } cases[] = {{pt(5, 5), 100}, {pt(6, 2), 100}, {pt(2, 4), 5}, {pt(4, 2), 5}, {pt(3, 2), 5},
               {pt(1, 5), 5},   {pt(9, 9), 5}};
  for (const Case& c : cases) EXPECT_EQ(open_space_weight(c.point), c.want) << c.point;
}

TEST_F(KeptRoutines, PointLetterPairs) {
  struct Case {
    int32_t point;
    const char* want;
  } cases[] = {{pt(3, 3), "CC"}, {pt(4, 5), "DE"}, {pt(9, 9), "II"},
               {29, "@@"},       {0, "@@"},         {last_point + 1, "@@"}};  // below 30: no pair
  for (const Case& c : cases) EXPECT_STREQ(point_letter_pairs(c.point), c.want) << c.point;
}

TEST_F(KeptRoutines, RandomBetweenStaysInItsRangeAndRepeatsFromASeed) {
  // The fixed seed makes the 200 draws the same on each run, so the spread checks below cannot
  // fail by chance from one run to the next.
  engine_srand(7);
  std::vector<float> first;
  for (int i = 0; i < 200; ++i) first.push_back(random_between(-2.0f, 3.0f));
  for (float v : first) {
    EXPECT_GE(v, -2.0f);
    EXPECT_LE(v, 3.0f);
  }
  // The range is 5 wide, so these two checks ask for a draw in the lowest tenth and one in the
  // highest. A generator stuck near the middle would pass the bounds above but not these.
  EXPECT_LT(*std::min_element(first.begin(), first.end()), -1.5f);
  EXPECT_GT(*std::max_element(first.begin(), first.end()), 2.5f);
  engine_srand(7);
  // Exact float comparison is right here: the same seed must give the same values bit for bit.
  for (float v : first) EXPECT_EQ(random_between(-2.0f, 3.0f), v);
  // An empty range must give back its bound.
  EXPECT_EQ(random_between(4.0f, 4.0f), 4.0f);
}

// ATOB holds the order in which points were tried, counted from 1, with 0 for a point not tried,
// and FVMBD holds their values. The routine gives the best-valued point whose order is within the
// limit, or 0 if there is none.
TEST_F(KeptRoutines, BestTriedPointWithinTheEvaluationOrder) {
  int32_t kept_order[BOARD_CELLS], kept_value[BOARD_CELLS];
  std::memcpy(kept_order, ATOB, sizeof ATOB);
  std::memcpy(kept_value, FVMBD, sizeof FVMBD);
  std::memset(ATOB, 0, sizeof ATOB);
  std::memset(FVMBD, 0, sizeof FVMBD);
  EXPECT_EQ(best_tried_point(10), 0) << "nothing tried";
  ATOB[pt(2, 2)] = 1, FVMBD[pt(2, 2)] = 50;
  ATOB[pt(5, 5)] = 2, FVMBD[pt(5, 5)] = 80;
  ATOB[pt(7, 7)] = 3, FVMBD[pt(7, 7)] = 80;
  ATOB[pt(3, 8)] = 4, FVMBD[pt(3, 8)] = 90;
  FVMBD[pt(1, 1)] = 999;  // not tried: ATOB 0
  // Limit 1 sees just the 50 at (2,2). Limit 3 sees 80 twice and keeps (5,5), tried second, over
  // (7,7), tried third, so a tie does not replace the earlier find. Limit 4 lets in the 90 at
  // (3,8).
  struct Case {
    int32_t limit, want;
  } cases[] = {{0, 0}, {1, pt(2, 2)}, {2, pt(5, 5)}, {3, pt(5, 5)}, {4, pt(3, 8)}, {99, pt(3, 8)}};
  for (const Case& c : cases) EXPECT_EQ(best_tried_point(c.limit), c.want) << c.limit;
  // Negative values too: the first tried point counts even below 0.
  std::memset(FVMBD, 0, sizeof FVMBD);
  FVMBD[pt(2, 2)] = -5;
  FVMBD[pt(5, 5)] = -3;
  // A search that began with a best value of 0 would find no point here. The limit of 2 also
  // matters: (7,7) and (3,8) still have orders 3 and 4, and their values, now 0, would beat -3.
  EXPECT_EQ(best_tried_point(2), pt(5, 5));
  std::memcpy(ATOB, kept_order, sizeof ATOB);
  std::memcpy(FVMBD, kept_value, sizeof FVMBD);
}

TEST_F(KeptRoutines, SlimeDiagonalsOnceEachAndClear) {
  set_position({"XX...",
                "..O..",
                "....."});
  slime_count = 0;
  // A point counts as listed when its SLIME mark equals the current generation, so raising the
  // number makes old marks stale without wiping the board. The count has to be reset along with
  // it.
  ++slime_generation;
  // The army is (1,1) and (2,1). The first stone has the diagonal (2,2), the second has (1,2) and
  // (3,2), and (3,2) is occupied, which leaves two points.
  extend_slime_diagonals(pt(1, 1));
  // The list is filled from index 1, so slot 0 is skipped here.
  const std::set<int32_t> listed(slime_list + 1, slime_list + 1 + slime_count);
  EXPECT_EQ(listed, (std::set<int32_t>{pt(1, 2), pt(2, 2)})) << "(3,2) holds a stone; (2,2) once";
  EXPECT_EQ(slime_count, 2);
  extend_slime_diagonals(pt(2, 1));
  EXPECT_EQ(slime_count, 2) << "the same army adds nothing new";
  extend_slime_diagonals(pt(5, 5));
  EXPECT_EQ(slime_count, 2) << "an empty point has no army";
  EXPECT_EQ(SLIME[pt(2, 2)], slime_generation);
  clear_slime();
  for (int32_t p = 0; p < BOARD_CELLS; ++p) ASSERT_EQ(SLIME[p], 0) << p;
  slime_count = 0;
}

TEST_F(KeptRoutines, GroupArmyListsHoldEachGroupsArmies) {
  set_position({"X.X.O",
                "X....",
                "....O"});
  uint8_t kept[BOARD_CELLS];
  std::memcpy(kept, GCBD, sizeof kept);
  std::memset(GCBD, 0, sizeof GCBD);
  // GCBD gives each stone its group number. Group 1 gets two armies, the pair in the first column
  // and the single stone at (3,1), while group 2 gets two single stones.
  for (int32_t p : {pt(1, 1), pt(1, 2), pt(3, 1)}) GCBD[p] = 1;
  for (int32_t p : {pt(5, 1), pt(5, 3)}) GCBD[p] = 2;
  // Lists are handed out in order, and collect_group_armies returns the index of the one it
  // filled. Without a reset first, the indexes expected below would depend on earlier callers.
  reset_group_army_lists();
  EXPECT_EQ(collect_group_armies(1), 0);
  EXPECT_EQ(collect_group_armies(2), 1);
  // A group without stones still uses up a list, which is left empty.
  EXPECT_EQ(collect_group_armies(3), 2);
  auto list = [](int32_t i) {
    return std::set<int32_t>(search_army_list[i], search_army_list[i] + search_army_count[i]);
  };
  EXPECT_EQ(list(0), (std::set<int32_t>{ARMYAT[pt(1, 1)], ARMYAT[pt(3, 1)]}));
  EXPECT_EQ(list(1), (std::set<int32_t>{pt(5, 1), pt(5, 3)}));
  EXPECT_EQ(search_army_count[2], 0);
  EXPECT_EQ(collect_group_armies(0), 3) << "group 0 is no group: an empty list";
  EXPECT_EQ(search_army_count[3], 0);
  // Indexes 0 to 3 are now in use, so a caller must check for -1 before using the result as an
  // index.
  EXPECT_EQ(collect_group_armies(1), -1) << "every list taken";
  reset_group_army_lists();
  EXPECT_EQ(collect_group_armies(2), 0);
  EXPECT_EQ(list(0), (std::set<int32_t>{pt(5, 1), pt(5, 3)}));
  std::memcpy(GCBD, kept, sizeof kept);
}

TEST_F(KeptRoutines, PatbdAtReadsTheBoardAndNothingOffIt) {
  const int32_t kept = PATBD[pt(4, 4)];
  // A negative value shows that the sign survives the accessor.
  PATBD[pt(4, 4)] = -17;
  EXPECT_EQ(patbd_at(pt(4, 4)), -17);
  EXPECT_EQ(patbd_at(-1), 0);
  EXPECT_EQ(patbd_at(BOARD_CELLS), 0);
  PATBD[pt(4, 4)] = kept;
}

TEST_F(KeptRoutines, ClearFloatBoardClearsThePointsOnly) {
  static float board[BOARD_CELLS];
  // The 1.5 fill makes untouched cells visible: those before first_point and after last_point must
  // keep it, so a caller cannot count on the border being zeroed.
  std::fill(std::begin(board), std::end(board), 1.5f);
  clear_float_board(board);
  for (int32_t p = 0; p < BOARD_CELLS; ++p)
    EXPECT_EQ(board[p], p >= first_point && p <= last_point ? 0.0f : 1.5f) << p;
}

TEST_F(KeptRoutines, SearchTakeBackTakesTheLastStoneOnly) {
  // The two stones count as two moves, black and then white, so the first take-back must remove
  // the white one.
  set_position({"XO"});
  const int32_t depth = absdepth;
  search_take_back();
  EXPECT_EQ(absdepth, depth - 1);
  EXPECT_EQ(BD[pt(2, 1)], EMPTY);
  EXPECT_EQ(BD[pt(1, 1)], BLACK);
  search_take_back();
  EXPECT_EQ(absdepth, 0);
  // At depth 0 a further call must leave the depth alone and not take it below zero.
  search_take_back();
  EXPECT_EQ(absdepth, 0) << "nothing to take back";
  expect_consistent();
}

TEST_F(KeptRoutines, MoveNoteShownAndPendingRecordTextAppended) {
  clear_move_notes();
  append_move_note(pt(3, 3), "ko ");
  append_move_note(pt(3, 3), "threat");
  alert_capture capture{true};
  // The note comes out as one text, joined in the order it was added. The two off-board calls that
  // follow must add nothing to it.
  show_move_note(pt(3, 3));
  show_move_note(-1);
  show_move_note(BOARD_CELLS);
  EXPECT_EQ(capture.debug, "ko threat");

  pending_record_text[0] = 0;
  append_pending_record_text("B[dd]");
  append_pending_record_text(";W[pp]");
  EXPECT_STREQ(pending_record_text, "B[dd];W[pp]");
  // A text that does not fit whole is refused, never written past the buffer.
  const std::string longer(sizeof pending_record_text - 11, 'x');
  append_pending_record_text(longer.c_str());
  EXPECT_STREQ(pending_record_text, "B[dd];W[pp]");
  append_pending_record_text(longer.substr(1).c_str());
  EXPECT_EQ(std::strlen(pending_record_text), sizeof pending_record_text - 1);
  pending_record_text[0] = 0;
  clear_move_notes();
}

TEST_F(KeptRoutines, PointNamesCopyBuildsTheNamesAgain) {
  // Rows count from the top in pt() but from the bottom in names, so on this board (4,6) is D4: 10
  // - 6 = 4.
  const std::string d4 = point_names[pt(4, 6)];
  std::strcpy(point_names[pt(4, 6)], "??");
  std::strcpy(point_names[pt(1, 1)], "??");
  point_names_copy();
  EXPECT_EQ(point_names[pt(4, 6)], d4);
  EXPECT_STREQ(point_names[pt(1, 1)], "A9");
  EXPECT_STREQ(point_names[pt(9, 9)], "J1") << "no I column";
}

TEST_F(KeptRoutines, EscapePotentialCountsTheBestExtensionsLiberties) {
  set_position({"X........",
                ".........",
                ".........",
                "....X...."});
  // The wanted values equal 100 plus the liberties gained by extending: 6 - 4 = 2 in the open and
  // 3 - 2 = 1 in the corner.
  struct Case {
    int32_t point, want;
  } cases[] = {{pt(5, 4), 102},  // four liberties, six after an extension
               {pt(1, 1), 101},  // two, three after an extension
               {pt(5, 5), 0}};   // no stone
  // The hash is compared in its low 32 bits, before and after, to show that whatever the routine
  // tries on the board is taken back.
  const uint64_t hash = static_cast<uint32_t>(hashcode);
  for (const Case& c : cases) EXPECT_EQ(ll_escape_potential(c.point), c.want) << c.point;
  EXPECT_EQ(static_cast<uint32_t>(hashcode), hash) << "the position is unchanged";
  expect_consistent();
}

TEST_F(KeptRoutines, TableDumpListsTheDeepestEntriesAndTheirRepeats) {
  tt_clear();
  set_position({"X"});
  // The two entries come from different positions and differ in the fifth argument, 3 and 5, which
  // the dump prints as dtg.
  tt_store(pt(1, 1), BLACK, 40, pt(2, 1), 3, BOUNDCODE_EXACT);
  set_position({"..O"});
  tt_store(pt(3, 1), WHITE, -25, pt(4, 1), 5, BOUNDCODE_LOWERBOUND);
  alert_capture capture{true};
  tt_dump();
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // report opens with the heading.
  EXPECT_EQ(capture.debug.rfind("hash report: (BOUNDCODE_EXACT=0 BOUNDCODE_LOWERBOUND=1 BOUNDCODE_UPPERBOUND=2)\n", 0),
            0u)
      << capture.debug;
  EXPECT_NE(capture.debug.find("dtg   5"), std::string::npos) << capture.debug;
  EXPECT_EQ(capture.debug.find("dtg   3"), std::string::npos) << "only the deepest: " << capture.debug;
  EXPECT_NE(capture.debug.find("Repeats:\n"), std::string::npos) << "one deepest entry: its repeats follow";
  tt_clear();
}

TEST_F(KeptRoutines, ConnectionChanceIsTracedAtTheCursorPointOnly) {
  const int32_t kept = cursor_point;
  alert_capture capture{true};
  cursor_point = pt(4, 4);
  // Neither end is the cursor point, so nothing is written. In the next two calls it is first the
  // one end and then the other, and both are reported.
  trace_connection_chance(pt(3, 3), pt(5, 5), 60, "far", "Fan", 12);
  EXPECT_EQ(capture.debug, "");
  trace_connection_chance(pt(4, 4), pt(5, 5), 60, "diagonal", "Fan", 12);
  trace_connection_chance(pt(3, 3), pt(4, 4), 35, "jump", "Fan", 13);
  EXPECT_EQ(capture.debug,
            std::string("Chances of connecting from ") + point_name(pt(4, 4)) + " to " + point_name(pt(5, 5)) +
                " = 60 (diagonal) [file Fan line 12]\n" + "Chances of connecting from " + point_name(pt(3, 3)) +
                " to " + point_name(pt(4, 4)) + " = 35 (jump) [file Fan line 13]\n");
  cursor_point = kept;
}

TEST_F(KeptRoutines, BreederPatternShownAroundTheCentreOrRefused) {
  const int32_t kept_count = current_number_of_breeder_patterns;
  const breeder_pattern kept = breedpats[0];
  alert_capture capture;
  current_number_of_breeder_patterns = 0;
  // With a count of 0 even index 0 is out of range, and -1 is refused with the same alert.
  show_breeder_pattern(0);
  show_breeder_pattern(-1);
  current_number_of_breeder_patterns = 1;
  breedpats[0] = breeder_pattern{};
  // The index is now valid, but the cells must begin with 'N', so this one gets the other alert.
  breedpats[0].cells[0] = 'M';
  show_breeder_pattern(0);
  EXPECT_EQ(capture.alerts, (std::vector<std::string>{"can't splat pat", "can't splat pat", "N not 1st!?"}));
  // One cell at the anchor's own offset (both bytes 100): its code at the centre.
  const uint8_t cells[] = {'N', 100, 100, 'B', 100, 100, 'X'};
  std::memcpy(breedpats[0].cells, cells, sizeof cells);
  // A leftover label away from the centre shows whether old labels are wiped before the pattern is
  // drawn.
  breeder_labels[pt(1, 1)] = 'Q';
  show_breeder_pattern(0);
  EXPECT_EQ(breeder_labels[pt(5, 5)], 'B');
  EXPECT_EQ(breeder_labels[pt(1, 1)], 0) << "the labels start afresh";
  EXPECT_EQ(capture.alerts.size(), 3u);
  breedpats[0] = kept;
  current_number_of_breeder_patterns = kept_count;
}

TEST_F(KeptRoutines, ResaveNeedsTheGamesName) {
  char kept[sizeof game_file_name];
  std::memcpy(kept, game_file_name, sizeof kept);
  alert_capture capture{true};
  game_file_name[0] = 0;
  resave_game();
  EXPECT_EQ(capture.alerts, std::vector<std::string>{"This game has no name, please use [Save Game]."});
  std::strcpy(game_file_name, "GAMES\\mine.go");
  // Cleared first, so that the 1 checked below can only come from this call.
  game_saved = 0;
  resave_game();
  EXPECT_EQ(capture.debug, "Re-saving [GAMES\\mine.go]\n");
  EXPECT_EQ(game_saved, 1) << "the save hook ran";
  std::memcpy(game_file_name, kept, sizeof kept);
}

// Runs in a folder of its own, for the routines that write into the current one.
class InScratchFolder {
 public:
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder. The old path is kept for the way back.
  InScratchFolder() : kept_(std::filesystem::current_path()) {
    folder_ = std::filesystem::temp_directory_path() / ("kept_routines_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  ~InScratchFolder() {
    // Step out before deleting, or the process would be left in a folder that no longer exists.
    std::filesystem::current_path(kept_);
    std::filesystem::remove_all(folder_);
  }
  static std::string Read(const char* name) {
    // Binary mode hands over the bytes as written, so sizes and line ends can be compared exactly.
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path kept_, folder_;
};

TEST_F(KeptRoutines, OccupancyMapMarksEachRunOfTenEntries) {
  const InScratchFolder scratch;
  tt_clear();
  set_position({"X"});
  tt_store(pt(1, 1), BLACK, 40, pt(2, 1), 3, BOUNDCODE_EXACT);
  tt_occupancy_map();
  const std::string map = InScratchFolder::Read("xx");
  // The count of runs is rounded up, so a last run of fewer than ten entries still gets its mark.
  const size_t runs = (HASHTABLESIZE + 9) / 10;
  // One character for each run plus a line end after each full 60: 125 runs would give 125 + 2 =
  // 127 bytes, the last 5 without a line end.
  EXPECT_EQ(map.size(), runs + runs / 60);
  EXPECT_EQ(std::count(map.begin(), map.end(), '\n'), static_cast<long>(runs / 60)) << "a line of 60 runs";
  EXPECT_EQ(std::count(map.begin(), map.end(), '1'), 1) << "one run holds the entry";
  EXPECT_EQ(std::count(map.begin(), map.end(), '.'), static_cast<long>(runs - 1));
  tt_clear();
}

TEST_F(KeptRoutines, AutoListGainsTheGameAndItsMoveEachCall) {
  const InScratchFolder scratch;
  char kept[sizeof game_file_name];
  std::memcpy(kept, game_file_name, sizeof kept);
  const int32_t kept_move = movenumber;
  std::strcpy(game_file_name, "GAMES\\mine.go");
  movenumber = 12;
  append_auto_list();
  // The name loses its folder and extension, and the move written is one less than movenumber, so
  // 12 gives 11. The \2 is a single byte of value 2.
  const std::string once = "game mine move 11\nloadgame mine 11\n/*\2SS!!1*/";
  EXPECT_EQ(InScratchFolder::Read("auto.lst"), once);
  movenumber = 30;
  append_auto_list();
  // The second call adds to the file and keeps the first entry, so repeated calls let the list
  // grow.
  EXPECT_EQ(InScratchFolder::Read("auto.lst"), once + "game mine move 29\nloadgame mine 29\n/*\2SS!!1*/");
  movenumber = kept_move;
  std::memcpy(game_file_name, kept, sizeof kept);
}

TEST_F(KeptRoutines, DictionaryDumpShowsTheFilesNameAndFirstFiveLines) {
  const InScratchFolder scratch;
  // The temporary stream closes at the end of this statement, so the lines are in the file before
  // the routine opens it. Seven lines are enough to show the cut after five.
  std::ofstream("seven.gox") << "one\ntwo\nthree\nfour\nfive\nsix\nseven\n";
  char kept[sizeof mirel_current_file];
  std::memcpy(kept, mirel_current_file, sizeof kept);
  alert_capture capture{true};
  std::strcpy(mirel_current_file, "seven.gox");
  dictionary_dump_file();
  EXPECT_EQ(capture.debug, "mirel_current_file=[seven.gox]\none\ntwo\nthree\nfour\nfive\n");
  capture.debug.clear();
  std::strcpy(mirel_current_file, "missing.gox");
  dictionary_dump_file();
  EXPECT_EQ(capture.debug, "mirel_current_file=[missing.gox]\n") << "no file: the name alone";
  std::memcpy(mirel_current_file, kept, sizeof kept);
}

TEST_F(KeptRoutines, StoneGlyphIsTheLetterOWhateverCameBefore) {
  const int32_t kept = stone_char, kept_printable = use_printable_characters;
  // Both settings of the printable flag are tried with five starting glyphs, 'O' not among them,
  // so the result cannot be a value left unchanged.
  for (int32_t printable : {0, 1})
    for (int32_t before : {int32_t{'#'}, int32_t{'0'}, int32_t{'X'}, 0, 0xDB}) {
      stone_char = before;
      use_printable_characters = printable;
      alert_capture capture{true};
      stone_glyph();
      EXPECT_EQ(stone_char, 'O') << "from " << before << ", printable " << printable;
      EXPECT_EQ(use_printable_characters, printable);
      EXPECT_EQ(capture.debug, "") << "nothing drawn";
    }
  stone_char = kept;
  use_printable_characters = kept_printable;
}

// What the children of this process have cost so far: one started and
// waited for, as a shell run by system() is, adds its page faults.
long children_page_faults() {
  // The system adds a child to these figures once it has ended and been waited for, so a child
  // still running does not show here. That is why the shell test also calls no_child_running.
  rusage used{};
  getrusage(RUSAGE_CHILDREN, &used);
  return used.ru_minflt + used.ru_majflt;
}

// With WNOHANG a running child gives 0 instead of blocking the test, and only -1 with ECHILD means
// that there are no children. A child that has already ended would be collected by this call.
bool no_child_running() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST_F(KeptRoutines, ShellKeyClearsTheScreenAndStartsNoInterpreter) {
  // A child left from elsewhere could end during the test and blur the page-fault comparison, so
  // the test starts only when there is none.
  ASSERT_TRUE(no_child_running());
  const long faults = children_page_faults();
  alert_capture capture{true};
  dos_shell();
  EXPECT_EQ(capture.debug, "_cls") << "the screen is cleared";
  EXPECT_EQ(children_page_faults(), faults) << "a child process ran";
  EXPECT_TRUE(no_child_running()) << "a child process was left running";
}

// A line that reads bytes from a script and keeps what is written.
std::deque<int32_t> line_script;
std::vector<uint8_t> line_out;
std::string line_opened;
// The scripted port stands in for the real line. The lambdas capture nothing, so the script and
// the records of what was opened and written live in the globals above. An exhausted script reads
// as -1, which callers take as no byte or a lost line.
const comms_port_ops scripted_line = {
    [](const char* name, int32_t) {
      line_opened = name;
      return int32_t{0};
    },
    [](int32_t) {
      if (line_script.empty()) return int32_t{-1};
      const int32_t b = line_script.front();
      line_script.pop_front();
      return b;
    },
    [](uint8_t b) {
      line_out.push_back(b);
      return int32_t{1};
    },
    [] {},
    nullptr,
};

class KeptLineRoutines : public KeptRoutines {
 protected:
  void SetUp() override {
    KeptRoutines::SetUp();
    // The scripted line is put in before any test opens a port, and its globals are emptied so
    // that nothing carries over from the test before.
    comms_port = &scripted_line;
    line_script.clear();
    line_out.clear();
    line_opened.clear();
  }
  void TearDown() override {
    // The port is closed while the scripted line is still in place, and only then is the line
    // removed. The pushed-back byte is dropped as well, or the next reader could receive it.
    close_comms_port();
    comms_port = nullptr;
    comms_pushback = COMMS_NONE;
    KeptRoutines::TearDown();
  }
};

TEST_F(KeptLineRoutines, WriteTestSendsTheDigitsOnComTwo) {
  alert_capture capture{true};
  // The routine opens its port itself, so the test does not call open_comms_port first.
  comms_write_test();
  EXPECT_EQ(capture.debug, "Write test starting\n");
  EXPECT_EQ(line_opened, "COM2");
  EXPECT_EQ(std::string(line_out.begin(), line_out.end()), "0123456789");
}

TEST_F(KeptLineRoutines, ReadTestEchoesUntilItsStopByte) {
  struct Case {
    std::vector<int32_t> bytes;
    const char* shown;
  } cases[] = {
      {{'a', 'b', '9', 'c'}, "ab\nBreak\n"},
      {{'x', 0xFF, 'y', 'q'}, "xy\nBreak\n"},  // 0xFF stands for the byte after it
      {{'h', 'i'}, "hi"},                        // a lost line ends it
      {{'q'}, "\nBreak\n"},
  };
  for (const Case& c : cases) {
    line_script.assign(c.bytes.begin(), c.bytes.end());
    alert_capture capture{true};
    comms_read_test();
    EXPECT_EQ(capture.debug, std::string("Read test starting\n") + c.shown);
    // Closing here lets each case begin with the port shut, as the first one does.
    close_comms_port();
  }
}

TEST_F(KeptLineRoutines, PollKeepsAWaitingByteForTheNextRead) {
  EXPECT_EQ(comms_poll_byte(), 0) << "no port open";
  ASSERT_NE(open_comms_port(1, 9600), 0);
  // The script is filled after the port is opened, so these two bytes are what the first poll
  // finds.
  line_script = {0x41, 0x42};
  EXPECT_EQ(comms_poll_byte(), 1);
  EXPECT_EQ(comms_pushback, 0x41);
  // The second poll must answer from the pushed-back byte. Taking another from the line would lose
  // 0x41 or put 0x42 ahead of it.
  EXPECT_EQ(comms_poll_byte(), 1) << "the byte is still waiting";
  // A read hands out the pushed-back byte first and goes to the line afterwards, which keeps the
  // bytes in the order they arrived.
  EXPECT_EQ(comms_read_byte(), 0x41);
  EXPECT_EQ(comms_read_byte(), 0x42);
  EXPECT_EQ(comms_poll_byte(), 0) << "nothing more on the line";
}

}  // namespace
