// Board geometry, point names and the random generator.
#include "Misc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Armies.h"
#include "boards.h"
#include "evalboards.h"
#include "options.h"
#include "sinks.h"

namespace {
inline int32_t abs32(int32_t v) { return v < 0 ? -v : v; }
uint32_t random_state = 0;  // state of engine_rand; engine_srand sets it
}  // namespace

// The loop below works from stride, bisect, first_point and last_point, so these must already fit
// the board size in use. Whatever stood on the board is lost, and the influence and eye tables are
// zeroed with it so that nothing from the old position survives.
void init_board_frame() {
  std::memset(fan_board_pair, 0, sizeof fan_board_pair);
  std::memset(trial_eye_board_pair, 0, sizeof trial_eye_board_pair);
  std::memset(u_eye_patch_pair, 0, sizeof u_eye_patch_pair);
  std::memset(t_eye_patch_pair, 0, sizeof t_eye_patch_pair);
  std::memset(u_eye_cand_pair, 0, sizeof u_eye_cand_pair);
  std::memset(t_eye_cand_pair, 0, sizeof t_eye_cand_pair);
  std::memset(influence_pair, 0, sizeof influence_pair);
  std::memset(MNQBD, 0, sizeof MNQBD);
  std::memset(MAXQ, 0, sizeof MAXQ);
  std::memset(WFA, 0, sizeof WFA);
  // Everything is frame except the N x N interior.
  edit_reset_frame();
  for (int32_t p = first_point; p <= last_point; ++p) {
    // Frame cells keep the 0 given by the memsets. point_name relies on this: a nonzero MNQBD is
    // its test for a real board point.
    if (BD[p] == OFFBOARD) continue;
    const int32_t x = p % stride, y = p / stride;
    // Folds each coordinate about the centre line, which leaves the line number counted from the
    // nearer edge. With bisect 10, x = 17 gives 10 - 7 = 3, the same as x = 3.
    const int32_t lx = bisect - abs32(bisect - x), ly = bisect - abs32(bisect - y);
    MNQBD[p] = static_cast<uint8_t>(std::min(lx, ly));
    MAXQ[p] = static_cast<uint8_t>(std::max(lx, ly));
    // The corner case has to be tested first, because a point with MAXQ at most 2 also has MNQBD
    // at most 2. With bisect 10, (2, 2) gets 80, (2, 10) gets 50 and (3, 17) gets 30.
    if (MAXQ[p] <= 2)
      WFA[p] = 80;
    else if (MNQBD[p] <= 2)
      WFA[p] = 50;
    else if (MNQBD[p] == 3)
      WFA[p] = 30;
    else if (MNQBD[p] == 4)
      WFA[p] = 20;
    else
      WFA[p] = 10;
  }
}

