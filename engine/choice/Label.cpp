// Joseki library, joseki board and bias board.
#include "Label.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Armies.h"
#include "Fan.h"
#include "Genfuncs.h"
#include "Loselad.h"
#include "Misc.h"
#include "Play.h"

#include "choiceboards.h"
#include "run_state.h"
#include "evalboards.h"
#include "sinks.h"
#include "window.h"

// Owned here: allocated by the first load, reused by later loads and released by
// free_pattern_memory.
uint8_t* mem_for_gen_patterns = nullptr;
int32_t pattern_bytes = 0;
// The number of "COM: " texts in the file, used as the upper limit when the patterns are indexed.
int32_t num_patterns = 0;
// How many entries of quick_access_structure are valid. It is 0 from a load until
// compile_quick_access_structure has run, and the matcher and the browser then find no pattern.
int32_t indexed_patterns = 0;
// The entries hold pointers into mem_for_gen_patterns, so they are meaningless once that memory is
// reloaded or freed.
quick_access_entry quick_access_structure[MAX_PATTERNS];

// read_pattern_record leaves its findings in these four. record_point is set by stone and label
// records, the run values by runs of empty points, and each keeps its old value when another kind
// of record is read.
int32_t record_point = 0;
int32_t record_run_first = 0;
int32_t record_run_count = 0;
int32_t record_extra_units = 0;

uint8_t strategic_joseki_boost[BOARD_CELLS];
uint8_t must_try_board[BOARD_CELLS];
uint8_t pattern_detected_non_sente[BOARD_CELLS];

// What the labels of the pattern being matched have named so far. match_joseki_pattern empties the
// lists first, and record_match must use them before the next match starts.
joseki_point_list jl_j, jl_x, jl_fdt, jl_ndt, jl_ns, jl_sen, jl_try, jl_tdj, jl_tdjk;
// The key point of the current match, with 0 for none.
int32_t jl_k = 0;

namespace {
char loaded_name[12] = "";        // the loaded file's name, at most 11 characters
int32_t comments_barred = 0;      // set after each comment line while compiling
int32_t comment_fault = 0;        // a "COM:" text line was met while barred
// Lets a walk through the patterns in rising order move on from the last one instead of starting
// at the first byte each time.
int32_t cache_index = -1;         // pattern_start's one-entry cache
const uint8_t* cache_pos = nullptr;

const uint8_t* library_end() { return mem_for_gen_patterns + pattern_bytes; }

// Count line at pos: its number, and the position after its '\n'; null when
// it is no number or runs past the end.
const uint8_t* read_count_line(const uint8_t* pos, const uint8_t* end, int32_t& number) {
  number = 0;
  int32_t digits = 0;
  while (pos < end && *pos != '\n') {
    // At most six digits are taken, so the number cannot exceed 999999 and cannot overflow.
    if (*pos < '0' || *pos > '9' || digits == 6) return nullptr;
    number = number * 10 + (*pos - '0');
    ++digits;
    ++pos;
  }
  if (pos == end || digits == 0) return nullptr;
  return pos + 1;
}

// Length of the record at pos, with its line units and the highest point it
// names, or 0 when it runs past end.
int32_t record_length(const uint8_t* pos, const uint8_t* end, int32_t& units, int32_t& high_point) {
  // The first byte tells the kind of record. 'B' and 'W' are followed by a two-byte point, high
  // byte first, so bytes 1 and 4 mean 260. A label runs from '_' to a blank and then has such a
  // point. A byte with the top bit set starts a run of empty points, and anything else is text up
  // to '\n'.
  const int32_t left = static_cast<int32_t>(end - pos);
  units = 1;
  high_point = 0;
  if (left <= 0) return 0;
  const uint8_t b = pos[0];
  if (b == 'B' || b == 'W') {
    if (left < 3) return 0;
    high_point = pos[1] * 256 + pos[2];
    return 3;
  }
  if (b == '_') {
    const void* blank = std::memchr(pos + 1, ' ', static_cast<size_t>(left - 1));
    if (!blank) return 0;
    // The blank's index plus 3 covers the blank itself and the two point bytes: for "_K " the
    // blank is at 2 and the record has 5 bytes.
    const int32_t n = static_cast<int32_t>(static_cast<const uint8_t*>(blank) - pos) + 3;
    if (n > left) return 0;
    high_point = pos[n - 2] * 256 + pos[n - 1];
    return n;
  }
  if (b & 0x80) {
    if (left < 3) return 0;
    // The count is stored as a digit character. First point 21 with '3' stands for 21 to 23, which
    // makes 3 units and a highest point of 23.
    const int32_t count = pos[2] - '0';
    units = count;
    high_point = count > 0 ? pos[1] + count - 1 : pos[1];
    return 3;
  }
  const void* nl = std::memchr(pos, '\n', static_cast<size_t>(left));
  if (!nl) return 0;
  return static_cast<int32_t>(static_cast<const uint8_t*>(nl) - pos) + 1;
}

// Walks the whole file as the reader will; on the first fault fills why and
// returns the byte offset of the pattern it lies in, else -1.
int32_t check_library(const uint8_t* data, int32_t size, int32_t& pattern, char* why, size_t why_size) {
  // Everything read later depends on this check having passed. A pattern is a count line followed
  // by records whose units add up to that count, with a run counting one unit for each point. For
  // a bad record the offset returned is that of the record itself.
  const uint8_t* end = data + size;
  const uint8_t* pos = data;
  pattern = 0;
  while (pos < end) {
    const int32_t at = static_cast<int32_t>(pos - data);
    int32_t units = 0;
    pos = read_count_line(pos, end, units);
    if (!pos) {
      std::snprintf(why, why_size, "count line is not a number");
      return at;
    }
    for (int32_t done = 0; done < units;) {
      int32_t u = 0, high = 0;
      const int32_t n = record_length(pos, end, u, high);
      if (n == 0) {
        std::snprintf(why, why_size, "records run past the end of the file");
        return static_cast<int32_t>(pos - data);
      }
      if (high > MAX_PATTERN_POINT) {
        std::snprintf(why, why_size, "point %d is off the board", high);
        return static_cast<int32_t>(pos - data);
      }
      pos += n;
      // Units are added rather than records, since one run can cover several units of the count.
      done += u;
    }
    ++pattern;
  }
  return -1;
}

// Forgets the library but keeps the memory for the next load. The cache has to go too, because it
// points into the old bytes.
void empty_library() {
  if (mem_for_gen_patterns) mem_for_gen_patterns[0] = 0;
  pattern_bytes = 0;
  num_patterns = 0;
  indexed_patterns = 0;
  cache_index = -1;
  cache_pos = nullptr;
}

// Skips the units of the pattern whose count line is at pos.
const uint8_t* skip_pattern(const uint8_t* pos) {
  // Returns the count line of the next pattern, or library_end after the last one; null when the
  // pattern cannot be read.
  const uint8_t* end = library_end();
  int32_t units = 0;
  pos = read_count_line(pos, end, units);
  if (!pos) return nullptr;
  for (int32_t done = 0; done < units;) {
    int32_t u = 0, high = 0;
    const int32_t n = record_length(pos, end, u, high);
    if (n == 0) return nullptr;
    pos += n;
    done += u;
  }
  return pos;
}
}  // namespace

