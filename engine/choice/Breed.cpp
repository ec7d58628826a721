// Breeder patterns.
#include "Breed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Armies.h"
#include "Misc.h"
#include "Play.h"
#include "evalboards.h"
#include "options.h"
#include "sinks.h"
#include "platform/core/replace_file.h"

// Stores small board patterns as byte strings, finds where they match the current position under
// eight symmetries and both colourings, and learns them from games fed to it. Each pattern has a
// cell string to match and a statistics string of where moves were played and how soon, from which
// matches turn into suggestion values on BPPGH. Lookup goes through a signature of a point's eight
// neighbours, so the store must stay sorted by signature with breeder_first_index rebuilt after
// every change. Feeding replays a game, matches the position before each move, adds statistics to
// matches that cover the move, and breeds new patterns when the store is empty. The stages pass
// their results through globals, so the order of calls matters.
breeder_pattern breedpats[BREEDER_PATTERNS];
int32_t current_number_of_breeder_patterns = 0;
uint16_t breeder_signature[BOARD_CELLS];
// Indexed by a 16-bit signature: the lowest store index with that signature, or -1 once
// sort_breeder_store has run and found none.
int32_t breeder_first_index[65536];
int32_t BDBM[BOARD_CELLS];
int32_t BDWM[BOARD_CELLS];
// Set by each breeder_pattern_hit call to the latest liberty_change_move among the stone and empty
// cells checked; -1 if there were none. The next call overwrites it.
int32_t highest_movenumber_in_pattern = -1;
int32_t breeder_move_offset = BREEDER_NO_OFFSET;
int32_t breeder_feeding = 0;
int32_t breeder_trace = 0;
int32_t breeder_suggestions_on = 1;
int32_t PHBN = -1;
uint8_t breeder_shown_snapshot[BOARD_CELLS];
char breeder_labels[BOARD_CELLS];
// Cells covered by each match anchored at the fed point in the current position. repeats_a_match
// compares new regions with them, so the count has to go back to 0 before each fed move.
uint8_t breeder_snapshots[BREEDER_SNAPSHOTS][BOARD_CELLS];
int32_t breeder_snapshot_count = 0;
// The move being fed and its colour, then whether and at what pattern offset the last match
// covered it. The first two are set by feed_breeder_game, the others by breeder_pattern_hit while
// feeding.
int32_t breeder_fed_point = 0;
int32_t breeder_fed_colour = 0;
int32_t breeder_fed_in_pattern = 0;
int32_t breeder_fed_offset = BREEDER_NO_OFFSET;
int32_t breeder_game_number = 0;

