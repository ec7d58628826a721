// The controller's start, its moves, the computer's move with commands
// deferred out of the search, and resignations.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/command.h"
#include "res/resource.h"
#include "tests/app/controller_fixture.h"

namespace {

// Runs the game controller against a fake engine, a recording host and a clock that the test moves
// by hand, so that moves, times, messages and engine calls can be checked exactly. A typical test
// starts a game, plays moves through the controller, changes one answer or flag, and then reads
// the move list, the host's records and the engine's call log. The computer's move is tested from
// inside: a hook in the fake search sends commands or stops the game, and the test checks what
// becomes of the generated move. Player and time settings are indexed by side minus one.
// Constructing a controller already talks to the engine, which this first test pins down.
TEST_F(ControllerTest, ConstructionStartsTheEngineStoppedWithAlternateSetupToolBlackNext) {
  FakeEngine fresh;
  CGameController g(fresh);
  EXPECT_EQ(g.Settings().m_nGameFlags, 0xB00);
  EXPECT_EQ(g.Settings().m_nClockState, CLOCK_RUNNING);
  EXPECT_EQ(g.Settings().m_strBlackName, "Human1");
  EXPECT_EQ(g.Settings().m_strWhiteName, "Human2");
  EXPECT_FLOAT_EQ(g.Settings().m_fKomi, 5.5f);
  EXPECT_EQ(g.Settings().m_nPlayerType[0], 0);
  EXPECT_EQ(g.Settings().m_nPlayerType[1], 1);
  EXPECT_EQ(g.MinStrength(), 5);
  EXPECT_EQ(g.MaxStrength(), 100);
  std::vector<uint32_t> order;
  for (const auto& c : fresh.calls) order.push_back(c.n);
  const std::vector<uint32_t> start = {ENGINE_CMD_INIT,           ENGINE_CMD_SET_GAME_MODE,
                                       ENGINE_CMD_SET_EVENT_CALLBACK, ENGINE_CMD_SET_CLOCK_CALLBACK,
                                       ENGINE_CMD_SET_TEXT_CALLBACK,  ENGINE_CMD_GET_LEVEL_RANGE,
                                       ENGINE_CMD_SET_BOARD_SIZE,     ENGINE_CMD_SET_PLAY_LEVEL};
  // The guard has to come first, because the range below would run past the end of a shorter log.
  // Only the opening run is compared, so further start-up calls are allowed after it.
  ASSERT_GE(order.size(), start.size());
  EXPECT_EQ(std::vector<uint32_t>(order.begin(), order.begin() + start.size()), start);
  // Index 2 is the event callback's registration in the order just checked.
  EXPECT_EQ(fresh.calls[2].b, 200);  // event interval
  // 88 is the strength that LevelToStrength gives for level 4.
  EXPECT_EQ(fresh.play_level, 88);
  EXPECT_TRUE(g.Backdrop().IsLoaded());
}

TEST_F(ControllerTest, AnEngineThatDoesNotStartAbortsTheConstruction) {
  FakeEngine broken;
  broken.init_answer = 0;
  EXPECT_THROW(CGameController g(broken), EngineStartError);
}

// The engine starts behind the notice: shown before INIT, closed right
// after it and before the callbacks are registered, closed also when the
// start fails.
TEST(ControllerStart, TheEngineStartsBehindTheInitializingNotice) {
  for (const int32_t answer : {1, 0}) {
    FakeEngine engine;
    engine.init_answer = answer;
    std::vector<std::string> events;
    platform::HostHooks hooks;
    // The number in each event is the count of engine calls made so far. Zero at the show and one
    // at the close place INIT, and nothing else, between the two.
    hooks.show_engine_notice = [&] { events.push_back("show after " + std::to_string(engine.calls.size())); };
    hooks.close_engine_notice = [&] { events.push_back("close after " + std::to_string(engine.calls.size())); };
    // Declared after the engine and the event list, so it goes away before the objects its hooks
    // refer to.
    platform::ScopedHostHooks installed(std::move(hooks));
    if (answer == 1) {
      CGameController g(engine);
    } else {
      EXPECT_THROW(CGameController g(engine), EngineStartError);
    }
    ASSERT_GE(engine.calls.size(), 1u);
    EXPECT_EQ(engine.calls[0].n, ENGINE_CMD_INIT);
    EXPECT_EQ(events, (std::vector<std::string>{"show after 0", "close after 1"})) << "INIT answered " << answer;
  }
}

TEST_F(ControllerTest, TheDestructorShutsTheEngineDown) {
  FakeEngine fresh;
  { CGameController g(fresh); }
  EXPECT_EQ(fresh.status, STATUS_OFF);
}

TEST(LevelStrength, LevelsAndStrengths) {
  // Levels outside 1 to 5 give full strength, not the nearest level's.
  const int32_t strength[][2] = {{1, 5}, {2, 28}, {3, 64}, {4, 88}, {5, 100}, {0, 100}, {6, 100}, {-1, 100}};
  for (const auto& [level, s] : strength) EXPECT_EQ(LevelToStrength(level), s) << level;
  // Each strength is the lower bound of its level, and a value in between belongs to the level
  // below it: 63 is still level 2 and 64 is level 3. Strengths over 100 stay at level 5.
  const int32_t level[][2] = {{5, 1}, {27, 1}, {28, 2}, {63, 2}, {64, 3}, {87, 3}, {88, 4}, {99, 4}, {100, 5}, {150, 5}};
  for (const auto& [s, l] : level) EXPECT_EQ(StrengthToLevel(s), l) << s;
}

TEST_F(ControllerTest, PlayerNames) {
  game->SetPlayerName(1, "Ann");
  game->SetPlayerName(2, "Bob");
  struct Case {
    int32_t type, level, count_down;
    // A computer's name is built from its level, held within 1 to 5, so 9 reads as Level 5 and 0
    // as Level 1. With a count-down time the level no longer says how it plays, and the name is
    // plain Computer. The name set for the side shows only while a human plays it.
    const char* black;
  } cases[] = {{0, 3, 0, "Ann"}, {1, 3, 0, "Level 3"}, {1, 9, 0, "Level 5"}, {1, 0, 0, "Level 1"}, {1, 3, 30, "Computer"}};
  for (const Case& c : cases) {
    game->Settings().m_nPlayerType[0] = c.type;
    game->Settings().m_nLevel[0] = c.level;
    game->Settings().m_countDownTime[0] = c.count_down;
    std::string name;
    game->GetPlayerName(1, name);
    EXPECT_EQ(name, c.black);
  }
  std::string white;
  game->Settings().m_nPlayerType[1] = 0;
  game->GetPlayerName(2, white);
  EXPECT_EQ(white, "Bob");
}

TEST_F(ControllerTest, APlayedMoveIsListedWithItsTimeAndClearsGameOver) {
  StartGame(0, 0);
  game->Settings().m_nGameFlags |= GF_GAME_OVER;
  engine.prisoners[0] = 2;
  now += 7;
  engine_move_record r{0, 0x10001, NO_POINT_WORD, make_interface_point(3, 3)};
  ASSERT_TRUE(game->PlayPointMove(&r));
  EXPECT_EQ(engine.StoneAt(3, 3), 0x10001u);
  ASSERT_EQ(game->Moves().size(), 1u);
  EXPECT_EQ(game->Moves()[0].time, 7);
  EXPECT_EQ(game->Moves()[0].total, 7);
  EXPECT_EQ(game->UsedTime(1), 7);
  EXPECT_EQ(game->Prisoners(1), 2);
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_GAME_OVER);
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(host.lines_added, 1);
  // The next move is measured from here, so the start has to move on with each played move.
  EXPECT_EQ(clock.m_timeMoveStart, now);
  // White's second move adds to white's total only.
  now += 3;
  // The second move is white's and takes the 3 seconds just added. The third is black's with 4
  // seconds, which brings black's total to 7 + 4 = 11 and leaves white's at 3.
  PlayMoves(1);
  PlayMoves(1, 4);
  EXPECT_EQ(game->Moves()[2].total, 11);
  EXPECT_EQ(game->UsedTime(2), 3);
}

