// SGF, one game: the reader takes the main line of the first game in the
// file that reads (the first child at every branch): the root node's game
// properties and set-up stones, then the moves, passes among them (a move
// in the root is the first). It checks the whole text (brackets, values,
// points, alternation, counts) before the first engine command; the engine
// then refuses what only it can judge (a set-up stone or a move that is not
// legal). A refusal says where and why, so that a user can mend the file.
//
// What the game cannot hold is kept beside it and written back while the
// game still ends as the record did: the result as written (read as we
// write it), and the comment after the last move.
//
// Text is held as UTF-8: a file is read in the character set its CA
// declares, or, declaring none, as UTF-8 when it is valid UTF-8 and as
// Latin-1 otherwise; we write UTF-8 and say so.
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/core/ZentarDoc.h"

namespace {

// The longest value held; a longer one is cut to this (whole characters).
constexpr size_t kMaxValue = size_t{1} << 16;
constexpr size_t kMaxIdentifier = 32;
// Move nodes the record can take (the game stops at 398 moves).
constexpr int32_t kMaxMoves = MOVE_LIMIT - 1;
constexpr int32_t kRecordSlots = 400;

// Where and why a file is refused.
struct SgfRefusal {
  size_t line = 0;
  std::string property;
  std::string reason;
};

bool Refuse(SgfRefusal& why, size_t line, std::string property, const char* reason) {
  why = {line, std::move(property), reason};
  return false;
}

// ---- character sets ---------------------------------------------------------

bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3, code = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    // No overlong forms, surrogates or code points beyond U+10FFFF.
    if ((n == 2 && code < 0x800) || (n == 3 && code < 0x10000) || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
      return false;
    i += n + 1;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Through glibc's iconv; false when the set is unknown or the bytes are
// not text in it.
bool ConvertToUtf8(std::string_view in, const std::string& charset, std::string& out) {
  iconv_t cd = ::iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  std::vector<char> input(in.begin(), in.end());
  char* src = input.data();
  size_t left = input.size();
  char buffer[4096];
  bool ok = true;
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    const size_t r = ::iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  if (ok) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    ::iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buffer, static_cast<size_t>(dst - buffer));
  }
  ::iconv_close(cd);
  return ok;
}

// The iconv name for a declared set: records that say Shift_JIS, EUC-KR
// or GB2312 are often written in the larger Windows sets around them.
std::string IconvName(std::string_view declared) {
  std::string name;
  for (const char c : declared)
    if (c != ' ' && c != '\t' && c != '\n')
      name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (name == "SHIFT_JIS" || name == "SHIFT-JIS" || name == "SJIS" || name == "MS_KANJI") return "CP932";
  if (name == "EUC-KR" || name == "EUCKR" || name == "KS_C_5601-1987") return "CP949";
  if (name == "GB2312" || name == "GBK" || name == "EUC-CN" || name == "CP936") return "GB18030";
  return name;
}

std::string TextAsUtf8(std::string_view raw, std::string_view declared) {
  const std::string name = IconvName(declared);
  std::string out;
  if (!name.empty() && name != "UTF-8" && name != "UTF8" && ConvertToUtf8(raw, name, out) && IsUtf8(out)) return out;
  // Undeclared, or not text in the declared set.
  if (IsUtf8(raw)) return std::string(raw);
  return Latin1ToUtf8(raw);
}