namespace {
constexpr int32_t kMaxOffset = 18;  // |dx|, |dy| within a 19x19 board

int32_t u16(const uint8_t* b) { return b[0] | b[1] << 8; }
// Low byte first, the order u16 reads. For a packed offset this puts dx in the first byte and dy
// in the second.
void put16(uint8_t* b, int32_t v) {
  b[0] = static_cast<uint8_t>(v & 0xFF);
  b[1] = static_cast<uint8_t>(v >> 8 & 0xFF);
}
// Reads the two bytes after the leading 'N', so it holds only for strings that start with that
// cell; adding and loading both refuse others.
int32_t pattern_signature(int32_t i) { return u16(breedpats[i].cells + 1); }
bool in_cells(int32_t p) { return p >= 0 && p < BOARD_CELLS; }
// The range test comes first because it guards the read of BD.
bool on_board(int32_t p) { return in_cells(p) && p >= first_point && p <= last_point && BD[p] != OFFBOARD; }

// Takes the two stored bytes with their bias of 100 still on, so 82 to 118 pass.
bool offset_fits(int32_t a, int32_t b) {
  return a >= 100 - kMaxOffset && a <= 100 + kMaxOffset && b >= 100 - kMaxOffset && b <= 100 + kMaxOffset;
}
// strchr also finds the terminating zero of the list, so a zero byte has to be ruled out
// separately.
bool known_code(uint8_t c) { return std::strchr("NBWE12345FSTfX", c) && c != 0; }
int32_t last_match_stamp = 0;  // the stamp of the last match's cells
std::string breeder_game_name;  // the game being fed, for the trace

// Length of a cell string up to and with its 'X', 0 when it has none.
int32_t cells_length(const uint8_t* s) {
  // Steps by whole cells because a data byte may equal 'X' too: an offset of -12 is stored as 88,
  // which is the code of 'X'.
  for (int32_t i = 0; i < BREEDER_STRING; i += 3)
    if (s[i] == 'X') return i + 1;
  return 0;
}
int32_t stats_length(const uint8_t* s) {
  // Statistics take 7 bytes each: role, packed offset, count and sum of scores, the last three 16
  // bits wide. Stepping by 7 keeps a data byte equal to 'X' from ending the string early.
  for (int32_t i = 0; i < BREEDER_STRING; i += 7)
    if (s[i] == 'X') return i + 1;
  return 0;
}

// Turns an average breeder_move_score into a weight: the sooner the move followed the last change
// in the pattern, the higher. Played one move later the score is 10 and the weight 100; two moves
// later 16 and 40; from an average of 40 on nothing is left.
int32_t weight_of(int32_t average) {
  if (average <= 10) return 100;
  if (average < 12) return 90;
  if (average < 15) return 70;
  if (average < 20) return 40;
  if (average < 25) return 20;
  if (average < 30) return 10;
  if (average < 40) return 5;
  return 0;
}

// The suggestions of a match: colour 1's role's statistics, each at its
// target, scaled down when the target's neighbours lie outside the match.
void suggest(int32_t anchor, int32_t symmetry, int32_t pattern, int32_t colour_swap, int32_t stamp) {
  // Under a colour swap the pattern's 'W' cells stand for BLACK stones, so either way the
  // statistics used are those of BLACK's moves.
  const uint8_t key = colour_swap ? 'W' : 'B';
  const uint8_t* s = breedpats[pattern].stats;
  const int32_t n = stats_length(s);
  int32_t total = 0;
  for (int32_t i = 0; i + 7 <= n; i += 7)
    if (s[i] == key) total += u16(s + i + 3);
  // No plays for this role means nothing to suggest, and total is a divisor below.
  if (total <= 0) return;
  for (int32_t i = 0; i + 7 <= n; i += 7) {
    const int32_t count = u16(s + i + 3);
    if (s[i] != key || count <= 0) continue;
    const int32_t target = transform_offset(anchor, u16(s + i + 1), symmetry);
    if (!on_board(target)) continue;
    const int32_t average = u16(s + i + 5) / count;
    // Weight times the move's share of the role's plays in percent. With an average of 12 and 3 of
    // 4 plays, 70 * 75 / 100 gives 52. Neither factor exceeds 100, so the result fits a byte.
    int32_t value = static_cast<uint8_t>(weight_of(average) * (count * 100 / total) / 100);
    int32_t stamped = 0, unstamped = 0;
    for (int32_t k = 0; k < 8; ++k) {
      const int32_t q = target + nb_offsets[k];
      if (!on_board(q)) continue;
      // The stamp marks the cells of this match only, so this counts how many on-board neighbours
      // the pattern has vouched for.
      if (army_stamp_board[q] == stamp) ++stamped; else ++unstamped;
    }
    // A value of 52 with 6 of 8 neighbours inside the match drops to 39. The test also keeps the
    // divisor above zero.
    if (unstamped > 0) value = value * stamped / (stamped + unstamped);
    // Matches overlap, and the strongest suggestion for a point stands whatever order they come
    // in.
    if (value > BPPGH[target]) BPPGH[target] = static_cast<uint8_t>(value);
  }
}

// The average score of each statistic at its target, by role.
void fill_average_boards(int32_t anchor, int32_t symmetry, int32_t pattern) {
  std::memset(BDBM, 0, sizeof BDBM);
  std::memset(BDWM, 0, sizeof BDWM);
  const uint8_t* s = breedpats[pattern].stats;
  const int32_t n = stats_length(s);
  for (int32_t i = 0; i + 7 <= n; i += 7) {
    const int32_t count = u16(s + i + 3);
    const int32_t target = transform_offset(anchor, u16(s + i + 1), symmetry);
    // The count is tested before it divides, and the target before it indexes the boards.
    if (count <= 0 || !in_cells(target)) continue;
    (s[i] == 'B' ? BDBM : BDWM)[target] = u16(s + i + 5) / count;
  }
}

// A hit shown cell by cell: the trace lines, the cell codes as point labels
// and the average boards.
void trace_match(int32_t anchor, int32_t symmetry, int32_t pattern, int32_t colour_swap, int32_t highest) {
  debug_printf("breeder_pattern_hit(i,rot,pat,colswap);(%d,%d,%d,%d)\n", anchor, symmetry, pattern, colour_swap);
  if (breeder_feeding) {
    debug_printf("from game %s move %d\n", breeder_game_name.c_str(), movenumber);
    debug_printf("movenumber(%d) - highest_movenumber_in_pattern(%d) = %d\n", movenumber, highest,
                 movenumber - highest);
  }
  debug_printf("Pat %d at %s rot %d coltrans %d ->\n", pattern, point_name(anchor), symmetry, colour_swap);
  std::memset(breeder_labels, 0, sizeof breeder_labels);
  const uint8_t* s = breedpats[pattern].cells;
  for (int32_t i = 0; i + 3 <= BREEDER_STRING && s[i] != 'X'; i += 3) {
    if (s[i] == 'N') {
      debug_printf("N = %u at %s\n", static_cast<unsigned>(u16(s + i + 1)), point_name(anchor));
      continue;
    }
    const int32_t p = transform_offset(anchor, u16(s + i + 1), symmetry);
    if (!in_cells(p)) continue;
    if (s[i] == 'B' || s[i] == 'W' || s[i] == 'E') debug_printf("%c at %s\n", s[i], point_name(p));
    // Several cells may name one point, and the last one stays as its label: a stone ends up
    // showing its liberty digit, or its line code if it has one.
    breeder_labels[p] = static_cast<char>(s[i]);
  }
  fill_average_boards(anchor, symmetry, pattern);
  debug_printf("Match = %d\n", 1);
}
}  // namespace

