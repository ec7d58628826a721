// Breeder patterns.
#include "engine/Breed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Armies.h"
#include "engine/Play.h"
#include "engine/evalboards.h"
#include "engine/options.h"
#include "engine/sinks.h"

// Only the first current_number_of_breeder_patterns entries count. sort_breeder_store keeps them
// in ascending signature order, so a pattern's index can change whenever one is added.
breeder_pattern breedpats[BREEDER_PATTERNS];
int32_t current_number_of_breeder_patterns = 0;
uint16_t breeder_signature[BOARD_CELLS];
// Index of the first pattern with a given 16-bit signature, -1 for none. sort_breeder_store
// rebuilds it, and must run after any change to the store.
int32_t breeder_first_index[65536];
int32_t BDBM[BOARD_CELLS];
int32_t BDWM[BOARD_CELLS];
// Highest liberty_change_move among the 'B', 'W' and 'E' cells that held in the latest
// breeder_pattern_hit call. It stays -1 if no such cell held.
int32_t highest_movenumber_in_pattern = -1;
int32_t breeder_move_offset = BREEDER_NO_OFFSET;
int32_t breeder_feeding = 0;
int32_t breeder_trace = 0;
int32_t breeder_suggestions_on = 1;
uint8_t stat_diagnosis_switch = 0;

namespace {
constexpr int32_t kMaxOffset = 18;  // |dx|, |dy| within a 19x19 board

// Low byte first, whatever the machine's byte order, so breed.dat reads the same everywhere.
int32_t u16(const uint8_t* b) { return b[0] | b[1] << 8; }
void put16(uint8_t* b, int32_t v) {
  b[0] = static_cast<uint8_t>(v & 0xFF);
  b[1] = static_cast<uint8_t>(v >> 8 & 0xFF);
}
// Relies on cell 0 being the 'N' cell, whose two bytes hold the signature instead of an offset.
int32_t pattern_signature(int32_t i) { return u16(breedpats[i].cells + 1); }
bool in_cells(int32_t p) { return p >= 0 && p < BOARD_CELLS; }
bool on_board(int32_t p) { return in_cells(p) && p >= first_point && p <= last_point && BD[p] != OFFBOARD; }

// Both offset bytes carry a bias of 100, so the accepted range is 82 to 118.
bool offset_fits(int32_t a, int32_t b) {
  return a >= 100 - kMaxOffset && a <= 100 + kMaxOffset && b >= 100 - kMaxOffset && b <= 100 + kMaxOffset;
}
// strchr also finds the string's closing zero, so a zero byte has to be refused separately.
bool known_code(uint8_t c) { return std::strchr("NBWE12345FSTfX", c) && c != 0; }

// Length of a cell string up to and with its 'X', 0 when it has none.
int32_t cells_length(const uint8_t* s) {
  // Steps over whole cells, because an offset byte can equal 'X' too: -12 is stored as 88, the
  // code of 'X'.
  for (int32_t i = 0; i < BREEDER_STRING; i += 3)
    if (s[i] == 'X') return i + 1;
  return 0;
}
int32_t stats_length(const uint8_t* s) {
  // A record takes seven bytes: role, two offset bytes, a 16-bit count and a 16-bit score sum.
  for (int32_t i = 0; i < BREEDER_STRING; i += 7)
    if (s[i] == 'X') return i + 1;
  return 0;
}

// A low average score earns a high weight: 10 or less gives 100, and from 40 on the suggestion is
// worth nothing.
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
  // With the colours swapped, the pattern's 'W' cells matched colour 1, so that role's records are
  // the ones to read.
  const uint8_t key = colour_swap ? 'W' : 'B';
  const uint8_t* s = breedpats[pattern].stats;
  const int32_t n = stats_length(s);
  // The role's total count is needed before any record can be rated as a share of it. A total of
  // zero ends here, ahead of the division.
  int32_t total = 0;
  for (int32_t i = 0; i + 7 <= n; i += 7)
    if (s[i] == key) total += u16(s + i + 3);
  if (total <= 0) return;
  for (int32_t i = 0; i + 7 <= n; i += 7) {
    const int32_t count = u16(s + i + 3);
    if (s[i] != key || count <= 0) continue;
    const int32_t target = transform_offset(anchor, u16(s + i + 1), symmetry);
    if (!on_board(target)) continue;
    const int32_t average = u16(s + i + 5) / count;
    // An average of 14 weighs 70; with 3 of 4 recorded moves the share is 75, so the value is 70 *
    // 75 / 100 = 52. Neither factor exceeds 100, so the result fits a byte.
    int32_t value = static_cast<uint8_t>(weight_of(average) * (count * 100 / total) / 100);
    int32_t stamped = 0, unstamped = 0;
    for (int32_t k = 0; k < 8; ++k) {
      const int32_t q = target + nb_offsets[k];
      if (!on_board(q)) continue;
      if (army_stamp_board[q] == stamp) ++stamped; else ++unstamped;
    }
    // Off-board neighbours count on neither side. With 5 of 8 neighbours inside the match, 52
    // drops to 52 * 5 / 8 = 32.
    if (unstamped > 0) value = value * stamped / (stamped + unstamped);
    // Several patterns, or several symmetries of one, may suggest the same point; the highest
    // value stays.
    if (value > BPPGH[target]) BPPGH[target] = static_cast<uint8_t>(value);
  }
}
}  // namespace

