// A clock the test moves on (VirtualTime), for tests with windows: each
// timer firing is followed by the messages it left waiting. The sound's
// periodic timers keep their own threads.
#pragma once

#include <cstdint>

#include "platform/wx/app.h"
#include "tests/support/virtual_time.h"

namespace test_support {

class VirtualClock : public VirtualTime {
 public:
  // The calendar time the clock starts at, in seconds.
  explicit VirtualClock(int64_t wall_start = 1'700'000'000)
      : VirtualTime(wall_start, [] { platform::App::Get()->PumpWaiting(); }, Periodic::kOwnThreads) {}
};

}  // namespace test_support