// The bias of 100 keeps both bytes positive. An offset of (2, -1) becomes bytes 102 and 99,
// together 25446.
int32_t pack_offset(int32_t dx, int32_t dy) { return (dx + 100) | (dy + 100) << 8; }

// Unpacks the offset and applies one of eight symmetries: bit 0 negates the column step, bit 1 the
// row step, and without bit 2 dx and dy change places. Symmetry 4 leaves the offset as stored, so
// (2, -1) gives anchor + 2 - stride, while symmetry 0 gives anchor - 1 + 2 * stride. The result
// may lie off the board or outside the arrays, so callers check it before use.
int32_t transform_offset(int32_t anchor, int32_t packed, int32_t symmetry) {
  const int32_t dx = (packed & 0xFF) - 100, dy = (packed >> 8 & 0xFF) - 100;
  int32_t c = 0, r = 0;
  switch (symmetry & 7) {
    case 0: c = dy; r = dx; break;
    case 1: c = -dy; r = dx; break;
    case 2: c = dy; r = -dx; break;
    case 3: c = -dy; r = -dx; break;
    case 4: c = dx; r = dy; break;
    case 5: c = -dx; r = dy; break;
    case 6: c = dx; r = -dy; break;
    default: c = -dx; r = -dy; break;
  }
  return anchor + c + r * stride;
}

// Gives each board point a number that stays the same under rotation, reflection and colour swap,
// since it sums over the neighbours and takes the difference of stone counts without its sign. One
// lookup thus serves all 16 orientations. Different surroundings can share a number, so it only
// preselects patterns. It has to be run again whenever the position changes.
void neighbour_signature() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] == OFFBOARD) {
      breeder_signature[p] = 0;
      continue;
    }
    int32_t sum = 0, b = 0, w = 0;
    for (int32_t k = 0; k < 8; ++k) {
      const int32_t q = p + nb_offsets[k];
      if (!on_board(q)) continue;
      if (BD[q] == BLACK || BD[q] == WHITE) {
        // A black neighbour with 3 liberties adds 53 and a white one with 5 or more adds 85; with
        // one of each the count difference is 0 and the sum 138.
        sum += 5 + 16 * std::min(libs_at(q), 5);
        (BD[q] == BLACK ? b : w) += 1;
      }
      switch (MNQBD[q]) {
        case 2: sum += 135; break;
        case 3: sum += 999; break;
        case 4: sum += 356; break;
        default: break;
      }
    }
    // Eight neighbours add at most 8 * (85 + 999) + 8 = 8680, well inside 16 bits.
    breeder_signature[p] = static_cast<uint16_t>(sum + std::abs(b - w));
  }
}

// Checks the cell string in order and returns 1 for a match, 0 for a failure in this orientation,
// and -1 when the anchor itself fails, which no other symmetry can mend because the anchor stays
// in place. Cells are stamped as they are checked, so after a match army_stamp_board holds its
// shape under last_match_stamp. Results in the globals are good until the next call.
int32_t breeder_pattern_hit(int32_t anchor, int32_t symmetry, int32_t pattern, int32_t colour_swap) {
  highest_movenumber_in_pattern = -1;
  if (pattern < 0 || pattern >= current_number_of_breeder_patterns || !on_board(anchor)) return 0;
  const int32_t b_colour = colour_swap ? WHITE : BLACK, w_colour = 3 - b_colour;
  const uint8_t* s = breedpats[pattern].cells;
  // A fresh stamp for each attempt makes the marks of earlier attempts void without clearing the
  // board.
  const int32_t stamp = next_army_stamp();
  breeder_fed_in_pattern = 0;
  last_match_stamp = stamp;
  for (int32_t i = 0; i + 3 <= BREEDER_STRING; i += 3) {
    const uint8_t code = s[i];
    if (code == 'X') {
      // Runs only at the end marker, when every cell has been stamped; suggest counts those stamps
      // around each target.
      if (breeder_suggestions_on) suggest(anchor, symmetry, pattern, colour_swap, stamp);
      return 1;
    }
    const int32_t packed = u16(s + i + 1);
    if (code == 'N') {
      // The signature does not depend on the symmetry, so a mismatch rules out all eight.
      if (breeder_signature[anchor] != packed) return -1;
      continue;
    }
    const int32_t p = transform_offset(anchor, packed, symmetry);
    // Must come before the stamp, since the offset may point outside the arrays.
    if (!in_cells(p)) return 0;
    army_stamp_board[p] = stamp;
    bool holds = true;
    switch (code) {
      case 'B': holds = BD[p] == b_colour; break;
      case 'W': holds = BD[p] == w_colour; break;
      case 'E': holds = BD[p] == EMPTY; break;
      case '1': case '2': case '3': case '4': holds = libs_at(p) == code - '0'; break;
      case '5': holds = libs_at(p) >= 5; break;
      case 'F': holds = MNQBD[p] == 1; break;
      case 'S': holds = MNQBD[p] == 2; break;
      case 'T': holds = MNQBD[p] == 3; break;
      case 'f': holds = MNQBD[p] >= 4; break;
      default: debug_printf("the %dth char of [%s] not known\n", i, "cells"); break;
    }
    if (!holds) return p == anchor ? -1 : 0;
    if ((code == 'B' || code == 'W' || code == 'E') && liberty_change_move[p] > highest_movenumber_in_pattern)
      highest_movenumber_in_pattern = liberty_change_move[p];
    // Keeps the offset as the pattern stores it, before any symmetry, so plays seen in different
    // orientations add to the same statistic.
    if (breeder_feeding && code == 'E' && p == breeder_fed_point) {
      breeder_fed_in_pattern = 1;
      breeder_fed_offset = packed;
    }
  }
  return 0;  // no end marker: no match
}

