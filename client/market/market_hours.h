#pragma once
// The market-hours reminders by Beijing time, one minute before a market of
// the world opens or closes, and the main window's clock line.

#include <string>
#include <string_view>
#include <vector>

#include "client/market/winter_flags.h"
#include "platform/time/beijing_clock.h"

namespace tolvane::market {

inline constexpr std::string_view kMarketHoursTitle = "Tolvane：";

// The reminder texts of that hour and minute, in table order (at most one
// today; the check does not depend on the weekday).
std::vector<std::string_view> MarketHoursReminders(int hour, int minute, const WinterFlags& flags);

// "北京时间：{c #F27D30}2026年12月18日 12:00 星期五{/c}".
std::string ClockLineText(const platform::time::BeijingTime& time);

}  // namespace tolvane::market