// CR LF, LF CR and a lone CR become LF.
std::string WithLfLineEnds(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      out.push_back('\n');
      const char other = s[i] == '\r' ? '\n' : '\r';
      if (i + 1 < s.size() && s[i + 1] == other) ++i;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Text as the writer leaves it before its escapes: UTF-8 (text held from
// elsewhere that is not UTF-8 is taken as Latin-1), LF line ends, and no
// control bytes other than line breaks and tabs: no escape makes them
// text, and a NUL ends the value for many readers.
std::string WrittenText(const std::string& s) {
  std::string text = WithLfLineEnds(IsUtf8(s) ? s : Latin1ToUtf8(s));
  std::erase_if(text, [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\n' && c != '\t') || u == 0x7F;
  });
  return text;
}

// ---- the text's structure -----------------------------------------------------

struct SgfProperty {
  std::string name;        // its capital letters
  std::string identifier;  // as written
  std::vector<std::string> values;
  size_t line = 0;
  size_t cut_from = 0;  // the bytes of a value that was cut; 0: none was
};

struct SgfNodeText {
  std::vector<SgfProperty> properties;
  const SgfProperty* Find(std::string_view name) const {
    for (const SgfProperty& p : properties)
      if (p.name == name) return &p;
    return nullptr;
  }
};

class SgfScanner {
 public:
  explicit SgfScanner(std::string_view text, size_t first_line = 1) : text_(text), line_(first_line) {}
  int Peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; }
  void Advance() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  void SkipBlanks() {
    for (int c = Peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; c = Peek())
      Advance();
  }
  size_t Line() const { return line_; }
  size_t Pos() const { return pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0, line_;
};

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Drops a character cut short at the end of text.
void DropPartCharacter(std::string& text) {
  size_t start = text.size();
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return;
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (start - 1 + length > text.size()) text.resize(start - 1);
}

// A value after its "[": up to the first "]" without a backslash before it.
// A backslash before a line break removes both (a soft break); before any
// other character it stands for that character. Beyond kMaxValue bytes the
// rest is read and dropped, and p.cut_from says how long the value was.
bool ReadValue(SgfScanner& s, SgfProperty& p, std::string& value, SgfRefusal& why) {
  size_t length = 0;
  for (;;) {
    int c = s.Peek();
    if (c < 0) return Refuse(why, p.line, p.identifier, "the file ends inside a value");
    s.Advance();
    if (c == ']') break;
    if (c == '\\') {
      c = s.Peek();
      if (c < 0) return Refuse(why, p.line, p.identifier, "the file ends inside a value");
      s.Advance();
      if (c == '\n') continue;
    }
    if (++length <= kMaxValue) value.push_back(static_cast<char>(c));
  }
  if (length > kMaxValue) {
    DropPartCharacter(value);
    p.cut_from = std::max(p.cut_from, length);
  }
  return true;
}

// One node's properties, after its ";", up to the next ";", "(" or ")",
// or up to the property named `last`.
bool ReadNode(SgfScanner& s, SgfNodeText& node, SgfRefusal& why, std::string_view last = {}) {
  node.properties.clear();
  for (;;) {
    s.SkipBlanks();
    const int c = s.Peek();
    if (c == ';' || c == '(' || c == ')') return true;
    if (c < 0) return Refuse(why, s.Line(), "", "the file ends inside the game");
    if (!IsLetter(c)) return Refuse(why, s.Line(), "", "a character that is not part of a property");
    SgfProperty p;
    p.line = s.Line();
    while (IsLetter(s.Peek())) {
      p.identifier.push_back(static_cast<char>(s.Peek()));
      s.Advance();
      if (p.identifier.size() > kMaxIdentifier) return Refuse(why, p.line, "", "a property name is too long");
    }
    // Older files spell names with lower-case letters too ("SiZe"): the
    // capitals alone name the property.
    for (const char ch : p.identifier)
      if (ch >= 'A' && ch <= 'Z') p.name.push_back(ch);
    s.SkipBlanks();
    if (s.Peek() != '[') return Refuse(why, p.line, p.identifier, "a property without a value");
    while (s.Peek() == '[') {
      s.Advance();
      p.values.emplace_back();
      if (!ReadValue(s, p, p.values.back(), why)) return false;
      s.SkipBlanks();
    }
    node.properties.push_back(std::move(p));
    if (!last.empty() && node.properties.back().name == last) return true;
  }
}

// The rest of the game after its main line: the other variations, skipped
// up to the game's closing parenthesis.
bool SkipToGameEnd(SgfScanner& s, int depth, SgfRefusal& why) {
  SgfProperty none;
  while (depth > 0) {
    const int c = s.Peek();
    if (c < 0) return Refuse(why, s.Line(), "", "the file ends inside the game");
    s.Advance();
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == '[') {
      std::string ignored;
      none.line = s.Line();
      if (!ReadValue(s, none, ignored, why)) return false;
    }
  }
  return true;
}

// Walks the first game's main line, handing each node to `visit` (the
// root first); false with the refusal. Then `resume`, when given, is where
// another game may begin: after the end of this one, so that none of its
// variations or values is taken for a game; without an end, where the
// text stopped being a game (a record quoted in a mail header, cut off),
// or nowhere when `visit` refused a node (the text was a game so far).
template <typename Visit>
bool WalkMainLine(std::string_view text, SgfRefusal& why, Visit&& visit, std::string_view last = {},
                  size_t first_line = 1, size_t* resume = nullptr) {
  SgfScanner s(text, first_line);
  int depth = 1;
  auto stop = [&](bool by_visit = false) {
    if (resume == nullptr) return false;
    const size_t at = s.Pos();
    SgfRefusal ignored;
    *resume = SkipToGameEnd(s, depth, ignored) ? s.Pos() : by_visit ? std::string_view::npos : at;
    return false;
  };
  s.SkipBlanks();
  const size_t start = s.Line();
  if (s.Peek() != '(') return Refuse(why, start, "", "the file does not begin with \"(;\"") || stop();
  s.Advance();
  s.SkipBlanks();
  if (s.Peek() != ';') return Refuse(why, start, "", "the file does not begin with \"(;\"") || stop();
  SgfNodeText node;
  for (;;) {
    s.SkipBlanks();
    const int c = s.Peek();
    if (c == ';') {
      s.Advance();
      if (!ReadNode(s, node, why, last)) return stop();
      if (!visit(node)) return stop(true);
    } else if (c == '(') {
      // The first variation carries the main line on.
      s.Advance();
      ++depth;
    } else if (c == ')') {
      s.Advance();
      --depth;
      return SkipToGameEnd(s, depth, why) || stop();
    } else if (c < 0) {
      return Refuse(why, s.Line(), "", "the file ends inside the game") || stop();
    } else {
      return Refuse(why, s.Line(), "", "a variation that does not begin with \";\"") || stop();
    }
  }
}

// ---- values -------------------------------------------------------------------

// Two lower-case letters on the board; "tt" is a pass where allowed. Line
// breaks and blanks inside are no part of it (records broken into lines
// of fixed width split values too).
bool ParsePoint(const std::string& text, int32_t lines, bool allow_pass, bool& pass, uint32_t& point) {
  std::string v = text;
  std::erase_if(v, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
  pass = false;
  if (v.empty() && allow_pass) {
    // FF[4]'s pass; "tt" is the older one, up to 19x19.
    pass = true;
    point = 0;
    return true;
  }
  if (v.size() != 2 || v[0] < 'a' || v[0] > 'z' || v[1] < 'a' || v[1] > 'z') return false;
  if (v == "tt" && allow_pass) {
    pass = true;
    point = 0;
    return true;
  }
  const int32_t x = v[0] - 'a' + 1, y = v[1] - 'a' + 1;
  if (x > lines || y > lines) return false;
  point = make_interface_point(x, y);
  return true;
}

// A point, or a rectangle of points "aa:cc" given by two corners.
bool ParsePointList(const std::string& v, int32_t lines, std::vector<uint32_t>& out) {
  bool pass = false;
  uint32_t a = 0, b = 0;
  const size_t colon = v.find(':');
  if (colon == std::string::npos) {
    if (!ParsePoint(v, lines, false, pass, a)) return false;
    out.push_back(a);
    return true;
  }
  if (!ParsePoint(v.substr(0, colon), lines, false, pass, a) || !ParsePoint(v.substr(colon + 1), lines, false, pass, b))
    return false;
  const int32_t x0 = std::min(interface_point_x(a), interface_point_x(b));
  const int32_t x1 = std::max(interface_point_x(a), interface_point_x(b));
  const int32_t y0 = std::min(interface_point_y(a), interface_point_y(b));
  const int32_t y1 = std::max(interface_point_y(a), interface_point_y(b));
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) out.push_back(make_interface_point(x, y));
  return true;
}

// A whole decimal number within [0, limit] (blanks around it allowed).
bool ParseCount(const std::string& v, int32_t limit, int32_t& out) {
  size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  const size_t digits = i;
  int64_t n = 0;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
    n = n * 10 + (v[i++] - '0');
    if (n > limit) return false;
  }
  if (i == digits) return false;
  while (i < v.size() && v[i] == ' ') ++i;
  if (i != v.size()) return false;
  out = static_cast<int32_t>(n);
  return true;
}

