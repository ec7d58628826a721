// Shape database: region types, the local hash, the record table with its
// lookup, the per-point suggestions and the maintenance routines.
#include "Database.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Armies.h"
#include "options.h"
#include "Play.h"
#include "run_state.h"
#include "evalboards.h"
#include "sinks.h"
#include "window.h"
#include "platform/core/replace_file.h"

// An index into this table is the t used below and the shape field kept in records, so changing
// the order of the bases or their copies would make stored records point at other regions. The 29
// bases and their 69 copies give indices 0 to 97.
shape_region_type shape_region_types[MAX_SHAPE_REGION_TYPES];
int32_t shape_region_count = 0;
// The first size_of_shape_database entries are kept in strictly ascending order of local_hash read
// as unsigned. The binary search and the insertion both depend on this.
shape_record shape_database[SHAPE_DB_MAX_SIZE];
int32_t size_of_shape_database = 0;
// Set by find_in_shape_database when it misses and left stale when it hits, so it is good only
// straight after a miss and before the table changes.
int32_t shape_insert_place = 0;

uint8_t shape_paint_board[BOARD_CELLS];
int32_t SDBAN[BOARD_CELLS];
int32_t SDBNH[BOARD_CELLS];
int32_t SDBCO[BOARD_CELLS];

// These three are side results of local_hash and describe the latest call only. A refused call may
// leave a partial count here, so read them only after legal came back as 1.
int32_t num_empty_rivals = 0;
int32_t shape_best_orientation = 0;
int32_t shape_newest_stone = 0;
// Input to local_hash: nonzero hashes the region as if the two colours were exchanged, turning v
// into 3 - v. Whoever sets it must put it back to 0.
int32_t shape_colour_swap = 0;

