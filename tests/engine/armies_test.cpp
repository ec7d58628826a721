#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/position/Misc.h"
#include "engine/position/trial.h"
#include "tests/engine/engine_fixture.h"
#include "engine/ground/sinks.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/alert_capture.h"
#include "tests/support/random_play.h"

namespace {

struct StressCounts {
  int stones = 0, merges = 0, captures = 0, multi_captures = 0, kos = 0;
  int32_t hash = 0, capture_words = 0;  // at the deepest point
  bool operator==(const StressCounts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const StressCounts& n) {
  return os << "{" << n.stones << ", " << n.merges << ", " << n.captures << ", " << n.multi_captures << ", "
            << n.kos << ", " << n.hash << ", " << n.capture_words << "}";
}

// Random legal play with ko respected and eyes filled, the checker after
// every stone, then every stone taken back with the state compared at each
// step.
StressCounts stress(int size, uint32_t seed, int stones, bool track) {
  fresh_board(size);
  influence_tracking = track;
  engine_srand(seed);
  StressCounts n;
  std::vector<state_snapshot> before;
  game_ko_point = -1;
  int passes = 0;
  for (int i = 0; i < stones && passes < 2; ++i) {
    const int32_t colour = i % 2 + 1;
    const int32_t p = random_play::choose(colour, true);
    passes = p ? 0 : passes + 1;
    if (!p) continue;
    before.push_back(state_snapshot::take());
    EXPECT_EQ(make_move(colour, p), 1);
    game_ko_point = ko_point;
    const move_record& r = move_stack[absdepth];
    ++n.stones;
    n.merges += r.friends >= 2;
    n.captures += r.captured > 0;
    n.multi_captures += r.captured > 1;
    n.kos += ko_point != -1;
    std::string why;
    if (!check_board_consistency(&why)) {
      ADD_FAILURE() << "size " << size << " stone " << i << " at " << point_name(p) << ":\n" << why;
      influence_tracking = 0;
      return n;
    }
  }
  n.hash = hashcode;
  n.capture_words = capture_top;
  while (!before.empty()) {
    take_back();
    const std::string diff = state_snapshot::take().differences(before.back());
    if (!diff.empty()) {
      ADD_FAILURE() << "size " << size << " take back to depth " << absdepth << ":\n" << diff;
      influence_tracking = 0;
      return n;
    }
    std::string why;
    if (!check_board_consistency(&why)) {
      ADD_FAILURE() << "after take back: " << why;
      influence_tracking = 0;
      return n;
    }
    before.pop_back();
  }
  influence_tracking = 0;
  return n;
}

const std::vector<std::string> kKoFixture = {
    ".X.......",  //
    "X........",  //
    ".........",  //
    "...XO....",  //
    "..XO.O...",  //
    "...XO....",  //
};

}  // namespace

TEST(Armies, RandomPlayAndTakeBackRestoreEverything) {
  // Pinned per size and seed: a change in how stones merge, capture or set
  // the ko shows in the counts or the hash. Every size sees merges, captures
  // of several armies and kos; seed 3 also keeps the influence boards, which
  // take_back must restore too.
  struct Case {
    int size;
    uint32_t seed;
    StressCounts want;
  } cases[] = {
      // size, seed, {stones, merges, captures, multiple captures, kos, hash, capture_top}
      {9, 1, {667, 109, 100, 11, 5, 2017091994, 4130}},
      {9, 2, {680, 118, 90, 8, 5, -943009977, 4202}},
      {9, 3, {678, 121, 95, 10, 3, 488093626, 4202}},
      {13, 1, {689, 109, 89, 5, 1, -194981605, 3906}},
      {13, 2, {691, 113, 90, 11, 5, -738144971, 3894}},
      {13, 3, {694, 121, 96, 11, 8, 781361331, 3768}},
      {19, 1, {698, 114, 87, 6, 3, -610889501, 2698}},
      {19, 2, {696, 122, 75, 15, 1, 1956351332, 2604}},
      {19, 3, {700, 119, 66, 12, 2, -1621760592, 3116}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stress(c.size, c.seed, 700, c.seed == 3), c.want) << "size " << c.size << " seed " << c.seed;
}

// quiet_stone_libs must agree with playing the stone: the same liberties
// for the stone's army and for a watched army, and the same state after
// make_move and take_back. Every empty point, both colours, each army
// watched, on random positions of every size; it must answer -1 for
// exactly the stones that capture.
TEST(Armies, QuietStoneLibsMatchPlayingTheStone) {
  int quiet = 0, captures = 0, merges = 0, joined = 0;
  for (int size : {9, 13, 19})
    for (uint32_t seed : {1u, 2u}) {
      random_play::middle_game(seed, size * size / 2, size);
      std::vector<int32_t> armies;
      for (int32_t p = first_point; p <= last_point; ++p)
        if ((BD[p] == BLACK || BD[p] == WHITE) && ARMYAT[p] == p) armies.push_back(p);
      for (int32_t p = first_point; p <= last_point; ++p) {
        if (BD[p] != EMPTY) continue;
        for (int32_t colour : {BLACK, WHITE})
          for (int32_t watched : armies) {
            SCOPED_TRACE(::testing::Message() << "size " << size << " seed " << seed << " colour " << colour
                                              << " at " << point_name(p) << " watching " << point_name(watched));
            if (army_stamp > STAMP_LIMIT - 4) reset_army_stamp();  // keep the stamp counts comparable
            ko_point = 5;  // both must leave the value of a played and taken back stone
            const int32_t stamp0 = army_stamp;
            int32_t watched_libs = -7;
            const int32_t libs = quiet_stone_libs(colour, p, watched, &watched_libs);
            const int32_t quiet_stamps = army_stamp - stamp0;
            const state_snapshot after_quiet = state_snapshot::take();
            const int32_t ko_quiet = ko_point;
            const int32_t stamp1 = army_stamp;
            ASSERT_EQ(make_move(colour, p), 1);
            const int32_t captured = move_stack[absdepth].captured;
            if (libs < 0) {
              EXPECT_GT(captured, 0);
              ++captures;
              take_back();
              continue;
            }
            ++quiet;
            merges += move_stack[absdepth].friends >= 2;
            joined += ARMYAT[watched] == ARMYAT[p];
            EXPECT_EQ(captured, 0);
            EXPECT_EQ(libs, ALIBSI[ARMYAT[p]]);
            EXPECT_EQ(watched_libs, ALIBSI[ARMYAT[watched]]);
            const int32_t real_stamps = army_stamp - stamp1;
            take_back();
            EXPECT_EQ(quiet_stamps, real_stamps);
            EXPECT_EQ(state_snapshot::take().differences(after_quiet), "");
            EXPECT_EQ(ko_point, ko_quiet);
          }
      }
    }
  // No stone goes on the frame, the pass point, an occupied point or off
  // the boards, nor while the influence is tracked.
  random_play::middle_game(3, 40, 9);
  int32_t stone = first_point;
  while (BD[stone] == EMPTY) ++stone;
  int32_t empty = first_point;
  while (BD[empty] != EMPTY) ++empty;
  for (int32_t p : {0, first_point - 1, stride, 2 * stride, last_point + 1, BOARD_CELLS, stone})
    EXPECT_EQ(quiet_stone_libs(BLACK, p, 0, nullptr), -1) << p;
  EXPECT_EQ(quiet_stone_libs(3, empty, 0, nullptr), -1);
  influence_tracking = 1;
  EXPECT_EQ(quiet_stone_libs(BLACK, empty, 0, nullptr), -1);
  influence_tracking = 0;
  EXPECT_GE(quiet_stone_libs(BLACK, empty, 0, nullptr), 0);
  // The cases that matter all came up.
  EXPECT_GT(quiet, 1000);
  EXPECT_GT(captures, 10);
  EXPECT_GT(merges, 100);
  EXPECT_GT(joined, 100);
}

TEST(Armies, MergeSurvivorDependsOnNeighbourOrder) {
  // Two armies of two stones above and below the joining point: 19x19 meets
  // the one below first, the other sizes the one above.
  for (int size : {9, 13, 19}) {
    fresh_board(size);
    set_position({".........", "...XX....", ".........", "...XX...."});
    const int32_t above = ARMYAT[pt(4, 2)], below = ARMYAT[pt(4, 4)];
    ASSERT_EQ(ASIZEI[above], ASIZEI[below]);
    ASSERT_EQ(make_move(BLACK, pt(5, 3)), 1);
    EXPECT_EQ(ARMYAT[pt(5, 3)], size == 19 ? below : above) << size;
    EXPECT_EQ(ASIZEI[ARMYAT[pt(5, 3)]], 5);
    expect_consistent();
    take_back();
    EXPECT_EQ(ARMYAT[pt(4, 2)], above);
    EXPECT_EQ(ARMYAT[pt(4, 4)], below);
    expect_consistent();
  }
}

TEST(Armies, SizeChangeLeavesNoArmyOffTheBoard) {
  // On 19x19 the army of (2,4) covers point 103, which is frame on 9x9, next
  // to the new liberty (3,9) of a 9x9 army whose id is that same point 82.
  fresh_board(19);
  set_position({"", "", "", ".X", ".XX"});
  ASSERT_EQ(ARMYAT[103], 82);
  fresh_board(9);
  set_position({"", "", "", "", "", "", "", ".X"});
  make_move(BLACK, pt(1, 8));
  make_move(BLACK, pt(2, 9));  // its new liberty (3,9) touches 103
  ASSERT_EQ(ARMYAT[pt(2, 9)], 82);
  EXPECT_EQ(ALIBSI[82], 5);
  expect_consistent();
}

TEST(Armies, LegalMoveCodes) {
  fresh_board(9);
  set_position(kKoFixture);
  const int32_t ko = pt(5, 5);
  struct Case {
    int32_t colour, point, ko_point, want, edit = 0;
  } cases[] = {
      {BLACK, pt(7, 7), -1, MOVE_LEGAL},  {WHITE, pt(1, 1), -1, MOVE_SUICIDE},
      {BLACK, pt(1, 1), -1, MOVE_LEGAL},  {BLACK, ko, -1, MOVE_LEGAL},
      {BLACK, ko, ko, MOVE_KO},           {WHITE, ko, ko, MOVE_KO},
      {BLACK, pt(4, 4), -1, MOVE_OCCUPIED}, {BLACK, 0, -1, MOVE_OCCUPIED},
      {BLACK, 10, -1, MOVE_OCCUPIED},     {BLACK, 20, -1, MOVE_OCCUPIED},
      {BLACK, 100, -1, MOVE_OCCUPIED},    {BLACK, -5, -1, MOVE_OCCUPIED},
      {WHITE, pt(1, 1), pt(1, 1), MOVE_SUICIDE},
      // Set-up editing refuses a capture, after the other tests.
      {BLACK, ko, -1, MOVE_EDIT_CAPTURE, 1}, {BLACK, ko, ko, MOVE_KO, 1},
      {BLACK, pt(1, 1), -1, MOVE_LEGAL, 1}, {WHITE, pt(1, 1), -1, MOVE_SUICIDE, 1},
      {BLACK, pt(4, 4), -1, MOVE_OCCUPIED, 1},
  };
  for (const Case& c : cases) {
    game_ko_point = c.ko_point;
    edit_mode = c.edit;
    EXPECT_EQ(legal_move(c.colour, c.point), c.want) << c.colour << " at " << c.point << " edit " << c.edit;
  }
  edit_mode = 0;
}

TEST(Armies, KoPointAndRepetition) {
  struct Case {
    std::vector<std::string> rows;
    int32_t x, y, ko_x, ko_y;  // ko_x 0: no ko
  } cases[] = {
      {kKoFixture, 5, 5, 4, 5},
      {{".XOO.", "..XX."}, 5, 1, 0, 0},        // two stones captured
      {{".XOX.", "....."}, 3, 2, 0, 0},        // capturing stone keeps liberties
  };
  for (const Case& c : cases) {
    fresh_board(9);
    set_position(c.rows);
    ASSERT_EQ(make_move(BLACK, pt(c.x, c.y)), 1);
    EXPECT_GE(move_stack[absdepth].captured, 1);
    EXPECT_EQ(ko_point, c.ko_x ? pt(c.ko_x, c.ko_y) : -1) << c.x << "," << c.y;
    expect_consistent();
  }
  // The ko retaken repeats the position of two stones before.
  fresh_board(9);
  set_position(kKoFixture);
  make_move(BLACK, pt(5, 5));
  EXPECT_EQ(repeats_recent_position(), 0);
  make_move(WHITE, pt(4, 5));
  EXPECT_EQ(repeats_recent_position(), 1);
  EXPECT_EQ(ko_point, pt(5, 5));
  take_back();
  EXPECT_EQ(repeats_recent_position(), 0);
}

// The repetition test looks at the ten positions before the stone, each
// slot alike, and at none further back.
TEST(Armies, RepetitionSeesEachOfTheLastTenPositions) {
  fresh_board(19);
  random_play::middle_game(7, 40, 19);
  ASSERT_GE(absdepth, 12);
  int32_t p = first_point;
  while (BD[p] != EMPTY || BD[p + 1] != EMPTY || BD[p - 1] != EMPTY || BD[p + stride] != EMPTY ||
         BD[p - stride] != EMPTY)
    ++p;
  const int32_t after = hashcode ^ hash_randoms[BLACK - 1][p];  // a lone stone captures nothing
  for (int32_t back = 1; back <= 11; ++back) {
    const int32_t slot = absdepth + 1 - back;
    const int32_t kept = move_hash_stack[slot];
    move_hash_stack[slot] = after;
    ASSERT_EQ(make_move(BLACK, p), 1);
    EXPECT_EQ(repeats_recent_position(), back <= 10 ? 1 : 0) << back << " back";
    move_hash_stack[slot] = kept;
    take_back();
  }
  ASSERT_EQ(make_move(BLACK, p), 1);
  EXPECT_EQ(repeats_recent_position(), 0);
  take_back();
}

TEST(Armies, CaptureMakesKo) {
  fresh_board(9);
  set_position(kKoFixture);
  const state_snapshot s = state_snapshot::take();
  EXPECT_EQ(capture_makes_ko(pt(4, 5)), 1);
  EXPECT_EQ(ko_side_point, pt(6, 5));
  EXPECT_EQ(capture_makes_ko(pt(4, 4)), 0);  // two liberties
  EXPECT_EQ(s.differences(state_snapshot::take()), "");
  // A capture that leaves the capturing stone free is no ko, and the trial
  // stone comes off again.
  fresh_board(9);
  set_position({".XOX."});
  const state_snapshot t = state_snapshot::take();
  EXPECT_EQ(capture_makes_ko(pt(3, 1)), 0);
  EXPECT_EQ(t.differences(state_snapshot::take()), "");
}

TEST(Armies, LibertyLists) {
  fresh_board(9);
  set_position({"XX.", "O..", "..."});
  list_army_libs(pt(1, 1));
  EXPECT_EQ(lib_count, 2);
  std::vector<int32_t> libs(lib_list + 1, lib_list + 1 + lib_count);
  std::sort(libs.begin(), libs.end());
  EXPECT_EQ(libs, (std::vector<int32_t>{pt(3, 1), pt(2, 2)}));
  atari_nearby = 0;
  list_libs_flag_atari(pt(1, 2));
  EXPECT_EQ(lib_count, 2);
  EXPECT_EQ(atari_nearby, 0);
  make_move(WHITE, pt(3, 1));
  list_army_libs(pt(2, 1));
  EXPECT_EQ(lib_count, 1);
  EXPECT_EQ(lib_list[1], pt(2, 2));
  list_libs_flag_atari(pt(1, 2));
  EXPECT_EQ(atari_nearby, 1);
  // The flag tells about this call only: the black pair touches no white
  // army in atari.
  list_libs_flag_atari(pt(1, 1));
  EXPECT_EQ(atari_nearby, 0);
}

TEST(Armies, MakeMoveRefusesAtStackLimits) {
  fresh_board(9);
  set_position(kKoFixture);
  const int32_t depth = absdepth;
  absdepth = MAX_ABSDEPTH;
  state_snapshot s = state_snapshot::take();
  EXPECT_EQ(make_move(BLACK, pt(8, 8)), 0);
  EXPECT_EQ(s.differences(state_snapshot::take()), "");
  absdepth = depth;
  // A capture that would not fit on capture_stack is refused; a quiet move
  // still goes.
  const int32_t top = capture_top;
  capture_top = CAPTURE_STACK_SIZE - 4;
  s = state_snapshot::take();
  EXPECT_EQ(make_move(BLACK, pt(5, 5)), 0);
  EXPECT_EQ(s.differences(state_snapshot::take()), "");
  EXPECT_EQ(make_move(BLACK, pt(8, 8)), 1);
  take_back();
  capture_top = top;
  expect_consistent();
}

TEST(Armies, MakeMoveRefusesWhatIsNoStoneOnAnEmptyPoint) {
  // Every build refuses these: a release build used to write the stone.
  fresh_board(9);
  set_position(kKoFixture);
  const int32_t frame_inside_scan = pt(0, 3);
  ASSERT_EQ(BD[frame_inside_scan], OFFBOARD);
  ASSERT_GT(frame_inside_scan, first_point);
  struct Case {
    int32_t colour, point;
  } cases[] = {
      {EMPTY, pt(8, 8)},    {OFFBOARD, pt(8, 8)}, {-1, pt(8, 8)},       {BLACK, pt(4, 4)},
      {WHITE, pt(4, 4)},    {BLACK, 0},           {BLACK, -1},          {BLACK, frame_inside_scan},
      {WHITE, last_point + 1}, {BLACK, BOARD_CELLS}, {BLACK, first_point - 1},
  };
  ko_point = pt(7, 7);
  const state_snapshot s = state_snapshot::take();
  for (const Case& c : cases) {
    alert_capture capture;
    EXPECT_EQ(make_move(c.colour, c.point), 0) << c.colour << " at " << c.point;
    EXPECT_EQ(s.differences(state_snapshot::take()), "") << c.colour << " at " << c.point;
    EXPECT_EQ(ko_point, pt(7, 7));
    ASSERT_EQ(capture.alerts.size(), 1u) << c.colour << " at " << c.point;
    EXPECT_NE(capture.alerts[0].find("make_move refused"), std::string::npos) << capture.alerts[0];
  }
  expect_consistent();
}

TEST(Armies, TrialMoveTakesBackWhatIsStillDown) {
  fresh_board(9);
  set_position(kKoFixture);
  const state_snapshot s = state_snapshot::take();
  alert_capture capture;
  {
    TrialMove t;
    EXPECT_FALSE(t.play(BLACK, pt(4, 4)));  // occupied: refused quietly
    EXPECT_FALSE(t.play(BLACK, pt(0, 3)));  // frame
    EXPECT_FALSE(t.play(BLACK, 0));         // pass point
    EXPECT_TRUE(t.play(BLACK, pt(5, 5)));   // captures (4,5)
    EXPECT_TRUE(t.play(WHITE, pt(8, 8)));
    EXPECT_EQ(t.stones(), 2);
    t.undo();
    EXPECT_EQ(BD[pt(8, 8)], EMPTY);
    EXPECT_EQ(BD[pt(4, 5)], EMPTY);
    EXPECT_TRUE(t.play(WHITE, pt(7, 7)));
  }
  EXPECT_EQ(s.differences(state_snapshot::take()), "");
  EXPECT_EQ(capture.alerts, std::vector<std::string>{});
}

TEST(Armies, LibsAtAnswersOnStonesOnly) {
  fresh_board(9);
  set_position({"XX.", "O.."});
  struct Case {
    int32_t point, want;
  } cases[] = {{pt(1, 1), 2}, {pt(2, 1), 2}, {pt(1, 2), 2}, {pt(3, 1), 0}, {0, 0}, {pt(0, 1), 0},
               {pt(1, 0), 0}, {last_point + 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(libs_at(c.point), c.want) << c.point;
    EXPECT_EQ(army_libs_at(c.point), c.want) << c.point;
  }
  EXPECT_EQ(army_libs_at(-1), 0);
  EXPECT_EQ(army_libs_at(BOARD_CELLS), 0);
}

TEST(Armies, HashMismatchIsReportedAndClosesNoStream) {
  fresh_board(9);
  set_position({"X.O"});
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  move_hash_stack[absdepth - 1] ^= 1;
  {
    alert_capture capture;
    take_back();
    EXPECT_EQ(capture.alerts, (std::vector<std::string>{"error coming up!\n"}));
  }
  EXPECT_GE(std::fputs("still open", f), 0);
  EXPECT_EQ(std::fflush(f), 0);
  EXPECT_GE(std::fputs("", stdout), 0);
  std::fclose(f);
  move_hash_stack[absdepth] ^= 1;
  expect_consistent();
}

TEST(Armies, ConsistencyCheckerNamesWhatDiffers) {
  fresh_board(9);
  set_position({"XX.", "O.."});
  std::string why;
  ++ALIBSI[ARMYAT[pt(1, 1)]];
  EXPECT_FALSE(check_board_consistency(&why));
  EXPECT_NE(why.find("ALIBSI[A9] = 3, counted 2"), std::string::npos) << why;
  --ALIBSI[ARMYAT[pt(1, 1)]];
  hashcode ^= 5;
  EXPECT_FALSE(check_board_consistency(&why));
  EXPECT_NE(why.find("hashcode"), std::string::npos) << why;
  hashcode ^= 5;
  NEXTM[pt(1, 1)] = 0;
  EXPECT_FALSE(check_board_consistency(&why));
  EXPECT_NE(why.find("stone list"), std::string::npos) << why;
}
