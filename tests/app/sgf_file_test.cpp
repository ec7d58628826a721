// SGF: the text we write, what we read back, and the files we refuse.
#include <gtest/gtest.h>

#include "tests/app/saved_game_fixture.h"

namespace {

class SgfTest : public SavedGameTest {
 protected:
  // 9x9, Ann (human) against the computer at level 3, komi 6.5: black
  // (3,3), a white pass, black (4,4); comments on moves 1 and 3.
  void ShortGame() {
    StartGame(0, 1, 0);
    game->Settings().m_strBlackName = "Ann";
    game->Settings().m_nLevel[1] = 3;
    game->Settings().m_fKomi = 6.5f;
    PlayAt(3, 3);
    ASSERT_TRUE(game->Pass());
    PlayAt(4, 4);
    game->SetMoveComment(0, "first");
    game->SetMoveComment(2, "a]b\\c");
  }
  static constexpr const char* kShortGame =
      "(;\r\nSZ[9]PB[Ann]PW[Level 3]BS[0]WS[3]KM[6.5]HA[0]RU[Japanese]AP[Go Stonecraft II]VW[]\r\n"
      "PL[B]C[first];\r\nB[cc];\r\nW[tt]C[a\\]b\\\\c];\r\nB[dd])";
};

TEST_F(SgfTest, WrittenText) {
  ShortGame();
  EXPECT_EQ(StoreText(), kShortGame);
}

TEST_F(SgfTest, RoundTripKeepsMovesCommentsAndSettings) {
  ShortGame();
  game->SetMoveComment(1, "two\nlines");
  const std::string text = StoreText();
  GameFiles other;
  other.game->Settings().m_countDownTime[1] = 30;
  ASSERT_TRUE(other.LoadText(text));
  const CGameController& g = *other.game;
  ASSERT_EQ(g.Moves().size(), 3u);
  EXPECT_EQ(g.Moves()[0].comment, "first");
  EXPECT_EQ(g.Moves()[1].comment, "two\nlines");
  EXPECT_EQ(g.Moves()[2].comment, "a]b\\c");
  EXPECT_EQ(g.Settings().m_strBlackName, "Ann");
  EXPECT_EQ(g.Settings().m_nPlayerType[1], 1);
  EXPECT_EQ(g.Settings().m_nLevel[1], 3);
  EXPECT_FLOAT_EQ(g.Settings().m_fKomi, 6.5f);
  EXPECT_EQ(g.Settings().m_countDownTime[1], 0);
  ASSERT_EQ(other.engine.record.size(), 3u);
  EXPECT_TRUE(other.engine.record[1].flags & MOVE_FLAG_PASS);
  EXPECT_EQ(other.engine.StoneAt(4, 4), make_stone_value(1));
  EXPECT_EQ(other.host.lines_added, 3);
  EXPECT_EQ(other.StoreText(), text);
}

TEST_F(SgfTest, OneLineReadsLikeManyAndReceivedPaddingIsIgnored) {
  std::string text = kShortGame;
  std::erase(text, '\r');
  std::erase(text, '\n');
  text.append(49, '\0');
  ASSERT_TRUE(LoadText(text));
  EXPECT_EQ(engine.record.size(), 3u);
  EXPECT_EQ(game->Moves()[2].comment, "a]b\\c");
}

TEST_F(SgfTest, AcceptedFiles) {
  struct Case {
    const char* text;
    std::function<void(GameFiles&)> check;
  };
  const Case cases[] = {
      {"(;GM[1]FF[4]\nCA[UTF-8]SZ[13];B[aa])", [](GameFiles& f) { EXPECT_EQ(f.engine.size_index, 1); }},
      {"  \n\t(\n ;SZ [ 19 ]KM[6.5])", [](GameFiles& f) {
         EXPECT_EQ(f.engine.size_index, 2);
         EXPECT_FLOAT_EQ(f.game->Settings().m_fKomi, 6.5f);
       }},
      {"(;SZ[9]BS[7]WS[0])", [](GameFiles& f) {
         EXPECT_EQ(f.game->Settings().m_nFirstSide, 1);  // no PL: black, not the old game's side
         EXPECT_EQ(f.game->Settings().m_nPlayerType[0], 1);
         EXPECT_EQ(f.game->Settings().m_nLevel[0], 5);
         EXPECT_EQ(f.game->Settings().m_nPlayerType[1], 0);
       }},
      {"(;SZ[9]B[dd]AW[ee]HA[2])", [](GameFiles& f) {
         EXPECT_EQ(f.engine.StoneAt(4, 4), make_stone_value(1));
         EXPECT_EQ(f.engine.StoneAt(5, 5), make_stone_value(2));
         EXPECT_EQ(f.game->Settings().m_nHandicap, 2);
       }},
      {"(;SZ[9];W[cc];B[])", [](GameFiles& f) {
         EXPECT_EQ(f.game->Settings().m_nFirstSide, 2);
         EXPECT_EQ(f.engine.record.size(), 1u);
       }},
      {"(;SZ[9]RE[B+R];B[cc];W[dd];)", [](GameFiles& f) {
         ASSERT_EQ(f.game->Moves().size(), 3u);
         EXPECT_EQ(f.game->Moves()[2].kind, (3 << 16) | 1);
         EXPECT_TRUE(f.game->Settings().m_nGameFlags & GF_RESIGNED);
         EXPECT_EQ(f.host.resign_lines, 1);
       }},
      {"(;SZ[9]C[root];C[before one];B[cc]C[after one])", [](GameFiles& f) {
         ASSERT_EQ(f.game->Moves().size(), 1u);
         EXPECT_EQ(f.game->Moves()[0].comment, "before one");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameFiles f;
    f.game->Settings().m_nFirstSide = 2;
    ASSERT_TRUE(f.LoadText(c.text));
    c.check(f);
  }
}

TEST_F(SgfTest, RefusedFiles) {
  const char* cases[] = {
      "",
      "SZ[9]",
      "(SZ[9])",
      "(;GM[1])",
      "(;SZ[10])",
      "(;SZ[x])",
      "(;SZ[9]ZZ[1])",
      "(;SZ[9]gm[1])",
      "(;SZ[9]PB[Ann)",
      "(;SZ[9]PB Ann])",
      "(;SZ[9]HA[10])",
      "(;SZ[9]HA[two])",
      "(;SZ[9]KM[-0.5])",
      "(;SZ[9]KM[10.5])",
      "(;SZ[9]KM[])",
      "(;SZ[9]BS[-1])",
      "(;SZ[9]AB[dd][ee])",
      "(;SZ[9]AB[Dd])",
      "(;SZ[9]AB[d])",
      "(;SZ[9]AB[jj])",
      "(;SZ[9]AB[tt])",
      "(;SZ[9];B[dd];B[ee])",
      "(;SZ[9];B[dd]W[ee])",
      "(;SZ[9];B[ddd])",
      "(;SZ[9];B[dd]",
      "(;SZ[9];B[dd](;W[ee]))",
      "(;SZ[9];B[dd]C[open",
  };
  GameFiles f;
  f.engine.command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0);
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    f.prompts.messages.clear();
    f.engine.calls.clear();
    EXPECT_FALSE(f.LoadText(text, "bad.sgf"));
    EXPECT_EQ(f.Texts(), std::vector<std::string>{"bad.sgf has a bad format."});
    EXPECT_EQ(f.engine.CountOf(ENGINE_CMD_SET_STONE) + f.engine.CountOf(ENGINE_CMD_PLAY_MOVE), 0);
    f.ExpectFreshGame();
    EXPECT_EQ(f.engine.size_index, 1);
  }
}

TEST_F(SgfTest, TooManyMovesAreRefused) {
  std::string text = "(;SZ[19]";
  for (int i = 0; i < 399; ++i) text += i % 2 ? ";W[tt]" : ";B[tt]";
  EXPECT_FALSE(LoadText(text + ")"));
}

TEST_F(SgfTest, TheEnginesRefusalOfAStoneOrAMoveRefusesTheFileAndPutsTheSettingsBack) {
  GameFiles f;
  f.engine.set_stone_answer = [](uint32_t, uint32_t) { return ENGINE_ERR_OCCUPIED; };
  EXPECT_FALSE(f.LoadText("(;SZ[13]PB[Zed]AB[dd])"));
  f.ExpectFreshGame();
  EXPECT_EQ(f.game->Settings().m_strBlackName, "Human1");
  EXPECT_EQ(f.engine.size_index, 0);

  f.engine.set_stone_answer = nullptr;
  f.engine.refuse_play_at = f.engine.plays + 2;
  EXPECT_FALSE(f.LoadText("(;SZ[13]PB[Zed]KM[0.5]BS[2];B[dd];W[ee];B[ff])"));
  f.ExpectFreshGame();
  EXPECT_EQ(f.game->Settings().m_strBlackName, "Human1");
  EXPECT_FLOAT_EQ(f.game->Settings().m_fKomi, 5.5f);
  EXPECT_EQ(f.game->Settings().m_nPlayerType[0], 0);
  EXPECT_EQ(f.engine.size_index, 0);
}

TEST_F(SgfTest, SavingAResignedGameKeepsTheGameAsItIs) {
  StartGame(0, 0, 0);
  PlayMoves(3);
  game->Resign();  // white resigns
  const int32_t flags = game->Settings().m_nGameFlags;
  const TimeSeconds start = doc->Clock().m_timeMoveStart;
  now += 100;
  engine.calls.clear();
  const std::string text = StoreText();
  EXPECT_NE(text.find("RE[B+R]"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), ";\r\n)");  // the marker's empty node
  EXPECT_EQ(game->Settings().m_nGameFlags, flags);
  EXPECT_EQ(doc->Clock().m_timeMoveStart, start);
  EXPECT_EQ(engine.position, 3);

  GameFiles other;
  ASSERT_TRUE(other.LoadText(text));
  EXPECT_TRUE(other.game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_EQ(other.game->GetMoveCount(), 4);
  EXPECT_EQ(other.StoreText(), text);
}

TEST_F(SgfTest, SavingWhileAnEarlierMoveIsShownReturnsThereWithoutAReplay) {
  StartGame(0, 1, 0);
  PlayMoves(4);
  game->Settings().m_nGameFlags |= GF_STOPPED;  // no replay step for the computer while going there
  ASSERT_TRUE(game->GoToMove(2));
  game->Settings().m_nGameFlags &= ~GF_STOPPED;
  ASSERT_EQ(engine.position, 1);  // white, the computer, is to move
  engine.calls.clear();
  StoreText();
  EXPECT_EQ(engine.position, 1);
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_REPLAY), 0);
  std::vector<intptr_t> gotos;
  for (const auto& c : engine.calls)
    if (c.n == ENGINE_CMD_GOTO_MOVE) gotos.push_back(c.a);
  EXPECT_EQ(gotos, (std::vector<intptr_t>{1, 2}));
}

