#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/evaluation/Database.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/Io.h"
#include "engine/choice/Label.h"
#include "engine/readers/Ladder.h"
#include "engine/control/M_go.h"
#include "engine/position/Play.h"
#include "engine/choice/Prepare.h"
#include "engine/choice/Twoply.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/ground/choiceboards.h"
#include "engine/engine_command.h"
#include "engine/ground/evalboards.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/state_snapshot.h"
#include "tests/support/alert_capture.h"
#include "tests/support/random_play.h"

namespace {

// Host callbacks that hand control back at every yield point; the test
// decides at which one the stop request comes.
uint32_t fake_clock_now = 0;
uint32_t fake_clock() { return ++fake_clock_now; }
int32_t stop_at_mode = -1;          // stop_mode to set, -1 never
bool stop_after_preparation = true; // false: at the first yield point
void stopping_event() {
  if (stop_at_mode < 0 || stop_request) return;
  if (stop_after_preparation && !vop_stop_allowed) return;
  stop_request = 1;
  stop_mode = stop_at_mode;
}

class MoveChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(9);
    initplay();
    saved_level = play_level;
    // The opening book would answer some of these small positions and
    // overrule the values the tests look at.
    use_biasboard = 0;
    clear_int_board(JCP);
    clear_byte_board(must_try_board);
    stop_request = 0;
    stop_mode = 2;
    stop_at_mode = -1;
    stop_after_preparation = true;
    auto_level_adjust = 0;
    level_adjustment = 0;
    pass_banned_for_this_move = 0;
  }
  void TearDown() override {
    clear_int_board(JCP);
    clear_byte_board(must_try_board);
    // Switches some tests turn, back at their defaults even after a failed
    // assertion.
    use_manualtmbd = 0;
    use_biasboard = 1;
    clear_byte_board(MTMBD);
    use_win_probability = 1;
    event_callback = nullptr;
    clock_callback = nullptr;
    yield_ratio = 1000;
    stop_request = 0;
    auto_level_adjust = 0;
    level_adjustment = 0;
    play_level = saved_level;
    set_maxmovestotry();
    evaluation_workers = 0;
    debug_listener = nullptr;
  }
  // Every yield point calls stopping_event.
  static void register_fake_host() {
    event_callback = stopping_event;
    clock_callback = fake_clock;
    yield_enabled = 1;
    yield_ratio = 0;
    last_yield_time = fake_clock_now;
  }
  // A position as set-up entries of a fresh record, so the search does not
  // take it for the first move of a game. The diagram's stones go down
  // without influence tracking, so the influence is built as a game would
  // have it; without it no stone has a fan and every evaluation is void.
  static void start_from(const std::vector<std::string>& diagram) {
    set_position(diagram);
    rebuild_influence();
    initplay();
    ASSERT_GT(movenumber, 2);
  }
  static void must_try(std::initializer_list<std::pair<int, int>> points) {
    for (auto [x, y] : points) must_try_board[pt(x, y)] = 1;
  }
  int32_t saved_level = 100;
};

// Black owns the whole board: one army with many one-point eyes, nothing
// left to play for either side.
//   . X X . X X . X X
//   X X X X X X X X X   (rows 1, 4, 7 hold the eyes)
void finished_position() {
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x)
      if (!((y == 1 || y == 4 || y == 7) && (x == 1 || x == 4 || x == 7))) {
        ASSERT_EQ(make_move(BLACK, pt(x, y)), 1);
      }
  rebuild_armies();
  rebuild_influence();
}

}  // namespace

TEST(MoveChoiceTables, OpeningScaleByMoveNumber) {
  fresh_board(19);
  const struct {
    int32_t move, value, percent, divisor;
  } cases[] = {
      {5, 100, 40, 250}, {20, 100, 50, 200}, {40, 100, 66, 150}, {60, 100, 100, 100},
      {81, 10, 100, 100}, {5, 1000, 100, 250}, {9, 0, 0, 250}, {10, 100, 50, 200}};
  for (const auto& c : cases) {
    movenumber = c.move;
    EXPECT_EQ(opening_scale(c.value), c.percent) << "move " << c.move << " value " << c.value;
    EXPECT_EQ(opening_divisor(), c.divisor) << "move " << c.move;
  }
  movenumber = 1;
}

TEST(MoveChoiceTables, ShapeSuggestionScale) {
  // At the default thresholds scores above 100 add 0.4 of the excess, lower
  // ones change nothing (0 is what an absent suggestion leaves).
  const int32_t cases[][2] = {{150, 120}, {200, 140}, {100, 100}, {101, 100}, {99, 100}, {0, 100}};
  for (const auto& c : cases) EXPECT_EQ(shape_suggestion_percent(c[0]), c[1]) << c[0];
  lower_shape_threshold = 60;
  EXPECT_EQ(shape_suggestion_percent(50), 80);
  lower_shape_threshold = 100;
}

TEST(MoveChoiceTables, QuickMaterialScore) {
  // Per stone: +100 / -100, and by its army's liberties 1, 2, 3, 4:
  // -101, -51, -11, -1 for colour 1 and +100, +50, +10, +1 for colour 2.
  const struct {
    std::vector<std::string> diagram;
    int32_t score;
  } cases[] = {
      {{"X."}, 49},                         // corner stone, two liberties
      {{"XO"}, -1 - 50},                    // colour 1 in atari counts -1
      {{"OX"}, 0 + 49},                     // colour 2 in atari counts 0
      {{"....", ".X.."}, 99},
      {{"....", ".O.."}, -99},
      {{"....", ".XX."}, 2 * (100 - 0)},    // six liberties: no liberty term, once per stone
      {{".X..", "XOX."}, 49 + 49 + 89 + 0}, // two 2-liberty stones, one 3-liberty, colour 2 in atari
  };
  for (const auto& c : cases) {
    fresh_board(9);
    set_position(c.diagram);
    EXPECT_EQ(quick_material_score(), c.score) << c.diagram[0];
  }
}

TEST(MoveChoiceTables, RankPatbdInPointOrderAmongEquals) {
  fresh_board(9);
  clear_int_board(PATBD);
  for (int32_t p = first_point; p <= last_point; ++p) PATBD[p] = -20000;  // never ranked
  PATBD[pt(5, 5)] = 70;
  PATBD[pt(2, 2)] = 30;
  PATBD[pt(8, 8)] = 70;
  PATBD[pt(3, 3)] = -9998;
  ASSERT_EQ(make_move(BLACK, pt(2, 2)), 1);  // occupied points are ranked too
  clear_int_board(PATR);
  rank_patbd();
  EXPECT_EQ(PATR[pt(5, 5)], 1);
  EXPECT_EQ(PATR[pt(8, 8)], 2);
  EXPECT_EQ(PATR[pt(2, 2)], 3);
  EXPECT_EQ(PATR[pt(3, 3)], 4);
  EXPECT_EQ(PATR[pt(1, 1)], 0);
  EXPECT_EQ(PATRD[pt(3, 3)], 4);
  take_back();
}