// ---- Library ---------------------------------------------------------------------

void load_pattern_file(const char* name) {
  // The old library is dropped before the new file is opened, so a missing or refused file leaves
  // an empty one. After success compile_quick_access_structure still has to run before any pattern
  // can be matched.
  if (!mem_for_gen_patterns) {
    mem_for_gen_patterns = static_cast<uint8_t*>(std::malloc(PATTERN_MEMORY_SIZE));
    if (!mem_for_gen_patterns) {
      alert("malloc failed! x53447");
      return;
    }
    debug_printf("malloced %d bytes for mem_for_gen_patterns (for pat.dat or min_pat.dat or similar)\n",
                 PATTERN_MEMORY_SIZE);
  }
  empty_library();
  loaded_name[0] = 0;
  debug_printf("Loading joseki data..\n");
  debug_printf("using uneditable COMPRESSED FAST joseki format (ok for publication)\n");
  // Stored before the file is opened, so get_pattern_file_name reports the requested name even
  // when loading fails; a longer name is cut to 11 characters.
  std::snprintf(loaded_name, sizeof loaded_name, "%s", name);
  std::FILE* file = std::fopen(name, "rb");
  if (!file) {
    char text[80];
    std::snprintf(text, sizeof text, "failed to open %s", name);
    alert(text);
    return;
  }
  std::memset(mem_for_gen_patterns, 0, PATTERN_MEMORY_SIZE);
  const size_t got = std::fread(mem_for_gen_patterns, 1, PATTERN_MEMORY_SIZE, file);
  std::fclose(file);
  const int32_t size = static_cast<int32_t>(got);
  // Only a warning; the bytes that were read are still checked and used.
  if (size > PATTERN_SIZE_WARNING) alert("joseki file could be too large!");
  int32_t pattern = 0;
  char why[64];
  const int32_t at = check_library(mem_for_gen_patterns, size, pattern, why, sizeof why);
  if (at >= 0) {
    char text[160];
    std::snprintf(text, sizeof text, "%s refused: pattern %d at byte %d: %s", name, pattern, at, why);
    alert(text);
    std::memset(mem_for_gen_patterns, 0, PATTERN_MEMORY_SIZE);
    return;
  }
  // Set only after the check, so library_end never takes in bytes of a refused file.
  pattern_bytes = size;
  int32_t count = 0;
  // Counts the text anywhere in the bytes, not pattern by pattern, so the total can differ from
  // the number of patterns the index reaches.
  for (int32_t p = 0; p + 5 <= size; ++p)
    if (std::memcmp(mem_for_gen_patterns + p, "COM: ", 5) == 0) ++count;
  num_patterns = count;
  debug_printf("Loaded joseki data (%s) size = %d first_free_pattern_reference_number = %d\n", name, size,
               num_patterns);
}

void load_patterns() { load_pattern_file(boardsize == 19 ? "min_pat.dat" : "pat13c.dat"); }

// Also right when nothing was loaded, as free accepts null. The indexed count goes to 0 with the
// memory, so no entry of the index is followed afterwards.
void free_pattern_memory() {
  std::free(mem_for_gen_patterns);
  mem_for_gen_patterns = nullptr;
  pattern_bytes = 0;
  num_patterns = 0;
  indexed_patterns = 0;
  cache_index = -1;
  cache_pos = nullptr;
}

// The buffer needs room for 12 bytes; the length returned includes the closing zero.
int32_t get_pattern_file_name(char* buffer) {
  const size_t n = std::strlen(loaded_name);
  std::memcpy(buffer, loaded_name, n + 1);
  return static_cast<int32_t>(n) + 1;
}

// text must have room for 80 characters. The result is the position of the next record, or null
// when there is no library or the record does not fit before its end.
const uint8_t* read_pattern_record(char* text, const uint8_t* pos) {
  text[0] = 0;
  record_extra_units = 0;
  if (!mem_for_gen_patterns || !pos) return nullptr;
  const uint8_t* end = library_end();
  int32_t units = 0, high = 0;
  const int32_t n = record_length(pos, end, units, high);
  if (n == 0) return nullptr;
  const uint8_t b = pos[0];
  if (b == 'B' || b == 'W') {
    text[0] = static_cast<char>(b);
    text[1] = 0;
    record_point = pos[1] * 256 + pos[2];
  } else if (b == '_') {
    // The four other bytes are '_', the blank and the two point bytes: "_TDJK " with its point is
    // 8 bytes long and has a label of 4.
    const int32_t label = n - 4;  // characters between '_' and the blank
    if (label > MAX_LABEL_TEXT) alert("labelbuf too long see text");
    const int32_t keep = label < MAX_LABEL_TEXT ? label : MAX_LABEL_TEXT;
    text[0] = '_';
    std::memcpy(text + 1, pos + 1, static_cast<size_t>(keep));
    // The blank is put back after a shortened label too, because label_fits and the browser find
    // the end of the label by it.
    text[keep + 1] = ' ';
    text[keep + 2] = 0;
    record_point = pos[n - 2] * 256 + pos[n - 1];
  } else if (b & 0x80) {
    text[0] = 'E';
    text[1] = 0;
    record_run_first = pos[1];
    record_run_count = pos[2] - '0';
    // The caller counts one unit for the record and adds these, so a run of 4 points is counted as
    // 1 + 3.
    record_extra_units = record_run_count - 1;
  } else {
    // Longer text is cut to 79 characters, while the return value still moves past the whole line.
    const int32_t len = n - 1 < 79 ? n - 1 : 79;
    std::memcpy(text, pos, static_cast<size_t>(len));
    text[len] = 0;
    if (comments_barred && std::strncmp(text, "COM:", 4) == 0) {
      alert("com_not_allowed!");
      comment_fault = 1;
    }
  }
  return pos + n;
}

namespace {
// The records of one pattern, one at a time, each left in text as
// read_pattern_record reads it (with record_point, record_run_first and
// record_run_count). The walk ends after the entry's count of units (a
// record with extra units counts them too), at the end of the library, or
// at a record that cannot be read, which broken() then tells.
class pattern_records {
 public:
  // The walk starts behind the comment line, which e.records does not count either.
  explicit pattern_records(const quick_access_entry& e) : pos_(e.first_record), units_(e.records) {}
  bool next() {
    if (done_ >= units_ || !pos_ || pos_ >= library_end()) return false;
    const uint8_t* after = read_pattern_record(text, pos_);
    if (!after) {
      broken_ = true;
      return false;
    }
    // Counted after a successful read, since record_extra_units belongs to the record just read.
    done_ += 1 + record_extra_units;
    pos_ = after;
    return true;
  }
  bool broken() const { return broken_; }
  // A stone record ("B" or "W").
  bool stone() const { return (text[0] == 'B' || text[0] == 'W') && text[1] == 0; }
  // A run of empty points ("E").
  bool empties() const { return text[0] == 'E' && text[1] == 0; }
  // A label record ("_" and the label's text).
  bool label() const { return text[0] == '_'; }

