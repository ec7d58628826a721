// SGF, a single game without variations: one root node of game properties
// and set-up stones, then one node per move. The reader takes the whole
// text apart and checks it (names, brackets, values, points, alternation,
// counts) before the first engine command; the engine then refuses what
// only it can judge (a set-up stone or a move that is not legal).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/core/ZentarDoc.h"

namespace {

// The property names the reader knows, each padded to three characters. A
// name's index is the offset of its first occurrence divided by 3, so a
// one-letter B or W is found inside "AB " and "AW " first.
constexpr const char SgfTokens[] =
    "AB AE AN AP AR AS AW B  BL BM BR BS BT C  CA CH CP CR DD DM DO DT EL EV EX FF FG GB GC GM GN GW HA HO "
    "ID IP IT IY KM KO L  LB LN LT M  MA MN N  OB OM ON OP OT OV OW PB PC PL PM PW RE RG RO RU SC SE SI SL "
    "SO SQ ST SU SZ TB TC TE TM TR TW UC US V  VW W  WL WR WS WT NS ";

enum : int32_t {
  TOKEN_AB = 0,
  TOKEN_AW = 6,
  TOKEN_BS = 11,
  TOKEN_C = 13,
  TOKEN_HA = 32,
  TOKEN_KM = 38,
  TOKEN_PB = 55,
  TOKEN_PL = 57,
  TOKEN_PW = 59,
  TOKEN_RE = 60,
  TOKEN_WS = 86,
};

constexpr size_t kMaxLine = size_t{1} << 16;
constexpr size_t kMaxLines = size_t{1} << 16;
constexpr size_t kMaxValue = size_t{1} << 16;
// Move nodes the record can take (the game stops at 398 moves).
constexpr int32_t kMaxMoves = MOVE_LIMIT - 1;
constexpr int32_t kRecordSlots = 400;

int32_t TokenIndex(char a, char b) {
  const char name[3] = {a, b, '\0'};
  const char* at = std::strstr(SgfTokens, name);
  return at ? static_cast<int32_t>(at - SgfTokens) / 3 : -1;
}

// The text as lines; the end of a line reads as '\n', the end of the text
// as -1. Cheap to copy: the lines stay with their owner.
class SgfText {
 public:
  explicit SgfText(const std::vector<std::string>& lines) : lines_(&lines) {}
  int Peek() const {
    if (line_ >= lines_->size()) return -1;
    const std::string& l = (*lines_)[line_];
    if (col_ >= l.size()) return '\n';
    return static_cast<unsigned char>(l[col_]);
  }
  void Advance() {
    if (line_ >= lines_->size()) return;
    if (col_ >= (*lines_)[line_].size()) {
      ++line_;
      col_ = 0;
    } else {
      ++col_;
    }
  }
  void SkipBlanks() {
    for (int c = Peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = Peek()) Advance();
  }
  void SetPosition(size_t line, size_t col) {
    line_ = line;
    col_ = col;
  }
  size_t Line() const { return line_; }
  size_t Col() const { return col_; }
  const std::vector<std::string>& Lines() const { return *lines_; }

