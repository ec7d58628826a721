// SGF: the text we write, what we read back, and the files we refuse.
#include <gtest/gtest.h>

#include "platform/core/prompt.h"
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
      "(;\r\nGM[1]FF[4]CA[UTF-8]SZ[9]PB[Ann]PW[Level 3]BS[0]WS[3]KM[6.5]HA[0]RU[Japanese]AP[Go Stonecraft II]VW[]\r\n"
      "PL[B]C[first];\r\nB[cc];\r\nW[]C[a\\]b\\\\c];\r\nB[dd])";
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
  auto name = [](GameFiles& f) { return f.game->Settings().m_strBlackName; };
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
         ASSERT_EQ(f.engine.record.size(), 2u);
         EXPECT_TRUE(f.engine.record[1].flags & MOVE_FLAG_PASS);
       }},
      {"(;SZ[9]RE[B+R];B[cc];W[dd];)", [](GameFiles& f) {
         ASSERT_EQ(f.game->Moves().size(), 3u);
         EXPECT_EQ(f.game->Moves()[2].kind, (3 << 16) | 1);
         EXPECT_TRUE(f.game->Settings().m_nGameFlags & GF_RESIGNED);
         EXPECT_EQ(f.host.resign_lines, 1);
       }},
      // What the file leaves out takes the format's default: 19 lines, no
      // komi, no names, no handicap (never the last game's).
      {"(;GM[1]FF[4]PB[Ann];B[pd])", [](GameFiles& f) {
         EXPECT_EQ(f.engine.size_index, 2);
         EXPECT_EQ(f.engine.StoneAt(16, 4), make_stone_value(1));
         EXPECT_FLOAT_EQ(f.game->Settings().m_fKomi, 0.0f);
         EXPECT_EQ(f.game->Settings().m_strBlackName, "Ann");
         EXPECT_EQ(f.game->Settings().m_strWhiteName, "");
         EXPECT_EQ(f.game->Settings().m_nHandicap, 0);
       }},
      // Unknown properties are skipped with all their values.
      {"(;SZ[9]KI[1]SY[x]OE[a][b]NB[3]NW[4]ZZ[q\\]];B[cc])",
       [](GameFiles& f) { EXPECT_EQ(f.engine.record.size(), 1u); }},
      // Lists and rectangles of set-up points.
      {"(;SZ[9]AB[aa:bc]\n[ee]AW[gg][hh];W[ii])", [](GameFiles& f) {
         for (const auto& [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}, {5, 5}})
           EXPECT_EQ(f.engine.StoneAt(x, y), make_stone_value(1)) << x << "," << y;
         EXPECT_EQ(f.engine.StoneAt(3, 3), 0u);
         EXPECT_EQ(f.engine.StoneAt(8, 8), make_stone_value(2));
         EXPECT_EQ(f.engine.CountOf(ENGINE_CMD_SET_STONE), 9);
       }},
      // Set-up nodes before the first move belong to the starting position.
      {"(;SZ[9]AB[cc];AB[dd]AW[ee]AE[cc];B[ff])", [](GameFiles& f) {
         EXPECT_EQ(f.engine.StoneAt(3, 3), 0u);
         EXPECT_EQ(f.engine.StoneAt(4, 4), make_stone_value(1));
         EXPECT_EQ(f.engine.StoneAt(5, 5), make_stone_value(2));
         EXPECT_EQ(f.engine.record.size(), 1u);
       }},
      // The main line: the first variation at every branch; brackets and
      // parentheses in the other variations' values are no structure.
      {"(;SZ[9];B[cc](;W[dd]C[a ) ( b];B[ee](;W[ff])(;W[gg]))(;W[hh]C[(]))", [](GameFiles& f) {
         ASSERT_EQ(f.engine.record.size(), 4u);
         EXPECT_EQ(f.engine.record[3].point, make_interface_point(6, 6));
         EXPECT_EQ(f.game->Moves()[2].comment, "a ) ( b");
       }},
      // Older files spell names with lower-case letters too.
      {"(;SiZe[13]AddBlack[cc]PlayerBlack[Ann];Black[dd];White[ee])", [&](GameFiles& f) {
         EXPECT_EQ(f.engine.size_index, 1);
         EXPECT_EQ(f.engine.StoneAt(3, 3), make_stone_value(1));
         EXPECT_EQ(name(f), "Ann");
         EXPECT_EQ(f.engine.record.size(), 2u);
       }},
      {"\xEF\xBB\xBF(;SZ[9];B[cc])", [](GameFiles& f) { EXPECT_EQ(f.engine.record.size(), 1u); }},
      {"\xEF\xBB\xBF(;SZ[9]CA[ISO-8859-1]PB[Jos\xC3\xA9])", [&](GameFiles& f) { EXPECT_EQ(name(f), "Jos\xC3\xA9"); }},
      // Only the names of the first game's root count for the size.
      {"(;C[see SZ[9\\] here];B[pp])", [](GameFiles& f) { EXPECT_EQ(f.engine.size_index, 2); }},
      {"(;)(;SZ[13])", [](GameFiles& f) { EXPECT_EQ(f.engine.size_index, 2); }},
      // Comments of nodes without a move join the one before; line ends
      // become LF.
      {"(;SZ[9]C[root];C[before one];B[cc]C[after one];;C[more])", [](GameFiles& f) {
         ASSERT_EQ(f.game->Moves().size(), 1u);
         EXPECT_EQ(f.game->Moves()[0].comment, "root\n\nbefore one");
         EXPECT_NE(f.StoreText().find("B[cc]C[after one\n\nmore])"), std::string::npos);
       }},
      {"(;SZ[9]C[a\r\r\nb\rc];B[cc])", [](GameFiles& f) { EXPECT_EQ(f.game->Moves()[0].comment, "a\n\nb\nc"); }},
      // Character sets: declared, or UTF-8 when valid, else Latin-1.
      {"(;SZ[9]CA[ISO-8859-1]PB[Jos\xE9])", [&](GameFiles& f) { EXPECT_EQ(name(f), "Jos\xC3\xA9"); }},
      {"(;SZ[9]PB[Jos\xE9])", [&](GameFiles& f) { EXPECT_EQ(name(f), "Jos\xC3\xA9"); }},
      {"(;SZ[9]PB[Jos\xC3\xA9])", [&](GameFiles& f) { EXPECT_EQ(name(f), "Jos\xC3\xA9"); }},
      {"(;SZ[9]CA[Shift_JIS]PB[\x95\x5C])", [&](GameFiles& f) { EXPECT_EQ(name(f), "\xE8\xA1\xA8"); }},
      {"(;SZ[9]CA[EUC-KR]PB[\xB9\xD9\xB5\xCF])", [&](GameFiles& f) { EXPECT_EQ(name(f), "\xEB\xB0\x94\xEB\x91\x91"); }},
      {"(;SZ[9]CA[GB2312]PB[\xCE\xA7\xC6\xE5])", [&](GameFiles& f) { EXPECT_EQ(name(f), "\xE5\x9B\xB4\xE6\xA3\x8B"); }},
      {"(;SZ[9]CA[Big5]PB[\xB3\xF2\xB4\xD1])", [&](GameFiles& f) { EXPECT_EQ(name(f), "\xE5\x9C\x8D\xE6\xA3\x8B"); }},
      {"(;SZ[9]CA[UTF-8]PB[Jos\xE9])", [&](GameFiles& f) { EXPECT_EQ(name(f), "Jos\xC3\xA9"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameFiles f;
    f.game->Settings().m_nFirstSide = 2;
    f.game->Settings().m_fKomi = 6.5f;
    f.game->Settings().m_nHandicap = 3;
    f.game->Settings().m_strWhiteName = "Old";
    ASSERT_TRUE(f.LoadText(c.text)) << (f.Texts().empty() ? "" : f.Texts().back());
    c.check(f);
  }
}

TEST_F(SgfTest, TheCommentAfterTheLastMoveIsWrittenBackToItsNode) {
  const struct {
    const char* text;
    const char* written;  // the end of what we write
  } cases[] = {
      {"(;SZ[9];B[cc]C[last])", ";\r\nB[cc]C[last])"},
      {"(;SZ[9]RE[W+R];B[cc]C[last])", ";\r\nB[cc]C[last])"},
      {"(;SZ[9]C[only])", "PL[B]C[only])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    GameFiles f;
    ASSERT_TRUE(f.LoadText(c.text));
    const std::string text = f.StoreText();
    EXPECT_TRUE(text.ends_with(c.written)) << text;
    GameFiles g;
    ASSERT_TRUE(g.LoadText(text));
    EXPECT_EQ(g.StoreText(), text);
  }
  // Once the game goes on past the record's end, the comment has no node.
  GameFiles f;
  ASSERT_TRUE(f.LoadText("(;SZ[9];B[cc]C[last])"));
  f.PlayAt(5, 5);
  EXPECT_EQ(f.StoreText().find("last"), std::string::npos);
}

TEST_F(SgfTest, TextIsWrittenAsUtf8WithLfLineEnds) {
  ShortGame();
  game->Settings().m_strBlackName = "Jos\xE9";  // from a file of another program
  game->SetMoveComment(0, "a\r\r\nb\rc");
  const std::string text = StoreText();
  EXPECT_NE(text.find("PB[Jos\xC3\xA9]"), std::string::npos);
  EXPECT_NE(text.find("C[a\n\nb\nc]"), std::string::npos);
  GameFiles other;
  ASSERT_TRUE(other.LoadText(text));
  EXPECT_EQ(other.StoreText(), text);
}

TEST_F(SgfTest, RefusedFiles) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "Line 1: no game in the file begins with \"(;\"."},
      {"SZ[9]", "Line 1: no game in the file begins with \"(;\"."},
      {"\n\n(SZ[9])", "Line 1: no game in the file begins with \"(;\"."},
      {"notes\n(SZ[9])\n(;SZ[10])", "Line 3, SZ: the board size is not 9, 13 or 19."},
      {"(;SZ[10])", "Line 1, SZ: the board size is not 9, 13 or 19."},
      {"(;SZ[x])", "Line 1, SZ: the board size is not 9, 13 or 19."},
      {"(;SZ[9]PB[Ann)", "Line 1, PB: the file ends inside a value."},
      {"(;SZ[9]PB Ann])", "Line 1, PB: a property without a value."},
      {"(;SZ[9]PB[Ann]1)", "Line 1: a character that is not part of a property."},
      {"(;SZ[9]HA[10])", "Line 1, HA: the handicap is not a number from 0 to 9."},
      {"(;SZ[9]HA[two])", "Line 1, HA: the handicap is not a number from 0 to 9."},
      {"(;SZ[9]KM[-16384.5])", "Line 1, KM: the komi is not a number from -16384 to 16383.5."},
      {"(;SZ[9]KM[16384])", "Line 1, KM: the komi is not a number from -16384 to 16383.5."},
      {"(;SZ[9]KM[])", "Line 1, KM: the komi is not a number from -16384 to 16383.5."},
      {"(;SZ[9]KM[-])", "Line 1, KM: the komi is not a number from -16384 to 16383.5."},
      {"(;SZ[9]KM[+-1])", "Line 1, KM: the komi is not a number from -16384 to 16383.5."},
      {"(;SZ[9]BS[-1])", "Line 1, BS: the level is not a whole number."},
      {"(;SZ[9]AB[Dd])", "Line 1, AB: not a point on the board."},
      {"(;SZ[9]AB[d])", "Line 1, AB: not a point on the board."},
      {"(;SZ[9]AB[jj])", "Line 1, AB: not a point on the board."},
      {"(;SZ[9]AB[tt])", "Line 1, AB: not a point on the board."},
      {"(;SZ[9]AB[aa:jj])", "Line 1, AB: not a point on the board."},
      {"(;SZ[9]\n;B[dd]\n;W[ee]\n;B[ff]\n;B[gg])", "Line 5, B: two moves of one colour in a row."},
      {"(;SZ[9];B[dd]W[ee])", "Line 1, W: two moves in one node."},
      {"(;SZ[9];B[dd][ee])", "Line 1, B: two moves in one node."},
      {"(;SZ[9];B[ddd])", "Line 1, B: not a point on the board."},
      {"(;SZ[9];B[dd];AB[ee])", "Line 1, AB: set-up stones after the first move."},
      {"(;SZ[9];B[dd]", "Line 1: the file ends inside the game."},
      {"(;SZ[9];B[dd](;W[ee])(;W[ff]", "Line 1: the file ends inside the game."},
      {"(;SZ[9];B[dd](W[ee]))", "Line 1: a variation that does not begin with \";\"."},
      {"(;SZ[9];B[dd]C[open", "Line 1, C: the file ends inside a value."},
  };
  GameFiles f;
  f.engine.command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    f.prompts.messages.clear();
    f.engine.calls.clear();
    EXPECT_FALSE(f.LoadText(c.text, "bad.sgf"));
    EXPECT_EQ(f.Texts(), std::vector<std::string>{std::string("bad.sgf has a bad format.\n") + c.why});
    EXPECT_EQ(f.engine.CountOf(ENGINE_CMD_SET_STONE) + f.engine.CountOf(ENGINE_CMD_PLAY_MOVE), 0);
    f.ExpectFreshGame();
    EXPECT_EQ(f.engine.size_index, 1);
  }
}

