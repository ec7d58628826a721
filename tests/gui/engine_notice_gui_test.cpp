// The desktop's engine notice as the controller raises it: over the main
// window, which takes no input while the engine starts and is usable again
// once it has started (or failed to).
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include "app/core/GameController.h"
#include "app/ui/MainFrame.h"
#include "app/ui/desktop_hooks.h"
#include "app/ui/dialogs.h"
#include "platform/core/host_hooks.h"
#include "platform/wx/app.h"
#include "tests/app/fake_engine.h"
#include "tests/support/wait_until.h"

namespace {

// Looks at the windows while the engine starts.
class WatchingEngine : public FakeEngine {
 public:
  int32_t command(uint32_t n, intptr_t a, intptr_t b) override {
    if (n == ENGINE_CMD_INIT) {
      main_enabled = frame->IsEnabled();
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<CInitEngineDialog*>(w)) {
          notice = dialog;
          over_main = dialog->GetParent() == frame;
          shown = dialog->IsShown();
        }
    }
    return FakeEngine::command(n, a, b);
  }
  wxWindow* frame = nullptr;
  wxWeakRef<CInitEngineDialog> notice;
  bool main_enabled = true, over_main = false, shown = false;
};

TEST(EngineNotice, OverTheDisabledMainWindowWhileTheEngineStarts) {
  CMainFrame* frame = CMainFrame::Create(MainFrameServices{});
  ASSERT_NE(frame, nullptr);
  frame->Show();
  platform::ScopedHostHooks hooks(DesktopHostHooks(*platform::App::Get()));
  for (const int32_t answer : {1, 0}) {
    WatchingEngine engine;
    engine.frame = frame;
    engine.init_answer = answer;
    if (answer == 1) {
      CGameController game(engine);
    } else {
      EXPECT_THROW(CGameController game(engine), EngineStartError);
    }
    EXPECT_TRUE(engine.shown) << answer;
    EXPECT_TRUE(engine.over_main);
    EXPECT_FALSE(engine.main_enabled);
    EXPECT_TRUE(frame->IsEnabled()) << "INIT answered " << answer;
    EXPECT_TRUE(test_support::WaitUntil([&] { return !engine.notice; }));
  }
  frame->Destroy();
}

}  // namespace