TEST(MoveChoiceTables, ForcedTriesComeFirst) {
  fresh_board(9);
  clear_byte_board(FET);
  clear_byte_board(TRIED);
  clear_byte_board(TMBD);
  clear_int_board(LGS);
  TMBD[pt(3, 3)] = TMBD[pt(6, 6)] = 1;
  LGS[pt(3, 3)] = 5;
  LGS[pt(6, 6)] = 50;
  int32_t forced = -1;
  EXPECT_EQ(get_next_to_try(0, &forced), pt(6, 6));
  EXPECT_EQ(forced, 0);
  EXPECT_EQ(get_next_to_try(1, &forced), -1);
  FET[pt(7, 2)] = 1;
  TRIED[pt(7, 2)] = PREVIOUS_EVALUATION;
  EXPECT_EQ(get_next_to_try(1, &forced), pt(7, 2));
  EXPECT_EQ(forced, 1);
  TRIED[pt(7, 2)] = EVALUATED_MOVE;
  EXPECT_EQ(get_next_to_try(0, &forced), pt(6, 6));
  clear_byte_board(FET);
  clear_byte_board(TMBD);
  clear_byte_board(TRIED);
}

TEST(MoveChoiceTables, RethinkingAPointTwiceAlerts) {
  fresh_board(9);
  clear_byte_board(evaluated_marks);
  clear_byte_board(FET);
  alert_capture cap;
  best_move_throughly_evaluated = 1;
  add_to_rethink_list(pt(4, 4), "test");
  EXPECT_TRUE(cap.alerts.empty());
  EXPECT_EQ(best_move_throughly_evaluated, 0);
  EXPECT_EQ(FET[pt(4, 4)], 1);
  add_to_rethink_list(pt(4, 4), "test");
  ASSERT_EQ(cap.alerts.size(), 1u);
  EXPECT_EQ(cap.alerts[0], "tried already!");
  clear_byte_board(FET);
  clear_byte_board(evaluated_marks);
}

// ---- Prestat records ----------------------------------------------------------------

TEST_F(MoveChoice, PrestatRecordSurvivesSmallFanChangesOnly) {
  set_position({"..X..", ".....", "..O.."});
  const int32_t p = pt(3, 2), q = pt(3, 1);
  struct {
    const char* what;
    void (*change)(int32_t q, int sign);
    bool keeps;
  } cases[] = {
      {"BFBD by 3", [](int32_t at, int s) { BFBD[at] = uint8_t(BFBD[at] + 3 * s); }, true},
      {"BFBD by 4", [](int32_t at, int s) { BFBD[at] = uint8_t(BFBD[at] + 4 * s); }, false},
      {"WFBD by 3", [](int32_t at, int s) { WFBD[at] = uint8_t(WFBD[at] + 3 * s); }, true},
      {"WFBD by 4", [](int32_t at, int s) { WFBD[at] = uint8_t(WFBD[at] + 4 * s); }, false},
      {"TMBEBD by 1", [](int32_t at, int s) { TMBEBD[at] = uint8_t(TMBEBD[at] + s); }, false},
      {"UMWEBD by 1", [](int32_t at, int s) { UMWEBD[at] = uint8_t(UMWEBD[at] + s); }, false},
      {"TSBD by 1", [](int32_t at, int s) { TSBD[at] = uint8_t(TSBD[at] + s); }, false},
      {"BIBD by 3", [](int32_t at, int s) { BIBD[at] += 3 * s; }, true},
      {"WIBD by 4", [](int32_t at, int s) { WIBD[at] += 4 * s; }, false},
  };
  for (const auto& c : cases) {
    BFBD[q] = WFBD[q] = 50;
    record_prestat_neighbourhood(p);
    prestat[p].status = 1;
    c.change(q, 1);
    check_prestats();
    EXPECT_EQ(prestat[p].status == 1, c.keeps) << c.what;
    c.change(q, -1);
  }
  BFBD[q] = WFBD[q] = 0;
}

TEST_F(MoveChoice, PrestatRecordDiesWithAStoneOrTheSwitch) {
  const int32_t p = pt(5, 5);
  record_prestat_neighbourhood(p);
  prestat[p].status = 1;
  check_prestats();
  EXPECT_EQ(prestat[p].status, 1);
  ASSERT_EQ(make_move(WHITE, pt(5, 6)), 1);  // a neighbour changed
  check_prestats();
  EXPECT_EQ(prestat[p].status, 0);
  record_prestat_neighbourhood(p);
  prestat[p].status = 1;
  ASSERT_EQ(make_move(BLACK, p), 1);  // the point itself is taken
  check_prestats();
  EXPECT_EQ(prestat[p].status, 0);
  take_back();
  prestat[p].status = 1;
  allow_prestat = 0;
  check_prestats();
  EXPECT_EQ(prestat[p].status, 0);
  allow_prestat = 1;
  take_back();
}

TEST_F(MoveChoice, PrestatRecordDiesNextToACapture) {
  // The colour-2 stone at (2,1) is in atari and touches a colour-1 army of
  // at most 3 liberties: the neighbourhood may change at any moment.
  set_position({"XO.", ".X."});
  const int32_t p = pt(3, 1);
  record_prestat_neighbourhood(p);
  prestat[p].status = 1;
  check_prestats();
  EXPECT_EQ(prestat[p].status, 0);
}

TEST_F(MoveChoice, SecondSearchReusesTheStoredValues) {
  play_level = 50;
  start_from({".........", ".........", "..X...O.."});
  must_try({{3, 6}, {5, 6}, {7, 6}, {5, 8}});
  makevalmoveboard();
  ASSERT_GT(tries_made, 0);
  std::vector<int32_t> first;
  int32_t stored[BOARD_CELLS];
  for (int32_t p = first_point; p <= last_point; ++p) {
    stored[p] = PREVAL[p];
    if (ATOB[p]) first.push_back(p);
  }
  makevalmoveboard();
  // A reused point is not evaluated again and keeps its stored value. The
  // total count may grow: the seeded values leave best_nonko_value alone,
  // so the early end waits for a new evaluation to beat them.
  int32_t reused = 0, again = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (TRIED[p] == PREVIOUS_EVALUATION) {
      ++reused;
      EXPECT_EQ(ATOB[p], 0) << point_name(p);
      EXPECT_EQ(PREVAL[p], stored[p]) << point_name(p);
    }
  for (int32_t p : first) again += ATOB[p] != 0;
  EXPECT_GT(reused, 0);
  EXPECT_LT(again, int32_t(first.size())) << "the first search's points are evaluated again";
}

TEST_F(MoveChoice, AboveLevelSixtyTheSixBestAreEvaluatedAgain) {
  play_level = 64;
  start_from({".........", ".........", "..X...O.."});
  must_try({{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {1, 9}, {5, 9}, {9, 9}});
  makevalmoveboard();
  // The six valid records of largest PRS above 0, first in point order
  // among equals.
  std::vector<int32_t> stored, six;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (prestat[p].status == 1) stored.push_back(p);
  std::vector<int32_t> order = stored;
  std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) { return PRS[a] > PRS[b]; });
  for (int32_t p : order)
    if (PRS[p] > 0 && six.size() < 6) six.push_back(p);
  ASSERT_EQ(six.size(), 6u);
  ASSERT_GE(stored.size(), 7u);
  makevalmoveboard();
  int32_t reused = 0;
  for (int32_t p : stored) reused += TRIED[p] == PREVIOUS_EVALUATION;
  for (int32_t p : six) EXPECT_NE(TRIED[p], PREVIOUS_EVALUATION) << point_name(p);
  // One more may be looked at again: the best known only from its record.
  EXPECT_GE(reused, int32_t(stored.size()) - 7);
  EXPECT_LE(reused, int32_t(stored.size()) - 6);
}

// ---- Stops ------------------------------------------------------------------------------

