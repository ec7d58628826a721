// What the controller sends to the peer of a network game, through the
// host's send hooks (the link itself is not built): a local move or pass
// once it is played, a local resignation, the score marks after a count,
// and the start of a game from a set-up position. A game without a peer
// sends nothing, and what came from the peer is not sent back.
#include <gtest/gtest.h>

#include "tests/app/controller_fixture.h"

namespace {

class NetworkHost : public RecordingHost {
 public:
  void NetSendMove(const engine_move_record& move, const MoveListEntry& entry) override {
    sent.push_back("move " + std::to_string(move.point) + " " + std::to_string(entry.time) + " " +
                   std::to_string(entry.total));
  }
  void NetSendPass(TimeSeconds t) override { sent.push_back("pass " + std::to_string(t)); }
  void NetSendResign(TimeSeconds t) override { sent.push_back("resign " + std::to_string(t)); }
  void NetSendScoreMarks() override { sent.push_back("marks"); }
  void NetSendGameParams() override { sent.push_back("params"); }
  void NetSendSetupPosition() override { sent.push_back("position"); }
  void NetSendReset() override { sent.push_back("reset"); }
  void NetSendFirstSide(int32_t side) override { sent.push_back("first " + std::to_string(side)); }
  int32_t LocalSide() const override { return local; }

  std::vector<std::string> sent;
  int32_t local = 1;
};

class NetworkSendTest : public ControllerTest {
 protected:
  NetworkSendTest() { game->SetHost(&net); }
  ~NetworkSendTest() override { game->SetHost(&host); }
  // Two humans, one on each machine.
  void StartNetworkGame() {
    StartGame(0, 0);
    game->Settings().m_nGameFlags |= GF_NETWORK;
  }
  NetworkHost net;
};

TEST_F(NetworkSendTest, LocalMovesPassesAndResignationsGoToThePeer) {
  StartNetworkGame();
  now += 4;
  engine_move_record move{0, make_stone_value(1), NO_POINT_WORD, make_interface_point(3, 3)};
  ASSERT_TRUE(game->PlayPointMove(&move));
  now += 6;
  ASSERT_TRUE(game->Pass());
  // A refused move is not sent.
  engine.test_move_answer = 0x20005;
  engine_move_record taken{0, make_stone_value(1), NO_POINT_WORD, make_interface_point(3, 3)};
  EXPECT_FALSE(game->PlayPointMove(&taken));
  engine.test_move_answer = 0;
  now += 2;
  ASSERT_TRUE(game->Resign());
  EXPECT_EQ(net.sent, (std::vector<std::string>{"move " + std::to_string(make_interface_point(3, 3)) + " 4 4",
                                                 "pass 6", "resign 2"}));
}

TEST_F(NetworkSendTest, ThePeersMovesAndResignationAreNotSentBack) {
  StartNetworkGame();
  engine_move_record move{0, make_stone_value(1), NO_POINT_WORD, make_interface_point(3, 3)};
  ASSERT_TRUE(game->ApplyPeerMove(move, 3, 3, false));
  ASSERT_TRUE(game->ApplyPeerResign(5));
  EXPECT_TRUE(net.sent.empty());
}

TEST_F(NetworkSendTest, AGameWithoutAPeerSendsNothing) {
  StartGame(0, 0);
  engine_move_record move{0, make_stone_value(1), NO_POINT_WORD, make_interface_point(3, 3)};
  ASSERT_TRUE(game->PlayPointMove(&move));
  ASSERT_TRUE(game->Pass());
  ASSERT_TRUE(game->Pass());
  ASSERT_TRUE(game->StartScoring());  // counted at once
  ASSERT_TRUE(game->Resign());
  EXPECT_TRUE(net.sent.empty());
}

// The side that passed last counts and sends the marks, whether the count
// came at once or after marking.
TEST_F(NetworkSendTest, TheCountingSideSendsTheMarks) {
  for (const bool mark_first : {false, true}) {
    StartNetworkGame();
    PlayMoves(2);
    game->Pass();
    game->Pass();
    ASSERT_EQ(engine.phase, PHASE_ENDED);
    net.local = 2;  // black is to move: white passed last, here
    net.sent.clear();
    if (mark_first) prompts.QueueAnswer(platform::Answer::Yes);
    ASSERT_TRUE(game->StartScoring());
    if (mark_first) {
      EXPECT_TRUE(net.sent.empty());
      ASSERT_TRUE(game->EndMarking());
    }
    EXPECT_EQ(net.sent, std::vector<std::string>{"marks"}) << mark_first;
    net.local = 1;
  }
}

TEST_F(NetworkSendTest, TheSideToMoveDoesNotCountAndSendsNothing) {
  StartNetworkGame();
  PlayMoves(2);
  game->Pass();
  game->Pass();
  net.local = 1;  // black to move here
  net.sent.clear();
  EXPECT_FALSE(game->StartScoring());
  EXPECT_TRUE(net.sent.empty());
}

TEST_F(NetworkSendTest, EndSetupInANetworkGameSendsTheGameInOrder) {
  game->Settings().m_nGameFlags = GF_NETWORK | GF_SETUP_MODE | GF_TOOL_BLACK;
  prompts.QueueAnswer(platform::Answer::No);  // white moves first
  game->EndSetup();
  EXPECT_EQ(net.sent, (std::vector<std::string>{"params", "position", "reset", "first 2"}));

  // Without a peer, and when the wizard is still to make the session,
  // nothing is sent.
  for (const int32_t flags : {GF_SETUP_MODE | GF_TOOL_BLACK, GF_SETUP_MODE | GF_RUN_WIZARD | GF_TOOL_BLACK}) {
    net.sent.clear();
    game->Settings().m_nGameFlags = flags;
    prompts.QueueAnswer(platform::Answer::Yes);
    game->EndSetup();
    EXPECT_TRUE(net.sent.empty()) << flags;
  }
}

}  // namespace