  char text[80] = {};

 private:
  const uint8_t* pos_;
  int32_t units_;
  int32_t done_ = 0;
  bool broken_ = false;
};
}  // namespace

// Finds the count line of pattern n by skipping the patterns before it. Asking for the cached
// pattern or the one after it avoids that walk; any other number starts again from the first byte.
// A negative n only empties the cache.
const uint8_t* pattern_start(int32_t n) {
  if (n < 0) {
    cache_index = -1;
    cache_pos = nullptr;
    return nullptr;
  }
  if (!mem_for_gen_patterns) return nullptr;
  const uint8_t* pos;
  int32_t i;
  if (cache_index >= 0 && n == cache_index + 1 && cache_pos) {
    pos = skip_pattern(cache_pos);
    i = n;
  } else if (n == cache_index && cache_pos) {
    return cache_pos;
  } else {
    pos = mem_for_gen_patterns;
    for (i = 0; i < n && pos && pos < library_end(); ++i) pos = skip_pattern(pos);
  }
  // The cache keeps its last good pattern when n lies beyond the end.
  if (!pos || pos >= library_end() || i != n) return nullptr;
  cache_index = n;
  cache_pos = pos;
  return pos;
}

// Walks each pattern once, notes where its records start, and sorts it into centre, edge or corner
// by the points it names. makejosbd uses that class to decide which shifts to try. MNQBD and MAXQ
// must be set up for the board size beforehand.
int32_t compile_quick_access_structure() {
  indexed_patterns = 0;
  comment_fault = 0;
  // Drops a cached position that may be left from earlier use.
  pattern_start(-1);
  char text[80];
  for (int32_t i = 0; i < num_patterns; ++i) {
    if (i >= MAX_PATTERNS) {
      alert("j gone bad?");
      break;
    }
    const uint8_t* start = pattern_start(i);
    if (!start) break;  // more "COM: " texts than patterns
    quick_access_entry& e = quick_access_structure[i];
    int32_t number = 0;
    const uint8_t* pos = read_count_line(start, library_end(), number);
    if (!pos) break;
    if (number < 1) alert("numlines = 0!");
    e.start = start;
    e.first_record = pos;
    // The comment line is the first unit of the count, so a count of 12 leaves 11 units for the
    // board records.
    e.records = number - 1;
    e.max_offset = 3;
    int32_t first_line = 0, corner = 0, last_examined = -1;
    // A point of the pattern: whether it lies on the first line or in a corner.
    auto examine = [&](int32_t p) {
      // Both flags only gather while the records are read: one point on the first line is enough
      // to keep a pattern from being a centre pattern.
      if (MNQBD[p] == 1) first_line = 1;
      if (MAXQ[p] == 1) corner = 1;
      last_examined = p;
    };
    comments_barred = 0;
    for (int32_t done = 0; done < number && pos;) {
      const uint8_t* next = read_pattern_record(text, pos);
      if (!next) break;
      // The first record is the comment. It may carry MAXOFF with a number that replaces the usual
      // shift of 3, and from here on a second "COM:" line is reported.
      if (done == 0) {
        e.first_record = next;
        if (const char* m = std::strstr(text, "MAXOFF")) e.max_offset = std::atoi(m + 6);
        comments_barred = 1;
      } else if (text[0] == 'E' && text[1] == 0) {
        if (record_run_count < 1 || record_run_count > MAX_RUN) alert("goof x8776565");
        // When the last stone or label named NO_POINT_MARKER, the run is not examined and the
        // first-line flag is dropped. The pattern then counts as a centre pattern unless a later
        // record touches the first line.
        if (last_examined == NO_POINT_MARKER) {
          first_line = 0;
        } else {
          for (int32_t k = 0; k < record_run_count; ++k) examine(record_run_first + k);
        }
      } else if (((text[0] == 'B' || text[0] == 'W') && text[1] == 0) || text[0] == '_') {
        const int32_t p = record_point;
        // The marker is no point of the board and must not be used as an index into MNQBD or MAXQ.
        if (p == NO_POINT_MARKER)
          last_examined = p;
        else if (p < BOARD_CELLS)
          examine(p);
      }
      done += 1 + record_extra_units;
      pos = next;
    }
    comments_barred = 0;
    // Without a first-line point the pattern may lie anywhere; with one but no corner point it may
    // slide along the side; with both it is fixed in the corner. Only edge patterns keep their
    // max_offset.
    e.centre = !first_line;
    e.edge = first_line && !corner;
    if (!e.edge) e.max_offset = 0;
    // Raised only after the entry is complete, so an early break leaves the finished entries
    // usable.
    indexed_patterns = i + 1;
  }
  if (comment_fault) alert("see j");
  return num_patterns;
}

// The comment text of pattern n (after "COM: "), without its '\n'.
static void pattern_comment(int32_t n, char* out, size_t size) {
  // Works on the bytes between the count line and the first board record. The text is cut to fit
  // size, and an invalid number gives an empty string.
  out[0] = 0;
  if (n < 0 || n >= indexed_patterns) return;
  const quick_access_entry& e = quick_access_structure[n];
  int32_t number = 0;
  const uint8_t* pos = read_count_line(e.start, library_end(), number);
  if (!pos) return;
  const uint8_t* stop = e.first_record;
  if (stop - pos >= 5 && std::memcmp(pos, "COM: ", 5) == 0) pos += 5;
  size_t len = static_cast<size_t>(stop - pos);
  if (len > 0 && stop[-1] == '\n') --len;
  if (len >= size) len = size - 1;
  std::memcpy(out, pos, len);
  out[len] = 0;
}

// ---- Joseki board ----------------------------------------------------------------

int32_t place_pattern_point(int32_t p, int32_t t, int32_t dx, int32_t dy) {
  // The point is split into column and row, turned or mirrored, and only then shifted. The result
  // is 0 when the point lies off the board before or after the shift.
  if (p < 0 || p > MAX_PATTERN_POINT || stride <= 0) return 0;
  // The stride is one more than the board size, so S - x mirrors 1..19 into 19..1. With t = 2 the
  // point at column 3, row 4 goes to column 17, row 4, which is 4 * 20 + 17 = 97.
  const int32_t S = stride, x = p % S, y = p / S;
  int32_t c, r;
  switch (t & 7) {
    case 0: c = x; r = y; break;
    case 1: c = y; r = x; break;
    case 2: c = S - x; r = y; break;
    case 3: c = S - y; r = x; break;
    case 4: c = y; r = S - x; break;
    case 5: c = x; r = S - y; break;
    case 6: c = S - x; r = S - y; break;
    default: c = S - y; r = S - x; break;
  }
  if (x < 1 || x > boardsize || y < 1 || y > boardsize) return 0;
  c += dx;
  r += dy;
  if (c < 1 || c > boardsize || r < 1 || r > boardsize) return 0;
  return r * S + c;
}