// Every table here is built from stride, so it must run again whenever stride changes, before
// anything steps over the board with these offsets.
void setup_offset_tables() {
  const int32_t S = stride;
  // The order is relied on by index: 0..3 orthogonal, 4..7 diagonal, 8..11 two steps straight,
  // 12..19 knight's moves, 20..23 three steps straight, 24..31 three steps one way and one across.
  // local_orth reads the first four, and the paths below follow entries 8..31 one for one.
  const int32_t nb[32] = {1,      -1,     -S,         S,          S + 1,  -S + 1,     -S - 1, S - 1,
                          -2,     2,      2 * S,      -2 * S,     2 * S + 1, S + 2,   -S + 2, -2 * S + 1,
                          -2 * S - 1, -S - 2, S - 2,  2 * S - 1,  3,      -3 * S,     -3,     3 * S,
                          S + 3,  3 * S - 1, -S - 3,  -3 * S + 1, -S + 3, 3 * S + 1,  S - 3,  -3 * S - 1};
  std::memcpy(nb_offsets, nb, sizeof nb);
  std::memcpy(nb_offsets_b, nb, sizeof nb);
  const int32_t two_step[4] = {2 * S + 2, -2 * S - 2, 2 * S - 2, -2 * S + 2};
  // The second table agrees with the first up to entry 19. Then it has the two-step diagonals in
  // place of the three-step points, and zeros after them.
  for (int i = 0; i < 4; ++i) nb_offsets_b[20 + i] = two_step[i];
  for (int i = 24; i < 32; ++i) nb_offsets_b[i] = 0;
  const int32_t orth[4] = {1, -S, -1, S};
  std::memcpy(orth_offsets, orth, sizeof orth);
  // Four groups of four, one for each orthogonal neighbour: the neighbour itself, then the three
  // points next to it other than the centre. The diagonals therefore appear twice, once from each
  // side.
  const int32_t probe[16] = {S,  S - 1,  S + 1,  2 * S,  -S, -S - 1, -S + 1, -2 * S,
                             1,  S + 1,  -S + 1, 2,      -1, -S - 1, S - 1,  -2};
  std::memcpy(liberty_probe_offsets, probe, sizeof probe);

  // Points between the centre and each outer ring point.
  const int32_t paths[24][6] = {
      {-1},
      {1},
      {S},
      {-S},
      {S, S + 1},
      {1, S + 1},
      {1, -S + 1},
      {-S + 1, -S},
      {-S, -S - 1},
      {-1, -S - 1},
      {-1, S - 1},
      {S - 1, S},
      {1, 2, S + 1, S + 2, -S + 1, -S + 2},
      {-S, -2 * S, -S - 1, -2 * S - 1, -S + 1, -2 * S + 1},
      {-1, -2, S - 2, -S - 2, S - 1, -S - 1},
      {S, 2 * S, S - 1, 2 * S - 1, S + 1, 2 * S + 1},
      {1, S + 2, S + 1, 2},
      {S, 2 * S - 1, S - 1, 2 * S},
      {-1, -S - 2, -2, -S - 1},
      {-S, -2 * S + 1, -S + 1, -2 * S},
      {1, -S + 2, -S + 1, 2},
      {S, 2 * S + 1, S + 1, 2 * S},
      {-1, S - 2, S - 1, -2},
      {-S, -2 * S - 1, -S - 1, -2 * S},
  };
  // Rows 0..7 stay zero because nothing lies between the centre and a touching point. Short paths
  // are padded with 0 too, which cannot be mistaken for a path point since it is the centre's own
  // offset.
  std::memset(ring_path_offsets, 0, sizeof ring_path_offsets);
  for (int k = 8; k < 32; ++k)
    for (int j = 0; j < 6; ++j) ring_path_offsets[k][j] = paths[k - 8][j];
}

// Mirrors with S - x, which keeps 1..S-1 in range but sends 0 to S, and that wraps into the next
// row. Cases 3 and 4 are quarter turns that undo each other; each other case undoes itself. With
// stride 10, (3, 3) is point 33, and t = 2 turns it into (7, 3), point 37.
int32_t transform_point(int32_t x, int32_t y, int32_t t) {
  const int32_t S = stride;
  int32_t cx = x, cy = y;
  switch (t & 7) {
    case 0: cx = x; cy = y; break;
    case 1: cx = y; cy = x; break;
    case 2: cx = S - x; cy = y; break;
    case 3: cx = S - y; cy = x; break;
    case 4: cx = y; cy = S - x; break;
    case 5: cx = x; cy = S - y; break;
    case 6: cx = S - x; cy = S - y; break;
    default: cx = S - y; cy = S - x; break;
  }
  return cy * S + cx;
}

// Holds points for the current stride, so it must be remade when stride changes. The ranges are
// fixed at 20, so with a smaller stride some entries lie off the board or are negative: stride 10,
// x = 19, y = 0, t = 2 gives -9.
void make_symmetry_table() {
  for (int32_t x = 0; x < 20; ++x)
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t t = 0; t < 8; ++t) symmetry_table[x][y][t] = transform_point(x, y, t);
}

// Coordinates outside the table give 0, the pass point, instead of an index past its end.
int32_t symmetry_point(int32_t x, int32_t y) {
  if (x < 0 || x > 19 || y < 0 || y > 19) return 0;
  return symmetry_table[x][y][current_symmetry & 7];
}

