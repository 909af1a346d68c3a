/*
 * Tests CalendarTick, the per-minute step that reminds armed releases shortly before they are due,
 * holds a refresh over the release minute, and asks for a full load when a new weekday starts.
 * OnMinuteTick takes the day, the reader's full flag, a clock from At, the alert time and an on
 * switch. It returns the reminded rows and whether to render, download or start the hold, and
 * OnHoldEnd closes the hold. SetCalendarChoice stores a row's option choice.
 */
#include "client/market/calendar_tick.h"

#include <gtest/gtest.h>

#include "platform/time/beijing_clock.h"

namespace tolvane::market {
namespace {

using platform::time::beijing_seconds;

// Wednesday 2026-12-16 at hh:mm, as the tick computes it.
CalendarTickClock At(int day, int hh, int mm) {
  // The day start and weekday are taken from the same instant as now.
  const std::int64_t now = beijing_seconds(2026, 12, day, hh, mm);
  return {now, platform::time::beijing_day_start(now), platform::time::beijing_weekday(now)};
}

// eventTime is always set on 2026-12-16 whatever the date text, so a test can vary the date text
// alone.
CalendarDay DayWith(int hh, int mm, int state, const char* date = "2026-12-16") {
  CalendarDay day;
  day.dataCount = 1;
  day.dataEvents[0].date = date;
  day.dataEvents[0].eventTime = beijing_seconds(2026, 12, 16, hh, mm);
  day.dataEvents[0].alertState = state;
  return day;
}

TEST(CalendarTick, ArmedReleaseIsRemindedOnceWithinTheAlertTime) {
  // With an alert time of 5, a 20:30 release is reminded from 20:26 to 20:29. At 20:25 it is
  // exactly five minutes ahead, which is too early, and at 20:30 the release minute starts the
  // hold instead.
  for (int minute = 24; minute <= 30; ++minute) {
    SCOPED_TRACE(minute);
    CalendarDay day = DayWith(20, 30, kArmed);
    bool full = false;
    CalendarTick tick;
    const CalendarTickOutcome out = tick.OnMinuteTick(day, full, At(16, 20, minute), 5, true);
    const bool due = minute >= 26 && minute <= 29;
    EXPECT_EQ(out.reminders, due ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(day.dataEvents[0].alertState, due ? kReminderSent : kArmed);
    EXPECT_TRUE(out.render);
    EXPECT_FALSE(out.download);
    EXPECT_EQ(out.arm_hold, minute == 30);
    if (due) {
      // The state is now kReminderSent, so a second tick in the same minute reminds nothing.
      EXPECT_TRUE(tick.OnMinuteTick(day, full, At(16, 20, minute), 5, true).reminders.empty());
    }
  }
  // An unarmed release, or one without a time, is never reminded.
  for (CalendarDay day : {DayWith(20, 30, kNotArmed), DayWith(20, 30, kPublishedOrPast)}) {
    bool full = false;
    CalendarTick tick;
    EXPECT_TRUE(tick.OnMinuteTick(day, full, At(16, 20, 27), 5, true).reminders.empty());
  }
  CalendarDay untimed = DayWith(20, 30, kArmed);
  untimed.dataEvents[0].eventTime = 0;
  bool full = false;
  CalendarTick tick;
  // eventTime 0 is never reminded, even with an alert time of 10.
  EXPECT_TRUE(tick.OnMinuteTick(untimed, full, At(16, 20, 27), 10, true).reminders.empty());
}

TEST(CalendarTick, TheReleaseMinuteDownloadsEveryTickUntilTheHoldEnds) {
  CalendarDay day = DayWith(20, 30, kReminderSent);
  bool full = false;
  CalendarTick tick;
  // At the release minute of a reminded release, the tick starts the hold and sets
  // CalendarRefresh.
  CalendarTickOutcome out = tick.OnMinuteTick(day, full, At(16, 20, 30), 5, true);
  EXPECT_TRUE(out.arm_hold);
  EXPECT_TRUE(out.render);
  EXPECT_TRUE(tick.state.CalendarRefresh);
  // A second armed release due meanwhile is not scanned.
  day.dataCount = 2;
  day.dataEvents[1].eventTime = beijing_seconds(2026, 12, 16, 20, 35);
  day.dataEvents[1].alertState = kArmed;
  // During the hold every tick downloads and nothing renders. The 20:35 release would be due from
  // 20:31 yet stays unscanned.
  for (int minute = 31; minute <= 33; ++minute) {
    out = tick.OnMinuteTick(day, full, At(16, 20, minute), 5, true);
    EXPECT_TRUE(out.download);
    EXPECT_FALSE(out.render);
    EXPECT_TRUE(out.reminders.empty());
  }
  tick.OnHoldEnd();
  // After OnHoldEnd scanning resumes; at 20:34 the release is one minute ahead and is reminded.
  out = tick.OnMinuteTick(day, full, At(16, 20, 34), 5, true);
  EXPECT_FALSE(out.download);
  EXPECT_EQ(out.reminders, std::vector<int>{1});
  // Once published, the release minute no longer starts a refresh.
  day.dataEvents[0].alertState = kPublishedOrPast;
  EXPECT_FALSE(tick.OnMinuteTick(day, full, At(16, 20, 30), 5, true).arm_hold);
}

TEST(CalendarTick, ANewWeekdayRefreshesWithAFullLoadUntilItsCalendarIsIn) {
  CalendarDay day = DayWith(20, 30, kPublishedOrPast, "2026-12-17");
  day.dataEvents[0].eventTime = beijing_seconds(2026, 12, 17, 20, 30);
  bool full = false;
  CalendarTick tick;
  // Saturday and Sunday after Thursday's calendar: nothing new.
  for (int d : {19, 20}) {
    const CalendarTickOutcome out = tick.OnMinuteTick(day, full, At(d, 0, 5), 5, true);
    EXPECT_FALSE(out.download) << d;
    EXPECT_TRUE(out.render) << d;
    EXPECT_FALSE(full);
  }
  // Monday 2026-12-21 has no calendar yet. From 00:00 every tick downloads and sets full, so the
  // reader will load the next file in full.
  for (int minute : {0, 1}) {
    const CalendarTickOutcome out = tick.OnMinuteTick(day, full, At(21, 0, minute), 5, true);
    EXPECT_TRUE(out.download);
    EXPECT_FALSE(out.render);
    EXPECT_TRUE(full);
  }
  // Monday's file arrived and was read in full.
  day = DayWith(20, 30, kArmed, "2026-12-21");
  day.dataEvents[0].eventTime = beijing_seconds(2026, 12, 21, 0, 5);
  // Cleared as a completed full load would leave it.
  full = false;
  // The file's date now matches today, so the refresh ends. The 00:05 release, three minutes
  // ahead, is reminded in this same tick.
  const CalendarTickOutcome out = tick.OnMinuteTick(day, full, At(21, 0, 2), 5, true);
  EXPECT_FALSE(out.download);
  EXPECT_FALSE(tick.state.CalendarRefresh);
  EXPECT_EQ(out.reminders, std::vector<int>{0});  // scanned in the same tick
  EXPECT_EQ(tick.state.CalendarDayStart, beijing_seconds(2026, 12, 21));
}

TEST(CalendarTick, OffEmptyOrUndatedDays) {
  CalendarDay day = DayWith(20, 30, kArmed);
  bool full = true;
  CalendarTick tick;
  // Turned off, the tick does nothing and leaves full as it was.
  const CalendarTickOutcome off = tick.OnMinuteTick(day, full, At(16, 20, 27), 5, false);
  EXPECT_TRUE(off.reminders.empty());
  EXPECT_FALSE(off.render || off.download);
  EXPECT_TRUE(full);

  CalendarDay empty;
  // A day without releases takes today as its calendar day and still renders.
  const CalendarTickOutcome out = tick.OnMinuteTick(empty, full, At(16, 20, 27), 5, true);
  EXPECT_EQ(tick.state.CalendarDayStart, At(16, 0, 0).TodayStart);
  EXPECT_TRUE(out.render);
  EXPECT_TRUE(full);  // the first calendar is still to be read in full
  // A date that does not parse falls back to the value passed in, here 42.
  for (const char* date : {"", "待定"}) EXPECT_EQ(CalendarDayStartOf(DayWith(1, 0, 0, date), 42), 42) << date;
}

TEST(CalendarChoice, ARowOptionSetsItsStateOnlyWhereTheDayHasARelease) {
  CalendarDays days{};
  days[1].dataCount = 2;
  // true sets the row's alert state and false its SMS state; the other state is left alone.
  EXPECT_TRUE(SetCalendarChoice(days, 1, 1, true, kArmed));
  EXPECT_EQ(days[1].dataEvents[1].alertState, kArmed);
  EXPECT_TRUE(SetCalendarChoice(days, 1, 0, false, 1));
  EXPECT_EQ(days[1].dataEvents[0].smsState, 1);
  EXPECT_EQ(days[1].dataEvents[0].alertState, kNotArmed);
  // The row must lie inside the day's count: row 2 of a two-row day, any row of an empty day and a
  // negative row are all refused.
  for (auto [day, row] : {std::pair{1, 2}, std::pair{0, 0}, std::pair{2, 0}, std::pair{1, -1}})
    EXPECT_FALSE(SetCalendarChoice(days, day, row, true, kArmed)) << day << " " << row;
  EXPECT_EQ(days[1].dataEvents[2].alertState, kNotArmed);
}

}  // namespace
}  // namespace tolvane::market