TEST_F(MoveChoice, StopModesAfterThePreparation) {
  // JCP, taken off every evaluated value, pushes the best value the stop
  // test sees far above 10 or leaves it below -10 (a value below the first
  // one evaluated never becomes the best without the ko point).
  struct {
    int32_t mode, jcp;
    bool stops;
    int32_t adjustment;
  } cases[] = {
      {2, 0, true, 0},        {1, -5000, true, -10}, {1, 5000, false, 0},
      {0, -5000, true, -5},   {0, 5000, false, 0},   {3, -5000, false, 0},
  };
  start_from({".........", ".........", "..X...O.."});
  play_level = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " jcp " + std::to_string(c.jcp));
    for (int32_t p = first_point; p <= last_point; ++p) JCP[p] = c.jcp;
    clear_prestat_status();
    must_try({{2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}});
    register_fake_host();
    stop_at_mode = c.mode;
    level_adjustment = 0;
    makevalmoveboard();
    event_callback = nullptr;
    EXPECT_EQ(stop_request, 1);
    EXPECT_EQ(vop_stop_allowed, 0) << "a stop left for the next val_of_pos";
    EXPECT_EQ(level_adjustment, c.adjustment);
    // Mode 2 stops before the first evaluation, modes 1 and 0 after it;
    // otherwise the loop goes on past the first candidate.
    if (c.stops) {
      EXPECT_EQ(tries_made, c.mode == 2 ? 0 : 1);
    } else {
      EXPECT_GT(tries_made, 1);
    }
    stop_request = 0;
  }
}

TEST_F(MoveChoice, StopModesOneAndZeroAtTheirBoundaries) {
  // Two hand-picked candidates. Once the stop request is set val_of_pos
  // answers 0, so each trial move is worth exactly -originalarea before JCP
  // is taken off; JCP then puts the first candidate's value (and so
  // best_nonko_value when the second pass of the loop tests the stop) on
  // either side of each boundary. Positive values gain the 2 percent of the
  // best pattern rank: 10 stays 10, 11 stays 11.
  start_from({".........", "..X...X..", ".........", ".........", "....X...."});
  play_level = 64;
  use_manualtmbd = 1;
  clear_byte_board(MTMBD);
  MTMBD[pt(3, 7)] = MTMBD[pt(7, 7)] = 1;
  const auto search = [&](int32_t mode, int32_t jcp) {
    for (int32_t p = first_point; p <= last_point; ++p) JCP[p] = jcp;
    clear_prestat_status();
    register_fake_host();
    stop_at_mode = mode;
    level_adjustment = 0;
    makevalmoveboard();
    event_callback = nullptr;
    stop_request = 0;
  };
  search(1, 0);
  const int32_t v = RVMBD[pt(3, 7)];
  ASSERT_EQ(v, -originalarea) << "a stopped evaluation is worth 0";
  ASSERT_LT(v, -11) << "the position must favour colour 1";
  const struct {
    int32_t mode, value, tries, adjustment;
  } cases[] = {{1, -11, 2, 0}, {1, -10, 1, -10}, {1, -9, 1, -10}, {0, 10, 2, 0}, {0, 11, 1, -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", best value " + std::to_string(c.value));
    search(c.mode, v - c.value);
    EXPECT_EQ(FVMBD[pt(3, 7)], c.value);
    EXPECT_EQ(tries_made, c.tries);
    EXPECT_EQ(level_adjustment, c.adjustment);
  }
  use_manualtmbd = 0;
  clear_byte_board(MTMBD);
}

TEST_F(MoveChoice, KoRetakeBestChoosesTheBestKoThreat) {
  // White has just taken the ko at (3,2):
  //   . X O . . .
  //   X O . O . .
  //   . X O . . .
  // JCP gives the retake a huge value. Of the two other candidates A at
  // (4,1), a stone in atari, is the better ko threat (FVIKT -3 against -5),
  // but as an unsafe stone it loses 10 on FVMBD, where B at (5,7) is ahead.
  // Retaking is best, so the choice goes by FVIKT: A, played although
  // negative because the budget ran out with a move worth playing (the
  // retake) found. The budget covers three of the four candidates; with the
  // retake still best when they run out, the loop looks at 20 more, but
  // only once in the life of the engine. The white stone at (4,6), diagonal
  // to B, gives B's stone no sente safety, so B's FVIKT is its FVMBD.
  start_from({".XO", "XO.O", ".XO", "", "", "...O"});
  const int32_t ko = pt(3, 2), a = pt(4, 1), b = pt(5, 7), last = pt(9, 9);
  play_level = 64;
  use_win_probability = 0;
  use_manualtmbd = 1;
  clear_byte_board(MTMBD);
  MTMBD[ko] = MTMBD[a] = MTMBD[b] = MTMBD[last] = 1;
  const auto choose = [&](int32_t jcp_a, int32_t jcp_b) {
    clear_int_board(JCP);
    JCP[ko] = -50000;
    JCP[a] = jcp_a;
    JCP[b] = jcp_b;
    JCP[last] = 100000;
    clear_prestat_status();
    game_ko_point = ko;
    return bestmove(BLACK);
  };
  // Far below 0, FVIKT is the value before JCP was taken off, less JCP.
  ko_threat_extension_allowed = 0;
  choose(100000, 100000);
  const int32_t value_a = FVIKT[a] + 100000, value_b = FVIKT[b] + 100000;
  for (int32_t extension : {1, 0}) {
    SCOPED_TRACE(extension ? "the wider search" : "the wider search used up");
    ko_threat_extension_allowed = extension;
    alert_capture cap(true);
    const int32_t move = choose(value_a + 3, value_b + 5);
    ASSERT_GT(TRIED[ko], 0);
    ASSERT_LT(SWH[a], 10);
    ASSERT_GE(SWH[b], 10);
    EXPECT_EQ(FVIKT[a], -3);
    EXPECT_EQ(FVIKT[b], -5);
    EXPECT_EQ(FVMBD[a], -13);
    EXPECT_EQ(FVMBD[b], -5);
    EXPECT_EQ(pass_banned_for_this_move, 1);
    EXPECT_NE(cap.debug.find("[COM]Play ko threat if we can find one\n"), std::string::npos);
    EXPECT_EQ(move, a);
    EXPECT_EQ(ko_threat_extension_allowed, 0);
    EXPECT_EQ(suggested_maxmovestotry, extension ? 23 : 3);
    EXPECT_EQ(TRIED[last] != 0, extension == 1);
  }
  use_win_probability = 1;
  use_manualtmbd = 0;
  clear_byte_board(MTMBD);
  ko_threat_extension_allowed = 1;
}

TEST_F(MoveChoice, AKoPointNeverValuedSendsNoChoiceToTheKoThreats) {
  // Below level 100 the ko point is no candidate: its FVMBD is the 0 of the
  // clearing, not a value, so candidates all below 0 do not make retaking
  // look best.
  start_from({".XO", "XO.O", ".XO"});
  play_level = 64;
  use_manualtmbd = 1;
  clear_byte_board(MTMBD);
  MTMBD[pt(4, 1)] = 1;  // a stone in atari: worth less than nothing
  game_ko_point = pt(3, 2);
  alert_capture cap(true);
  EXPECT_EQ(bestmove(BLACK), 0);
  ASSERT_EQ(TRIED[pt(3, 2)], 0);
  ASSERT_LT(FVMBD[pt(4, 1)], FVMBD[pt(3, 2)]);
  EXPECT_EQ(cap.debug.find("[COM]Play ko threat if we can find one\n"), std::string::npos);
}