 private:
  const std::vector<std::string>* lines_;
  size_t line_ = 0, col_ = 0;
};

struct SgfNode {
  int32_t colour = 0;  // 0: no move
  bool pass = false;
  uint32_t point = 0;
  std::optional<std::string> comment;
};

struct SgfGame {
  int32_t size_index = 0;
  int32_t lines = 9;
  struct Stone {
    int32_t colour;
    uint32_t point;
  };
  std::vector<Stone> setup;
  std::optional<int32_t> black_level, white_level;  // 0 human
  std::optional<int32_t> handicap;
  std::optional<float> komi;
  std::optional<std::string> black_name, white_name, root_comment;
  int32_t first_side = 1;
  bool resigned = false;
  std::vector<SgfNode> nodes;
};

// One property: its token index and value; false when refused.
bool ReadProperty(SgfText& t, int32_t& token, std::string& value) {
  // Names are upper-case letters: one when "[" follows, else two (the
  // second may be a blank).
  const int a = t.Peek();
  if (a < 'A' || a > 'Z') return false;
  t.Advance();
  int b = t.Peek();
  if (b == '[') {
    b = ' ';
  } else {
    t.Advance();
    if (b == '\n' || b == '\t') b = ' ';
    if (b != ' ' && (b < 'A' || b > 'Z')) return false;
  }
  token = TokenIndex(static_cast<char>(a), static_cast<char>(b));
  if (token < 0) return false;
  t.SkipBlanks();
  if (t.Peek() != '[') return false;
  t.Advance();
  value.clear();
  for (;;) {
    int c = t.Peek();
    if (c < 0) return false;  // the text ends inside the value
    t.Advance();
    if (c == ']') break;
    if (c == '\\' && (t.Peek() == ']' || t.Peek() == '\\')) {
      c = t.Peek();
      t.Advance();
    }
    // A value over several lines keeps its line breaks.
    value.push_back(static_cast<char>(c));
    if (value.size() > kMaxValue) return false;
  }
  return true;
}

// Two lower-case letters on the board; "tt" is a pass where allowed.
bool ParsePoint(const std::string& v, int32_t lines, bool allow_pass, bool& pass, uint32_t& point) {
  pass = false;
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

// Komi: a decimal number from 0 to 10.
bool ParseKomi(const std::string& v, float& out) {
  size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  double n = 0;
  size_t digits = 0;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9' && digits < 8) n = n * 10 + (v[i++] - '0'), ++digits;
  if (i < v.size() && v[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9' && digits < 16) n += (v[i++] - '0') * scale, scale /= 10, ++digits;
  }
  while (i < v.size() && v[i] == ' ') ++i;
  if (digits == 0 || i != v.size() || n > 10) return false;
  out = static_cast<float>(n);
  return true;
}

// The size scan: the first "SZ" of each line from the cursor on, followed
// (after blanks, on later lines if need be) by "[" and the value.
bool ScanSize(const SgfText& from, int32_t& lines) {
  const auto& all = from.Lines();
  size_t col = from.Col();
  for (size_t li = from.Line(); li < all.size(); ++li, col = 0) {
    const size_t at = all[li].find("SZ", col);
    if (at == std::string::npos) continue;
    SgfText t = from;
    t.SetPosition(li, at + 2);
    t.SkipBlanks();
    if (t.Peek() != '[') continue;
    t.Advance();
    std::string value;
    while (t.Peek() >= 0 && t.Peek() != ']' && value.size() < 16) {
      value.push_back(static_cast<char>(t.Peek()));
      t.Advance();
    }
    int32_t n = 0;
    if (t.Peek() != ']' || !ParseCount(value, 99, n)) return false;
    lines = n;
    return true;
  }
  return false;
}

bool ParseSgf(platform::Archive& ar, SgfGame& g) {
  std::vector<std::string> lines;
  std::string line;
  while (ar.ReadLine(line, kMaxLine)) {
    lines.push_back(line);
    if (lines.size() > kMaxLines) return false;
  }
  SgfText t(lines);
  t.SkipBlanks();
  if (t.Peek() != '(') return false;
  t.Advance();
  t.SkipBlanks();
  if (t.Peek() != ';') return false;
  t.Advance();
  if (!ScanSize(t, g.lines)) return false;
  if (g.lines != 9 && g.lines != 13 && g.lines != 19) return false;
  g.size_index = g.lines == 9 ? 0 : g.lines == 13 ? 1 : 2;

  // Root node.
  int32_t token = 0;
  std::string value;
  for (;;) {
    t.SkipBlanks();
    const int c = t.Peek();
    if (c < 0) return false;
    if (c == ';' || c == ')') break;
    if (!ReadProperty(t, token, value)) return false;
    bool pass = false;
    uint32_t point = 0;
    int32_t n = 0;
    float komi = 0;
    switch (token) {
      case TOKEN_AB:
      case TOKEN_AW:
        if (!ParsePoint(value, g.lines, false, pass, point)) return false;
        g.setup.push_back({token == TOKEN_AB ? 1 : 2, point});
        if (static_cast<int32_t>(g.setup.size()) > kRecordSlots) return false;
        break;
      case TOKEN_BS:
      case TOKEN_WS:
        if (!ParseCount(value, 1 << 20, n)) return false;
        (token == TOKEN_BS ? g.black_level : g.white_level) = std::min(n, 5);
        break;
      case TOKEN_C: g.root_comment = value; break;
      case TOKEN_HA:
        if (!ParseCount(value, 9, n)) return false;
        g.handicap = n;
        break;
      case TOKEN_KM:
        if (!ParseKomi(value, komi)) return false;
        g.komi = komi;
        break;
      case TOKEN_PB: g.black_name = value; break;
      case TOKEN_PW: g.white_name = value; break;
      case TOKEN_PL: g.first_side = !value.empty() && value[0] == 'B' ? 1 : 2; break;
      case TOKEN_RE: g.resigned = value.find('R') != std::string::npos; break;
      default: break;
    }
  }

  // Move nodes.
  int32_t last_colour = 0, moves = 0;
  for (;;) {
    t.SkipBlanks();
    const int c = t.Peek();
    if (c == ')') break;
    if (c != ';') return false;  // the end of the text, or a variation
    t.Advance();
    SgfNode node;
    for (;;) {
      t.SkipBlanks();
      const int d = t.Peek();
      if (d < 0) return false;
      if (d == ';' || d == ')') break;
      if (!ReadProperty(t, token, value)) return false;
      if (token == TOKEN_C) {
        node.comment = value;
      } else if ((token == TOKEN_AB || token == TOKEN_AW) && !value.empty()) {
        const int32_t colour = token == TOKEN_AB ? 1 : 2;
        if (node.colour != 0 || colour == last_colour) return false;
        if (!ParsePoint(value, g.lines, true, node.pass, node.point)) return false;
        node.colour = last_colour = colour;
        if (++moves > kMaxMoves || moves + static_cast<int32_t>(g.setup.size()) > kRecordSlots) return false;
      }
    }
    g.nodes.push_back(std::move(node));
  }
  return true;
}

// Text with the standard's escapes: a backslash before ']' and '\'.
std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ']' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string PointText(uint32_t point) {
  return {static_cast<char>('a' + interface_point_x(point) - 1), static_cast<char>('a' + interface_point_y(point) - 1)};
}

}  // namespace

bool CZentarDoc::WriteSgf(platform::Archive& ar) {
  CGameController& g = m_game;
  const int32_t lines = g.BoardLines();
  std::string out = "(;\r\n";
  std::string name;
  char number[64];
  out += "SZ[" + std::to_string(lines) + "]";
  g.GetPlayerName(1, name);
  out += "PB[" + Escaped(name) + "]";
  g.GetPlayerName(2, name);
  out += "PW[" + Escaped(name) + "]";
  out += "BS[" + std::to_string(g.IsComputer(1) ? g.Settings().m_nLevel[0] : 0) + "]";
  out += "WS[" + std::to_string(g.IsComputer(2) ? g.Settings().m_nLevel[1] : 0) + "]";
  std::snprintf(number, sizeof number, "KM[%.1f]", static_cast<double>(g.Settings().m_fKomi));
  out += number;
  out += "HA[" + std::to_string(g.Settings().m_nHandicap) + "]RU[Japanese]AP[Go Stonecraft II]VW[]\r\n";

  const int32_t count = g.GetMoveCount();
  if (g.IsResigned()) {
    // The list ends in a marker, shown or not: the side to move at the
    // marker resigned.
    out += ResignerColour(count - 1) == 1 ? "RE[W+R]" : "RE[B+R]";
  } else if (Cmd(ENGINE_CMD_GET_PHASE) == PHASE_ENDED && (g.Settings().m_nGameFlags & GF_GAME_OVER)) {
    // Only a counted game has a result.
    if (g.Result() > 0) {
      std::snprintf(number, sizeof number, "RE[B+%1.1f]", static_cast<double>(g.Result()));
    } else if (g.Result() < 0) {
      std::snprintf(number, sizeof number, "RE[W+%1.1f]", static_cast<double>(-g.Result()));
    } else {
      std::snprintf(number, sizeof number, "RE[0]");
    }
    out += number;
  }

  // The starting position, then straight back to the move shown: the
  // engine's own go-to, with no flag, clock or replay step of the
  // controller's navigation.
  const int32_t shown = Cmd(ENGINE_CMD_GET_MOVE_NUMBER);
  Cmd(ENGINE_CMD_GOTO_MOVE, 1);
  g.CopyBoard();
  out += g.Settings().m_nFirstSide == 1 ? "PL[B]" : "PL[W]";
  for (int32_t y = 1; y <= lines; ++y) {
    for (int32_t x = 1; x <= lines; ++x) {
      const uint32_t word = g.Board()[(y - 1) * lines + (x - 1)];
      const int32_t colour = stone_value_colour(word);
      if ((word >> 16) == 0 || (colour != 1 && colour != 2)) continue;
      out += (colour == 1 ? "AB[" : "AW[") + PointText(make_interface_point(x, y)) + "]";
    }
  }
  MoveListEntry entry;
  if (g.GetMoveEntry(1, entry) && !entry.comment.empty()) out += "C[" + Escaped(entry.comment) + "]";
  Cmd(ENGINE_CMD_GOTO_MOVE, shown);
  g.CopyBoard();

  for (int32_t i = 1; i <= count; ++i) {
    out += ";\r\n";
    engine_move_record r{};
    if (Cmd(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(&r), i) != 0) {
      out += stone_value_colour(r.stone) == 1 ? "B[" : "W[";
      out += (r.flags & MOVE_FLAG_PASS) ? std::string("tt") : PointText(r.point);
      out += "]";
    }
    if (g.GetMoveEntry(i + 1, entry) && !entry.comment.empty()) out += "C[" + Escaped(entry.comment) + "]";
  }
  out += ")";
  ar.WriteText(out);
  return true;
}

bool CZentarDoc::ReadSgf(platform::Archive& ar) {
  CGameController& g = m_game;
  SgfGame file;
  if (!ParseSgf(ar, file)) return false;

  if (Cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) Cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  Cmd(ENGINE_CMD_SET_BOARD_SIZE, file.size_index);
  for (const SgfGame::Stone& s : file.setup)
    if (Cmd(ENGINE_CMD_SET_STONE, s.point, make_stone_value(s.colour)) != 0) return false;
  if (file.black_level) {
    g.Settings().m_nPlayerType[0] = *file.black_level != 0 ? 1 : 0;
    if (*file.black_level != 0) g.Settings().m_nLevel[0] = *file.black_level;
  }
  if (file.white_level) {
    g.Settings().m_nPlayerType[1] = *file.white_level != 0 ? 1 : 0;
    if (*file.white_level != 0) g.Settings().m_nLevel[1] = *file.white_level;
  }
  if (file.handicap) g.Settings().m_nHandicap = *file.handicap;
  if (file.komi) g.Settings().m_fKomi = *file.komi;
  if (file.black_name) g.Settings().m_strBlackName = *file.black_name;
  if (file.white_name) g.Settings().m_strWhiteName = *file.white_name;
  g.Settings().m_nFirstSide = file.first_side;

  g.Settings().m_nGameFlags &= GF_NETWORK;
  if (g.IsNetworkGame()) g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 0;
  g.ClearMoveList();
  g.AppendMoveEntry(MoveListEntry{0, 0, 0, file.root_comment.value_or("")});
  if (Cmd(ENGINE_CMD_GET_PHASE) != PHASE_PLAYING) Cmd(ENGINE_CMD_SET_GAME_MODE, 2);

  // Entry k + 1 exists once move k is played; a node's comment belongs to
  // the move after the node's own (comments stand one node early).
  int32_t moves = 0;
  for (const SgfNode& node : file.nodes) {
    if (node.colour != 0) {
      engine_move_record r{node.pass ? MOVE_FLAG_PASS : 0u, make_stone_value(node.colour),
                           node.pass ? 0u : NO_POINT_WORD, node.point};
      if (Cmd(ENGINE_CMD_PLAY_MOVE, reinterpret_cast<intptr_t>(&r)) == 0) return false;
      if (node.colour == 2 && moves == 0) g.Settings().m_nFirstSide = 2;
      ++moves;
      g.AppendMoveEntry(MoveListEntry{});
      m_pHost->MoveListAddMove(r, g.Moves()[static_cast<size_t>(moves - 1)]);
    }
    if (node.comment) g.SetMoveComment(static_cast<size_t>(moves), *node.comment);
  }
  g.DropLastMoveEntry();  // the entry made for the move after the last
  if (file.resigned) {
    g.AppendResignMarker();
    m_pHost->MoveListAddResign(g.GetSideToMove(), g.Moves().back());
  }
  // Time control comes only from a ".vlm" file: none here.
  for (int i = 0; i < 2; ++i) g.Settings().m_mainTime[i] = g.Settings().m_countDownTime[i] = g.Settings().m_nTimedStrength[i] = 0;
  g.Settings().m_nClockState = CLOCK_RUNNING;
  g.StartClock();
  return true;
}
