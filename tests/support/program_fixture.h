// The desktop program over the scripted engine, as the GUI tests run it:
// Program answers the dialogs a test cannot click through, and
// ProgramFixture starts it in a settings folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/cmndata.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/ZentarApp.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "platform/wx/print.h"
#include "tests/app/fake_engine.h"
#include "tests/gui/game_values.h"

namespace test_support {

class Program : public CZentarApp {
 public:
  explicit Program(EngineSeam& engine) : CZentarApp(*platform::App::Get(), engine) { m_bSplashWanted = false; }

  // New Game: a 9x9 game of two humans.
  bool RunNewGameDialog(NewGameValues& v) override {
    v = Game9Values(kPlayerHuman, kPlayerHuman);
    return true;
  }
  // Page Setup: counted, then page_answer fills it in; without one it is
  // cancelled.
  bool RunPageSetup(wxPageSetupDialogData& data) override {
    ++page_setups;
    if (!page_answer) return false;
    page_answer(data);
    return true;
  }
  // The desktop's print dialog cannot be answered here: whether it was
  // asked for is kept in prompts, and the print gets the scripted answer or
  // goes to the file of the print data without the dialog.
  platform::PrintOutcome RunPrinter(platform::PicturePrintout& printout, wxPrintDialogData& data,
                                    bool prompt) override {
    prompts.push_back(prompt);
    if (answer) return *answer;
    return CZentarApp::RunPrinter(printout, data, false);
  }
  // With network_stand_in set, the network side of the program is this
  // object's: the local side is local_side, a disconnect is recorded and
  // the chat window is a flag. Otherwise the program's own.
  int32_t LocalSide() const override { return network_stand_in ? local_side : CZentarApp::LocalSide(); }
  void NetworkDisconnect(bool reset) override {
    if (network_stand_in) disconnects.push_back(reset);
    else CZentarApp::NetworkDisconnect(reset);
  }
  void ToggleChatWindow() override {
    if (network_stand_in) chat_open = !chat_open;
    else CZentarApp::ToggleChatWindow();
  }
  bool IsChatWindowOpen() const override {
    return network_stand_in ? chat_open : CZentarApp::IsChatWindowOpen();
  }

  int page_setups = 0;
  std::function<void(wxPageSetupDialogData&)> page_answer;
  std::vector<bool> prompts;
  std::optional<platform::PrintOutcome> answer;
  bool network_stand_in = false;
  int32_t local_side = 1;
  std::vector<bool> disconnects;
  bool chat_open = false;
};

// Each test gets a settings folder of its own (XDG_CONFIG_HOME), removed
// after it with the program.
class ProgramFixture : public testing::Test {
 protected:
  void SetUp() override {
    const char* suite = testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    config_ = std::filesystem::temp_directory_path() /
              ("velmora-" + std::string(suite) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config_);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  void TearDown() override {
    program.reset();
    std::filesystem::remove_all(config_);
  }
  // The program started with args and a fresh game (no prompt answered),
  // the engine playing.
  void StartProgram(const std::vector<std::string>& args = {}) {
    program = std::make_unique<Program>(engine);
    ASSERT_TRUE(program->InitInstance(args));
    {
      platform::ScriptedPrompts no_answers;
      ASSERT_TRUE(program->m_pDoc->FileNew());
    }
    engine.phase = PHASE_PLAYING;
    engine.status = STATUS_GAME;
  }

  FakeEngine engine;
  std::filesystem::path config_;
  std::unique_ptr<Program> program;
};

}  // namespace test_support
