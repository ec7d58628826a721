/*
 * Drives the small output and input routines at the bottom of the engine and checks what reaches
 * the outside. An alert_capture guard is the observer: while one is in scope, text sent by alert,
 * engine_assert and the console echo collects in it instead of being lost. The tests share global
 * state such as console_line_length, so they set it before relying on it. The sort comparator is
 * checked directly, without a guard.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/ground/sinks.h"
#include "tests/support/alert_capture.h"

TEST(Sinks, AlertReachesListenerOnlyWhenAttached) {
  alert("dropped");
  {
    alert_capture capture;
    alert("seen");
    // Guards nest: the inner one sees only its own alerts.
    {
      alert_capture inner;
      alert("inner");
      EXPECT_EQ(inner.alerts, std::vector<std::string>{"inner"});
    }
    alert("seen again");
    EXPECT_EQ(capture.alerts, (std::vector<std::string>{"seen", "seen again"}));
  }
  // With both guards gone the listeners are null again, so leaving the outer scope must restore
  // the state before any guard existed.
  EXPECT_EQ(alert_listener, nullptr);
  EXPECT_EQ(debug_listener, nullptr);
  EXPECT_EQ(clock_ms(), 0u);
}

TEST(Sinks, AssertReportsThroughAlertAndReturns) {
  alert_capture capture;
  // A nonzero condition adds no alert, which is why four are counted from the five calls.
  engine_assert(1, "Genfuncs", 51, "never seen");
  engine_assert(0, "Genfuncs", 51, "libcheck: a stone's army has no liberty");
  engine_assert(0, "Avsaf", 1093);
  // A long unit name or message is cut to the 100-byte text, never written past it.
  engine_assert(0, std::string(300, 'x').c_str(), 1);
  engine_assert(0, "Fan", 1, std::string(300, 'y').c_str());
  ASSERT_EQ(capture.alerts.size(), 4u);
  EXPECT_EQ(capture.alerts[0], "assertion failure: File Genfuncs line 51: libcheck: a stone's army has no liberty");
  EXPECT_EQ(capture.alerts[1], "assertion failure: File Avsaf line 1093");
  EXPECT_EQ(capture.alerts[2].size(), 99u);
  // The prefix up to the second colon and its space takes 36 characters, so 63 of the 300 y's fit
  // in 99, leaving one byte for the terminator.
  EXPECT_EQ(capture.alerts[3], "assertion failure: File Fan line 1: " + std::string(99 - 36, 'y'));
}

TEST(Sinks, ConsoleLineInput) {
  alert_capture capture{true};
  console_line_length = 0;
  EXPECT_EQ(console_line_input(300), 0);  // extended keys are not used
  for (char c : std::string("ab c")) EXPECT_EQ(console_line_input(c), 1);
  EXPECT_EQ(console_line_length, 4);
  EXPECT_EQ(console_line_input(13), 1);
  EXPECT_STREQ(console_line, "ab c");
  EXPECT_EQ(console_line_length, 0);
  // Typing echoes "ab c" character by character, then Enter writes the whole line again with a
  // newline.
  EXPECT_EQ(capture.debug, "ab cab c\n");
  // At most 131 characters; the rest is ignored until Enter.
  for (int i = 0; i < 200; i++) EXPECT_EQ(console_line_input('z'), 1);
  EXPECT_EQ(console_line_length, CONSOLE_LINE_SIZE - 1);
  console_line_input(13);
  EXPECT_EQ(std::string(console_line), std::string(131, 'z'));
}

TEST(Sinks, CompareDescendingSorts) {
  int32_t v[] = {3, -5, 7, 3, 0};
  std::qsort(v, 5, sizeof v[0], compare_descending);
  const int32_t expected[] = {7, 3, 3, 0, -5};
  for (int i = 0; i < 5; i++) EXPECT_EQ(v[i], expected[i]);
  // The difference of these two does not fit in int32_t, so a comparator that subtracted would
  // overflow here.
  int32_t big = INT32_MAX, small = INT32_MIN;
  EXPECT_EQ(compare_descending(&big, &small), -1);
  EXPECT_EQ(compare_descending(&small, &big), 1);
  EXPECT_EQ(compare_descending(&big, &big), 0);
}