TEST_F(MoveChoice, AMovePlayedAfterAStopStoresAFullBaseEvaluation) {
  // The host clears stop_request only before the next generation, so the
  // base evaluation of the move just played runs with it still set.
  start_from({".........", ".........", "..X...O.."});
  play_level = 100;
  register_fake_host();
  stop_at_mode = 2;
  const int32_t move = bestmove(BLACK);
  event_callback = nullptr;
  ASSERT_EQ(stop_request, 1);
  ASSERT_NE(move, 0);
  ASSERT_EQ(play_game_move(BLACK, move), 1);
  EXPECT_EQ(base_evaluation_valid, 1);
  uint8_t safety[BOARD_CELLS], black[BOARD_CELLS], white[BOARD_CELLS];
  std::memcpy(safety, BWSF, sizeof safety);
  std::memcpy(black, BWBAB, sizeof black);
  std::memcpy(white, BWWAB, sizeof white);
  stop_request = 0;
  val_of_pos(0);
  EXPECT_EQ(std::memcmp(safety, AVSBD, sizeof safety), 0) << "safety of the position after the move";
  EXPECT_EQ(std::memcmp(black, BAB, sizeof black), 0);
  EXPECT_EQ(std::memcmp(white, WAB, sizeof white), 0);
  EXPECT_GT(safety[move], 0);
}

TEST_F(MoveChoice, WithoutAutomaticAdjustmentTheLevelStays) {
  // The stop in mode 1 proposes -10, which stays proposed; the strength is
  // only the host's to set.
  start_from({".........", ".........", "..X...O.."});
  auto_level_adjust = 0;
  play_level = 5;
  set_maxmovestotry();
  level_adjust_count = 10;
  for (int i = 0; i < 7; ++i) {
    clear_prestat_status();
    must_try({{3, 6}});
    bestmove(BLACK);
    EXPECT_EQ(play_level, 5) << "move " << i + 1;
  }
  register_fake_host();
  stop_at_mode = 1;
  for (int32_t p = first_point; p <= last_point; ++p) JCP[p] = -5000;
  clear_prestat_status();
  must_try({{3, 6}, {5, 6}});
  bestmove(BLACK);
  EXPECT_EQ(play_level, 5);
  EXPECT_EQ(level_adjustment, -10);
  EXPECT_EQ(level_adjust_count, 10);
}

TEST_F(MoveChoice, StopDuringPreparationChoosesByPattern) {
  start_from({".........", ".........", "..X...O.."});
  must_try({{3, 6}, {7, 6}});
  register_fake_host();
  stop_after_preparation = false;
  stop_at_mode = 2;
  for (int32_t p = first_point; p <= last_point; ++p) FVMBD[p] = 777;
  const int32_t move = bestmove(BLACK);
  EXPECT_EQ(stop_request, 1);
  EXPECT_EQ(vop_stop_allowed, 0);
  EXPECT_EQ(FVMBD[pt(3, 6)], 0) << "FVMBD keeps the state of the start";
  ASSERT_NE(move, 0);
  EXPECT_TRUE(TMBD[move]);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (TMBD[p] && BD[p] == EMPTY) {
      EXPECT_LE(PATBD[p], PATBD[move]);
    }
}

TEST_F(MoveChoice, AutomaticLevelAdjustment) {
  start_from({".........", ".........", "..X...O.."});
  auto_level_adjust = 1;
  level_adjust_count = 0;
  play_level = 50;
  for (int i = 1; i <= 7; ++i) {
    clear_prestat_status();
    must_try({{3, 6}});
    bestmove(BLACK);
    EXPECT_EQ(play_level, i <= 5 ? 50 : 50 + 5 * (i - 5)) << "move " << i;
  }
  // A mode-1 stop lowers the level by 10 and starts the count again.
  alert_capture cap;
  register_fake_host();
  stop_at_mode = 1;
  clear_prestat_status();
  must_try({{3, 6}, {5, 6}});
  bestmove(BLACK);
  EXPECT_EQ(play_level, 50);
  EXPECT_EQ(level_adjust_count, 0);
  EXPECT_EQ(level_adjustment, 0);
  ASSERT_FALSE(cap.alerts.empty());
  EXPECT_EQ(cap.alerts.back(), "play level changing from 60 to 50");
  // Never below 0, never above 100.
  stop_request = 0;
  play_level = 5;
  clear_prestat_status();
  bestmove(BLACK);
  EXPECT_EQ(play_level, 0);
  event_callback = nullptr;
  stop_request = 0;
  clear_int_board(JCP);
  play_level = 100;
  level_adjust_count = 10;
  clear_prestat_status();
  bestmove(BLACK);
  EXPECT_EQ(play_level, 100);
}

// ---- Passes ------------------------------------------------------------------------------

TEST_F(MoveChoice, FinishedPositionPassesAtEveryLevel) {
  finished_position();
  for (int32_t level : {5, 28, 64, 88, 100})
    for (int32_t colour : {BLACK, WHITE})
      for (int32_t ko : {-1, 0}) {
        SCOPED_TRACE("level " + std::to_string(level) + " colour " + std::to_string(colour) + " ko " +
                     std::to_string(ko));
        play_level = level;
        game_ko_point = ko;
        clear_prestat_status();
        for (int32_t p = first_point; p <= last_point; ++p) FVIKT[p] = FVMBD[p] = 50;
        EXPECT_EQ(bestmove(colour), 0);
      }
}

TEST_F(MoveChoice, StopBeforeTheLoopWithABanLeftFromTheLastMovePasses) {
  finished_position();
  register_fake_host();
  stop_after_preparation = false;
  stop_at_mode = 2;
  pass_banned_for_this_move = 1;  // left by the previous search
  EXPECT_EQ(bestmove(BLACK), 0);
}

TEST_F(MoveChoice, FlipsToChineseRulesThenToRemovingDeadStones) {
  finished_position();
  allow_flip_chinese_rules = 1;
  alert_capture cap(true);
  EXPECT_EQ(bestmove(BLACK), 0);
  EXPECT_NE(cap.debug.find("Flipping to chinese rules\n"), std::string::npos);
  EXPECT_NE(cap.debug.find("Flipping to remove dead stones mode\n"), std::string::npos);
  EXPECT_EQ(chinese_rules, 1);
  EXPECT_EQ(remove_dead_stones_mode, 1);
  EXPECT_EQ(pass_threshold, 1);
  allow_flip_chinese_rules = 0;
  initplay();
  EXPECT_EQ(chinese_rules, 0);
  EXPECT_EQ(remove_dead_stones_mode, 0);
}

TEST_F(MoveChoice, FirstMoveGoesToTheLowerLeftQuarter) {
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) must_try_board[p] = 1;
  play_level = 28;
  const int32_t move = bestmove(BLACK);
  ASSERT_NE(move, 0);
  EXPECT_LE(XORD[move], 5);
  EXPECT_GE(YORD[move], 5);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (TMBD[p]) {
      EXPECT_TRUE(XORD[p] <= 5 && YORD[p] >= 5) << p;
    }
}

TEST_F(MoveChoice, ColourTwoLeavesThePositionAsItWas) {
  random_play::play(7, 30);
  rebuild_armies();
  rebuild_influence();
  const state_snapshot before = state_snapshot::take();
  const uint32_t hash = static_cast<uint32_t>(hashcode);
  play_level = 100;
  bestmove(WHITE);
  EXPECT_EQ(before.differences(state_snapshot::take()), "");
  EXPECT_EQ(static_cast<uint32_t>(hashcode), hash);
  for (int32_t p = first_point; p <= last_point; ++p) EXPECT_NE(prestat[p].status, 1) << p;
  expect_consistent();
}