TEST_F(SgfTest, TooManyMovesAreRefused) {
  std::string text = "(;SZ[19]";
  for (int i = 0; i < 399; ++i) text += i % 2 ? ";W[tt]" : ";B[tt]";
  EXPECT_FALSE(LoadText(text + ")"));
  EXPECT_EQ(Texts().back(), "game.sgf has a bad format.\nLine 1, B: more moves than a game can hold.");
}

TEST_F(SgfTest, TheEnginesRefusalOfAStoneOrAMoveRefusesTheFileAndPutsTheSettingsBack) {
  GameFiles f;
  f.engine.set_stone_answer = [](uint32_t, uint32_t) { return ENGINE_ERR_OCCUPIED; };
  EXPECT_FALSE(f.LoadText("(;SZ[13]PB[Zed]AB[dd])"));
  EXPECT_EQ(f.Texts().back(), "game.sgf has a bad format.\nLine 1, AB: the set-up stone at dd is refused.");
  f.ExpectFreshGame();
  EXPECT_EQ(f.game->Settings().m_strBlackName, "Human1");
  EXPECT_EQ(f.engine.size_index, 0);

  f.engine.set_stone_answer = nullptr;
  f.engine.refuse_play_at = f.engine.plays + 2;
  EXPECT_FALSE(f.LoadText("(;SZ[13]PB[Zed]KM[0.5]BS[2];B[dd];\nW[ee];B[ff])"));
  EXPECT_EQ(f.Texts().back(), "game.sgf has a bad format.\nLine 2, W: the move is against the rules.");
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
  EXPECT_TRUE(text.ends_with(";\r\nB[ca])")) << text;  // the last move's node; the marker has none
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
  EXPECT_NE(text.find("AB[gc][cg]PL[W];"), std::string::npos) << text;
  GameFiles other;
  ASSERT_TRUE(other.LoadText(text));
  EXPECT_EQ(other.engine.StoneAt(3, 7), make_stone_value(1));
  EXPECT_EQ(other.game->Settings().m_nFirstSide, 2);
}

