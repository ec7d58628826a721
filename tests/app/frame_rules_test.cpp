// The frame's sizing and placement rules and the move list's texts and line
// choices, as tables.
#include "app/core/FrameRules.h"

#include <gtest/gtest.h>

#include "app/core/GameController.h"

namespace {

// Drives the sizing, placement and move-list rules with literal tables of inputs and expected
// results. The larger tests walk an array of cases and put the case into the failure message, so a
// new rule usually means a new row. Rectangles are held as left, top, right and bottom; Rect
// builds one from a position and a size, so that a row shows which corner has to stay put.
// MoveListLines keeps its lines from call to call, so the steps of its test build on each other
// and cannot be reordered.
FrameRect Rect(int32_t left, int32_t top, int32_t w, int32_t h) { return {left, top, left + w, top + h}; }

// The switch-over lies halfway between two sizes and belongs to the larger one: widths turn at 720
// = (640 + 800) / 2 and at 912, heights at 684 = (600 + 768) / 2. A side looks at one dimension, a
// corner at both, and the larger pick wins: 700 x 700 is 640 by width but 768 by height, so it
// becomes 1024 x 768. The opposite side is the anchor: dragging the left edge of {100, 100, 800,
// 700} gives left = 800 - 640 = 160 and top = 700 - 480 = 220.
TEST(FrameSnap, EdgesAndCornersSnapToTheThreeSizes) {
  struct Case {
    int32_t edge;
    FrameRect dragged;
    // The cap cuts the height and leaves the width: 1000 wide snaps to 1024 x 768, and an allowed
    // height of 560 makes that 1024 x 560, which is no longer one of the three sizes.
    int32_t allowed;
    FrameRect expected;
  } cases[] = {
      // Right edge by width, keeping left and top.
      {EDGE_RIGHT, Rect(10, 20, 719, 400), 1000, Rect(10, 20, 640, 480)},
      {EDGE_RIGHT, Rect(10, 20, 720, 400), 1000, Rect(10, 20, 800, 600)},
      {EDGE_RIGHT, Rect(10, 20, 911, 400), 1000, Rect(10, 20, 800, 600)},
      {EDGE_RIGHT, Rect(10, 20, 912, 400), 1000, Rect(10, 20, 1024, 768)},
      // Left edge keeps the right edge and the bottom.
      {EDGE_LEFT, {100, 100, 800, 700}, 1000, {160, 220, 800, 700}},
      // Bottom edge by height (683 still 800 x 600), keeping top and left.
      {EDGE_BOTTOM, Rect(5, 6, 300, 539), 1000, Rect(5, 6, 640, 480)},
      {EDGE_BOTTOM, Rect(5, 6, 300, 683), 1000, Rect(5, 6, 800, 600)},
      {EDGE_BOTTOM, Rect(5, 6, 300, 684), 1000, Rect(5, 6, 1024, 768)},
      // Top edge keeps bottom and right.
      {EDGE_TOP, {500, 200, 1000, 800}, 1000, {200, 200, 1000, 800}},
      // Corners: the opposite corner stays.
      {EDGE_BOTTOM_RIGHT, Rect(0, 0, 800, 500), 1000, Rect(0, 0, 800, 600)},
      {EDGE_BOTTOM_RIGHT, Rect(0, 0, 700, 500), 1000, Rect(0, 0, 640, 480)},
      {EDGE_BOTTOM_RIGHT, Rect(0, 0, 700, 700), 1000, Rect(0, 0, 1024, 768)},
      {EDGE_TOP_LEFT, {100, 100, 900, 600}, 1000, {100, 0, 900, 600}},
      {EDGE_TOP_RIGHT, {100, 100, 800, 600}, 1000, {100, 120, 740, 600}},
      {EDGE_BOTTOM_LEFT, {100, 100, 800, 600}, 1000, {160, 100, 800, 580}},
      // A 600-pixel screen with a 560-pixel work area caps every height at 560.
      {EDGE_RIGHT, Rect(0, 0, 1000, 500), AllowedFrameHeight(560, 600), Rect(0, 0, 1024, 560)},
      {EDGE_BOTTOM, Rect(0, 0, 500, 500), AllowedFrameHeight(560, 600), Rect(0, 0, 640, 480)},
      // Not an edge: left alone.
      {0, Rect(1, 2, 3, 4), 1000, Rect(1, 2, 3, 4)},
  };
  for (const Case& c : cases) {
    const FrameRect got = SnapFrameRect(c.edge, c.dragged, c.allowed);
    EXPECT_EQ(got, c.expected) << "edge " << c.edge << " from " << c.dragged.Width() << "x" << c.dragged.Height()
                               << ": got " << got.left << "," << got.top << " " << got.Width() << "x" << got.Height();
  }
}

// One row for each side of the maximum: 600 - 50 = 550 loses to a work area of 560, while 768 - 50
// = 718 beats a work area of 700.
TEST(FrameSnap, AllowedHeightIsTheLargerOfWorkAreaAndScreenLess50) {
  EXPECT_EQ(AllowedFrameHeight(560, 600), 560);
  EXPECT_EQ(AllowedFrameHeight(700, 768), 718);
}

// The limits 640 and 800 are inclusive, so each is tested with the width one above it. Column and
// title height step together with the size class, and a width under 640 shares the values of the
// smallest class.
TEST(FrameSizes, ClassesAndMoveListColumn) {
  struct Case {
    int32_t width, size_class, column, title;
  } cases[] = {{300, 0, 176, 60}, {640, 0, 176, 60}, {641, 1, 200, 68},
               {800, 1, 200, 68}, {801, 2, 248, 84}, {1024, 2, 248, 84}};
  for (const Case& c : cases) {
    EXPECT_EQ(FrameSizeClass(c.width), c.size_class) << c.width;
    EXPECT_EQ(MoveListColumnWidth(c.width), c.column) << c.width;
    EXPECT_EQ(MoveListTitleHeight(c.width), c.title) << c.width;
  }
}

TEST(FramePlacement, StoredValuesAreClampedOrRefused) {
  struct Case {
    const char* what;
    // Stored values come as flags, show, top, left, bottom, right, while the resulting rectangle
    // has left before top: 10, 20, 500, 700 turns into {20, 10, 700, 500}. An oversized frame
    // keeps its top-left corner, so with 800 and 550 the right edge is 20 + 800 = 820 and the
    // bottom 10 + 550 = 560. In the last row right minus left does not fit in 32 bits, so the size
    // has to be worked out without overflowing.
    StoredPlacement stored;
    int32_t screen_width, allowed;
    std::optional<WindowPlacement> expected;
  } cases[] = {
      {"defaults", {}, 1280, 974, WindowPlacement{0, 1, {0, 0, 1024, 768}}},
      {"minimised comes back normal", {0, 2, 10, 20, 500, 700}, 1280, 974, WindowPlacement{0, 1, {20, 10, 700, 500}}},
      {"flags -1", {-1, 1, 0, 0, 768, 1024}, 1280, 974, std::nullopt},
      {"show -1", {0, -1, 0, 0, 768, 1024}, 1280, 974, std::nullopt},
      {"bottom -1", {0, 1, 0, 0, -1, 1024}, 1280, 974, std::nullopt},
      {"right -1", {0, 1, 0, 0, 768, -1}, 1280, 974, std::nullopt},
      {"too tall and wide: cut from the top-left", {0, 1, 10, 20, 2000, 3000}, 800, 550,
       WindowPlacement{0, 1, {20, 10, 820, 560}}},
      {"no screen width counts as 640", {0, 1, 0, 0, 480, 1024}, 0, 974, WindowPlacement{0, 1, {0, 0, 640, 480}}},
      {"top beyond the allowed height", {0, 1, 5000, 0, 768, 1024}, 1280, 974, std::nullopt},
      // A negative Bottom becomes 0 under a positive Top: inside out.
      {"inverted", {0, 1, 100, 0, -5, 1024}, 1280, 974, std::nullopt},
      {"smaller than 300 wide", {0, 1, 0, 0, 768, 299}, 1280, 974, std::nullopt},
      {"smaller than 300 high", {0, 1, 0, 0, 299, 1024}, 1280, 974, std::nullopt},
      {"just 300 x 300", {0, 1, 0, 0, 300, 300}, 1280, 974, WindowPlacement{0, 1, {0, 0, 300, 300}}},
      {"extreme values", {0, 1, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1280, 974,
       WindowPlacement{0, 1, {INT32_MIN, INT32_MIN, INT32_MIN + 1280, INT32_MIN + 974}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClampPlacement(c.stored, c.screen_width, c.allowed), c.expected) << c.what;
}

TEST(MoveListLayoutRules, PaneSplitsIntoTitleListAndBottomHalves) {
  // The title height of 68 comes from the frame width of 800, not from the pane's own 200. Both
  // separators are 5 high, 68 to 73 and 395 to 400. The list reaches past the pane by 1 on the
  // left and 2 on the right, and overlaps the separators by 1 above and 3 - 1 + 0 = 2 below.
  const MoveListLayout l = ComputeMoveListLayout(200, 500, 800);
  EXPECT_EQ(l.bottom, (FrameRect{0, 400, 200, 500}));
  EXPECT_EQ(l.separator2, (FrameRect{0, 395, 200, 400}));
  EXPECT_EQ(l.title, (FrameRect{0, 0, 201, 68}));
  EXPECT_EQ(l.separator1, (FrameRect{0, 68, 200, 73}));
  EXPECT_EQ(l.list, (FrameRect{-1, 72, 202, 397}));
  EXPECT_EQ(l.side_half, (FrameRect{0, 400, 100, 500}));
  EXPECT_EQ(l.player_half, (FrameRect{100, 400, 200, 500}));
}

TEST(MoveTexts, PointsPassesResignationsAndTimes) {
  const std::string pass = "Pass";
  struct Case {
    int32_t x, y;
    const char* text;
  } cases[] = {{1, 1, "(1, A)"}, {3, 8, "(3, H)"}, {4, 9, "(4, J)"}, {19, 19, "(19, T)"}, {10, 10, "(10, K)"}};
  for (const Case& c : cases) {
    const engine_move_record move{0, make_stone_value(1), NO_POINT_WORD, make_interface_point(c.x, c.y)};
    EXPECT_EQ(FormatMoveText(&move, pass), c.text);
  }
  const engine_move_record pass_move{MOVE_FLAG_PASS, make_stone_value(2), 0, 0};
  EXPECT_EQ(FormatMoveText(&pass_move, pass), "Pass");
  // A null record stands for a resignation, and its text does not come from the caller as the pass
  // text does.
  EXPECT_EQ(FormatMoveText(nullptr, pass), "Resign");

  struct TimeCase {
    int64_t seconds;
    // Negative seconds read as zero instead of producing a minus sign.
    const char* text;
  } times[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {86399, "23:59:59"}, {-5, "00:00:00"}};
  for (const TimeCase& t : times) EXPECT_EQ(FormatMoveTime(t.seconds), t.text) << t.seconds;
}

TEST(MoveTexts, DiscsFollowTheFirstSide) {
  // Odd lines take the colour of the side that moved first, even lines the other one.
  EXPECT_EQ(MoveLineDiscColour(1, 1), 1);
  EXPECT_EQ(MoveLineDiscColour(2, 1), 2);
  EXPECT_EQ(MoveLineDiscColour(1, 2), 2);  // white first after a handicap
  EXPECT_EQ(MoveLineDiscColour(2, 2), 1);
  EXPECT_EQ(MoveLineIndent(200), 55 - 22);
}

TEST(MoveListLinesModel, AMoveAfterGoingBackCutsTheLaterLines) {
  MoveListLines lines;
  lines.Reset("Moves");
  for (int m = 1; m <= 8; ++m) EXPECT_EQ(lines.Append(m, "(1, A)\n00:00:01"), m);
  ASSERT_EQ(lines.Count(), 9);
  // Back to move 5, then a new move: it becomes line 6, lines 7 and 8 go.
  EXPECT_EQ(lines.Append(6, "(2, B)\n00:00:02"), 6);
  EXPECT_EQ(lines.Count(), 7);
  // Shown gives the part before the line break; the time after it is left out.
  EXPECT_EQ(lines.Shown(6), "(2, B)");
  EXPECT_EQ(lines.Shown(5), "(1, A)");
  EXPECT_EQ(lines.Shown(0), "Moves");
  // A number beyond the list's end appends at its end.
  EXPECT_EQ(lines.Append(20, "Resign\n"), 7);
  EXPECT_EQ(lines.Shown(7), "Resign");
  lines.Reset("Moves");
  EXPECT_EQ(lines.Count(), 1);
}

TEST(MoveListChoice, PermissionsByFlagsAndSides) {
  using C = LineChoice;
  struct Case {
    const char* what;
    // The empty state means a human to move in a running game, and each row names only the fields
    // that differ from it. Where two conditions hold at once the row fixes which one is tested
    // first, as with set-up over marking. Once a network game has ended the permission flips: the
    // side not to move may send the request.
    LineChoiceState s;
    LineChoice expected;
  } cases[] = {
      {"human to move", {}, C::GoTo},
      {"set-up mode", {.game_flags = GF_SETUP_MODE}, C::Nothing},
      {"set-up wins over marking", {.game_flags = GF_SETUP_MODE | GF_MARKING}, C::Nothing},
      {"marking", {.game_flags = GF_MARKING}, C::PutBack},
      {"hint", {.hint_active = true}, C::PutBack},
      {"no clock state yet", {.clock_state = 0}, C::Nothing},
      {"computer to move, playing", {.side_is_computer = true}, C::PutBack},
      {"computer to move, game ended", {.engine_phase = PHASE_ENDED, .side_is_computer = true}, C::GoTo},
      {"computer to move, paused", {.clock_state = CLOCK_STOPPED, .side_is_computer = true}, C::GoTo},
      {"computer to move, stopped", {.game_flags = GF_STOPPED, .side_is_computer = true}, C::GoTo},
      {"computer to move, game over", {.game_flags = GF_GAME_OVER, .side_is_computer = true}, C::GoTo},
      {"network, local to move", {.game_flags = GF_NETWORK, .side_to_move = 1, .local_side = 1}, C::SendGoTo},
      {"network, remote to move", {.game_flags = GF_NETWORK, .side_to_move = 2, .local_side = 1}, C::PutBack},
      {"network ended, remote to move",
       {.game_flags = GF_NETWORK, .engine_phase = PHASE_ENDED, .side_to_move = 2, .local_side = 1}, C::SendGoTo},
      {"network ended, local to move",
       {.game_flags = GF_NETWORK, .engine_phase = PHASE_ENDED, .side_to_move = 1, .local_side = 1}, C::PutBack},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideLineChoice(c.s), c.expected) << c.what;
}

TEST(MoveListClockReadouts, TimedUntimedAndLost) {
  struct Case {
    // The input is lost, main time, count-down, used, elapsed. A move begun in main time may run
    // over into the count-down: 600 + 30 - 590 - 20 = 20. One begun after main time is used up
    // gets a fresh count-down, so 700 used and 12 elapsed leave 30 - 12 = 18, and the 100 seconds
    // beyond main time cost nothing.
    ClockReadoutInput in;
    int64_t main, count_down;
  } cases[] = {
      {{false, 0, 0, 100, 7}, 107, 7},          // untimed: used + elapsed, elapsed
      {{false, 600, 30, 100, 50}, 450, 30},     // main time left; count-down untouched
      {{false, 600, 30, 590, 20}, 0, 20},       // main time runs out during the move
      {{false, 600, 30, 700, 12}, 0, 18},       // in the count-down
      {{false, 600, 30, 700, 45}, 0, 0},        // over the count-down
      {{true, 600, 30, 100, 50}, 0, 0},         // lost on time
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockReadoutMain(c.in), c.main) << c.in.used << "+" << c.in.elapsed;
    EXPECT_EQ(ClockReadoutCountDown(c.in), c.count_down) << c.in.used << "+" << c.in.elapsed;
  }
}

}  // namespace
