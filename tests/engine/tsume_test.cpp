// Life-and-death search over tsume zones: problems from Go knowledge, the
// search's rules, the zone builder's refusals and the weak-army verdicts.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/evaluation/Avsaf.h"
#include "engine/control/Io.h"
#include "engine/control/Rs232.h"
#include "engine/position/Play.h"
#include "engine/ground/choiceboards.h"
#include "engine/ground/evalboards.h"
#include "engine/position/mrtsrch.h"
#include "engine/ground/options.h"
#include "engine/ground/run_state.h"
#include "engine/position/trial.h"
#include "tests/engine/safety_support.h"
#include "tests/engine/state_snapshot.h"

namespace {

constexpr int32_t ALIVE = 5000, DEAD = -9000, MIXED = 3000, UNDECIDED = 1000;

// A problem in the top-left corner (or on the top side) of 19x19, D the
// target's stones and A the attacker's, every other point of the diagram
// empty. Verdicts are from the target's side: the search's score with the
// target moving first, and negated with the attacker moving first. The
// expected values are GNU Go's owl reading of the same position with the rest
// of the board filled by a living attacker, except where a note says the
// search's own rules decide.
struct problem {
  const char* name;
  std::vector<std::string> rows;
  int tx, ty;                     // a target stone
  int32_t target_first, attacker_first;
  char mark;                      // SRDB after tsume_weak_armies with the attacker as colour 2
};

const std::vector<problem>& problems() {
  static const std::vector<problem> table = {
      {"straight three in the corner", {"...DA", "DDDDA", "AAAAA"}, 1, 2, ALIVE, DEAD, 'D'},
      {"bent three in the corner", {"..DA", ".DDA", "DDA.", "AAA."}, 3, 1, ALIVE, DEAD, 'D'},
      {"bulky five in the corner", {"...DA", "..DDA", "DDDA.", "AAA.."}, 4, 1, ALIVE, DEAD, 'D'},
      // Second-line stones bent round the corner, six edge points inside.
      {"L-group of second-line stones", {"....DA", ".DDDDA", ".DAAAA", "DDA...", "AAA..."}, 2, 2, ALIVE, ALIVE, 'A'},
      // The square's corner point 2-2 inside, eight empties.
      {"carpenter's square with the 2-2 point", {"....DA", "..DDDA", ".D.AAA", ".DA...", "DDA...", "AAA..."}, 3, 2,
       ALIVE, ALIVE, 'A'},
      // Rectangular six in the corner without outside liberties: the
      // attacker moving first kills (GNU Go agrees).
      {"rectangular six, no outside liberties", {"...DA", "...DA", "DDDDA", "AAAAA"}, 4, 2, ALIVE, DEAD, 'D'},
      // A comb on the top side: GNU Go reads it alive either way; the
      // search's end-leaf rule sees an attacker stone left inside after two
      // passes and answers mixed when the attacker moves first.
      {"comb on the side", {"...A.....A", "...AD.D.DA", "...ADDDDDA", "...AAAAAAA"}, 5, 2, ALIVE, MIXED, 'S'},
      {"broken comb on the side", {"...A.....A", "...A.D.D.A", "...ADDDDDA", "...AAAAAAA"}, 6, 2, DEAD, DEAD, 'D'},
      // Twelve empty points inside: the zone builder refuses it.
      {"twelve inner empties (no zone)", {"......DA", "......DA", "DDDDDDDA", "AAAAAAAA"}, 7, 3, UNDECIDED,
       UNDECIDED, 0},
  };
  return table;
}

struct TsumeTest : ::testing::Test {
  int32_t saved_level = play_level, saved_hash = use_hash, saved_factor = tsume_hurry_up_factor;
  int32_t saved_tsume = allow_tsume_saf_mods;
  void SetUp() override {
    fresh_eval_board(19);
    tt_clear();
  }
  void TearDown() override {
    play_level = saved_level;
    use_hash = saved_hash;
    tsume_hurry_up_factor = saved_factor;
    allow_tsume_saf_mods = saved_tsume;
    influence_tracking = 0;
  }
  // The problem on a fresh board with the target as the given colour.
  void set_problem(const problem& pr, int32_t target) {
    fresh_eval_board(19);
    tt_clear();
    set_position(pr.rows, target);
    build_groups();
  }
  // Search score from the target's side; UNDECIDED when no zone is built.
  int32_t verdict(const problem& pr, bool target_first) {
    const int32_t p = pt(pr.tx, pr.ty);
    const state_snapshot before = state_snapshot::take();
    if (!build_tsume_zone(GCBD, p)) {
      EXPECT_EQ(before.differences(state_snapshot::take()), "") << pr.name;
      return UNDECIDED;
    }
    const int32_t target = BD[p];
    const int32_t s = search_position(p, target_first ? target : 3 - target, max_tsume_search_depth_in_game_play);
    restore_tsume_zone();
    EXPECT_EQ(before.differences(state_snapshot::take()), "") << pr.name;
    return target_first ? s : -s;  // the attacker's score seen from the target's side
  }
};

TEST_F(TsumeTest, ProblemsGetTheirVerdictsForEitherColour) {
  for (const problem& pr : problems())
    for (int32_t target : {BLACK, WHITE}) {
      set_problem(pr, target);
      const int32_t first = verdict(pr, true), second = verdict(pr, false);
      EXPECT_EQ(first, pr.target_first) << pr.name << " target " << target;
      EXPECT_EQ(second, pr.attacker_first) << pr.name << " target " << target;
    }
}

TEST_F(TsumeTest, TheTableChangesNoVerdict) {
  for (const problem& pr : problems()) {
    set_problem(pr, BLACK);
    use_hash = 1;
    const int32_t with_first = verdict(pr, true), with_second = verdict(pr, false);
    tt_clear();
    use_hash = 0;
    EXPECT_EQ(verdict(pr, true), with_first) << pr.name;
    EXPECT_EQ(verdict(pr, false), with_second) << pr.name;
    use_hash = 1;
  }
}

// tsume_weak_armies lets colour 2 move first, so a colour-1 target is read
// with the attacker first: the marks and safeties follow that verdict, and
// the position comes back exactly.
TEST_F(TsumeTest, WeakArmyVerdictsMarkTheGroupAndItsSafety) {
  for (const problem& pr : problems()) {
    set_problem(pr, BLACK);
    play_level = 100;
    allow_tsume_saf_mods = 0;
    makeavsafetyboard(0);
    const int32_t p = pt(pr.tx, pr.ty);
    const uint8_t safety_before = AVSBD[p];
    const state_snapshot before = state_snapshot::take();
    tsume_changed_safety = 0;
    tsume_weak_armies(0);
    EXPECT_EQ(before.differences(state_snapshot::take()), "") << pr.name;
    EXPECT_EQ(SRDB[p], pr.mark) << pr.name;
    switch (pr.mark) {
      case 'A':
        EXPECT_EQ(AVSBD[p], 100) << pr.name;
        EXPECT_EQ(TSBD[p], 100) << pr.name;
        EXPECT_EQ(USBD[p], 100) << pr.name;
        EXPECT_EQ(SRR[p], 101) << pr.name;
        break;
      case 'D':
        EXPECT_LE(AVSBD[p], safety_before) << pr.name;
        EXPECT_EQ(TSBD[p], AVSBD[p]) << pr.name;
        EXPECT_LE(SRR[p], 100) << pr.name;
        break;
      case 'S':
        // A safe-looking stone keeps part of its safety by the weakness;
        // a weaker one is set to 75.
        EXPECT_TRUE(SRR[p] <= 100 || AVSBD[p] == 75) << pr.name;
        EXPECT_EQ(TSBD[p], AVSBD[p]) << pr.name;
        break;
      default:
        EXPECT_EQ(SRR[p], 101) << pr.name;
        EXPECT_EQ(AVSBD[p], safety_before) << pr.name;
        break;
    }
    // Every stone of the group carries the same mark.
    for (int32_t q = first_point; q <= last_point; ++q)
      if (pr.mark && BD[q] == BLACK && GCBD[q] == GCBD[p]) {
        EXPECT_EQ(SRDB[q], pr.mark) << pr.name << " " << q;
      }
  }
}

TEST_F(TsumeTest, AnAliveGroupKillsTheAttackerStonesInsideIt) {
  // White's lone stone inside a black group with room for two eyes.
  set_position({"...A....DA", "DDDDDDDDDA", "AAAAAAAAAA"}, BLACK);
  build_groups();
  const int32_t p = pt(1, 2), inside = pt(4, 1);
  ASSERT_EQ(BD[inside], WHITE);
  play_level = 100;
  allow_tsume_saf_mods = 0;
  makeavsafetyboard(0);
  tsume_weak_armies(0);
  EXPECT_EQ(SRDB[p], 'A');
  EXPECT_EQ(SRDB[inside], 'D');
  EXPECT_EQ(AVSBD[inside], 0);
  EXPECT_EQ(TSBD[inside], 0);
  EXPECT_EQ(USBD[inside], 0);
}

TEST_F(TsumeTest, TheNodeBudgetEndsTheSearchUndecided) {
  const problem& pr = problems()[5];  // needs a few dozen nodes
  set_problem(pr, BLACK);
  tsume_hurry_up_factor = 0;          // budget 0 nodes: the second node gives up
  const int32_t p = pt(pr.tx, pr.ty);
  ASSERT_TRUE(build_tsume_zone(GCBD, p));
  EXPECT_EQ(search_position(p, WHITE, 18), UNDECIDED);
  EXPECT_EQ(search_abort, 1);
  restore_tsume_zone();
  // Undecided problems are remembered and not searched again.
  play_level = 100;
  allow_tsume_saf_mods = 0;
  makeavsafetyboard(0);
  const int32_t listed = too_complex_count;
  tsume_weak_armies(0);
  EXPECT_GT(too_complex_count, listed);
  EXPECT_EQ(SRDB[p], 'X');
  tsume_hurry_up_factor = 400;
  const int32_t after = too_complex_count;
  tsume_weak_armies(0);
  EXPECT_EQ(too_complex_count, after);
  EXPECT_EQ(SRDB[p], 'X');
}

TEST_F(TsumeTest, AnyDepthFitsThePlyArrays) {
  const problem& pr = problems()[5];
  set_problem(pr, BLACK);
  const int32_t p = pt(pr.tx, pr.ty);
  for (int32_t depth : {0, 1, 18, 48, 49, 50, 99999}) {
    ASSERT_TRUE(build_tsume_zone(GCBD, p));
    const int32_t s = search_position(p, WHITE, depth);
    EXPECT_LE(maxd, MAX_SEARCH_PLIES - 2) << depth;
    EXPECT_LE(deepest_actually_gone, MAX_SEARCH_PLIES - 2) << depth;
    if (depth >= 18) {
      EXPECT_EQ(s, 9000) << depth;
    }
    restore_tsume_zone();
  }
}

TEST_F(TsumeTest, EffortEstimateIsWideAndUnchangedAtShallowDepths) {
  size_of_tsume_zone = 19;
  // 19, then x5, x5, x4, x3, x3, x2 and x2 for the plies where (s - i) / 3 is 1 or less.
  const int64_t expected[] = {19, 19, 95, 95, 475, 475, 1900, 1900, 5700, 5700, 17100, 17100, 34200};
  for (int32_t d = 0; d <= 12; ++d) EXPECT_EQ(ets(d), expected[d]) << d;
  EXPECT_EQ(ets(18), 273600);
  // The product with the line probability overflowed 32 bits here.
  EXPECT_GT(ets(18) * 9000, int64_t{INT32_MAX});
  for (int32_t d = 20; d <= 60; d += 2) EXPECT_GT(ets(d), ets(d - 2)) << d;
}

// A ko on the top edge: the other colour has just taken at (2,2), so the
// ko point is (3,2). Colour 1 may not retake it at once; colour 2 may.
TEST_F(TsumeTest, OnlyColourTwoRetakesAKoAtOnce) {
  for (int32_t retaker : {BLACK, WHITE}) {
    fresh_eval_board(19);
    set_position({".DA.", "D.DA", ".DA."}, retaker);
    ASSERT_EQ(make_move(3 - retaker, pt(2, 2)), 1);
    ASSERT_EQ(BD[pt(3, 2)], EMPTY);
    ASSERT_EQ(ko_point, pt(3, 2));
    search_ply_colour[1] = retaker;
    search_excluded_point[1] = ko_point;
    search_move_count[1] = 1;
    search_move_index[1] = 0;
    add_search_move(pt(3, 2), 0, 1, 0);
    const int32_t depth = absdepth;
    int32_t played = -1;
    const int32_t ok = pick_next_move(1, &played);
    if (retaker == BLACK) {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(absdepth, depth);
    } else {
      EXPECT_EQ(ok, 1);
      EXPECT_EQ(BD[pt(3, 2)], WHITE);
      EXPECT_EQ(BD[pt(2, 2)], EMPTY);
      take_back();
    }
  }
}

TEST_F(TsumeTest, APassPlaysNothingAndLeavesNoKoPoint) {
  set_position({".DA", "D.DA", ".DA"}, BLACK);
  ASSERT_EQ(make_move(WHITE, pt(2, 2)), 1);
  search_ply_colour[1] = BLACK;
  search_excluded_point[1] = ko_point;
  search_excluded_point[2] = 77;
  search_move_count[1] = 1;
  search_move_index[1] = 0;
  add_search_move(0, 0, 1, 0);
  const state_snapshot before = state_snapshot::take();
  int32_t played = -1;
  EXPECT_EQ(pick_next_move(1, &played), 1);
  EXPECT_EQ(played, 0);
  EXPECT_EQ(search_excluded_point[2], -1);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
}

TEST_F(TsumeTest, NoZoneOnTheSmallerBoards) {
  for (int size : {9, 13}) {
    fresh_eval_board(size);
    set_position(problems()[0].rows, BLACK);
    build_groups();
    const state_snapshot before = state_snapshot::take();
    EXPECT_EQ(build_tsume_zone(GCBD, pt(1, 2)), 0) << size;
    EXPECT_EQ(before.differences(state_snapshot::take()), "") << size;
  }
}

// A scoring view swaps the colours on the board; a zone built there must
// give back the swapped position, not the one its moves were played in.
TEST_F(TsumeTest, AZoneOnASwappedBoardGivesTheSwappedBoardBack) {
  const problem& pr = problems()[0];
  set_problem(pr, BLACK);
  edit_swap_colours();
  build_groups();
  const state_snapshot before = state_snapshot::take();
  ASSERT_EQ(build_tsume_zone(GCBD, pt(pr.tx, pr.ty)), 1);
  restore_tsume_zone();
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  EXPECT_EQ(BD[pt(pr.tx, pr.ty)], WHITE);
}

// Places a diagram with its top-left corner at (x0, y0).
void place(const std::vector<std::string>& rows, int x0, int y0, int32_t defender) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      if (c != 'D' && c != 'A') continue;
      ASSERT_EQ(make_move(c == 'D' ? defender : 3 - defender, pt(x0 + int(x), y0 + int(y))), 1);
    }
}

