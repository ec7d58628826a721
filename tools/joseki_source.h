// The joseki source texts under data/joseki/ and the patterns made from
// them; shared by tools/makejoseki and the data tests.
//
// Source lines (files read in name order; '#' starts a comment):
//   line NAME | MOVES         a sequence from an empty top-left corner,
//                             black first; more moves may follow on lines
//                             that start with a blank
//   line13 / line19           the same, for one board size only
// A move is a column and a row letter ('a' is line 1) counted from the
// corner, "--" for a move elsewhere. After a move, '!' makes it urgent
// (J 350), '?' an option (J 180), "=N" gives its J value; the default is
// J 250. A '~' after a move replays it without making it a key point: the
// position before it gets no J label for it (so a line can start from a
// first move that the empty corner should not offer). Every line also teaches the answer-missing positions: when a
// move was not answered, the point the answer went to is the key point
// for the side that played (a move elsewhere inserted before each move
// after the first two, at most J 80: the evaluation decides whether to
// punish the move elsewhere; an illegal one is left out). On 13x13 values
// below 300 are cut to 35% (see board_value).
//
//   shape edge NAME maxoff N at COL ROW     a drawn pattern, top row first:
//   shape centre NAME at COL ROW            X black (to move), O white,
//     X . . a                               '.' empty, '?' not part of it,
//     ...                                   a-z an empty point that carries
//   labels a=J200 b=NS                      the labels listed for it
//   end
//
// Every position a line passes through, with the side to move as black,
// becomes one corner pattern: its stones, a J label at the next move and
// runs over the empty points of the corner around them. A position two
// lines reach (also across the diagonal of the corner) is one pattern with
// the J labels of both.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/choice/Label.h"
#include "engine/position/Misc.h"
#include "engine/position/Play.h"
#include "engine/boards.h"

namespace joseki_source {

constexpr int32_t URGENT_VALUE = 350;
constexpr int32_t OPTION_VALUE = 180;
constexpr int32_t DEFAULT_VALUE = 250;
constexpr int32_t MAX_PATTERN_COUNT = 2000;
constexpr int32_t ANSWER_MISSING_VALUE = 80;

struct move {
  int32_t x = 0, y = 0;  // 0, 0: elsewhere
  int32_t value = DEFAULT_VALUE;
  bool given = false;  // the value was written; a written value outranks a default one
  bool key = true;     // false ('~'): played, but no J label at the position before it
};

struct line {
  bool variant = false;  // made from another line; left out when not legal
  std::string name;
  std::string file;
  int32_t source_line = 0;
  int32_t sizes = 3;  // bit 0: 13x13, bit 1: 19x19
  std::vector<move> moves;
};

struct shape {
  std::string name, file;
  int32_t source_line = 0;
  bool edge = false;  // else centre
  int32_t maxoff = 3;
  int32_t col = 1, row = 1;
  std::vector<std::string> rows;
  std::map<char, std::vector<std::string>> labels;
};

struct source {
  std::vector<line> lines;
  std::vector<shape> shapes;
};

class source_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline std::string where(const std::string& file, int32_t n) { return file + ":" + std::to_string(n); }

inline void parse_moves(line& l, const std::string& text, int32_t n) {
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    move m;
    if (tok.rfind("--", 0) == 0) {
      m.x = m.y = 0;
      l.moves.push_back(m);
      continue;
    }
    if (tok.size() < 2 || tok[0] < 'a' || tok[0] > 's' || tok[1] < 'a' || tok[1] > 's')
      throw source_error(where(l.file, n) + ": bad move '" + tok + "'");
    m.x = tok[0] - 'a' + 1;
    m.y = tok[1] - 'a' + 1;
    const std::string rest = tok.substr(2);
    m.given = !rest.empty();
    if (rest == "!") m.value = URGENT_VALUE;
    else if (rest == "?") m.value = OPTION_VALUE;
    else if (rest == "~") m.key = false;
    else if (rest.size() > 1 && rest[0] == '=') {
      // Digits only: "=300=230" is a slip, not 300.
      if (rest.size() > 4 || rest.find_first_not_of("0123456789", 1) != std::string::npos)
        throw source_error(where(l.file, n) + ": bad J value in '" + tok + "'");
      m.value = std::atoi(rest.c_str() + 1);
      if (m.value < 1 || m.value > 999) throw source_error(where(l.file, n) + ": J value out of 1..999 in '" + tok + "'");
    } else if (!rest.empty()) {
      throw source_error(where(l.file, n) + ": bad move '" + tok + "'");
    }
    l.moves.push_back(m);
  }
}

