// The balloon timers of the main window and the loading animation.
//
// IDT_FLASH_BALLOONS, every 8 s: the flash item of the countdown (2, 1 or 0)
// under "金融快讯:", a click showing the flash-news tab; the countdown goes
// down to 0, whose tick is the last (a countdown outside 0 to 2 ends the
// timer at once).
//
// IDT_NEWS_BALLOONS, every 8 s: for countdown c > 0 the foreign-exchange
// item 4 + c under "外汇新闻:" (3 + c while the first head item is new, whose
// own balloon "机构分析:" then comes last, at count 0), else item 4; a click
// opens the item's link. The tick of count 0 is the last.
//
// Both play the balloon sound (job 3) with each tick while BalloonSound is
// on; with balloons off nothing is shown and the counts still run down.
//
// IDT_LOADING_ANIMATION, every 60 ms until the calendar is drawn: frame
// LoadingFrame of the loading label and icon, then the next frame.
#pragma once

#include <string_view>

#include "client/main_view/main_view.h"
#include "client/main_view/schedule_host.h"

namespace tolvane {

inline constexpr std::string_view kFlashBalloonTitle = "金融快讯:";
inline constexpr std::string_view kAnalysisBalloonTitle = "机构分析:";
inline constexpr std::string_view kFxNewsBalloonTitle = "外汇新闻:";

void OnFlashBalloonTick(MainView& view, ScheduleHost& host);
void OnNewsBalloonTick(MainView& view, ScheduleHost& host);
void OnLoadingAnimationTick(MainView& view);

}  // namespace tolvane