namespace {

// ---- Region types ----------------------------------------------------------
struct base_shape {
  const char* name;
  // Must not exceed 5, because the region lists and slot tables hold 11 x 11 cells. The mask needs
  // exactly (2 * radius + 1) squared characters, 81 for radius 4, since that many are copied.
  int32_t radius;
  int32_t template_flag;
  // Nonzero limits the type to points where MNQBD is 1; local_hash refuses it elsewhere.
  int32_t edge_flag;
  const char* mask;  // rows top down, no separators; null: the whole window
  // 0 suits a shape that every turn maps onto itself, 1 adds a quarter turn for a shape that a
  // half turn leaves alone, 3 adds all the quarter turns and 7 the mirror images as well.
  int32_t copies;    // turned copies, orientations 1..copies
};

// The 29 bases in table order; each is followed in the table by its copies.
const base_shape kBases[SHAPE_NUMBERS] = {
    {"simple 3x3 no template", 1, 0, 0, nullptr, 0},
    {"corner bit on 9x9", 4, 1, 0,
     "........." "........." "........." "xxxxxx..." "xxxxxx..." "xxxxxx..." "xxxxxx..." ".xxxxx..." "..xxxx...", 3},
    {"small 3x2 region to fit on edge", 1, 1, 1, "xxx" "xxx" "...", 3},
    {"3x4", 2, 1, 0, "....." ".xxxx" ".xxxx" ".xxxx" ".....", 3},
    {"3x5", 2, 1, 0, "....." "xxxxx" "xxxxx" "xxxxx" ".....", 1},
    {"rounded end on 5x5", 2, 1, 0, "....." ".xxx." "xxxxx" "xxxxx" "xxxxx", 3},
    {"centred blob on 5x5", 2, 1, 0, ".xxx." "xxxxx" "xxxxx" "xxxxx" ".xxx.", 0},
    {"simple 5x5 no template", 2, 0, 0, nullptr, 0},
    {"simple 7x7 no template", 3, 0, 0, nullptr, 0},
    {"edge pattern on 7x7", 3, 1, 1, "......." "xxxxxxx" "xxxxxxx" "xxxxxxx" "......." "......." ".......", 3},
    {"simple 9x9 no template", 4, 0, 0, nullptr, 0},
    {"rounded end on 9x9", 4, 1, 0,
     "........." "xxxx....." "xxxxxx..." "xxxxxxx.." "xxxxxxx.." "xxxxxxx.." "xxxxxx..." "xxxx....." ".........", 3},
    {"offset box on 9x9", 4, 1, 0,
     "........." "........." "xxxxxxx.." "xxxxxxx.." "xxxxxxx.." "xxxxxxx.." "xxxxxxx.." "xxxxxxx.." "xxxxxxx..", 3},
    {"centre bar on 9x9", 4, 1, 0,
     "........." "........." "xxxxxxxxx" "xxxxxxxxx" "xxxxxxxxx" "xxxxxxxxx" "xxxxxxxxx" "........." ".........", 1},
    {"offset blob on 5x5", 2, 1, 0, "....." ".xxx." "xxxx." "xxxx." ".xx..", 3},
    {"wedge on 9x9", 4, 1, 0,
     "........." "........." "xxxxxx..." "xxxxxxx.." "xxxxxxxx." "xxxxxxxx." "........." "........." ".........", 7},
    {"other blob on 5x5", 2, 1, 0, "....." ".xxx." "xxxxx" "xxxxx" ".xxx.", 3},
    {"offset blob on 7x7", 3, 1, 0, "......." "..xxx.." ".xxxxx." "xxxxxxx" "xxxxxxx" ".xxxxx." "..xxx..", 3},
    {"rhombus on 7x7", 3, 1, 0, "......." "..xxxx." ".xxxxxx" "xxxxxxx" "xxxxxx." ".xxxx.." ".......", 3},
    {"centre bar on 11x11", 5, 1, 0,
     "..........." "..........." "..........." "xxxxxxxxxxx" "xxxxxxxxxxx" "xxxxxxxxxxx" "xxxxxxxxxxx"
     "xxxxxxxxxxx" "..........." "..........." "...........", 1},
    {"odd blob on 5x5", 2, 1, 0, ".xxx." ".xxxx" ".xxxx" ".xxxx" ".....", 3},
    {"odd blob on 5x5 mk II", 2, 1, 0, ".xxx." ".xxx." "xxxxx" "xxxxx" ".....", 3},
    {"odd blob on 5x5 mk III", 2, 1, 0, "..x.." ".xxx." "xxxxx" ".xxx." "..x..", 0},
    {"odd blob on 5x5 mk IV", 2, 1, 0, "....." ".xxx." "xxxx." ".xxx." "..x..", 3},
    {"odd blob on 5x5 mk V", 2, 1, 0, ".xxx." ".xxx." "xxxxx" ".xxx." ".....", 3},
    {"odd blob on 5x5 mk VI", 2, 1, 0, "....." ".xxx." "xxxxx" ".xxx." ".....", 1},
    {"odd blob on 5x5 mk VII", 2, 1, 0, ".xxx." ".xxx." "xxxxx" ".xxx." "..x..", 3},
    {"blob on edge", 2, 1, 1, ".xxx." "xxxxx" "xxxxx" "....." ".....", 3},
    {"blob on edge II", 2, 1, 1, ".xx.." "xxxx." "xxxx." "....." ".....", 7},
};

// Where orientation o moves the mask cell at row offset i, column offset j.
void turn_cell(int o, int i, int j, int& row, int& col) {
  // Cases 1 to 3 are the quarter turns and 4 to 7 the reflections, so a base with three copies
  // gets turns only. In orientation 1 the cell at row -1, column 2 moves to row -2, column -1.
  switch (o) {
    case 0: row = i;  col = j;  break;
    case 1: row = -j; col = i;  break;
    case 2: row = -i; col = -j; break;
    case 3: row = j;  col = -i; break;
    case 4: row = j;  col = i;  break;
    case 5: row = i;  col = -j; break;
    case 6: row = -i; col = j;  break;
    default: row = -j; col = -i; break;
  }
}

// Window step (dx, dy) of the walk counters (a, b) in orientation t.
void walk_step(int t, int a, int b, int& dx, int& dy) {
  // The numbering differs from turn_cell: here 0 to 3 only flip signs and 4 to 7 also swap the
  // axes. A type's orientation and shape_best_orientation are therefore not interchangeable.
  switch (t) {
    case 0: dx = a;  dy = b;  break;
    case 1: dx = -a; dy = b;  break;
    case 2: dx = a;  dy = -b; break;
    case 3: dx = -a; dy = -b; break;
    case 4: dx = b;  dy = a;  break;
    case 5: dx = -b; dy = a;  break;
    case 6: dx = b;  dy = -a; break;
    default: dx = -b; dy = -a; break;
  }
}

// One cell of a type's region: its step from the point, the window index j
// at which each orientation's walk meets it (j counts skipped cells too),
// and whether it lies in the 3 x 3 core or among the rival cells (the 5 x 5
// square less its corners). A cell's contents are read once and keyed into
// all eight walks at their own j.
struct region_cell {
  int8_t dx, dy;
  uint8_t core, rival;
  // The largest index is 120, for radius 5, so a byte is enough.
  uint8_t j[8];
};
struct region_list {
  int32_t count;
  region_cell cells[121];
};
region_list regions[MAX_SHAPE_REGION_TYPES];  // per type: its cells, in the order of the first walk

// The first walk numbers the region's cells and notes each number in slot; the eight walks then
// look their cells up there and store the index at which they meet them. For radius 1 the cell at
// dx 1, dy 0 gets j = 7 in walk 0, 1 in walk 1 and 5 in walk 4.
void build_region_list(int32_t t) {
  const shape_region_type& rt = shape_region_types[t];
  const int r = rt.radius, w = 2 * r + 1;
  region_list& list = regions[t];
  list.count = 0;
  int slot[11][11];  // list index of the cell at (dx, dy), -1 outside the region
  for (int a = -r; a <= r; ++a)
    for (int b = -r; b <= r; ++b) {
      // Every window cell gets a value here, before the skip below, because the second set of
      // loops reads the whole window.
      slot[a + r][b + r] = -1;
      if (!shape_region_cell(rt, a, b)) continue;
      const int aa = std::abs(a), bb = std::abs(b);
      region_cell& c = list.cells[list.count];
      c.dx = static_cast<int8_t>(a);
      c.dy = static_cast<int8_t>(b);
      c.core = static_cast<uint8_t>(aa <= 1 && bb <= 1);
      c.rival = static_cast<uint8_t>(aa <= 2 && bb <= 2 && !(aa == 2 && bb == 2));
      slot[a + r][b + r] = list.count++;
    }
  for (int o = 0; o < 8; ++o)
    for (int a = -r; a <= r; ++a)
      for (int b = -r; b <= r; ++b) {
        int dx, dy;
        walk_step(o, a, b, dx, dy);
        const int i = slot[dx + r][dy + r];
        if (i >= 0) list.cells[i].j[o] = static_cast<uint8_t>((a + r) * w + b + r);
      }
}

// Adds the type and its cell list under the same index, so the two tables stay in step. A full
// table raises an alert and leaves both as they were.
bool append_type(const shape_region_type& t) {
  if (shape_region_count >= MAX_SHAPE_REGION_TYPES) {
    alert("SRT overflow!");
    return false;
  }
  shape_region_types[shape_region_count] = t;
  build_region_list(shape_region_count);
  ++shape_region_count;
  return true;
}

}  // namespace