// The board size: a number, or the square "n:n".
bool ParseSize(const std::string& v, int32_t& out) {
  const size_t colon = v.find(':');
  if (colon == std::string::npos) return ParseCount(v, 99, out);
  int32_t a = 0, b = 0;
  if (!ParseCount(v.substr(0, colon), 99, a) || !ParseCount(v.substr(colon + 1), 99, b) || a != b) return false;
  out = a;
  return true;
}

// Komi: a decimal number, signed or not, that every format of ours keeps
// (".sav" holds it doubled in 16 bits).
constexpr double kMinKomi = -16384.0, kMaxKomi = 16383.5;

bool ParseKomi(const std::string& v, float& out) {
  size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  const bool negative = i < v.size() && v[i] == '-';
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
  double n = 0;
  size_t digits = 0;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9' && digits < 8) n = n * 10 + (v[i++] - '0'), ++digits;
  if (i < v.size() && v[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9' && digits < 16)
      n += (v[i++] - '0') * scale, scale /= 10, ++digits;
  }
  while (i < v.size() && v[i] == ' ') ++i;
  if (negative) n = -n;
  if (digits == 0 || i != v.size() || n < kMinKomi || n > kMaxKomi) return false;
  out = static_cast<float>(n);
  return true;
}

// ---- the game -----------------------------------------------------------------

}  // namespace

// The record as read, for the document's steps that set the game up.
struct SgfMove {
  int32_t colour = 0;
  bool pass = false;
  uint32_t point = 0;
  size_t line = 0;
  std::string identifier;
};

struct SgfGame {
  int32_t size_index = 2;
  int32_t lines = 19;
  // The starting position by point ((y - 1) * 19 + (x - 1)); colour 0: empty.
  struct Stone {
    int32_t colour = 0;
    size_t line = 0;
    std::string identifier;
  };
  std::array<Stone, 361> setup;
  int32_t setup_count = 0;
  std::optional<int32_t> black_level, white_level;  // 0 human
  std::optional<int32_t> handicap;
  std::optional<float> komi;
  std::optional<std::string> black_name, white_name;
  int32_t first_side = 1;
  // RE as we write it, and the winner of a resignation (0 when it is none).
  std::optional<std::string> result;
  int32_t resignation_winner = 0;
  std::vector<SgfMove> moves;
  // comments[k]: the comment of the node after move k (the root for k = 0).
  std::vector<std::string> comments = {std::string()};
  // The values held cut short, as "Line 3, C: 70000 bytes".
  std::vector<std::string> cuts;
};