inline void read_file(source& src, const std::string& path, const std::string& label) {
  std::ifstream in(path);
  if (!in) throw source_error("cannot read " + path);
  std::string text;
  int32_t n = 0;
  line* current = nullptr;
  shape* drawing = nullptr;
  while (std::getline(in, text)) {
    ++n;
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) text.pop_back();
    if (text.empty()) {
      current = nullptr;
      continue;
    }
    if (drawing) {
      std::string t = text;
      t.erase(0, t.find_first_not_of(' '));
      if (t == "end") {
        drawing = nullptr;
      } else if (t.rfind("labels", 0) == 0) {
        std::istringstream ls(t.substr(6));
        std::string item;
        while (ls >> item) {
          if (item.size() < 3 || item[1] != '=' || item[0] < 'a' || item[0] > 'z')
            throw source_error(where(label, n) + ": bad label '" + item + "'");
          drawing->labels[item[0]].push_back(item.substr(2));
        }
      } else {
        std::string cells;
        for (char c : t)
          if (c != ' ') cells += c;
        drawing->rows.push_back(cells);
      }
      continue;
    }
    if (text[0] == ' ' || text[0] == '\t') {
      if (!current) throw source_error(where(label, n) + ": moves outside a line");
      parse_moves(*current, text, n);
      continue;
    }
    std::istringstream words(text);
    std::string head;
    words >> head;
    if (head == "line" || head == "line13" || head == "line19") {
      const size_t bar = text.find('|');
      if (bar == std::string::npos) throw source_error(where(label, n) + ": a line needs 'NAME | MOVES'");
      line l;
      l.file = label;
      l.source_line = n;
      l.sizes = head == "line" ? 3 : head == "line13" ? 1 : 2;
      l.name = text.substr(head.size(), bar - head.size());
      l.name.erase(0, l.name.find_first_not_of(' '));
      while (!l.name.empty() && l.name.back() == ' ') l.name.pop_back();
      for (char c : l.name)
        if (c < 32 || c > 126) throw source_error(where(label, n) + ": the name must be ASCII");
      src.lines.push_back(l);
      current = &src.lines.back();
      parse_moves(*current, text.substr(bar + 1), n);
    } else if (head == "shape") {
      shape s;
      s.file = label;
      s.source_line = n;
      std::string kind, word;
      words >> kind;
      if (kind != "edge" && kind != "centre") throw source_error(where(label, n) + ": shape edge or shape centre");
      s.edge = kind == "edge";
      bool placed = false;
      while (words >> word) {
        if (word == "maxoff") {
          words >> s.maxoff;
        } else if (word == "at") {
          words >> s.col >> s.row;
          placed = true;
        } else {
          if (!s.name.empty()) s.name += ' ';
          s.name += word;
        }
      }
      if (!placed || s.name.empty()) throw source_error(where(label, n) + ": a shape needs a name and 'at COL ROW'");
      src.shapes.push_back(s);
      drawing = &src.shapes.back();
    } else {
      throw source_error(where(label, n) + ": unknown entry '" + head + "'");
    }
  }
  if (drawing) throw source_error(where(label, n) + ": shape without end");
}

inline source read_source(const std::vector<std::string>& paths) {
  source src;
  for (const std::string& p : paths) {
    const size_t slash = p.find_last_of('/');
    read_file(src, p, slash == std::string::npos ? p : p.substr(slash + 1));
  }
  return src;
}

// ---- Patterns ----------------------------------------------------------------------

struct label_point {
  std::string text;
  int32_t x, y;
};

// One pattern before it is written: points as column and row of the board.
struct pattern {
  std::string comment;
  std::string origin;   // file:line of the first source that made it
  bool edge = false, centre = false;
  int32_t maxoff = 0;
  std::vector<std::pair<int32_t, int32_t>> black, white;  // (x, y)
  std::vector<label_point> labels;
  std::vector<std::pair<int32_t, int32_t>> empty;  // points of the runs
};

