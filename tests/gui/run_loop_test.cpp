// The run loop, nested pumps, timers, modal dialogs and posting from other
// threads.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/wx/app.h"

namespace {

using Clock = std::chrono::steady_clock;

platform::App& app() { return *platform::App::Get(); }

// Ends the run loop after a time limit so that a broken loop fails the test
// instead of hanging it.
class Watchdog {
 public:
  explicit Watchdog(int ms) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      fired = true;
      app().Quit(99);
    });
    timer_.StartOnce(ms);
  }
  bool fired = false;

 private:
  wxTimer timer_;
};

// A stand-in for the engine's search: busy on the main thread until done()
// holds (or a limit passes, for a broken pump), pumping waiting messages
// every few milliseconds as the engine's event callback does.
template <typename Condition>
void BusySearch(Condition done, int& pumps) {
  const auto end = Clock::now() + std::chrono::milliseconds(5000);
  while (!done() && Clock::now() < end) {
    const auto slice = Clock::now() + std::chrono::milliseconds(5);
    while (Clock::now() < slice) {
    }
    app().PumpWaiting();
    ++pumps;
  }
}

// Timers and messages from other threads are handled inside the engine's
// search, which pumps waiting messages.
TEST(RunLoop, TimerKeepsFiringDuringNestedPump) {
  int ticks = 0, ticks_at_start = -1, ticks_at_end = -1, pumps = 0, after_messages = 0;
  bool searched = false;
  wxTimer tick;
  tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
  tick.Start(20);

  // The search starts from the run loop's hook, as the computer's move does,
  // and the loop's own hook must not run again inside it.
  int hooks_inside = 0;
  bool inside = false, message_inside = false;
  std::thread::id message_thread;
  app().SetAfterMessageHook([&] {
    ++after_messages;
    if (inside) ++hooks_inside;
    if (searched || ticks < 1) return;
    searched = true;
    inside = true;
    ticks_at_start = ticks;
    // The sound thread's message arrives while the search runs.
    std::thread poster([] { app().PostMessage(0x463, 3, 0); });
    BusySearch([&] { return ticks - ticks_at_start >= 5 && message_inside; }, pumps);
    poster.join();
    ticks_at_end = ticks;
    inside = false;
    app().Quit(0);
  });
  app().OnMessage(0x463, [&](intptr_t slot, intptr_t) {
    message_inside = inside && slot == 3;
    message_thread = std::this_thread::get_id();
  });
  Watchdog watchdog(10000);
  EXPECT_EQ(app().RunLoop(), 0);
  app().SetAfterMessageHook({});

  EXPECT_FALSE(watchdog.fired);
  ASSERT_TRUE(searched);
  EXPECT_TRUE(message_inside);
  EXPECT_EQ(message_thread, std::this_thread::get_id());
  EXPECT_GT(pumps, 0);
  EXPECT_GE(ticks_at_end - ticks_at_start, 5);
  EXPECT_EQ(hooks_inside, 0);
}

TEST(RunLoop, IdleCountsUpAndOtherThreadPosts) {
  std::vector<long> counts;
  std::atomic<bool> idle_done{false};
  app().SetIdleHook([&](long count) {
    counts.push_back(count);
    if (count >= 3) idle_done = true;
    return count < 3;  // wants idle time for counts 0..3
  });
  int received = 0;
  intptr_t words = 0;
  std::thread::id where;
  app().OnMessage(0x8001, [&](intptr_t w, intptr_t l) {
    ++received;
    words = w * 1000 + l;
    where = std::this_thread::get_id();
    app().Quit(7);
  });
  // Posted once the loop has nothing left to do and waits: the message
  // must wake it.
  std::thread poster([&] {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!idle_done && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app().PostMessage(0x8001, 12, 34);
  });
  Watchdog watchdog(5000);
  const int code = app().RunLoop();
  poster.join();
  app().SetIdleHook({});

  EXPECT_EQ(code, 7);
  EXPECT_EQ(received, 1);
  EXPECT_EQ(words, 12034);
  EXPECT_EQ(where, std::this_thread::get_id());
  // The first idle pass counts 0, 1, 2, 3 and then stops asking.
  ASSERT_GE(counts.size(), 4u);
  EXPECT_EQ((std::vector<long>(counts.begin(), counts.begin() + 4)), (std::vector<long>{0, 1, 2, 3}));
}