TEST_F(ControllerTest, AnInvalidMoveIsRefusedWithItsMessage) {
  StartGame(0, 0);
  // The engine's test of the move comes before the play command, so a refusal leaves both the
  // record and the list as they were.
  engine.test_move_answer = ENGINE_ERR_OCCUPIED;
  engine_move_record r{0, 0x10001, NO_POINT_WORD, make_interface_point(1, 1)};
  EXPECT_FALSE(game->PlayPointMove(&r));
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_PLAY_MOVE), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Invalid move."});
  EXPECT_TRUE(game->Moves().empty());
}

TEST_F(ControllerTest, ATooComplexBoardRefusesEveryMoveAndStopsTheClockOnlyAgainstTheComputer) {
  struct Case {
    // The first row sits exactly on all the limits and still passes; each of the others goes one
    // over a single limit.
    ComplexityCounts counts;
    bool refused;
  } cases[] = {
      {{70, 95, 0, 2490}, false}, {{71, 0, 0, 0}, true},  {{0, 96, 0, 0}, true},
      {{0, 0, 1, 0}, true},       {{0, 0, 0, 2491}, true},
  };
  for (const Case& c : cases) {
    for (int32_t white_type : {0, 1}) {
      StartGame(0, 0);
      // White is the side about to move, so this type decides whether the refusal stops the clock.
      // Between two humans it keeps running.
      game->Settings().m_nPlayerType[1] = white_type;
      PlayMoves(1);  // white to move now
      engine.counts = c.counts;
      // The pass of the side to move is refused as any move is.
      EXPECT_EQ(game->Pass(), !c.refused);
      engine.counts = {};
      if (c.refused) {
        EXPECT_EQ(Texts(), std::vector<std::string>{"The board is too complex. "});
        EXPECT_EQ(game->Settings().m_nClockState, white_type == 1 ? CLOCK_STOPPED : CLOCK_RUNNING);
        EXPECT_EQ(engine.CountOf(ENGINE_CMD_PLAY_MOVE), 0);
      }
      game->Settings().m_nClockState = CLOCK_RUNNING;
      prompts.messages.clear();
    }
  }
}

