// Armies and stone moves: the only writer of BD and the army tables during
// play and reading.
#include "Armies.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "boards.h"
#include "evalboards.h"
#include "Misc.h"
#include "Play.h"
#include "sinks.h"
#include "trial.h"

namespace {

inline int32_t stone_key(int32_t colour, int32_t point) { return hash_randoms[colour - 1][point]; }

// Most capture_stack words the enemies of one stone can need by make_move's
// count: 2 per army (at most 4) and 14 per stone (at most 361 on the board).
constexpr int32_t kMaxCaptureNeed = 4 * 2 + 14 * 361;

// Neighbour order of make_move: +1, -1, +S, -S on 19x19 (the fixed-offset
// path), +1, -1, -S, +S (nb_offsets 0-3) on the other sizes. The order
// decides which army survives a merge of equal sizes.
constexpr int32_t kBigOrder[4] = {1, -1, 20, -20};

struct neighbour_scan {
  int32_t friends[4];
  int32_t nfriends = 0;
  int32_t enemies[4];
  int32_t nenemies = 0;
  int32_t libs = 0;
};

inline void scan_one(neighbour_scan& s, int32_t colour, int32_t n) {
  const int32_t v = BD[n];
  if (v == EMPTY) {
    ++s.libs;
  } else if (v == colour) {
    const int32_t a = ARMYAT[n];
    for (int32_t i = 0; i < s.nfriends; ++i)
      if (s.friends[i] == a) return;
    s.friends[s.nfriends++] = a;
  } else if (v != OFFBOARD) {
    const int32_t a = ARMYAT[n];
    for (int32_t i = 0; i < s.nenemies; ++i)
      if (s.enemies[i] == a) return;
    s.enemies[s.nenemies++] = a;
  }
}

inline void scan_neighbours(neighbour_scan& s, int32_t colour, int32_t point) {
  if (stride == 20) {
    scan_one(s, colour, point + kBigOrder[0]);
    scan_one(s, colour, point + kBigOrder[1]);
    scan_one(s, colour, point + kBigOrder[2]);
    scan_one(s, colour, point + kBigOrder[3]);
  } else {
    scan_one(s, colour, point + nb_offsets[0]);
    scan_one(s, colour, point + nb_offsets[1]);
    scan_one(s, colour, point + nb_offsets[2]);
    scan_one(s, colour, point + nb_offsets[3]);
  }
}

inline int32_t count_empty_neighbours(int32_t point) {
  const int32_t S = stride;
  return (BD[point + 1] == EMPTY) + (BD[point - 1] == EMPTY) + (BD[point + S] == EMPTY) +
         (BD[point - S] == EMPTY);
}

// The one empty orthogonal neighbour of point, in nb_offsets order; 0 none.
inline int32_t first_empty_neighbour(int32_t point) {
  for (int i = 0; i < 4; ++i)
    if (BD[point + nb_offsets[i]] == EMPTY) return point + nb_offsets[i];
  return 0;
}

// Counts the liberties of army with the stamp board, the stones' neighbours
// visited in the given order.
template <int32_t A, int32_t B, int32_t C, int32_t D>
inline int32_t count_libs_fixed(int32_t army) {
  const int32_t stamp = next_army_stamp();
  int32_t libs = 0;
  for (int32_t s = army; s != 0; s = NEXTM[s]) {
    const int32_t n[4] = {s + A, s + B, s + C, s + D};
    for (int i = 0; i < 4; ++i)
      if (BD[n[i]] == EMPTY && army_stamp_board[n[i]] != stamp) {
        army_stamp_board[n[i]] = stamp;
        ++libs;
      }
  }
  return libs;
}

}  // namespace

#if ENGINE_EXPENSIVE_CHECKS
namespace {
// Test builds: the whole board is checked after every stone and take back.
void check_after(const char* what, int32_t point) {
  std::string why;
  const bool ok = check_board_consistency(&why);
  // ko_point means something only right after make_move.
  const bool ko_ok = std::strcmp(what, "make_move") != 0 || ko_point == -1 ||
                     (ko_point >= first_point && ko_point <= last_point && BD[ko_point] == EMPTY);
  if (!ko_ok) why += "ko_point " + std::to_string(ko_point) + " is not an empty point\n";
  if (ok && ko_ok) return;
  std::fprintf(stderr, "board inconsistent after %s at %s (absdepth %d):\n%s", what, point_name(point),
               absdepth, why.c_str());
  std::abort();
}
}  // namespace
#endif

int32_t next_army_stamp() {
  if (++army_stamp > STAMP_LIMIT) reset_army_stamp();
  return army_stamp;
}

void reset_army_stamp() {
  for (int32_t p = first_point; p <= last_point; ++p) army_stamp_board[p] = 0;
  army_stamp = 1;
}