namespace {
void list_add(joseki_point_list& list, int32_t point, int32_t value = 0) {
  // Since 0 is dropped here, the lists hold board points only and their readers can index boards
  // without a test. Once a list is full, further points are dropped.
  if (point == 0 || list.count >= JOSEKI_LIST_SIZE) return;  // off the board, or full
  list.point[list.count] = point;
  list.value[list.count] = value;
  if (++list.count == JOSEKI_LIST_SIZE) alert("OVERFLOW x534");
}
int32_t list_size(const joseki_point_list& list) { return list.count; }

void reset_lists() {
  for (joseki_point_list* l : {&jl_j, &jl_x, &jl_fdt, &jl_ndt, &jl_ns, &jl_sen, &jl_try, &jl_tdj, &jl_tdjk})
    l->count = 0;
  jl_k = 0;
}

// A point off the board reads as OFFBOARD, so it satisfies neither a stone nor an empty point of a
// pattern.
int32_t cell_at(int32_t q) { return q == 0 ? OFFBOARD : BD[q]; }

// A group label point: empty or the group's colour; notes a stone of it.
struct label_group {
  int32_t points = 0;
  int32_t stones = 0;
};

// Plays colour at an empty point when the move is legal.
bool try_stone(int32_t colour, int32_t point) {
  // True means one stone was really played, and the caller owes one take_back for it.
  if (point == 0 || BD[point] != EMPTY) return false;
  if (legal_move(colour, point) != MOVE_LEGAL) return false;
  return make_move(colour, point) == 1;
}

// The one J point a TDJ or TDJK test plays at, or 0 (with its alert) when
// there is none or it is occupied.
int32_t tdj_joseki_point(const char* none, const char* too_many, const char* occupied) {
  const int32_t jn = list_size(jl_j);
  if (jn == 0) {
    alert(none);
    return 0;
  }
  // Several J points only raise an alert; the test goes on with the first one.
  if (jn > 1) alert(too_many);
  const int32_t j = jl_j.point[0];
  if (BD[j] != EMPTY) {
    alert(occupied);
    return 0;
  }
  return j;
}

// TDJ: with black at the joseki move, every TDJ stone must be capturable.
bool tdj_holds() {
  const int32_t j = tdj_joseki_point("no jos choices for TDJ", "too many jos choices for TDJ", "aaargh! x6754");
  if (j == 0) return false;
  // Tested on the board before the joseki move, where each TDJ point must hold a stone. After that
  // move an empty one can only mean a capture.
  for (int32_t i = 0; i < list_size(jl_tdj); ++i)
    if (BD[jl_tdj.point[i]] == EMPTY) {
      alert("aaargh! x2340");
      return false;
    }
  if (!try_stone(BLACK, j)) return false;
  bool ok = true;
  for (int32_t i = 0; i < list_size(jl_tdj) && ok; ++i) {
    const int32_t q = jl_tdj.point[i];
    if (BD[q] == EMPTY) continue;  // taken by the joseki move itself
    // The side opposite to the stone tries the ladder, and a result of 2 means that it escapes.
    if (loose_ladder(q, 3 - BD[q]) == 2) ok = false;
  }
  // Reached on success and on failure alike, as the loop ends through ok instead of returning with
  // the stone still on the board.
  take_back();
  return ok;
}

// TDJK: with black at the joseki move, white at the TDJK point when it is
// empty, and black at the key point, the TDJK stone must be capturable.
bool tdjk_holds() {
  // The stones go on in the order joseki move, white at the TDJK point, black at the key point,
  // and come off in reverse. Each point in the list gets its own white and key stones, while the
  // joseki stone stays for all of them.
  const int32_t j = tdj_joseki_point("no jos choices for TDJK", "too many jos choices for TDJK",
                                   "aaargh! x62532");
  if (j == 0) return false;
  if (jl_k == 0) {
    alert("no K point for TDJK");
    return false;
  }
  if (BD[jl_k] != EMPTY || jl_k == j) {
    alert("K point occupied for TDJK");
    return false;
  }
  if (!try_stone(BLACK, j)) return false;
  bool ok = true;
  for (int32_t i = 0; i < list_size(jl_tdjk) && ok; ++i) {
    const int32_t q = jl_tdjk.point[i];
    bool white_played = false;
    if (BD[q] == EMPTY) {
      if (!try_stone(WHITE, q)) {
        ok = false;
        // Nothing was played in this round, so only the joseki stone below has to be taken back.
        break;
      }
      white_played = true;
    }
    if (!try_stone(BLACK, jl_k)) {
      ok = false;
    } else {
      // An empty point here means the key stone captured the target, which counts as a success.
      if (BD[q] != EMPTY && loose_ladder(q, 3 - BD[q]) == 2) ok = false;
      take_back();
    }
    if (white_played) take_back();
  }
  take_back();
  return ok;
}
}  // namespace

