#pragma once
// The economic calendar file: root Reflash with Counts, then the day's data
// releases (Calendar) and then its finance events (FinceEvent), GBK.
//
// Release times are the anchor's time of day plus each entry's offset,
// always on today's Beijing date. When the offsets would run over midnight
// (either way) the anchor is moved so that the whole schedule fits the day.
// A release whose time has come carries its actual value in `true`.

#include <cstdint>
#include <string>

#include "tools/demo-web/demo_data.h"

namespace tools::demo_web {

// Beijing seconds of each release of the day that holds beijing_now.
std::vector<std::int64_t> release_times(const DemoData& data, int anchor_minute_of_day, std::int64_t beijing_now);

std::string build_calendar_file(const DemoData& data, int anchor_minute_of_day, std::int64_t beijing_now);

// The same day as a small HTML page in GBK (the outside calendar page).
std::string build_calendar_page(const DemoData& data, int anchor_minute_of_day, std::int64_t beijing_now);

}  // namespace tools::demo_web