// The bias keeps negative steps in an unsigned byte: (-2, 3) becomes 98 | 103 << 8 = 26466.
int32_t pack_offset(int32_t dx, int32_t dy) { return (dx + 100) | (dy + 100) << 8; }

// Symmetries 0 to 3 exchange the axes and 4 to 7 keep them, each with the four sign choices; 4 is
// the identity. Offset (1, 2) lands at anchor + 2 + stride under 0 and at anchor + 1 + 2 * stride
// under 4.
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

// Adds up the eight neighbours without regard to their direction, and takes the colour difference
// as an absolute value. The result is therefore the same under all symmetries and the colour swap,
// which lets one stored signature serve all sixteen views.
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
        // A stone with 3 liberties adds 5 + 48 = 53. Liberties are capped at 5, matching the '5'
        // cell code, which stands for five or more.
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
    // Eight neighbours give at most 8 * (85 + 999) + 8 = 8680, so the cast loses nothing.
    breeder_signature[p] = static_cast<uint16_t>(sum + std::abs(b - w));
  }
}

// Returns 1 for a match, 0 when this symmetry fails, and -1 when the failure lies at the anchor
// itself, so that no other symmetry can succeed with the same colours. Reads breeder_signature, so
// neighbour_signature must have run on the current position.
int32_t breeder_pattern_hit(int32_t anchor, int32_t symmetry, int32_t pattern, int32_t colour_swap) {
  highest_movenumber_in_pattern = -1;
  if (pattern < 0 || pattern >= current_number_of_breeder_patterns || !on_board(anchor)) return 0;
  const int32_t b_colour = colour_swap ? WHITE : BLACK, w_colour = 3 - b_colour;
  const uint8_t* s = breedpats[pattern].cells;
  // A new stamp marks this match's cells without clearing army_stamp_board; suggest later tells
  // inside from outside by it.
  const int32_t stamp = next_army_stamp();
  for (int32_t i = 0; i + 3 <= BREEDER_STRING; i += 3) {
    const uint8_t code = s[i];
    if (code == 'X') {
      // Done only at the end marker, when every cell has held and been stamped.
      if (breeder_suggestions_on) suggest(anchor, symmetry, pattern, colour_swap, stamp);
      return 1;
    }
    const int32_t packed = u16(s + i + 1);
    if (code == 'N') {
      if (breeder_signature[anchor] != packed) return -1;
      continue;
    }
    const int32_t p = transform_offset(anchor, packed, symmetry);
    // A cell thrown outside the arrays fails this symmetry only; another may turn it back in.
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
    // The zero offset maps to the anchor under every symmetry, so a condition that fails there
    // fails for all eight.
    if (!holds) return p == anchor ? -1 : 0;
    if ((code == 'B' || code == 'W' || code == 'E') && liberty_change_move[p] > highest_movenumber_in_pattern)
      highest_movenumber_in_pattern = liberty_change_move[p];
  }
  return 0;  // no end marker: no match
}