int32_t count_army_libs(int32_t army) {
  if (stride == 20) return count_libs_fixed<1, -1, 20, -20>(army);
  const int32_t stamp = next_army_stamp();
  const local_orth o;
  int32_t libs = 0;
  for (int32_t s = army; s != 0; s = NEXTM[s])
    for (int i = 0; i < 4; ++i) {
      const int32_t n = s + o.d[i];
      if (BD[n] == EMPTY && army_stamp_board[n] != stamp) {
        army_stamp_board[n] = stamp;
        ++libs;
      }
    }
  return libs;
}

namespace {
// The empty neighbours of point that touch no other stone of army, as
// liberty_probe_offsets finds them on 19x19 (S = 20): each neighbour, then
// its three other neighbours.
template <int32_t S>
[[gnu::always_inline]] inline int32_t fresh_liberties_fixed(int32_t army, int32_t point) {
  auto fresh = [&](int32_t d, int32_t a, int32_t b, int32_t c) -> int32_t {
    return BD[point + d] == EMPTY && ARMYAT[point + a] != army && ARMYAT[point + b] != army &&
           ARMYAT[point + c] != army;
  };
  return fresh(S, S - 1, S + 1, 2 * S) + fresh(-S, -S - 1, -S + 1, -2 * S) + fresh(1, S + 1, -S + 1, 2) +
         fresh(-1, -S - 1, S - 1, -2);
}

// new_libs for an army that has size_after stones with the new one.
[[gnu::always_inline]] inline int32_t new_libs_sized(int32_t army, int32_t point, int32_t size_after) {
  if (size_after == 2) return count_empty_neighbours(point) - 1;
  if (stride == 20) return fresh_liberties_fixed<20>(army, point) - 1;
  int32_t count = 0;
  for (int g = 0; g < 16; g += 4) {
    const int32_t n = point + liberty_probe_offsets[g];
    if (BD[n] != EMPTY) continue;
    if (ARMYAT[point + liberty_probe_offsets[g + 1]] == army) continue;
    if (ARMYAT[point + liberty_probe_offsets[g + 2]] == army) continue;
    if (ARMYAT[point + liberty_probe_offsets[g + 3]] == army) continue;
    ++count;
  }
  return count - 1;
}
}  // namespace

int32_t new_libs(int32_t army, int32_t point) { return new_libs_sized(army, point, ASIZEI[army]); }

int32_t extension_libs(int32_t army, int32_t point) {
  return ALIBSI[army] + new_libs_sized(army, point, ASIZEI[army] + 1);
}

int32_t remove_army(int32_t army, int32_t capturing_colour) {
  const int32_t captured_colour = 3 - capturing_colour;
  int32_t gainers[BOARD_CELLS];
  int32_t gains[BOARD_CELLS];
  int32_t ngainers = 0;
  const local_orth o;
  capture_stack[capture_top++] = CAPTURE_MARKER;
  for (int32_t s = army; s != 0;) {
    const int32_t next = NEXTM[s];
    BD[s] = EMPTY;
    hashcode ^= stone_key(captured_colour, s);
    ++prisoners[captured_colour];
    if (influence_tracking) update_influence(captured_colour, s, -1);
    int32_t* frame = capture_stack + capture_top;
    frame[0] = ASIZEI[s];
    frame[1] = ALIBSI[s];
    frame[2] = NEXTM[s];
    frame[3] = ENDI[s];
    frame[4] = ARMYAT[s];
    frame[5] = s;
    capture_top += 6;
    // An empty point keeps no army data, so take_back restores every cell.
    ARMYAT[s] = 0;
    ASIZEI[s] = 0;
    ALIBSI[s] = 0;
    ENDI[s] = 0;
    NEXTM[s] = 0;
    // Each capturing army touching this stone gains one liberty for it.
    int32_t seen[4];
    int32_t nseen = 0;
    for (int i = 0; i < 4; ++i) {
      const int32_t n = s + o.d[i];
      if (BD[n] != capturing_colour) continue;
      const int32_t a = ARMYAT[n];
      bool dup = false;
      for (int32_t j = 0; j < nseen; ++j) dup |= seen[j] == a;
      if (dup) continue;
      seen[nseen++] = a;
      int32_t k = 0;
      while (k < ngainers && gainers[k] != a) ++k;
      if (k == ngainers) {
        gainers[ngainers] = a;
        gains[ngainers++] = 0;
      }
      ++gains[k];
    }
    s = next;
  }
  capture_stack[capture_top++] = CAPTURE_MARKER;
  for (int32_t k = 0; k < ngainers; ++k) {
    capture_stack[capture_top++] = gainers[k];
    capture_stack[capture_top++] = gains[k];
    ALIBSI[gainers[k]] += gains[k];
  }
  return ngainers;
}

