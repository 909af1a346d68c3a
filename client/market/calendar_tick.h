// The calendar's share of the minute tick: the day the stored calendar
// belongs to, the per-minute refresh, and the reminder scan.
//
// Each tick, with calendar work on (FinanceKey or SoftPer):
// - A new day (TodayStart after the calendar's day, Monday to Friday) starts
//   a per-minute refresh with a full load. It ends at the first tick that
//   finds the calendar of the new day loaded; the reminder scan then runs in
//   that same tick.
// - While the refresh runs the calendar is downloaded every tick and nothing
//   is scanned or drawn.
// - Otherwise each release of day 0 is scanned in index order: one armed
//   (state 1) and due within AlertTime minutes (0 < d < AlertTime x 60 s,
//   d = eventTime - BeijingNow) goes to state 3 and is reminded; one whose
//   minute is now (d = 0) and is not in state 2 starts the refresh for the
//   ten minutes of the hold timer, which ends it. Then day 0 is drawn.
// CalendarFullLoad is cleared on a tick that finds no new day, unless day 0
// holds no release yet (a first download slower than a minute must still be
// read as a full load).
#pragma once

#include <cstdint>
#include <vector>

#include "client/market/calendar_day.h"

namespace tolvane::market {

struct CalendarTickClock {
  std::int64_t BeijingNow = 0;
  std::int64_t TodayStart = 0;
  int BeijingWeekday = 0;  // 0 Sunday ... 6 Saturday
};

struct CalendarTickState {
  std::int64_t CalendarDayStart = 0;  // 00:00 of the date of day 0's first release
  bool CalendarRefresh = false;       // download every tick instead of scanning
  bool DateChangeRefresh = false;     // the refresh was started by a new day
  bool HoldArmed = false;             // the ten-minute hold is running
};

struct CalendarTickOutcome {
  bool download = false;       // StartCalendarDownload with file id 5
  std::vector<int> reminders;  // WM_CALENDAR_REMINDER (0, index), in order
  bool arm_hold = false;       // (re)arm the ten-minute hold
  bool render = false;         // draw day 0
};

// Day 0's day: TodayStart when it holds no release or its first release's
// date is empty or does not parse.
std::int64_t CalendarDayStartOf(const CalendarDay& day0, std::int64_t TodayStart);

class CalendarTick {
 public:
  // Runs the calendar steps of one tick; `enabled` is FinanceKey or SoftPer.
  // Day 0's states change as the scan says.
  CalendarTickOutcome OnMinuteTick(CalendarDay& day0, bool& CalendarFullLoad, const CalendarTickClock& clock,
                                   int AlertTime, bool enabled);
  // The hold timer's tick: the refresh ends.
  void OnHoldEnd();

  CalendarTickState state;
};

}  // namespace tolvane::market