TEST_F(SgfTest, TheStartingPositionAndFirstSideAreWritten) {
  game->Settings().m_nHandicap = 2;
  StartGame(0, 0, 0);
  PlayMoves(1);
  const std::string text = StoreText();
  EXPECT_NE(text.find("PL[W]AB[gc]AB[cg];"), std::string::npos) << text;
  GameFiles other;
  ASSERT_TRUE(other.LoadText(text));
  EXPECT_EQ(other.engine.StoneAt(3, 7), make_stone_value(1));
  EXPECT_EQ(other.game->Settings().m_nFirstSide, 2);
}

TEST_F(SgfTest, AResultIsWrittenOnlyForACountedGame) {
  StartGame(0, 0, 0);
  PlayMoves(2);
  ASSERT_TRUE(game->Pass());
  ASSERT_TRUE(game->Pass());
  ASSERT_EQ(engine.phase, PHASE_ENDED);
  game->SetResult(7.0f);  // stale
  EXPECT_EQ(StoreText().find("RE["), std::string::npos);
  const struct {
    float result;
    const char* re;
  } cases[] = {{5.5f, "RE[B+5.5]"}, {-0.5f, "RE[W+0.5]"}, {0.0f, "RE[0]"}};
  game->Settings().m_nGameFlags |= GF_GAME_OVER;
  for (const auto& c : cases) {
    game->SetResult(c.result);
    EXPECT_NE(StoreText().find(c.re), std::string::npos) << c.re;
  }
}

}  // namespace