void init_shape_regions() {
  shape_region_count = 0;
  for (int32_t n = 0; n < SHAPE_NUMBERS; ++n) {
    const base_shape& b = kBases[n];
    shape_region_type base{};
    base.radius = b.radius;
    base.template_flag = b.template_flag;
    base.edge_flag = b.edge_flag;
    // All copies of a base share this number. It seeds the hash, which lets a position match a
    // record collected under another copy of the same base.
    base.shape_number = n;
    base.orientation = 0;
    base.name = b.name;
    const int w = 2 * b.radius + 1;
    if (b.mask) std::memcpy(base.mask, b.mask, static_cast<size_t>(w * w));
    else std::memset(base.mask, 'x', static_cast<size_t>(w * w));
    // The mask is also ended as a string, so the array needs one character more than the window
    // has cells.
    base.mask[w * w] = 0;
    if (!append_type(base)) return;
    for (int o = 1; o <= b.copies; ++o) {
      shape_region_type copy = base;
      copy.orientation = o;
      for (int i = -b.radius; i <= b.radius; ++i) {
        for (int j = -b.radius; j <= b.radius; ++j) {
          int row, col;
          turn_cell(o, i, j, row, col);
          // Each copy is turned from the base and not from the copy before it. The turn is one to
          // one on the window, so every cell taken over from the base is overwritten.
          copy.mask[(row + b.radius) * w + col + b.radius] = base.mask[(i + b.radius) * w + j + b.radius];
        }
      }
      if (!append_type(copy)) return;
    }
  }
  debug_printf("There are %d shape region types\n", shape_region_count);
}

// ---- Records -------------------------------------------------------------------
namespace {

int32_t read_le32(const unsigned char* b) {
  // Building the value byte by byte gives the same result on any host byte order. The casts come
  // before the shifts so that a high top byte does not shift into the sign of an int.
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

}  // namespace

int32_t load_shape_records(const unsigned char* bytes, size_t size, std::string* why) {
  // The size stays 0 until every record has passed, so a refusal leaves an empty table even though
  // some entries have already been overwritten.
  size_of_shape_database = 0;
  char text[160];
  auto refuse = [&](const char* fault) {
    if (why) *why = fault;
    return 0;
  };
  if (size % SHAPE_RECORD_BYTES != 0) {
    std::snprintf(text, sizeof text, "its size (%zu bytes) is not a whole number of %d-byte records", size,
                  SHAPE_RECORD_BYTES);
    return refuse(text);
  }
  const size_t count = size / SHAPE_RECORD_BYTES;
  if (count > static_cast<size_t>(SHAPE_DB_MAX_SIZE)) {
    std::snprintf(text, sizeof text, "it holds %zu records, more than %d", count, SHAPE_DB_MAX_SIZE);
    return refuse(text);
  }
  uint32_t previous = 0;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* b = bytes + i * SHAPE_RECORD_BYTES;
    shape_record r;
    // Treats the record as eight consecutive 32-bit fields starting at local_hash. Reordering or
    // inserting fields in shape_record would change how the file is read.
    int32_t* field = &r.local_hash;
    for (int k = 0; k < 8; ++k) field[k] = read_le32(b + 4 * k);
    const uint32_t hash = static_cast<uint32_t>(r.local_hash);
    // Equal hashes are refused as well as falling ones, since the search expects one record per
    // hash. The first record is exempt because its hash may be 0, the starting value of previous.
    if (i > 0 && hash <= previous) {
      std::snprintf(text, sizeof text, "record %zu: its hash is not above the one before", i);
      return refuse(text);
    }
    if (r.shape < 0 || r.shape > 97) {
      std::snprintf(text, sizeof text, "record %zu: shape %d lies outside 0..97", i, r.shape);
      return refuse(text);
    }
    // The score divides by goodhits + badhits and expects a share between 0 and 100, which a
    // negative count would upset. Two zero counts do pass here and are handled by
    // shape_record_score.
    if (r.goodhits < 0 || r.badhits < 0) {
      std::snprintf(text, sizeof text, "record %zu: negative goodhits or badhits", i);
      return refuse(text);
    }
    previous = hash;
    shape_database[i] = r;
  }
  size_of_shape_database = static_cast<int32_t>(count);
  return 1;
}

