/*
 * Turns SGF text into set-up stones and moves, then puts the set-up on the engine's board and
 * converts the moves to engine points. A recursive-descent parser walks the text with one shared
 * cursor: tree calls node, node collects a property's values, and property stores them in the
 * record while the walk is on the main line. Errors travel back as false plus a reason with the
 * byte offset. Replaying a record is a separate step that changes the engine's global board and
 * compares the record with the current boardsize, so the caller must set that first.
 */
#include "tools/shapes/game_records.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/position/Armies.h"
#include "engine/evaluation/Database.h"
#include "engine/position/Play.h"
#include "engine/boards.h"

namespace {

// Holds references to the caller's text and record, so both must outlive the parser. One object
// serves one parse, because the cursor is never reset.
class sgf_parser {
 public:
  sgf_parser(const std::string& text, game_record& record) : s_(text), r_(record) {}

  bool parse(std::string& why) {
    skip_space();
    if (!eat('(')) return fail(why, "no game tree");
    if (!tree(true, why)) return false;
    // Checked after the whole tree, since SZ may stand in any main-line node. Text after the first
    // game tree is not looked at.
    if (r_.size < 1 || r_.size > 25) return fail(why, "board size " + std::to_string(r_.size) + " out of range");
    return true;
  }

 private:
  bool fail(std::string& why, const std::string& text) {
    why = text + " (at byte " + std::to_string(i_) + ")";
    return false;
  }
  void skip_space() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool eat(char c) {
    skip_space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // A value after its '['; handles escapes.
  bool value(std::string& out, std::string& why) {
    out.clear();
    while (i_ < s_.size() && s_[i_] != ']') {
      // Steps over the backslash so the next character is taken literally: in "a\]b" the bracket
      // does not end the value, which becomes "a]b".
      if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
      out += s_[i_++];
    }
    if (i_ >= s_.size()) return fail(why, "unterminated value");
    ++i_;
    return true;
  }
  // The game tree after its '('; `main` says whether it is on the main line.
  bool tree(bool main, std::string& why) {
    // Counts nodes of this tree itself, not those of nested variations, so "()" is rejected.
    bool seen_node = false;
    while (true) {
      skip_space();
      if (i_ >= s_.size()) return fail(why, "unterminated game tree");
      const char c = s_[i_];
      if (c == ';') {
        ++i_;
        seen_node = true;
        if (!node(main, why)) return false;
      } else if (c == '(') {
        ++i_;
        // The first variation continues the main line; the others are skipped.
        if (!tree(main, why)) return false;
        // In (;B[aa](;W[bb])(;W[cc])) the moves kept are B at 1,1 and W at 2,2; the tree with "cc"
        // is still parsed, with main false, to move the cursor past it.
        main = false;
      } else if (c == ')') {
        ++i_;
        if (!seen_node) return fail(why, "empty game tree");
        return true;
      } else {
        return fail(why, std::string("unexpected '") + c + "'");
      }
    }
  }
  bool node(bool main, std::string& why) {
    while (true) {
      skip_space();
      // Anything but a letter ends the node without an error; tree then judges the character.
      if (i_ >= s_.size() || !std::isalpha(static_cast<unsigned char>(s_[i_]))) return true;
      std::string ident;
      while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) {
        // Old records spell properties out in mixed case: the capitals count.
        if (std::isupper(static_cast<unsigned char>(s_[i_]))) ident += s_[i_];
        ++i_;
      }
      std::vector<std::string> values;
      while (eat('[')) {
        std::string v;
        if (!value(v, why)) return false;
        values.push_back(v);
      }
      if (values.empty()) return fail(why, "property " + ident + " without a value");
      // Off the main line the syntax is still checked, but nothing reaches the record.
      if (main && !property(ident, values, why)) return false;
    }
  }
  bool point(const std::string& text, int32_t& x, int32_t& y) const {
    // Some records break the line inside a value.
    std::string v;
    for (char c : text)
      if (!std::isspace(static_cast<unsigned char>(c))) v += c;
    // An empty value is a pass, given as 0, 0. Set-up points refuse that result.
    if (v.empty()) {
      x = y = 0;
      return true;
    }
    if (v.size() != 2 || !std::islower(static_cast<unsigned char>(v[0])) ||
        !std::islower(static_cast<unsigned char>(v[1])))
      return false;
    // Letters count from 1, so "dp" gives x 4, y 16. The board size is not checked here.
    x = v[0] - 'a' + 1;
    y = v[1] - 'a' + 1;
    // Uses the size known so far (19 by default), so SZ has to precede the moves to affect this.
    // On a larger board "tt" is the real point 20, 20.
    if (x == 20 && y == 20 && r_.size <= 19) x = y = 0;  // "tt": a pass
    return true;
  }
  bool property(const std::string& ident, const std::vector<std::string>& values, std::string& why) {
    if (ident == "SZ") {
      r_.size = std::atoi(values[0].c_str());
    } else if (ident == "B" || ident == "W") {
      int32_t x, y;
      if (!point(values[0], x, y)) return fail(why, "bad move [" + values[0] + "]");
      r_.moves.push_back({ident == "B" ? 1 : 2, x, y});
    } else if (ident == "AB" || ident == "AW") {
      if (!r_.moves.empty()) return fail(why, "set-up stones after the first move");
      for (const std::string& v : values) {
        // "aa:cc" stands for the rectangle between the two points.
        const size_t colon = v.find(':');
        int32_t x0, y0, x1, y1;
        if (colon == std::string::npos) {
          if (!point(v, x0, y0) || x0 == 0) return fail(why, "bad set-up point [" + v + "]");
          x1 = x0, y1 = y0;
        } else if (!point(v.substr(0, colon), x0, y0) || !point(v.substr(colon + 1), x1, y1) || x0 == 0 || x1 == 0) {
          return fail(why, "bad set-up rectangle [" + v + "]");
        }
        // Taking min and max lets the corners come in either order: "aa:cc" and "cc:aa" both add
        // nine stones.
        for (int32_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
          for (int32_t x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            r_.setup.push_back({ident == "AB" ? 1 : 2, x, y});
      }
    }
    return true;
  }

  const std::string& s_;
  game_record& r_;
  size_t i_ = 0;
};

}  // namespace

bool parse_game_record(const std::string& text, game_record& record, std::string& why) {
  // Starts from defaults, so nothing of an earlier record survives. After a failure the record
  // holds whatever was parsed before the error.
  record = game_record{};
  sgf_parser parser(text, record);
  return parser.parse(why);
}

bool read_game_record(const std::string& path, game_record& record, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse_game_record(text.str(), record, why);
}

std::vector<std::string> list_game_records(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets ec and yields an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".sgf" || ext == ".mgt")) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (std::string& n : names) n = (std::filesystem::path(folder) / n).string();
  return names;
}

bool set_up_game_record(const game_record& record, std::vector<shape_game_move>& moves, std::string& why) {
  if (record.size != boardsize) {
    why = "a " + std::to_string(record.size) + "x" + std::to_string(record.size) + " record";
    return false;
  }
  clearboards();
  for (const record_stone& s : record.setup) {
    // Rows are stride apart in the engine's point numbering, so column x of row y is y * stride +
    // x.
    const int32_t p = s.y * stride + s.x;
    if (legal_move(s.colour, p) != MOVE_LEGAL || !make_move(s.colour, p)) {
      why = "set-up stone off the board or on another";
      clearboards();
      return false;
    }
  }
  initplay();
  moves.clear();
  for (const record_stone& m : record.moves) {
    // Zero passes this test because it marks a pass, which becomes point 0 below.
    if (m.x < 0 || m.x > boardsize || m.y < 0 || m.y > boardsize) {
      why = "move off the board";
      return false;
    }
    moves.push_back({m.colour, m.x == 0 ? 0 : m.y * stride + m.x});
  }
  return true;
}