// ---- Self-play -----------------------------------------------------------------------------

TEST_F(MoveChoice, SelfPlayGivesLegalMovesAndEnds) {
  for (int32_t level : {5, 28, 64, 88, 100}) {
    SCOPED_TRACE("level " + std::to_string(level));
    fresh_board(9);
    initplay();
    // A random opening so there are weak armies to fight over (played
    // below level 100, so without base evaluations).
    play_level = 5;
    engine_srand(static_cast<uint32_t>(level));
    int32_t colour = BLACK;
    for (int i = 0; i < 50; ++i, colour = 3 - colour) {
      const int32_t p = random_play::choose(colour);
      ASSERT_EQ(play_game_move(colour, p), 1);
    }
    play_level = level;
    set_maxmovestotry();
    int passes = 0, stones = 0;
    while (passes < 2 && movenumber < GAME_RECORD_SIZE - 1) {
      const int32_t move = bestmove(colour);
      if (move != 0) {
        ++stones;
        ASSERT_EQ(BD[move], EMPTY) << point_name(move);
        ASSERT_FALSE(game_ko_point > 0 && move == game_ko_point) << point_name(move);
        ASSERT_EQ(legal_move(colour, move), MOVE_LEGAL) << point_name(move);
      }
      ASSERT_EQ(play_game_move(colour, move), 1);
      passes = move == 0 ? passes + 1 : 0;
      colour = 3 - colour;
    }
    EXPECT_EQ(passes, 2) << "the game ended by two passes";
    EXPECT_GT(stones, 0) << "the engine played";
    expect_consistent();
  }
}

TEST_F(MoveChoice, BaseBoardsOfAnotherPositionChangeNothing) {
  // No base evaluation belongs to this game (initplay cleared the flag, and
  // the last entry is no colour-2 move to take back): whatever the base
  // boards hold, no area counts as lost, so no candidate earns a no-tenuki
  // bonus.
  start_from({".........", ".........", "..X...O..", ".........", "....X...."});
  play_level = 50;
  must_try({{3, 6}, {7, 6}, {5, 8}});
  ASSERT_EQ(base_evaluation_valid, 0);
  int32_t values[2][BOARD_CELLS];
  for (int stale = 0; stale < 2; ++stale) {
    for (uint8_t& b : BWBAB) b = stale ? 100 : 0;
    clear_prestat_status();
    makevalmoveboard();
    for (int32_t p = first_point; p <= last_point; ++p) {
      EXPECT_EQ(NTF[p], 0) << point_name(p);
      values[stale][p] = FVMBD[p];
    }
  }
  for (int32_t p = first_point; p <= last_point; ++p)
    EXPECT_EQ(values[0][p], values[1][p]) << point_name(p) << " TRIED " << int(TRIED[p]);
  clear_byte_board(BWBAB);
}

TEST_F(MoveChoice, RecheckMarksOfAnEarlierSearchChangeNothing) {
  // Below level 81 there is no two-ply re-check, so no move is exempt from
  // the unsafe-move penalty: marks an earlier search at a higher level left
  // on ME2 must not count. The stone at (4,1) would be in atari.
  start_from({".XO", "XO.O", ".XO"});
  const int32_t unsafe = pt(4, 1);
  play_level = 64;
  use_manualtmbd = 1;
  clear_byte_board(MTMBD);
  MTMBD[unsafe] = MTMBD[pt(5, 7)] = 1;
  int32_t values[2] = {0, 0};
  for (int stale = 0; stale < 2; ++stale) {
    for (uint8_t& m : ME2) m = static_cast<uint8_t>(stale);
    clear_prestat_status();
    bestmove(BLACK);
    values[stale] = FVMBD[unsafe];
  }
  ASSERT_LT(SWH[unsafe], 10);
  ASSERT_LT(values[0], 10);
  EXPECT_EQ(values[1], values[0]);
  use_manualtmbd = 0;
  clear_byte_board(MTMBD);
}

// ---- Captures and escapes -------------------------------------------------------------

TEST_F(MoveChoice, ADecisiveCaptureOrEscapeIsPlayed) {
  // Colour 1's five stones on the E file have one liberty. In the first
  // position the colour-2 stone at E4 cuts them from the wall and has one
  // liberty itself: taking it at F4 saves them. In the second the escape at
  // E4 connects them to the wall. The third is the second for colour 2.
  const std::vector<std::string> capture = {
      "..O.XO...",  //
      "...OXO...",  //
      "...OXO...",  //
      "...OXO...",  //
      "...OXO...",  //
      "...XO....",  //
      "XXXXXXXXX",
  };
  const std::vector<std::string> escape = {
      "...OXO...",  //
      "...OXO...",  //
      ".O.OXO.O.",  //
      "...OXO...",  //
      "...OXO...",  //
      ".........",  //
      "XXXXXXXXX",
  };
  std::vector<std::string> escape_for_white = escape;
  for (std::string& row : escape_for_white)
    for (char& c : row) c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
  const struct {
    const char* what;
    const std::vector<std::string>& diagram;
    int32_t colour;
    std::pair<int, int> move;
  } cases[] = {
      {"capture", capture, BLACK, {6, 6}},
      {"escape", escape, BLACK, {5, 6}},
      {"escape for colour 2", escape_for_white, WHITE, {5, 6}},
  };
  for (const auto& c : cases)
    for (int32_t level : {28, 64, 100}) {
      SCOPED_TRACE(std::string(c.what) + " at level " + std::to_string(level));
      fresh_board(9);
      start_from(c.diagram);
      play_level = level;
      set_maxmovestotry();
      const int32_t move = bestmove(c.colour);
      EXPECT_EQ(move, pt(c.move.first, c.move.second)) << point_name(move);
    }
}

TEST_F(MoveChoice, ASearchForColour2ValuesTheMirroredPositionAsColour1Does) {
  // The same set-up with the colours exchanged: colour 2 to move must see
  // exactly what colour 1 sees in the original, down to every candidate's
  // value. The record's colours are part of the position: its last entry
  // (the wall stone at J7) is colour 1's own stone in both, not an
  // opponent's move to answer.
  const std::vector<std::string> original = {
      "...OXO...", "...OXO...", ".O.OXO.O.", "...OXO...", "...OXO...", ".........", "XXXXXXXXX",
  };
  std::vector<std::string> mirrored = original;
  for (std::string& row : mirrored)
    for (char& c : row) c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
  int32_t values[2][BOARD_CELLS];
  int32_t moves[2];
  for (int32_t colour : {BLACK, WHITE}) {
    fresh_board(9);
    start_from(colour == BLACK ? original : mirrored);
    play_level = 100;
    set_maxmovestotry();
    moves[colour - 1] = bestmove(colour);
    std::memcpy(values[colour - 1], FVMBD, sizeof values[0]);
  }
  EXPECT_EQ(moves[0], moves[1]) << point_name(moves[0]) << " against " << point_name(moves[1]);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] == EMPTY) {
      EXPECT_EQ(values[0][p], values[1][p]) << point_name(p);
    }
  }
}