namespace {

// Text values the game keeps; a cut one is noted.
void NoteCut(SgfGame& g, const SgfProperty& p) {
  if (p.cut_from == 0) return;
  if (p.name != "C" && p.name != "PB" && p.name != "PW" && p.name != "RE") return;
  g.cuts.push_back("Line " + std::to_string(p.line) + ", " + p.identifier + ": " + std::to_string(p.cut_from) +
                   " bytes");
}


const std::string& First(const SgfProperty& p) { return p.values.front(); }

void AddComment(SgfGame& g, const std::string& text) {
  std::string& c = g.comments.back();
  if (text.empty()) return;
  // Nodes without a move add their comment to the one before.
  if (!c.empty()) c += "\n\n";
  c += text;
}

// Set-up stones of AB, AW (and, in the root, B and W); AE takes stones away.
bool AddSetup(SgfGame& g, const SgfProperty& p, int32_t colour, SgfRefusal& why) {
  for (const std::string& v : p.values) {
    std::vector<uint32_t> points;
    if (!ParsePointList(v, g.lines, points)) return Refuse(why, p.line, p.identifier, "not a point on the board");
    for (const uint32_t point : points) {
      SgfGame::Stone& stone = g.setup[(interface_point_y(point) - 1) * 19 + (interface_point_x(point) - 1)];
      g.setup_count += (colour != 0) - (stone.colour != 0);
      stone = {colour, p.line, p.identifier};
    }
  }
  return true;
}

// The winner of a resignation, "B+R" or "W+Resign" (case aside, anything
// after the reason allowed: "B+R (187 moves)"): 1 black, 2 white; 0 for any
// other result.
int32_t ResignationWinner(std::string_view v) {
  size_t i = 0;
  auto blanks = [&] {
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t' || v[i] == '\n')) ++i;
  };
  blanks();
  if (i >= v.size()) return 0;
  const char winner = static_cast<char>(std::tolower(static_cast<unsigned char>(v[i++])));
  if (winner != 'b' && winner != 'w') return 0;
  blanks();
  if (i >= v.size() || v[i++] != '+') return 0;
  blanks();
  std::string reason;
  while (i < v.size() && std::isalpha(static_cast<unsigned char>(v[i])))
    reason.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(v[i++]))));
  if (reason != "r" && reason != "res" && !reason.starts_with("resign")) return 0;
  return winner == 'b' ? 1 : 2;
}

// The first RE of the main line, the root's or a later node's (some servers
// write it on the last), read as it will be written: a byte dropped on the
// way out must not hide a resignation that the next load finds.
void TakeResult(SgfGame& g, const std::string& v) {
  if (g.result) return;
  g.result = WrittenText(v);
  g.resignation_winner = ResignationWinner(*g.result);
}

bool ReadRoot(const SgfNodeText& root, SgfGame& g, SgfRefusal& why) {
  // The size first: the points of the other properties depend on it. The
  // format's default is 19.
  if (const SgfProperty* sz = root.Find("SZ")) {
    if (!ParseSize(First(*sz), g.lines) || (g.lines != 9 && g.lines != 13 && g.lines != 19))
      return Refuse(why, sz->line, sz->identifier, "the board size is not 9, 13 or 19");
  }
  g.size_index = g.lines == 9 ? 0 : g.lines == 13 ? 1 : 2;
  for (const SgfProperty& p : root.properties) {
    const std::string& n = p.name;
    const std::string& v = First(p);
    NoteCut(g, p);
    int32_t count = 0;
    float komi = 0;
    if (n == "AB" || n == "AW") {
      if (!AddSetup(g, p, n == "AB" ? 1 : 2, why)) return false;
    } else if (n == "AE") {
      if (!AddSetup(g, p, 0, why)) return false;
    } else if (n == "BS" || n == "WS") {
      if (!ParseCount(v, 1 << 20, count)) return Refuse(why, p.line, p.identifier, "the level is not a whole number");
      (n == "BS" ? g.black_level : g.white_level) = std::min(count, 5);
    } else if (n == "C") {
      // A root with a move has the move's comment (ReadMoveNode's).
      if (!root.Find("B") && !root.Find("W")) AddComment(g, v);
    } else if (n == "HA") {
      if (!ParseCount(v, 9, count))
        return Refuse(why, p.line, p.identifier, "the handicap is not a number from 0 to 9");
      g.handicap = count;
    } else if (n == "KM") {
      if (!ParseKomi(v, komi))
        return Refuse(why, p.line, p.identifier, "the komi is not a number from -16384 to 16383.5");
      g.komi = komi;
    } else if (n == "PB") {
      g.black_name = v;
    } else if (n == "PW") {
      g.white_name = v;
    } else if (n == "PL") {
      g.first_side = !v.empty() && (v[0] == 'B' || v[0] == 'b') ? 1 : 2;
    } else if (n == "RE") {
      TakeResult(g, v);
    }
    // Every other property is ignored with all its values.
  }
  return true;
}

