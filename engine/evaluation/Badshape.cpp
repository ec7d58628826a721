// The bad-shape catalogue. Each shape is written once as a line of cell
// conditions in its own frame (dx to the right, dy downwards) and read through
// the window accessors, so a cell beyond the edge is simply "off the board".
#include "Badshape.h"

#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

#include "Armies.h"
#include "Ladder.h"
#include "Misc.h"
#include "boards.h"
#include "evalboards.h"
#include "options.h"
#include "sinks.h"
#include "trial.h"
#include "window.h"

namespace {

// Stone moves some shapes try before they count.
enum class trial : uint8_t {
  none,
  gote_push,       // white pushes at (1,0), black extends to (-1,0); white's stones must all get away
  edge_gote_push,  // the same on the edge, without the white stone at (0,-1)
  empty_triangle,  // a candidate that also joins other black stones does not count
};

// A shape as written: conditions in a small notation. A word names the kind
// of the cells that follow it, "dx,dy" each:
//   b w e off   black, white, empty, off the board
//   nb nw on    not black, not white, on the board
// and the kinds that compare a number read "dx,dy<op>value", op one of
// = >= > <:
//   line  the cell's line from the nearer edge (1 = edge line; 0 off board)
//   maxq  the larger of its two line numbers
//   avs   the average safety AVSBD there
//   libs  liberties of the army there (0 on an empty cell)
//   size  stones of the army there (0 on an empty cell)
// A shape matches where all its conditions hold.
struct shape_text {
  const char* name;
  int group;         // the pass of the scan that tries it, 1..4
  int orientations;  // 8, or 4 for the rotations only
  int mx, my;        // marked point
  trial extra;
  const char* conditions;
};

// "specific edge configuration point A" and "point B" are one shape that
// marks two points.
#define POINT_AB_SHAPE                                                                                        \
  "b 0,3 0,0 2,-1 0,2 w 1,1 1,2 e -1,3 1,3 -2,2 -1,2 2,2 3,2 -2,1 -1,1 0,1 2,1 3,1 -2,0 -1,0 1,0 2,0 3,0 -2,-1 " \
  "-1,-1 0,-1 1,-1 3,-1 -2,-2 -1,-2 0,-2 1,-2 2,-2 3,-2 line 0,0=3 0,1=3"

// The two shapes named "dog leg" differ at (0,-2): white in the second pass,
// empty in the third.
constexpr shape_text shape_texts[] = {
    // ---- first pass ----
    {"specific edge configuration A", 1, 8, 0, 0, trial::none,
     "b 0,0 -1,-1 1,2 w -2,0 -1,0 e 0,3 1,3 2,3 0,2 2,2 -1,1 0,1 1,1 2,1 1,0 2,0 -2,-1 0,-1 1,-1 -2,-2 -1,-2 "
     "0,-2 1,-2 -2,-3 -1,-3 0,-3 1,-3 line 0,0=4 0,-1=3"},
    {"specific edge configuration", 1, 8, 0, 0, trial::none,
     "b -2,1 -1,1 1,0 w 0,2 0,1 e 1,1 2,1 -2,0 -1,0 0,0 2,0 -2,-1 -1,-1 0,-1 1,-1 2,-1 line 0,0=2 0,1=3"},
    {"specific corner configuration", 1, 8, 2, 0, trial::none,
     "b 2,0 -2,0 -1,0 w -1,1 0,1 e -4,1 -3,1 -2,1 1,1 2,1 -4,0 -3,0 0,0 1,0 3,0 -4,-1 -3,-1 -2,-1 -1,-1 0,-1 "
     "1,-1 2,-1 3,-1 -4,-2 -3,-2 -2,-2 -1,-2 0,-2 1,-2 2,-2 3,-2 line 0,0=3 0,-1=2 maxq 0,0=5"},
    {"specific edge configuration point A", 1, 8, 0, 0, trial::none, POINT_AB_SHAPE},
    {"specific edge configuration point B", 1, 8, 2, -1, trial::none, POINT_AB_SHAPE},
    {"toothpaste", 1, 8, 0, 0, trial::none, "b 1,1 0,-1 w 0,0 e 0,1 1,0 1,-1 avs 1,1>30 0,-1>30"},
    {"shoulder hit 3rd line", 1, 8, 0, 0, trial::none,
     "b 0,0 w 1,1 off 0,-3 e -1,1 -1,-1 1,-1 line 0,0=3 libs 0,0=4 size 0,0=1"},
    {"bad edge shape - A", 1, 8, 0, 0, trial::none,
     "b 0,0 2,-1 2,-2 w 3,-1 3,0 off 0,-3 e 1,0 0,-1 0,-2 libs 2,-2=4 size 2,-2=2"},
    {"bad edge shape - B", 1, 8, 0, 0, trial::none,
     "b 0,0 1,0 2,-1 2,-2 w 3,-1 2,0 off 0,-3 nb 3,0 e 0,-1 0,-2 libs 2,0>=2 3,-1>=3 2,-2=3 size 2,-2=2"},
    {"bad edge shape - C", 1, 8, 0, 0, trial::none,
     "b 0,0 3,-1 w -3,0 nw -2,0 on 1,0 2,-1 e -3,-1 -2,-1 -1,-1 0,-1 1,-1 2,-1 -3,-2 -2,-2 -1,-2 0,-2 1,-2 "
     "2,-2 3,-2 -3,-3 -2,-3 -1,-3 0,-3 1,-3 2,-3 3,-3 libs 3,-1=4 0,0=4 line 0,0=4 3,-1=3"},
    {"gote hane", 1, 8, 0, 0, trial::none,
     "b 0,0 1,0 2,-1 w 2,0 off 0,-3 nb 3,0 4,-2 4,-1 e 0,-1 1,-1 3,-1 0,-2 1,-2 2,-2 3,-2 libs 2,0>2"},
    {"Gote push", 1, 4, 0, 0, trial::gote_push, "b 0,0 size 0,0=1 libs 0,0=2 w 0,1 0,-1 e 1,0"},
    {"Edge gote push", 1, 8, 0, 0, trial::edge_gote_push, "off 0,-1 b 0,0 size 0,0=1 libs 0,0=2 w 0,1 e 1,0"},
    {"silly knight to edge", 1, 8, 0, 0, trial::none,
     "b 0,0 -1,2 w 0,2 off 0,-1 e -1,1 1,1 avs -1,2>30 size 0,0=1 libs 0,0=3 0,2>=3"},
    // ---- second pass ----
    {"V large dog leg - A", 2, 8, 0, 0, trial::none,
     "b 0,0 3,0 3,-3 w 1,-3 e -1,1 0,1 1,1 2,1 3,1 4,1 -1,0 1,0 2,0 4,0 -1,-1 0,-1 1,-1 2,-1 3,-1 4,-1 -1,-2 "
     "0,-2 1,-2 2,-2 3,-2 4,-2 -1,-3 0,-3 2,-3 4,-3 -1,-4 0,-4 1,-4 2,-4 3,-4 4,-4"},
    {"dog leg", 2, 8, 0, 0, trial::none,
     "b 0,0 3,-2 w 0,-2 e -1,1 0,1 1,1 2,1 3,1 4,1 -1,0 1,0 2,0 3,0 4,0 -1,-1 0,-1 1,-1 2,-1 3,-1 4,-1 -1,-2 "
     "1,-2 2,-2 4,-2 -1,-3 0,-3 1,-3 2,-3 3,-3 4,-3"},
    {"large diagnoal split - A", 2, 8, 0, 0, trial::none, "b 0,0 2,-2 w 0,-2 e 0,-1 1,-1 2,-1 1,-2 1,0 2,0"},
    {"two knights double split - A", 2, 8, 0, 0, trial::none,
     "b 0,0 1,-2 3,-1 w 1,1 1,0 e 0,-1 1,-1 2,-1 0,-2 2,-2"},
    {"knight-diag double split", 2, 8, 0, 0, trial::none,
     "b 0,0 1,-2 2,-1 w 1,0 e 0,-1 1,-1 -1,-2 0,-2 2,-2 3,-2 0,-3 1,-3 2,-3"},
    {"Self atari", 2, 4, 0, 0, trial::none, "b 0,0 libs 0,0=1"},
    {"empty triangle", 2, 8, 0, 0, trial::empty_triangle, "b 0,0 0,-1 1,-1 e 1,0"},
    {"bad wrap", 2, 8, 0, 0, trial::none,
     "b 0,-1 1,0 w 0,0 -1,1 e 0,1 1,1 2,1 -1,0 2,0 -1,-1 1,-1 2,-1 -1,-2 0,-2 1,-2"},
    {"roofless house", 2, 8, 0, 0, trial::none,
     "b 0,0 2,0 2,-1 w 1,-1 e -1,1 0,1 1,1 2,1 3,1 0,2 1,2 2,2 1,0 0,-1"},
    // ---- third pass ----
    {"inneficiency", 3, 8, 0, 0, trial::none,
     "b 0,0 1,0 nw -1,0 2,0 3,0 -1,1 2,1 3,1 -1,-1 2,-1 3,-1 -2,1 -2,0 -2,-1 0,1 1,1 0,-1 1,-1 libs 0,0=6"},
    {"inneficiency II", 3, 8, 0, 0, trial::none,
     "b 0,0 1,0 nw -1,0 2,0 -1,1 2,1 -1,-1 2,-1 0,1 1,1 0,-1 1,-1 -2,-1 -2,0 -2,1 -1,2 0,2 1,2 2,2 -1,-2 0,-2 "
     "1,-2 2,-2 libs 0,0=6"},
    {"contact pley in space", 3, 8, 0, 0, trial::none,
     "b 0,0 w 1,0 e -1,1 2,1 -1,-1 2,-1 libs 0,0=3 1,0=3 size 0,0=1 1,0=1"},
    {"small dango", 3, 8, 0, 0, trial::none, "b 0,0 0,-1 1,-1 1,0"},
    {"dog leg", 3, 8, 0, 0, trial::none,
     "b 0,0 3,-2 e -1,1 0,1 1,1 2,1 3,1 4,1 -1,0 1,0 2,0 3,0 4,0 -1,-1 0,-1 1,-1 2,-1 3,-1 4,-1 -1,-2 0,-2 "
     "1,-2 2,-2 4,-2 -1,-3 0,-3 1,-3 2,-3 3,-3 4,-3"},
    {"fat diagonal jump", 3, 8, 0, 0, trial::none, "b 0,0 2,-2 e 1,0 2,0 0,-1 1,-1 2,-1 0,-2 1,-2"},
    // ---- fourth pass ----
    {"squeeze", 4, 8, 0, 0, trial::none,
     "b -1,0 1,0 0,1 w 0,0 -1,1 e 1,1 -1,-1 0,-1 1,-1 0,-2 0,2 1,2 2,1 2,0"},
    {"edge middle of nowhere", 4, 8, 0, 0, trial::none,
     "b 0,0 off 0,-1 e -3,0 -2,0 -1,0 1,0 2,0 3,0 -3,1 -2,1 -1,1 0,1 1,1 2,1 3,1"},
    {"screwed eye - A", 4, 8, 0, 0, trial::none, "b 0,0 1,1 2,-1 w 0,-1 e 1,0 2,0 2,1 1,-1 0,1"},
    {"screwed eye - B", 4, 8, 0, 0, trial::none, "b 0,0 1,1 2,1 2,-1 w 1,-1 e 1,0 2,0 0,1 libs 1,-1>2"},
    {"screwed eye - B2", 4, 8, 0, 0, trial::none, "b 0,0 1,1 2,-1 w 1,-1 e 2,1 1,0 2,0 0,1 libs 1,-1>2"},
    {"screwed eye - C", 4, 8, 0, 0, trial::none, "b 0,0 2,1 2,-1 w 1,-1 e 1,1 1,0 2,0 0,1 libs 1,-1>2"},
    {"screwed eye - D", 4, 8, 0, 0, trial::none, "b 0,0 2,2 w 1,0 e 2,0 0,1 1,1 2,1 0,2 1,2"},
    {"knights walk to centre when unsafe", 4, 8, 0, 0, trial::none,
     "b 0,0 2,1 off -3,0 e -2,0 3,0 -2,1 -1,1 -2,-1 -1,-1 1,-1 2,-1 3,-1 1,2 3,2 line 0,0=3 maxq 0,0>=5 "
     "avs 2,1<100 0,0<100 libs 0,0=4 2,1=4 size 0,0=1 2,1=1"},
};
#undef POINT_AB_SHAPE

enum class kind : uint8_t { black, white, empty, off, not_black, not_white, on, line, maxq, safety, libs, size };
enum class relation : uint8_t { eq, ge, gt, lt };

struct condition {
  kind what;
  relation rel;
  int8_t dx, dy;
  int16_t value;
  uint8_t allowed;  // cell kinds: bit v set when BD value v passes
};

// Conditions read the board only, so the order they are tested in changes no
// result: the cell conditions go first, as one bit test each, then the
// numbers.
struct shape {
  const shape_text* text;
  std::vector<condition> cells;
  std::vector<condition> numbers;
  // The reference point's own cell, the same in every orientation: a point
  // that fails it is skipped for all eight.
  uint8_t centre_allowed = 0xF;
};

bool kind_of_word(const char* word, size_t length, kind& out) {
  static const struct {
    const char* word;
    kind what;
  } words[] = {{"b", kind::black},     {"w", kind::white},         {"e", kind::empty},   {"off", kind::off},
               {"nb", kind::not_black}, {"nw", kind::not_white},     {"on", kind::on},     {"line", kind::line},
               {"maxq", kind::maxq},    {"avs", kind::safety},       {"libs", kind::libs}, {"size", kind::size}};
  for (const auto& w : words)
    if (std::string_view(w.word) == std::string_view(word, length)) {
      out = w.what;
      return true;
    }
  return false;
}

bool compares(kind k) { return k >= kind::line; }

uint8_t allowed_values(kind k) {
  constexpr uint8_t empty = 1 << EMPTY, black = 1 << BLACK, white = 1 << WHITE, off = 1 << OFFBOARD;
  switch (k) {
    case kind::black: return black;
    case kind::white: return white;
    case kind::empty: return empty;
    case kind::off: return off;
    case kind::not_black: return empty | white | off;
    case kind::not_white: return empty | black | off;
    case kind::on: return empty | black | white;
    default: return 0;
  }
}

// "dx,dy" or "dx,dy<op>value" into c; false when the text is not that.
bool parse_cell(const char* s, const char* end, condition& c) {
  char* next = nullptr;
  const long dx = std::strtol(s, &next, 10);
  if (next == s || next >= end || *next != ',') return false;
  s = next + 1;
  const long dy = std::strtol(s, &next, 10);
  if (next == s || dx < -4 || dx > 4 || dy < -4 || dy > 4) return false;
  c.dx = static_cast<int8_t>(dx);
  c.dy = static_cast<int8_t>(dy);
  s = next;
  if (!compares(c.what)) return s == end;
  if (s < end && *s == '=') c.rel = relation::eq, s += 1;
  else if (end - s >= 2 && s[0] == '>' && s[1] == '=') c.rel = relation::ge, s += 2;
  else if (s < end && *s == '>') c.rel = relation::gt, s += 1;
  else if (s < end && *s == '<') c.rel = relation::lt, s += 1;
  else return false;
  const long v = std::strtol(s, &next, 10);
  if (next == s || next != end) return false;
  c.value = static_cast<int16_t>(v);
  return true;
}

shape compile(const shape_text& t) {
  shape out{&t, {}, {}};
  condition c{kind::black, relation::eq, 0, 0, 0, 0};
  for (const char* s = t.conditions; *s;) {
    while (*s == ' ') ++s;
    const char* end = s;
    while (*end && *end != ' ') ++end;
    if (end == s) break;
    kind k;
    if (kind_of_word(s, static_cast<size_t>(end - s), k)) {
      c.what = k;
    } else if (parse_cell(s, end, c)) {
      c.allowed = allowed_values(c.what);
      (compares(c.what) ? out.numbers : out.cells).push_back(c);
    } else {
      engine_assert(0, "Badshape", __LINE__);  // a typing slip in the table above
    }
    s = end;
  }
  for (const condition& k : out.cells)
    if (k.dx == 0 && k.dy == 0) out.centre_allowed &= k.allowed;
  return out;
}

const std::vector<shape>& catalogue() {
  static const std::vector<shape> shapes = [] {
    std::vector<shape> v;
    for (const shape_text& t : shape_texts) v.push_back(compile(t));
    return v;
  }();
  return shapes;
}

bool related(int32_t have, const condition& c) {
  switch (c.rel) {
    case relation::eq: return have == c.value;
    case relation::ge: return have >= c.value;
    case relation::gt: return have > c.value;
    case relation::lt: return have < c.value;
  }
  return false;
}

int32_t army_size_of(int32_t q) { return BD[q] == BLACK || BD[q] == WHITE ? ASIZEI[ARMYAT[q]] : 0; }

int32_t number_at(int32_t q, kind k) {
  switch (k) {
    case kind::line: return MNQBD[q];
    case kind::maxq: return MAXQ[q];
    case kind::safety: return q == 0 ? 0 : AVSBD[q];
    case kind::libs: return libs_at(q);
    case kind::size: return army_size_of(q);
    default: return 0;
  }
}

bool matches(const point_window& w, int t, const shape& s) {
  // A cell off the board is point 0: BD OFFBOARD, MNQBD and MAXQ 0.
  for (const condition& c : s.cells)
    if (!((c.allowed >> BD[w.point(t, c.dx, c.dy)]) & 1)) return false;
  for (const condition& c : s.numbers)
    if (!related(number_at(w.point(t, c.dx, c.dy), c.what), c)) return false;
  return true;
}

// White pushes at (1,0) against the lone black stone, black extends to
// (-1,0); a match when white's stones all stand and all get away from a
// ladder with black to move. Only the stones actually played are taken back.
bool push_leaves_white_safe(const point_window& w, int t, bool edge) {
  TrialMove stones;
  const int32_t push = w.point(t, 1, 0), extend = w.point(t, -1, 0);
  if (!stones.play(WHITE, push) || libs_at(push) < 2) return false;
  if (!stones.play(BLACK, extend) || libs_at(extend) < 1) return false;
  const int32_t whites[3] = {w.point(t, 0, 1), push, edge ? 0 : w.point(t, 0, -1)};
  const int count = edge ? 2 : 3;
  for (int i = 0; i < count; ++i)
    if (BD[whites[i]] != WHITE) return false;
  for (int i = 0; i < count; ++i)
    if (lookahead(whites[i], BLACK) != 2) return false;
  return true;
}

// Counting: an empty triangle the candidate made counts only when the
// candidate touches no other black stone. The candidate is taken back to
// look, then played again.
bool triangle_counts(const point_window& w, int t) {
  const int32_t stones[3] = {w.point(t, 0, 0), w.point(t, 0, -1), w.point(t, 1, -1)};
  const int32_t c = try_point;
  if (c != stones[0] && c != stones[1] && c != stones[2]) return true;
  // Only the stone on top of the stacks can come off; anything else is not
  // a candidate move of this evaluation.
  if (absdepth < 1 || move_point_stack[absdepth] != c || move_colour_stack[absdepth] != BLACK) return true;
  take_back();
  const bool joins_other = any_neighbour(
      c, [&](int32_t q) { return BD[q] == BLACK && q != stones[0] && q != stones[1] && q != stones[2]; });
  const int32_t replayed = make_move(BLACK, c);  // the same stack depth as before: cannot refuse
  engine_assert(replayed, "Badshape", __LINE__);
  return !joins_other;
}

}  // namespace