namespace {
// The four stone groups a pattern may name (WA, WB, BA, BB): of each, how
// many of its points were seen and how many hold its colour.
struct label_groups {
  label_group wa, wb, ba, bb;
  // Looks at two letters only, so it must be called with one of the four group labels; label_fits
  // checks that first.
  label_group& named(const char* label) {
    return label[0] == 'W' ? (label[1] == 'A' ? wa : wb) : (label[1] == 'A' ? ba : bb);
  }
  // A group whose points were all found without its stones fails.
  bool stones_present() const {
    // A group the pattern does not use has no points and passes. WA with three empty points fails,
    // and one white stone among them is enough.
    return !(wa.points && !wa.stones) && !(wb.points && !wb.stones) && !(ba.points && !ba.stones) &&
           !(bb.points && !bb.stones);
  }
};

// One label record of a pattern at point q of the board (0 off it): kept in
// the lists the match reports (J, X, K, TDJ, TDJK, NS, SEN, FDT, NDT, TRY),
// or tested on the boards; false when the board refuses the pattern.
bool label_fits(const char* text, int32_t q, label_groups& groups) {
  char label[MAX_LABEL_TEXT + 1];
  const char* blank = std::strchr(text + 1, ' ');
  // read_pattern_record has already cut the label to MAX_LABEL_TEXT characters, so it fits the
  // array with its closing zero.
  const size_t len = blank ? static_cast<size_t>(blank - (text + 1)) : 0;
  std::memcpy(label, text + 1, len);
  label[len] = 0;
  const int32_t c = cell_at(q);
  if (label[0] == 'J') {
    // The digits after J are the value of the move: "J50" proposes q with 50. Without digits the
    // value is 0, which record_match cannot prefer to anything already on JOS.
    list_add(jl_j, q, std::atoi(label + 1));
  } else if (label[0] == 'X') {
    list_add(jl_x, q);
  } else if (!std::strcmp(label, "K")) {
    if (jl_k) alert("Only one K coord allowed!");
    // A key point that falls off the board leaves jl_k at 0, and tdjk_holds then refuses the
    // match.
    if (q) jl_k = q;
  } else if (!std::strcmp(label, "TDJ")) {
    list_add(jl_tdj, q);
  } else if (!std::strcmp(label, "TDJK")) {
    list_add(jl_tdjk, q);
  } else if (!std::strcmp(label, "SAF")) {
    // Labels that ask for something to be there (SAF, WAB, SBF, BI, WI) refuse a point off the
    // board. Those that ask for something to be absent (NWI, NBI, NI, NB, NW) accept it.
    if (q == 0 || AVSBD[q] < 90) return false;
  } else if (!std::strcmp(label, "WAB")) {
    if (q == 0 || WAB[q] < 80) return false;
  } else if (!std::strcmp(label, "NS")) {
    list_add(jl_ns, q);
  } else if (!std::strcmp(label, "SEN")) {
    list_add(jl_sen, q);
  } else if (!std::strcmp(label, "SBF")) {
    // Both a test and an entry: the point needs BFBD of at least 90 and then joins the SEN list.
    if (q == 0 || BFBD[q] < 90) return false;
    list_add(jl_sen, q);
  } else if (!std::strcmp(label, "FDT")) {
    list_add(jl_fdt, q);
  } else if (!std::strcmp(label, "NDT")) {
    list_add(jl_ndt, q);
  } else if (!std::strcmp(label, "NWI")) {
    if (q && WIBD[q] > 0) return false;
  } else if (!std::strcmp(label, "NBI")) {
    if (q && BIBD[q] > 0) return false;
  } else if (!std::strcmp(label, "NI")) {
    if (q && (WIBD[q] > 0 || BIBD[q] > 0)) return false;
  } else if (!std::strcmp(label, "BI")) {
    if (q == 0 || BIBD[q] == 0) return false;
  } else if (!std::strcmp(label, "WI")) {
    if (q == 0 || WIBD[q] == 0) return false;
  } else if (!std::strcmp(label, "NB")) {
    if (c == BLACK) return false;
  } else if (!std::strcmp(label, "NW")) {
    if (c == WHITE) return false;
  } else if (!std::strcmp(label, "WA") || !std::strcmp(label, "WB") || !std::strcmp(label, "BA") ||
             !std::strcmp(label, "BB")) {
    const int32_t colour = label[0] == 'W' ? WHITE : BLACK;
    label_group& g = groups.named(label);
    // Each point of a group may be empty or hold the group's colour; the other colour or the edge
    // refuses the match at once. Whether the group has a stone at all is settled later by
    // stones_present.
    if (c != EMPTY && c != colour) return false;
    ++g.points;
    if (c == colour) ++g.stones;
  } else if (!std::strcmp(label, "TRY")) {
    list_add(jl_try, q);
  }
  // A label with no branch above does not influence the match.
  return true;
}

// Every record of the pattern against the board, placed by symmetry t and
// shift (dx, dy): its stones and empty points must be there (the groups are
// tested at the first run of empty points), and every label must fit. A
// record that cannot be read refuses the pattern.
bool pattern_fits(const quick_access_entry& e, int32_t t, int32_t dx, int32_t dy) {
  // Leaves at the first record that disagrees, which keeps the many placements tried by makejosbd
  // cheap. The lists may then be half filled, so they mean something only after a full match.
  label_groups groups;
  bool groups_tested = false;
  pattern_records records(e);
  while (records.next()) {
    if (records.stone()) {
      const int32_t q = place_pattern_point(record_point, t, dx, dy);
      if (cell_at(q) != (records.text[0] == 'B' ? BLACK : WHITE)) return false;
    } else if (records.empties()) {
      if (!groups_tested) {
        // The groups are judged once, so only group labels that stand before the first run of
        // empty points count. A pattern without such a run is not tested for them.
        groups_tested = true;
        if (!groups.stones_present()) return false;
      }
      for (int32_t k = 0; k < record_run_count; ++k) {
        const int32_t q = place_pattern_point(record_run_first + k, t, dx, dy);
        if (cell_at(q) != EMPTY) return false;
      }
    } else if (records.label()) {
      if (!label_fits(records.text, place_pattern_point(record_point, t, dx, dy), groups)) return false;
    }
  }
  // The walk also stops at an unreadable record, and without this test the part read so far would
  // pass as a match.
  return !records.broken();
}

// A match marks the points its stones and empty points cover (CBJ).
void mark_pattern_points(const quick_access_entry& e, int32_t t, int32_t dx, int32_t dy) {
  // A second walk, made only after all tests have passed, so a refused placement leaves no marks
  // in CBJ.
  pattern_records records(e);
  while (records.next()) {
    if (records.stone()) {
      if (const int32_t q = place_pattern_point(record_point, t, dx, dy)) CBJ[q] = 1;
    } else if (records.empties()) {
      for (int32_t k = 0; k < record_run_count; ++k)
        if (const int32_t q = place_pattern_point(record_run_first + k, t, dx, dy)) CBJ[q] = 1;
    }
  }
}
}  // namespace

// Tests one pattern in one placement: symmetry t first, then the shift. On 1 the lists hold what
// its labels proposed, ready for record_match. The capture tests play stones on the board and take
// them back, so the position is unchanged on return.
int32_t match_joseki_pattern(int32_t n, int32_t t, int32_t dx, int32_t dy) {
  reset_lists();
  if (n < 0 || n >= indexed_patterns) return 0;
  const quick_access_entry& e = quick_access_structure[n];
  if (!pattern_fits(e, t, dx, dy)) return 0;
  // The capture tests of TDJ and TDJK need the whole pattern read first.
  if (jl_tdj.count && !tdj_holds()) return 0;
  if (jl_tdjk.count && !tdjk_holds()) return 0;
  mark_pattern_points(e, t, dx, dy);
  return 1;
}

namespace {
void record_match(int32_t n) {
  for (int32_t i = 0; i < list_size(jl_j); ++i) {
    const int32_t q = jl_j.point[i];
    // JOS keeps the largest J value of all matches and JNB the pattern it came from. The
    // comparison is strict, so a later pattern with an equal value does not replace the first.
    if (jl_j.value[i] > JOS[q]) {
      JOS[q] = jl_j.value[i];
      JNB[q] = n;
    }
  }
  for (int32_t i = 0; i < list_size(jl_x); ++i) strategic_joseki_boost[jl_x.point[i]] = 1;
  for (int32_t i = 0; i < list_size(jl_fdt); ++i) PBDT[jl_fdt.point[i]] = 1;
  for (int32_t i = 0; i < list_size(jl_ndt); ++i) ndt_board[jl_ndt.point[i]] = 1;
  for (int32_t i = 0; i < list_size(jl_ns); ++i) pattern_detected_non_sente[jl_ns.point[i]] = 1;
  for (int32_t i = 0; i < list_size(jl_sen); ++i) CSB[jl_sen.point[i]] = 1;
  for (int32_t i = 0; i < list_size(jl_try); ++i) must_try_board[jl_try.point[i]] = 1;
}

// Column and row steps of a neighbour offset of nb_offsets.
void offset_steps(int32_t o, int32_t& dx, int32_t& dy) {
  // Finds the one pair with dy * stride + dx equal to o. With stride 20, o = -19 gives dy = -1 and
  // dx = 1. The pair is unique as long as the stride is above 6.
  for (dy = -3; dy <= 3; ++dy) {
    dx = o - dy * stride;
    if (dx >= -3 && dx <= 3) return;
  }
  dx = dy = 0;
}
}  // namespace

