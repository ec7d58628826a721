#include <gtest/gtest.h>

#include <string>

#include "sinks.h"

namespace {
std::string last_alert;
void remember(const char* text) { last_alert = text; }
}  // namespace

TEST(Sinks, AlertReachesListenerOnlyWhenAttached) {
  alert("dropped");
  alert_listener = remember;
  alert("seen");
  alert_listener = nullptr;
  EXPECT_EQ(last_alert, "seen");
  EXPECT_EQ(clock_ms(), 0u);
}