void load_shape_block() {
  // Whatever was loaded before is dropped first, so a missing or refused file leaves no records.
  // An empty file loads as an empty table without an alert.
  size_of_shape_database = 0;
  std::FILE* file = std::fopen("shape.blk", "rb");
  if (!file) {
    alert("failed to load shape.blk");
    return;
  }
  // Read at most one record more than the table holds: enough to know a
  // file is too big without reading all of it.
  constexpr size_t cap = static_cast<size_t>(SHAPE_DB_MAX_SIZE + 1) * SHAPE_RECORD_BYTES;
  std::vector<unsigned char> bytes(cap + 1);
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  const bool read_error = std::ferror(file) != 0;
  std::fclose(file);
  std::string why;
  if (read_error) why = "it could not be read";
  else if (got > cap - SHAPE_RECORD_BYTES) why = "it holds more than 95000 records";
  else load_shape_records(bytes.data(), got, &why);
  if (!why.empty()) {
    size_of_shape_database = 0;
    alert(("failed to load shape.blk: " + why).c_str());
  }
}

// Returns the index of the record with this hash, or -1 with shape_insert_place set to where it
// would keep the order. Hashes compare as unsigned although the field is signed.
int32_t find_in_shape_database(uint32_t hash) {
  const int32_t n = size_of_shape_database;
  auto key = [](int32_t i) { return static_cast<uint32_t>(shape_database[i].local_hash); };
  if (n <= 0) {
    shape_insert_place = 0;
    return -1;
  }
  if (n == 1) {
    if (key(0) == hash) return 0;
    shape_insert_place = hash < key(0) ? 0 : 1;
    return -1;
  }
  if (hash > key(n - 1)) {
    shape_insert_place = n;
    return -1;
  }
  if (hash == key(n - 1)) return n - 1;
  if (hash == key(0)) return 0;
  if (hash < key(0)) {
    shape_insert_place = 0;
    return -1;
  }
  // The ends are ruled out by now, so key(low) < hash < key(high) holds on every round and high is
  // the insertion place once the two are neighbours. With keys 10, 20, 30, 40 and hash 25, low
  // becomes 1, then high becomes 2, and the place is 2.
  int32_t low = 0, high = n - 1;
  while (high - low > 1) {
    const int32_t mid = low + (high - low) / 2;
    const uint32_t k = key(mid);
    if (k == hash) return mid;
    if (k > hash) high = mid;
    else low = mid;
  }
  shape_insert_place = high;
  return -1;
}

// ---- Local hash ----------------------------------------------------------------
void make_near_board() {
  // 8 stands for no stone within 7 steps, counting a diagonal step as one. best_match compares
  // this with a type's radius to skip windows that hold no stone.
  for (int32_t p = first_point; p <= last_point; ++p) NEAR[p] = 8;
  for (int32_t s = first_point; s <= last_point; ++s) {
    if (BD[s] != BLACK && BD[s] != WHITE) continue;
    const point_window w(s);
    for (int dy = -7; dy <= 7; ++dy) {
      for (int dx = -7; dx <= 7; ++dx) {
        const int d = std::max(std::abs(dx), std::abs(dy));
        // A stone does not count for its own point, so there NEAR gives the distance to the
        // nearest other stone.
        if (d == 0) continue;
        const int32_t q = w.point(0, dx, dy);
        if (q != 0 && NEAR[q] > d) NEAR[q] = static_cast<uint8_t>(d);
      }
    }
  }
}

