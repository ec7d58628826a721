// The rules of the comment pane, the customised file dialog, the players
// dialog and its time-control dialog, without windows. The program opens
// none of these windows; the classes exist complete (app/ui/HiddenPanes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CGameController;

// The comment pane's text after an edit: for the move still to be played
// (the next move number is one past the moves) it becomes the pending
// comment; otherwise it replaces the comment of that move's list entry.
// False when there is no such entry.
bool ApplyCommentEdit(CGameController& game, const std::string& text, std::string& pending);

// A save dialog's file name after the file type changed to filter (from 1):
// cut at its last '.' (one in a folder name does not count) and, for the
// first and the fourth filter, given the extension of pattern ("*.vlm").
std::string RenameForFilter(const std::string& name, int32_t filter, std::string_view pattern);

// The time-control dialog's four list indexes (-1: nothing chosen).
struct TimeControlIndexes {
  int32_t black_countdown = -1, black_main = -1, white_countdown = -1, white_main = -1;
  bool operator==(const TimeControlIndexes&) const = default;
};
// The players dialog's times in seconds, [0] black, [1] white.
struct TimeControlSeconds {
  int32_t main[2] = {0, 0};
  int32_t countdown[2] = {0, 0};
  bool operator==(const TimeControlSeconds&) const = default;
};

// 30, 20, 10 s -> 1, 2, 3; anything else 0.
int32_t CountdownIndex(int32_t seconds);
// 60, 30, 20, 10 minutes -> 1..4, 0 minutes -> 5; anything else 0.
int32_t MainTimeIndex(int32_t seconds);
// The dialog's indexes from the seconds; a colour without count-down time
// gets 0 in both of its lists.
TimeControlIndexes ToTimeIndexes(const TimeControlSeconds& s);
// The seconds after OK: count-down 1..3 -> 30, 20, 10 s, else 60 s; main
// time 1..4 -> 3600, 1800, 1200, 600 s, 5 -> 0; any other main index gives
// 0 s and no count-down either.
TimeControlSeconds FromTimeIndexes(const TimeControlIndexes& i);
// A count-down list is usable while its main-time list has a non-zero
// selection.
inline bool CountdownListEnabled(int32_t main_index) { return main_index > 0; }

// The players dialog's option flags after OK: bit 0 from the network radio
// (1007), bits 1 and 4 from the no-handicap radio (1009); others kept.
int32_t PlayersOptionFlags(int32_t flags, bool network_radio, bool radio_1009);
// First-player choice 0 (radio 278), 1 (277), else 2 (276); and back.
int32_t FirstPlayerChoice(bool radio_278, bool radio_277);
uint32_t FirstPlayerRadio(int32_t choice);
// The limit of a name edit: 20 characters while the text is at most 70
// pixels wide, its current length beyond that.
int32_t NameEditLimit(int32_t length, int32_t extent_pixels);