// Rebuilds the three hit boards for every empty point. The signature picks out a short run of
// patterns, and each of these is tried in eight symmetries and both colourings.
void find_breeder_hits() {
  std::memset(BPPGH, 0, sizeof BPPGH);
  std::memset(BREED, 0, sizeof BREED);
  std::memset(NHH, 0, sizeof NHH);
  // Must come before the scan, since both the lookup and the 'N' test read these signatures.
  neighbour_signature();
  const int32_t n = current_number_of_breeder_patterns;
  for (int32_t d = first_point; d <= last_point; ++d) {
    if (BD[d] != EMPTY) continue;
    const int32_t sig = breeder_signature[d];
    // Equal signatures lie side by side in the sorted store, so the walk ends at the first
    // different one.
    for (int32_t i = breeder_first_index[sig]; i >= 0 && i < n && pattern_signature(i) == sig; ++i)
      for (int32_t j = 0; j < 2; ++j)
        for (int32_t k = 0; k < 8; ++k) {
          const int32_t r = breeder_pattern_hit(d, k, i, j);
          // Leaves the symmetry loop only; the swapped colouring is still tried.
          if (r == -1) break;
          if (r != 1) continue;
          if (breeder_trace && d == cursor_point)
            debug_printf("breeder_pattern_hit(i,rot,pat,colswap);(%d,%d,%d,%d)\n", d, k, i, j);
          // Stored plus one so that 0 can mean no hit; a later matching pattern overwrites an
          // earlier one.
          BREED[d] = i + 1;
          // Counts symmetries separately, so a symmetric pattern can add several hits at one
          // point. The count stops at 255 instead of wrapping.
          if (NHH[d] < 255) ++NHH[d];
          breeder_record& info = breedpats[i].info;
          bool known = false;
          for (int32_t h = 0; h < info.hit_count; ++h) known = known || info.hit_points[h] == d;
          // A pattern is fed once for each distinct point, however many symmetries hit there, and
          // no more once its list of points is full.
          if (breeder_feeding && !known && info.hit_count < BREEDER_HIT_POINTS) {
            info.hit_points[info.hit_count++] = d;
            ++info.food;
          }
        }
  }
  // A trace request lasts for one scan.
  breeder_trace = 0;
}

