// A clock the test moves on, without a display: while one lives, the
// program's clocks, its short waits and its timers (and, when asked, the
// sound's periodic timers) run on it instead of on the system's time. A
// wait of the program moves the time on by its length; a timer fires only
// inside Advance, in the order its times fall, each firing followed by the
// after_fire work the clock was given. Nothing waits for real time.
// VirtualClock (virtual_clock.h) is this with the window messages pumped
// after each firing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "platform/core/host_hooks.h"

namespace test_support {

class VirtualTime {
 public:
  // Which timers run on it besides the program's own.
  enum class Periodic { kOwnThreads, kOnThisClock };
  // The calendar time the clock starts at, in seconds; after_fire runs after
  // every firing (null: nothing).
  explicit VirtualTime(int64_t wall_start = 1'700'000'000, std::function<void()> after_fire = nullptr,
                       Periodic periodic = Periodic::kOnThisClock)
      : state_(std::make_shared<State>()), after_fire_(std::move(after_fire)), hooks_(Hooks(wall_start, periodic)) {}

  uint32_t NowMs() const { return state_->now; }

  // Moves the time on by ms, firing every timer that falls due on the way.
  void Advance(uint32_t ms) {
    const uint64_t end = state_->now + ms;
    for (;;) {
      auto due = state_->timers.end();
      for (auto it = state_->timers.begin(); it != state_->timers.end(); ++it)
        if (it->second.running && it->second.due <= end && (due == state_->timers.end() || it->second.due < due->second.due))
          due = it;
      if (due == state_->timers.end()) break;
      Timer& t = due->second;
      if (t.due > state_->now) state_->now = t.due;
      if (t.once) t.running = false;
      else t.due += t.period;
      // The timer may be stopped, started again or destroyed by its own work.
      const std::shared_ptr<std::function<void()>> fire = t.fire;
      if (*fire) (*fire)();
      if (after_fire_) after_fire_();
    }
    state_->now = end;
  }

 private:
  struct Timer {
    std::shared_ptr<std::function<void()>> fire;
    uint64_t due = 0, period = 0;
    bool once = false, running = false;
  };
  struct State {
    uint64_t now = 0;
    int next_id = 0;
    std::map<int, Timer> timers;
  };

  class Backend : public platform::TimerBackend {
   public:
    Backend(std::shared_ptr<State> state, std::function<void()> fire) : state_(std::move(state)), id_(state_->next_id++) {
      state_->timers[id_].fire = std::make_shared<std::function<void()>>(std::move(fire));
    }
    ~Backend() override { state_->timers.erase(id_); }
    void Start(uint32_t ms, bool once) override {
      Timer& t = state_->timers[id_];
      // A zero period would fire without end inside one Advance.
      t.period = ms == 0 ? 1 : ms;
      t.due = state_->now + t.period;
      t.once = once;
      t.running = true;
    }
    void Stop() override { state_->timers[id_].running = false; }
    bool IsRunning() const override { return state_->timers.at(id_).running; }

   private:
    std::shared_ptr<State> state_;
    int id_;
  };

  platform::HostHooks Hooks(int64_t wall_start, Periodic periodic) {
    platform::HostHooks hooks = platform::GetHostHooks();
    std::shared_ptr<State> state = state_;
    hooks.wall_seconds = [state, wall_start] { return wall_start + static_cast<int64_t>(state->now / 1000); };
    hooks.steady_ms = [state] { return static_cast<uint32_t>(state->now); };
    hooks.sleep_ms = [state](uint32_t ms) { state->now += ms; };
    hooks.make_timer = [state](std::function<void()> fire) -> std::unique_ptr<platform::TimerBackend> {
      return std::make_unique<Backend>(state, std::move(fire));
    };
    if (periodic == Periodic::kOnThisClock) hooks.make_periodic_timer = hooks.make_timer;
    return hooks;
  }

  std::shared_ptr<State> state_;
  std::function<void()> after_fire_;
  platform::ScopedHostHooks hooks_;
};

}  // namespace test_support