namespace {
[[gnu::always_inline]] inline void restore_captured(int32_t captured_colour) {
  while (capture_stack[capture_top - 1] != CAPTURE_MARKER) {
    const int32_t gain = capture_stack[--capture_top];
    const int32_t a = capture_stack[--capture_top];
    ALIBSI[a] -= gain;
  }
  --capture_top;
  while (capture_stack[capture_top - 1] != CAPTURE_MARKER) {
    capture_top -= 6;
    const int32_t* frame = capture_stack + capture_top;
    const int32_t s = frame[5];
    ASIZEI[s] = frame[0];
    ALIBSI[s] = frame[1];
    NEXTM[s] = frame[2];
    ENDI[s] = frame[3];
    ARMYAT[s] = frame[4];
    BD[s] = static_cast<uint8_t>(captured_colour);
    hashcode ^= stone_key(captured_colour, s);
    --prisoners[captured_colour];
    if (influence_tracking) update_influence(captured_colour, s, 1);
    if (llinfo) show_point(s);
  }
  --capture_top;
}
}  // namespace

void restore_armies(int32_t captured_colour) { restore_captured(captured_colour); }

namespace {
// Kept out of line so that make_move itself needs no text buffer.
[[gnu::noinline, gnu::cold]] void report_refused_move(int32_t colour, int32_t point) {
  char text[96];
  std::snprintf(text, sizeof text, "make_move refused: colour %d at point %d is not a stone on an empty point",
                colour, point);
  alert(text);
}

// 1 when hash equals one of move_hash_stack[lowest..highest]. No early exit:
// at most ten words, compared all at once.
inline int32_t hash_repeated(int32_t hash, int32_t lowest, int32_t highest) {
  int32_t hit = 0;
  if (highest - lowest == 9) {  // the usual case: a fixed count
    const int32_t* h = move_hash_stack + lowest;
#if defined(__SSE2__)
    // Eight words in two compares and one mask (the compiler's own unrolling
    // takes twice the instructions), the last two alone.
    const __m128i key = _mm_set1_epi32(hash);
    const __m128i low = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), key);
    const __m128i high = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4)), key);
    return (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0) | (h[8] == hash) | (h[9] == hash);
#else
    for (int i = 0; i < 10; ++i) hit |= h[i] == hash;
    return hit;
#endif
  }
  for (int32_t d = lowest; d <= highest; ++d) hit |= move_hash_stack[d] == hash;
  return hit;
}
}  // namespace

namespace {
// The liberties of the army that joins `army` and the `count` others through
// the stone just put on point (the armies not yet relabelled), as a recount
// of the joined army finds them: the survivor's own, less point, and every
// liberty of the others or of point that no survivor stone touches. Only the
// smaller armies are walked; the survivor is the largest.
int32_t merged_liberties(int32_t army, const int32_t* others, int32_t count, int32_t point) {
  const int32_t stamp = next_army_stamp();
  const local_orth o;
  int32_t libs = ALIBSI[army] - 1;
  auto consider = [&](int32_t e) {
    if (BD[e] != EMPTY || army_stamp_board[e] == stamp) return;
    army_stamp_board[e] = stamp;
    for (int i = 0; i < 4; ++i) {
      const int32_t n = e + o.d[i];
      if (n != point && BD[n] != EMPTY && BD[n] != OFFBOARD && ARMYAT[n] == army) return;
    }
    ++libs;
  };
  for (int32_t i = 0; i < count; ++i)
    for (int32_t s = others[i]; s != 0; s = NEXTM[s])
      for (int k = 0; k < 4; ++k) consider(s + o.d[k]);
  for (int k = 0; k < 4; ++k) consider(point + o.d[k]);
  return libs;
}
}  // namespace

