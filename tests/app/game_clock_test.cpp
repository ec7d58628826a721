// The move clock, time control and the Pause / Play command.
#include <gtest/gtest.h>

#include "platform/core/command.h"
#include "res/resource.h"
#include "tests/app/controller_fixture.h"

namespace {

// A timed side: main time M, count-down C, used U, at move count n.
struct Timed {
  int32_t main, count_down;
  int64_t used;
  int32_t moves;
};

class TimeControlTest : public ControllerTest {
 protected:
  // Black to move with the given times; the engine's record holds `moves`.
  void Set(const Timed& t) {
    StartGame(0, 1);
    engine.PlayRecordMoves(t.moves + (t.moves % 2));  // black to move
    if (t.moves % 2) engine.position = t.moves, engine.record.resize(t.moves), engine.first_colour = 1;
    game->Settings().m_mainTime[0] = t.main;
    game->Settings().m_countDownTime[0] = t.count_down;
    game->SetUsedTime(1, t.used);
    clock.m_timeMoveStart = now;
    clock.Measure();
    engine.stop_request = 0;
    engine.stop_mode = -1;
    prompts.messages.clear();
  }
};

TEST_F(TimeControlTest, MoveBudgets) {
  struct Case {
    Timed t;
    int32_t budget;
  } cases[] = {
      {{600, 30, 10, 20}, 4},      // (600 + 30 - 10) / (150 - 10)
      {{600, 30, 0, 0}, 4},        // 630 / 150
      {{600, 30, 100, 298}, 530},  // 530 / (150 - 149)
      {{600, 30, 100, 300}, 530},  // from move 300: all of it
      {{600, 30, 600, 50}, 30},    // count-down period: C
  };
  for (const Case& c : cases) {
    Set(c.t);
    EXPECT_EQ(game->GetMoveBudget(1), c.budget) << c.t.main << " " << c.t.used << " " << c.t.moves;
  }
}

TEST_F(TimeControlTest, TimeOuts) {
  struct Case {
    Timed t;
    int64_t elapsed;
    bool out;
  } cases[] = {
      {{600, 30, 590, 20}, 39, false},  // began in main time: M + C - U - e = 1
      {{600, 30, 590, 20}, 40, true},   // ... = 0
      {{600, 30, 600, 20}, 29, false},  // began in the count-down: C - e = 1
      {{600, 30, 650, 20}, 30, true},
      {{600, 30, 100, 20}, 400, false}, // still in main time: no check
      {{600, 0, 590, 20}, 4000, false}, // main time alone is never enforced
  };
  for (const Case& c : cases) {
    Set(c.t);
    now += c.elapsed;
    clock.Measure();
    EXPECT_EQ(game->CheckTimeOut(c.elapsed), c.out) << c.t.used << " " << c.elapsed;
    EXPECT_EQ((game->Settings().m_nGameFlags & GF_STOPPED) != 0, c.out);
    EXPECT_EQ(Texts(), c.out ? std::vector<std::string>{"Black Player lost by time out."} : std::vector<std::string>{});
    game->Settings().m_nGameFlags &= ~GF_STOPPED;
  }
}

TEST_F(TimeControlTest, TimePressure) {
  struct Case {
    Timed t;
    int64_t elapsed;
    int32_t mode;  // -1: no stop asked for
  } cases[] = {
      {{600, 30, 10, 20}, 0, 0},        // budget 4 < 0 + 10 at the first tick
      {{6000, 30, 0, 0}, 29, -1},       // budget 40 >= 39
      {{6000, 30, 0, 0}, 31, 0},        // 40 < 41
      {{600, 30, 600, 20}, 26, -1},     // count-down: 4 left
      {{600, 30, 600, 20}, 27, 1},      // 3 left
      {{600, 30, 580, 20}, 47, 1},      // began in main time: 600 + 30 - 47 - 580 = 3
      {{600, 30, 580, 20}, 46, -1},
  };
  for (const Case& c : cases) {
    Set(c.t);
    now += c.elapsed;
    clock.Measure();
    EXPECT_EQ(game->CheckTimePressure(1, c.elapsed), c.mode != -1) << c.t.used << " " << c.elapsed;
    EXPECT_EQ(engine.stop_mode, c.mode);
    EXPECT_EQ(engine.stop_request, c.mode == -1 ? 0 : 1);
  }
}

TEST_F(TimeControlTest, AMainTimeAloneIsNeverEnforced) {
  Set({60, 0, 0, 10});
  now += 3600;
  game->OnClockTimer(IDT_GAME_CLOCK);
  EXPECT_EQ(engine.stop_request, 0);
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_STOPPED);
  EXPECT_FALSE(game->IsTimerRunning(IDT_COUNTDOWN));
}

