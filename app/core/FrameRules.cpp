/*
 * Works out the main window's sizes and the move list's layout, texts and permitted choices from
 * plain values, without touching a window. Current widths go through FrameSizeClass, whose 0, 1 or
 * 2 indexes the small tables of column widths and title heights, while a drag is classed by
 * thresholds of its own. Only MoveListLines keeps state between calls; the other functions depend
 * on their arguments alone.
 */
#include "app/core/FrameRules.h"

#include <algorithm>
#include <cstdio>

#include "app/core/GameController.h"

int32_t FrameSizeClass(int32_t window_width) {
  if (window_width <= 640) return 0;
  if (window_width <= 800) return 1;
  return 2;
}

// With a screen 768 high, a work area of 700 gives 718, while one of 740 gives 740.
int32_t AllowedFrameHeight(int32_t work_area_height, int32_t screen_height) {
  return std::max(work_area_height, screen_height - 50);
}

namespace {

struct SnapSize {
  int32_t width, height;
};
constexpr SnapSize kSnapSizes[3] = {{640, 480}, {800, 600}, {1024, 768}};

// The limits lie midway between neighbouring snap sizes: 720 between 640 and 800, 912 between 800
// and 1024. The heights 540 and 684 follow the same rule, so a drag snaps to the nearest size.
int32_t ClassByWidth(int32_t w) { return w < 720 ? 0 : w < 912 ? 1 : 2; }
int32_t ClassByHeight(int32_t h) { return h < 540 ? 0 : h <= 683 ? 1 : 2; }
// Both dimensions must be under a limit to get the smaller class: 700 x 560 is narrow enough for
// class 0 but too tall, so it becomes class 1.
int32_t ClassByCorner(int32_t w, int32_t h) {
  if (w < 720 && h < 540) return 0;
  if (w < 912 && h < 684) return 1;
  return 2;
}

}  // namespace

FrameRect SnapFrameRect(int32_t edge, const FrameRect& r, int32_t allowed_height) {
  int32_t size_class;
  switch (edge) {
    case EDGE_LEFT:
    case EDGE_RIGHT: size_class = ClassByWidth(r.Width()); break;
    case EDGE_TOP:
    case EDGE_BOTTOM: size_class = ClassByHeight(r.Height()); break;
    case EDGE_TOP_LEFT:
    case EDGE_TOP_RIGHT:
    case EDGE_BOTTOM_LEFT:
    case EDGE_BOTTOM_RIGHT: size_class = ClassByCorner(r.Width(), r.Height()); break;
    // Leaving here also keeps size_class from being read without a value below.
    default: return r;
  }
  const int32_t w = kSnapSizes[size_class].width;
  // Only the height is capped: class 2 with 718 allowed gives 1024 x 718, not a window scaled in
  // proportion.
  const int32_t h = std::min(allowed_height, kSnapSizes[size_class].height);
  // Which sides move: the dragged ones; for a single edge, the side edges
  // follow as the rule for that edge says.
  bool move_left, move_top;
  switch (edge) {
    case EDGE_LEFT: move_left = true, move_top = true; break;     // keeps right and bottom
    case EDGE_RIGHT: move_left = false, move_top = false; break;  // keeps left and top
    case EDGE_TOP: move_left = true, move_top = true; break;      // keeps bottom and right
    case EDGE_BOTTOM: move_left = false, move_top = false; break; // keeps top and left
    case EDGE_TOP_LEFT: move_left = true, move_top = true; break;
    case EDGE_TOP_RIGHT: move_left = false, move_top = true; break;
    case EDGE_BOTTOM_LEFT: move_left = true, move_top = false; break;
    default: move_left = false, move_top = false; break;  // bottom right
  }
  FrameRect out = r;
  // The side that stays is the anchor: dragging the left edge to class 1 with right at 1000 puts
  // left at 200.
  if (move_left) out.left = r.right - w; else out.right = r.left + w;
  if (move_top) out.top = r.bottom - h; else out.bottom = r.top + h;
  return out;
}

int32_t MoveListColumnWidth(int32_t window_width) {
  static constexpr int32_t kWidths[3] = {176, 200, 248};
  return kWidths[FrameSizeClass(window_width)];
}

std::optional<WindowPlacement> ClampPlacement(const StoredPlacement& s, int32_t screen_width,
                                              int32_t allowed_height) {
  // Top and left are not tested, so a stored -1 there is taken as an ordinary coordinate.
  if (s.flags == -1 || s.show == -1 || s.bottom == -1 || s.right == -1) return std::nullopt;
  const int32_t screen_w = screen_width == 0 ? 640 : screen_width;
  WindowPlacement p;
  p.flags = s.flags;
  p.show = s.show == 2 ? 1 : s.show;
  FrameRect& r = p.normal;
  r.top = std::min(s.top, allowed_height);
  r.left = std::min(s.left, screen_w);
  r.bottom = std::max(s.bottom, 0);
  r.right = std::max(s.right, 0);
  // Cut from the top-left: 64-bit sums, stored values may be anything.
  if (int64_t{r.bottom} - r.top > allowed_height) r.bottom = r.top + allowed_height;
  // The left side stays and the right one moves in: on a screen 1024 wide, left 100 and right 1400
  // become 100 and 1124.
  if (int64_t{r.right} - r.left > screen_w) r.right = r.left + screen_w;
  // A rectangle turned inside out (a negative Bottom became 0 under a
  // positive Top) or too small to use is no placement at all.
  if (int64_t{r.right} - r.left < kMinFrameWidth || int64_t{r.bottom} - r.top < kMinFrameHeight)
    return std::nullopt;
  return p;
}

