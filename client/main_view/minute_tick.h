// The main window's minute tick (IDT_MINUTE_TICK) as far as the clock, the
// quotes and the feeds go, and the clock line with the market-hours
// reminders. The calendar's part of the tick (reminder sound, date change,
// calendar download, reminder scan, redraw) is a second handler of the same
// timer, registered after this one: it reads the clock values and
// BeijingWeekday that this handler leaves in the view.
//
// OnMinuteTick, in order:
//   - the Beijing clock values of the view (BeijingNow on the minute);
//   - BeijingWeekday and ShownWeekday, ShownWeekday 5 on Saturday and
//     Sunday; at a weekend with QuotesIdle set the flag is cleared and the
//     weekend notice comes (a beep, then the box "温馨提醒" owned by the
//     main window) once the whole tick has run, so a box left open never
//     holds the tick's other steps back;
//   - UpdateClockAndMarketHours;
//   - TM_DOWNLOAD_NEWSQUOTE 4 to the download thread, every minute;
//   - IDT_FEED_CYCLE armed for 10 s.
//
// UpdateClockAndMarketHours (also at IDT_MAIN_START): the clock line in
// Daily_linktext, a change of the shown weekday taken over (ClockWeekday,
// SelectedWeekday, NoMoreEventsBalloons cleared), and each market-hours
// reminder of this minute as a balloon "Tolvane：" and TM_SPEAK_ALERT 1 with
// the text as its payload.
#pragma once

#include <string_view>

#include "client/main_view/main_view.h"
#include "client/main_view/schedule_host.h"

namespace tolvane {

inline constexpr std::string_view kWeekendNotice =
    "还这么努力啊，今天可是周末啊，外盘休市。您可以出去走走放松一下！";
inline constexpr std::string_view kNoticeCaption = "温馨提醒";

void OnMinuteTick(MainView& view, ScheduleHost& host);
void UpdateClockAndMarketHours(MainView& view, ScheduleHost& host);

}  // namespace tolvane