// Entries are offsets from a centre, not points, for a 9 x 9 window whose middle is index 40. Rows
// 0..3 are the rotations and 4..7 the reflections. This numbering differs from transform_point:
// the transpose is 4 here but 1 there, so the two indices cannot be exchanged.
void make_twist_tables() {
  const int32_t S = stride;
  for (int32_t dy = -4; dy <= 4; ++dy)
    for (int32_t dx = -4; dx <= 4; ++dx) {
      const int i = (dy + 4) * 9 + (dx + 4);
      TWIST[0][i] = dx + dy * S;
      TWIST[1][i] = dy - dx * S;
      TWIST[2][i] = -(dx + dy * S);
      TWIST[3][i] = dx * S - dy;
      TWIST[4][i] = dx * S + dy;
      TWIST[5][i] = dx - dy * S;
      TWIST[6][i] = -(dx * S + dy);
      TWIST[7][i] = dy * S - dx;
    }
  // Index 43 is dy = 0, dx = 3, so its entry is 3 whatever the stride.
  if (TWIST[0][43] == 0) alert("twist 43 is 0!");
}

void make_point_coords() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    XORD[p] = static_cast<uint8_t>(p % stride);
    YORD[p] = static_cast<uint8_t>(p / stride);
  }
}

// Needs the frame already in BD, since only cells that are not OFFBOARD get a quadrant and a name.
// The coordinates are made first because the loop reads them.
void make_point_tables() {
  make_point_coords();
  for (int i = 0; i < 26; ++i) row_start[i] = i * stride;
  std::memset(CLBD, 0, sizeof CLBD);
  const int32_t d = boardsize == 19 ? 1 : 0;
  // Leaves a neutral band with CLBD 0 around the centre lines. With bisect 10 on a 19 x 19 board F
  // is 11 and J is 9, so columns and rows 9..11 belong to no quadrant; on other sizes only the
  // centre lines are left out.
  const int32_t F = bisect + d, J = bisect - d;
  for (int32_t p = first_point; p <= last_point; ++p) {
    const int32_t x = XORD[p], y = YORD[p];
    if (BD[p] == OFFBOARD) continue;
    if (x > F && y > F)
      CLBD[p] = 1;
    else if (x < J && y > F)
      CLBD[p] = 2;
    else if (x > F && y < J)
      CLBD[p] = 3;
    else if (x < J && y < J)
      CLBD[p] = 4;
    // Skips the letter I: x = 8 gives H and x = 9 gives J. Rows are named from the bottom while y
    // counts from the top, so on 19 x 19 the point x = 4, y = 4 is D16.
    const char letter = static_cast<char>(x <= 8 ? 'A' + x - 1 : 'A' + x);
    const int32_t row = boardsize - y + 1;  // 1..19
    char* name = point_names[p];
    name[0] = letter;
    if (row >= 10) {
      name[1] = static_cast<char>('0' + row / 10);
      name[2] = static_cast<char>('0' + row % 10);
      name[3] = 0;
    } else {
      name[1] = static_cast<char>('0' + row);
      name[2] = 0;
    }
  }
}

const char* point_name(int32_t point) {
  if (point >= first_point && point <= last_point && MNQBD[point] != 0) return point_names[point];
  if (point == 0) return "PAS";
  if (point == -1) return "MKR";
  // Room for any int; a few buffers so two names can share one printf.
  static char buffers[4][24];
  // The four buffers are used in turn, so a returned text lasts until the fourth later call that
  // lands here.
  static int next = 0;
  char* text = buffers[next];
  next = (next + 1) & 3;
  std::snprintf(text, sizeof buffers[0], "!?(%d)", point);
  return text;
}

const char* point_letter_pairs(int32_t point) {
  static char text[3];
  if (point < 30 || point > last_point) return "@@";
  text[0] = static_cast<char>('@' + point % stride);
  text[1] = static_cast<char>('@' + point / stride);
  text[2] = 0;
  return text;
}