TEST_F(MoveChoice, ATieGoesToTheMoveThatGainsMaterialElseToTheFirst) {
  // The colour-2 stone at E7 has one liberty, F7. JCP makes two candidates
  // end level. Taking the stone frees the liberties of three colour-1
  // stones, so F7 gains more on quick_material_score than the quiet H8
  // (earlier in point order), rises by 1 and is chosen. Between H8 and the
  // quiet B2, which gain the same, the earlier is chosen.
  //   . . . . X . . .
  //   . . . X O . . .
  //   . . . . X . . .
  start_from({".........", "....X....", "...XO....", "....X....", ".........", ".........", "......X.."});
  const int32_t capture = pt(6, 3), quiet = pt(8, 2), later_quiet = pt(2, 8);
  play_level = 64;
  use_win_probability = 0;
  use_manualtmbd = 1;
  const struct {
    const char* what;
    int32_t first, second, chosen;
  } cases[] = {
      {"a capture against a quiet move", capture, quiet, capture},
      {"two quiet moves", later_quiet, quiet, quiet},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_byte_board(MTMBD);
    MTMBD[c.first] = MTMBD[c.second] = 1;
    const auto choose = [&](int32_t jcp_first, int32_t jcp_second) {
      clear_int_board(JCP);
      JCP[c.first] = jcp_first;
      JCP[c.second] = jcp_second;
      clear_prestat_status();
      return bestmove(BLACK);
    };
    // Far below 0, FVIKT is the value before JCP was taken off, less JCP.
    choose(100000, 100000);
    const int32_t first = FVIKT[c.first] + 100000, second = FVIKT[c.second] + 100000;
    const int32_t move = choose(first - 50, second - 50);
    EXPECT_EQ(move, c.chosen) << point_name(move);
    const int32_t other = c.chosen == c.first ? c.second : c.first;
    EXPECT_EQ(FVMBD[other], 51) << "50 and the pattern-rank percent";
    if (c.chosen == capture) {
      EXPECT_EQ(FVMBD[capture], 52);
      EXPECT_GT(TSPLIT[capture], TSPLIT[quiet]);
      EXPECT_TRUE(FVMBDM[capture] & 8);
    }
  }
  use_win_probability = 1;
  use_manualtmbd = 0;
  clear_byte_board(MTMBD);
}

TEST_F(MoveChoice, AboveLevelEightyOnlyRecheckedMovesKeepAValue) {
  start_from({".........", ".........", "..X...O..", ".........", "....X...."});
  play_level = 88;
  const int32_t move = bestmove(BLACK);
  ASSERT_NE(move, 0);
  EXPECT_EQ(ME2[move], 1);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY && !ME2[p]) {
      EXPECT_LE(FVMBD[p], -9999) << point_name(p);
    }
}

// ---- Candidate board rules ------------------------------------------------------------------

TEST_F(MoveChoice, EmptyCornersKeepOneJosekiPoint) {
  fresh_board(19);
  initplay();
  movenumber = 5;  // past the first-move rule
  const int32_t n = 19;
  const int32_t corners[4] = {pt(4, 4), pt(n - 3, 4), pt(4, n - 3), pt(n - 3, n - 3)};
  auto set_joseki = [&] {
    clear_int_board(JOS);
    for (int32_t c : corners) {
      JOS[c] = 400;
      for (int i = 0; i < 8; ++i) JOS[c + nb_offsets[i]] = 350;
    }
  };
  clear_int_board(JOS);
  maketrymoveboard();
  int32_t base[BOARD_CELLS];
  std::memcpy(base, PATBD, sizeof base);

  // Without random_opening every 4-4 point gains 1000 twice (it lies on the
  // diagonal) and 1000 as a joseki point; its neighbours lose their value.
  set_joseki();
  random_opening = 0;
  maketrymoveboard();
  for (int32_t c : corners) {
    EXPECT_EQ(PATBD[c], base[c] + 3000) << point_name(c);
    EXPECT_EQ(JOS[c], 400);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(JOS[c + nb_offsets[i]], 0) << point_name(c + nb_offsets[i]);
  }

  // With it one listed point of each corner keeps its value.
  set_joseki();
  random_opening = 1;
  engine_srand(3);
  maketrymoveboard();
  random_opening = 0;
  for (int32_t c : corners) {
    int kept = 0;
    for (int i = 0; i <= 8; ++i) kept += JOS[i < 8 ? c + nb_offsets[i] : c] != 0;
    EXPECT_EQ(kept, 1) << point_name(c);
  }
  clear_int_board(JOS);
  movenumber = 1;
}

TEST_F(MoveChoice, APassLeavesNoKoCandidate) {
  // After a pass game_ko_point is 0: the pass point must not become the
  // candidate that level 100 makes of a ko point.
  start_from({".........", ".........", "..X...O.."});
  play_level = 100;
  game_ko_point = 0;
  makevalmoveboard();
  EXPECT_EQ(TMBD[0], 0);
  EXPECT_NE(PATBD[0], 10000);
}

TEST_F(MoveChoice, SuicideIsNeverACandidate) {
  // (1,1) touches a colour-2 army of two liberties, which makes it a
  // candidate, but a stone there would capture nothing and have no liberty.
  start_from({".OX", "OO.", "XX."});
  must_try({{5, 5}});
  makevalmoveboard();
  EXPECT_EQ(TMBD[pt(1, 1)], 0);
}

TEST_F(MoveChoice, ForceAvoidMarksTheLibertiesOfAStrongArmyCaughtShort) {
  // X at A9 has two liberties, each next to a strong O; playing both takes
  // it. Both liberties also touch the other X, so both are marked. With one
  // O weak, that liberty is neither contact nor own area: nothing is marked.
  //   X . O
  //   . X .
  //   O . .
  for (int32_t weak : {0, 1}) {
    SCOPED_TRACE(weak ? "one weak O" : "both O strong");
    fresh_board(9);
    set_position({"X.O", ".X.", "O.."});
    clear_byte_board(AVSBD);
    clear_byte_board(BAB);
    AVSBD[pt(1, 1)] = AVSBD[pt(2, 2)] = 90;
    AVSBD[pt(3, 1)] = 90;
    AVSBD[pt(1, 3)] = weak ? 50 : 90;
    const state_snapshot before = state_snapshot::take();
    make_force_avoid();
    EXPECT_EQ(before.differences(state_snapshot::take()), "");
    EXPECT_EQ(FAB[pt(2, 1)], weak ? 0 : 1);
    EXPECT_EQ(FAB[pt(1, 2)], weak ? 0 : 1);
    int32_t marks = 0;
    for (int32_t p = 0; p < BOARD_CELLS; ++p) marks += FAB[p];
    EXPECT_EQ(marks, weak ? 0 : 2);
  }
  clear_byte_board(AVSBD);
}

// ---- Worker processes ------------------------------------------------------------------------