TEST_F(TimeControlTest, TheTickStartsTheCountDownTimerAndStopsAtATimeOut) {
  Set({600, 30, 590, 20});
  game->StartClock();
  now += 20;  // into the count-down period
  game->OnClockTimer(IDT_GAME_CLOCK);
  EXPECT_TRUE(game->IsTimerRunning(IDT_COUNTDOWN));
  EXPECT_EQ(host.timer_events.back(), "set 2 500");
  // The one-second tick is ignored while the count-down timer runs.
  now += 100;
  game->OnClockTimer(IDT_GAME_CLOCK);
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_STOPPED);
  game->OnClockTimer(IDT_COUNTDOWN);
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_STOPPED);
  EXPECT_FALSE(game->IsTimerRunning(IDT_COUNTDOWN));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Black Player lost by time out."});
  // Once stopped the tick does nothing: the message is shown once.
  game->OnClockTimer(IDT_GAME_CLOCK);
  EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(TimeControlTest, TheTickWaitsForARunningClockAndAGameInPlay) {
  for (int variant = 0; variant < 3; ++variant) {
    Set({600, 30, 650, 20});
    if (variant == 0) game->Settings().m_nClockState = CLOCK_STOPPED;
    if (variant == 1) game->Settings().m_nGameFlags |= GF_RESIGNED;
    if (variant == 2) engine.phase = PHASE_ENDED;
    now += 100;
    game->OnClockTimer(IDT_GAME_CLOCK);
    EXPECT_TRUE(prompts.messages.empty()) << variant;
  }
}

// The move list asks these two: a clock that does not run keeps the move's
// start at now; a stopped game (a time-out) runs on screen but measures no time.
TEST_F(ControllerTest, TheClockRunsInAGameInPlayAndMeasuresUnlessStopped) {
  struct Case {
    const char* name;
    int32_t clock_state, phase, flags;
    bool runs, measures;
  } cases[] = {
      {"in play", CLOCK_RUNNING, PHASE_PLAYING, 0, true, true},
      {"paused", CLOCK_STOPPED, PHASE_PLAYING, 0, false, false},
      {"ended", CLOCK_RUNNING, PHASE_ENDED, 0, false, false},
      {"set-up", CLOCK_RUNNING, PHASE_SETUP, 0, false, false},
      {"resigned", CLOCK_RUNNING, PHASE_PLAYING, GF_RESIGNED, false, false},
      {"timed out", CLOCK_RUNNING, PHASE_PLAYING, GF_STOPPED, true, false},
  };
  StartGame(0, 0);
  for (const Case& c : cases) {
    game->Settings().m_nClockState = c.clock_state;
    engine.phase = c.phase;
    game->Settings().m_nGameFlags = (game->Settings().m_nGameFlags & ~(GF_RESIGNED | GF_STOPPED)) | c.flags;
    EXPECT_EQ(game->IsClockRunning(), c.runs) << c.name;
    EXPECT_EQ(game->IsMoveTimeMeasured(), c.measures) << c.name;
  }
}

TEST_F(ControllerTest, PausingDuringTheHumansMoveDoesNotCountThePause) {
  StartGame(0, 1);
  now += 5;
  ASSERT_TRUE(clock.Pause());
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_STOPPED);
  now += 60;
  ASSERT_TRUE(clock.Resume());
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_RUNNING);
  now += 2;
  engine_move_record r{0, 0x10001, NO_POINT_WORD, make_interface_point(1, 1)};
  ASSERT_TRUE(game->PlayPointMove(&r));
  EXPECT_EQ(game->Moves()[0].time, 7);
}