// Board of a corner position: 0 empty, 1 black (to move), 2 white; x, y from 1.
using corner_board = std::vector<std::vector<uint8_t>>;

inline std::string board_key(const corner_board& b) {
  std::string k;
  for (const auto& row : b)
    for (uint8_t c : row) k += static_cast<char>('0' + c);
  return k;
}

inline corner_board transposed(const corner_board& b) {
  const size_t n = b.size();
  corner_board t(n, std::vector<uint8_t>(n, 0));
  for (size_t y = 0; y < n; ++y)
    for (size_t x = 0; x < n; ++x) t[x][y] = b[y][x];
  return t;
}

struct corner_entry {
  corner_board board;                             // [y][x]
  std::map<std::pair<int32_t, int32_t>, std::pair<bool, int32_t>> j;  // (x, y) -> (written, value)
  std::string comment, origin;
};

// On 13x13 the corners lie close together and a corner sequence of the
// large board is often not the best move there (GNU Go seldom ranked our
// answers of value 250 among its first three), so only the values from
// SMALL_BOARD_KEEP up keep their weight; the others only put the move first
// in the search and let the evaluation choose.
constexpr int32_t SMALL_BOARD_KEEP = 300;
constexpr int32_t SMALL_BOARD_PERCENT = 35;

inline int32_t board_value(int32_t v, int32_t n) {
  if (n != 13 || v >= SMALL_BOARD_KEEP) return v;
  return std::max(1, v * SMALL_BOARD_PERCENT / 100);
}

// The region a corner pattern covers on each size: its stones and moves
// with two lines around them, within these bounds.
inline int32_t region_min(int32_t n) { return n == 19 ? 7 : 6; }
inline int32_t region_cap(int32_t n) { return n == 19 ? 12 : 10; }

// Replays a line on the engine's board of the current size from an empty
// board in orientation t; returns an error text, empty when every move was
// legal. Calls seen(k, side) before each move k when given.
template <typename F>
std::string replay(const line& l, int32_t t, F&& seen) {
  clearboards();
  game_ko_point = -1;
  int32_t side = BLACK;
  for (size_t k = 0; k < l.moves.size(); ++k) {
    seen(static_cast<int32_t>(k), side);
    const move& m = l.moves[k];
    if (m.x != 0) {
      const int32_t p = symmetry_table[m.x][m.y][t];
      if (legal_move(side, p) != MOVE_LEGAL || make_move(side, p) != 1)
        return where(l.file, l.source_line) + ": move " + std::to_string(k + 1) + " of '" + l.name +
               "' is not legal";
      game_ko_point = ko_point;
    } else {
      game_ko_point = 0;
    }
    side = 3 - side;
  }
  return "";
}