TEST_F(ControllerTest, APlayedMoveKeepsTheTimesAndCommentsOfAShorterList) {
  StartGame(0, 0);
  // A loaded record of three moves whose list holds only the first entry.
  engine.PlayRecordMoves(3);
  // The engine's record and the move list may differ in length. The new entry is added behind the
  // one that exists, and no empty entries are put in for moves 2 and 3.
  game->AppendMoveEntry(MoveListEntry{5, 5, 0, "opening"});
  PlayMoves(1);
  ASSERT_EQ(game->Moves().size(), 2u);
  EXPECT_EQ(game->Moves()[0].comment, "opening");
  EXPECT_EQ(game->Moves()[0].time, 5);
}

TEST_F(ControllerTest, AMoveAfterATakeBackCutsTheListToTheMovesBeforeIt) {
  StartGame(0, 0);
  PlayMoves(4, 1);
  ASSERT_TRUE(game->TakeBackOne());
  ASSERT_TRUE(game->TakeBackOne());
  PlayMoves(1, 9);
  // Two of the four moves remain after the take-backs. The new move becomes the third entry, and
  // the old third and fourth are gone.
  ASSERT_EQ(game->Moves().size(), 3u);
  EXPECT_EQ(game->Moves()[2].time, 9);
}

TEST_F(ControllerTest, LastMoveQueries) {
  StartGame(0, 0);
  engine_move_record r{};
  // The result is the move's number, with 0 for none. The second argument skips passes, so after
  // one stone and two passes it gives 1 with the flag and 3 without. The record pointer may be
  // null when only the number is wanted.
  EXPECT_EQ(game->GetLastMove(&r, true), 0);
  PlayMoves(1);
  game->Pass();
  game->Pass();
  EXPECT_EQ(game->GetLastMove(&r, false), 3);
  EXPECT_TRUE(r.flags & MOVE_FLAG_PASS);
  EXPECT_EQ(game->GetLastMove(&r, true), 1);
  EXPECT_EQ(r.point, make_interface_point(1, 1));
  EXPECT_EQ(game->GetLastMove(nullptr, true), 1);
  // Only passes: no move.
  StartGame(0, 0);
  game->Pass();
  EXPECT_EQ(game->GetLastMove(&r, true), 0);
  // A resignation marker is reported, not fetched.
  StartGame(0, 0);
  PlayMoves(2);
  game->Resign();
  r = {};
  // The number stays at the last real move, 2, although the list has a third entry. GetMoveCount,
  // in contrast, does count the marker.
  EXPECT_EQ(game->GetLastMove(&r, false), 2);
  EXPECT_EQ(r.flags, MOVE_FLAG_RESIGN_MARKER);
}

TEST_F(ControllerTest, MoveEntriesByNumber) {
  MoveListEntry e;
  // Entry numbers start at 1, so 0 is refused as well as a number beyond the end. Setting an entry
  // replaces an existing one and does not extend the list.
  EXPECT_FALSE(game->GetMoveEntry(1, e));
  game->AppendMoveEntry({1, 1, 0, "a"});
  EXPECT_TRUE(game->GetMoveEntry(1, e));
  EXPECT_EQ(e.comment, "a");
  EXPECT_FALSE(game->GetMoveEntry(2, e));
  EXPECT_FALSE(game->GetMoveEntry(0, e));
  EXPECT_TRUE(game->SetMoveEntry(1, {2, 2, 0, "b"}));
  EXPECT_FALSE(game->SetMoveEntry(2, {2, 2, 0, "b"}));
  game->GetMoveEntry(1, e);
  EXPECT_EQ(e.comment, "b");
}