// Tries the indexed patterns in their allowed placements and gathers the results, then scales them
// and spreads a share to nearby points. JOS itself is not cleared here: dobias does that
// beforehand, and without it old values would win the comparisons in record_match.
void makejosbd() {
  clear_byte_board(strategic_joseki_boost);
  clear_byte_board(CBJ);
  clear_int_board(JNB);
  clear_int_board(JCP);
  clear_byte_board(PBDT);
  clear_byte_board(ndt_board);
  clear_byte_board(pattern_detected_non_sente);
  clear_byte_board(must_try_board);
  clear_byte_board(CSB);
  engine_yield_point();
  const int32_t S = stride;
  for (int32_t n = 0; n < indexed_patterns; ++n) {
    const quick_access_entry& e = quick_access_structure[n];
    // Centre patterns are costly and run only on a 19 board at level 80 or more. Edge patterns are
    // left out on smaller boards, so there only corner patterns remain.
    if (!(play_level >= 80 && boardsize == 19)) {
      if (e.centre) continue;
      if (boardsize < 19 && e.edge) continue;
    }
    engine_yield_point();
    for (int32_t t = 0; t < 8; ++t) {
      if (e.centre) {
        // Fifteen shifts each way make 225 placements, or 1800 over the eight symmetries.
        for (int32_t k = -7; k <= 7; ++k)
          for (int32_t l = -7; l <= 7; ++l)
            if (match_joseki_pattern(n, t, l, k)) record_match(n);
      } else if (e.edge) {
        // In these four symmetries the pattern's x stays a column, so an edge pattern slides along
        // the columns; in the others x has become a row and it slides along the rows. Either way
        // it stays on its side of the board.
        const bool horizontal = t == 0 || t == 2 || t == 5 || t == 6;
        for (int32_t l = -e.max_offset; l <= e.max_offset; ++l)
          if (match_joseki_pattern(n, t, horizontal ? l : 0, horizontal ? 0 : l)) record_match(n);
      } else if (match_joseki_pattern(n, t, 0, 0)) {
        record_match(n);
      }
    }
  }
  engine_yield_point();
  char comment[96], note[128];
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || JOS[p] == 0) continue;
    BSE[p] = 1;
    JOS[p] = JOS[p] * JOSEKI_SCALING_FACTOR / 100;
    // Applied to the value already scaled, and both divisions cut off the remainder.
    if (strategic_joseki_boost[p]) JOS[p] = JOS[p] * STRATEGIC_BOOST / 100;
    pattern_comment(JNB[p], comment, sizeof comment);
    std::snprintf(note, sizeof note, "pat.dat=[%s]\n", comment);
    append_move_note(p, note);
  }
  // A separate pass, because the share depends on which points have a JOS value of their own, and
  // that is settled only now.
  for (int32_t p = first_point; p <= last_point; ++p) {
    const int32_t v = JOS[p];
    if (!on_board(p) || v == 0) continue;
    for (int32_t i = 0; i < 20; ++i) {
      int32_t dx, dy;
      offset_steps(nb_offsets[i], dx, dy);
      // The neighbour is formed from column and row, as adding the offset directly could run past
      // the side into the next line.
      const int32_t x = XORD[p] + dx, y = YORD[p] + dy;
      if (x < 1 || x > boardsize || y < 1 || y > boardsize) continue;
      const int32_t q = y * S + x;
      if (JOS[q] != 0) continue;
      // The eight nearest points get a quarter and the next twelve an eighth: a value of 80 gives
      // 20 and 10. JCP keeps the largest share and does not add them up.
      const int32_t share = i < 8 ? v / 4 : v / 8;
      if (share > JCP[q]) JCP[q] = share;
    }
  }
}

// ---- Bias ------------------------------------------------------------------------

void dobias() {
  // The three boards are emptied before any branch, so even a run that returns early leaves no
  // values from the position before.
  for (int32_t p = first_point; p <= last_point; ++p) {
    CBJ[p] = 0;
    FUS[p] = 0;
    JOS[p] = 0;
  }
  opening_book_hit = 0;
  opening_book_code = -1;
  if (!use_biasboard) {
    clear_int_board(BIAS);
    return;
  }
  // On a 9 board the opening book alone feeds the bias; the joseki patterns are not matched.
  if (boardsize == 9) {
    opening_book_move();
    combine_bias_boards();
    return;
  }
  makejosbd();
  for (int32_t p = first_point; p <= last_point; ++p)
    if (FUS[p] || JOS[p]) prestat[p].status = 0;
  combine_bias_boards();
}

void combine_bias_boards() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    const int32_t j = JOS[p], f = FUS[p];
    // The larger value counts in full and the smaller by a tenth: 50 and 30 give 53, and 40 and 40
    // give 44.
    BIAS[p] = j > f ? j + f / 10 : f + j / 10;
  }
}

// ---- Browser ---------------------------------------------------------------------

int32_t browser_continuation[BOARD_CELLS];
// Four characters and the closing zero for each point; an empty string means no label.
char browser_labels[BOARD_CELLS][5];