// Names are written as the game holds them, whatever they say.
TEST_F(SgfTest, NamesAreWrittenAsTheGameHoldsThem) {
  StartGame(0, 0, 0);
  game->Settings().m_strBlackName = "Ann";
  game->Settings().m_strWhiteName = "Black Player";
  EXPECT_NE(StoreText().find("PB[Ann]PW[Black Player]"), std::string::npos);
  game->Settings().m_strBlackName = "White Player";
  game->Settings().m_strWhiteName = "White Player";
  EXPECT_NE(StoreText().find("PB[White Player]PW[White Player]"), std::string::npos);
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

// ---- what a record says, through the real engine --------------------------

// The move list's "Resign" line: which colour it names.
class ResignLineHost : public GameControllerHost {
 public:
  void MoveListAddResign(int32_t colour, const MoveListEntry&) override { resigner = colour; }
  int32_t resigner = 0;
};

// A document on the real engine that reads and writes SGF text.
struct EngineSgf {
  EngineSgf() : swapped(colours_swapped), doc(RealEngine(), &host) {}
  ~EngineSgf() { colours_swapped = swapped; }
  bool Load(const std::string& text) {
    host.resigner = 0;
    doc.Game().Settings().m_nPlayerType[0] = doc.Game().Settings().m_nPlayerType[1] = 0;
    platform::Archive ar = platform::Archive::ForLoading(std::vector<uint8_t>(text.begin(), text.end()), "t.sgf");
    doc.DeleteContents();
    prompts.messages.clear();
    const bool ok = doc.Serialize(ar);
    if (ok) doc.OnGameLoaded();
    return ok;
  }
  std::string Store() {
    platform::Archive ar = platform::Archive::ForStoring("t.sgf");
    EXPECT_TRUE(doc.Serialize(ar));
    const std::vector<uint8_t>& b = ar.Bytes();
    return std::string(b.begin(), b.end());
  }
  // The engine's record as "B cc, W pass, ...", then the marker as
  // "resigns W" with the colour the move list names.
  std::string Record() {
    std::string out;
    const int32_t n = doc.EngineCommand(ENGINE_CMD_GET_MOVE_COUNT);
    for (int32_t i = 1; i <= n; ++i) {
      engine_move_record r{};
      if (doc.EngineCommand(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(&r), i) == 0) return out + "?";
      if (!out.empty()) out += ", ";
      out += stone_value_colour(r.stone) == 1 ? "B " : "W ";
      if (r.flags & MOVE_FLAG_PASS) {
        out += "pass";
      } else {
        out += {static_cast<char>('a' + interface_point_x(r.point) - 1),
                static_cast<char>('a' + interface_point_y(r.point) - 1)};
      }
    }
    if (doc.Game().IsResigned()) out += std::string(out.empty() ? "" : ", ") + "resigns " + (host.resigner == 1 ? "B" : "W");
    return out;
  }
  std::string Alert() const { return prompts.messages.empty() ? "" : prompts.messages.back().text; }

  platform::ScriptedPrompts prompts;
  int32_t swapped;
  ResignLineHost host;
  CZentarDoc doc;
};

// Each row: a record; the game it loads to; what we write after the
// header line (and a piece the header must hold); a second read gives the
// same game and the same text.
TEST(SgfRecords, WhatARecordSaysSurvivesReadSaveRead) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    const char* record;
    const char* body;         // the text after the first line
    const char* header = "";  // a piece of the first line
    const char* comment = nullptr;  // the first move's comment, when checked
  } cases[] = {
      // Results as the record gives them.
      {"(;SZ[9]RE[B+2.5];B[cc];W[dd])", "B cc, W dd", "RE[B+2.5]PL[B];\r\nB[cc];\r\nW[dd])"},
      {"(;SZ[9]RE[0];B[cc])", "B cc", "RE[0]PL[B];\r\nB[cc])"},
      {"(;SZ[9]RE[W+T];B[cc])", "B cc", "RE[W+T]PL[B];\r\nB[cc])"},
      {"(;SZ[9]RE[?];B[cc])", "B cc", "RE[?]PL[B];\r\nB[cc])"},
      {"(;SZ[9]RE[White wins by resignation];B[cc])", "B cc", "RE[White wins by resignation]PL[B];\r\nB[cc])"},
      // The winner is read, not guessed from the last mover.
      {"(;SZ[9]RE[B+R];B[cc];W[dd])", "B cc, W dd, resigns W", "RE[B+R]PL[B];\r\nB[cc];\r\nW[dd])"},
      {"(;SZ[9]RE[W+Resign];B[cc])", "B cc, resigns B", "RE[W+Resign]PL[B];\r\nB[cc])"},
      {"(;SZ[9]RE[B+R (3 moves)];B[cc])", "B cc, resigns W", "RE[B+R (3 moves)]PL[B];\r\nB[cc])"},
      {"(;SZ[9]RE[B+Rest];B[cc])", "B cc", "RE[B+Rest]PL[B];\r\nB[cc])"},
      {"(;SZ[9]RE[B+R];B[cc];W[dd];B[ee])", "B cc, W dd, B ee, resigns W", "RE[B+R]PL[B];\r\nB[cc];\r\nW[dd];\r\nB[ee])"},
      // Passes, in the middle and at the end; "tt" is a pass up to 19x19.
      {"(;SZ[9];B[cc];W[];B[dd];W[tt];B[])", "B cc, W pass, B dd, W pass, B pass",
       "PL[B];\r\nB[cc];\r\nW[];\r\nB[dd];\r\nW[];\r\nB[])"},
      {"(;SZ[19];B[tt];W[pd])", "B pass, W pd", "PL[B];\r\nB[];\r\nW[pd])"},
      // A move in the root is the first move.
      {"(;GM[1]FF[4]SZ[9]B[ee];W[cc])", "B ee, W cc", "PL[B];\r\nB[ee];\r\nW[cc])"},
      {"(;SZ[9]AB[aa]W[ee]C[why];B[cc])", "W ee, B cc", "AB[aa]PL[W];\r\nW[ee]C[why];\r\nB[cc])", "", ""},
      // Soft line breaks, escapes, LF CR.
      {"(;SZ[9];B[cc]C[one\\\ntwo \\q\\\\ \\]\\\r\nend])", "B cc", "PL[B];\r\nB[cc]C[onetwo q\\\\ \\]end])"},
      {"(;SZ[9]C[a\n\rb\n\r\n\rc];B[cc])", "B cc", "PL[B]C[a\nb\n\nc];\r\nB[cc])", "", "a\nb\n\nc"},
      // Komi as written; set-up stones as one list per colour.
      {"(;SZ[9]KM[6.75];B[cc])", "B cc", "PL[B];\r\nB[cc])", "KM[6.75]"},
      {"(;SZ[9]KM[6.5];B[cc])", "B cc", "PL[B];\r\nB[cc])", "KM[6.5]"},
      {"(;SZ[9]KM[0];B[cc])", "B cc", "PL[B];\r\nB[cc])", "KM[0.0]"},
      {"(;SZ[9]AB[cc][gg]AW[ee]AB[ga];W[dd])", "W dd", "AB[ga][cc][gg]AW[ee]PL[W];\r\nW[dd])"},
      // A resigned game ends with its last move, not an empty node.
      {"(;SZ[9]RE[W+R];B[cc];W[dd]C[end])", "B cc, W dd, resigns B", "RE[W+R]PL[B];\r\nB[cc];\r\nW[dd]C[end])"},
      {"(;SZ[9]RE[B+R]C[none])", "resigns W", "RE[B+R]PL[B]C[none])"},
      // Control bytes in text are dropped; tabs and line breaks stay.
      {"(;SZ[9]PB[A\0n\x07n]C[x\ty\x01\nz];B[cc])"s, "B cc", "PL[B]C[x\ty\nz];\r\nB[cc])", "PB[Ann]"},
      {"(;SZ[9]C[\x05];B[cc]C[\x7F])", "B cc", "PL[B];\r\nB[cc])"},
  };
  EngineSgf f;  // one engine: the second read replaces the first game
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(f.Load(c.text)) << f.Alert();
    EXPECT_EQ(f.Record(), c.record);
    if (c.comment) {
      EXPECT_EQ(f.doc.Game().Moves().at(0).comment, c.comment);
    }
    const std::string text = f.Store();
    const size_t header_end = text.find("\r\n", 4);
    ASSERT_NE(header_end, std::string::npos) << text;
    EXPECT_EQ(text.substr(header_end + 2), c.body);
    EXPECT_NE(text.substr(0, header_end).find(c.header), std::string::npos) << text;
    ASSERT_TRUE(f.Load(text)) << f.Alert();
    EXPECT_EQ(f.Record(), c.record);
    EXPECT_EQ(f.Store(), text);
  }
}