// Matches all patterns at every empty point and fills BPPGH through suggest, BREED and NHH. While
// feeding it also records snapshots of matches at the fed point, adds statistics for matches that
// cover the move, and counts food. It must see the position before the fed move is played, because
// the move's point has to be empty to match an 'E' cell.
void find_breeder_hits() {
  std::memset(BPPGH, 0, sizeof BPPGH);
  std::memset(BREED, 0, sizeof BREED);
  std::memset(NHH, 0, sizeof NHH);
  // Signatures have to fit the current position before they are used to look patterns up.
  neighbour_signature();
  const int32_t n = current_number_of_breeder_patterns;
  for (int32_t d = first_point; d <= last_point; ++d) {
    if (BD[d] != EMPTY) continue;
    const int32_t sig = breeder_signature[d];
    // The store is sorted, so patterns with one signature lie side by side and the run ends at the
    // first different one. A first index of -1 skips the loop.
    for (int32_t i = breeder_first_index[sig]; i >= 0 && i < n && pattern_signature(i) == sig; ++i)
      for (int32_t j = 0; j < 2; ++j)
        for (int32_t k = 0; k < 8; ++k) {
          const int32_t r = breeder_pattern_hit(d, k, i, j);
          // Leaves the symmetries only; the other colouring is still tried.
          if (r == -1) break;
          if (r != 1) continue;
          const bool fed_inside = breeder_feeding && breeder_fed_in_pattern;
          const int32_t fed_offset = breeder_fed_offset, highest = highest_movenumber_in_pattern;
          if (breeder_feeding && d == breeder_fed_point && breeder_snapshot_count < BREEDER_SNAPSHOTS) {
            uint8_t* snap = breeder_snapshots[breeder_snapshot_count++];
            for (int32_t q = 0; q < BOARD_CELLS; ++q) snap[q] = army_stamp_board[q] == last_match_stamp;
          }
          // Compared before the next step may move cursor_point to the fed point.
          const bool traced = (breeder_trace && d == cursor_point) ||
                              (stat_diagnosis_switch && i == diagnosing_stat_generation_patnum && fed_inside);
          if (fed_inside) cursor_point = breeder_fed_point;
          if (traced) trace_match(d, k, i, j, highest);
          // Stored plus one so that 0 means no hit; with several matches the last pattern tried
          // stays.
          BREED[d] = i + 1;
          // Counts matches rather than patterns: a symmetric pattern that fits in several
          // orientations counts once for each. The count stops at 255 rather than wrapping to 0.
          if (NHH[d] < 255) ++NHH[d];
          breeder_record& info = breedpats[i].info;
          if (fed_inside) {
            if (highest <= 0) alert("hitcode = 1 but highest_movenumber_in_pattern <= 0!");
            // Turns the colour played into the pattern's role: in a swapped match a white move
            // counts as 'B'.
            const int32_t b_colour = j ? WHITE : BLACK;
            add_breeder_stat(i, breeder_fed_colour == b_colour ? 'B' : 'W', fed_offset,
                             breeder_move_score(movenumber - highest));
          }
          bool known = false;
          // Food goes up once for each new hit point, so repeated matches at one point, in other
          // orientations or later in the game, add nothing. Once the list of points is full it
          // stops growing.
          for (int32_t h = 0; h < info.hit_count; ++h) known = known || info.hit_points[h] == d;
          if (breeder_feeding && !known && info.hit_count < BREEDER_HIT_POINTS) {
            info.hit_points[info.hit_count++] = d;
            ++info.food;
          }
        }
  }
  // A trace request serves a single pass.
  breeder_trace = 0;
}