// Corner patterns of every line for size n (the engine's board must be of
// that size).
inline std::vector<pattern> corner_patterns(const source& src, int32_t n) {
  const int32_t cap = region_cap(n);
  std::map<std::string, corner_entry> entries;
  std::vector<std::string> order;
  std::vector<line> lines;
  for (const line& l : src.lines) {
    lines.push_back(l);
    for (size_t i = 2; i < l.moves.size(); ++i) {
      if (l.moves[i].x == 0 || l.moves[i - 1].x == 0) continue;
      line v = l;
      v.variant = true;
      v.name += ", unanswered";
      v.moves.assign(l.moves.begin(), l.moves.begin() + long(i));
      v.moves.push_back(move{});
      move m = l.moves[i];
      m.value = std::min(m.value, ANSWER_MISSING_VALUE);
      m.given = false;
      v.moves.push_back(m);
      lines.push_back(v);
    }
  }
  for (const line& l : lines) {
    if (!(l.sizes & (n == 13 ? 1 : 2))) continue;
    bool fits = true;
    const std::string err = replay(l, 0, [&](int32_t k, int32_t side) {
      const move& m = l.moves[static_cast<size_t>(k)];
      if (!fits || m.x == 0) return;
      if (legal_move(side, symmetry_table[m.x][m.y][0]) != MOVE_LEGAL) {
        fits = false;  // reported by replay unless the line is a variant
        return;
      }
      corner_board b(static_cast<size_t>(cap + 1), std::vector<uint8_t>(static_cast<size_t>(cap + 1), 0));
      for (int32_t y = 1; y <= n; ++y)
        for (int32_t x = 1; x <= n; ++x) {
          const int32_t c = BD[y * stride + x];
          if (c != BLACK && c != WHITE) continue;
          if (x > cap - 2 || y > cap - 2) {
            fits = false;
            return;
          }
          b[static_cast<size_t>(y)][static_cast<size_t>(x)] = static_cast<uint8_t>(c == side ? 1 : 2);
        }
      if (m.x > cap - 2 || m.y > cap - 2) {
        fits = false;
        return;
      }
      int32_t jx = m.x, jy = m.y;
      corner_board t = transposed(b);
      if (board_key(t) < board_key(b)) {
        b = t;
        std::swap(jx, jy);
      }
      const std::string key = board_key(b);
      if (!m.key) return;  // replayed only; a pattern made here would have no J
      auto [it, fresh] = entries.try_emplace(key);
      corner_entry& e = it->second;
      if (fresh) {
        e.board = b;
        e.comment = l.name;
        e.comment += ' ';
        e.comment += std::to_string(k + 1);
        e.origin = where(l.file, l.source_line);
        order.push_back(key);
      }
      // Written values outrank defaults; among equals the larger counts.
      const std::pair<bool, int32_t> v{m.given, m.value};
      auto& here = e.j[{jx, jy}];
      here = std::max(here, v);
      // A symmetric position offers the mirrored move too.
      if (board_key(transposed(b)) == key) {
        auto& there = e.j[{jy, jx}];
        there = std::max(there, v);
      }
    });
    if (!err.empty() && !l.variant) throw source_error(err);
  }
  std::vector<pattern> out;
  for (const std::string& key : order) {
    const corner_entry& e = entries[key];
    pattern p;
    p.comment = e.comment;
    p.origin = e.origin;
    int32_t mx = 0, my = 0;
    for (size_t y = 1; y < e.board.size(); ++y)
      for (size_t x = 1; x < e.board.size(); ++x)
        if (e.board[y][x]) {
          mx = std::max(mx, int32_t(x));
          my = std::max(my, int32_t(y));
          (e.board[y][x] == 1 ? p.black : p.white).push_back({int32_t(x), int32_t(y)});
        }
    for (const auto& [pt, written_value] : e.j) {
      const int32_t v = board_value(written_value.second, n);
      mx = std::max(mx, pt.first);
      my = std::max(my, pt.second);
      std::string text(1, 'J');
      text += std::to_string(v);
      p.labels.push_back({text, pt.first, pt.second});
    }
    const int32_t cols = std::clamp(mx + 2, region_min(n), cap), rows = std::clamp(my + 2, region_min(n), cap);
    for (int32_t y = 1; y <= rows; ++y)
      for (int32_t x = 1; x <= cols; ++x)
        if (!e.board[static_cast<size_t>(y)][static_cast<size_t>(x)]) p.empty.push_back({x, y});
    out.push_back(p);
  }
  return out;
}

inline std::vector<pattern> shape_patterns(const source& src, int32_t n) {
  std::vector<pattern> out;
  for (const shape& s : src.shapes) {
    if (n != 19) continue;  // drawn shapes are for the large board
    pattern p;
    p.comment = s.name;
    p.origin = where(s.file, s.source_line);
    p.edge = s.edge;
    p.centre = !s.edge;
    p.maxoff = s.edge ? s.maxoff : 0;
    for (size_t r = 0; r < s.rows.size(); ++r)
      for (size_t c = 0; c < s.rows[r].size(); ++c) {
        const int32_t x = s.col + int32_t(c), y = s.row + int32_t(r);
        const char ch = s.rows[r][c];
        if (ch == 'X') p.black.push_back({x, y});
        else if (ch == 'O') p.white.push_back({x, y});
        else if (ch == '.') p.empty.push_back({x, y});
        else if (ch >= 'a' && ch <= 'z') {
          p.empty.push_back({x, y});
          auto it = s.labels.find(ch);
          if (it == s.labels.end())
            throw source_error(where(s.file, s.source_line) + ": no labels for '" + std::string(1, ch) + "'");
          for (const std::string& t : it->second) p.labels.push_back({t, x, y});
        } else if (ch != '?') {
          throw source_error(where(s.file, s.source_line) + ": bad cell '" + std::string(1, ch) + "'");
        }
      }
    out.push_back(p);
  }
  return out;
}

