/*
 * Converts dialog input to stored values and back, keeping no state between calls. A comment edit
 * goes into the game's move list, or into the caller's pending string while its move is unplayed.
 * Times go from seconds to list indexes and back with loss: a count-down of 45 s becomes index 0
 * and returns as 60 s.
 */
#include "app/core/pane_rules.h"

#include "app/core/GameController.h"

bool ApplyCommentEdit(CGameController& game, const std::string& text, std::string& pending) {
  const int32_t n = game.CurrentMoveNumber();
  const int32_t m = game.GetMoveCount();
  if (n == m + 1) {
    pending = text;
    return true;
  }
  MoveListEntry entry;
  // The entry is read first so that writing it back changes nothing but the comment.
  if (!game.GetMoveEntry(n, entry)) return false;
  entry.comment = text;
  return game.SetMoveEntry(n, entry);
}

std::string RenameForFilter(const std::string& name, int32_t filter, std::string_view pattern) {
  std::string out = name;
  const size_t dot = out.rfind('.');
  const size_t slash = out.find_last_of('/');
  // "a.b/game" stays whole, while "a.b/game.sav" is cut to "a.b/game".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) out.resize(dot);
  if (filter == 1 || filter == 4) {
    // "*.vlm" is appended as ".vlm"; with other filters the name stays without an extension.
    if (!pattern.empty() && pattern.front() == '*') pattern.remove_prefix(1);
    out += pattern;
  }
  return out;
}

int32_t CountdownIndex(int32_t seconds) {
  switch (seconds) {
    case 30: return 1;
    case 20: return 2;
    case 10: return 3;
    default: return 0;
  }
}

int32_t MainTimeIndex(int32_t seconds) {
  switch (seconds) {
    case 3600: return 1;
    case 1800: return 2;
    case 1200: return 3;
    case 600: return 4;
    case 0: return 5;
    default: return 0;
  }
}

TimeControlIndexes ToTimeIndexes(const TimeControlSeconds& s) {
  TimeControlIndexes i;
  // Main time depends on the count-down: 1800 s with no count-down gives index 0, not 2.
  i.black_countdown = s.countdown[0] ? CountdownIndex(s.countdown[0]) : 0;
  i.black_main = s.countdown[0] ? MainTimeIndex(s.main[0]) : 0;
  i.white_countdown = s.countdown[1] ? CountdownIndex(s.countdown[1]) : 0;
  i.white_main = s.countdown[1] ? MainTimeIndex(s.main[1]) : 0;
  return i;
}

namespace {

void FromPair(int32_t countdown_index, int32_t main_index, int32_t& main, int32_t& countdown) {
  static constexpr int32_t kCountdown[] = {30, 20, 10};
  static constexpr int32_t kMain[] = {3600, 1800, 1200, 600, 0};
  countdown = countdown_index >= 1 && countdown_index <= 3 ? kCountdown[countdown_index - 1] : 60;
  if (main_index >= 1 && main_index <= 5) {
    main = kMain[main_index - 1];
  } else {
    // Overrides the 60 s default above. Index 5 differs: no main time, but the count-down stays.
    main = 0;
    countdown = 0;
  }
}

}  // namespace

TimeControlSeconds FromTimeIndexes(const TimeControlIndexes& i) {
  TimeControlSeconds s;
  FromPair(i.black_countdown, i.black_main, s.main[0], s.countdown[0]);
  FromPair(i.white_countdown, i.white_main, s.main[1], s.countdown[1]);
  return s;
}

int32_t PlayersOptionFlags(int32_t flags, bool network_radio, bool radio_1009) {
  flags = network_radio ? (flags | 0x1) : (flags & ~0x1);
  return radio_1009 ? (flags | 0x12) : (flags & ~0x12);
}

// Radio 278 wins if both are set.
int32_t FirstPlayerChoice(bool radio_278, bool radio_277) { return radio_278 ? 0 : radio_277 ? 1 : 2; }

uint32_t FirstPlayerRadio(int32_t choice) { return choice == 0 ? 278 : choice == 1 ? 277 : 276; }

int32_t NameEditLimit(int32_t length, int32_t extent_pixels) { return extent_pixels <= 70 ? 20 : length; }