// Raises the record for this role and offset, or appends a new one. Returns 0 when the pattern
// does not exist or no room is left.
int32_t add_breeder_stat(int32_t pattern, int32_t role, int32_t packed, int32_t score) {
  if (pattern < 0 || pattern >= current_number_of_breeder_patterns) return 0;
  uint8_t* s = breedpats[pattern].stats;
  const int32_t n = stats_length(s);
  for (int32_t i = 0; i + 7 <= n; i += 7)
    if (s[i] == role && u16(s + i + 1) == packed) {
      // Count and sum stop at 65535, since wrapping to a small number would upset the average and
      // the share.
      put16(s + i + 3, std::min(u16(s + i + 3) + 1, 0xFFFF));
      put16(s + i + 5, std::min(u16(s + i + 5) + score, 0xFFFF));
      return 1;
    }
  // The new record starts on the old 'X'. With one record n is 8, so the second goes to byte 7 and
  // the marker moves to 14.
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

// Values below 1 are raised to 1, keeping the logarithm at zero or above. 1 gives 10, 2 gives 16
// and 10 gives 33.
int32_t breeder_move_score(int32_t moves_since) {
  if (moves_since < 1) moves_since = 1;
  return 10 + static_cast<int32_t>(10.0 * std::log(static_cast<double>(moves_since)));
}

// Selection sort makes at most one swap per position, which suits records this large. Patterns
// with equal signatures may change their order.
void sort_breeder_store() {
  const int32_t n = current_number_of_breeder_patterns;
  for (int32_t i = 0; i < n; ++i) {
    int32_t smallest = i;
    for (int32_t j = i + 1; j < n; ++j)
      if (pattern_signature(j) < pattern_signature(smallest)) smallest = j;
    if (smallest != i) std::swap(breedpats[i], breedpats[smallest]);
  }
  for (int32_t& f : breeder_first_index) f = -1;
  // Runs downward so that the lowest index of each run is written last. Signatures 54, 54, 80 give
  // 0 for 54 and 2 for 80.
  for (int32_t i = n - 1; i >= 0; --i) breeder_first_index[pattern_signature(i)] = i;
}

// Returns an empty string on success, otherwise the reason, with the store unchanged. The sort
// renumbers patterns, so indexes held from before, including those in BREED, no longer apply.
std::string add_breeder_pattern(const breeder_pattern& pattern) {
  if (current_number_of_breeder_patterns >= BREEDER_PATTERNS) return "the store holds 2 patterns";
  if (pattern.cells[0] != 'N' || !cells_length(pattern.cells)) return "the cell string does not fit 650 bytes";
  if (!stats_length(pattern.stats)) return "the statistics do not fit 650 bytes";
  if (pattern.info.hit_count < 0 || pattern.info.hit_count > BREEDER_HIT_POINTS) return "more than 20 hit points";
  breedpats[current_number_of_breeder_patterns++] = pattern;
  sort_breeder_store();
  return "";
}

// Writes each pattern as a 17-byte header, the cell string, a newline, the statistics and a
// newline. Hit points are not written, so after a reload they start empty.
std::string breedpats_bytes() {
  std::string out;
  for (int32_t i = 0; i < current_number_of_breeder_patterns; ++i) {
    const breeder_pattern& p = breedpats[i];
    char head[32];
    // The remainders keep each field within its width, which the reader relies on because it takes
    // headers by position.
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

// Parses into a buffer of its own and replaces the store only after the last byte is accepted, so
// a refusal leaves the old patterns in place. Empty input is accepted and empties the store.
std::string read_breedpats(const std::string& bytes) {
  static breeder_pattern loaded[BREEDER_PATTERNS];
  int32_t count = 0;
  size_t at = 0;
  // The width includes the ':'. Leading blanks are skipped, but a blank after a digit is refused.
  // At most seven digits are read, so the value cannot overflow.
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
    if (count == BREEDER_PATTERNS) return "more than 2 patterns";
    breeder_pattern& p = loaded[count];
    // The buffer is static and still holds the last call's bytes.
    std::memset(&p, 0, sizeof p);
    std::string why;
    if (!(why = header(8, &p.info.food)).empty() || !(why = header(5, &p.info.game_number)).empty() ||
        !(why = header(4, &p.info.move_number)).empty())
      return why;
    for (int32_t n = 0;; n += 3) {
      if (at >= bytes.size()) return "a cell string ends early";
      const uint8_t code = static_cast<uint8_t>(bytes[at]);
      // Any cell but the marker must leave one byte after its three for the 'X'.
      if (n + 1 > BREEDER_STRING || (code != 'X' && n + 3 + 1 > BREEDER_STRING))
        return "a cell string beyond 650 bytes";
      if (!known_code(code)) return "an unknown cell code";
      // Refuses both a string that starts with another code, even a bare 'X', and a second 'N'
      // later on.
      if ((n == 0) != (code == 'N')) return "the 'N' cell is not first";
      p.cells[n] = code;
      ++at;
      if (code == 'X') break;
      if (at + 2 > bytes.size()) return "a cell ends early";
      p.cells[n + 1] = static_cast<uint8_t>(bytes[at]);
      p.cells[n + 2] = static_cast<uint8_t>(bytes[at + 1]);
      at += 2;
      // The 'N' cell is exempt because its bytes are a signature and can take any value.
      if (code != 'N' && !offset_fits(p.cells[n + 1], p.cells[n + 2])) return "a cell offset off any board";
    }
    if (at >= bytes.size()) return "no separator after a cell string";
    // Any single byte passes as separator. Lines cannot be used to split the input, since a
    // signature or count may itself contain a newline byte.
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
  // The input may list its patterns in any order, so the order and the index are made afresh.
  sort_breeder_store();
  return "";
}

// Returns 1 when the patterns were loaded. A missing file gives 0 silently and a refused one gives
// 0 with an alert; the current store survives both.
int32_t load_breedpats() {
  debug_printf("Loading breedpats from disc...\n");
  std::ifstream in("breed.dat", std::ios::binary);
  if (!in) return 0;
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
  const std::string bytes = breedpats_bytes();
  FILE* f = std::fopen("breed.dat", "wb");
  if (!f) return 0;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so the file is closed even after a short write. Its result counts too,
  // because buffered bytes may fail only then.
  return std::fclose(f) == 0 && ok ? 1 : 0;
}