// Stops at the first failure, reports it through alert with the caller's text and line, and
// returns 0. A null text is printed as empty.
int32_t board_sanity_check(const char* text, int32_t line) {
  char message[160];
  const char* where = text ? text : "";
  if (BD[4] != OFFBOARD) {
    std::snprintf(message, sizeof message, "sanity check failure board[4] = %d at %s %d", BD[4], where, line);
    alert(message);
    return 0;
  }
  for (int32_t p = 0; p < BOARD_CELLS; ++p)
    if (SDBGN[p] < 0 || SDBGN[p] > 32000) {
      std::snprintf(message, sizeof message, "sanity check failure SDBGN[%d] = %d at %s %d", p, SDBGN[p], where,
                    line);
      alert(message);
      return 0;
    }
  for (int32_t p = 0; p < BOARD_CELLS; ++p)
    if (VSW[p] > 30000) {
      std::snprintf(message, sizeof message, "sanity check failure VSW[%d] = %d at %s %d", p, VSW[p], where, line);
      alert(message);
      return 0;
    }
  return 1;
}

namespace {
float random_factors[20];            // the factors handed out by random_factor_next
int32_t random_factor_next_index = 0;  // next factor, cyclic 0..19
int32_t random_factors_made_for = -1;  // rand_factor of the last regeneration; -1 none yet
}  // namespace

float random_factor_next() {
  // A changed rand_factor refills all twenty factors, which takes twenty numbers from engine_rand
  // and so shifts what later callers draw. The cyclic index is not restarted. A rand_factor of 10
  // gives factors from 1.0 to 1.1.
  if (rand_factor != random_factors_made_for) {
    for (float& f : random_factors)
      f = 1.0f + static_cast<float>(engine_rand()) / 32767.0f * static_cast<float>(rand_factor) / 100.0f;
    random_factors_made_for = rand_factor;
    getkey();
  }
  const float f = random_factors[random_factor_next_index];
  random_factor_next_index = (random_factor_next_index + 1) % 20;
  return f;
}

// Linear congruential generator with a 15-bit result, the classic range.
void engine_srand(uint32_t seed) { random_state = seed; }

int32_t engine_rand() {
  // Unsigned arithmetic wraps modulo 2^32, which the generator depends on. The result comes from
  // bits 16..30 because the low bits of such a generator repeat quickly. Seed 1 gives state
  // 2745024 and the result 41.
  random_state = random_state * 214013u + 2531011u;
  return static_cast<int32_t>((random_state >> 16) & 0x7fff);
}

// Both ends can occur: a draw of 0 gives a, and 32767 gives b up to float rounding.
float random_between(float a, float b) {
  return a + static_cast<float>(engine_rand()) * (b - a) / 32767.0f;
}

// ---- Opening book (9x9) --------------------------------------------------------

int32_t opening_book_hit = 0;
// Becomes 99 on a book hit. A miss leaves this and opening_book_hit as they were, so they tell
// about the latest search only if reset before it.
int32_t opening_book_code = -1;
opening_check_list opening_list;
int32_t opening_orientation = 0;