// ---- Writing and checking --------------------------------------------------------------

inline bool known_label(const std::string& t) {
  static const char* const kinds[] = {"K",   "TDJ", "TDJK", "SAF", "WAB", "NS", "SEN", "SBF", "FDT", "NDT", "NWI",
                                      "NBI", "NI",  "BI",   "WI",  "NB",  "NW", "WA",  "WB",  "BA",  "BB",  "TRY"};
  if (t.empty() || t.size() > 4) return false;
  if (t[0] == 'J') {
    if (t.size() < 2) return false;
    for (size_t i = 1; i < t.size(); ++i)
      if (t[i] < '0' || t[i] > '9') return false;
    const int v = std::atoi(t.c_str() + 1);
    return v >= 1 && v <= 999;
  }
  if (t[0] == 'X') return true;
  for (const char* k : kinds)
    if (t == k) return true;
  return false;
}

// Checks a pattern as the reader will see it; throws naming its source.
inline void check_pattern(const pattern& p, int32_t n) {
  const std::string at = p.origin + " (" + p.comment + "): ";
  auto fail = [&](const std::string& why) { throw source_error(at + why); };
  const int32_t S = n + 1;
  auto in_board = [&](int32_t x, int32_t y) { return x >= 1 && x <= n && y >= 1 && y <= n; };
  std::vector<std::pair<int32_t, int32_t>> all;
  for (auto v : {&p.black, &p.white, &p.empty}) all.insert(all.end(), v->begin(), v->end());
  for (const label_point& l : p.labels) all.push_back({l.x, l.y});
  for (auto [x, y] : all)
    if (!in_board(x, y)) fail("a point lies on the frame or off the board");
  auto is_empty = [&](int32_t x, int32_t y) {
    return std::find(p.empty.begin(), p.empty.end(), std::make_pair(x, y)) != p.empty.end();
  };
  auto is_stone = [&](int32_t x, int32_t y) {
    auto xy = std::make_pair(x, y);
    return std::find(p.black.begin(), p.black.end(), xy) != p.black.end() ||
           std::find(p.white.begin(), p.white.end(), xy) != p.white.end();
  };
  std::map<std::string, int32_t> kinds;
  int32_t j_count = 0, k_count = 0;
  bool tactical = false;
  for (const label_point& l : p.labels) {
    if (!known_label(l.text)) fail("unknown label '" + l.text + "'");
    const std::string kind = l.text[0] == 'J' ? "J" : l.text[0] == 'X' ? "X" : l.text;
    if (++kinds[kind] >= JOSEKI_LIST_SIZE) fail("50 or more points of label " + kind);
    if ((kind == "J" || kind == "X" || kind == "TRY" || kind == "SEN" || kind == "NS") && !is_empty(l.x, l.y))
      fail("label " + l.text + " must lie in a run");
    if (kind == "J") ++j_count;
    if (kind == "K") {
      ++k_count;
      if (!is_empty(l.x, l.y)) fail("the K point must lie in a run");
    }
    if (kind == "TDJ" || kind == "TDJK") tactical = true;
    if (kind == "TDJ" && !is_stone(l.x, l.y)) fail("a TDJ point must be a pattern stone");
  }
  if (k_count > 1) fail("more than one K");
  if (tactical && j_count != 1) fail("a TDJ/TDJK pattern needs exactly one J");
  if (kinds.count("TDJK") && k_count != 1) fail("a TDJK pattern needs a K");
  // Class by geometry, and room for every placement.
  bool line1 = false, corner = false, line1_off_row1 = false;
  for (auto [x, y] : all) {
    const int32_t mnq = std::min(std::min(x, y), std::min(n + 1 - x, n + 1 - y));
    if (mnq == 1) {
      line1 = true;
      if (y != 1) line1_off_row1 = true;
    }
    if (x == 1 && y == 1) corner = true;
  }
  if (p.edge) {
    if (!line1 || corner || line1_off_row1) fail("an edge pattern touches line 1 on row 1 only");
    for (auto [x, y] : all)
      if (x < p.maxoff + 1 || x > n - p.maxoff) fail("an edge point lies outside columns MAXOFF+1..N-MAXOFF");
  } else if (p.centre) {
    if (line1) fail("a centre pattern touches line 1");
    for (auto [x, y] : all)
      if (n == 19 && (x < 8 || x > 12 || y < 8 || y > 12)) fail("a centre point lies outside rows and columns 8-12");
  } else if (!corner) {
    fail("a corner pattern must hold the 1-1 point");
  }
  (void)S;
}