// The whole position survives the stage, with captures on the capture stack
// and a trial stone on top, as inside a candidate evaluation.
TEST_F(TsumeTest, TheStageLeavesThePositionExactly) {
  place(problems()[0].rows, 1, 1, BLACK);
  place(problems()[1].rows, 1, 16, WHITE);
  place(problems()[6].rows, 6, 1, BLACK);
  place({".DDD.", "DAAAD", "DA.AD", "DAAAD", ".DDD."}, 8, 8, BLACK);
  ASSERT_EQ(make_move(WHITE, pt(19, 19)), 1);
  ASSERT_EQ(make_move(BLACK, pt(18, 19)), 1);
  ASSERT_EQ(make_move(BLACK, pt(19, 18)), 1);
  ASSERT_EQ(BD[pt(19, 19)], EMPTY);
  ASSERT_GT(capture_top, 0);
  TrialMove trial;
  ASSERT_TRUE(trial.play(WHITE, pt(15, 15)));
  build_groups();
  play_level = 100;
  allow_tsume_saf_mods = 0;
  makeavsafetyboard(0);
  const state_snapshot before = state_snapshot::take();
  const int32_t ko = ko_point, rep = repeats_recent_position();
  tsume_weak_armies(0);
  int32_t marked = 0;
  for (int32_t q = first_point; q <= last_point; ++q) marked += SRDB[q] != 0;
  EXPECT_GT(marked, 0);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  EXPECT_EQ(ko_point, ko);
  EXPECT_EQ(repeats_recent_position(), rep);
  expect_consistent();
  // A refused zone leaves it too.
  EXPECT_EQ(build_tsume_zone(GCBD, pt(15, 15)), 0);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
}

}  // namespace