namespace {
constexpr int32_t HISTORY_SIZE = 50;
constexpr size_t TEXT_SIZE = 80;
int32_t history[HISTORY_SIZE];
// The slot the next entry goes into. The ring starts filled with pattern 0 and overwrites its
// oldest entry after 50.
int32_t history_pos = 0;
uint8_t browser_marks[BOARD_CELLS];
uint8_t search_board[BOARD_CELLS];
char typed_text[TEXT_SIZE] = "";
char comment_text[TEXT_SIZE] = "";
char search_text[TEXT_SIZE] = "";
// edits_made limits the commands to a short list until it is cleared, and unsaved blocks the
// command that rebuilds the index.
int32_t editing = 0, edits_made = 0, unsaved = 0;
// swallow_key drops the next key that reaches label_mode_command; escape_pending makes the next
// one a command.
int32_t swallow_key = 0, escape_pending = 0;

// The stones of pattern n as colours per point (file points).
bool pattern_stones(int32_t n, uint8_t (&stones)[BOARD_CELLS], int32_t* one_points = nullptr,
                    int32_t* one_count = nullptr, bool group_labels = false) {
  std::memset(stones, 0, sizeof stones);
  if (one_count) *one_count = 0;
  if (n < 0 || n >= indexed_patterns) return false;
  pattern_records records(quick_access_structure[n]);
  const char* const text = records.text;
  while (records.next()) {
    // The record reader is shared with files whose points may lie beyond the board array, so the
    // index is tested before use.
    const bool board_point = record_point >= 0 && record_point < BOARD_CELLS;
    if (records.stone() && board_point) {
      stones[record_point] = text[0] == 'B' ? BLACK : WHITE;
    } else if (records.label() && board_point) {
      // The text still has its '_' and blank, so exactly the label "1" matches. At most eight such
      // points are kept, the size of the caller's array.
      if (!std::strcmp(text, "_1 ") && one_points && one_count && *one_count < 8)
        one_points[(*one_count)++] = record_point;
      // With group_labels on, the points of WA, WB, BA and BB count as stones of their colour,
      // although a match needs only one stone in each group.
      if (group_labels && (text[1] == 'B' || text[1] == 'W') && (text[2] == 'A' || text[2] == 'B') &&
          text[3] == ' ')
        stones[record_point] = text[1] == 'B' ? BLACK : WHITE;
    }
  }
  return true;
}

void push_history(int32_t n) {
  history[history_pos] = n;
  history_pos = (history_pos + 1) % HISTORY_SIZE;
}

void show_pattern(int32_t n, bool remember = true) {
  if (n < 0 || n >= indexed_patterns) return;
  // The pattern being left goes into the history, not the new one. Steps through the history
  // itself pass remember = false, so they do not rewrite it.
  if (remember && n != pattern_number) push_history(pattern_number);
  pattern_number = n;
  set_up_pattern_board();
  show_pattern_info();
}

// Every search-board stone is in pattern n (as it is or with x and y
// exchanged), and the pattern has at most two stones more.
bool holds_search_stones(int32_t n) {
  uint8_t stones[BOARD_CELLS];
  if (!pattern_stones(n, stones, nullptr, nullptr, true)) return false;
  int32_t wanted = 0, present = 0;
  for (int32_t p = 0; p < BOARD_CELLS; ++p) present += stones[p] != 0;
  // The second round exchanges column and row, so a corner position is found whichever way it was
  // entered.
  for (int32_t swap = 0; swap < 2; ++swap) {
    bool all = true;
    wanted = 0;
    for (int32_t p = first_point; p <= last_point && all; ++p) {
      if (!search_board[p]) continue;
      ++wanted;
      const int32_t q = swap ? XORD[p] * stride + YORD[p] : p;
      if (q >= BOARD_CELLS || stones[q] != search_board[p]) all = false;
    }
    // Three search stones accept a pattern with up to five stones. An empty search board therefore
    // finds patterns with at most two.
    if (all && present <= wanted + 2) return true;
  }
  return false;
}

bool record_contains(int32_t n, const char* what) {
  if (n < 0 || n >= indexed_patterns || !what[0]) return false;
  const quick_access_entry& e = quick_access_structure[n];
  int32_t number = 0;
  const uint8_t* pos = read_count_line(e.start, library_end(), number);
  char text[80];
  // The walk starts right after the count line, so the comment is searched too; that is one unit
  // more than e.records, hence the <=.
  for (int32_t done = 0; done <= e.records && pos;) {
    pos = read_pattern_record(text, pos);
    if (pos && std::strstr(text, what)) return true;
    done += 1 + record_extra_units;
  }
  return false;
}

void search_pattern(int32_t step, bool by_text) {
  if (indexed_patterns == 0) return;
  for (int32_t i = 1; i <= indexed_patterns; ++i) {
    // The second remainder keeps the number from going negative: among 10 patterns, a step of -1
    // from pattern 0 gives 9. The current pattern comes last, after the whole round.
    const int32_t n = ((pattern_number + step * i) % indexed_patterns + indexed_patterns) % indexed_patterns;
    if (by_text ? record_contains(n, search_text) : holds_search_stones(n)) {
      show_pattern(n);
      return;
    }
  }
}

// The keys are added behind those still waiting. One slot stays reserved for KEY_END, and keys
// that do not fit are dropped.
void queue_keys(std::initializer_list<int32_t> keys) {
  int32_t n = 0;
  while (n < KEY_QUEUE_SIZE - 1 && key_queue[n] != KEY_END) ++n;
  for (int32_t k : keys) {
    if (n == KEY_QUEUE_SIZE - 1) break;
    key_queue[n++] = k;
  }
  key_queue[n] = KEY_END;
}

// The first pattern whose stones are the board's, a black stone at p and
// one white stone more.
int32_t continuation_with_black_at(int32_t p) {
  uint8_t stones[BOARD_CELLS];
  for (int32_t n = 0; n < indexed_patterns; ++n) {
    pattern_stones(n, stones);
    int32_t extra_white = 0;
    // The only differences allowed are black at p and one white stone on an empty point, that is,
    // the move and its answer. The lowest matching pattern number is returned.
    bool fits = stones[p] == BLACK;
    for (int32_t q = first_point; q <= last_point && fits; ++q) {
      if (q == p || !on_board(q)) continue;
      if (stones[q] == BD[q]) continue;
      if (BD[q] == EMPTY && stones[q] == WHITE) ++extra_white;
      else fits = false;
    }
    if (fits && extra_white == 1) return n;
  }
  return -1;
}

void escape_command(int32_t key) {
  const int32_t p = cursor_point;
  const bool cursor_on = on_board(p);
  static const char allowed[] = "CEKMNSVZ>";
  // strchr also finds the closing zero of the list, so key 0 needs its own test.
  if (edits_made && (key > 126 || !std::strchr(allowed, key) || key == 0)) {
    debug_printf("Not allowed cos edits have been made: you must save or cancel\n");
    return;
  }
  switch (key) {
    case 4000:
    case 4001:
      // A second use on the same point removes the stone, whichever colour it had.
      if (cursor_on) search_board[p] = search_board[p] ? 0 : (key == 4000 ? BLACK : WHITE);
      break;
    case 3000:
    case 3001:
      if (cursor_on && browser_continuation[p] >= 0) show_pattern(browser_continuation[p]);
      break;
    case 2000:
    case 2001:
      if (!cursor_on) break;
      if (editing) {
        swallow_key = 1;
        queue_keys({BD[p] != EMPTY ? 'E' : (key == 2000 ? 'B' : 'W')});
      } else if (browser_labels[p][0] == 'J') {
        const int32_t n = continuation_with_black_at(p);
        if (n >= 0) show_pattern(n);
      }
      break;
    case KEY_ESC:
      if (unsaved) {
        debug_printf("Not allowed cos you haven't saved yet\n");
        break;
      }
      std::memset(browser_labels, 0, sizeof browser_labels);
      compile_quick_access_structure();
      break;
    case '1':
    case '2': {
      // Adding 49 within a ring of 50 is one step back: from slot 0 key '1' goes to 49.
      history_pos = (history_pos + (key == '1' ? HISTORY_SIZE - 1 : 1)) % HISTORY_SIZE;
      show_pattern(history[history_pos], false);
      break;
    }
    case '-':
      if (pattern_number > 0) show_pattern(pattern_number - 1);
      break;
    case '=':
      if (pattern_number + 1 < indexed_patterns) show_pattern(pattern_number + 1);
      break;
    case ',': search_pattern(-1, false); break;
    case '.': search_pattern(1, false); break;
    case '3': search_pattern(-1, true); break;
    case '4': search_pattern(1, true); break;
    case '5': {
      char* rest = nullptr;
      const long n = std::strtol(search_text, &rest, 10);
      // Refuses text that does not begin with a number as well as a number outside the index.
      if (rest == search_text || n < 0 || n >= indexed_patterns) {
        debug_printf("No pattern %s\n", search_text);
        break;
      }
      show_pattern(static_cast<int32_t>(n));
      break;
    }
    case 'C':
      editing = edits_made = 0;
      set_up_pattern_board();
      break;
    case 'E': editing = 1; break;
    case 'S':
      debug_printf("Not allowed cas USE_COMPRESSED_FORMAT is TRUE\n");
      editing = edits_made = unsaved = 0;
      break;
    case 'M':
    case 'N':
    case 'Z':
    case 'R': debug_printf("Not allowed cos USE_COMPRESSED_FORMAT\n"); break;
    case 'K': queue_keys({'C', 'C', 'L', 'A', 'M', 'P', KEY_ENTER}); break;
    case 'V': queue_keys({'C', 'V', 'A', 'R', KEY_ENTER}); break;
    case '>':
      // Takes over the stones on the board as the search position for ',' and '.'; cells that are
      // off the board are stored as 0 and so ask for nothing.
      for (int32_t q = first_point; q <= last_point; ++q)
        search_board[q] = on_board(q) && BD[q] != OFFBOARD ? BD[q] : 0;
      break;
    default: break;
  }
}
}  // namespace