namespace {

// The hash of make_local_hash, with every orientation (fixed < 0) or only
// the fixed one.
uint32_t local_hash(int32_t p, int32_t t, int32_t* legal, int32_t q, int fixed) {
  *legal = 0;
  // Reset before the first refusal can return, so that no values from an earlier call survive.
  num_empty_rivals = 0;
  shape_newest_stone = 0;
  shape_best_orientation = fixed < 0 ? 0 : fixed;
  if (t < 0 || t >= shape_region_count) return 0;
  const shape_region_type& rt = shape_region_types[t];
  const point_window w(p);
  if (!on_board(p)) return 0;
  if (rt.edge_flag && MNQBD[p] != 1) return 0;
  if (q != 0) {
    if (!on_board(q)) return 0;
    // A cheap test against the square window only. Whether q is really an empty cell of the region
    // is settled by q_met after the cells have been read.
    if (std::abs(XORD[q] - XORD[p]) > rt.radius || std::abs(YORD[q] - YORD[p]) > rt.radius) return 0;
  }
  const uint32_t* keys[8];
  for (int k = 0; k < 8; ++k) keys[k] = reinterpret_cast<const uint32_t*>(hash_randoms[k]);
  // 3 - v exchanges colours 1 and 2.
  const int swap = shape_colour_swap ? 3 : 0;
  // Read the region once: off the board ends it; count stones and rivals,
  // look for q, and note each cell's key tables.
  const region_list& list = regions[t];
  uint8_t table[121][3];  // per cell: second-line table (0 none), liberty table (0 none), colour table
  int stones = 0;
  bool q_met = false;
  for (int32_t i = 0; i < list.count; ++i) {
    const region_cell& c = list.cells[i];
    const int32_t cell = w.point(0, c.dx, c.dy);
    // This also drops the copies of an edge type whose region points out over the edge, leaving
    // the ones that fit.
    if (cell == 0) return 0;  // the region leaves the board
    const int v = BD[cell];
    table[i][0] = MNQBD[cell] == 2 ? 3 : 0;
    table[i][1] = 0;
    if (v == EMPTY) {
      // When p is empty and belongs to the region, it is counted here as one of its own rivals.
      if (c.rival) ++num_empty_rivals;
      if (cell == q) q_met = true;
      table[i][2] = 0;
    } else {
      ++stones;
      if (cell != p && MNBD[cell] > shape_newest_stone) shape_newest_stone = MNBD[cell];
      // Only the 3 x 3 core records liberties, in tables 4 to 7 for one, two, three and four or
      // more. Farther stones add just their colour, so their liberties do not split otherwise
      // equal patterns.
      if (c.core) table[i][1] = static_cast<uint8_t>(3 + std::min(ALIBSI[ARMYAT[cell]], 4));
      table[i][2] = static_cast<uint8_t>(swap ? swap - v : v);
    }
  }
  if (q != 0 && !q_met) return 0;
  if (stones > 7) return 0;  // not looked up
  const int first = fixed < 0 ? 0 : fixed;
  const int last = fixed < 0 ? 7 : fixed;
  uint32_t best = 0;
  // Each walk hashes the same contents under its own cell indices and the largest hash is kept. A
  // turned or mirrored position yields the same eight values in another order, so it ends with the
  // same hash.
  for (int o = first; o <= last; ++o) {
    uint32_t h = static_cast<uint32_t>(rt.shape_number);
    for (int32_t i = 0; i < list.count; ++i) {
      const int j = list.cells[i].j[o];
      // The keys a cell contributes are combined with exclusive or, so the order of the cells is
      // irrelevant. A colour 1 stone in the core with six liberties, where MNQBD is 2, adds its
      // keys from tables 3, 7 and 1.
      if (table[i][0]) h ^= keys[3][j];
      if (table[i][1]) h ^= keys[table[i][1]][j];
      h ^= keys[table[i][2]][j];
    }
    // The first of equal maxima wins.
    if (o == first || h > best) {
      best = h;
      shape_best_orientation = o;
    }
  }
  *legal = 1;
  return best;
}

// Marks type t's region around p with 'x'; returns its cell count.
int32_t paint_region(int32_t p, int32_t t) {
  // Adds to what is already painted; a caller that wants this region alone must clear the board
  // first.
  const point_window w(p);
  const region_list& list = regions[t];
  for (int32_t i = 0; i < list.count; ++i) {
    const int32_t cell = w.point(0, list.cells[i].dx, list.cells[i].dy);
    if (cell != 0) shape_paint_board[cell] = 'x';
  }
  return list.count;
}

// 1 when type t's region around p holds every painted cell (marked of them)
// and at least one cell more.
bool extends_painted(int32_t p, int32_t t, int32_t marked) {
  const point_window w(p);
  const region_list& list = regions[t];
  int32_t found = 0;
  for (int32_t i = 0; i < list.count; ++i) {
    const int32_t cell = w.point(0, list.cells[i].dx, list.cells[i].dy);
    if (cell != 0 && shape_paint_board[cell] == 'x') ++found;
  }
  // Equality with marked means that no painted cell lies outside this region. The second test
  // rejects a region of the same cells, so each step in best_match strictly grows.
  return found == marked && list.count > found;
}

}  // namespace

uint32_t make_local_hash(int32_t p, int32_t t, int32_t* legal, int32_t q) {
  return local_hash(p, t, legal, q, -1);
}

// ---- Scores and the best match ------------------------------------------------
int32_t shape_record_score(const shape_record& r, int32_t rivals) {
  // Added in 64 bits so that two large counts cannot overflow.
  const int64_t hits = static_cast<int64_t>(r.goodhits) + r.badhits;
  if (hits <= 0) {
    alert("g_p_b = 0");
    return 0;
  }
  // Every point looked up is an empty cell of its own region, so rivals is
  // at least 1; the guard keeps a stray call from dividing by zero.
  const int64_t s = static_cast<int64_t>(r.goodhits) * 100 / hits + (-100 / std::max(rivals, 1));
  return s < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(s, 100));
}

