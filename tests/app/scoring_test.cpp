// Score marks from the engine's ownership boards, the user's corrections and
// the count.
#include <gtest/gtest.h>

#include "tests/app/controller_fixture.h"

namespace {

// Ends a short 9x9 game with two passes, then sets score marks by hand or from the engine's
// ownership boards and checks the count. Marks are indexed row by row, (y - 1) * 9 + (x - 1),
// while the engine's boards use y * 10 + x. GF_GAME_OVER closes the path: a count sets it, and
// further counting or scoring is refused until it is cleared. StartScoring either counts at once
// or, when the user says yes, waits in GF_MARKING for EndMarking.
class ScoringTest : public ControllerTest {
 protected:
  // A game ended by two passes on 9x9.
  void EndGame(int32_t black_type = 0, int32_t white_type = 1) {
    StartGame(black_type, white_type);
    // One stone each and then one pass each, so black is to move when the game ends.
    PlayMoves(2);
    game->Pass();
    game->Pass();
    ASSERT_EQ(engine.phase, PHASE_ENDED);
    prompts.messages.clear();
  }
  // Sets the first `count` marks after `from` to `mark`.
  void Marks(int from, int count, uint8_t mark) {
    for (int i = from; i < from + count; ++i) game->SetScoreMark(i, mark);
  }
};

// Komi 5.5; black 40 points of territory and 3 dead white stones, white 35
// and none; two stones captured by each side during play.
TEST_F(ScoringTest, TheExampleCount) {
  EndGame();
  game->SetScoreMarks({});
  Marks(0, 40, MARK_BLACK_TERRITORY);
  Marks(40, 3, MARK_DEAD_WHITE);
  Marks(43, 35, MARK_WHITE_TERRITORY);
  Marks(78, 3, MARK_BLACK_ALIVE);
  // A dead stone gives its point to the other side and costs its owner one; a stone captured in
  // play costs its owner one. Black has 40 + 3 - 2 = 41, white 35 - 3 - 2 + 5.5 = 35.5. The marks
  // cover all 81 points: 40 + 3 + 35 + 3.
  engine.prisoners[0] = engine.prisoners[1] = 2;
  ASSERT_TRUE(game->CountScore());
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "Black player has 41.0 points, White player has 35.5 points; \r\n"
                         "Black player wins by 5.5 points."});
  EXPECT_FLOAT_EQ(game->Result(), 5.5f);
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_GAME_OVER);
  // A second count is refused silently.
  EXPECT_FALSE(game->CountScore());
  EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(ScoringTest, WhiteWinsAndADraw) {
  EndGame();
  game->SetScoreMarks({});
  Marks(0, 10, MARK_BLACK_TERRITORY);
  Marks(10, 8, MARK_WHITE_TERRITORY);
  Marks(18, 1, MARK_DEAD_BLACK);
  ASSERT_TRUE(game->CountScore());  // B = 10 - 1 = 9, W = 8 + 1 = 9, + 5.5
  EXPECT_EQ(Texts().back(),
            "Black player has 9.0 points, White player has 14.5 points; \r\nWhite player wins by 5.5 points.");
  // The result is black's score less white's, 9 - 14.5, so a white win is negative.
  EXPECT_FLOAT_EQ(game->Result(), -5.5f);
  // Without this the second count would be refused, and the draw at komi 0 never reached.
  game->Settings().m_nGameFlags &= ~GF_GAME_OVER;
  game->Settings().m_fKomi = 0;
  ASSERT_TRUE(game->CountScore());
  EXPECT_EQ(Texts().back(), "Game was drawn. Black player has 9.0 points, White player has 9.0 points.");
}

TEST_F(ScoringTest, NoCountOutsideTheEndedPhase) {
  StartGame(0, 1);
  PlayMoves(1);
  EXPECT_FALSE(game->CountScore());
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ScoringTest, MarksCycle) {
  EndGame();
  const uint32_t p = make_interface_point(4, 2);
  // Point (4,2) is index 9 + 3 = 12.
  const size_t i = (2 - 1) * 9 + (4 - 1);
  struct Case {
    uint8_t start;
    // The marks expected after each call in turn. An empty point goes round three states, while a
    // stone only switches between alive and dead and keeps its colour.
    std::vector<uint8_t> steps;
  } cases[] = {
      {MARK_NEUTRAL, {MARK_BLACK_TERRITORY, MARK_WHITE_TERRITORY, MARK_NEUTRAL}},
      {MARK_BLACK_ALIVE, {MARK_DEAD_BLACK, MARK_BLACK_ALIVE}},
      {MARK_WHITE_ALIVE, {MARK_DEAD_WHITE, MARK_WHITE_ALIVE}},
  };
  for (const Case& c : cases) {
    game->SetScoreMark(i, c.start);
    for (uint8_t next : c.steps) {
      EXPECT_TRUE(game->CycleScoreMark(p));
      EXPECT_EQ(game->Marks()[i], next);
    }
  }
  EXPECT_TRUE(game->CycleScoreMark(make_interface_point(10, 1)));  // off the board: nothing
}