namespace {
// The steps of make_move, in their order. Each is inlined: the split is for
// the reader, the code is the one routine it was.

// A stone on an occupied point or the frame would corrupt BD and the
// army tables for the rest of the game, so every build checks it.
[[gnu::always_inline]] inline bool move_is_placeable(int32_t colour, int32_t point) {
  return (colour == BLACK || colour == WHITE) && point >= first_point && point <= last_point &&
         BD[point] == EMPTY;
}

// Refuse before touching anything when a stack would overflow. The
// enemies can need at most kMaxCaptureNeed words (they hold at most 361
// stones together), so far from the end of the stack the sum is not worth
// making.
[[gnu::always_inline]] inline bool stacks_have_room(const neighbour_scan& scan) {
  if (absdepth >= MAX_ABSDEPTH) return false;
  if (capture_top > CAPTURE_STACK_SIZE - kMaxCaptureNeed) {
    int32_t need = 0;
    for (int32_t i = 0; i < scan.nenemies; ++i)
      if (ALIBSI[scan.enemies[i]] == 1) need += 2 + 14 * ASIZEI[scan.enemies[i]];
    if (need && capture_top + need > CAPTURE_STACK_SIZE) return false;
  }
  return true;
}

// The stone on the board, in the hash and the influence, and its
// record opened; take_back undoes exactly what the record holds.
[[gnu::always_inline]] inline move_record& put_stone(int32_t colour, int32_t point) {
  if (influence_tracking) update_influence(colour, point, 1);
  BD[point] = static_cast<uint8_t>(colour);
  ++absdepth;
  ko_point = -1;
  hashcode ^= stone_key(colour, point);
  move_record& rec = move_stack[absdepth];
  rec.point = point;
  rec.colour = colour;
  rec.captured = 0;
  NEXTM[point] = 0;
  return rec;
}

// No friend beside it, so the stone is an army of its own.
[[gnu::always_inline]] inline int32_t start_army(move_record& rec, int32_t point, int32_t libs) {
  ARMYAT[point] = point;
  ASIZEI[point] = 1;
  ENDI[point] = point;
  ALIBSI[point] = libs;
  rec.friends = 0;
  rec.army = 0;
  rec.libs_before = 0;
  return point;
}

// One friend, so the stone goes on the end of its list; the old end
// is recorded for take_back.
[[gnu::always_inline]] inline int32_t extend_army(move_record& rec, int32_t army, int32_t point) {
  rec.list[0] = ENDI[army];
  NEXTM[ENDI[army]] = point;
  ENDI[army] = point;
  ARMYAT[point] = army;
  ++ASIZEI[army];
  rec.friends = 1;
  rec.army = army;
  rec.libs_before = ALIBSI[army];
  ALIBSI[army] += new_libs(army, point);
  return army;
}

// Several friends, so they join. The largest army survives (ties go
// to the one met first) and the others' lists are hung on it, each old end
// recorded so that take_back can cut them apart again.
[[gnu::always_inline]] inline int32_t join_armies(move_record& rec, neighbour_scan& scan, int32_t point) {
  int32_t best = 0;
  for (int32_t i = 1; i < scan.nfriends; ++i)
    if (ASIZEI[scan.friends[i]] > ASIZEI[scan.friends[best]]) best = i;
  if (best != 0) {
    const int32_t t = scan.friends[0];
    scan.friends[0] = scan.friends[best];
    scan.friends[best] = t;
  }
  const int32_t army = scan.friends[0];
  rec.friends = scan.nfriends;
  rec.army = army;
  rec.libs_before = ALIBSI[army];
  for (int32_t i = 0; i < scan.nfriends; ++i) rec.list[i] = ENDI[scan.friends[i]];
  // Counted before the relabelling, while the smaller armies still have their own ids.
  const int32_t merged_libs = merged_liberties(army, scan.friends + 1, scan.nfriends - 1, point);
  for (int32_t i = 1; i < scan.nfriends; ++i) {
    const int32_t f = scan.friends[i];
    NEXTM[ENDI[army]] = f;
    ENDI[army] = ENDI[f];
    ASIZEI[army] += ASIZEI[f];
    for (int32_t s = f; s != 0; s = NEXTM[s]) ARMYAT[s] = army;
  }
  NEXTM[ENDI[army]] = point;
  ENDI[army] = point;
  ARMYAT[point] = army;
  ++ASIZEI[army];
  ALIBSI[army] = merged_libs;
  return army;
}

// The adjacent enemies go into the record after the friends, so that
// take_back can give each its liberty back. friends + enemies <= 4; copied
// without a loop.
[[gnu::always_inline]] inline void record_enemies(move_record& rec, const neighbour_scan& scan) {
  int32_t* after_friends = rec.list + scan.nfriends;
  switch (scan.nenemies) {
    case 4: after_friends[3] = scan.enemies[3]; [[fallthrough]];
    case 3: after_friends[2] = scan.enemies[2]; [[fallthrough]];
    case 2: after_friends[1] = scan.enemies[1]; [[fallthrough]];
    case 1: after_friends[0] = scan.enemies[0]; [[fallthrough]];
    default: break;
  }
  rec.enemies = scan.nenemies;
}

// Each adjacent enemy loses the liberty the stone took; one left
// without any is taken off. Returns the stones taken.
[[gnu::always_inline]] inline int32_t capture_enemies(move_record& rec, const neighbour_scan& scan,
                                                      int32_t colour) {
  int32_t captured_stones = 0;
  for (int32_t i = 0; i < scan.nenemies; ++i) {
    const int32_t e = scan.enemies[i];
    if (--ALIBSI[e] == 0) {
      captured_stones += ASIZEI[e];
      remove_army(e, colour);
      ++rec.captured;
    }
  }
  return captured_stones;
}

// The stone's colour, hash and point on their stacks. Whether the hash
// repeats a recent position is asked by the one reader that needs it
// (repeats_recent_position), not worked out for every stone.
[[gnu::always_inline]] inline void push_move(int32_t colour, int32_t point) {
  move_colour_stack[absdepth] = colour;
  move_hash_stack[absdepth] = hashcode;
  move_point_stack[absdepth] = point;
}

}  // namespace

