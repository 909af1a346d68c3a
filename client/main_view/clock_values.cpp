/*
 * Derives the main view's Beijing clock values from a UTC time by adding a fixed offset. No host
 * time zone is involved. ChooseCalendarDay moves weekend times back to Friday.
 */
#include "client/main_view/clock_values.h"

namespace tolvane {

namespace bt = platform::time;

ClockValues ClockValuesAt(std::int64_t now_utc) {
  ClockValues v;
  v.NowUtc = now_utc;
  const std::int64_t beijing = now_utc + bt::beijing_offset_seconds;
  v.BeijingTm = bt::beijing_broken_down(beijing);
  // Truncates to the whole minute, so a Beijing value of 1000 becomes 960.
  v.BeijingNow = (beijing / 60) * 60;
  v.TodayStart = bt::beijing_day_start(beijing);
  return v;
}

// The platform gives Beijing time, so the offset is taken off here and added back in
// ClockValuesAt.
ClockValues ComputeClockValues() { return ClockValuesAt(bt::beijing_now() - bt::beijing_offset_seconds); }

CalendarDayChoice ChooseCalendarDay(std::int64_t beijing_now) {
  CalendarDayChoice c;
  c.CalendarDate = beijing_now;
  const int weekday = bt::beijing_weekday(beijing_now);
  // Weekday 6 (Saturday) steps back one day and weekday 0 (Sunday) steps back two, both landing on
  // Friday. The time of day is kept.
  if (weekday == 6) {
    c.CalendarDate -= 86400;
    c.Weekday = 5;
  } else if (weekday == 0) {
    c.CalendarDate -= 172800;
    c.Weekday = 5;
  } else {
    c.Weekday = weekday;
  }
  return c;
}

}  // namespace tolvane