// Adds one play to the statistic with this role and offset, or appends a new one. Returns 1 when
// recorded and 0 for a bad index or a full string. Count and sum both stop at 65535.
int32_t add_breeder_stat(int32_t pattern, int32_t role, int32_t packed, int32_t score) {
  if (pattern < 0 || pattern >= current_number_of_breeder_patterns) return 0;
  uint8_t* s = breedpats[pattern].stats;
  const int32_t n = stats_length(s);
  for (int32_t i = 0; i + 7 <= n; i += 7)
    if (s[i] == role && u16(s + i + 1) == packed) {
      put16(s + i + 3, std::min(u16(s + i + 3) + 1, 0xFFFF));
      put16(s + i + 5, std::min(u16(s + i + 5) + score, 0xFFFF));
      return 1;
    }
  // The length includes the end marker, so the new entry goes over the old 'X' and a new one
  // follows it. With one entry the length is 8, the second entry starts at byte 7 and the marker
  // moves to byte 14.
  const int32_t at = n > 0 ? n - 1 : 0;
  if (at + 7 + 1 > BREEDER_STRING) return 0;
  s[at] = static_cast<uint8_t>(role);
  put16(s + at + 1, packed);
  put16(s + at + 3, 1);
  put16(s + at + 5, score);
  s[at + 7] = 'X';
  return 1;
}

void reset_breeder_thresholds() { breeder_move_offset = BREEDER_NO_OFFSET; }

// Grows with the natural logarithm of the moves since the last change: 1 gives 10, 2 gives 16, 3
// gives 20 and 21 gives 40. Anything below 1 counts as 1, which keeps the logarithm from going
// negative or undefined.
int32_t breeder_move_score(int32_t moves_since) {
  if (moves_since < 1) moves_since = 1;
  return 10 + static_cast<int32_t>(10.0 * std::log(static_cast<double>(moves_since)));
}

// Selection sort by signature, then a rebuild of the index. Whole patterns change places, so a
// pattern number held across this call may afterwards mean another pattern.
void sort_breeder_store() {
  const int32_t n = current_number_of_breeder_patterns;
  for (int32_t i = 0; i < n; ++i) {
    int32_t smallest = i;
    for (int32_t j = i + 1; j < n; ++j)
      if (pattern_signature(j) < pattern_signature(smallest)) smallest = j;
    if (smallest != i) std::swap(breedpats[i], breedpats[smallest]);
  }
  for (int32_t& f : breeder_first_index) f = -1;
  // Going from the end down leaves the lowest index of each signature in place.
  for (int32_t i = n - 1; i >= 0; --i) breeder_first_index[pattern_signature(i)] = i;
}

// Returns an empty string on success, else the reason for refusing. The end markers are checked
// here because the later walks over both strings rely on them. The sort may move the new pattern
// away from the end.
std::string add_breeder_pattern(const breeder_pattern& pattern) {
  if (current_number_of_breeder_patterns >= BREEDER_PATTERNS) return "the store holds 2 patterns";
  if (pattern.cells[0] != 'N' || !cells_length(pattern.cells)) return "the cell string does not fit 650 bytes";
  if (!stats_length(pattern.stats)) return "the statistics do not fit 650 bytes";
  if (pattern.info.hit_count < 0 || pattern.info.hit_count > BREEDER_HIT_POINTS) return "more than 20 hit points";
  breedpats[current_number_of_breeder_patterns++] = pattern;
  sort_breeder_store();
  return "";
}

// Each pattern becomes a 17-character header, the cell string, a newline, the statistics and a
// newline. The strings are raw bytes and may hold newlines themselves (a count of 10 is one), so a
// reader has to go by units and end markers, not by lines. Hit points are not written.
std::string breedpats_bytes() {
  std::string out;
  for (int32_t i = 0; i < current_number_of_breeder_patterns; ++i) {
    const breeder_pattern& p = breedpats[i];
    char head[32];
    // The remainders keep the fields at the fixed widths the reader expects; game 12345 is written
    // as 2345.
    std::snprintf(head, sizeof head, "%7d:%4d:%3d:", p.info.food % 10000000, p.info.game_number % 10000,
                  p.info.move_number % 1000);
    out += head;
    const int32_t sl = cells_length(p.cells);
    out.append(reinterpret_cast<const char*>(p.cells), static_cast<size_t>(sl));
    out += '\n';
    const int32_t tl = stats_length(p.stats);
    for (int32_t j = 0; j + 7 <= tl; j += 7)
      if (p.stats[j] != 'B' && p.stats[j] != 'W') alert("error xref 121009-B");
    out.append(reinterpret_cast<const char*>(p.stats), static_cast<size_t>(tl));
    out += '\n';
  }
  return out;
}

