// Files we write read alike in other programs: an independent SGF parser
// (@sabaki/sgf under node) sees the same properties and nodes, and GNU Go
// loads them to the same stones. Each program is installed by the test
// scripts; a machine without one skips its part.
#include <gtest/gtest.h>

#include <set>

#include "tests/app/outside_tools.h"
#include "tests/app/saved_game_fixture.h"

namespace {

class SgfExternalTest : public SavedGameTest {
 protected:
  // 9x9 with two handicap stones, names and comments that need escapes, a
  // pass, and no captures.
  std::string WriteGame(int32_t handicap = 2) {
    game->Settings().m_nHandicap = handicap;
    StartGame(0, 0, 0);
    game->Settings().m_strBlackName = "Ann [1]";
    game->Settings().m_strWhiteName = "Bob\\ \xC3\xA9";  // UTF-8, as the file says
    PlayAt(5, 5);
    PlayAt(4, 4);
    EXPECT_TRUE(game->Pass());
    PlayAt(6, 6);
    game->SetMoveComment(0, "open]ing");
    game->SetMoveComment(2, "two\nlines \\ here");
    const std::string path = Path("game.sgf");
    EXPECT_TRUE(doc->WriteFile(path));
    return path;
  }
};

TEST_F(SgfExternalTest, AnotherParserReadsTheSameProperties) {
  const std::string tool = SgfCheckerDir();
  if (tool.empty()) GTEST_SKIP() << "node or @sabaki/sgf is not installed (scripts/test.sh installs them)";
  const std::string path = WriteGame();
  const std::string got = CaptureOutput("node " + tool + "/check.js " + path + " 2>&1");
  const std::string want =
      "0 GM 1\n0 FF 4\n0 CA UTF-8\n0 SZ 9\n0 PB Ann [1]\n0 PW Bob\\\\ \xC3\xA9\n"
      "0 BS 0\n0 WS 0\n0 KM 5.5\n0 HA 2\n0 RU Japanese\n"
      "0 AP Go Stonecraft II\n0 VW \n0 AB gc\n0 AB cg\n0 PL W\n0 C open]ing\n"
      "1 W ee\n2 B dd\n2 C two\\nlines \\\\ here\n3 W \n4 B ff\n";
  EXPECT_EQ(got, want);
}

// Three handicap stones are the case where GNU Go, reading PL before the
// stones, put its own handicap on the board.
class SgfExternalHandicap : public SgfExternalTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(SgfExternalHandicap, GnuGoLoadsTheSameStones) {
  const std::string gnugo = GnuGoPath();
  if (gnugo.empty()) GTEST_SKIP() << "gnugo is not installed (scripts/deps.sh installs it)";
  const int32_t handicap = GetParam();
  const std::string path = WriteGame(handicap);
  const std::string got = CaptureOutput("printf 'loadsgf " + path + "\\nlist_stones black\\nlist_stones white\\nquit\\n' | " +
                              gnugo + " --mode gtp 2>/dev/null");
  auto name = [](int32_t x, int32_t y) { return GtpPointName(x, y, 9); };
  std::set<std::string> black, white;
  for (int32_t y = 1; y <= 9; ++y)
    for (int32_t x = 1; x <= 9; ++x) {
      const int32_t c = stone_value_colour(engine.StoneAt(x, y));
      if (c == 1) black.insert(name(x, y));
      if (c == 2) white.insert(name(x, y));
    }
  auto stones = [](const std::string& line) {
    std::set<std::string> out;
    size_t at = line.find('=');
    std::string rest = at == std::string::npos ? "" : line.substr(at + 1);
    for (size_t i = 0; i < rest.size();) {
      while (i < rest.size() && rest[i] == ' ') ++i;
      size_t j = i;
      while (j < rest.size() && rest[j] != ' ') ++j;
      if (j > i) out.insert(rest.substr(i, j - i));
      i = j;
    }
    return out;
  };
  // Replies: "= <colour to move>", "= <black stones>", "= <white stones>".
  std::vector<std::string> replies;
  size_t start = 0;
  for (size_t i; (i = got.find("\n\n", start)) != std::string::npos; start = i + 2) replies.push_back(got.substr(start, i - start));
  ASSERT_GE(replies.size(), 3u) << got;
  EXPECT_EQ(replies[0], "= white") << got;  // black played last
  EXPECT_EQ(stones(replies[1]), black) << got;
  EXPECT_EQ(stones(replies[2]), white) << got;
  EXPECT_EQ(black.size(), static_cast<size_t>(handicap + 2));
}

INSTANTIATE_TEST_SUITE_P(TwoAndThree, SgfExternalHandicap, ::testing::Values(2, 3));

}  // namespace