TEST(RunLoop, NestedPumpRunsIdleWithCountMinusOne) {
  std::vector<long> counts;
  app().SetIdleHook([&](long count) {
    counts.push_back(count);
    return false;
  });
  bool posted_ran = false;
  app().Post([&] { posted_ran = true; });
  app().PumpWaiting();
  app().SetIdleHook({});
  EXPECT_TRUE(posted_ran);
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.back(), -1);
}

// A quit asked for before the loop runs (a fatal error while the window is
// first painted) ends the loop at once; the loop uses the request up, so
// pumping works afterwards and the next loop runs until its own quit. A
// window destroyed before the loop runs is not the end of the program.
TEST(RunLoop, QuitBeforeTheLoopEndsItAtOnceAndIsUsedUp) {
  Watchdog watchdog(5000);
  int after_messages = 0;
  app().SetAfterMessageHook([&] { ++after_messages; });
  app().Post([] {});
  app().Quit(-1);
  EXPECT_EQ(app().RunLoop(), -1);
  EXPECT_EQ(after_messages, 0);

  bool pumped = false;
  app().Post([&] { pumped = true; });
  app().PumpWaiting();
  EXPECT_TRUE(pumped);

  auto* early = new wxFrame(nullptr, wxID_ANY, "Initializing");
  early->Show();
  early->Destroy();
  app().PumpWaiting();
  app().Post([] { app().Quit(4); });
  EXPECT_EQ(app().RunLoop(), 4);
  EXPECT_EQ(after_messages, 0);
  EXPECT_FALSE(watchdog.fired);
  app().SetAfterMessageHook({});
}

// Closing the main window ends the program; closing another window, while
// the main one is still there, does not.
TEST(RunLoop, ClosingTheLastWindowEndsTheLoop) {
  Watchdog watchdog(5000);
  auto* main = new wxFrame(nullptr, wxID_ANY, "Velmora Go");
  auto* other = new wxFrame(nullptr, wxID_ANY, "Other");
  main->Show();
  other->Show();
  bool main_closed = false;
  // Once the other window is gone, and only if the loop still runs, the
  // main one closes.
  other->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
    e.Skip();
    if (e.GetEventObject() != other) return;
    app().Post([&] {
      main_closed = true;
      main->Close(true);
    });
  });
  app().Post([&] { other->Close(true); });
  EXPECT_EQ(app().RunLoop(), 0);
  EXPECT_TRUE(main_closed);
  EXPECT_FALSE(watchdog.fired);
}

// An exception from a message handled inside the engine's search (a nested
// pump) must not unwind through the search: it is handled as the run loop
// handles one, and the search goes on to its end.
TEST(RunLoop, ExceptionInsideNestedPumpStaysOutOfTheSearch) {
  Watchdog watchdog(5000);
  bool search_finished = false, escaped = false;
  int pumps = 0;
  app().SetAfterMessageHook([&] {
    app().Post([] { throw std::runtime_error("handler failed inside the search"); });
    try {
      BusySearch([&] { return pumps >= 20; }, pumps);
    } catch (...) {
      escaped = true;
    }
    search_finished = true;
  });
  app().Post([] {});
  EXPECT_EQ(app().RunLoop(), -1);
  app().SetAfterMessageHook({});
  EXPECT_FALSE(escaped);
  EXPECT_TRUE(search_finished);
  EXPECT_FALSE(watchdog.fired);
}

TEST(RunLoop, ExceptionFromHandlerEndsLoopWithMinusOne) {
  app().Post([] { throw std::runtime_error("handler failed"); });
  bool hook_threw = false;
  Watchdog watchdog(5000);
  EXPECT_EQ(app().RunLoop(), -1);
  EXPECT_FALSE(watchdog.fired);
  // The same for the loop's own hook.
  app().SetAfterMessageHook([&] {
    hook_threw = true;
    throw std::logic_error("hook failed");
  });
  app().Post([] {});
  EXPECT_EQ(app().RunLoop(), -1);
  app().SetAfterMessageHook({});
  EXPECT_TRUE(hook_threw);
}

}  // namespace
