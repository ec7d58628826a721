// The GTP player answers scripted sessions as a GTP controller expects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/position/Misc.h"
#include "tools/selfmatch/gtp_session.h"

namespace {

// The replies of a session, one per command, without their closing blank line.
std::vector<std::string> Replies(const std::string& script, GtpOptions options = {}) {
  std::istringstream in(script);
  std::ostringstream out, err;
  EXPECT_EQ(run_gtp_session(in, out, err, options), 0) << err.str();
  std::vector<std::string> replies;
  const std::string text = out.str();
  size_t start = 0;
  for (size_t end; (end = text.find("\n\n", start)) != std::string::npos; start = end + 2)
    replies.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "output not ended by a blank line: " << text;
  return replies;
}

struct Exchange {
  const char* command;
  const char* reply;
};

TEST(GtpSession, ScriptedSessionAnswersEachCommand) {
  // On 9x9, with row 1 at the bottom and no column I.
  const Exchange session[] = {
      {"1 protocol_version", "=1 2"},
      {"boardsize 9", "="},
      {"boardsize 10", "? unacceptable size"},
      {"clear_board", "="},
      {"komi 6.5", "="},
      {"komi x", "? syntax error"},
      {"play b E5", "="},
      {"play w e5", "? illegal move"},        // occupied
      {"play w I5", "? syntax error"},        // GTP has no column I
      {"play w J10", "? syntax error"},       // off a 9x9 board
      {"play w K9", "? syntax error"},
      {"play green A1", "? syntax error"},
      {"play w A9", "="},
      {"play b A8", "="},
      {"play b B8", "="},
      {"play w pass", "="},
      {"play b B9", "="},                     // captures A9
      {"play w A9", "? illegal move"},        // suicide into the eye
      {"undo", "="},                          // B9 back: A9 is alive again
      {"play b A9", "? illegal move"},        // occupied once more
      {"2 known_command genmove", "=2 true"},
      {"known_command showboard", "= false"},
      {"frobnicate", "? unknown command"},
      {"velmora-level 6", "? level is 1 to 5"},
      {"velmora-level 1", "="},
      {"velmora-play_level 4", "? Play Level is 5 to 100"},
      {"velmora-play_level 64", "="},
      {"velmora-workers 0", "="},
      {"velmora-seed 7", "="},
      {"3 quit", "=3"},
      {"play b C3", nullptr},                 // after quit: never read
  };
  std::string script;
  for (const Exchange& e : session) script += std::string(e.command) + "\n";
  const std::vector<std::string> got = Replies(script);
  size_t i = 0;
  for (const Exchange& e : session) {
    if (!e.reply) break;
    ASSERT_LT(i, got.size()) << "no reply to " << e.command;
    EXPECT_EQ(got[i], e.reply) << "to " << e.command;
    ++i;
  }
  EXPECT_EQ(got.size(), i);
}

TEST(GtpSession, CapturedPointIsFreeAfterTheCapture) {
  // Black B9 takes white A9; the engine's board must have lifted the stone.
  const auto got = Replies("boardsize 9\nplay w A9\nplay b A8\nplay b B9\nplay b A9\nquit\n");
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[3], "=");
  EXPECT_EQ(got[4], "=");  // A9 empty again after the capture
}

// list_stones reads the engine's position back: captures lifted, a take
// back undone, and the engine's own moves (after a genmove for white the
// engine's board is swapped; the reply is in GTP's colours).
TEST(GtpSession, ListStonesReadsThePositionBack) {
  const Exchange session[] = {
      {"boardsize 9", "="},
      {"list_stones black", "="},
      {"play w A9", "="},
      {"play b A8", "="},
      {"play b J1", "="},
      {"play b e5", "="},
      {"1 list_stones b", "=1 A8 E5 J1"},
      {"list_stones WHITE", "= A9"},
      {"play b B9", "="},                 // captures A9
      {"list_stones white", "="},
      {"list_stones black", "= B9 A8 E5 J1"},
      {"undo", "="},
      {"list_stones white", "= A9"},
      {"list_stones", "? syntax error"},
      {"list_stones green", "? syntax error"},
      {"list_stones b w", "? syntax error"},
      {"known_command list_stones", "= true"},
      {"boardsize 13", "="},
      {"play w N13", "="},
      {"list_stones w", "= N13"},
  };
  std::string script;
  for (const Exchange& e : session) script += std::string(e.command) + "\n";
  const std::vector<std::string> got = Replies(script + "genmove w\nlist_stones w\nlist_stones b\nquit\n");
  ASSERT_EQ(got.size(), std::size(session) + 4);
  for (size_t i = 0; i < std::size(session); ++i) EXPECT_EQ(got[i], session[i].reply) << "to " << session[i].command;
  // The engine's white move joins N13 on the white list, and black has none.
  const std::string move = got[std::size(session)].substr(2);
  std::istringstream listed(got[std::size(session) + 1].substr(1));
  std::set<std::string> white, expected{"N13"};
  for (std::string v; listed >> v;) white.insert(v);
  if (move != "pass") expected.insert(move);
  EXPECT_EQ(white, expected) << "after genmove " << move;
  EXPECT_EQ(got[std::size(session) + 2], "=");
}

