// The main frame's and the move list's rules that need no window: the three
// window sizes a drag snaps to, the size classes other parts size their
// pictures by, the stored placement and how far it is trusted, the pane
// layout, the move-list texts and discs, and who may choose a move-list line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_command.h"

// A window rectangle in screen pixels; right and bottom exclusive.
struct FrameRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// The edge or corner being dragged, numbered as the desktop's sizing
// notice numbers them.
enum SizingEdge : int32_t {
  EDGE_LEFT = 1,
  EDGE_RIGHT = 2,
  EDGE_TOP = 3,
  EDGE_TOP_LEFT = 4,
  EDGE_TOP_RIGHT = 5,
  EDGE_BOTTOM = 6,
  EDGE_BOTTOM_LEFT = 7,
  EDGE_BOTTOM_RIGHT = 8,
};

// The smallest size the frame can be dragged to.
inline constexpr int32_t kMinFrameWidth = 300;
inline constexpr int32_t kMinFrameHeight = 300;
// From this width on a size change puts the window at (0, 0), 1024 x 768.
inline constexpr int32_t kOversizeWidth = 1027;

// Window size class: 0 up to 640 pixels wide, 1 up to 800, 2 wider.
int32_t FrameSizeClass(int32_t window_width);

// The tallest window allowed: the larger of the work area's height and the
// screen's height minus 50.
int32_t AllowedFrameHeight(int32_t work_area_height, int32_t screen_height);

// The rectangle a drag of `edge` snaps to: 640 x 480, 800 x 600 or
// 1024 x 768, heights capped at allowed_height, the edge or corner opposite
// the dragged one kept. An unknown edge leaves the rectangle as it is.
FrameRect SnapFrameRect(int32_t edge, const FrameRect& dragged, int32_t allowed_height);

// Width of the move-list column for a window width: 176, 200 or 248.
int32_t MoveListColumnWidth(int32_t window_width);

// The values of section "Settings" that make a window placement; -1 stands
// for an entry that is missing where the defaults say so.
struct StoredPlacement {
  int32_t flags = 0;
  int32_t show = 1;
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 768;
  int32_t right = 1024;
};

struct WindowPlacement {
  int32_t flags = 0;
  int32_t show = 1;  // 1 normal; a stored 2 (minimised) comes back as 1
  FrameRect normal;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The placement to apply, or nothing when the stored values are not to be
// used: an entry of -1, or a rectangle that after the clamps is inverted or
// smaller than the frame's minimum size (which nobody could use). A screen
// width of 0 counts as 640.
std::optional<WindowPlacement> ClampPlacement(const StoredPlacement& stored, int32_t screen_width,
                                              int32_t allowed_height);

// ---- the move-list pane ----------------------------------------------------

// Where the pane's controls go, in the pane's client coordinates, for a pane
// of the given size inside a window of frame_width.
struct MoveListLayout {
  FrameRect bottom;      // the two pictures of the side to move
  FrameRect separator2;  // above the bottom area
  FrameRect title;
  FrameRect separator1;  // below the title
  FrameRect list;
  FrameRect side_half;    // left half of the bottom area: the stone colour
  FrameRect player_half;  // right half: human or computer
};
MoveListLayout ComputeMoveListLayout(int32_t pane_width, int32_t pane_height, int32_t frame_width);

// Height of a list line, and the title picture's height by size class.
inline constexpr int32_t kMoveLineHeight = 15;
int32_t MoveListTitleHeight(int32_t frame_width);

// Row letter of a row counted from the top: 'A' for row 1, 'I' skipped.
char MoveRowLetter(int32_t row);
// "(%d, %c)", "Pass" (pass_text), or "Resign" for no record.
std::string FormatMoveText(const engine_move_record* record, const std::string& pass_text);
// "%H:%M:%S" of a span of seconds; hours within the day, negative spans as 0.
std::string FormatMoveTime(int64_t seconds);
// Colour of the disc of line k > 0: odd lines take the first side's colour.
int32_t MoveLineDiscColour(int32_t line, int32_t first_side);
// Left indent of a line's number for a list of that width.
int32_t MoveLineIndent(int32_t list_width);

// The lines of the move list: line 0 the header, line k move k. Each line
// holds the move text, a newline, and for a move or pass its time.
class MoveListLines {
 public:
  void Reset(const std::string& header);
  // Cuts the list to lines 0..m-1 (a move after going back replaces the
  // rest) and adds text; returns the new line's index (m, or less when the
  // list was shorter than m lines).
  int32_t Append(int32_t m, const std::string& text);
  int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
  const std::string& Line(int32_t i) const { return lines_.at(static_cast<size_t>(i)); }
  // The part of line i a list draws: up to its newline.
  std::string Shown(int32_t i) const;

 private:
  std::vector<std::string> lines_;
};

// What choosing a line does.
enum class LineChoice {
  Nothing,   // the selection stays where the user put it
  PutBack,   // the selection goes back to the current move
  GoTo,      // go to the chosen move
  SendGoTo,  // tell the peer, then go to the chosen move
};

struct LineChoiceState {
  int32_t game_flags = 0;
  bool hint_active = false;  // DocFlags 0x200
  int32_t clock_state = 1;
  int32_t engine_phase = 2;
  int32_t side_to_move = 1;
  bool side_is_computer = false;
  int32_t local_side = 1;  // network games only
};
LineChoice DecideLineChoice(const LineChoiceState& state);

// The clock read-outs of a side nothing shows. In a timed game (a count-down
// set): the main time left, and the count-down left once the main time is
// used up; in an untimed game: the used time with the current move's
// elapsed time, and the elapsed time alone. Both 0 after a loss on time.
struct ClockReadoutInput {
  bool lost_on_time = false;  // GameFlags 0x100
  int64_t main_time = 0, count_down = 0, used = 0, elapsed = 0;
};
int64_t ClockReadoutMain(const ClockReadoutInput& in);
int64_t ClockReadoutCountDown(const ClockReadoutInput& in);
