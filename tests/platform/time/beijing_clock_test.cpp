/*
 * Checks a fixed UTC+8 clock. beijing_now reads a replaceable wall-clock source of UTC seconds and
 * adds eight hours. beijing_broken_down splits those shifted seconds into date fields, and
 * beijing_day_start and beijing_weekday derive the day boundary and the weekday, with 0 for Sunday
 * through 6 for Saturday. beijing_seconds builds the same shifted seconds from a Beijing date, so
 * 0 is midnight on 1 January 1970 in Beijing.
 */
#include "platform/time/beijing_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

namespace bt = platform::time;

// Runs each test under a zone with summer time, so any use of the host zone
// shows as an hour's error; restores the zone and the clock afterwards.
class BeijingClock : public ::testing::TestWithParam<const char*> {
 protected:
  // The old TZ is copied into a string because the pointer getenv returns may not stay valid after
  // the setenv that follows.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had_tz_ = tz != nullptr;
    if (had_tz_) saved_tz_ = tz;
    setenv("TZ", GetParam(), 1);
    // tzset makes the C library reread TZ, so the new zone takes effect.
    tzset();
  }
  // Clears the clock source, then restores TZ, unsetting it when it was absent before, because an
  // empty TZ is not the same as no TZ.
  void TearDown() override {
    bt::set_wall_clock_source({});
    if (had_tz_) {
      setenv("TZ", saved_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  bool had_tz_ = false;
  std::string saved_tz_;
};

// Real UTC seconds of a UTC date and time.
std::int64_t utc(int y, int m, int d, int h, int min, int s) {
  // Value-initialised, so the fields not set here start at zero; timegm reads the fields as UTC
  // and ignores TZ.
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = min;
  tm.tm_sec = s;
  return static_cast<std::int64_t>(timegm(&tm));
}

TEST_P(BeijingClock, DayAndWeekdayAroundMidnightInSummer) {
  // 2025-07-06 was a Sunday. Beijing 23:59:59 on Saturday 5 July is
  // 15:59:59 UTC; one second later it is Sunday 00:00:00 in Beijing.
  bt::set_wall_clock_source([] { return utc(2025, 7, 5, 15, 59, 59); });
  const auto before = bt::beijing_now();
  auto t = bt::beijing_broken_down(before);
  EXPECT_EQ(t.year, 2025);
  EXPECT_EQ(t.month, 7);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
  EXPECT_EQ(t.second, 59);
  EXPECT_EQ(t.weekday, 6);
  EXPECT_EQ(bt::beijing_weekday(before), 6);
  // The day start of 23:59:59 is that day's midnight, as the three-argument beijing_seconds gives
  // it.
  EXPECT_EQ(bt::beijing_day_start(before), bt::beijing_seconds(2025, 7, 5));

  bt::set_wall_clock_source([] { return utc(2025, 7, 5, 16, 0, 0); });
  const auto after = bt::beijing_now();
  t = bt::beijing_broken_down(after);
  EXPECT_EQ(t.day, 6);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.weekday, 0);
  EXPECT_EQ(bt::beijing_weekday(after), 0);
  // At exactly midnight, the day start is the instant itself.
  EXPECT_EQ(bt::beijing_day_start(after), after);
  EXPECT_EQ(after, bt::beijing_seconds(2025, 7, 6, 0, 0, 0));
}

TEST_P(BeijingClock, ConversionsAgreeAcrossTheYear) {
  // Around the host zone's summer-time changes and a leap day.
  const int dates[][6] = {
      {2025, 3, 30, 2, 30, 0}, {2025, 3, 9, 2, 30, 0}, {2025, 10, 26, 2, 30, 0},
      {2024, 2, 29, 23, 59, 59}, {1970, 1, 1, 0, 0, 0}, {2038, 1, 19, 11, 14, 8},
  };
  // The 02:30 times fall in an hour that is skipped or repeated in Berlin or New York on those
  // dates, so any conversion through the host zone would be shifted there.
  for (const auto& d : dates) {
    const auto s = bt::beijing_seconds(d[0], d[1], d[2], d[3], d[4], d[5]);
    const auto t = bt::beijing_broken_down(s);
    EXPECT_EQ(t.year, d[0]);
    EXPECT_EQ(t.month, d[1]);
    EXPECT_EQ(t.day, d[2]);
    EXPECT_EQ(t.hour, d[3]);
    EXPECT_EQ(t.minute, d[4]);
    EXPECT_EQ(t.second, d[5]);
    EXPECT_EQ(t.weekday, bt::beijing_weekday(s));
    EXPECT_EQ(bt::beijing_day_start(s), bt::beijing_seconds(d[0], d[1], d[2]));
    // For 29 February 2024 this asks for day 30 of February, so beijing_seconds must roll an
    // out-of-range day into the next month.
    EXPECT_EQ(bt::beijing_day_start(s) + 86400, bt::beijing_seconds(d[0], d[1], d[2] + 1));
  }
  EXPECT_EQ(bt::beijing_weekday(bt::beijing_seconds(1970, 1, 1)), 4);
  // Second -1 is 23:59:59 on the day before the epoch, so its day starts at -86400 and it falls on
  // Wednesday (3). This needs floor division, since truncation would place it in day 0.
  EXPECT_EQ(bt::beijing_day_start(-1), -86400);
  EXPECT_EQ(bt::beijing_weekday(-1), 3);
}

TEST_P(BeijingClock, NowFollowsTheSystemClockWhenNoSourceIsSet) {
  bt::set_wall_clock_source([] { return std::int64_t{1000}; });
  // A fixed source of 1000 UTC seconds reads as 1000 seconds plus eight hours.
  EXPECT_EQ(bt::beijing_now(), 1000 + 8 * 3600);
  bt::set_wall_clock_source({});
  const auto system = static_cast<std::int64_t>(std::time(nullptr)) + 8 * 3600;
  // With the source cleared, now follows the system time; five seconds of slack allows for a slow
  // run.
  EXPECT_NEAR(static_cast<double>(bt::beijing_now()), static_cast<double>(system), 5.0);
}

INSTANTIATE_TEST_SUITE_P(SummerTimeZones, BeijingClock,
                         ::testing::Values("Europe/Berlin", "America/New_York"));

}  // namespace