TEST_F(ControllerTest, StopAndStartClockDriveThePaneTimers) {
  game->StartClock();
  game->StartClock();
  EXPECT_EQ(host.timer_events, std::vector<std::string>{"set 1 1000"});
  game->StopClock();
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_STOPPED);
  EXPECT_FALSE(game->IsTimerRunning(IDT_GAME_CLOCK));
  EXPECT_EQ(host.timer_events, (std::vector<std::string>{"set 1 1000", "kill 1", "kill 2"}));
}

// ---- Pause / Play sent as a command ----------------------------------------------

class PauseCommandTest : public ControllerTest {
 protected:
  PauseCommandTest() {
    game->RegisterCommands(doc);
    router.SetTarget(platform::CommandRouter::kDocument, &doc);
  }
  platform::CommandUI Update(platform::CommandUI::Source source) {
    platform::CommandUI ui(CMD_GAME_PAUSE, source);
    router.Update(ui);
    return ui;
  }
  platform::CommandTarget doc;
  platform::CommandRouter router;
};

TEST_F(PauseCommandTest, PausesAndResumesWithTheLabelAndTheToolbarPictures) {
  StartGame(0, 0);
  PlayMoves(1);
  now += 10;
  EXPECT_EQ(*Update(platform::CommandUI::Source::Menu).text(), "Pa&use");
  EXPECT_TRUE(router.Execute(CMD_GAME_PAUSE, platform::CommandUI::Source::Menu));
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_STOPPED);
  EXPECT_EQ(clock.m_bNoShift, 0);  // a human to move
  // A menu update relabels but reloads no pictures.
  platform::CommandUI ui = Update(platform::CommandUI::Source::Menu);
  EXPECT_EQ(*ui.text(), "P&lay");
  EXPECT_TRUE(ui.enabled());
  EXPECT_TRUE(host.toolbar_reloads.empty());
  Update(platform::CommandUI::Source::Toolbar);
  Update(platform::CommandUI::Source::Toolbar);
  EXPECT_EQ(host.toolbar_reloads, std::vector<uint32_t>{IDR_PLAYBAR});
  now += 60;
  EXPECT_TRUE(router.Execute(CMD_GAME_PAUSE));
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_RUNNING);
  Update(platform::CommandUI::Source::Toolbar);
  EXPECT_EQ(host.toolbar_reloads, (std::vector<uint32_t>{IDR_PLAYBAR, IDR_PAUSEBAR}));
  EXPECT_EQ(clock.m_timeMoveStart, now - 10);  // the paused minute does not count
}

TEST_F(PauseCommandTest, DisabledWithoutMovesAfterAStopAResignationTheEndAndDuringAHint) {
  StartGame(0, 0);
  EXPECT_FALSE(Update(platform::CommandUI::Source::Code).enabled());  // no moves yet
  PlayMoves(2);
  EXPECT_TRUE(Update(platform::CommandUI::Source::Code).enabled());
  for (int variant = 0; variant < 4; ++variant) {
    game->Settings().m_nGameFlags &= ~(GF_STOPPED | GF_RESIGNED);
    engine.phase = PHASE_PLAYING;
    host.hint = false;
    if (variant == 0) game->Settings().m_nGameFlags |= GF_STOPPED;
    if (variant == 1) game->Settings().m_nGameFlags |= GF_RESIGNED;
    if (variant == 2) engine.phase = PHASE_ENDED;
    if (variant == 3) host.hint = true;
    EXPECT_FALSE(Update(platform::CommandUI::Source::Code).enabled()) << variant;
    EXPECT_FALSE(router.Execute(CMD_GAME_PAUSE)) << variant;
    EXPECT_EQ(game->Settings().m_nClockState, CLOCK_RUNNING);
  }
}

// A clock stopped by the 399-move limit is a stopped clock like a pause;
// only the command, which no menu or button carries, would restart it.
TEST_F(PauseCommandTest, The399MoveStopShowsPlay) {
  StartGame(1, 1);
  engine.PlayRecordMoves(398);
  game->ComputerMove();
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_STOPPED);
  EXPECT_EQ(*Update(platform::CommandUI::Source::Menu).text(), "P&lay");
}

}  // namespace