// A record's result stands only for the game it came with; once the game
// goes on or is resigned anew, the result is the program's own.
TEST(SgfRecords, TheRecordsResultGoesWhenTheGameChanges) {
  EngineSgf f;
  ASSERT_TRUE(f.Load("(;SZ[9]RE[B+2.5];B[cc];W[dd])"));
  ASSERT_TRUE(f.doc.Game().Pass());
  EXPECT_EQ(f.Store().find("RE["), std::string::npos);
  // Going back is no change; a new move and the program's resignation are.
  ASSERT_TRUE(f.Load("(;SZ[9]RE[B+R];B[cc];W[dd])"));
  ASSERT_TRUE(f.doc.Game().TakeBackOne());  // the marker
  ASSERT_TRUE(f.doc.Game().TakeBackOne());  // W dd
  EXPECT_NE(f.Store().find("RE[B+R]"), std::string::npos);
  engine_move_record r{0, make_stone_value(2), NO_POINT_WORD, make_interface_point(5, 5)};
  ASSERT_TRUE(f.doc.Game().PlayPointMove(&r));
  EXPECT_EQ(f.Store().find("RE["), std::string::npos);
  ASSERT_TRUE(f.doc.Game().Resign());  // black, to move, resigns
  EXPECT_NE(f.Store().find("RE[W+R]"), std::string::npos);
}