// Builds the browsed pattern from an emptied board, then works out where other patterns continue
// from it. The second part compares with BD, so it must come after edit_set_board.
void set_up_pattern_board() {
  std::memset(browser_labels, 0, sizeof browser_labels);
  std::memset(browser_marks, 0, sizeof browser_marks);
  clearboards();
  initplay();
  place_handicap();
  if (pattern_number >= 0 && pattern_number < indexed_patterns) {
    pattern_records records(quick_access_structure[pattern_number]);
    const char* const text = records.text;
    // The pattern's stones go onto a copy of the board, which then becomes
    // the position in one edit.
    uint8_t stones[BOARD_CELLS];
    std::memcpy(stones, BD, sizeof stones);
    while (records.next()) {
      if (records.stone()) {
        // A point already taken, for example by a handicap stone, keeps its stone.
        if (on_board(record_point) && stones[record_point] == EMPTY)
          stones[record_point] = text[0] == 'B' ? BLACK : WHITE;
      } else if (records.empties()) {
        for (int32_t k = 0; k < record_run_count; ++k)
          if (on_board(record_run_first + k)) browser_marks[record_run_first + k] = 1;
      } else if (records.label() && on_board(record_point)) {
        // The label is copied up to its blank, and the array size cuts it to four characters.
        std::snprintf(browser_labels[record_point], sizeof browser_labels[record_point], "%.*s",
                      static_cast<int>(std::strcspn(text + 1, " ")), text + 1);
      }
    }
    edit_set_board(stones);
  }
  // Patterns that go on from this one: the board's stones plus one or two.
  for (int32_t& c : browser_continuation) c = -1;
  uint8_t stones[BOARD_CELLS];
  int32_t ones[8];
  // Starts with the pattern after the current one and wraps round, so a point shows the nearest
  // following continuation. The current pattern itself comes last.
  for (int32_t i = 1; i <= indexed_patterns; ++i) {
    const int32_t n = (pattern_number + i) % indexed_patterns;
    int32_t one_count = 0;
    pattern_stones(n, stones, ones, &one_count);
    int32_t differ = 0, added = 0;
    for (int32_t q = first_point; q <= last_point; ++q) {
      if (!on_board(q) || stones[q] == BD[q]) continue;
      ++differ;
      if (BD[q] == EMPTY && !added) added = q;
    }
    int32_t at = -1;
    // A pattern with the same stones is entered at its first "1" label, or at index 0 without one.
    // With one or two differences it is entered at the lowest empty point it fills; more
    // differences make no continuation.
    if (differ == 0) at = one_count ? ones[0] : 0;
    else if (differ <= 2 && added) at = added;
    if (at >= 0 && browser_continuation[at] < 0) browser_continuation[at] = n;
  }
}

// The position printed is the byte offset of the count line in the library, or -1 when no pattern
// is selected.
void show_pattern_info() {
  char comment[96];
  pattern_comment(pattern_number, comment, sizeof comment);
  const quick_access_entry* e =
      pattern_number >= 0 && pattern_number < indexed_patterns ? &quick_access_structure[pattern_number] : nullptr;
  debug_printf("pattern %d at %ld %s\n", pattern_number,
               e && mem_for_gen_patterns ? static_cast<long>(e->start - mem_for_gen_patterns) : -1L,
               editing ? "EDITING" : "BROWSING");
  debug_printf("COM: %s\nsearch: %s\n", comment, search_text);
  if (e && e->edge) debug_printf("EDGE PATTERN: max_offset=%d\n", e->max_offset);
  if (e && e->centre) debug_printf("CENTRE PATTERN:\n");
  debug_printf("%s\nmax num of patterns %d\n", typed_text, indexed_patterns);
}

// Returns 1 when the key was used and 0 for the arrow keys, which are left to the caller.
// Printable keys gather in typed_text until '`', ';' or Enter puts the text to use; after Escape
// the next key goes to escape_command instead.
int32_t label_mode_command(int32_t key) {
  if (swallow_key) {
    swallow_key = 0;
    return 1;
  }
  if (key == KEY_UP || key == KEY_LEFT || key == KEY_RIGHT || key == KEY_DOWN) return 0;
  show_pattern_info();
  if (escape_pending) {
    // Cleared before the command runs, so Escape covers exactly one key.
    escape_pending = 0;
    escape_command(key);
    return 1;
  }
  const int32_t p = cursor_point;
  const size_t len = std::strlen(typed_text);
  if (key == '`') {
    std::snprintf(comment_text, sizeof comment_text, "%s", typed_text);
    typed_text[0] = 0;
    edits_made = 1;
  } else if (key == ';') {
    std::snprintf(search_text, sizeof search_text, "%s", typed_text);
    typed_text[0] = 0;
  } else if (key >= 32 && key <= 126) {
    // Keeps one byte for the closing zero; after 79 characters further keys are ignored.
    if (len + 1 < sizeof typed_text) {
      typed_text[len] = static_cast<char>(key);
      typed_text[len + 1] = 0;
    }
  } else if (key == KEY_ENTER) {
    edits_made = 1;
    if (on_board(p)) {
      // A single blank switches the mark at the cursor. Any other text becomes the label there,
      // and Enter on empty text removes it.
      if (!std::strcmp(typed_text, " ")) browser_marks[p] = !browser_marks[p];
      else std::snprintf(browser_labels[p], sizeof browser_labels[p], "%.4s", typed_text);  // 4 characters kept
    }
    typed_text[0] = 0;
  } else if (key == KEY_F1) {
    for (int32_t q = first_point; q <= last_point; ++q)
      if (on_board(q) && (BD[q] == BLACK || BD[q] == WHITE || browser_labels[q][0]))
        debug_printf("%s %c %s\n", point_name(q), BD[q] == BLACK ? 'B' : BD[q] == WHITE ? 'W' : '.',
                     browser_labels[q]);
  } else if (key == KEY_ESC) {
    escape_pending = 1;
  } else if (key == 4000 || key == 4001 || key == 3000 || key == 3001 || key == 2000 || key == 2001) {
    // These codes act at once, without Escape before them.
    escape_command(key);
  }
  return 1;
}