TEST_F(ControllerTest, BoardCellsOutsideTheBoardReadAsEmpty) {
  StartGame(0, 0);
  PlayMoves(1);
  game->CopyBoard();
  EXPECT_EQ(game->GetBoardCell(make_interface_point(1, 1)), 0x10001u);
  // Coordinates start at 1. These points miss the board by one on either side, are negative, or
  // are no point at all; the lookup has to reject them before using them as an index.
  for (uint32_t p : {make_interface_point(0, 1), make_interface_point(10, 1), make_interface_point(1, 10),
                     NO_POINT_WORD, make_interface_point(-1, 3)})
    EXPECT_EQ(game->GetBoardCell(p), 0u);
}

// ---- resignation -------------------------------------------------------------

TEST_F(ControllerTest, ResignationAppendsAMarkerWithTheNextMoveNumber) {
  StartGame(0, 0);
  PlayMoves(3, 2);
  now += 5;
  ASSERT_TRUE(game->Resign());
  ASSERT_EQ(game->Moves().size(), 4u);
  // The upper half of kind holds the move number, here 4, and a low part of 1 marks the
  // resignation.
  EXPECT_EQ(game->Moves().back().kind, (4 << 16) | 1);
  EXPECT_EQ(game->Moves().back().time, 5);
  // White is to move after three moves of 2 seconds each, so the total is white's one move plus
  // the wait: 2 + 5 = 7.
  EXPECT_EQ(game->Moves().back().total, 7);
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_TRUE(game->IsResigned());
  EXPECT_EQ(game->GetMoveCount(), 4);
  // The board view numbers the stones up to the resignation's move.
  EXPECT_EQ(game->CurrentMoveNumber(), engine.command(ENGINE_CMD_GET_MOVE_NUMBER, 0, 0) + 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"White player resigns."});
  EXPECT_EQ(host.resign_lines, 1);
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_STOPPED);  // no count-down time
}

TEST_F(ControllerTest, ResignationStopsATimedGameAndKeepsAShorterList) {
  StartGame(0, 0);
  engine.PlayRecordMoves(4);  // a record without list entries
  // The count-down belongs to white while black resigns, so a count-down on either side is enough
  // to stop the game.
  game->Settings().m_countDownTime[1] = 30;
  ASSERT_TRUE(game->Resign());
  EXPECT_EQ(Texts(), std::vector<std::string>{"Black player resigns. "});
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_STOPPED);
  ASSERT_EQ(game->Moves().size(), 1u);
  // The number follows the engine's four moves, not the length of the list, which was empty.
  EXPECT_EQ(game->Moves()[0].MoveNumber(), 5);
}

TEST_F(ControllerTest, ThePeersResignationCarriesItsTimeAndLeavesTheGameRunning) {
  StartGame(0, 0);
  PlayMoves(1, 4);
  game->Settings().m_countDownTime[0] = 30;
  // The time is taken from the call and added to white's earlier total of zero. Unlike Resign,
  // this path leaves GF_STOPPED alone even though black has a count-down time.
  ASSERT_TRUE(game->ApplyPeerResign(9));
  EXPECT_EQ(game->Moves().back(), (MoveListEntry{9, 9, (2 << 16) | 1, {}}));
  EXPECT_EQ(Texts(), std::vector<std::string>{"White player resigns."});
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_STOPPED);
}

TEST_F(ControllerTest, TheReaderMarkerHasNoTimes) {
  StartGame(0, 0);
  PlayMoves(2, 3);
  // The marker can be added without a resignation taking place at this moment, so both times stay
  // zero, but the flag is set all the same.
  game->AppendResignMarker();
  EXPECT_EQ(game->Moves().back(), (MoveListEntry{0, 0, (3 << 16) | 1, {}}));
  EXPECT_TRUE(game->Settings().m_nGameFlags & GF_RESIGNED);
}

TEST_F(ControllerTest, ANewGameAfterAResignationClearsTheFlagWithTheList) {
  StartGame(0, 0);
  PlayMoves(2);
  game->Resign();
  game->NewGame(1);
  // Flag and marker have to go together: a flag left behind would make each ordinary click offer a
  // new game.
  EXPECT_FALSE(game->Settings().m_nGameFlags & GF_RESIGNED);
  EXPECT_TRUE(game->Moves().empty());
  EXPECT_EQ(host.list_resets, 2);
}