namespace {
[[gnu::always_inline]] inline int32_t place_stone(int32_t colour, int32_t point) {
  if (!move_is_placeable(colour, point)) [[unlikely]] {
    report_refused_move(colour, point);
    return 0;
  }
  // The distinct friendly and enemy armies beside the point, and its
  // empty neighbours, in the fixed neighbour order.
  neighbour_scan scan;
  scan_neighbours(scan, colour, point);
  if (!stacks_have_room(scan)) return 0;
  move_record& rec = put_stone(colour, point);
  int32_t army;
  if (scan.nfriends == 0)
    army = start_army(rec, point, scan.libs);
  else if (scan.nfriends == 1)
    army = extend_army(rec, scan.friends[0], point);
  else
    army = join_armies(rec, scan, point);
  record_enemies(rec, scan);
  const int32_t captured_stones = capture_enemies(rec, scan, colour);
  // A single stone that took a single stone and has one liberty left
  // makes a ko at that liberty.
  if (captured_stones == 1 && ASIZEI[army] == 1 && ALIBSI[army] == 1)
    ko_point = first_empty_neighbour(point);
  push_move(colour, point);
#if ENGINE_EXPENSIVE_CHECKS
  check_after("make_move", point);
#endif
  return 1;
}
}  // namespace

int32_t make_move(int32_t colour, int32_t point) { return place_stone(colour, point); }

int32_t repeats_recent_position() {
  if (absdepth < 2) return 0;
  const int32_t lowest = absdepth - 10 < 1 ? 1 : absdepth - 10;
  return hash_repeated(move_hash_stack[absdepth], lowest, absdepth - 1);
}

int32_t quiet_stone_libs(int32_t colour, int32_t point, int32_t watched_army, int32_t* watched_libs) {
  // Within first_point..last_point only the N x N points are ever empty
  // (the frame holds OFFBOARD), so this is the on_board test of a trial
  // stone without its division.
  if ((colour != BLACK && colour != WHITE) || point < first_point || point > last_point ||
      BD[point] != EMPTY || absdepth >= MAX_ABSDEPTH || influence_tracking)
    return -1;
  neighbour_scan scan;
  scan_neighbours(scan, colour, point);
  for (int32_t i = 0; i < scan.nenemies; ++i)
    if (ALIBSI[scan.enemies[i]] == 1) return -1;  // a capture: only make_move knows the outcome
  // The liberties exactly as make_move would set them.
  int32_t libs;
  if (scan.nfriends == 0) {
    libs = scan.libs;
  } else if (scan.nfriends == 1) {
    const int32_t army = scan.friends[0];
    libs = ALIBSI[army] + new_libs_sized(army, point, ASIZEI[army] + 1);
  } else {
    // count_army_libs over the merged army: the friends' stones and the new
    // stone, whose own point is no liberty any more.
    const int32_t stamp = next_army_stamp();
    const local_orth o;
    libs = 0;
    auto visit = [&](int32_t s) {
      for (int i = 0; i < 4; ++i) {
        const int32_t n = s + o.d[i];
        if (n != point && BD[n] == EMPTY && army_stamp_board[n] != stamp) {
          army_stamp_board[n] = stamp;
          ++libs;
        }
      }
    };
    for (int32_t i = 0; i < scan.nfriends; ++i)
      for (int32_t s = scan.friends[i]; s != 0; s = NEXTM[s]) visit(s);
    visit(point);
  }
  if (watched_libs) {
    bool joined = false;
    for (int32_t i = 0; i < scan.nfriends; ++i) joined |= scan.friends[i] == watched_army;
    bool touched = false;
    for (int32_t i = 0; i < scan.nenemies; ++i) touched |= scan.enemies[i] == watched_army;
    *watched_libs = joined ? libs : ALIBSI[watched_army] - (touched ? 1 : 0);
  }
  // What the pair make_move / take_back leaves behind.
  ko_point = -1;
  return libs;
}

namespace {
[[gnu::noinline, gnu::cold]] void report_hash_mismatch(int32_t point) {
  debug_printf("Just taken off %d at %s\n", point, point_name(point));
  debug_printf("move_hash_stack[absdepth(%d)](%d) != hashcode(%d)\n", absdepth,
               move_hash_stack[absdepth], hashcode);
  for (int32_t i = 1; i <= 50 && i <= MAX_ABSDEPTH; ++i)
    debug_printf("%2d %s %d\n", i, point_name(move_point_stack[i]), move_hash_stack[i]);
  trace_point(__FILE__, __LINE__);
  alert("error coming up!\n");
}
}  // namespace

