/*
 * Carries the calendar's refresh and hold state between minute ticks. OnMinuteTick first works out
 * day 0's date, then either asks for a download or scans for due reminders and asks for a redraw.
 * OnHoldEnd, called by the hold timer, clears the refresh that a release reaching its minute
 * started.
 */
#include "client/market/calendar_tick.h"

#include "client/market/calendar_time.h"

namespace tolvane::market {

std::int64_t CalendarDayStartOf(const CalendarDay& day0, std::int64_t TodayStart) {
  if (day0.dataCount <= 0 || day0.dataEvents[0].date.empty()) return TodayStart;
  return CalendarDateStart(day0.dataEvents[0].date).value_or(TodayStart);
}

CalendarTickOutcome CalendarTick::OnMinuteTick(CalendarDay& day0, bool& CalendarFullLoad,
                                               const CalendarTickClock& clock, int AlertTime, bool enabled) {
  CalendarTickOutcome out;
  // This is updated even when calendar work is off, so a later enabled tick compares against the
  // current data.
  state.CalendarDayStart = CalendarDayStartOf(day0, clock.TodayStart);
  if (!enabled) return out;

  // A new day on Saturday or Sunday starts no refresh.
  if (clock.TodayStart > state.CalendarDayStart && clock.BeijingWeekday >= 1 && clock.BeijingWeekday <= 5) {
    state.CalendarRefresh = true;
    state.DateChangeRefresh = true;
    CalendarFullLoad = true;
  } else {
    if (day0.dataCount > 0) CalendarFullLoad = false;
    if (state.DateChangeRefresh) {
      state.DateChangeRefresh = false;
      // A refresh that a release hold also wants is kept until OnHoldEnd.
      if (!state.HoldArmed) state.CalendarRefresh = false;
    }
  }
  if (state.CalendarRefresh) {
    out.download = true;
    return out;
  }

  // AlertTime 10 gives 600 s: a release 599 s ahead is reminded, one exactly 600 s ahead waits for
  // a later tick.
  const std::int64_t window = std::int64_t{AlertTime} * 60;
  for (int i = 0; i < day0.dataCount; ++i) {
    DataEvent& e = day0.dataEvents[static_cast<std::size_t>(i)];
    const std::int64_t d = e.eventTime - clock.BeijingNow;
    if (e.eventTime != 0 && d > 0 && d < window && e.alertState == kArmed) {
      e.alertState = kReminderSent;
      out.reminders.push_back(i);
    }
    // d is 0 only when the release's second matches BeijingNow exactly; the hold is armed again on
    // each tick that does so.
    if (d == 0 && e.alertState != kPublishedOrPast) {
      state.CalendarRefresh = true;
      state.HoldArmed = true;
      out.arm_hold = true;
    }
  }
  out.render = true;
  return out;
}

void CalendarTick::OnHoldEnd() {
  state.CalendarRefresh = false;
  state.HoldArmed = false;
}

}  // namespace tolvane::market