TEST_F(ControllerTest, PeerMovesCarryTheMessageTimes) {
  StartGame(0, 0);
  now += 6;
  engine_move_record r{0, 0x10001, NO_POINT_WORD, make_interface_point(2, 2)};
  // The 4 and 40 handed in win over the 6 seconds that passed on the local clock. With the last
  // argument true they are ignored: no time has passed since the first move, so 0 is measured.
  ASSERT_TRUE(game->ApplyPeerMove(r, 4, 40, false));
  EXPECT_EQ(game->Moves()[0].time, 4);
  EXPECT_EQ(game->Moves()[0].total, 40);
  r.point = make_interface_point(3, 2);
  r.stone = 0x10002;
  ASSERT_TRUE(game->ApplyPeerMove(r, 4, 40, true));  // old protocol: measured here, no total
  EXPECT_EQ(game->Moves()[1].time, 0);
  EXPECT_EQ(game->Moves()[1].total, 0);
}

// ---- the computer's move -------------------------------------------------------

TEST_F(ControllerTest, TheComputerMovesUpTo398MovesAndStopsAt399) {
  StartGame(1, 1);
  engine.PlayRecordMoves(397);
  ASSERT_TRUE(game->ComputerMove());
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_PLAY_MOVE), 1);
  EXPECT_EQ(engine.position, 398);
  engine.calls.clear();
  // Success here means that nothing failed, not that a move was made; the limit message and the
  // stopped clock are the only effect.
  ASSERT_TRUE(game->ComputerMove());
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_GENERATE_MOVE), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"No more stones left. Please start a new game."});
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_STOPPED);
}

TEST_F(ControllerTest, AComputerMoveWhileTheEngineThinksDoesNothing) {
  StartGame(0, 1);
  PlayMoves(1);
  engine.status = STATUS_THINKING;
  EXPECT_TRUE(game->ComputerMove());
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_GENERATE_MOVE), 0);
  engine.status = STATUS_GAME;
}

TEST_F(ControllerTest, TheComputerMoveIsShownWithTheClickAndAPassIsAnnounced) {
  StartGame(0, 1);
  PlayMoves(1);
  ASSERT_TRUE(game->ComputerMove());
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.show_modes[0], 2);
  EXPECT_EQ(engine.position, 2);
  // The generated move is replaced by a pass of the same colour, to reach the branch that
  // announces it instead of showing a stone.
  engine.on_generate = [](engine_move_record* r, int32_t c) { *r = {MOVE_FLAG_PASS, make_stone_value(c), 0, 0}; };
  PlayMoves(1);
  ASSERT_TRUE(game->ComputerMove());
  EXPECT_EQ(Texts(), std::vector<std::string>{"Pass"});
  EXPECT_EQ(host.shown.size(), 1u);
  // Between two computers a pass is shown on the board, not announced.
  prompts.messages.clear();
  game->Settings().m_nPlayerType[0] = 1;
  ASSERT_TRUE(game->ComputerMove());
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(host.shown.size(), 2u);
}

TEST_F(ControllerTest, LevelsWithoutTimeControl) {
  StartGame(0, 1);
  game->Settings().m_nLevel[1] = 2;
  PlayMoves(1);
  ASSERT_TRUE(game->ComputerMove());
  // Level 2 stands for strength 28. The engine is told again only when the strength differs from
  // the one it already has.
  EXPECT_EQ(engine.play_level, 28);
  EXPECT_EQ(engine.timed_play, 0);
  // The same level is not set again.
  PlayMoves(1);
  ASSERT_TRUE(game->ComputerMove());
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_SET_PLAY_LEVEL), 0);
}

