// The program's network game: the controller's sends reach the peer, the
// run loop's check after each message fetches what the peer sent, the chat
// command opens the chat window, and the disconnect command ends the
// session for both sides.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/textctrl.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "app/ui/ZentarApp.h"
#include "app/ui/ZentarView.h"
#include "net/NetworkGame.h"
#include "net/NetworkSetup.h"
#include "net/ui/NetDialogs.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "platform/wx/frame.h"
#include "res/resource.h"
#include "tests/app/fake_engine.h"
#include "tests/gui/game_values.h"
#include "tests/gui/wizard_driver.h"
#include "tests/net/net_support.h"
#include "tests/support/wait_until.h"
#include "tests/support/program_fixture.h"

namespace {

using test_support::WaitUntil;

platform::App& app() { return *platform::App::Get(); }

using test_support::Program;

class ProgramNetworkTest : public test_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    CGameController& g = program->m_pDoc->m_game;
    g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 0;
    g.NewGame(1);
    g.Settings().m_nGameFlags &= ~(GF_STOPPED | GF_MARKING | GF_GAME_OVER);
    engine.phase = PHASE_PLAYING;
    engine.status = STATUS_GAME;
    net().SetPieceDelay(0);
    ASSERT_TRUE(net().Create());
    net().Link()->SetAddress("127.0.0.1", 0);
    ASSERT_TRUE(HostFinish(*program->m_pDoc, net(), {}));
    raw = std::make_unique<RawPeer>(net().Link()->ListeningPort());
    std::atomic<bool> joined{false};
    std::thread t([&] {
      EXPECT_TRUE(raw->Join());
      joined = true;
    });
    // The run loop's check after every message fetches the peer's messages.
    ASSERT_TRUE(WaitUntil([&] {
      program->AfterMessage();
      return joined && g.Settings().m_strWhiteName == "Mallory";
    }));
    t.join();
    std::vector<uint8_t> m;
    while (raw->NextGame(m, 100)) {}
  }
  void TearDown() override {
    raw.reset();
    ProgramFixture::TearDown();
  }
  CNetworkGame& net() { return *program->m_pDoc->NetGame(); }
  // The peer's white stone at (x, y), arriving through the run loop's check
  // until the game holds moves moves.
  void PeerPlaysWhite(uint32_t x, uint32_t y, int moves) {
    std::vector<uint8_t> move(48, 0);
    net::SetU32(move.data(), NETMSG_MOVE);
    net::SetU32(move.data() + 8, make_stone_value(2));
    net::SetU32(move.data() + 16, make_interface_point(x, y));
    ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, move));
    ASSERT_TRUE(WaitUntil([&] {
      program->AfterMessage();
      return program->m_pDoc->m_game.GetMoveCount() == moves;
    }));
  }

  platform::ScriptedPrompts prompts;
  std::unique_ptr<RawPeer> raw;
};

TEST_F(ProgramNetworkTest, MovesGoBothWaysThroughTheProgram) {
  CGameController& g = program->m_pDoc->m_game;
  EXPECT_EQ(program->LocalSide(), 1);
  engine_move_record r{0, make_stone_value(1), NO_POINT_WORD, make_interface_point(3, 3)};
  ASSERT_TRUE(g.PlayPointMove(&r));
  std::vector<uint8_t> m;
  ASSERT_TRUE(raw->NextGame(m));
  EXPECT_EQ(net::GetU32(m.data()), NETMSG_MOVE);
  EXPECT_EQ(net::GetU32(m.data() + 16), make_interface_point(3, 3));
  ASSERT_NO_FATAL_FAILURE(PeerPlaysWhite(4, 4, 2));
  EXPECT_EQ(engine.StoneAt(4, 4), make_stone_value(2));
  // Take back from the toolbar's command: the peer hears of it first.
  ASSERT_TRUE(app().Router().Execute(CMD_GAME_TAKE_BACK));
  ASSERT_TRUE(raw->NextGame(m));
  EXPECT_EQ(net::GetU32(m.data()), NETMSG_TAKEBACK);
}