namespace {
[[gnu::always_inline]] inline void lift_stone() {
  if (absdepth <= 0) {
    alert("take_back with no stone on the stack");
    return;
  }
  const move_record& rec = move_stack[absdepth];
  const int32_t point = rec.point;
  const int32_t colour = rec.colour;
  if (influence_tracking) update_influence(colour, point, -1);
  for (int32_t i = 0; i < rec.captured; ++i) restore_captured(3 - colour);
  BD[point] = EMPTY;
  hashcode ^= stone_key(colour, point);

  if (rec.friends == 0) {
    ASIZEI[point] = 0;
    ALIBSI[point] = 0;
    ENDI[point] = 0;
  } else if (rec.friends == 1) {
    // The army kept its id: every later stone on it has come off already.
    const int32_t army = rec.army;
    ENDI[army] = rec.list[0];
    NEXTM[rec.list[0]] = 0;
    --ASIZEI[army];
  } else {
    const int32_t army = rec.army;
    int32_t size = ASIZEI[army] - 1;
    ENDI[army] = rec.list[0];
    int32_t next = NEXTM[rec.list[0]];
    NEXTM[rec.list[0]] = 0;
    for (int32_t i = 1; i < rec.friends; ++i) {
      const int32_t a = next;  // first stone of the absorbed army is its id
      for (int32_t s = a;; s = NEXTM[s]) {
        ARMYAT[s] = a;
        if (s == rec.list[i]) break;
      }
      next = NEXTM[rec.list[i]];
      NEXTM[rec.list[i]] = 0;
      size -= ASIZEI[a];
    }
    ASIZEI[army] = size;
  }
  NEXTM[point] = 0;
  ARMYAT[point] = 0;
  for (int32_t i = 0; i < rec.enemies; ++i) ++ALIBSI[rec.list[rec.friends + i]];
  ALIBSI[rec.army] = rec.libs_before;
  --absdepth;
  if (hashcode != move_hash_stack[absdepth]) [[unlikely]] report_hash_mismatch(point);
#if ENGINE_EXPENSIVE_CHECKS
  check_after("take_back", point);
#endif
}
}  // namespace

void take_back() { lift_stone(); }

int32_t is_suicide(int32_t colour, int32_t point) {
  for (int i = 0; i < 4; ++i) {
    const int32_t n = point + nb_offsets[i];
    const int32_t v = BD[n];
    if (v == EMPTY) return 0;
    if (v == OFFBOARD) continue;
    const int32_t libs = ALIBSI[ARMYAT[n]];
    if (v == colour ? libs > 1 : libs == 1) return 0;
  }
  return 1;
}

int32_t legal_move(int32_t colour, int32_t point) {
  if (point < first_point || point > last_point || BD[point] != EMPTY) return MOVE_OCCUPIED;
  if (is_suicide(colour, point)) return MOVE_SUICIDE;
  if (point == game_ko_point) return MOVE_KO;
  if (edit_mode && edit_capture_test(colour, point)) return MOVE_EDIT_CAPTURE;
  return MOVE_LEGAL;
}

namespace {
// Liberties of the army at point into list[1..], last stone first.
int32_t gather_libs(int32_t point, int32_t* list) {
  const int32_t army = ARMYAT[point];
  const int32_t want = ALIBSI[army];
  int32_t found = 0;
  if (want <= 0) return 0;
  if (want == 1) {
    auto one = [&](int32_t s) {
      const int32_t n = first_empty_neighbour(s);
      if (n) list[++found] = n;
      return found;
    };
    if (one(ENDI[army])) return found;
    for (int32_t s = army; s != 0 && !found; s = NEXTM[s]) one(s);
    return found;
  }
  const int32_t stamp = next_army_stamp();
  const local_orth o;
  auto visit = [&](int32_t s) {
    for (int i = 0; i < 4 && found < want; ++i) {
      const int32_t n = s + o.d[i];
      if (BD[n] == EMPTY && army_stamp_board[n] != stamp) {
        army_stamp_board[n] = stamp;
        list[++found] = n;
      }
    }
  };
  visit(ENDI[army]);
  for (int32_t s = army; s != 0 && found < want; s = NEXTM[s]) visit(s);
  return found;
}
}  // namespace

void list_army_libs(int32_t point) {
  gather_libs(point, lib_list);
  lib_count = ALIBSI[ARMYAT[point]];
}

void list_army_libs2(int32_t point) {
  if (gather_libs(point, lib_list2) < ALIBSI[ARMYAT[point]]) trace_point(__FILE__, __LINE__);
}

void list_libs_flag_atari(int32_t stone) {
  const int32_t colour = BD[stone];
  const int32_t stamp = next_army_stamp();
  const local_orth o;
  int32_t count = 0;
  int32_t atari = 0;  // the flag reports this call only
  for (int32_t s = stone; s != 0; s = NEXTM[s])
    for (int i = 0; i < 4; ++i) {
      const int32_t n = s + o.d[i];
      const int32_t v = BD[n];
      if (v == EMPTY) {
        if (army_stamp_board[n] != stamp) {
          army_stamp_board[n] = stamp;
          lib_list[++count] = n;
        }
      } else if (v != OFFBOARD && v != colour && ALIBSI[ARMYAT[n]] == 1) {
        atari = 1;
      }
    }
  lib_count = count;
  atari_nearby = atari;
}

int32_t capture_makes_ko(int32_t point) {
  if (point < first_point || point > last_point) return 0;
  const int32_t army = ARMYAT[point];
  if (BD[point] != BLACK && BD[point] != WHITE) return 0;
  if (ASIZEI[army] != 1 || ALIBSI[army] != 1) return 0;
  const int32_t liberty = first_empty_neighbour(point);
  TrialMove capture;
  if (!liberty || !capture.play(3 - BD[point], liberty)) return 0;
  if (ko_point == -1) return 0;
  ko_side_point = liberty + (liberty - point);
  if (BD[ko_side_point] == OFFBOARD) {
    for (int i = 0; i < 4; ++i) {
      const int32_t n = liberty + nb_offsets[i];
      if (n != point && BD[n] != OFFBOARD) ko_side_point = n;
    }
  }
  return 1;
}

