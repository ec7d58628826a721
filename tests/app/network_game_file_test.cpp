// The network game file the build ships beside the program: a user opens
// it, starts a new game (set-up mode, the size of the New Game dialog),
// ends the set-up, and the "Network Game" wizard runs with two humans.
#include <gtest/gtest.h>

#include "app/core/ZentarDoc.h"
#include "platform/core/prompt.h"
#include "tests/app/controller_fixture.h"

namespace {

class WizardHost : public RecordingHost {
 public:
  void RunNetworkWizard() override { ++wizards; }
  int wizards = 0;
};

TEST(ShippedNetworkGame, OpensInSetUpAndEndSetupRunsTheWizard) {
  platform::ScriptedPrompts prompts;
  const int32_t swapped = colours_swapped;
  WizardHost host;
  CZentarDoc doc(RealEngine(), &host);
  CGameController& g = doc.Game();
  // Whatever the settings say, the file's players are the two humans.
  g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 1;
  ASSERT_TRUE(doc.ReadFile(NETWORK_GAME_FILE)) << NETWORK_GAME_FILE;
  EXPECT_EQ(g.Settings().m_nGameFlags & (GF_SETUP_MODE | GF_RUN_WIZARD | GF_NETWORK), GF_SETUP_MODE | GF_RUN_WIZARD);
  EXPECT_EQ(g.BoardLines(), 19);
  EXPECT_EQ(g.GetMoveCount(), 0);
  EXPECT_FALSE(g.IsComputer(1) || g.IsComputer(2));
  // File New in it keeps the set-up mode at the size chosen.
  engine_command(ENGINE_CMD_SET_BOARD_SIZE, 0, 0);
  g.NewGame(1);
  EXPECT_EQ(host.setup_entered, 1);
  EXPECT_EQ(g.BoardLines(), 9);
  prompts.QueueAnswer(platform::Answer::Yes);  // black moves first
  g.EndSetup();
  EXPECT_EQ(host.wizards, 1);
  EXPECT_TRUE(g.IsNetworkGame());
  EXPECT_FALSE(g.IsComputer(1) || g.IsComputer(2));
  EXPECT_EQ(g.GetSideToMove(), 1);
  colours_swapped = swapped;
}

}  // namespace
