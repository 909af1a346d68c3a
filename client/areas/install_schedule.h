// Wires the main window's scheduled work into its router: the minute tick's
// clock, quote and feed steps (IDT_MINUTE_TICK, registered before the
// calendar's own handler of that timer), the download sequencer and the
// feed cycle (IDT_DOWNLOAD_SEQUENCER, IDT_FEED_CYCLE), the flash-news and
// news balloons (IDT_FLASH_BALLOONS, IDT_NEWS_BALLOONS), the loading
// animation (IDT_LOADING_ANIMATION), and the view's steps for the clock line
// with the market-hours reminders and the two news pages.
#pragma once

#include "client/areas/area_context.h"

namespace tolvane {

// Call once, with the context InstallMainView answered, before the loop runs.
void InstallSchedule(AreaContext& areas);

}  // namespace tolvane
