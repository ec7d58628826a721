// A game controller over the scripted engine, with a host that records what
// the windows were asked to do, scripted message boxes and a wall clock the
// test moves by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/GameController.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "tests/app/fake_engine.h"

// Lets a test drive a game controller and then read back what it did. The controller calls the
// host, which counts or stores the requests and answers queries from fields the test sets. The
// fixture joins controller, engine, host and move clock; StartGame sets up a running game and
// PlayMoves carries it on. Both end by clearing the engine's call log, so a test sees only the
// calls it causes afterwards.
class RecordingHost : public GameControllerHost {
 public:
  void SetModified(bool on) override { modified = on; }
  void MoveListAddMove(const engine_move_record&, const MoveListEntry&) override { ++lines_added; }
  void MoveListAddResign(int32_t, const MoveListEntry&) override { ++resign_lines; }
  void MoveListReset() override { ++list_resets; }
  // Sets and kills share one list so that their order can be checked: SetTimer(2, 500) then
  // KillTimer(2) leaves "set 2 500", "kill 2".
  void SetTimer(uint32_t id, uint32_t ms) override { timer_events.push_back("set " + std::to_string(id) + " " + std::to_string(ms)); }
  void KillTimer(uint32_t id) override { timer_events.push_back("kill " + std::to_string(id)); }
  // The second record is not kept; shown[i] and show_modes[i] belong to the same call.
  void ShowMove(const engine_move_record& move, const engine_move_record*, int mode) override {
    shown.push_back(move);
    show_modes.push_back(mode);
  }
  void RefreshAfterTakeBack(const engine_move_record& move) override { taken_back.push_back(move); }
  void SyncShownBoard() override { ++board_syncs; }
  void EnterSetupMode() override { ++setup_entered; }
  void LeaveSetupMode() override { ++setup_left; }
  void ReloadToolbarImages(uint32_t id) override { toolbar_reloads.push_back(id); }
  void RunDeferredCommand(int32_t command) override { deferred.push_back(command); }
  bool IsHintActive() const override { return hint; }
  int32_t LocalSide() const override { return local_side; }

  bool modified = false, hint = false;
  int32_t local_side = 0;
  int lines_added = 0, resign_lines = 0, list_resets = 0, setup_entered = 0, setup_left = 0, board_syncs = 0;
  std::vector<std::string> timer_events;
  std::vector<engine_move_record> shown, taken_back;
  std::vector<int> show_modes;
  std::vector<uint32_t> toolbar_reloads;
  std::vector<int32_t> deferred;
};

class ControllerTest : public ::testing::Test {
 protected:
  // The hooks read now and ms through this, so a test moves time by assigning those fields.
  ControllerTest()
      : hooks_(platform::HostHooks{{}, {}, {}, {}, {}, [this] { return now; }, [this] { return ms; }}) {
    game = std::make_unique<CGameController>(engine, &host);
    clock.Attach(game.get());
    game->SetMoveClock(&clock);
    clock.m_timeMoveStart = now;
    engine.calls.clear();
  }

  // A started game (as the New Game dialog leaves it) on a board size index.
  void StartGame(int32_t black_type = 0, int32_t white_type = 1, int32_t size = 0) {
    game->Settings().m_nPlayerType[0] = black_type;
    game->Settings().m_nPlayerType[1] = white_type;
    engine.command(ENGINE_CMD_SET_BOARD_SIZE, size, 0);
    game->NewGame(1);
    // Cleared after NewGame, so the game runs whatever NewGame left in these flags.
    game->Settings().m_nGameFlags &= ~(GF_STOPPED | GF_MARKING | GF_GAME_OVER);
    engine.calls.clear();
    prompts.messages.clear();
  }
  // Plays n moves through the controller, each taking `seconds`.
  void PlayMoves(int n, int64_t seconds = 0) {
    for (int i = 0; i < n; ++i) {
      // Time moves before the move is played: PlayMoves(3, 4) adds 12 seconds in all.
      now += seconds;
      engine_move_record r{0, make_stone_value(game->GetSideToMove()), NO_POINT_WORD, engine.FirstEmpty()};
      // A failure here returns from PlayMoves only: the test goes on, with the call log not
      // cleared.
      ASSERT_TRUE(game->PlayPointMove(&r));
    }
    engine.calls.clear();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : prompts.messages) out.push_back(m.text);
    return out;
  }

  int64_t now = 1000000;
  uint32_t ms = 0;
  platform::ScopedHostHooks hooks_;
  platform::ScriptedPrompts prompts;
  FakeEngine engine;
  RecordingHost host;
  CMoveClock clock;
  // Declared last so that it is destroyed first, while the engine, host and clock it was given
  // still exist.
  std::unique_ptr<CGameController> game;
};
