// The Beijing clock values of the main view, all from the one UTC-arithmetic
// clock (platform/time): a Beijing wall-clock time is held as seconds since
// 1970 as if that wall clock were UTC, so the host's time zone never enters.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/time/beijing_clock.h"

namespace tolvane {

struct ClockValues {
  std::int64_t NowUtc = 0;                  // system time, UTC seconds
  platform::time::BeijingTime BeijingTm{};  // breakdown of NowUtc + 8 h
  std::int64_t BeijingNow = 0;              // Beijing wall clock, seconds set to 0
  std::int64_t TodayStart = 0;              // 00:00 of the Beijing date
};

ClockValues ComputeClockValues();
ClockValues ClockValuesAt(std::int64_t now_utc);

// The day the calendar opens on: today, or the previous Friday at weekends,
// with its weekday 1 (Monday) to 5 (Friday).
struct CalendarDayChoice {
  std::int64_t CalendarDate = 0;
  int Weekday = 5;
};
CalendarDayChoice ChooseCalendarDay(std::int64_t beijing_now);

// The weekday options of the calendar, Monday first. Option_Thr is
// Wednesday and Option_Wes Thursday: the names are what the skin holds.
inline constexpr std::array<std::string_view, 5> kWeekdayOptions = {"Option_Mon", "Option_Tues", "Option_Thr",
                                                                    "Option_Wes", "Option_Fri"};

}  // namespace tolvane