int32_t shape_age_weight(int32_t av_moves) {
  static const int32_t kWeights[15] = {10, 100, 99, 97, 94, 90, 85, 79, 72, 64, 55, 45, 34, 30, 20};
  // The weight falls with the average age: 100 at 1, 90 at 5, 20 at 14. Anything outside 1 to 14,
  // including 0, gets 10.
  return av_moves >= 1 && av_moves <= 14 ? kWeights[av_moves] : 10;
}

int32_t best_match(int32_t p) {
  // Early in the game points are filtered by their place on the board before any hashing: up to
  // move 4 MNQBD must be at least 3 and MAXQ at most 5, and up to move 10 MNQBD must lie from 2 to
  // 5.
  if (movenumber <= 4) {
    if (MNQBD[p] < 3 || MAXQ[p] > 5) return -1;
  } else if (movenumber <= 10) {
    if (MNQBD[p] < 2 || MNQBD[p] > 5) return -1;
  }
  for (int32_t q = first_point; q <= last_point; ++q) shape_paint_board[q] = 0;
  int32_t first = 0, end = shape_region_count;
  // A diagnosis number narrows the search to that one type; -1 means all of them.
  if (diagnose_shape_number != -1) {
    first = diagnose_shape_number;
    end = first + 1;
    if (first < 0 || first >= shape_region_count) return -1;
  }
  // Per type: set aside, its record and score, and its best orientation.
  bool aside[MAX_SHAPE_REGION_TYPES] = {};
  // These three are filled only for types that survive the hashing pass, so aside must be tested
  // before reading them.
  int32_t record[MAX_SHAPE_REGION_TYPES];
  int32_t score[MAX_SHAPE_REGION_TYPES];
  int32_t turn[MAX_SHAPE_REGION_TYPES];
  for (int32_t t = first; t < end; ++t)
    if (shape_region_types[t].radius < NEAR[p]) aside[t] = true;

  // Pass 0 hashes every type; the hashes and scores stand for the later
  // passes, which only ask whether a region grows the one chosen so far.
  int32_t result = -1, chosen = -1, best_score = 0;
  for (int32_t t = first; t < end; ++t) {
    if (aside[t]) continue;
    int32_t legal;
    const uint32_t h = make_local_hash(p, t, &legal, 0);
    if (!legal) {
      aside[t] = true;
      continue;
    }
    const int32_t r = find_in_shape_database(h);
    if (r < 0) {
      // This applies only if the 3 x 3 was actually hashed. With no stone next to p, or with the
      // window over the edge, type 0 was set aside and the larger types are still tried.
      if (t == 0) return -1;  // no 3 x 3 match: nothing larger is worth a look
      aside[t] = true;
      continue;
    }
    record[t] = r;
    turn[t] = shape_best_orientation;
    score[t] = shape_record_score(shape_database[r], num_empty_rivals);
    // Strict comparison: a tie stays with the lower type index, and a type scoring 0 is never
    // chosen.
    if (score[t] > best_score) {
      best_score = score[t];
      chosen = t;
    }
  }
  int32_t marked = 0;
  // Each round takes the best-scoring type that strictly contains the one chosen before. Size
  // outranks score, because best_score restarts at 0: a 3 x 3 scoring 60 gives way to a 5 x 5
  // around it scoring 40. Every round sets a type aside, so the loop ends.
  while (chosen >= 0) {
    for (int32_t q = first_point; q <= last_point; ++q) shape_paint_board[q] = 0;
    marked = paint_region(p, chosen);
    aside[chosen] = true;
    result = chosen;
    chosen = -1;
    best_score = 0;
    for (int32_t t = first; t < end; ++t) {
      if (aside[t] || score[t] <= best_score) continue;
      if (!extends_painted(p, t, marked)) continue;
      best_score = score[t];
      chosen = t;
    }
  }
  if (result < 0) return -1;
  int32_t legal;
  // The globals still describe the last type hashed, not the chosen one. Hashing the result again
  // in its stored orientation restores them, and make_shape_suggestions needs num_empty_rivals
  // from here for its score.
  local_hash(p, result, &legal, 0, turn[result]);
  paint_region(p, result);
  return record[result];
}

void make_shape_suggestions() {
  make_near_board();
  for (int32_t p = first_point; p <= last_point; ++p) {
    // Points with SSV set keep their earlier values, and the main loop skips them too.
    if (SSV[p]) continue;
    PGBS[p] = 0;
    SDB[p] = 0;
    SDBGN[p] = SDBAN[p] = SDBNH[p] = SDBCO[p] = 0;
  }
  shape_colour_swap = 0;
  engine_yield_point();
  if (size_of_shape_database > 0) {
    for (int32_t p = first_point; p <= last_point; ++p) {
      engine_yield_point();
      // A stop leaves the remaining points with no suggestion, but PSM is still filled below.
      if (stop_request) break;
      if (BD[p] != EMPTY || SSV[p]) continue;
      const int32_t r = best_match(p);
      if (r < 0) continue;
      const shape_record& rec = shape_database[r];
      // Must follow best_match directly, since it reads the num_empty_rivals left for the chosen
      // type.
      const int32_t s = shape_record_score(rec, num_empty_rivals);
      SDBCO[p] = s;
      if (rec.game < 0 || rec.game > 32000) alert("overflow? x365267");
      SDBGN[p] = rec.game;
      SDBAN[p] = rec.av_moves_till_played;
      SDBNH[p] = rec.numhits;
      // Stored one higher so that 0 can mean no match.
      SDB[p] = static_cast<uint8_t>(rec.shape + 1);
      // A score of 50 with an average age of 5 gives 50 * 90 / 100 = 45.
      PGBS[p] = static_cast<uint8_t>(s * shape_age_weight(rec.av_moves_till_played) / 100);
    }
  }
  engine_yield_point();
  for (int32_t p = first_point; p <= last_point; ++p) PSM[p] = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == EMPTY) PSM[p] = static_cast<uint8_t>(PGBS[p] + 100);
}