// The reader: ids, comments, tabs and control characters.
TEST(GtpSession, CommandReaderSplitsIdNameAndArguments) {
  const struct {
    const char* line;
    bool command;
    const char* id;
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"", false, "", "", {}},
      {"   # only a comment", false, "", "", {}},
      {"12", false, "", "", {}},
      {"12 play\tb  E5 # a move", true, "12", "play", {"b", "E5"}},
      {"play b \x01" "E5\x7f", true, "", "play", {"b", "E5"}},
      {"-3 quit", true, "", "-3", {"quit"}},
      {"99999999999 name", true, "", "99999999999", {"name"}},
  };
  for (const auto& c : cases) {
    GtpCommand got;
    EXPECT_EQ(gtp_read_command(c.line, got), c.command) << c.line;
    EXPECT_EQ(got.id, c.id) << c.line;
    EXPECT_EQ(got.name, c.name) << c.line;
    EXPECT_EQ(got.args, c.args) << c.line;
  }
}

TEST(GtpSession, MissingKeyFileIsReportedAndNothingAnswered) {
  const auto here = std::filesystem::current_path();
  const auto empty = std::filesystem::temp_directory_path() / ("gtp_no_keys_" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  std::filesystem::current_path(empty);
  std::istringstream in("genmove b\n");
  std::ostringstream out, err;
  const int rc = run_gtp_session(in, out, err, {});
  std::filesystem::current_path(here);
  std::filesystem::remove_all(empty);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("randfile.dat"), std::string::npos) << err.str();
}

// The engine's game record holds 399 moves; the 400th is refused by name,
// so a match driver can end the game at the limit instead of failing it.
TEST(GtpSession, FullGameRecordIsReported) {
  std::string script = "boardsize 9\n";
  for (int i = 0; i < 399; ++i) script += i % 2 ? "play w pass\n" : "play b pass\n";
  script += "play w E5\ngenmove w\nundo\nplay b E5\nquit\n";
  const auto got = Replies(script);
  ASSERT_EQ(got.size(), 405u);
  EXPECT_EQ(got[399], "=");
  EXPECT_EQ(got[400], "? game record full");
  EXPECT_EQ(got[401], "? game record full");
  EXPECT_EQ(got[402], "=");
  EXPECT_EQ(got[403], "=");  // room again after the undo
}

// Every genmove answer is pass or a point that was empty, and it is placed:
// the same point is then refused to the other side.
TEST(GtpSession, GenmovePlaysLegalPointsOrPasses) {
  for (int size : {9, 13}) {
    std::string script = "boardsize " + std::to_string(size) + "\nclear_board\nvelmora-level 1\n";
    // Both colours by genmove, then a probe of each answer by the other side.
    std::vector<std::string> moves;
    std::set<std::string> seen;
    for (int turn = 0; turn < 12; ++turn) {
      const std::string colour = turn % 2 ? "w" : "b";
      const auto got = Replies(script + "genmove " + colour + "\nquit\n");
      ASSERT_GE(got.size(), 4u);
      const std::string reply = got[got.size() - 2];
      ASSERT_EQ(reply.substr(0, 2), "= ") << reply;
      const std::string vertex = reply.substr(2);
      if (vertex != "pass") {
        EXPECT_EQ(seen.count(vertex), 0u) << vertex << " played twice on " << size;
        seen.insert(vertex);
        const auto probe = Replies(script + "genmove " + colour + "\nplay " + (turn % 2 ? "b " : "w ") +
                                   vertex + "\nquit\n");
        EXPECT_EQ(probe[probe.size() - 2], "? illegal move") << vertex;
      }
      script += "play " + colour + " " + vertex + "\n";
    }
    EXPECT_GE(seen.size(), 6u) << "level 1 passed from the start on " << size;
  }
}

// The bias board switch: off, the 9x9 opening book gives no move, so a match
// can measure the book against the same engine without it.
TEST(GtpSession, BiasBoardOffLeavesTheBookOut) {
  for (int32_t bias : {1, 0}) {
    GtpOptions options;
    options.strength = 64;
    options.bias_board = bias;
    // White's 3-5 point is a book position: black answers it.
    const auto got = Replies("boardsize 9\nclear_board\nplay w C5\ngenmove b\nquit\n", options);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(opening_book_hit, bias) << "bias board " << bias << ", answer " << got[3];
  }
}
}  // namespace

