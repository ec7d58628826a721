// The game controller inside the desktop's run loop: the engine's event
// callback pumps the real messages, so the move list's clock timer reaches
// the controller during a search.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <chrono>

#include "app/core/GameController.h"
#include "app/ui/desktop_hooks.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "platform/wx/cursor.h"

namespace {

using Clock = std::chrono::steady_clock;

// Just enough engine for one computer move: a search that calls the
// event callback until it is asked to stop or a time limit passes.
class SearchingEngine : public EngineSeam {
 public:
  int32_t command(uint32_t n, intptr_t a, intptr_t b) override {
    switch (n) {
      case ENGINE_CMD_INIT: return 1;
      case ENGINE_CMD_SET_EVENT_CALLBACK: event = reinterpret_cast<engine_event_fn>(a); return 1;
      case ENGINE_CMD_GET_STATUS: return thinking ? STATUS_THINKING : STATUS_GAME;
      case ENGINE_CMD_GET_PHASE: return PHASE_PLAYING;
      case ENGINE_CMD_GET_MOVE_NUMBER: return 1;
      case ENGINE_CMD_GENERATE_MOVE: {
        thinking = true;
        wait_cursor_in_search = platform::IsWaitCursorShown();
        const auto end = Clock::now() + std::chrono::seconds(3);
        while (!stop_request && Clock::now() < end) {
          event();
          ++pumps;
        }
        stopped_by_request = stop_request == 1;
        mode = stop_mode;
        thinking = false;
        *reinterpret_cast<engine_move_record*>(a) = {0, make_stone_value(static_cast<int32_t>(b)), NO_POINT_WORD,
                                                     make_interface_point(1, 1)};
        return 1;
      }
      default: return 0;
    }
  }
  engine_event_fn event = nullptr;
  bool thinking = false, stopped_by_request = false, wait_cursor_in_search = false;
  int pumps = 0;
  int32_t mode = -1;
};

TEST(ControllerInTheRunLoop, ATimeOutDuringTheSearchArrivesThroughThePump) {
  platform::App& app = *platform::App::Get();
  platform::ScopedHostHooks hooks(DesktopHostHooks(app));
  platform::ScriptedPrompts prompts;
  SearchingEngine engine;
  CGameController game(engine);
  game.Settings().m_nPlayerType[0] = 1;  // black, the computer, to move
  game.Settings().m_nGameFlags &= ~GF_STOPPED;
  game.Settings().m_mainTime[0] = 0;
  game.Settings().m_countDownTime[0] = 1;  // one second a move
  game.Clock().m_timeMoveStart = platform::HostWallSeconds() - 5;
  // The move list pane's one-second timer, a little faster here.
  wxTimer tick;
  int ticks = 0;
  tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ++ticks;
    game.OnClockTimer(IDT_GAME_CLOCK);
  });
  tick.Start(50);
  EXPECT_TRUE(game.ComputerMove());
  tick.Stop();
  EXPECT_TRUE(engine.stopped_by_request);
  EXPECT_EQ(engine.mode, 2);
  EXPECT_GT(engine.pumps, 0);
  EXPECT_GE(ticks, 1);
  EXPECT_TRUE(engine.wait_cursor_in_search);
  EXPECT_FALSE(platform::IsWaitCursorShown());
  EXPECT_TRUE(game.Settings().m_nGameFlags & GF_STOPPED);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Black Player lost by time out.");
  EXPECT_TRUE(game.Moves().empty());  // the move found after the time-out is dropped
  stop_request = 0;
}

}  // namespace