TEST_F(ScoringTest, MarksArePresetFromTheOwnershipBoards) {
  EndGame();  // black stone at (1,1), white at (2,1)
  auto at = [](int x, int y) { return y * 10 + x; };
  // The same board value reads differently by what stands on the point: on a black stone it means
  // dead, on an empty point black territory.
  engine.dwab[at(1, 1)] = 100;  // the black stone is white's: dead
  engine.dwab[at(5, 5)] = 100;  // black territory
  engine.dbab[at(6, 5)] = 100;  // white territory
  game->InitScoreMarks();
  auto mark = [&](int x, int y) { return game->Marks()[(y - 1) * 9 + (x - 1)]; };
  EXPECT_EQ(mark(1, 1), MARK_DEAD_BLACK);
  EXPECT_EQ(mark(2, 1), MARK_WHITE_ALIVE);
  EXPECT_EQ(mark(5, 5), MARK_BLACK_TERRITORY);
  EXPECT_EQ(mark(6, 5), MARK_WHITE_TERRITORY);
  EXPECT_EQ(mark(9, 9), MARK_NEUTRAL);
  engine.dbab[at(2, 1)] = 100;
  // Marks are worked out afresh on each call, so the white stone found alive above is now dead.
  game->InitScoreMarks();
  EXPECT_EQ(mark(2, 1), MARK_DEAD_WHITE);
}

TEST_F(ScoringTest, AcceptingTheCountAtOnce) {
  EndGame();
  engine.swapped = true;  // black to move, and the engine's black is white
  ASSERT_TRUE(game->StartScoring());
  EXPECT_EQ(engine.evaluations, 1);
  EXPECT_EQ(engine.play_level, 100);
  EXPECT_EQ(engine.swaps, 1);
  // No answer is queued, so the question is followed directly by the count's result: two messages.
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[0].text, "Do you want to mark the score yourself?");
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_GAME_OVER);
  EXPECT_FALSE(game->StartScoring());
}

// The engine's black must be the side to move when it evaluates.
TEST_F(ScoringTest, TheEngineIsTurnedToTheSideToMove) {
  struct Case {
    int extra_passes;  // 0: black to move, 1: white
    int32_t swapped;
    // A swap is due just when the side to move and the engine's orientation disagree: white to
    // move with swapped 0 needs one, white to move with swapped 1 needs none.
    int swaps;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
  for (const Case& c : cases) {
    // Each case needs a new ended game, since scoring the last one left it over.
    EndGame();
    for (int i = 0; i < c.extra_passes; ++i) game->Pass();
    // The engine is shared by the cases, so its count of swaps starts again from zero.
    engine.swaps = 0;
    engine.swapped = c.swapped != 0;
    game->StartScoring();
    EXPECT_EQ(engine.swaps, c.swaps) << c.extra_passes << " " << c.swapped;
  }
}

TEST_F(ScoringTest, MarkingUntilEndMarking) {
  EndGame();
  // Queued before StartScoring, which asks its question during the call.
  prompts.QueueAnswer(platform::Answer::Yes);
  ASSERT_TRUE(game->StartScoring());
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_MARKING);
  EXPECT_EQ(Texts().back(),
            "Please select 'End Marking Score' option from the 'Game' menu when you finish the marking.");
  // Scoring cannot be started again while marking is under way.
  EXPECT_FALSE(game->StartScoring());
  ASSERT_TRUE(game->EndMarking());
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_MARKING);
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_GAME_OVER);
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_RUNNING);  // a human played
}

TEST_F(ScoringTest, ATimedGameStopsForGoodAndTwoComputersStopTheClock) {
  EndGame();
  // A countdown for one side is enough to make the game a timed one.
  game->Settings().m_countDownTime[0] = 30;
  game->StartScoring();
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_STOPPED);
  EndGame(1, 1);
  game->StartScoring();
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_STOPPED);
}

TEST_F(ScoringTest, AMoveAfterTheCountReopensTheGame) {
  EndGame(0, 0);
  game->StartScoring();
  ASSERT_TRUE(game->Settings().m_nGameFlags & GF_GAME_OVER);
  // The last pass is taken back before the new move is played; the flag is checked after both.
  game->TakeBackOne();
  PlayMoves(1);
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_GAME_OVER);
}

}  // namespace