// Page Up on the opponent's turn takes nothing back on either side and
// says why; on the player's own turn it takes back, the peer told first.
TEST_F(ProgramNetworkTest, TakeBackOnTheOpponentsTurnSaysWhy) {
  CGameController& g = program->m_pDoc->m_game;
  ASSERT_EQ(program->LocalSide(), 1);
  std::vector<uint8_t> m;
  auto play = [&](uint32_t x, uint32_t y) {
    engine_move_record r{0, make_stone_value(1), NO_POINT_WORD, make_interface_point(x, y)};
    ASSERT_TRUE(g.PlayPointMove(&r));
    ASSERT_TRUE(raw->NextGame(m));
    ASSERT_EQ(net::GetU32(m.data()), NETMSG_MOVE);
  };
  play(3, 3);
  ASSERT_NO_FATAL_FAILURE(PeerPlaysWhite(4, 4, 2));
  play(5, 5);
  ASSERT_EQ(g.GetSideToMove(), 2);
  ASSERT_TRUE(prompts.messages.empty());
  program->m_pBoardView->OnKeyDown(WXK_PAGEUP, 1);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text,
            "It is your opponent's turn: you can take back a move only when it is your turn to play.");
  EXPECT_EQ(engine.position, 3);
  EXPECT_FALSE(raw->NextGame(m, 200)) << "sent " << std::hex << net::GetU32(m.data());
  // The opponent's move; now Page Up takes back.
  ASSERT_NO_FATAL_FAILURE(PeerPlaysWhite(6, 6, 4));
  program->m_pBoardView->OnKeyDown(WXK_PAGEUP, 1);
  ASSERT_TRUE(raw->NextGame(m));
  EXPECT_EQ(net::GetU32(m.data()), NETMSG_TAKEBACK);
  EXPECT_EQ(engine.position, 2);
  EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(ProgramNetworkTest, ChatAndDisconnectCommands) {
  ASSERT_TRUE(app().Router().IsEnabled(CMD_NET_CHAT));
  ASSERT_TRUE(app().Router().Execute(CMD_NET_CHAT));
  EXPECT_TRUE(program->IsChatWindowOpen());
  ASSERT_NE(program->NetWindows()->Chat(), nullptr);
  // Text from the peer shows in the received edit.
  for (uint32_t i = 0; i < 2; ++i) {
    std::vector<uint8_t> c(24, 0);
    net::SetU32(c.data(), NETMSG_CHAT);
    net::SetU32(c.data() + 4, 2);
    net::SetU32(c.data() + 8, i);
    c[20] = static_cast<uint8_t>("hi"[i]);
    ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, c));
  }
  ASSERT_TRUE(WaitUntil([&] {
    program->AfterMessage();
    return program->NetWindows()->Chat()->Received()->GetValue() == "hi";
  }));
  ASSERT_TRUE(app().Router().Execute(CMD_NET_CHAT));
  EXPECT_FALSE(program->IsChatWindowOpen());
  // Disconnect, confirmed: the peer's stream ends, the game is a local one.
  prompts.QueueAnswer(platform::Answer::Yes);
  ASSERT_TRUE(app().Router().Execute(CMD_NET_DISCONNECT));
  EXPECT_EQ(prompts.messages.back().text, res::String(172));
  EXPECT_TRUE(raw->EndsWithin(1000));
  EXPECT_FALSE(program->m_pDoc->m_game.IsNetworkGame());
  EXPECT_EQ(net().Link(), nullptr);
}

}  // namespace

namespace {

// End Setup of a game that asks for the network wizard runs it from the
// program; hosting leaves the waiting dialog over the disabled window.
TEST(ProgramWizardTest, EndSetupOfAWizardGameHostsAndWaits) {
  const auto config = std::filesystem::temp_directory_path() / ("velmora-wizard-" + std::to_string(::getpid()));
  std::filesystem::create_directories(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  FakeEngine engine;
  platform::ScriptedPrompts prompts;
  {
    Program program(engine);
    ASSERT_TRUE(program.InitInstance({}));
    ASSERT_TRUE(program.m_pDoc->FileNew());
    CGameController& g = program.m_pDoc->m_game;
    g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 0;
    g.Settings().m_nGameFlags = GF_RUN_WIZARD | GF_SETUP_MODE;
    prompts.QueueAnswer(platform::Answer::Yes);  // black moves first
    prompts.QueueText(std::string(":0"));
    WizardDriver driver;
    ASSERT_TRUE(app().Router().Execute(CMD_SETUP_END));
    EXPECT_EQ(driver.pages, (std::vector<int>{IDD_NET_SERVICES, IDD_NET_OPEN, IDD_NET_SESSIONS}));
    CNetworkGame& net = *program.m_pDoc->NetGame();
    ASSERT_NE(net.Link(), nullptr);
    EXPECT_TRUE(net.IsHost());
    EXPECT_EQ(program.LocalSide(), 1);
    EXPECT_TRUE(g.IsNetworkGame());
    ASSERT_NE(program.NetWindows()->Waiting(), nullptr);
    EXPECT_FALSE(program.MainFrame()->IsEnabled());
    // A guest joins: the waiting dialog goes and the window is back.
    RawPeer raw(net.Link()->ListeningPort());
    std::atomic<bool> joined{false};
    std::thread t([&] {
      EXPECT_TRUE(raw.Join());
      joined = true;
    });
    ASSERT_TRUE(WaitUntil([&] {
      program.AfterMessage();
      return joined && g.Settings().m_strWhiteName == "Mallory";
    }));
    t.join();
    EXPECT_EQ(program.NetWindows()->Waiting(), nullptr);
    EXPECT_TRUE(program.MainFrame()->IsEnabled());
  }
  std::filesystem::remove_all(config);
}

}  // namespace