namespace {
inline bool in_board_array(int32_t point) { return point >= 0 && point < BOARD_CELLS; }
}  // namespace

int32_t army_libs_at(int32_t point) { return in_board_array(point) ? libs_at(point) : 0; }
int32_t army_size_at(int32_t point) { return in_board_array(point) ? ASIZEI[ARMYAT[point]] : 0; }
int32_t army_at(int32_t point) { return in_board_array(point) ? ARMYAT[point] : 0; }

int32_t parse_coord(const char* text) {
  if (!text || !*text) return -1;
  if (text[0] == '-') return 0;
  if ((text[0] == 'p' || text[0] == 'P') && (text[1] == 'a' || text[1] == 'A') &&
      (text[2] == 's' || text[2] == 'S') && (text[3] == 's' || text[3] == 'S'))
    return 0;
  int32_t x;
  const char c = text[0];
  if (c >= 'A' && c <= 'Z')
    x = c - 'A' + 1 - (c > 'I' ? 1 : 0);
  else if (c >= 'a' && c <= 'z')
    x = c - 'a' + 1 - (c > 'i' ? 1 : 0);
  else
    return -1;
  int32_t row = 0, digits = 0;
  for (const char* q = text + 1; *q >= '0' && *q <= '9' && digits < 3; ++q, ++digits) row = row * 10 + (*q - '0');
  // Anything off the board is no point at all (-1), never another point.
  if (!digits || x > boardsize || row < 1 || row > boardsize) return -1;
  return x + stride * (boardsize - row + 1);
}

void show_illegal_move(int32_t code) {
  static const char* const texts[] = {"illegal ko", "illegal suicide", "not empty",
                                      "illegal capture in edit mode"};
  debug_printf("_cls");
  if (code >= 2 && code <= 5) debug_printf("%s", texts[code - 2]);
  debug_printf("\npress any key\n");
  getkey();
}

namespace {

// What the consistency check found, one line a fault, cut at about 2000
// characters.
struct consistency_report {
  std::string text;
  void fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

void consistency_report::fail(const char* format, ...) {
  if (text.size() >= 2000) return;
  char line[200];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  text += line;
}

// BD and MNQBD hold the frame on exactly the cells off the N x N board.
void check_frame(consistency_report& r) {
  for (int32_t p = 0; p < BOARD_CELLS; ++p) {
    const int32_t x = p % stride, y = p / stride;
    const bool on = x >= 1 && x <= boardsize && y >= 1 && y <= boardsize;
    if (on != (BD[p] != OFFBOARD) || on != (MNQBD[p] != 0))
      r.fail("frame wrong at %d: BD %d MNQBD %d\n", p, BD[p], MNQBD[p]);
  }
}

int32_t chain_of[BOARD_CELLS];  // first point of the stone's chain, from BD alone
int32_t lib_mark[BOARD_CELLS];  // chain that last counted the liberty

// The chain of stones of colour c through p by flood fill from BD alone,
// marked in chain_of; its stones into chain, the count returned, its
// liberties into libs.
int32_t flood_chain(int32_t p, int32_t c, int32_t* chain, int32_t& libs) {
  int32_t stack[BOARD_CELLS];
  int32_t sp = 0, n = 0;
  stack[sp++] = p;
  chain_of[p] = p;
  libs = 0;
  while (sp) {
    const int32_t s = stack[--sp];
    chain[n++] = s;
    for_each_neighbour(s, [&](int32_t q) {
      if (BD[q] == c && !chain_of[q]) {
        chain_of[q] = p;
        stack[sp++] = q;
      } else if (BD[q] == EMPTY && lib_mark[q] != p) {
        lib_mark[q] = p;
        ++libs;
      }
    });
  }
  return n;
}

// The army tables of the chain through p against the chain itself: one id
// inside it on every stone, its stone list, end, size and liberties.
void check_army_tables(consistency_report& r, int32_t p, int32_t c, const int32_t* chain, int32_t n,
                       int32_t libs) {
  const int32_t id = ARMYAT[p];
  bool id_in_chain = false;
  for (int32_t i = 0; i < n; ++i) {
    if (chain[i] == id) id_in_chain = true;
    if (ARMYAT[chain[i]] != id)
      r.fail("ARMYAT[%s] = %d, its army is %d\n", point_name(chain[i]), ARMYAT[chain[i]], id);
  }
  if (!id_in_chain) {
    r.fail("army at %s has id %d outside the army\n", point_name(p), id);
    return;
  }
  int32_t walked = 0, last = id;
  for (int32_t s = id; s != 0 && walked <= n; s = NEXTM[s]) {
    if (s < 0 || s >= BOARD_CELLS || chain_of[s] != p || BD[s] != c) {
      r.fail("stone list of %s reaches %d\n", point_name(id), s);
      break;
    }
    ++walked;
    last = s;
  }
  if (walked != n) r.fail("stone list of %s has %d stones, the army %d\n", point_name(id), walked, n);
  if (ENDI[id] != last) r.fail("ENDI[%s] = %d, list ends at %d\n", point_name(id), ENDI[id], last);
  if (ASIZEI[id] != n) r.fail("ASIZEI[%s] = %d, counted %d\n", point_name(id), ASIZEI[id], n);
  if (ALIBSI[id] != libs) r.fail("ALIBSI[%s] = %d, counted %d\n", point_name(id), ALIBSI[id], libs);
}

// Every army rebuilt from BD alone against the tables; no army data on an
// empty point.
void check_armies(consistency_report& r) {
  std::memset(chain_of, 0, sizeof chain_of);
  std::memset(lib_mark, 0, sizeof lib_mark);
  for (int32_t p = first_point; p <= last_point; ++p) {
    const int32_t c = BD[p];
    if (c == EMPTY && (ARMYAT[p] | ASIZEI[p] | ALIBSI[p] | ENDI[p] | NEXTM[p]) != 0)
      r.fail("army data on the empty point %s: %d %d %d %d %d\n", point_name(p), ARMYAT[p], ASIZEI[p],
             ALIBSI[p], ENDI[p], NEXTM[p]);
    if ((c != BLACK && c != WHITE) || chain_of[p]) continue;
    int32_t chain[BOARD_CELLS];
    int32_t libs = 0;
    const int32_t n = flood_chain(p, c, chain, libs);
    check_army_tables(r, p, c, chain, n, libs);
  }
}

// The hash of the stones on the board, and the trial stacks within range.
void check_hash_and_stacks(consistency_report& r) {
  int32_t fresh = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) fresh ^= stone_key(BD[p], p);
  if (fresh != hashcode) r.fail("hashcode %d, stones hash to %d\n", hashcode, fresh);
  if (absdepth < 0 || absdepth > MAX_ABSDEPTH || capture_top < 0 || capture_top > CAPTURE_STACK_SIZE)
    r.fail("stacks out of range: absdepth %d capture_top %d\n", absdepth, capture_top);
}

}  // namespace