// Lines by stone count, in the order they are tried.
const opening_line opening_book[OPENING_LINES] = {
    {1, "WC7", "G3"}, {1, "WC6", "G4"}, {1, "WC5", "F7"}, {1, "WD5", "F7"}, {1, "WD6", "G4"}, {1, "WE5", "G3"},
    {2, "BG3 WC3", "C7"}, {2, "BG3 WD3", "C7"}, {2, "BG3 WE3", "C4"}, {2, "BG3 WF3", "G4"},
    {2, "BG3 WC4", "C7"}, {2, "BG3 WD4", "C7"}, {2, "BG3 WE4", "C7"}, {2, "BG3 WF4", "G4"},
    {2, "BG3 WC5", "C3"}, {2, "BG3 WD5", "D3"}, {2, "BG3 WE5", "G6"}, {2, "BG3 WC6", "G6"},
    {2, "BG3 WD6", "G6"}, {2, "BG3 WC7", "G7"},
    {3, "WC7 BG3 WC3", "F7"}, {3, "WC7 BG3 WD3", "F7"}, {3, "WC7 BG3 WE3", "F7"}, {3, "WC7 BG3 WC4", "F7"},
    {3, "WC7 BG3 WD4", "G6"}, {3, "WC7 BG3 WE4", "G6"}, {3, "WC7 BG3 WC5", "G6"}, {3, "WC7 BG3 WD5", "G6"},
    {3, "WC6 BG4 WC3", "F7"}, {3, "WC6 BG4 WD3", "F7"}, {3, "WC6 BG4 WC4", "G7"}, {3, "WC6 BG4 WD4", "F7"},
    {3, "WC6 BG4 WF6", "D3"}, {3, "WC6 BG4 WG6", "C4"}, {3, "WC6 BG4 WF7", "D3"}, {3, "WC6 BG4 WG7", "C3"},
    {3, "WC6 BG4 WE7", "E3"},
    {3, "WC5 BF7 WF5", "F3"},
    {3, "WD5 BF7 WD7", "G5"}, {3, "WD5 BF7 WF5", "C3"}, {3, "WD5 BF7 WC7", "G4"}, {3, "WD5 BF7 WC3", "G5"},
    {3, "WD5 BF7 WD3", "G5"}, {3, "WD5 BF7 WF3", "G5"}, {3, "WD5 BF7 WG3", "G5"}, {3, "WD5 BF7 WG4", "D3"},
    {3, "WD5 BF7 WF4", "D3"},
    {3, "WD6 BG4 WC3", "F7"}, {3, "WD6 BG4 WD3", "F7"}, {3, "WD6 BG4 WC4", "F7"}, {3, "WD6 BG4 WD4", "F7"},
    {3, "WD6 BG4 WF6", "D3"}, {3, "WD6 BG4 WG6", "D4"}, {3, "WD6 BG4 WF7", "D3"}, {3, "WD6 BG4 WG7", "D4"},
    {3, "WD6 BG4 WE3", "F7"}, {3, "WD6 BG4 WE4", "F7"},
    {3, "WE5 BG3 WE3", "G6"}, {3, "WE5 BG3 WD3", "G6"}, {3, "WE5 BG3 WC3", "C7"}, {3, "WE5 BG3 WC4", "C7"},
    {3, "WE5 BG3 WC5", "G6"}, {3, "WE5 BG3 WC6", "D3"}, {3, "WE5 BG3 WC7", "D3"}, {3, "WE5 BG3 WF4", "C7"},
    {4, "BG3 WC6 BG6 WD3", "E7"},
    {5, "WC6 BG4 WF7 BD3 WB4", "H6"}, {5, "WC6 BG4 WF7 BD3 WB3", "H7"}, {5, "WC6 BG4 WF7 BD3 WH7", "B4"},
    {5, "WC6 BG4 WF7 BD3 WC4", "C3"}, {5, "WC6 BG4 WF7 BD3 WG6", "B4"},
    {6, "BG3 WC6 BG6 WD3 BE7 WC8", "D8"}, {6, "BG3 WC6 BG6 WD3 BE7 WD8", "E8"},
    {6, "BG3 WC6 BG6 WD3 BE7 WF2", "C8"}, {6, "BG3 WC6 BG6 WD3 BE7 WD7", "E8"},
    {8, "BG3 WC6 BG6 WD3 BE7 WC8 BD8 WD7", "D6"},
    {10, "BG3 WC6 BG6 WD3 BE7 WC8 BD8 WD7 BD6 WC7", "D5"},
    {12, "BG3 WC6 BG6 WD3 BE7 WC8 BD8 WD7 BD6 WC7 BD5 WC5", "D4"},
    {14, "BG3 WC6 BG6 WD3 BE7 WC8 BD8 WD7 BD6 WC7 BD5 WC5 BD4 WC4", "E3"},
    {16, "BG3 WC6 BG6 WD3 BE7 WC8 BD8 WD7 BD6 WC7 BD5 WC5 BD4 WC4 BE3 WD2", "E2"},
};