// A node's move and comment, and its set-up stones unless it is the root
// (whose set-up ReadRoot took).
bool ReadMoveNode(const SgfNodeText& node, SgfGame& g, SgfRefusal& why, bool root = false) {
  const SgfProperty* move = nullptr;
  int32_t last_colour = g.moves.empty() ? 0 : g.moves.back().colour;
  for (const SgfProperty& p : node.properties) {
    const std::string& n = p.name;
    if (!root) NoteCut(g, p);
    if (n == "RE") TakeResult(g, First(p));
    if ((n == "AB" || n == "AW" || n == "AE") && !root) {
      // Set-up before the first move belongs to the starting position; the
      // engine's record cannot hold set-up stones between moves.
      if (!g.moves.empty()) return Refuse(why, p.line, p.identifier, "set-up stones after the first move");
      if (!AddSetup(g, p, n == "AB" ? 1 : n == "AW" ? 2 : 0, why)) return false;
    } else if (n == "B" || n == "W") {
      // An empty value is a pass.
      if (move != nullptr || p.values.size() > 1) return Refuse(why, p.line, p.identifier, "two moves in one node");
      move = &p;
    }
  }
  if (move != nullptr) {
    const std::string* value = &move->values.front();
    SgfMove m;
    m.colour = move->name == "B" ? 1 : 2;
    m.line = move->line;
    m.identifier = move->identifier;
    if (m.colour == last_colour) return Refuse(why, m.line, m.identifier, "two moves of one colour in a row");
    if (!ParsePoint(*value, g.lines, true, m.pass, m.point))
      return Refuse(why, m.line, m.identifier, "not a point on the board");
    g.moves.push_back(std::move(m));
    g.comments.emplace_back();
    if (static_cast<int32_t>(g.moves.size()) > kMaxMoves ||
        static_cast<int32_t>(g.moves.size()) + g.setup_count > kRecordSlots)
      return Refuse(why, g.moves.back().line, g.moves.back().identifier, "more moves than a game can hold");
  }
  if (const SgfProperty* c = node.Find("C")) AddComment(g, First(*c));
  return true;
}

// The declared character set: CA of the first game's root, read up to CA
// alone (text in some sets holds bytes that look like brackets).
std::string DeclaredCharset(std::string_view raw) {
  std::string charset;
  SgfRefusal ignored;
  WalkMainLine(
      raw, ignored,
      [&](const SgfNodeText& root) {
        if (const SgfProperty* ca = root.Find("CA")) charset = First(*ca);
        return false;  // the root is enough
      },
      "CA");
  return charset;
}

// Where a game may begin at or after `from`: a "(" with ";" after blanks;
// npos when none does.
size_t GameStart(std::string_view text, size_t from = 0) {
  for (size_t i = text.find('(', from); i != std::string_view::npos; i = text.find('(', i + 1)) {
    const size_t next = text.find_first_not_of(" \t\r\n\v\f", i + 1);
    if (next != std::string_view::npos && text[next] == ';') return i;
  }
  return std::string_view::npos;
}

// The starts in text after its first byte and before `end`.
size_t StartsBefore(std::string_view text, size_t end) {
  size_t n = 0;
  for (size_t i = GameStart(text, 1); i < end; i = GameStart(text, i + 1)) ++n;
  return n;
}

// The starts tried before a file is refused: each try reads the rest of
// the file anew.
constexpr int kMaxGameStarts = 16;

// The game that begins at `start` of the file's bytes, in its own
// character set (a mark said UTF-8). On a refusal, `next` is the start of
// the bytes where another game may begin, npos when none may.
bool ReadGameAt(std::string_view bytes, size_t start, bool marked, SgfGame& g, SgfRefusal& why, size_t& next) {
  const std::string before = WithLfLineEnds(bytes.substr(0, start));
  const size_t first_line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::string_view game = bytes.substr(start);
  const std::string text = WithLfLineEnds(TextAsUtf8(game, marked ? "UTF-8" : DeclaredCharset(game)));
  bool root = true;
  size_t resume = std::string_view::npos;
  const bool read = WalkMainLine(
      text, why,
      [&](const SgfNodeText& node) {
        if (!root) return ReadMoveNode(node, g, why);
        root = false;
        // A move in the root is the first move.
        return ReadRoot(node, g, why) && (!(node.Find("B") || node.Find("W")) || ReadMoveNode(node, g, why, true));
      },
      {}, first_line, &resume);
  if (read || resume == std::string_view::npos) {
    next = std::string_view::npos;
    return read;
  }
  // In the character sets records are written in, the text's "(", ";" and
  // blanks are the bytes' own: the starts counted in one are the other's.
  next = start;
  for (size_t n = StartsBefore(text, resume) + 1; n > 0 && next != std::string_view::npos; --n)
    next = GameStart(bytes, next + 1);
  return false;
}

