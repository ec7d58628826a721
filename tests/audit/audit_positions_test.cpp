// Positions where a traced move of a measured game was a fault of ours: the
// engine, as the GTP player sees it, must (or must not) choose listed moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/selfmatch/gtp_session.h"

namespace {

struct Row {
  int line = 0;
  std::string file;
  int move = 0;  // the position before this move (1-based)
  int generate_from = 0;  // from this move on the side to move generates its own moves (0: none)
  std::string level;
  int seed = 1;
  bool must = true;
  std::vector<std::string> points;
  std::string reason;
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Rows of the table; a malformed row fails the test that reads it.
std::vector<Row> ReadTable(std::string& error) {
  std::ifstream in(AUDIT_TABLE);
  if (!in) {
    error = std::string("cannot open ") + AUDIT_TABLE;
    return {};
  }
  std::vector<Row> rows;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    Row row;
    row.line = number;
    std::string kind, points, move;
    bool ok = static_cast<bool>(fields >> row.file >> move >> row.level >> row.seed >> kind >> points);
    if (ok) {
      // MOVE or MOVE:FROM
      const size_t colon = move.find(':');
      char* end = nullptr;
      row.move = static_cast<int>(std::strtol(move.c_str(), &end, 10));
      ok = end != move.c_str() && (colon == std::string::npos ? *end == 0 : end == move.c_str() + colon);
      if (ok && colon != std::string::npos) {
        const char* from = move.c_str() + colon + 1;
        row.generate_from = static_cast<int>(std::strtol(from, &end, 10));
        ok = end != from && *end == 0 && row.generate_from >= 1 && row.generate_from < row.move;
      }
    }
    if (!ok || row.move < 1 || (kind != "must" && kind != "never")) {
      error = "malformed row at line " + std::to_string(number) + ": " + text;
      return {};
    }
    row.must = kind == "must";
    std::getline(fields >> std::ws, row.reason);
    std::stringstream list(points);
    for (std::string point; std::getline(list, point, ',');) row.points.push_back(Upper(point));
    rows.push_back(row);
  }
  return rows;
}

struct Game {
  int size = 19;
  std::vector<std::pair<char, std::string>> moves;  // colour 'b'/'w', GTP point
};

// The main line of a plain game record: SZ and B/W moves (no variations).
bool ReadGame(const std::string& path, Game& game, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string sgf = buffer.str();
  if (size_t at = sgf.find("SZ["); at != std::string::npos) game.size = std::atoi(sgf.c_str() + at + 3);
  if (game.size < 2 || game.size > 19) {
    error = "bad board size in " + path;
    return false;
  }
  for (size_t at = 0; (at = sgf.find(';', at)) != std::string::npos; ++at) {
    size_t p = at + 1;
    while (p < sgf.size() && std::isspace(static_cast<unsigned char>(sgf[p]))) ++p;
    if (p + 1 >= sgf.size() || (sgf[p] != 'B' && sgf[p] != 'W') || sgf[p + 1] != '[') continue;
    const size_t close = sgf.find(']', p + 2);
    if (close == std::string::npos) {
      error = "unclosed move in " + path;
      return false;
    }
    const std::string xy = sgf.substr(p + 2, close - p - 2);
    const char colour = sgf[p] == 'B' ? 'b' : 'w';
    if (xy.empty() || (xy == "tt" && game.size <= 19)) {
      game.moves.emplace_back(colour, "pass");
      continue;
    }
    const int x = xy.size() == 2 ? xy[0] - 'a' : -1, y = xy.size() == 2 ? xy[1] - 'a' : -1;
    if (x < 0 || y < 0 || x >= game.size || y >= game.size) {
      error = "bad move [" + xy + "] in " + path;
      return false;
    }
    const char column = static_cast<char>('A' + x + (x >= 8 ? 1 : 0));  // GTP has no column I
    std::string name(1, column);
    name.append(std::to_string(game.size - y));
    game.moves.emplace_back(colour, name);
  }
  return true;
}

// The engine's answer to genmove in the row's position.
std::string Answer(const Row& row, const Game& game) {
  std::ostringstream script;
  script << "boardsize " << game.size << "\nclear_board\nkomi 6.5\n";
  if (row.level.rfind("PL", 0) == 0)
    script << "velmora-play_level " << row.level.substr(2) << "\n";
  else
    script << "velmora-level " << row.level << "\n";
  script << "velmora-seed " << row.seed << "\n";
  const int played = row.move - 1;
  const char to_move = played < static_cast<int>(game.moves.size()) ? game.moves[played].first
                       : played == 0                                ? 'b'
                       : game.moves[played - 1].first == 'b'        ? 'w'
                                                                    : 'b';
  // Moves of the side to move from generate_from on are its own answers,
  // as in the match (a search leaves state to the next one); each must be
  // the recorded move.
  std::vector<int> generated;
  for (int i = 0; i < played; ++i) {
    if (row.generate_from > 0 && i + 1 >= row.generate_from && game.moves[i].first == to_move) {
      script << "genmove " << to_move << "\n";
      generated.push_back(i);
    } else {
      script << "play " << game.moves[i].first << " " << game.moves[i].second << "\n";
    }
  }
  script << "genmove " << to_move << "\nquit\n";
  std::istringstream in(script.str());
  std::ostringstream out, err;
  if (run_gtp_session(in, out, err, GtpOptions{}) != 0) return "? session failed: " + err.str();
  // Each reply ends with a blank line; genmove's is the one before quit's.
  std::vector<std::string> replies;
  const std::string text = out.str();
  size_t start = 0;
  for (size_t end; (end = text.find("\n\n", start)) != std::string::npos; start = end + 2)
    replies.push_back(text.substr(start, end - start));
  for (const std::string& reply : replies)
    if (reply.rfind("?", 0) == 0) return reply;
  if (replies.size() < 2) return "? no reply";
  // Replies: boardsize, clear_board, komi, level, seed, then one per move.
  for (int i : generated) {
    const size_t at = 5 + static_cast<size_t>(i);
    const std::string answer = at < replies.size() && replies[at].size() > 2 ? Upper(replies[at].substr(2)) : "";
    if (answer != Upper(game.moves[i].second))
      return "? move " + std::to_string(i + 1) + " generated as " + answer + ", recorded " + game.moves[i].second;
  }
  const std::string& reply = replies[replies.size() - 2];
  return Upper(reply.size() > 2 ? reply.substr(2) : "");
}

TEST(AuditPositions, EachTracedFaultStaysMended) {
  std::string error;
  const std::vector<Row> rows = ReadTable(error);
  ASSERT_TRUE(error.empty()) << error;
  if (rows.empty()) GTEST_SKIP() << "no positions in the table";
  for (const Row& row : rows) {
    SCOPED_TRACE("line " + std::to_string(row.line) + ": " + row.file + " move " + std::to_string(row.move) +
                 " (" + row.reason + ")");
    Game game;
    ASSERT_TRUE(ReadGame(std::string(AUDIT_POSITIONS) + "/" + row.file, game, error)) << error;
    ASSERT_LE(row.move - 1, static_cast<int>(game.moves.size()));
    const std::string answer = Answer(row, game);
    ASSERT_NE(answer.rfind("?", 0), 0u) << answer;
    const bool listed = std::find(row.points.begin(), row.points.end(), answer) != row.points.end();
    EXPECT_EQ(listed, row.must) << "the engine chose " << answer;
  }
}

}  // namespace