TEST_F(ControllerTest, ATimedComputerKeepsItsAdjustedStrengthAgainstAHuman) {
  StartGame(0, 1);
  game->Settings().m_countDownTime[1] = 30;
  game->Settings().m_mainTime[1] = 600;
  game->Settings().m_nTimedStrength[1] = 100;
  // The engine may change its own strength during a timed search. What it ends with, 70, is stored
  // for the side and has to be the start of that side's next search.
  engine.level_after_search = 70;
  PlayMoves(1);
  ASSERT_TRUE(game->ComputerMove());
  EXPECT_EQ(engine.timed_play, 1);
  EXPECT_EQ(game->Settings().m_nTimedStrength[1], 70);
  engine.level_after_search = 55;
  PlayMoves(1);
  engine.play_level = 5;  // a hint in between left level 1
  ASSERT_TRUE(game->ComputerMove());
  // The search started from the kept strength, not from the hint's level.
  bool set70 = false;
  // Each level command overwrites the result, so the last one sent has to be the 70.
  for (const auto& c : engine.calls)
    if (c.n == ENGINE_CMD_SET_PLAY_LEVEL) set70 = c.a == 70;
  EXPECT_TRUE(set70);
  EXPECT_EQ(game->Settings().m_nTimedStrength[1], 55);
  // An untimed computer playing a timed one keeps the other's level too.
  game->Settings().m_countDownTime[1] = 0;
  game->Settings().m_countDownTime[0] = 30;
  game->Settings().m_nPlayerType[0] = 1;
  // White is now the untimed computer and black the timed one. The 42 found in the engine is
  // stored as black's strength, so white's own move does not lose it.
  engine.level_after_search = 0;
  engine.play_level = 42;
  PlayMoves(1);
  ASSERT_TRUE(game->ComputerMove());
  EXPECT_EQ(game->Settings().m_nTimedStrength[0], 42);
}

// Every deferred command, sent as a command while the engine's event
// callback pumps messages inside the search, runs afterwards and the
// generated move is dropped. The handlers stand for the document's.
TEST_F(ControllerTest, CommandsSentInsideTheSearchRunAfterItAndTheMoveIsDropped) {
  const std::pair<uint32_t, int32_t> commands[] = {{CMD_FILE_NEW, PENDING_NEW},
                                                   {CMD_FILE_LOAD, PENDING_LOAD},
                                                   {CMD_FILE_SAVE, PENDING_SAVE},
                                                   {CMD_FILE_SAVE_AS, PENDING_SAVE_AS},
                                                   {0xE000, PENDING_CLOSE}};  // the frame's close
  platform::CommandTarget doc;
  std::vector<uint32_t> ran_at_once;
  for (const auto& [id, pending] : commands) {
    // The id and pending value are copied into the handler because it runs long after this pass of
    // the loop. DeferWhileThinking returns true when it has kept the command for later; only on
    // false may the handler do its work at once.
    doc.OnCommand(id, [&, id = id, pending = pending] {
      if (!game->DeferWhileThinking(pending)) ran_at_once.push_back(id);
    });
  }
  platform::CommandRouter router;
  router.SetTarget(platform::CommandRouter::kDocument, &doc);
  uint32_t sending = 0;
  // Starting from the current hooks keeps the others in place and replaces just the pump.
  platform::HostHooks h = platform::GetHostHooks();
  h.pump_waiting = [&] { router.Execute(sending); };
  platform::ScopedHostHooks scoped(h);
  for (const auto& [id, pending] : commands) {
    StartGame(0, 1);
    PlayMoves(1);
    host.deferred.clear();
    sending = id;
    // The path is the engine's event callback, the pump hook, the router, the handler and
    // DeferWhileThinking, all while ComputerMove is still on the stack. That is why the command
    // may not run there: a new game or a load would change the position under the search.
    engine.on_generate = [&](engine_move_record*, int32_t) { engine.event_fn(); };
    ASSERT_TRUE(game->ComputerMove());
    EXPECT_EQ(engine.stop_request_seen, 1);
    EXPECT_EQ(engine.stop_mode_seen, 2);
    // The command reaches the host once the search has returned, and the pending value is cleared
    // so that it cannot run a second time.
    EXPECT_EQ(host.deferred, std::vector<int32_t>{pending});
    EXPECT_EQ(game->PendingCommand(), PENDING_NONE);
    EXPECT_EQ(engine.CountOf(ENGINE_CMD_PLAY_MOVE), 0);
    EXPECT_EQ(engine.position, 1);
    // Outside a search the same command runs at once.
    router.Execute(id);
  }
  // Each command ran once, from the call outside the search. One that had also run inside it would
  // push the count above five.
  EXPECT_EQ(ran_at_once.size(), std::size(commands));
}