bool check_board_consistency(std::string* why) {
  consistency_report r;
  check_frame(r);
  check_armies(r);
  check_hash_and_stacks(r);
  if (why) *why = r.text;
  return r.text.empty();
}

// ---- Editing the position ------------------------------------------------------

namespace {
void check_edit(const char* what, int32_t point) {
#if ENGINE_EXPENSIVE_CHECKS
  check_after(what, point);
#else
  (void)what;
  (void)point;
#endif
}
}  // namespace

void edit_place_stone(int32_t colour, int32_t point) {
  update_influence(colour, point, 1);
  BD[point] = static_cast<uint8_t>(colour);
  rebuild_armies();
  check_edit("edit_place_stone", point);
}

void edit_remove_stone(int32_t point) {
  update_influence(BD[point], point, -1);
  BD[point] = EMPTY;
  rebuild_armies();
  check_edit("edit_remove_stone", point);
}

void edit_set_board(const uint8_t (&cells)[BOARD_CELLS]) {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] == OFFBOARD || cells[p] == BD[p]) continue;
    if (BD[p] == BLACK || BD[p] == WHITE) update_influence(BD[p], p, -1);
    if (cells[p] == BLACK || cells[p] == WHITE) update_influence(cells[p], p, 1);
    BD[p] = cells[p];
  }
  rebuild_armies();
  check_edit("edit_set_board", 0);
}

void edit_swap_colours() {
  int32_t h = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) {
      BD[p] = static_cast<uint8_t>(3 - BD[p]);
      h ^= stone_key(BD[p], p);
    }
  // The move stack follows the board: a reader that rebuilds the position
  // by replaying it (the life-and-death zones) must get the swapped one.
  for (int32_t i = 1; i <= absdepth && i <= MAX_ABSDEPTH; ++i) {
    if (move_colour_stack[i] == BLACK || move_colour_stack[i] == WHITE) move_colour_stack[i] = 3 - move_colour_stack[i];
    if (move_stack[i].colour == BLACK || move_stack[i].colour == WHITE) move_stack[i].colour = 3 - move_stack[i].colour;
  }
  std::swap(prisoners[BLACK], prisoners[WHITE]);
  rebuild_influence();
  hashcode = h;
  check_edit("edit_swap_colours", 0);
}

void edit_clear_board() {
  hashcode = 0;
  absdepth = 0;
  capture_top = 0;
  clear_army_arrays();
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] != OFFBOARD) BD[p] = EMPTY;
  check_edit("edit_clear_board", 0);
}

void edit_reset_frame() {
  std::memset(BD, OFFBOARD, sizeof BD);
  for (int32_t y = 1; y <= boardsize; ++y)
    for (int32_t x = 1; x <= boardsize; ++x) BD[y * stride + x] = EMPTY;
}

void edit_show_stone_at(int32_t from, int32_t to) {
  const uint8_t colour = BD[from];
  BD[from] = EMPTY;
  BD[to] = colour;
}