// Parses the whole input into a separate buffer and replaces the store only when all of it is
// good, so a refusal leaves the current patterns untouched. Returns the reason, or an empty string
// on success. Empty input is valid and empties the store.
std::string read_breedpats(const std::string& bytes) {
  static breeder_pattern loaded[BREEDER_PATTERNS];
  int32_t count = 0;
  size_t at = 0;
  // Reads one right-aligned number whose width includes the closing ':', and moves on only if it
  // is well formed. At most 7 digits are read, so the value cannot overflow.
  auto header = [&](size_t width, int32_t* value) -> std::string {
    if (bytes.size() < at + width) return "a header ends early";
    const char* h = bytes.data() + at;
    if (h[width - 1] != ':') return "a header lacks its ':'";
    size_t i = 0;
    while (i < width - 1 && h[i] == ' ') ++i;
    if (i == width - 1) return "a header holds no number";
    int32_t v = 0;
    for (; i < width - 1; ++i) {
      if (h[i] < '0' || h[i] > '9') return "a header holds a non-digit";
      v = v * 10 + (h[i] - '0');
    }
    *value = v;
    at += width;
    return "";
  };
  while (at < bytes.size()) {
    // Tested before the next slot of the buffer is touched.
    if (count == BREEDER_PATTERNS) return "more than 2 patterns";
    breeder_pattern& p = loaded[count];
    std::memset(&p, 0, sizeof p);
    std::string why;
    if (!(why = header(8, &p.info.food)).empty() || !(why = header(5, &p.info.game_number)).empty() ||
        !(why = header(4, &p.info.move_number)).empty())
      return why;
    for (int32_t n = 0;; n += 3) {
      if (at >= bytes.size()) return "a cell string ends early";
      const uint8_t code = static_cast<uint8_t>(bytes[at]);
      // A cell needs its 3 bytes and room for the 'X' after it, while the marker itself needs just
      // one byte.
      if (n + 1 > BREEDER_STRING || (code != 'X' && n + 3 + 1 > BREEDER_STRING))
        return "a cell string beyond 650 bytes";
      if (!known_code(code)) return "an unknown cell code";
      // Enforces 'N' at the start and nowhere else, which also refuses a string that is only 'X'.
      if ((n == 0) != (code == 'N')) return "the 'N' cell is not first";
      p.cells[n] = code;
      ++at;
      if (code == 'X') break;
      if (at + 2 > bytes.size()) return "a cell ends early";
      p.cells[n + 1] = static_cast<uint8_t>(bytes[at]);
      p.cells[n + 2] = static_cast<uint8_t>(bytes[at + 1]);
      at += 2;
      // The two bytes of the 'N' cell are a signature rather than an offset, so the range does not
      // apply to them.
      if (code != 'N' && !offset_fits(p.cells[n + 1], p.cells[n + 2])) return "a cell offset off any board";
    }
    if (at >= bytes.size()) return "no separator after a cell string";
    // The separator is skipped without looking at its value.
    ++at;
    for (int32_t n = 0;; n += 7) {
      if (at >= bytes.size()) return "statistics end early";
      const uint8_t role = static_cast<uint8_t>(bytes[at]);
      if (n + 1 > BREEDER_STRING || (role != 'X' && n + 7 + 1 > BREEDER_STRING))
        return "statistics beyond 650 bytes";
      p.stats[n] = role;
      ++at;
      if (role == 'X') break;
      if (role != 'B' && role != 'W') return "a statistic of no role";
      if (at + 6 > bytes.size()) return "a statistic ends early";
      std::memcpy(p.stats + n + 1, bytes.data() + at, 6);
      at += 6;
      if (!offset_fits(p.stats[n + 1], p.stats[n + 2])) return "a statistic offset off any board";
    }
    if (at >= bytes.size()) return "no separator after the statistics";
    ++at;
    ++count;
  }
  std::memcpy(breedpats, loaded, sizeof(breeder_pattern) * static_cast<size_t>(count));
  current_number_of_breeder_patterns = count;
  sort_breeder_store();
  return "";
}

// Returns 1 when the store was replaced. A missing file gives 0 without an alert, a refused one
// gives 0 with the reason shown; both keep the patterns in memory.
int32_t load_breedpats() {
  debug_printf("Loading breedpats from disc...\n");
  std::ifstream in("breed.dat", std::ios::binary);
  if (!in) return 0;
  // Two patterns of two full strings and their headers at most.
  constexpr std::streamoff kLargest = BREEDER_PATTERNS * (17 + 2 * (BREEDER_STRING + 1));
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // A failed tellg gives -1 and is refused here too, before anything is read into memory.
  if (size < 0 || size > kLargest) {
    alert("breed.dat refused: more than 2 patterns");
    return 0;
  }
  in.seekg(0);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string why = read_breedpats(s.str());
  if (!why.empty()) {
    alert(("breed.dat refused: " + why).c_str());
    return 0;
  }
  for (int32_t i = 0; i < current_number_of_breeder_patterns; ++i)
    debug_printf("food_info[%d].food = %d\n", i, breedpats[i].info.food);
  debug_printf("current_number_of_breeder_patterns=%d\n", current_number_of_breeder_patterns);
  return 1;
}

int32_t save_breedpats() {
  debug_printf("saving breedpats to disc...\n");
  // Written beside the old store and renamed over it: a failed write keeps
  // the old store whole.
  std::string why;
  if (platform::WriteFileReplacing("breed.dat", breedpats_bytes(), &why)) return 1;
  alert(why.c_str());
  return 0;
}