namespace {
// F8 at the console shows the zone of the cursor's group and leaves the
// game's position as it was.
TEST_F(TsumeTest, TheConsoleKeyShowsTheZoneAndKeepsThePosition) {
  set_position(problems()[0].rows, BLACK);
  build_groups();
  cursor_x = 1;  // the key reads the cursor from its column and row
  cursor_y = 2;
  std::memset(TZDB, 0, sizeof TZDB);
  const state_snapshot before = state_snapshot::take();
  io_play_mode = 0;  // the main key table
  inject_key(KEY_F8);
  io_play_mode = 1;
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(TZDB[pt(x, 1)], 1) << x;
  EXPECT_EQ(TZDB[pt(4, 1)], 0);
}
}  // namespace

namespace {
// The search's console display: what it prints and the keys it reads.
std::string display_text;

struct SearchDisplayTest : TsumeTest {
  int32_t saved_mode = search_mode, saved_display = search_display;
  void SetUp() override {
    TsumeTest::SetUp();
    display_text.clear();
    debug_listener = [](const char* text) { display_text += text; };
    key_queue[0] = KEY_END;
  }
  void TearDown() override {
    debug_listener = nullptr;
    key_queue[0] = KEY_END;
    search_mode = saved_mode;
    search_display = saved_display;
    per_move_display = 0;
    TsumeTest::TearDown();
  }
  void queue_keys(std::initializer_list<int32_t> keys) {
    int32_t n = 0;
    for (int32_t k : keys) key_queue[n++] = k;
    key_queue[n] = KEY_END;
  }
  int32_t queued() const {
    int32_t n = 0;
    while (key_queue[n] != KEY_END) ++n;
    return n;
  }
};

// Straight three in the corner, black to live: the tree of the first two
// plies as the search left them.
TEST_F(SearchDisplayTest, TheTreeShowsEachPlyThenReadsAKey) {
  set_problem(problems()[0], BLACK);
  const int32_t p = pt(problems()[0].tx, problems()[0].ty);
  ASSERT_EQ(build_tsume_zone(GCBD, p), 1);
  EXPECT_EQ(search_position(p, BLACK, 4), ALIVE);
  EXPECT_EQ(display_text.find("maxd ="), std::string::npos) << "a shallow search shows nothing";
  EXPECT_EQ(per_move_display, 0);
  display_text.clear();
  per_move_display = 1;
  queue_keys({'x', 'S'});
  show_search_tree(2, "B19");
  // Black lives at once on the vital point (generation stops there), so
  // the attacker's ply below holds no records.
  EXPECT_EQ(display_text,
            "maxd = 4 deepest_actually_gone = 1 [B19]\n"
            "DEF :   B19   A19\n"
            "guess  :  5000 -9000\n"
            "score  : -5000 -9000   (ko = none)\n"
            "ATK :\n"
            "guess  :\n"
            "score  :   (ko = none)\n");
  EXPECT_EQ(per_move_display, 1) << "another key goes on";
  EXPECT_EQ(queued(), 1);
  show_search_tree(2, "B19");
  EXPECT_EQ(per_move_display, 0) << "'S' ends the per-move display";
  EXPECT_EQ(queued(), 0);
  queue_keys({'Q'});
  EXPECT_EXIT(show_search_tree(1, ""), ::testing::ExitedWithCode(0), "") << "'Q' ends the program";
  restore_tsume_zone();
}

// The table's line of a decided search, stone by stone with a key after
// each, and the problem as it was afterwards.
TEST_F(SearchDisplayTest, ThePrincipalVariationStepsThroughTheTableLine) {
  set_problem(problems()[1], BLACK);
  const int32_t p = pt(problems()[1].tx, problems()[1].ty);
  ASSERT_EQ(build_tsume_zone(GCBD, p), 1);
  EXPECT_EQ(search_position(p, WHITE, 6), -DEAD);
  const state_snapshot before = state_snapshot::take();
  display_text.clear();
  queue_keys({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
  show_principal_variation(6);
  // The attacker's A19 kills; the dead leaf below is stored without depth,
  // so the line ends there.
  EXPECT_EQ(display_text, "Principle varuiation:\nATK A19 (9000)\n");
  EXPECT_EQ(queued(), 7) << "one key for each stone";
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  restore_tsume_zone();
}

// Mode 2 values its candidates by whole-position evaluation, whose safety
// pass reads weak armies with searches of its own: those stay out while a
// search runs, so the search ends, prints its line and leaves the position.
TEST_F(SearchDisplayTest, ModeTwoEndsAndPrintsItsLine) {
  set_problem(problems()[0], BLACK);
  const int32_t p = pt(problems()[0].tx, problems()[0].ty);
  const state_snapshot before = state_snapshot::take();
  search_mode = 2;
  queue_keys({'a', 'b', 'c'});
  search_position(p, BLACK, 3);
  EXPECT_NE(display_text.find("Principle varuiation:\n"), std::string::npos);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
}
}  // namespace