// ---- the move-list pane ----------------------------------------------------

int32_t MoveListTitleHeight(int32_t frame_width) {
  static constexpr int32_t kHeights[3] = {60, 68, 84};
  return kHeights[FrameSizeClass(frame_width)];
}

MoveListLayout ComputeMoveListLayout(int32_t w, int32_t h, int32_t frame_width) {
  MoveListLayout l;
  // The bottom area is half as high as the pane is wide, which makes its two halves square when w
  // is even. For w 200 and h 600 it starts at 500 and each half is 100 x 100.
  l.bottom = {0, h - w / 2, w, h};
  l.separator2 = {0, l.bottom.top - 5, w, l.bottom.top};
  const int32_t title_h = MoveListTitleHeight(frame_width);
  l.title = {0, 0, w + 1, title_h};
  l.separator1 = {0, title_h, w, title_h + 5};
  // The list deliberately exceeds its gap: 1 pixel beyond the pane on the left, 2 on the right,
  // over the last row of separator1 and the first two rows of separator2.
  l.list = {-1, l.separator1.bottom - 1, w + 2, l.bottom.top - 3};
  const int32_t middle = w / 2;
  l.side_half = {0, l.bottom.top, middle, h};
  l.player_half = {middle, l.bottom.top, w, h};
  return l;
}

// Row 8 is 'H'; from row 9 on the extra 1 steps over 'I', so row 9 is 'J' and row 19 is 'T'.
char MoveRowLetter(int32_t row) { return static_cast<char>('A' + row - 1 + (row >= 9 ? 1 : 0)); }

std::string FormatMoveText(const engine_move_record* record, const std::string& pass_text) {
  if (record == nullptr) return "Resign";
  if (record->flags & MOVE_FLAG_PASS) return pass_text;
  const int32_t x = interface_point_x(record->point), y = interface_point_y(record->point);
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %c)", x, MoveRowLetter(y));
  return text;
}

std::string FormatMoveTime(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[16];
  // Hours wrap after a day: 90000 seconds are 25 hours and read 01:00:00.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

// Any first_side other than 2 is treated as 1.
int32_t MoveLineDiscColour(int32_t line, int32_t first_side) {
  const bool odd = line % 2 != 0;
  if (first_side == 2) return odd ? 2 : 1;
  return odd ? 1 : 2;
}

// A list 190 wide leaves 100 after the fixed 90, so the indent is 50 - 20 = 30.
int32_t MoveLineIndent(int32_t list_width) { return (list_width - 90) / 2 - (list_width - 90) / 5; }

void MoveListLines::Reset(const std::string& header) {
  lines_.clear();
  lines_.push_back(header);
}

int32_t MoveListLines::Append(int32_t m, const std::string& text) {
  const size_t keep = static_cast<size_t>(std::max(m, 0));
  if (lines_.size() > keep) lines_.resize(keep);
  lines_.push_back(text);
  return Count() - 1;
}

std::string MoveListLines::Shown(int32_t i) const {
  const std::string& line = Line(i);
  // Without a newline find returns npos, and substr then yields the whole line. An index out of
  // range throws, from the at() in Line.
  return line.substr(0, line.find('\n'));
}

// The order of the tests matters: setup mode wins over marking, and marking or a hint wins over
// the clock and network rules.
LineChoice DecideLineChoice(const LineChoiceState& s) {
  if (s.game_flags & GF_SETUP_MODE) return LineChoice::Nothing;
  if ((s.game_flags & GF_MARKING) || s.hint_active) return LineChoice::PutBack;
  if (s.clock_state != CLOCK_RUNNING && s.clock_state != CLOCK_STOPPED) return LineChoice::Nothing;
  if (s.game_flags & GF_NETWORK) {
    // Once the game has ended the turn test flips: local side 1 may then send a choice only while
    // side 2 is to move.
    const bool allowed = s.engine_phase == PHASE_ENDED ? s.side_to_move == 3 - s.local_side
                                                       : s.side_to_move == s.local_side;
    return allowed ? LineChoice::SendGoTo : LineChoice::PutBack;
  }
  if (!s.side_is_computer) return LineChoice::GoTo;
  // On a computer's turn a jump is allowed only if the game is over or halted; otherwise the
  // selection returns to the current move.
  if (s.engine_phase == PHASE_ENDED || s.clock_state == CLOCK_STOPPED || (s.game_flags & (GF_STOPPED | GF_GAME_OVER)))
    return LineChoice::GoTo;
  return LineChoice::PutBack;
}

int64_t ClockReadoutMain(const ClockReadoutInput& in) {
  if (in.lost_on_time) return 0;
  if (in.count_down == 0) return in.used + in.elapsed;
  return std::max<int64_t>(in.main_time - in.used - in.elapsed, 0);
}

// With main time 600, count-down 30 and 590 used, a move lasting 25 seconds reads 600 + 30 - 590 -
// 25 = 15. If 600 or more were used before the move, it would read 30 - 25 = 5.
int64_t ClockReadoutCountDown(const ClockReadoutInput& in) {
  if (in.lost_on_time) return 0;
  if (in.count_down == 0) return in.elapsed;
  if (in.used + in.elapsed < in.main_time) return in.count_down;
  // As the time-out check counts it: the part of the main time still left
  // when this move began runs first.
  const int64_t left = in.used < in.main_time ? in.main_time + in.count_down - in.used - in.elapsed
                                              : in.count_down - in.elapsed;
  return std::max<int64_t>(left, 0);
}
