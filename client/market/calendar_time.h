// The calendar file's dates ("%d-%d-%d", year-month-day) and times ("%d:%d",
// Beijing hour and minute) as Beijing wall-clock seconds, on the same scale
// as the clock's BeijingNow. A text that does not parse, or whose fields are
// out of range (year 1970-9999, month 1-12, day 1-31, hour 0-23, minute
// 0-59), gives nothing; what follows the last field is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvane::market {

// 00:00 of the date.
std::optional<std::int64_t> CalendarDateStart(std::string_view date);
// The date at the time, seconds 0.
std::optional<std::int64_t> CalendarEventTime(std::string_view date, std::string_view time);

}  // namespace tolvane::market
