// The test clock of TOLVANE_CLOCK drives the window timers and the Beijing
// clock together: a program of its own, so the setting is read before
// anything else asks for the time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/time/beijing_clock.h"
#include "platform/time/test_clock.h"
#include "test_support.h"

using namespace desktop_test;

namespace {

namespace bt = platform::time;

TEST(TestClockTimers, AMinuteOfTimersAndWallClockPassesInAFractionOfIt) {
  bt::set_test_clock_variable("TOLVANE_CLOCK");
  ::setenv("TOLVANE_CLOCK", "2026-12-16T10:00:00 100", 1);
  const auto real_start = std::chrono::steady_clock::now();
  const std::int64_t start = bt::beijing_seconds(2026, 12, 16, 10, 0, 0);
  EXPECT_GE(bt::beijing_now(), start);
  EXPECT_LT(bt::beijing_now(), start + 30);

  int ticks = 0;
  FnHandler handler{[&](const Message& m) -> LResult {
    if (m.id == WM_TIMER) ++ticks;
    return default_window_proc(m);
  }};
  const Hwnd hwnd = make_window(&handler);
  ASSERT_NE(hwnd, 0u);
  ASSERT_TRUE(set_timer(hwnd, 7, 60000));
  ASSERT_TRUE(run_until([&] { return ticks > 0; }));

  // A minute on both clocks; at a hundred times real time that is 0.6 s, far
  // less than the minute itself even on a loaded machine.
  EXPECT_GE(bt::beijing_now(), start + 60);
  EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(30));
  destroy_window(hwnd);
}

}  // namespace
