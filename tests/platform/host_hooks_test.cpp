// The desktop's services as seen from code without a toolkit.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/core/host_hooks.h"

namespace {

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
  EXPECT_LE(std::abs(platform::HostWallSeconds() - t), 2);
}

TEST(HostHooks, InstalledHooksAnswerAndTheOldOnesComeBack) {
  int pumps = 0, idles = 0, waits = 0;
  platform::ProfileStore store("Company", "Product");
  {
    platform::ScopedHostHooks outer(platform::HostHooks{
        [&] { ++pumps; }, [&](long count) { idles += count == -1; }, [&] { ++waits; }, [&] { --waits; },
        [&] { return &store; }, [] { return int64_t{42}; }, [] { return 7u; }});
    {
      platform::ScopedHostHooks inner(platform::HostHooks{});
      platform::HostPumpWaiting();
      EXPECT_NE(platform::HostWallSeconds(), 42);
    }
    platform::HostPumpWaiting();
    platform::HostIdle(-1);
    {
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

}  // namespace
