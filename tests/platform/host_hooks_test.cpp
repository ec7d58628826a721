// The desktop's services as seen from code without a toolkit.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "platform/core/host_hooks.h"

namespace {

// Installing an empty set replaces whatever hooks were in force, so the built-in fallbacks are
// what answer here: pumping, idling and the wait cursor must simply return, and the profile store
// has no file behind it.
TEST(HostHooks, WithoutHooksTheServicesAreHarmless) {
  platform::ScopedHostHooks none(platform::HostHooks{});
  platform::HostPumpWaiting();
  platform::HostIdle(-1);
  { platform::HostWaitCursor wait; }
  // A store that names no file: defaults, and writes that fail.
  EXPECT_FALSE(platform::HostProfile().FilePath().has_value());
  EXPECT_EQ(platform::HostProfile().GetInt("Game Settings", "Komi", 11), 11);
  EXPECT_FALSE(platform::HostProfile().WriteInt("Game Settings", "Komi", 3));
  const int64_t t = static_cast<int64_t>(std::time(nullptr));
  // The two clocks are read one after the other and may straddle a second, hence the tolerance of
  // 2.
  EXPECT_LE(std::abs(platform::HostWallSeconds() - t), 2);
}

TEST(HostHooks, InstalledHooksAnswerAndTheOldOnesComeBack) {
  int pumps = 0, idles = 0, waits = 0;
  platform::ProfileStore store("Company", "Product");
  {
    // The hooks are filled by position, so a field inserted or reordered in HostHooks shifts these
    // lambdas. The idle hook counts only calls that pass -1.
    platform::ScopedHostHooks outer(platform::HostHooks{
        [&] { ++pumps; }, [&](long count) { idles += count == -1; }, [&] { ++waits; }, [&] { --waits; },
        [&] { return &store; }, [] { return int64_t{42}; }, [] { return 7u; }});
    {
      // An empty inner set hides the outer one entirely instead of falling through to it: this
      // pump goes uncounted, which is why pumps ends at 1 and not 2.
      platform::ScopedHostHooks inner(platform::HostHooks{});
      platform::HostPumpWaiting();
      EXPECT_NE(platform::HostWallSeconds(), 42);
    }
    platform::HostPumpWaiting();
    platform::HostIdle(-1);
    {
      // Construction raises waits to 1 and leaving the block lowers it again, so the final 0
      // proves the begin and end hooks pair up.
      platform::HostWaitCursor wait;
      EXPECT_EQ(waits, 1);
    }
    EXPECT_EQ(&platform::HostProfile(), &store);
    EXPECT_EQ(platform::HostWallSeconds(), 42);
    EXPECT_EQ(platform::HostSteadyMs(), 7u);
  }
  EXPECT_EQ(pumps, 1);
  EXPECT_EQ(idles, 1);
  EXPECT_EQ(waits, 0);
  EXPECT_NE(&platform::HostProfile(), &store);
}

// A timer takes its clock from the hooks in force when it first starts and
// keeps it; without hooks or toolkit it keeps its state and never fires.
TEST(HostHooks, TimersRunOnTheClockOfTheirFirstStart) {
  struct Log {
    std::vector<std::string> calls;
  };
  // Shared with the backend, which the timer owns, so calls can still be recorded and read after
  // the hooks are gone.
  auto log = std::make_shared<Log>();
  class Recorded : public platform::TimerBackend {
   public:
    Recorded(std::shared_ptr<Log> l, std::function<void()> f) : log_(std::move(l)), fire(std::move(f)) {}
    void Start(uint32_t ms, bool once) override {
      log_->calls.push_back((once ? "once " : "every ") + std::to_string(ms));
      running_ = true;
    }
    void Stop() override {
      log_->calls.push_back("stop");
      running_ = false;
    }
    bool IsRunning() const override { return running_; }
    std::shared_ptr<Log> log_;
    std::function<void()> fire;
    bool running_ = false;
  };
  std::function<void()> fire_of_made;
  platform::HostHooks hooks;
  hooks.make_timer = [&](std::function<void()> fire) -> std::unique_ptr<platform::TimerBackend> {
    // A copy is kept before the move so the test can fire the timer by hand, without real time
    // passing.
    fire_of_made = fire;
    return std::make_unique<Recorded>(log, std::move(fire));
  };
  int fired = 0;
  platform::HostTimer idle([&] { ++fired; });
  {
    platform::ScopedHostHooks none(platform::HostHooks{});
    // This first start happens with no hooks in force, which ties idle to the fallback clock for
    // good.
    idle.StartOnce(10);
  }
  EXPECT_TRUE(idle.IsRunning());
  platform::HostTimer timer([&] { ++fired; });
  {
    platform::ScopedHostHooks with(std::move(hooks));
    timer.Start(250);
    idle.Start(20);  // still its own clock
  }
  timer.StartOnce(40);  // the hooks have gone; the clock stays
  ASSERT_TRUE(fire_of_made);
  fire_of_made();
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  // No "every 20" from idle appears, and restarting a running timer reaches the backend as a
  // second Start with no stop between.
  EXPECT_EQ(log->calls, (std::vector<std::string>{"every 250", "once 40", "stop"}));
  EXPECT_EQ(fired, 1);
  idle.Stop();
  EXPECT_FALSE(idle.IsRunning());
}

TEST(HostHooks, TheProgramsWaitsGoToTheHook) {
  uint32_t waited = 0;
  platform::HostHooks hooks;
  // Adds up the requests instead of sleeping: 50 + 500 gives 550.
  hooks.sleep_ms = [&](uint32_t ms) { waited += ms; };
  platform::ScopedHostHooks with(std::move(hooks));
  platform::HostSleepMs(50);
  platform::HostSleepMs(500);
  EXPECT_EQ(waited, 550u);
}

}  // namespace
