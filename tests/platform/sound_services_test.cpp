// What the sound slots stand on: the named mutex, the periodic timer that
// may stop itself, the window message poster and the list of mounted discs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "platform/core/named_mutex.h"
#include "platform/core/optical_mounts.h"
#include "platform/core/periodic_timer.h"
#include "platform/core/window_message.h"
#include "tests/support/virtual_time.h"

namespace {

using namespace std::chrono_literals;
using platform::NamedMutex;

// One name, one lock: recursive for its owner, timed for everyone else.
TEST(NamedMutex, SharedByNameRecursiveAndTimed) {
  NamedMutex a("SoundServicesTestMutex"), b("SoundServicesTestMutex"), other("SoundServicesTestOther");
  ASSERT_TRUE(a.Wait(0ms));
  ASSERT_TRUE(b.Wait(0ms)) << "the owner takes it again";
  std::atomic<bool> got{true}, got_other{false};
  std::chrono::steady_clock::duration waited{};
  std::thread t([&] {
    const auto start = std::chrono::steady_clock::now();
    got = a.Wait(100ms);
    waited = std::chrono::steady_clock::now() - start;
    got_other = other.Wait(0ms);
    if (got_other) other.Release();
  });
  t.join();
  EXPECT_FALSE(got);
  EXPECT_GE(waited, 100ms);
  EXPECT_TRUE(got_other) << "another name is another lock";
  a.Release();
  b.Release();
  std::thread u([&] {
    got = b.Wait(0ms);
    if (got) b.Release();
  });
  u.join();
  EXPECT_TRUE(got);
}

// On the virtual clock a tick falls every period exactly: 200 ms of a 10 ms
// timer are 20 ticks, and none comes after Stop.
TEST(PeriodicTimer, TicksUntilStopped) {
  test_support::VirtualTime clock;
  platform::PeriodicTimer timer;
  int ticks = 0;
  ASSERT_TRUE(timer.Start(10, [&] { ++ticks; }));
  EXPECT_TRUE(timer.Running());
  EXPECT_FALSE(timer.Start(10, [] {})) << "running already";
  clock.Advance(9);
  EXPECT_EQ(ticks, 0) << "the first tick one period after the start";
  clock.Advance(191);
  EXPECT_EQ(ticks, 20);
  timer.Stop();
  clock.Advance(50);
  EXPECT_EQ(ticks, 20);
  EXPECT_FALSE(timer.Running());
}

// The call back may stop its own timer; no tick follows the one that did.
TEST(PeriodicTimer, StopsFromItsOwnCallBack) {
  test_support::VirtualTime clock;
  auto timer = std::make_unique<platform::PeriodicTimer>();
  int ticks = 0;
  ASSERT_TRUE(timer->Start(5, [&] {
    if (++ticks == 3) timer->RequestStop();
  }));
  clock.Advance(150);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(timer->Running());
  timer.reset();
}

// Without a clock of the test the timer runs on a thread of its own: it
// ticks, and stops when told.
TEST(PeriodicTimer, RunsOnAThreadOfItsOwn) {
  platform::PeriodicTimer timer;
  std::atomic<int> ticks{0};
  ASSERT_TRUE(timer.Start(1, [&] { ++ticks; }));
  EXPECT_FALSE(timer.OnTimerThread());
  while (ticks < 3) std::this_thread::yield();
  timer.Stop();
  const int seen = ticks;
  EXPECT_FALSE(timer.Running());
  timer.Stop();
  EXPECT_EQ(ticks, seen) << "nothing after Stop returned";
}

TEST(WindowMessage, PostsThroughTheInstalledPoster) {
  struct Seen {
    void* window;
    uint32_t message;
    intptr_t w, l;
  };
  std::vector<Seen> seen;
  int window = 0;
  EXPECT_FALSE(platform::PostWindowMessage(&window, 1, 2, 3)) << "no poster";
  auto old = platform::SetMessagePoster(
      [&](void* wnd, uint32_t m, intptr_t w, intptr_t l) { seen.push_back({wnd, m, w, l}); });
  EXPECT_TRUE(platform::PostWindowMessage(&window, 0x463, 4, 0));
  EXPECT_FALSE(platform::PostWindowMessage(nullptr, 0x463, 5, 0)) << "no window";
  platform::SetMessagePoster(std::move(old));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].window, &window);
  EXPECT_EQ(seen[0].message, 0x463u);
  EXPECT_EQ(seen[0].w, 4);
  EXPECT_EQ(seen[0].l, 0);
}

TEST(OpticalMounts, IsoAndUdfFileSystemsInTableOrder) {
  const auto table = std::filesystem::temp_directory_path() / ("mounts-" + std::to_string(::getpid()));
  std::ofstream(table) << "/dev/sda1 / ext4 rw,relatime 0 0\n"
                          "/dev/sr0 /media/cdrom iso9660 ro,nosuid 0 0\n"
                          "proc /proc proc rw 0 0\n"
                          "/dev/sr1 /media/My\\040Disc udf ro 0 0\n"
                          "broken line\n"
                          "/dev/loop0 /snap/core squashfs ro 0 0\n";
  EXPECT_EQ(platform::OpticalMountPoints(table.string()),
            (std::vector<std::string>{"/media/cdrom", "/media/My Disc"}));
  // A point that cannot name a folder (a NUL in it, raw or escaped, or not
  // a whole path) is passed over rather than cut short where it is used.
  const char raw_nul[] = "/dev/sr0 /media/c\0d udf ro 0 0\n";
  std::ofstream(table) << "/dev/sr0 /media/a\\000b iso9660 ro 0 0\n"
                       << std::string(raw_nul, sizeof raw_nul - 1)
                       << "/dev/sr0 relative iso9660 ro 0 0\n"
                          "/dev/sr2 /media/dvd udf ro 0 0\n";
  EXPECT_EQ(platform::OpticalMountPoints(table.string()), std::vector<std::string>{"/media/dvd"});
  std::filesystem::remove(table);
  EXPECT_TRUE(platform::OpticalMountPoints(table.string()).empty());
}

}  // namespace