TEST_F(ControllerTest, PauseSentInsideTheSearchPausesAfterItThroughTheCommand) {
  StartGame(0, 1);
  PlayMoves(1);
  platform::CommandTarget doc;
  game->RegisterCommands(doc);
  platform::CommandRouter router;
  router.SetTarget(platform::CommandRouter::kDocument, &doc);
  engine.on_generate = [&](engine_move_record*, int32_t) {
    EXPECT_TRUE(router.Execute(CMD_GAME_PAUSE));
    EXPECT_EQ(game->Settings().m_nClockState, CLOCK_RUNNING);  // not yet
    // Inside the search the pause is only noted; the clock changes after ComputerMove has dropped
    // the generated move.
    EXPECT_EQ(game->PendingCommand(), PENDING_PAUSE);
  };
  ASSERT_TRUE(game->ComputerMove());
  EXPECT_EQ(engine.stop_mode_seen, 2);
  EXPECT_EQ(game->Settings().m_nClockState, CLOCK_STOPPED);
  EXPECT_EQ(engine.position, 1);
  EXPECT_EQ(clock.m_bNoShift, 1);  // the computer's move time restarts on resume
}

TEST_F(ControllerTest, AMoveFoundAfterTheGameStoppedIsDropped) {
  StartGame(0, 1);
  PlayMoves(1);
  // The flag changes while the search runs, so the controller has to look at it again afterwards;
  // a check made before the search would let the move through.
  engine.on_generate = [&](engine_move_record*, int32_t) { game->Settings().m_nGameFlags |= GF_STOPPED; };
  ASSERT_TRUE(game->ComputerMove());
  EXPECT_EQ(engine.position, 1);
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(ControllerTest, ARefusedSearchFails) {
  StartGame(0, 1);
  PlayMoves(1);
  engine.generate_answer = 0;
  // A search the engine refuses is a failure, unlike the dropped moves above, which still return
  // true.
  EXPECT_FALSE(game->ComputerMove());
  EXPECT_EQ(engine.position, 1);
}

TEST_F(ControllerTest, TheEventCallbackPumpsThroughTheHostHook) {
  int pumps = 0;
  platform::HostHooks h = platform::GetHostHooks();
  h.pump_waiting = [&] { ++pumps; };
  platform::ScopedHostHooks scoped(h);
  FakeEngine fresh;
  CGameController g(fresh);
  ASSERT_NE(fresh.event_fn, nullptr);
  // The engine's callback takes no arguments, so it finds the pump through the installed host
  // hooks, not through a controller passed to it.
  fresh.event_fn();
  EXPECT_EQ(pumps, 1);
  ms = 1234;
  EXPECT_EQ(CGameController::ClockCallback(), 1234u);
}

}  // namespace