// ---- Maintenance ----------------------------------------------------------------
void add_to_shape_database(uint32_t hash, int32_t t, int32_t game, int32_t elapsed) {
  const int32_t i = find_in_shape_database(hash);
  if (i >= 0) {
    shape_record& r = shape_database[i];
    const int32_t n = r.numhits;
    r.numhits = n + 1;
    // A running average that needs no stored sum: with one earlier hit at 400 and a new value of
    // 700 it becomes 400 + 300 / 2 = 550. The other fields keep the values of the first sighting.
    r.av_moves_till_played += (elapsed - r.av_moves_till_played) / (n + 1);
    return;
  }
  if (size_of_shape_database >= SHAPE_DB_MAX_SIZE) {
    alert("size_of_shape_database == MAX_SIZE..!");
    return;
  }
  // Still valid because the search above missed and nothing has changed the table since.
  const int32_t at = shape_insert_place;
  // Opens a gap in the sorted order. The size check above guarantees room for the last record, and
  // inserting at the end moves nothing.
  std::memmove(&shape_database[at + 1], &shape_database[at],
               static_cast<size_t>(size_of_shape_database - at) * sizeof(shape_record));
  shape_database[at] = {static_cast<int32_t>(hash), 1, movenumber - 1, t, game, elapsed, 0, 0};
  ++size_of_shape_database;
}

void remove_low_hitters(int32_t minimum) {
  int32_t kept = 0;
  for (int32_t i = 0; i < size_of_shape_database; ++i)
    if (shape_database[i].numhits >= minimum) shape_database[kept++] = shape_database[i];
  size_of_shape_database = kept;
}

int32_t write_shape_dat(int32_t n) {
  char name[32];
  if (n == -1) std::snprintf(name, sizeof name, "shape.dat");
  else std::snprintf(name, sizeof name, "xx%03d.dat", n);
  int32_t first = 0, end = shape_region_count;
  if (n != -1) {
    // Finds the range of table entries with this shape number. Copies directly follow their base,
    // so the range has no gaps: number 1 covers types 1 to 4 and gives first 1, end 5. An unknown
    // number gives an empty range at 0.
    first = end = -1;
    for (int32_t t = 0; t < shape_region_count; ++t) {
      if (shape_region_types[t].shape_number != n) continue;
      if (first < 0) first = t;
      end = t + 1;
    }
    if (first < 0) first = end = 0;
  }
  std::string text = std::string(".") + name + "\n";
  char line[160];
  std::snprintf(line, sizeof line, ".for (shape = %d;shape < %d;shape++)\n", first, end);
  text += line;
  text += std::string(".[") + (shape_region_count > 0 ? shape_region_types[first].name : "") + "]\n";
  text += ".         # Hit Mov Shp Gam  Av  Gd    Bd\n";
  for (int32_t i = 0; i < size_of_shape_database; ++i) {
    const shape_record& r = shape_database[i];
    // The hash is printed as signed while the table is sorted as unsigned, so hashes from the
    // upper half appear as negative numbers after the positive ones.
    std::snprintf(line, sizeof line, "%011d %d %d %d %d %d %d %d \n", r.local_hash, r.numhits, r.movenumber, r.shape,
                  r.game, r.av_moves_till_played, r.goodhits, r.badhits);
    text += line;
  }
  std::string why;
  if (platform::WriteFileReplacing(name, text, &why)) return 1;
  alert(why.c_str());
  return 0;
}