// Appends one pattern's bytes: count line, comment, stones, labels, runs.
inline void write_pattern(std::string& out, const pattern& p, int32_t n) {
  check_pattern(p, n);
  const int32_t S = n + 1;
  auto point = [&](int32_t x, int32_t y) { return y * S + x; };
  std::vector<std::pair<int32_t, char>> stones;
  for (auto [x, y] : p.black) stones.push_back({point(x, y), 'B'});
  for (auto [x, y] : p.white) stones.push_back({point(x, y), 'W'});
  std::sort(stones.begin(), stones.end());
  std::string body;
  int32_t units = 1;
  for (auto [pt, c] : stones) {
    body += c;
    body += static_cast<char>(pt >> 8);
    body += static_cast<char>(pt & 0xff);
    ++units;
  }
  std::vector<label_point> labels = p.labels;
  std::stable_sort(labels.begin(), labels.end(),
                   [&](const label_point& a, const label_point& b) { return point(a.x, a.y) < point(b.x, b.y); });
  for (const label_point& l : labels) {
    body += '_';
    body += l.text;
    body += ' ';
    const int32_t pt = point(l.x, l.y);
    body += static_cast<char>(pt >> 8);
    body += static_cast<char>(pt & 0xff);
    ++units;
  }
  std::vector<int32_t> empties;
  for (auto [x, y] : p.empty) empties.push_back(point(x, y));
  std::sort(empties.begin(), empties.end());
  for (size_t i = 0; i < empties.size();) {
    size_t j = i + 1;
    while (j < empties.size() && empties[j] == empties[j - 1] + 1 && empties[j] / S == empties[i] / S &&
           j - i < size_t(MAX_RUN))
      ++j;
    const int32_t first = empties[i], count = int32_t(j - i);
    if (first > 255) throw source_error(p.origin + ": a run starts beyond point 255");
    body += static_cast<char>(0x80);
    body += static_cast<char>(first);
    body += static_cast<char>('0' + count);
    units += count;
    i = j;
  }
  std::string comment = p.comment;
  if (p.edge) comment += " MAXOFF " + std::to_string(p.maxoff);
  for (char c : comment)
    if (c < 32 || c > 126) throw source_error(p.origin + ": the comment must be ASCII");
  out += std::to_string(units) + "\n";
  out += "COM: " + comment + "\n";
  out += body;
}

// The whole library for size n; the engine's board must be of that size.
inline std::string build_library(const source& src, int32_t n, std::vector<pattern>* made = nullptr) {
  std::vector<pattern> all = corner_patterns(src, n);
  std::vector<pattern> drawn = shape_patterns(src, n);
  all.insert(all.end(), drawn.begin(), drawn.end());
  if (int32_t(all.size()) > MAX_PATTERN_COUNT) throw source_error("more than 2000 patterns");
  std::string out;
  std::vector<size_t> starts;
  for (const pattern& p : all) {
    starts.push_back(out.size());
    write_pattern(out, p, n);
  }
  if (out.size() > size_t(PATTERN_SIZE_WARNING)) throw source_error("the library is larger than 499990 bytes");
  // "COM: " may begin only where a comment does: right after a count line.
  std::vector<size_t> comment_at;
  for (size_t st : starts) comment_at.push_back(out.find('\n', st) + 1);
  for (size_t pos = out.find("COM: "); pos != std::string::npos; pos = out.find("COM: ", pos + 1))
    if (!std::binary_search(comment_at.begin(), comment_at.end(), pos))
      throw source_error("\"COM: \" appears inside pattern bytes at offset " + std::to_string(pos));
  if (made) *made = all;
  return out;
}

}  // namespace joseki_source