// Mail headers, notes and blank lines before the game are no part of it
// (nor of its character set); the lines keep their numbers. A start that
// does not read may be one quoted there: the next is tried, and when none
// reads, the first's refusal is the file's.
bool ParseSgf(platform::Archive& ar, SgfGame& g, SgfRefusal& why) {
  std::string raw(ar.Remaining(), '\0');
  if (!raw.empty()) ar.ReadBytes(raw.data(), raw.size());
  std::string_view bytes(raw);
  // A byte-order mark says UTF-8, whatever CA says.
  const bool marked = bytes.starts_with("\xEF\xBB\xBF");
  if (marked) bytes.remove_prefix(3);
  size_t start = GameStart(bytes);
  if (start == std::string_view::npos) return Refuse(why, 1, "", "no game in the file begins with \"(;\"");
  SgfRefusal first;
  int tries = 0;
  for (; start != std::string_view::npos && tries < kMaxGameStarts; ++tries) {
    SgfGame game;
    SgfRefusal refusal;
    size_t next = std::string_view::npos;
    if (ReadGameAt(bytes, start, marked, game, refusal, next)) {
      g = std::move(game);
      return true;
    }
    if (tries == 0) first = std::move(refusal);
    start = next;
  }
  why = std::move(first);
  if (tries > 1) why.reason += "; no game at a later \"(;\" reads either";
  return false;
}

// The refusal's line for the alert.
std::string RefusalText(const SgfRefusal& why) {
  std::string out = "Line " + std::to_string(why.line);
  if (!why.property.empty()) out += ", " + why.property;
  return out + ": " + why.reason + ".";
}