namespace {
// Column and row (from the top) of a 9x9 name such as "C7".
void book_coords(const char* name, int32_t& x, int32_t& y) {
  const char c = name[0];
  x = c < 'I' ? c - 'A' + 1 : c - 'A';
  // Valid for 9 x 9 only, with a one-digit row: "C7" becomes x = 3, y = 3.
  y = 10 - (name[1] - '0');
}

// Writes a book line into the check list under opening_orientation.
void write_line(const opening_line& line) {
  opening_list.count = 0;
  for (const char* s = line.list; *s;) {
    if (*s == ' ') {
      ++s;
      continue;
    }
    int32_t x, y;
    book_coords(s + 1, x, y);
    if (s[0] == 'B') add_opening_black(x, y);
    else add_opening_white(x, y);
    s += 3;
  }
  int32_t x, y;
  book_coords(line.answer, x, y);
  // The answer is turned by the same orientation as the stones, so it keeps its place relative to
  // them. With stride 10, the line "WC7" answered by "G3" gives 33 and 77 in orientation 0, and 37
  // and 73 in orientation 2.
  opening_list.candidate = symmetry_table[x][y][opening_orientation & 7];
}

void add_opening(int32_t x, int32_t y, int32_t colour) {
  // A stone that does not fit the list or the symmetry table is dropped without notice, and the
  // pattern then asks for one stone fewer.
  if (opening_list.count >= OPENING_LIST_SIZE || x < 0 || x > 19 || y < 0 || y > 19) return;
  opening_list.point[opening_list.count] = symmetry_table[x][y][opening_orientation & 7];
  opening_list.colour[opening_list.count] = colour;
  ++opening_list.count;
}
}  // namespace

void add_opening_black(int32_t x, int32_t y) { add_opening(x, y, BLACK); }
void add_opening_white(int32_t x, int32_t y) { add_opening(x, y, WHITE); }

// Tests only the listed stones, so extra stones on the board go unnoticed here; opening_book_move
// rules them out by first matching the stone count. A match also adds 3000 to JOS at the answer,
// so calling it twice adds it twice.
int32_t opening_pattern_matches(int32_t count) {
  for (int32_t i = 0; i < count && i < opening_list.count; ++i) {
    const int32_t p = opening_list.point[i];
    if (p < 0 || p >= BOARD_CELLS || BD[p] != opening_list.colour[i]) return 0;
  }
  const int32_t c = opening_list.candidate;
  if (c < 0 || c >= BOARD_CELLS) return 0;
  JOS[c] += 3000;
  return 1;
}

// Expects a 9 x 9 board and a symmetry table made for its stride. The first orientation with a hit
// ends the search and stays in opening_orientation.
void opening_book_move() {
  int32_t n = 0;
  for (int32_t p = first_point; p <= last_point; ++p) n += BD[p] == BLACK || BD[p] == WHITE;
  static const char* const first_moves[4] = {"C3", "C4", "D3", "D4"};
  for (int32_t t = 0; t < 8; ++t) {
    opening_orientation = t;
    bool drew = false;
    int32_t r = 0;
    if (movenumber <= 5) {
      // Drawn once per orientation tried, even when stones are on the board and r goes unused, so
      // the search length affects the random numbers that follow.
      r = engine_rand() & 3;
      drew = true;
    }
    bool hit = false;
    // On an empty board the first orientation already hits when movenumber is at most 5, so the
    // move is one of the four names unturned. Later than that an empty board gets no book move.
    if (n == 0) {
      if (drew) {
        int32_t x, y;
        book_coords(first_moves[r], x, y);
        JOS[symmetry_table[x][y][t]] += 3000;
        hit = true;
      }
    } else {
      for (const opening_line& line : opening_book) {
        if (line.stones != n) continue;
        write_line(line);
        if (opening_pattern_matches(opening_list.count)) {
          hit = true;
          break;
        }
      }
    }
    if (hit) {
      opening_book_hit = 1;
      opening_book_code = 99;
      return;
    }
  }
}