namespace {

// Column and row steps of a neighbour offset (every offset is a few points
// at most in either direction).
void offset_steps(int32_t offset, int& dx, int& dy) {
  const int half = stride / 2;
  // Rounds to the nearest row, so a small step left or right does not shift the row count. If
  // stride were 20, offset 19 would give dy = 29 / 20 = 1 and dx = -1.
  dy = (offset + (offset >= 0 ? half : -half)) / stride;
  dx = offset - dy * stride;
}

// One pass over every record: collection (statistics false) or the hit
// counts (true). Records that cannot be read or stop early are reported.
void replay_games(const shape_game_source& source, int32_t number, bool statistics, shape_build_report* report) {
  std::vector<int32_t> types;
  // Every turned copy of the shape takes part, since a pattern near an edge may fit only some of
  // them.
  for (int32_t t = 0; t < shape_region_count; ++t)
    if (shape_region_types[t].shape_number == number) types.push_back(t);
  std::vector<shape_game_move> moves;
  for (int32_t game = 0; game < source.count; ++game) {
    std::string why;
    moves.clear();
    if (!source.set_up || !source.set_up(game, moves, why)) {
      if (report) report->notes.push_back("record " + std::to_string(game) + ": " + why);
      continue;
    }
    if (report) ++report->games_read;
    debug_printf("%s Analysing %d of %d %s\n", statistics ? "statistics" : "collection", game + 1, source.count,
                 "");
    for (size_t m = 0; m < moves.size(); ++m) {
      const int32_t c = moves[m].colour, p = moves[m].point;
      // A zero point skips the hashing, but the move is still played below.
      if (p != 0) {
        if (legal_move(c, p) != MOVE_LEGAL) {
          if (report) {
            ++report->games_ended_early;
            report->notes.push_back("record " + std::to_string(game) + ": move " + std::to_string(m + 1) +
                                    " refused, the rest is skipped");
          }
          break;
        }
        // Shows the mover as colour 1 whichever side plays, so both sides' moves feed the same
        // records.
        shape_colour_swap = c == WHITE;
        for (const int32_t t : types) {
          int32_t legal;
          // Hashed before the move is played, so p is still empty, as it is when suggestions are
          // looked up.
          const uint32_t h = make_local_hash(p, t, &legal, 0);
          if (!statistics) {
            // The age is stored in hundredths so that the whole-number running average loses less;
            // build_shape_database divides it back.
            if (legal) add_to_shape_database(h, t, game, (movenumber - shape_newest_stone) * 100);
            continue;
          }
          if (legal) {
            const int32_t r = find_in_shape_database(h);
            if (r >= 0) ++shape_database[r].goodhits;
          }
          const point_window w(p);
          // The nearby empty points count as choices the player passed over. Passing p as q
          // demands that the rival's region contains the point really played.
          for (int k = 0; k < 19; ++k) {
            int dx, dy;
            offset_steps(nb_offsets[k], dx, dy);
            const int32_t p2 = w.point(0, dx, dy);
            if (p2 == 0 || BD[p2] != EMPTY) continue;
            if (MNQBD[p] == 1 && (std::abs(dx) > 2 || std::abs(dy) > 2)) continue;
            int32_t legal2;
            const uint32_t h2 = make_local_hash(p2, t, &legal2, p);
            // A neighbour with the same hash is the same pattern as the move played, so it is not
            // counted against it.
            if (!legal2 || h2 == h) continue;
            const int32_t r2 = find_in_shape_database(h2);
            if (r2 >= 0) ++shape_database[r2].badhits;
          }
        }
      }
      // Comes after the hashing and also runs for zero points, which keeps the position in step
      // with the record.
      if (play_game_move(c, p) != 1) {
        if (report) {
          ++report->games_ended_early;
          report->notes.push_back("record " + std::to_string(game) + ": move " + std::to_string(m + 1) +
                                  " hit an engine limit, the rest is skipped");
        }
        break;
      }
    }
  }
  shape_colour_swap = 0;
}

}  // namespace

void build_shape_database(const shape_game_source& source, int32_t first, int32_t last, int32_t minimum,
                          shape_build_report* report) {
  // Counts the full-table alerts while passing every alert on.
  static shape_build_report* counting = nullptr;
  static engine_alert_listener outer = nullptr;
  counting = report;
  outer = alert_listener;
  alert_listener = [](const char* text) {
    // With a report given, the full-table alert is counted instead of being passed on; other
    // alerts still reach the outer listener if there is one.
    if (counting && std::strcmp(text, "size_of_shape_database == MAX_SIZE..!") == 0) ++counting->table_full_alerts;
    else if (outer) outer(text);
  };
  for (int32_t n = std::max(first, 0); n <= last && n < SHAPE_NUMBERS; ++n) {
    // Each shape starts from an empty table, so whatever was loaded is lost, and after the call
    // only the last shape's records remain in memory.
    size_of_shape_database = 0;
    replay_games(source, n, false, report);
    if (report) report->collected += size_of_shape_database;
    // Turns the hundredths used while collecting back into whole moves, dropping the fraction. It
    // must come before the file is written.
    for (int32_t i = 0; i < size_of_shape_database; ++i) shape_database[i].av_moves_till_played /= 100;
    remove_low_hitters(minimum);
    if (report) report->kept += size_of_shape_database;
    for (int32_t i = 0; i < size_of_shape_database; ++i) shape_database[i].goodhits = shape_database[i].badhits = 0;
    // Hits are counted in a second replay, after the rare patterns are gone, so that every kept
    // record is measured over all the games and not just from its first sighting on.
    replay_games(source, n, true, nullptr);  // the same records again: nothing new to report
    write_shape_dat(n);
  }
  alert_listener = outer;
  counting = nullptr;
}