// Text as written, with the standard's escapes: a backslash before "]"
// and "\".
std::string Escaped(const std::string& s) {
  std::string out;
  for (const char c : WrittenText(s)) {
    if (c == ']' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// Komi with one decimal, or as many more as the value held needs (6.75
// stays 6.75, never 6.8); minus zero is zero.
std::string KomiValue(float komi) {
  if (komi == 0) komi = 0;
  char number[64];
  for (int decimals = 1;; ++decimals) {
    std::snprintf(number, sizeof number, "%.*f", decimals, static_cast<double>(komi));
    if (decimals >= 9 || std::strtof(number, nullptr) == komi) return number;
  }
}

std::string NameOf(const CGameController& g, int32_t colour) {
  std::string name;
  g.GetPlayerName(colour, name);
  return name;
}

std::string PointText(uint32_t point) {
  return {static_cast<char>('a' + interface_point_x(point) - 1), static_cast<char>('a' + interface_point_y(point) - 1)};
}

bool SameMove(const engine_move_record& a, const engine_move_record& b) {
  return a.stone == b.stone && a.point == b.point && (a.flags & MOVE_FLAG_PASS) == (b.flags & MOVE_FLAG_PASS);
}

}  // namespace

bool CZentarDoc::RecordEndApplies() {
  const RecordEnd& e = m_recordEnd;
  const int32_t moves = Cmd(ENGINE_CMD_GET_MOVE_COUNT);
  if (e.moves < 0 || e.moves != moves || m_game.IsResigned() != e.resigned) return false;
  // A resignation made since, in place of the record's, is another end.
  if (e.resigned && !(m_game.Moves().back() == e.marker)) return false;
  engine_move_record r{};
  return moves == 0 ||
         (Cmd(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(&r), moves) != 0 && SameMove(r, e.last));
}

// ---- writing ------------------------------------------------------------------

std::string CZentarDoc::SgfGameProperties(int32_t lines) {
  const CGameController& g = m_game;
  std::string out = "GM[1]FF[4]CA[UTF-8]SZ[" + std::to_string(lines) + "]";
  out += "PB[" + Escaped(NameOf(g, 1)) + "]";
  out += "PW[" + Escaped(NameOf(g, 2)) + "]";
  out += "BS[" + std::to_string(g.IsComputer(1) ? g.Settings().m_nLevel[0] : 0) + "]";
  out += "WS[" + std::to_string(g.IsComputer(2) ? g.Settings().m_nLevel[1] : 0) + "]";
  out += "KM[" + KomiValue(g.Settings().m_fKomi) + "]";
  out += "HA[" + std::to_string(g.Settings().m_nHandicap) + "]RU[Japanese]AP[Go Stonecraft II]VW[]";
  return out;
}

std::string CZentarDoc::SgfResult(int32_t moves, bool record_end) {
  if (record_end && m_recordEnd.has_result) {
    // The record's own result, for the game it came with.
    return "RE[" + Escaped(m_recordEnd.result) + "]";
  }
  if (m_game.IsResigned()) {
    // A resignation in the program: the side to move at the marker, the
    // one after the record's last move, resigned.
    return ResignerColour(moves) == 1 ? "RE[W+R]" : "RE[B+R]";
  }
  // Only a counted game has a result.
  if (Cmd(ENGINE_CMD_GET_PHASE) != PHASE_ENDED || !(m_game.Settings().m_nGameFlags & GF_GAME_OVER)) return "";
  const float result = m_game.Result();
  char number[64];
  if (result > 0) {
    std::snprintf(number, sizeof number, "RE[B+%1.1f]", static_cast<double>(result));
  } else if (result < 0) {
    std::snprintf(number, sizeof number, "RE[W+%1.1f]", static_cast<double>(-result));
  } else {
    return "RE[0]";
  }
  return number;
}

std::string CZentarDoc::SgfStartingPosition(int32_t lines) {
  CGameController& g = m_game;
  // The starting position, then straight back to the move shown: the
  // engine's own go-to, with no flag, clock or replay step of the
  // controller's navigation.
  const int32_t shown = Cmd(ENGINE_CMD_GET_MOVE_NUMBER);
  Cmd(ENGINE_CMD_GOTO_MOVE, 1);
  g.CopyBoard();
  // One property per colour with its list of points, row by row, and the
  // first side after them: a reader that meets PL before any stone of a
  // handicap game (GNU Go) places its own handicap.
  std::string setup[2];
  for (int32_t y = 1; y <= lines; ++y) {
    for (int32_t x = 1; x <= lines; ++x) {
      const uint32_t word = g.Board()[(y - 1) * lines + (x - 1)];
      const int32_t colour = stone_value_colour(word);
      if ((word >> 16) == 0 || (colour != 1 && colour != 2)) continue;
      std::string& list = setup[colour - 1];
      list.push_back('[');
      list.append(PointText(make_interface_point(x, y)));
      list.push_back(']');
    }
  }
  Cmd(ENGINE_CMD_GOTO_MOVE, shown);
  g.CopyBoard();
  std::string out;
  if (!setup[0].empty()) out += "AB" + setup[0];
  if (!setup[1].empty()) out += "AW" + setup[1];
  return out + (g.Settings().m_nFirstSide == 1 ? "PL[B]" : "PL[W]");
}

std::string CZentarDoc::SgfCommentAfter(int32_t k, int32_t moves, bool record_end) {
  // The comment of the node after move k: move-list entry k + 1, or for
  // the last node the comment the record had there. A comment of control
  // bytes alone writes no C.
  MoveListEntry entry;
  std::string text;
  if (m_game.GetMoveEntry(k + 1, entry)) {
    text = Escaped(entry.comment);
  } else if (k == moves && record_end) {
    text = Escaped(m_recordEnd.comment);
  }
  return text.empty() ? text : "C[" + text + "]";
}

std::string CZentarDoc::SgfMoveNodes(int32_t moves, bool record_end) {
  std::string out;
  for (int32_t i = 1; i <= moves; ++i) {
    out += ";\r\n";
    engine_move_record r{};
    if (Cmd(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(&r), i) != 0) {
      out += stone_value_colour(r.stone) == 1 ? "B[" : "W[";
      if (!(r.flags & MOVE_FLAG_PASS)) out += PointText(r.point);  // FF[4]'s pass is empty
      out += "]";
    }
    out += SgfCommentAfter(i, moves, record_end);
  }
  return out;
}

bool CZentarDoc::WriteSgf(platform::Archive& ar) {
  const int32_t lines = m_game.BoardLines();
  std::string out = "(;\r\n" + SgfGameProperties(lines) + "\r\n";
  // The engine's moves; a resignation marker is no node of its own.
  const int32_t moves = Cmd(ENGINE_CMD_GET_MOVE_COUNT);
  const bool record_end = RecordEndApplies();
  out += SgfResult(moves, record_end);
  out += SgfStartingPosition(lines);
  out += SgfCommentAfter(0, moves, record_end);
  out += SgfMoveNodes(moves, record_end);
  out += ")";
  ar.WriteText(out);
  return true;
}

// ---- reading ------------------------------------------------------------------

bool CZentarDoc::SetUpSgfPosition(const SgfGame& file) {
  if (Cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) Cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  Cmd(ENGINE_CMD_SET_BOARD_SIZE, file.size_index);
  for (int32_t y = 1; y <= file.lines; ++y) {
    for (int32_t x = 1; x <= file.lines; ++x) {
      const SgfGame::Stone& s = file.setup[(y - 1) * 19 + (x - 1)];
      const uint32_t point = make_interface_point(x, y);
      if (s.colour != 0 && Cmd(ENGINE_CMD_SET_STONE, point, make_stone_value(s.colour)) != 0) {
        m_strRefusalDetail =
            RefusalText({s.line, s.identifier, "the set-up stone at " + PointText(point) + " is refused"});
        return false;
      }
    }
  }
  return true;
}

void CZentarDoc::TakeSgfSettings(const SgfGame& file) {
  GameSettings& settings = m_game.Settings();
  if (file.black_level) {
    settings.m_nPlayerType[0] = *file.black_level != 0 ? 1 : 0;
    if (*file.black_level != 0) settings.m_nLevel[0] = *file.black_level;
  }
  if (file.white_level) {
    settings.m_nPlayerType[1] = *file.white_level != 0 ? 1 : 0;
    if (*file.white_level != 0) settings.m_nLevel[1] = *file.white_level;
  }
  // What the record leaves out takes the format's default, never the last
  // game's value.
  settings.m_nHandicap = file.handicap.value_or(0);
  settings.m_fKomi = file.komi.value_or(0.0f);
  settings.m_strBlackName = file.black_name.value_or("");
  settings.m_strWhiteName = file.white_name.value_or("");
  settings.m_nFirstSide = file.first_side;

  settings.m_nGameFlags &= GF_NETWORK;
  if (m_game.IsNetworkGame()) settings.m_nPlayerType[0] = settings.m_nPlayerType[1] = 0;
}

bool CZentarDoc::PlaySgfMoves(const SgfGame& file) {
  CGameController& g = m_game;
  g.ClearMoveList();
  if (Cmd(ENGINE_CMD_GET_PHASE) != PHASE_PLAYING) Cmd(ENGINE_CMD_SET_GAME_MODE, 2);
  // Entry k + 1 holds the comment of the node after move k (comments stand
  // one node early); the comment after the last move has no entry.
  const int32_t moves = static_cast<int32_t>(file.moves.size());
  for (int32_t k = 0; k < moves; ++k) {
    const SgfMove& m = file.moves[static_cast<size_t>(k)];
    g.AppendMoveEntry(MoveListEntry{0, 0, 0, file.comments[static_cast<size_t>(k)]});
    engine_move_record r{m.pass ? MOVE_FLAG_PASS : 0u, make_stone_value(m.colour), m.pass ? 0u : NO_POINT_WORD,
                         m.point};
    if (Cmd(ENGINE_CMD_PLAY_MOVE, reinterpret_cast<intptr_t>(&r)) == 0) {
      const bool occupied =
          !m.pass && Cmd(ENGINE_CMD_TEST_MOVE, reinterpret_cast<intptr_t>(&r)) == ENGINE_ERR_OCCUPIED;
      const std::string reason =
          occupied ? "the point " + PointText(m.point) + " is occupied" : "the move is against the rules";
      m_strRefusalDetail = RefusalText({m.line, m.identifier, reason});
      return false;
    }
    if (m.colour == 2 && k == 0) g.Settings().m_nFirstSide = 2;
    m_pHost->MoveListAddMove(r, g.Moves()[static_cast<size_t>(k)]);
    if (k == moves - 1) m_recordEnd.last = r;
  }
  return true;
}

void CZentarDoc::KeepSgfRecordEnd(const SgfGame& file) {
  CGameController& g = m_game;
  const std::string& last_comment = file.comments.back();
  m_recordEnd.moves = static_cast<int32_t>(file.moves.size());
  m_recordEnd.has_result = file.result.has_value();
  m_recordEnd.result = file.result.value_or("");
  if (file.resignation_winner != 0) {
    g.AppendResignMarker();
    // The marker's entry is the one after the last move. The loser named
    // by the result resigned, whoever moved last.
    g.SetMoveComment(g.Moves().size() - 1, last_comment);
    m_pHost->MoveListAddResign(3 - file.resignation_winner, g.Moves().back());
    m_recordEnd.resigned = true;
    m_recordEnd.marker = g.Moves().back();
  } else {
    m_recordEnd.comment = last_comment;
  }
}

void CZentarDoc::NoteSgfCuts(const SgfGame& file) {
  if (file.cuts.empty()) return;
  m_strLoadNote = std::string(file.cuts.size() == 1 ? "A value was" : "Values were") + " too long to keep and cut to " +
                  std::to_string(kMaxValue) + " bytes: " + file.cuts.front();
  if (file.cuts.size() > 1) m_strLoadNote += " and " + std::to_string(file.cuts.size() - 1) + " more";
  m_strLoadNote += ".";
}

void CZentarDoc::StartSgfClock() {
  GameSettings& settings = m_game.Settings();
  // Time control comes only from a ".vlm" file: none here.
  for (int i = 0; i < 2; ++i) settings.m_mainTime[i] = settings.m_countDownTime[i] = settings.m_nTimedStrength[i] = 0;
  settings.m_nClockState = CLOCK_RUNNING;
  m_game.StartClock();
}

bool CZentarDoc::ReadSgf(platform::Archive& ar) {
  m_recordEnd = {};
  SgfGame file;
  SgfRefusal why;
  if (!ParseSgf(ar, file, why)) {
    m_strRefusalDetail = RefusalText(why);
    return false;
  }
  if (!SetUpSgfPosition(file)) return false;
  TakeSgfSettings(file);
  if (!PlaySgfMoves(file)) return false;
  KeepSgfRecordEnd(file);
  NoteSgfCuts(file);
  StartSgfClock();
  return true;
}