// ---- Learning -------------------------------------------------------------

namespace {
using region = bool[BOARD_CELLS];

int32_t stones_in(const region& r) {
  int32_t n = 0;
  for (int32_t p = first_point; p <= last_point; ++p) n += r[p] && (BD[p] == BLACK || BD[p] == WHITE);
  return n;
}

// Every board point next to the region (diagonals too) joins it.
void add_band(region& r) {
  // New points are gathered apart from the region; joined at once, they would spread further in
  // the same pass and the band would be wider than one point.
  region band = {};
  for (int32_t p = first_point; p <= last_point; ++p)
    if (r[p])
      for (int32_t k = 0; k < 8; ++k) {
        const int32_t q = p + nb_offsets[k];
        if (on_board(q) && !r[q]) band[q] = true;
      }
  for (int32_t p = first_point; p <= last_point; ++p) r[p] = r[p] || band[p];
}

// The points just beyond the region's edge in one direction join it.
void grow(region& r, int32_t step) {
  // Kept apart for the same reason as in add_band: a point added on the way would carry the growth
  // on to the board's edge.
  region next = {};
  for (int32_t p = first_point; p <= last_point; ++p)
    if (r[p] && on_board(p + step) && !r[p + step]) next[p + step] = true;
  for (int32_t p = first_point; p <= last_point; ++p) r[p] = r[p] || next[p];
}

char line_code(int32_t p) {
  switch (MNQBD[p]) {
    case 1: return 'F';
    case 2: return 'S';
    case 3: return 'T';
    default: return 'f';
  }
}

// The pattern of a region around the anchor: 'N', stone cells (each with
// its liberty cell) before empty ones, a line cell for a cell in the
// anchor's row or column, 'X'. Empty result on success, else why not.
std::string pattern_of(const region& r, int32_t anchor, breeder_pattern* out, int32_t* cells) {
  std::memset(out, 0, sizeof *out);
  int32_t n = 0;
  bool full = false;
  // Appends a cell while it leaves a byte for the end marker. Once one does not fit, full is set
  // and the whole pattern is refused at the end rather than cut short.
  auto cell = [&](uint8_t code, int32_t packed) {
    if (n + 3 + 1 > BREEDER_STRING) {
      full = true;
      return;
    }
    out->cells[n] = code;
    put16(out->cells + n + 1, packed);
    n += 3;
  };
  // Relies on neighbour_signature having been run for this position.
  cell('N', breeder_signature[anchor]);
  const int32_t ax = anchor % stride, ay = anchor / stride;
  // Two passes put all stones ahead of the empty points, so a match attempt meets the stone
  // conditions first.
  for (const bool stones : {true, false})
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!r[p] || (BD[p] == BLACK || BD[p] == WHITE) != stones || (!stones && BD[p] != EMPTY)) continue;
      const int32_t dx = p % stride - ax, dy = p / stride - ay, packed = pack_offset(dx, dy);
      if (stones) {
        cell(BD[p] == BLACK ? 'B' : 'W', packed);
        cell(static_cast<uint8_t>('0' + std::min(libs_at(p), 5)), packed);
      } else {
        cell('E', packed);
      }
      // Applies to stones and empty points alike, the anchor included, where both differences are
      // 0.
      if (dx == 0 || dy == 0) cell(static_cast<uint8_t>(line_code(p)), packed);
    }
  if (full) return "the cell string does not fit 650 bytes";
  out->cells[n] = 'X';
  *cells = n / 3;
  out->stats[0] = 'X';
  out->info.game_number = breeder_game_number;
  out->info.move_number = movenumber;
  out->info.food = 1;
  out->info.hit_count = 1;
  // The anchor is entered as a hit point already counted in food, so a later match at the same
  // point does not count it again.
  out->info.hit_points[0] = anchor;
  return "";
}

// True when the region covers exactly the points of a match found at the fed point, in which case
// a pattern bred from it would add nothing new. PHBN and the shown snapshot then tell which match
// it was.
bool repeats_a_match(const region& r) {
  for (int32_t s = 0; s < breeder_snapshot_count; ++s) {
    bool same = true;
    for (int32_t p = first_point; p <= last_point && same; ++p)
      same = (breeder_snapshots[s][p] != 0) == (r[p] && on_board(p));
    if (same) {
      PHBN = s;
      std::memcpy(breeder_shown_snapshot, breeder_snapshots[s], sizeof breeder_shown_snapshot);
      return true;
    }
  }
  return false;
}
}  // namespace