int32_t find_bad_shapes(int32_t mode) {
  if (play_level < 70) return 0;
  const int32_t kept_info = bad_shape_info;
  const bool marking = mode == 1;
  if (marking)
    for (int32_t p = first_point; p <= last_point; ++p) BSHAPE[p] = 0;

  int32_t result = 0;
  const std::vector<shape>& shapes = catalogue();
  static_assert(std::size(shape_texts) <= 64, "one bit a shape");
  // The table lists the passes in order: each pass is one run of it.
  for (size_t first = 0, end = 0; first < shapes.size(); first = end) {
    const int group = shapes[first].text->group;
    while (end < shapes.size() && shapes[end].text->group == group) ++end;
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!on_board(p)) continue;
      const point_window w(p);
      uint64_t live = 0;  // the shapes whose reference cell holds here
      for (size_t i = first; i < end; ++i)
        if ((shapes[i].centre_allowed >> BD[p]) & 1) live |= uint64_t{1} << i;
      if (live == 0) continue;
      for (int t = 0; t < 8; ++t)
        for (size_t i = first; i < end; ++i) {
          if (!(live & (uint64_t{1} << i))) continue;
          const shape& s = shapes[i];
          const shape_text& text = *s.text;
          if (t >= text.orientations) continue;
          if (!matches(w, t, s)) continue;
          bool match = true;
          if (text.extra == trial::gote_push || text.extra == trial::edge_gote_push)
            match = push_leaves_white_safe(w, t, text.extra == trial::edge_gote_push);
          else if (text.extra == trial::empty_triangle && !marking)
            match = triangle_counts(w, t);
          if (!match) continue;

          const int32_t m = w.point(t, text.mx, text.my);
          if (m == 0) continue;
          if (bad_shape_info && candidate_trace && m == cursor_point)
            debug_printf(">>> Bad shape [%s] at (%s)\n", text.name, point_name(m));
          if (marking) {
            if (!BSE[m]) BSHAPE[m] = 1;
          } else if (!BSHAPE[m]) {
            --result;
          }
        }
    }
  }
  bad_shape_info = kept_info;
  return marking ? 0 : result;
}