namespace {

// Everything the search leaves that the move choice and the host read.
struct search_outcome {
  int32_t move = 0;
  int32_t evaluations = 0, tries = 0, threat_evaluations = 0, threats = 0, patch = 0;
  std::map<std::string, std::vector<int32_t>> boards;
  static search_outcome of(int32_t move) {
    search_outcome o;
    o.move = move;
    o.evaluations = vop_count;
    o.tries = tries_made;
    o.threat_evaluations = twoply_eval_count;
    o.threats = threat_count;
    o.patch = patch_up_score;
    auto keep = [&](const char* name, auto& board) {
      auto& cells = o.boards[name];
      for (int32_t p = first_point; p <= last_point; ++p) cells.push_back(board[p]);
    };
    keep("FVMBD", FVMBD);
    keep("TRIED", TRIED);
    keep("ATOB", ATOB);
    keep("AVMBD", AVMBD);
    keep("NTF", NTF);
    keep("MXSF", MXSF);
    // The threat trials' values, at the root and in the re-check.
    keep("VSW", VSW);
    keep("VSW_before", VSW_before);
    keep("TPT", TPT);
    keep("TPT_before", TPT_before);
    keep("SWI", SWI);
    keep("FVB2P", FVB2P);
    keep("FG2PM", FG2PM);
    keep("ME2", ME2);
    // As the last evaluation left them.
    keep("AVSBD", AVSBD);
    keep("BAB", BAB);
    keep("WAB", WAB);
    keep("BFBD", BFBD);
    keep("WFBD", WFBD);
    keep("USBD", USBD);
    keep("TSBD", TSBD);
    keep("TDDBD", TDDBD);
    keep("SRDB", SRDB);
    return o;
  }
  void expect_same_as(const search_outcome& one) const {
    EXPECT_EQ(move, one.move);
    EXPECT_EQ(evaluations, one.evaluations);
    EXPECT_EQ(tries, one.tries);
    EXPECT_EQ(threat_evaluations, one.threat_evaluations);
    EXPECT_EQ(threats, one.threats);
    EXPECT_EQ(patch, one.patch);
    for (const auto& [name, cells] : one.boards) EXPECT_EQ(boards.at(name), cells) << name;
  }
};

// A 9x9 position of random stones, the search about to start.
void set_up_search(uint32_t seed, int moves, int32_t level, int32_t workers) {
  fresh_board(9);
  influence_tracking = 1;
  random_play::play(seed, moves);
  influence_tracking = 0;
  initplay();
  play_level = level;
  set_maxmovestotry();
  clear_prestat_status();
  // A search at a low level turns the safety chains off for good; these
  // searches start as in a fresh process.
  use_safchains = 1;
  evaluation_workers = workers;
}

search_outcome search_with_workers(uint32_t seed, int moves, int32_t level, int32_t workers) {
  set_up_search(seed, moves, level, workers);
  return search_outcome::of(bestmove(BLACK));
}

bool no_child_left() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

}  // namespace

// 9x9 only: the checked builds read 19x19 at these levels too slowly.
TEST_F(MoveChoice, WorkersChooseAsOneProcessDoes) {
  const struct {
    uint32_t seed;
    int moves;
    int32_t level;
  } cases[] = {{1, 25, 64}, {2, 30, 100}, {3, 35, 88}, {4, 40, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + " level " + std::to_string(c.level));
    const search_outcome one = search_with_workers(c.seed, c.moves, c.level, 0);
    const search_outcome four = search_with_workers(c.seed, c.moves, c.level, 4);
    EXPECT_GT(one.tries, 4) << "a search with candidates to share";
    four.expect_same_as(one);
    EXPECT_TRUE(no_child_left());
    expect_consistent();
  }
}

TEST_F(MoveChoice, AStopWhileWorkersEvaluateEndsTheSearchAndTheWorkers) {
  const int32_t unstopped = search_with_workers(2, 30, 100, 4).tries;
  ASSERT_GT(unstopped, 4);
  for (int32_t mode : {2, 0}) {
    SCOPED_TRACE("stop mode " + std::to_string(mode));
    set_up_search(2, 30, 100, 4);
    register_fake_host();
    // The stop comes with two candidates taken, the workers busy ahead.
    static int32_t stop_with_mode;
    stop_with_mode = mode;
    event_callback = [] {
      if (!stop_request && vop_stop_allowed && tries_made >= 2) stop_request = 1, stop_mode = stop_with_mode;
    };
    tries_made = 0;  // the count of the search before
    const int32_t move = bestmove(BLACK);
    EXPECT_TRUE(move == 0 || legal_move(BLACK, move) == MOVE_LEGAL) << point_name(move);
    EXPECT_LT(tries_made, unstopped);
    EXPECT_TRUE(no_child_left());
    event_callback = nullptr;
    stop_request = 0;
    expect_consistent();
  }
}

TEST_F(MoveChoice, ADebugTraceKeepsTheSearchInOneProcess) {
  // Every evaluation writes its lines to the trace, so none may run where
  // the trace cannot reach.
  static int evaluations_traced = 0;
  debug_listener = [](const char* text) {
    if (std::strncmp(text, "v_of_p(", 7) == 0) ++evaluations_traced;
  };
  evaluations_traced = 0;
  const search_outcome one = search_with_workers(1, 25, 64, 0);
  const int traced_alone = evaluations_traced;
  evaluations_traced = 0;
  const search_outcome four = search_with_workers(1, 25, 64, 4);
  EXPECT_EQ(four.move, one.move);
  EXPECT_GT(traced_alone, 4);
  EXPECT_EQ(evaluations_traced, traced_alone);
}

namespace {

// The evaluations this process makes, by their first stage text; a
// worker's texts reach no host.
int evaluations_seen = 0;
void count_evaluation(const char* text) { evaluations_seen += std::strcmp(text, "vop Stage 1\n") == 0; }

struct threat_trials {
  search_outcome values;
  int32_t made = 0;  // val_of_pos calls counted
  int seen = 0;      // of them made in this process
};

// The root threat trials alone, as the search starts them, on a 9x9
// position of random stones.
threat_trials try_threats_with_workers(uint32_t seed, int moves, int32_t level, int32_t workers) {
  set_up_search(seed, moves, level, workers);
  struct callback_guard {
    engine_text_fn kept = text_callback;
    ~callback_guard() { text_callback = kept; }
  } guard;
  text_callback = count_evaluation;
  evaluations_seen = 0;
  vop_count = 0;  // as a search starts
  two_ply_test_find_threats(0);
  threat_trials t;
  t.made = vop_count;
  t.seen = evaluations_seen;
  t.values = search_outcome::of(0);
  return t;
}

// 9x9 positions with threats to try at the two levels that try them: six
// to fourteen threats, so shares of one to four trials a worker; in some the
// last trial evaluates nothing, so the boards come from one a worker did.
constexpr struct {
  uint32_t seed;
  int moves;
  int32_t level;
} kThreatPositions[] = {{1, 40, 100}, {6, 40, 100}, {7, 50, 100}, {15, 40, 100},
                        {5, 30, 88},  {14, 40, 88}, {9, 30, 88}};

}  // namespace

TEST_F(MoveChoice, ThreatTrialsInWorkersValueAsOneProcessDoes) {
  for (const auto& c : kThreatPositions) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + " level " + std::to_string(c.level));
    const threat_trials one = try_threats_with_workers(c.seed, c.moves, c.level, 0);
    const threat_trials four = try_threats_with_workers(c.seed, c.moves, c.level, 4);
    EXPECT_GE(one.values.threats, 6) << "threats to share";
    EXPECT_EQ(one.seen, one.made);
    EXPECT_LT(four.seen, four.made) << "the trials ran in the workers";
    EXPECT_EQ(four.made, one.made);
    four.values.expect_same_as(one.values);
    EXPECT_TRUE(no_child_left());
    expect_consistent();
  }
}

TEST_F(MoveChoice, SearchesWithThreatTrialsInWorkersChooseAsOneProcessDoes) {
  // Two of them, one a level: whole searches are slow in the checked builds.
  for (const auto& c : {kThreatPositions[0], kThreatPositions[6]}) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + " level " + std::to_string(c.level));
    const search_outcome one = search_with_workers(c.seed, c.moves, c.level, 0);
    const search_outcome four = search_with_workers(c.seed, c.moves, c.level, 4);
    four.expect_same_as(one);
    EXPECT_TRUE(no_child_left());
    expect_consistent();
  }
}