// Tries up to three growing regions around the fed point and returns how many patterns were added:
// the point with its neighbours, one band more, then growth towards 4 stones and another band. It
// needs the snapshots of a find_breeder_hits call on the same position, and must run before the
// move is played.
int32_t breed_new_pattern() {
  const int32_t anchor = breeder_fed_point;
  if (!on_board(anchor) || BD[anchor] != EMPTY) return 0;
  neighbour_signature();
  region r = {};
  r[anchor] = true;
  for (int32_t k = 0; k < 8; ++k)
    if (on_board(anchor + nb_offsets[k])) r[anchor + nb_offsets[k]] = true;
  int32_t added = 0, previous_cells = 0;
  for (int32_t round = 0; round < 3; ++round) {
    if (round == 1) add_band(r);
    if (round == 2) {
      const int32_t steps[4] = {-1, 1, -stride, stride};
      // At most seven one-sided steps, going left, right, then to the lower and the higher row in
      // turn, stopping as soon as 4 stones are inside.
      for (int32_t g = 0; g < 7 && stones_in(r) < 4; ++g) grow(r, steps[g % 4]);
      add_band(r);
    }
    const int32_t stones = stones_in(r);
    // A region without stones says nothing, and the wider ones are taken only with fewer than 6.
    // Skipping a round keeps its region, so the next one grows from there.
    if (stones == 0 || (round > 0 && stones >= 6)) continue;
    if (repeats_a_match(r)) continue;
    breeder_pattern pattern;
    int32_t cells = 0;
    const std::string why = pattern_of(r, anchor, &pattern, &cells);
    if (!why.empty()) {
      debug_printf("new pattern refused: %s\n", why.c_str());
      break;
    }
    // Near an edge or corner a region may gain no cells; it would repeat the pattern just added.
    if (round > 0 && cells <= previous_cells) continue;
    previous_cells = cells;
    int32_t highest = -1;
    for (int32_t p = first_point; p <= last_point; ++p)
      if (r[p]) highest = std::max(highest, liberty_change_move[p]);
    // Its first statistic: the move that taught it.
    pattern.stats[0] = breeder_fed_colour == BLACK ? 'B' : 'W';
    // The statistic goes over the lone 'X' that pattern_of left, so a new marker has to follow at
    // byte 7.
    put16(pattern.stats + 1, breeder_move_offset);
    put16(pattern.stats + 3, 1);
    put16(pattern.stats + 5, breeder_move_score(movenumber - highest));
    pattern.stats[7] = 'X';
    const std::string refused = add_breeder_pattern(pattern);
    if (!refused.empty()) {
      debug_printf("new pattern refused: %s\n", refused.c_str());
      break;
    }
    ++added;
  }
  return added;
}

// Replays the game from its start and shows each position to the matcher before the move is made.
// game_moves[0] serves as the number of moves. The switches set here change how find_breeder_hits
// behaves until the end of the call.
void feed_breeder_game(int32_t game_number, const char* name) {
  const int32_t kept_suggestions = breeder_suggestions_on;
  breeder_feeding = 1;
  liberty_stats_switch = 1;
  breeder_suggestions_on = 0;
  breeder_game_number = game_number;
  breeder_game_name = name ? name : "";
  goto_move(0);
  std::memset(liberty_change_move, 0, sizeof liberty_change_move);
  while (movenumber >= 1 && movenumber <= game_moves[0] && movenumber < GAME_RECORD_SIZE) {
    breeder_fed_point = game_moves[movenumber];
    breeder_fed_colour = game_colours[movenumber];
    if (on_board(breeder_fed_point) && BD[breeder_fed_point] == EMPTY) {
      // Snapshots belong to one position; old ones would make repeats_a_match reject regions
      // wrongly and would use up the slots.
      breeder_snapshot_count = 0;
      find_breeder_hits();
      // Comes after matching, which supplies the snapshots. Once a move has added a pattern the
      // store is no longer empty, so later moves only feed what is there.
      if (current_number_of_breeder_patterns == 0 && !stat_diagnosis_switch) breed_new_pattern();
    }
    const int32_t before = movenumber;
    step_forward();
    // Without this a step that does not advance would repeat the same move for ever.
    if (movenumber == before) break;
  }
  breeder_fed_point = 0;
  breeder_feeding = 0;
  liberty_stats_switch = 0;
  breeder_suggestions_on = kept_suggestions;
}

// Lays a pattern out around the middle of the board as labels and average boards, without matching
// it. On a board of 19 the centre is row 10, column 10.
void show_breeder_pattern(int32_t n) {
  if (n < 0 || n >= current_number_of_breeder_patterns) {
    alert("can't splat pat");
    return;
  }
  if (breedpats[n].cells[0] != 'N') {
    alert("N not 1st!?");
    return;
  }
  const int32_t centre = (boardsize / 2 + 1) * stride + boardsize / 2 + 1;
  std::memset(breeder_labels, 0, sizeof breeder_labels);
  const uint8_t* s = breedpats[n].cells;
  // Starts after the 'N' cell, whose bytes are not an offset.
  for (int32_t i = 3; i + 3 <= BREEDER_STRING && s[i] != 'X'; i += 3) {
    // Symmetry 4 shows the offsets as stored, unturned.
    const int32_t p = transform_offset(centre, u16(s + i + 1), 4);
    if (on_board(p)) breeder_labels[p] = static_cast<char>(s[i]);
  }
  fill_average_boards(centre, 4, n);
}
