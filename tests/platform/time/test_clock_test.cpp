/*
 * Tests parse_test_clock and test_clock_utc_ms. parse_test_clock reads a setting made of a start
 * time, a rate and an optional origin. test_clock_utc_ms maps a real millisecond reading to
 * simulated UTC milliseconds. The start is written as Beijing wall time and stored as UTC
 * milliseconds. The origin is the real time, in milliseconds, at which the clock shows its start;
 * kNow is passed as the current reading and becomes the origin when none is given.
 */
#include "platform/time/test_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/time/beijing_clock.h"

namespace {

namespace bt = platform::time;

// Passed to the parser as the current real time in milliseconds.
constexpr std::int64_t kNow = 1'700'000'000'123;

TEST(TestClockSetting, ReadsStartRateAndOrigin) {
  const auto clock = bt::parse_test_clock("2026-12-16T09:59:30 10 1765000000000", kNow);
  ASSERT_TRUE(clock);
  // Beijing seconds minus the eight-hour offset give UTC seconds, which are then scaled to
  // milliseconds.
  EXPECT_EQ(clock->start_utc_ms,
            (bt::beijing_seconds(2026, 12, 16, 9, 59, 30) - bt::beijing_offset_seconds) * 1000);
  EXPECT_EQ(clock->rate, 10);
  EXPECT_EQ(clock->origin_ms, 1'765'000'000'000);

  // Without an origin, or with "now", the clock starts at the first reading.
  for (const char* text : {"2026-12-16T09:59:30 0.5", "  2026-12-16T09:59:30   0.5  now "}) {
    SCOPED_TRACE(text);
    const auto c = bt::parse_test_clock(text, kNow);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->rate, 0.5);
    EXPECT_EQ(c->origin_ms, kNow);
  }
}

TEST(TestClockSetting, RefusesWhatIsNotOfTheForm) {
  // Each must be refused: a missing rate, a space in place of T, month 13, hour 24, a non-digit, a
  // rate that is zero or negative, junk after the rate, a negative or non-numeric origin, an extra
  // field, and an origin too large for 64 bits.
  for (const char* text :
       {"", "10", "2026-12-16T09:59:30", "2026-12-16 09:59:30 10", "2026-13-16T09:59:30 10",
        "2026-12-16T24:00:00 10", "2026-12-16T09:59:3x 10", "2026-12-16T09:59:30 0", "2026-12-16T09:59:30 -2",
        "2026-12-16T09:59:30 fast", "2026-12-16T09:59:30 10x", "2026-12-16T09:59:30 10 -5",
        "2026-12-16T09:59:30 10 12ab", "2026-12-16T09:59:30 10 0 extra",
        "2026-12-16T09:59:30 10 99999999999999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(bt::parse_test_clock(text, kNow));
  }
}

TEST(TestClockSetting, RunsAtItsRateFromTheOrigin) {
  const auto clock = bt::parse_test_clock("2026-12-16T10:00:00 20 1000", kNow);
  ASSERT_TRUE(clock);
  EXPECT_EQ(bt::test_clock_utc_ms(*clock, 1000), clock->start_utc_ms);
  // At rate 20, three real seconds after the origin move the clock 60 seconds. One real second
  // before the origin, the clock reads 20 seconds before its start.
  EXPECT_EQ(bt::test_clock_utc_ms(*clock, 4000), clock->start_utc_ms + 60'000);  // 3 real s: a minute
  EXPECT_EQ(bt::test_clock_utc_ms(*clock, 0), clock->start_utc_ms - 20'000);     // before the origin
}

}  // namespace