TEST_F(MoveChoice, AStopDuringTheThreatTrialsEndsTheSearchAndTheWorkers) {
  const search_outcome unstopped = search_with_workers(4, 40, 100, 4);
  ASSERT_GE(unstopped.threats, 3);
  for (int32_t mode : {2, 0}) {
    SCOPED_TRACE("stop mode " + std::to_string(mode));
    set_up_search(4, 40, 100, 4);
    register_fake_host();
    // The stop comes after this process's first answer of its own trial,
    // the workers busy with theirs, before any candidate.
    static int32_t stop_with_mode;
    static int stops_in_trials;
    stop_with_mode = mode;
    stops_in_trials = 0;
    event_callback = [] {
      if (stop_request || !vop_stop_allowed || !vop_lookahead_flag || tries_made != 0 || twoply_eval_count < 1) return;
      stop_request = 1, stop_mode = stop_with_mode;
      ++stops_in_trials;
    };
    tries_made = 0;  // the count of the search before
    const int32_t move = bestmove(BLACK);
    EXPECT_EQ(stops_in_trials, 1);
    EXPECT_TRUE(move == 0 || legal_move(BLACK, move) == MOVE_LEGAL) << point_name(move);
    EXPECT_LT(vop_count, unstopped.evaluations);
    EXPECT_TRUE(no_child_left());
    event_callback = nullptr;
    stop_request = 0;
    expect_consistent();
  }
}

namespace {

// A whole search, and the evaluations this process made in the re-check of
// the best moves (after the candidates, looking one reply deeper) with the
// watched move's stone on the board.
struct rechecked_search {
  search_outcome values;
  std::vector<int32_t> rechecked;  // in the order re-checked
  int seen = 0;                    // evaluations made here re-checking the watched move
};
int32_t watched_move = 0;
int watched_evaluations_seen = 0;
void count_watched_evaluation(const char* text) {
  watched_evaluations_seen += std::strcmp(text, "vop Stage 1\n") == 0 && vop_lookahead_flag && tries_made > 0 &&
                              watched_move > 0 && BD[watched_move] == BLACK;
}

rechecked_search recheck_with_workers(uint32_t seed, int moves, int32_t workers, int32_t watched) {
  set_up_search(seed, moves, 100, workers);
  struct callback_guard {
    engine_text_fn kept = text_callback;
    ~callback_guard() { text_callback = kept; }
  } guard;
  text_callback = count_watched_evaluation;
  watched_move = watched;
  watched_evaluations_seen = 0;
  rechecked_search r;
  r.values = search_outcome::of(bestmove(BLACK));
  r.seen = watched_evaluations_seen;
  // Best value first, the first point of equals first.
  for (int32_t p = first_point; p <= last_point; ++p)
    if (ME2[p]) r.rechecked.push_back(p);
  std::stable_sort(r.rechecked.begin(), r.rechecked.end(),
                   [](int32_t a, int32_t b) { return FVB2P[a] > FVB2P[b]; });
  return r;
}

}  // namespace

TEST_F(MoveChoice, ARecheckInWorkersValuesAsOneProcessDoes) {
  // The shape table changes which moves are re-checked; it is loaded as a
  // started engine holds it, whatever an earlier test left, and left as it
  // was found.
  struct shape_table_guard {
    int32_t regions = shape_region_count, records = size_of_shape_database;
    ~shape_table_guard() {
      shape_region_count = regions;
      size_of_shape_database = records;
    }
  } guard;
  init_shape_regions();
  load_shape_block();
  ASSERT_GT(size_of_shape_database, 0);
  // Three moves re-checked in each position: this process does the first
  // two, a worker the third, whose boards are then made again here.
  for (const auto& [seed, moves] : {std::pair{7u, 50}, std::pair{12u, 40}, std::pair{57u, 50}}) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " moves " + std::to_string(moves));
    const rechecked_search first = recheck_with_workers(seed, moves, 0, 0);
    ASSERT_GE(first.rechecked.size(), 3u) << "a re-check that goes to a third move";
    const int32_t third = first.rechecked[2];
    const rechecked_search one = recheck_with_workers(seed, moves, 0, third);
    const rechecked_search four = recheck_with_workers(seed, moves, 4, third);
    EXPECT_GT(one.seen, 0);
    EXPECT_EQ(four.seen, 0) << "a worker re-checked " << point_name(third);
    four.values.expect_same_as(one.values);
    EXPECT_TRUE(no_child_left());
    expect_consistent();
  }
}

TEST_F(MoveChoice, TheEndOfASearchRingsTheConsoleBellNotStandardOutput) {
  // The bell goes to the console sink, as any debug text does; standard
  // output may carry a protocol.
  static int bells = 0;
  debug_listener = [](const char* text) { bells += std::strcmp(text, "\a") == 0; };
  testing::internal::CaptureStdout();
  for (int32_t quiet : {0, 1}) {
    bells = 0;
    silence = quiet;
    search_with_workers(1, 10, 5, 0);
    EXPECT_EQ(bells, quiet ? 0 : 1) << "silence " << quiet;
  }
  silence = 0;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

namespace {

// Every position the search values must carry its own influence: the fans
// read it, so a trial stone played without it is judged as if it were not
// on the board. Checked at the start of each safety board (every position
// value starts with one) against a rebuild.
int stale_influence_evaluations = 0;
int checked_evaluations = 0;
void check_influence_at_evaluation(const char* text) {
  if (std::strcmp(text, "mas Stage 1\n") != 0) return;
  ++checked_evaluations;
  static int32_t kept[2][BOARD_CELLS];
  std::memcpy(kept, influence_pair, sizeof kept);
  rebuild_influence();
  if (std::memcmp(kept, influence_pair, sizeof kept) != 0) ++stale_influence_evaluations;
  // The search goes on with the boards it had.
  std::memcpy(influence_pair, kept, sizeof kept);
}

}  // namespace

TEST_F(MoveChoice, EveryEvaluatedPositionHasItsOwnInfluence) {
  // Restored however the test ends: later tests of the process must not
  // run the check.
  struct callback_guard {
    engine_text_fn kept = text_callback;
    ~callback_guard() { text_callback = kept; }
  } guard;
  text_callback = check_influence_at_evaluation;
  // Random openings; seeds chosen so that the searches reach the attacking
  // threat trials (9) and the sente re-check (12).
  for (const auto& [seed, level] : {std::pair{9u, 28}, std::pair{12u, 28}, std::pair{9u, 64}}) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " level " + std::to_string(level));
    fresh_board(9);
    initplay();
    play_level = 5;
    engine_srand(seed);
    int32_t colour = BLACK;
    for (int i = 0; i < 30; ++i, colour = 3 - colour) ASSERT_EQ(play_game_move(colour, random_play::choose(colour)), 1);
    play_level = level;
    set_maxmovestotry();
    stale_influence_evaluations = checked_evaluations = 0;
    for (int i = 0; i < 2; ++i, colour = 3 - colour) ASSERT_EQ(play_game_move(colour, bestmove(colour)), 1);
    EXPECT_GT(checked_evaluations, 0);
    EXPECT_EQ(stale_influence_evaluations, 0) << "of " << checked_evaluations << " evaluations";
  }
}

