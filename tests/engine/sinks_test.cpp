#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/sinks.h"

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

namespace {
std::string alerts;
void collect(const char* text) { alerts += text; alerts += '|'; }
std::string echoed;
void echo(const char* text) { echoed += text; }
}  // namespace

TEST(Sinks, AssertReportsThroughAlertAndReturns) {
  alerts.clear();
  alert_listener = collect;
  engine_assert(1, "Genfuncs", 1680);
  engine_assert(0, "Genfuncs", 1680);
  engine_assert(0, "Avsaf", 1093);
  // A long unit name is cut to the 100-byte text, never written past it.
  engine_assert(0, std::string(300, 'x').c_str(), 1);
  alert_listener = nullptr;
  std::string expected = "assertion failure: File Genfuncs line 1680|assertion failure: File Avsaf line 1093|";
  ASSERT_EQ(alerts.substr(0, expected.size()), expected);
  EXPECT_EQ(alerts.size() - expected.size(), 99u + 1u);
}

TEST(Sinks, ConsoleLineInput) {
  echoed.clear();
  debug_listener = echo;
  console_line_length = 0;
  EXPECT_EQ(console_line_input(300), 0);  // extended keys are not used
  for (char c : std::string("ab c")) EXPECT_EQ(console_line_input(c), 1);
  EXPECT_EQ(console_line_length, 4);
  EXPECT_EQ(console_line_input(13), 1);
  EXPECT_STREQ(console_line, "ab c");
  EXPECT_EQ(console_line_length, 0);
  EXPECT_EQ(echoed, "ab cab c\n");
  // At most 131 characters; the rest is ignored until Enter.
  for (int i = 0; i < 200; i++) EXPECT_EQ(console_line_input('z'), 1);
  EXPECT_EQ(console_line_length, CONSOLE_LINE_SIZE - 1);
  console_line_input(13);
  debug_listener = nullptr;
  EXPECT_EQ(std::string(console_line), std::string(131, 'z'));
}

TEST(Sinks, CompareDescendingSorts) {
  int32_t v[] = {3, -5, 7, 3, 0};
  std::qsort(v, 5, sizeof v[0], compare_descending);
  const int32_t expected[] = {7, 3, 3, 0, -5};
  for (int i = 0; i < 5; i++) EXPECT_EQ(v[i], expected[i]);
  int32_t big = INT32_MAX, small = INT32_MIN;
  EXPECT_EQ(compare_descending(&big, &small), -1);
  EXPECT_EQ(compare_descending(&small, &big), 1);
  EXPECT_EQ(compare_descending(&big, &big), 0);
}

