#pragma once
// The economic calendar file: root Reflash with Counts, then the day's data
// releases (Calendar) and then its finance events (FinceEvent), GBK.
//
// By default release times are the anchor's time of day plus each entry's
// offset, always on today's Beijing date: when the offsets would run over
// midnight (either way) the anchor is moved so that the whole schedule fits
// the day. A fixed start places each release at the start plus its offset,
// on the date that gives (the schedule may cross midnight), so a test can
// have a release a few minutes ahead at any hour.
// A release whose time has come carries its actual value in `true`.

#include <cstdint>
#include <optional>
#include <string>

#include "tools/demo-web/demo_data.h"

namespace tools::demo_web {

struct CalendarAnchor {
  int minute_of_day = 0;                    // the default schedule's anchor
  std::optional<std::int64_t> fixed_start;  // Beijing seconds; overrides the anchor
};

// Beijing seconds of each release of the day that holds beijing_now.
std::vector<std::int64_t> release_times(const DemoData& data, const CalendarAnchor& anchor,
                                        std::int64_t beijing_now);

std::string build_calendar_file(const DemoData& data, const CalendarAnchor& anchor, std::int64_t beijing_now);

// The same day as a small HTML page in GBK (the outside calendar page).
std::string build_calendar_page(const DemoData& data, const CalendarAnchor& anchor, std::int64_t beijing_now);

}  // namespace tools::demo_web