// Details of records other programs write, each read, written and read
// again: names as they stand, set-up stones before the first side, a result
// on a later node, text before the game, a negative komi, an over-long
// value cut (and said once), and the game they load to.
TEST(SgfRecords, RecordDetailsOfOtherWritersSurviveReadSaveRead) {
  const std::string long_comment(70000, 'x');
  // Two-byte characters after one byte: the cut falls inside one.
  std::string long_name = "a";
  for (int i = 0; i < 40000; ++i) long_name += "\xC3\xA9";
  const struct {
    const char* what;
    std::string text;
    const char* record;
    const char* body;               // the text after the first line
    const char* header = "";        // a piece of the first line
    int cut_messages = 0;           // messages that a value was cut
  } cases[] = {
      {"names of the other colour", "(;SZ[9]PB[White Player]PW[Black Player];B[cc])", "B cc", "PL[B];\r\nB[cc])",
       "PB[White Player]PW[Black Player]"},
      {"set-up before PL", "(;SZ[9]HA[3]PL[W]AB[gc][cg][gg];W[ee])", "W ee", "AB[gc][cg][gg]PL[W];\r\nW[ee])", "HA[3]"},
      {"set-up of both colours", "(;SZ[9]AW[ee]AB[cc];W[dd])", "W dd", "AB[cc]AW[ee]PL[W];\r\nW[dd])"},
      {"RE on the last node", "(;SZ[9];B[cc];W[dd]RE[B+R])", "B cc, W dd, resigns W",
       "RE[B+R]PL[B];\r\nB[cc];\r\nW[dd])"},
      {"RE on a middle node", "(;SZ[9];B[cc]RE[W+3.5];W[dd])", "B cc, W dd", "RE[W+3.5]PL[B];\r\nB[cc];\r\nW[dd])"},
      {"mail headers", "From: ann@example.org\nSubject: our game (final)\n\n(;SZ[9];B[cc])", "B cc", "PL[B];\r\nB[cc])"},
      {"a BOM and notes", "\xEF\xBB\xBFnotes: (9x9)\r\n\r\n(;SZ[9];B[cc])", "B cc", "PL[B];\r\nB[cc])"},
      {"a negative komi", "(;SZ[9]KM[-5.5];B[cc])", "B cc", "PL[B];\r\nB[cc])", "KM[-5.5]"},
      {"a large komi", "(;SZ[9]KM[+50];B[cc])", "B cc", "PL[B];\r\nB[cc])", "KM[50.0]"},
      {"a 70 KB comment", "(;SZ[9]C[" + long_comment + "];B[cc])", "B cc",
       nullptr, "", 1},
      {"two long values", "(;SZ[9]PB[" + long_name + "]C[" + long_comment + "];B[cc])", "B cc", nullptr, "", 1},
  };
  EngineSgf f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!f.Load(c.text)) {
      ADD_FAILURE() << "refused: " << f.Alert();
      continue;
    }
    EXPECT_EQ(f.Record(), c.record);
    int cut = 0;
    for (const auto& m : f.prompts.messages) cut += m.text.find("cut") != std::string::npos;
    EXPECT_EQ(cut, c.cut_messages) << f.Alert();
    EXPECT_EQ(f.prompts.messages.size(), static_cast<size_t>(c.cut_messages)) << f.Alert();
    const std::string text = f.Store();
    const size_t header_end = text.find("\r\n", 4);
    ASSERT_NE(header_end, std::string::npos) << text;
    if (c.body) {
      EXPECT_EQ(text.substr(header_end + 2), c.body);
    }
    EXPECT_NE(text.substr(0, header_end).find(c.header), std::string::npos) << text.substr(0, header_end);
    ASSERT_TRUE(f.Load(text)) << f.Alert();
    EXPECT_EQ(f.Record(), c.record);
    EXPECT_EQ(f.Store(), text);
  }
  // The komi of the record, and the long values cut to whole characters.
  ASSERT_TRUE(f.Load("(;SZ[9]KM[-5.5])"));
  EXPECT_FLOAT_EQ(f.doc.Game().Settings().m_fKomi, -5.5f);
  ASSERT_TRUE(f.Load(cases[10].text));
  EXPECT_EQ(f.doc.Game().Moves().at(0).comment, std::string(65536, 'x'));
  std::string name;
  f.doc.Game().GetPlayerName(1, name);
  EXPECT_EQ(name, long_name.substr(0, 65535));
  EXPECT_NE(f.Alert().find("Line 1, PB"), std::string::npos) << f.Alert();
}

