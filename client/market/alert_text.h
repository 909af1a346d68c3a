#pragma once
// The texts of a price alert: its sound text, direction text, description
// (balloon and spoken text) and the line of its row in the alert list.

#include <string>
#include <string_view>

#include "client/market/alert_entry.h"

namespace tolvane::market {

// The plan text the editor starts with; a plan of exactly this text is no plan.
inline constexpr std::string_view kEmptyPlanText = "计划:";

// "Mt4报警音1" / "Mt4报警音2" (other sound types: empty), then "+语音",
// "+气泡", "+短信" for Voice, Notify and Sms.
std::string AlertSoundText(const AlertEntry& entry);

// "目前上涨已突破" for a Way above 0, "目前下跌已突破" otherwise.
std::string_view AlertDirectionText(int way);

// display name, direction text, ":", Price and, unless Plan is exactly
// "计划:", "," and Plan.
std::string AlertDescription(std::string_view display_name, const AlertEntry& entry);

// Rats, Price, Num and the sound text right-aligned in 7, 10, 7 and 16
// columns ("%7s%10s%7d  %16s"); widths count bytes of the 8-bit code page.
std::string AlertLineText(const AlertEntry& entry);

// The bold line the alert check writes after a report: the same fields in
// 7, 9, 5 and 16 columns ("<b>%7s%9s%5d  %16s</b>").
std::string AlertReportLineText(const AlertEntry& entry);

}  // namespace tolvane::market