namespace {

// The diagnostic commands: a board as rows, the tried candidates best first,
// a position's value with and without a trial stone.
TEST(GtpSession, DiagnosticBoardsAndCandidates) {
  const auto r = Replies(
      "boardsize 9\nplay b E5\nplay w C3\ngenmove b\nvelmora-candidates PATBD\nvelmora-board BD\n"
      "velmora-board NOSUCH\nvelmora-evaluate b\nvelmora-evaluate b E5\nvelmora-evaluate w J1\nvelmora-board\n");
  ASSERT_EQ(r.size(), 11u);
  std::istringstream cand(r[4].substr(2));
  std::string line;
  ASSERT_TRUE(std::getline(cand, line));
  EXPECT_EQ(line, "point FVMBD TRIED PATBD");
  int previous = 1 << 30, rows = 0;
  while (std::getline(cand, line)) {
    std::istringstream words(line);
    std::string point;
    int value = 0, tried = 0;
    words >> point >> value >> tried;
    EXPECT_LE(value, previous) << line;
    EXPECT_NE(tried, 0) << line;
    previous = value;
    ++rows;
  }
  EXPECT_GT(rows, 0);
  // Nine rows under the name; the first cell of row 5 is A5, E5 holds black.
  std::istringstream bd(r[5].substr(2));
  std::vector<std::string> lines;
  while (std::getline(bd, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "BD");
  std::istringstream row5(lines[5]);
  int label = 0, cell[9] = {};
  row5 >> label;
  for (int& c : cell) row5 >> c;
  EXPECT_EQ(label, 5);
  EXPECT_EQ(cell[4], 1);
  EXPECT_EQ(r[6], "? no board NOSUCH");
  EXPECT_EQ(r[7].substr(0, 2), "= ");
  EXPECT_EQ(r[8], "? illegal move");  // E5 is taken
  EXPECT_EQ(r[9].substr(0, 2), "= ");
  EXPECT_EQ(r[10], "? name a board");
}

// The preparation alone leaves the candidate board and pattern values that
// the search itself works from, and answers with the candidate count.
TEST(GtpSession, PreparationShowsTheSearchsCandidateBoard) {
  const auto r = Replies(
      "boardsize 9\nplay b E5\nplay w C3\nplay b G4\nplay w D6\nvelmora-prepare b\nvelmora-board TMBD PATBD\n"
      "genmove b\nvelmora-board TMBD PATBD\nvelmora-prepare\nvelmora-prepare b c\n");
  ASSERT_EQ(r.size(), 11u);
  ASSERT_EQ(r[5].substr(0, 13), "= candidates ");
  EXPECT_EQ(r[6], r[8]);
  // The count is the number of marked cells of the candidate board (all
  // empty points, since the preparation never marks a stone).
  int count = std::atoi(r[5].c_str() + 13), marked = 0;
  std::istringstream text(r[6].substr(2));
  std::string line;
  std::getline(text, line);
  ASSERT_EQ(line, "TMBD");
  for (int row = 0; row < 9 && std::getline(text, line); ++row) {
    std::istringstream cells(line);
    int label = 0, cell = 0;
    cells >> label;
    while (cells >> cell) marked += cell;
  }
  EXPECT_GT(count, 0);
  EXPECT_EQ(count, marked);
  EXPECT_EQ(r[9], "? syntax error");
  EXPECT_EQ(r[10], "? syntax error");
}

// The fan window and the ladder readers, on a small fight: black E5 with
// white stones that take its liberties when the command puts them down.
TEST(GtpSession, FanWindowsAndLadderReads) {
  const auto r = Replies(
      "boardsize 9\nplay b E5\nplay w E6\nplay b D6\nvelmora-evaluate b\nvelmora-fan 1 E5\nvelmora-fan 2 A9\n"
      "velmora-ladder E5 2 2 D5 2 F5\nvelmora-ladder E5 1 2 D5 2 F5\nvelmora-ladder E5 2\n"
      "velmora-ladder E6 1 1 F6\nvelmora-ladder E5 2 2 E6\nvelmora-fan 3 E5\nvelmora-ladder E5\n");
  ASSERT_EQ(r.size(), 14u);
  auto rows = [](const std::string& reply) {
    std::vector<std::vector<std::string>> cells;
    std::istringstream text(reply.substr(2));
    std::string line, word;
    while (std::getline(text, line)) {
      std::istringstream words(line);
      cells.emplace_back();
      while (words >> word) cells.back().push_back(word);
    }
    return cells;
  };
  const auto e5 = rows(r[5]);
  ASSERT_EQ(e5.size(), 7u);
  for (const auto& row : e5) ASSERT_EQ(row.size(), 7u);
  EXPECT_EQ(e5[3][3], "100");  // a stone's own cell
  const auto a9 = rows(r[6]);
  ASSERT_EQ(a9.size(), 7u);
  EXPECT_EQ(a9[0][3], ".");  // above the top edge
  EXPECT_EQ(a9[3][2], ".");  // left of the left edge
  EXPECT_EQ(a9[3][3], "0");  // no white stone there, no trial fan without white influence
  // E5 in atari: white to move takes it; black to move runs out at E4.
  EXPECT_EQ(r[7], "= libs 1 lookahead 1 loose_ladder 1");
  EXPECT_EQ(r[8].substr(0, 22), "= libs 1 lookahead 2 l");
  // The stones came off again.
  EXPECT_EQ(r[9], "= libs 3 lookahead 2 loose_ladder 2");
  // Black F6 leaves E6 one liberty; with black to move it is captured.
  EXPECT_EQ(r[10], "= libs 1 lookahead 1 loose_ladder 1");
  EXPECT_EQ(r[11], "? stone not played");  // E6 is taken
  EXPECT_EQ(r[12], "? syntax error");
  EXPECT_EQ(r[13], "? syntax error");
}

// The group lines of a safety evaluation. A black stone at A2 over a white
// one in atari at A1: A2 has two liberties (A3, B2), and an extension at B2
// gains two more, so 2 + 2 type-A liberties; A1 has one liberty and one
// more by extending (B1 to B2, C1). The race tables give A2 6 (table A,
// both at 2) and 100 (table B: A1 is taken with black first, A2 escapes
// with black first); A1 gets 0 and 90.
TEST(GtpSession, GroupLinesCarryTheRaceNumbers) {
  const auto r = Replies("boardsize 9\nplay b A2\nplay w A1\nvelmora-groups b\nvelmora-evaluate b\n"
                         "velmora-groups w J1\nvelmora-groups\n");
  ASSERT_EQ(r.size(), 7u);
  std::istringstream text(r[3].substr(2));
  std::string value, line;
  ASSERT_TRUE(std::getline(text, value));
  EXPECT_EQ("= " + value, r[4]);  // the same evaluation as velmora-evaluate
  std::vector<std::string> lines;
  while (std::getline(text, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("g1 colour 1 stones 1 "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" libeq 2 typeA 4 ext 2 cap 0 ladder 2/1 "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" at A2 races g2:6/100"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("g2 colour 2 stones 1 "), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(" libeq 1 typeA 2 ext 1 cap 0 ladder 1/1 "), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(" at A1 races g1:0/90"), std::string::npos) << lines[1];
  // For white, white is colour 1, and the trial stone at J1 has a group of its own.
  EXPECT_NE(r[5].find(" at J1 races"), std::string::npos) << r[5];
  EXPECT_NE(r[5].find("colour 2 stones 1 "), std::string::npos) << r[5];
  EXPECT_EQ(r[6], "? syntax error");
}

}  // namespace

namespace {

// The eye-level table: every level that ran, each group's safeties there, and
// what its stones ended with. In this small position nothing after the eye
// levels moves a safety, so colour 1's go-second safety is the weighted sum
// of the five levels (weights 5, 15, 20, 30, 30 from level 5 down); Level 3
// runs level 1 alone.
TEST(GtpSession, EyeLevelsShowEachLevelAndTheWeightedResult) {
  const std::string position = "boardsize 9\nplay b E5\nplay w C3\nplay b G7\nvelmora-evaluate w\nvelmora-eye-levels\n";
  const auto top = Replies("velmora-level 5\n" + position + "velmora-eye-levels 1\n");
  ASSERT_EQ(top.size(), 8u);
  std::istringstream table(top[6].substr(2));
  std::string line;
  ASSERT_TRUE(std::getline(table, line));
  EXPECT_EQ(line, "group colour L5 L4 L3 L2 L1 final");
  static constexpr int kWeights[5] = {5, 15, 20, 30, 30};
  int rows = 0, ours = 0;
  while (std::getline(table, line)) {
    std::istringstream words(line);
    std::string point;
    int colour = 0;
    words >> point >> colour;
    int second[6] = {}, first[6] = {};
    char slash = 0;
    for (int i = 0; i < 6; ++i) words >> second[i] >> slash >> first[i];
    ASSERT_TRUE(words) << line;
    ++rows;
    if (colour != 1) continue;
    ++ours;
    int weighted = 0;
    for (int i = 0; i < 5; ++i) weighted += second[i] * kWeights[i] / 100;
    EXPECT_EQ(second[5], weighted) << line;
    EXPECT_LT(second[5], 100) << "the white stone is weak at the strict levels: " << line;
  }
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(ours, 1);
  EXPECT_EQ(top[7], "? syntax error");

  const auto low = Replies("velmora-level 3\n" + position);
  ASSERT_EQ(low.size(), 7u);
  EXPECT_EQ(low[6].substr(0, low[6].find('\n')), "= group colour L1 final");
}

}  // namespace