// Details that changed a record between its saves: a control byte in the
// result, a quoted "(;" in the text before the game, a komi of minus zero.
// Each row loads to its game (or is refused with its message); from the
// first save on, loading and saving again gives the same file.
TEST(SgfRecords, FromTheFirstSaveOnAFileStaysTheSame) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::string text;
    const char* record;   // the game loaded; nullptr: refused
    const char* written;  // a piece of the first save, or the refusal
  } cases[] = {
      {"a control byte before a resignation", "(;SZ[9]RE[\x04W+R];B[cc])", "B cc, resigns B", "RE[W+R]PL[B]"},
      {"control bytes inside a resignation", "(;SZ[9]RE[B\x01+\x7FR];B[cc];W[dd])", "B cc, W dd, resigns W",
       "RE[B+R]PL[B]"},
      {"a NUL in a result of points", "(;SZ[9]RE[W+\0" "3.5];B[cc])"s, "B cc", "RE[W+3.5]PL[B]"},
      {"a result of a control byte alone", "(;SZ[9]RE[\x1F];B[cc])", "B cc", "RE[]PL[B]"},
      {"a record quoted in a mail header",
       "From: ann@example.org\nSubject: Re: (;GM[1]FF[4]SZ[19]PB[Ann]...\n\n(;SZ[9];B[cc];W[dd])", "B cc, W dd",
       "PL[B];\r\nB[cc];\r\nW[dd])"},
      {"a record with variations quoted in a mail", "> (;SZ[9];B[cc]\n> (;W[dd])(;W[ee]))\n\n(;SZ[13];B[ff])",
       "B ff", "SZ[13]"},
      {"two quoted starts", "Re: (;SZ[9] and (;x\n(;SZ[9]KM[0.5];W[gg])", "W gg", "KM[0.5]"},
      {"a komi of minus zero", "(;SZ[9]KM[-0];B[cc])", "B cc", "KM[0.0]"},
      {"a komi of minus zero with decimals", "(;SZ[9]KM[-0.00];B[cc])", "B cc", "KM[0.0]"},
      // No game reads: the first start's line and reason.
      {"no start that reads", "From: ann\nSubject: (;SZ[9] is it?\n\n(;SZ[9]KM[x];B[cc])", nullptr,
       "Line 2, is: a property without a value; no game at a later \"(;\" reads either."},
      {"a start in a refused game's variation", "(;SZ[10];B[cc](;W[dd]))", nullptr,
       "Line 1, SZ: the board size is not 9, 13 or 19."},
      {"a start after a refused game's broken variation", "(;SZ[9];B[dd](W[ee])(;W[ff]))", nullptr,
       "Line 1: a variation that does not begin with \";\"."},
      {"a start in a refused game's comment", "(;SZ[9]KM[x]C[(;B[cc])];W[dd])", nullptr,
       "Line 1, KM: the komi is not a number from -16384 to 16383.5."},
  };
  EngineSgf f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.record == nullptr) {
      EXPECT_FALSE(f.Load(c.text));
      EXPECT_EQ(f.Alert(), std::string("t.sgf has a bad format.\n") + c.written);
      continue;
    }
    if (!f.Load(c.text)) {
      ADD_FAILURE() << "refused: " << f.Alert();
      continue;
    }
    EXPECT_TRUE(f.prompts.messages.empty()) << f.Alert();
    EXPECT_EQ(f.Record(), c.record);
    const std::string first = f.Store();
    EXPECT_NE(first.find(c.written), std::string::npos) << first;
    ASSERT_TRUE(f.Load(first)) << f.Alert();
    EXPECT_EQ(f.Record(), c.record);
    EXPECT_EQ(f.Store(), first);
  }
}

TEST(SgfRecords, RefusalsThatRemainSayWhereAndWhy) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"(;SZ[9];B[cc];\nB[dd])", "Line 2, B: two moves of one colour in a row."},
      {"(;SZ[9]B[cc];B[dd])", "Line 1, B: two moves of one colour in a row."},
      {"(;SZ[9];B[cc];W[cc])", "Line 1, W: the point cc is occupied."},
      {"(;SZ[9]AB[dd];B[ee];\nW[dd])", "Line 2, W: the point dd is occupied."},
      {"(;SZ[9];B[cc];\nAB[dd];W[ee])", "Line 2, AB: set-up stones after the first move."},
  };
  EngineSgf f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(f.Load(c.text));
    EXPECT_EQ(f.Alert(), std::string("t.sgf has a bad format.\n") + c.why);
  }
  // A pass between two moves of one colour is no refusal.
  ASSERT_TRUE(f.Load("(;SZ[9];B[cc];W[];B[dd])")) << f.Alert();
}

}  // namespace