// The local user's board click, in the order of its checks: each case sets
// up one state and says what the click comes to and which message is due.
// The controller shows none of them and plays only the played case.
TEST_F(ControllerTest, AClickOnAPointAnswersWhatItCameTo) {
  const uint32_t point = make_interface_point(3, 4);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    ClickResult::Kind kind;
    uint32_t message;
    bool played;
  } cases[] = {
      {"no game in progress", [&] { game->Settings().m_nGameFlags |= GF_STOPPED; }, ClickResult::OFFER_NEW_GAME, 0,
       false},
      {"resigned", [&] { game->Settings().m_nGameFlags |= GF_RESIGNED; }, ClickResult::OFFER_NEW_GAME, 0, false},
      {"game over", [&] { game->Settings().m_nGameFlags |= GF_GAME_OVER; }, ClickResult::OFFER_NEW_GAME, 0, false},
      {"counted", [&] { engine.phase = PHASE_ENDED; }, ClickResult::OFFER_NEW_GAME, 0, false},
      {"paused", [&] { game->Settings().m_nClockState = CLOCK_STOPPED; }, ClickResult::REFUSED, IDS_GAME_PAUSED, false},
      {"move 399",
       [&] {
         // Passes, which would end the game: the phase stays as it was.
         const int32_t phase = engine.phase;
         engine.PlayRecordMoves(MOVE_LIMIT - 1, 1, true);
         engine.phase = phase;
       },
       ClickResult::REFUSED, IDS_NO_STONES_LEFT, false},
      {"paused with no game in progress",
       [&] {
         // Both conditions hold, so this row fixes the order: a game that is over is noticed
         // before the pause.
         game->Settings().m_nGameFlags |= GF_STOPPED;
         game->Settings().m_nClockState = CLOCK_STOPPED;
       },
       ClickResult::OFFER_NEW_GAME, 0, false},
      {"paused at move 399",
       [&] {
         const int32_t phase = engine.phase;
         engine.PlayRecordMoves(MOVE_LIMIT - 1, 1, true);
         engine.phase = phase;
         // Here the pause is reported ahead of the move limit.
         game->Settings().m_nClockState = CLOCK_STOPPED;
       },
       ClickResult::REFUSED, IDS_GAME_PAUSED, false},
      {"computer to move", [&] { game->Settings().m_nPlayerType[0] = 1; }, ClickResult::IGNORED, 0, false},
      {"remote side to move",
       [&] {
         game->Settings().m_nGameFlags |= GF_NETWORK;
         host.local_side = 2;
       },
       ClickResult::IGNORED, 0, false},
      {"hint being computed", [&] { host.hint = true; }, ClickResult::IGNORED, 0, false},
      {"illegal", [&] { engine.test_move_answer = 1; }, ClickResult::REFUSED, IDS_INVALID_MOVE, false},
      {"too complex", [&] { engine.counts.chains = 96; }, ClickResult::REFUSED, IDS_BOARD_TOO_COMPLEX, false},
      {"played", [] {}, ClickResult::PLAYED, 0, true},
      {"local side to move in a network game",
       [&] {
         game->Settings().m_nGameFlags |= GF_NETWORK;
         host.local_side = 1;
       },
       ClickResult::PLAYED, 0, true},
      {"marking, paused too",
       [&] {
         // Marking comes before the checks for an ended, stopped or paused game; otherwise
         // territory could not be marked after the end.
         engine.phase = PHASE_ENDED;
         game->Settings().m_nGameFlags |= GF_MARKING | GF_STOPPED;
         game->Settings().m_nClockState = CLOCK_STOPPED;
       },
       ClickResult::MARKED, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old controller has to go before its engine is overwritten, since its destructor still
    // sends the engine a shutdown. The clock is attached to the new controller further down for
    // the same reason: the old one no longer exists.
    game.reset();
    engine = FakeEngine{};
    host = RecordingHost{};
    game = std::make_unique<CGameController>(engine, &host);
    clock.Attach(game.get());
    game->SetMoveClock(&clock);
    StartGame(0, 1, 0);
    c.arrange();
    // Cleared after the arranging step, so the counts cover the click alone. The record's size is
    // taken at the same point because the move 399 rows lengthen it.
    engine.calls.clear();
    const size_t moves_before = engine.record.size();
    const ClickResult r = game->ClickPoint(point);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.message, c.message);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(prompts.messages.empty()) << "the click showed " << prompts.messages.front().text;
    EXPECT_EQ(engine.CountOf(ENGINE_CMD_PLAY_MOVE), c.played ? 1 : 0);
    EXPECT_EQ(engine.record.size(), moves_before + (c.played ? 1 : 0));
    EXPECT_EQ(host.modified, c.played);
    EXPECT_EQ(host.lines_added, c.played ? 1 : 0);
    if (c.played) {
      EXPECT_EQ(r.move.point, point);
      EXPECT_EQ(stone_value_colour(r.move.stone), 1);
    }
    if (c.kind == ClickResult::MARKED) {
      // Marks are stored row by row from zero on a board 9 wide, so point (3, 4) is at 3 * 9 + 2 =
      // 29.
      EXPECT_EQ(game->Marks()[(4 - 1) * 9 + (3 - 1)], MARK_BLACK_TERRITORY);
    }
  }
}

// The click's move has the last stone before it for the view to redraw
// without its number; off the board nothing happens; in set-up mode the
// stone is placed whoever is to move.
TEST_F(ControllerTest, AClickCarriesThePreviousMoveAndPlacesSetUpStonesOnAnyTurn) {
  StartGame(0, 0, 0);
  PlayMoves(1);
  // Read before the click, which adds its own move to the end of the record.
  const uint32_t first = engine.record.back().point;
  ClickResult r = game->ClickPoint(make_interface_point(5, 5));
  ASSERT_EQ(r.kind, ClickResult::PLAYED);
  ASSERT_TRUE(r.has_previous);
  EXPECT_EQ(r.previous.point, first);
  EXPECT_EQ(stone_value_colour(r.move.stone), 2);

  EXPECT_EQ(game->ClickPoint(NO_POINT_WORD).kind, ClickResult::IGNORED);

  // After two moves black is to move and is now a computer, which would make an ordinary click
  // IGNORED. Set-up mode is decided first, and the stone goes through SET_STONE without becoming a
  // move.
  game->Settings().m_nPlayerType[0] = 1;
  game->Settings().m_nGameFlags |= GF_SETUP_MODE;
  engine.calls.clear();
  r = game->ClickPoint(make_interface_point(7, 7));
  EXPECT_EQ(r.kind, ClickResult::SETUP_PLACED);
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_SET_STONE), 1);
  EXPECT_EQ(engine.CountOf(ENGINE_CMD_PLAY_MOVE), 0);
}
