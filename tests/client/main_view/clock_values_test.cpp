/*
 * Checks that ClockValuesAt yields Beijing wall-clock fields whatever the host time zone is, and
 * that ChooseCalendarDay opens the calendar on today from Monday to Friday and on the previous
 * Friday at the weekend. The helper Utc turns a Beijing wall time into the UTC instant that both
 * functions take.
 */
#include "client/main_view/clock_values.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "platform/time/beijing_clock.h"

namespace tolvane {
namespace {

namespace bt = platform::time;

// UTC seconds of a Beijing wall-clock time.
std::int64_t Utc(int y, int m, int d, int h, int min) {
  // beijing_seconds counts a wall time as seconds on the Beijing clock, so subtracting the offset
  // gives the UTC instant.
  return bt::beijing_seconds(y, m, d, h, min) - bt::beijing_offset_seconds;
}

TEST(ClockValues, AreBeijingWallClockWhateverTheHostZone) {
  // A host zone with summer time must not move the values (2026-07-15 is a
  // Wednesday; 23:59 Beijing is still Wednesday).
  const char* old = getenv("TZ");
  std::string saved = old != nullptr ? old : "";
  setenv("TZ", "America/New_York", 1);
  tzset();
  // The 42 seconds show up in BeijingTm.second, while BeijingNow equals 23:59:00, without them.
  const ClockValues v = ClockValuesAt(Utc(2026, 7, 15, 23, 59) + 42);
  if (old != nullptr) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();

  EXPECT_EQ(v.BeijingTm.hour, 23);
  EXPECT_EQ(v.BeijingTm.minute, 59);
  EXPECT_EQ(v.BeijingTm.second, 42);
  EXPECT_EQ(v.BeijingTm.weekday, 3);
  EXPECT_EQ(v.BeijingNow, bt::beijing_seconds(2026, 7, 15, 23, 59));
  EXPECT_EQ(v.TodayStart, bt::beijing_seconds(2026, 7, 15));
  EXPECT_EQ(ChooseCalendarDay(v.BeijingNow).Weekday, 3);
}

TEST(ClockValues, CalendarOpensOnTodayOrThePreviousFriday) {
  struct Case {
    int day;  // of July 2026; the 13th is a Monday
    int weekday;
    int calendar_day;
    std::string_view option;
  };
  // July 18 and 19 are Saturday and Sunday. Both open on Friday the 17th with weekday 5. The
  // option names are looked up with weekday − 1.
  const Case cases[] = {
      {13, 1, 13, "Option_Mon"}, {15, 3, 15, "Option_Thr"}, {16, 4, 16, "Option_Wes"},
      {17, 5, 17, "Option_Fri"}, {18, 5, 17, "Option_Fri"}, {19, 5, 17, "Option_Fri"},
  };
  for (const Case& c : cases) {
    // 23:30 checks that a late hour does not move the chosen day.
    const std::int64_t now = bt::beijing_seconds(2026, 7, c.day, 23, 30);
    const CalendarDayChoice choice = ChooseCalendarDay(now);
    EXPECT_EQ(choice.Weekday, c.weekday) << "July " << c.day;
    EXPECT_EQ(bt::beijing_day_start(choice.CalendarDate), bt::beijing_seconds(2026, 7, c.calendar_day)) << c.day;
    EXPECT_EQ(kWeekdayOptions[static_cast<std::size_t>(choice.Weekday - 1)], c.option) << c.day;
  }
}

}  // namespace
}  // namespace tolvane
