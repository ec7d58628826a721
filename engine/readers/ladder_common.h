// What the two ladder readers share: small army queries, which only read the
// position and use no army stamps (callers may hold stamped marks across
// them), the push of a candidate segment onto a reader's stack, and the
// guard that keeps ko_point across a read.
#pragma once
#include <cstdint>

#include "Armies.h"
#include "boards.h"
#include "sinks.h"
#include "trial.h"

namespace ladder_detail {

inline bool is_stone(int32_t point) {
  return point >= first_point && point <= last_point && (BD[point] == BLACK || BD[point] == WHITE);
}

// The first empty orthogonal neighbour met walking the army's stones from its
// id: for an army with one liberty, that liberty. 0 when there is none.
inline int32_t first_liberty(int32_t army) {
  for (int32_t s = army; s != 0; s = NEXTM[s])
    for (int k = 0; k < 4; ++k)
      if (BD[s + nb_offsets[k]] == EMPTY) return s + nb_offsets[k];
  return 0;
}

// Distinct armies of colour touching the army (ids in meeting order).
// At most BOARD_CELLS armies exist, so out needs no more cells than that.
inline int32_t adjacent_armies(int32_t army, int32_t colour, int32_t* out) {
  int32_t n = 0;
  const local_orth o;
  for (int32_t s = army; s != 0; s = NEXTM[s])
    for (int k = 0; k < 4; ++k) {
      int32_t q = s + o.d[k];
      if (BD[q] != colour) continue;
      int32_t id = ARMYAT[q];
      int32_t j = 0;
      while (j < n && out[j] != id) ++j;
      if (j == n && n < BOARD_CELLS) out[n++] = id;
    }
  return n;
}

// 1 when a stone of the army touches the point's army.
inline bool army_touches(int32_t army, int32_t other_army) {
  for (int32_t s = army; s != 0; s = NEXTM[s])
    for (int k = 0; k < 4; ++k) {
      int32_t q = s + nb_offsets[k];
      if ((BD[q] == BLACK || BD[q] == WHITE) && ARMYAT[q] == other_army) return true;
    }
  return false;
}

// capture_makes_ko for a one-stone army in atari, or -1 when make_move has
// no room for the trial capture (the reader then answers "escapes").
inline int32_t ko_capture_test(int32_t army) {
  int32_t lib = first_liberty(army);
  if (lib == 0) return 0;
  {
    TrialMove room;  // capture_makes_ko needs room for its trial capture
    if (!room.play(3 - BD[army], lib)) return -1;
  }
  return capture_makes_ko(army);
}

inline int32_t empty_neighbours(int32_t point) {
  int32_t n = 0;
  for (int k = 0; k < 4; ++k) n += BD[point + nb_offsets[k]] == EMPTY;
  return n;
}

// The explicit search stack of a reader: one segment of candidates per open
// level, each followed by a terminator cell.
//
//   moves:  ... | c1 c2 c3 | T | c1 c2 | T |
//                 ^start  ^end           ^top (next free)
struct segment_stack {
  int32_t* moves;        // candidate points
  int32_t* results;      // per candidate: 0 unknown, 1 captured, 2 escapes
  int32_t* top;          // next free index of moves
  int32_t* level;        // current level
  uint8_t* mover;        // per level: colour to move
  int32_t* level_start;  // per level: index of its first candidate
  int32_t* level_end;    // per level: index of its last candidate
  int32_t* cursor;       // per level: index of the candidate being tried
  int32_t levels;        // levels run below this
  int32_t stack_limit;   // top may not pass this
  int32_t terminator;    // value of the cell after each segment
};

// Opens the next level for mover with the n candidates, its cursor before
// the first. Returns the new level, or 0 with nothing written when the level
// or the candidates would not fit.
inline int32_t push_segment(const segment_stack& s, int32_t mover, const int32_t* cands, int32_t n) {
  if (*s.level + 1 >= s.levels || *s.top + n + 1 > s.stack_limit) return 0;
  const int32_t lv = ++*s.level;
  int32_t& top = *s.top;
  s.mover[lv] = static_cast<uint8_t>(mover);
  s.level_start[lv] = top;
  for (int32_t i = 0; i < n; ++i) {
    s.moves[top] = cands[i];
    s.results[top] = 0;
    ++top;
  }
  s.level_end[lv] = top - 1;
  s.moves[top] = s.terminator;
  s.results[top] = 0;
  ++top;
  s.cursor[lv] = s.level_start[lv] - 1;
  return lv;
}

// Keeps ko_point across a reader: take_back leaves it as the reader's last
// trial stone set it. Checking builds also assert that the reader put every
// stone back.
struct KoGuard {
  int32_t ko = ko_point;
#if ENGINE_EXPENSIVE_CHECKS
  int32_t hash = hashcode;
  int32_t depth = absdepth;
  int32_t ctop = capture_top;
#endif
  ~KoGuard() {
    ko_point = ko;
#if ENGINE_EXPENSIVE_CHECKS
    engine_assert(hash == hashcode && depth == absdepth && ctop == capture_top, "ladder reader",
                  __LINE__);
#endif
  }
};

// Turns the influence tracking off for a read. The readers never look at
// the influence boards, and every stone they put down comes off again, so
// the boards end as they began either way; untracked, make_move skips the
// box updates and quiet_stone_libs may answer without playing.
struct UntrackedInfluence {
  int32_t kept = influence_tracking;
  UntrackedInfluence() { influence_tracking = 0; }
  ~UntrackedInfluence() { influence_tracking = kept; }
  UntrackedInfluence(const UntrackedInfluence&) = delete;
  UntrackedInfluence& operator=(const UntrackedInfluence&) = delete;
};

}  // namespace ladder_detail
