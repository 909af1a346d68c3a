/*
 * Wires the schedule into the main window. The constructor registers one router handler per timer,
 * forwarding to the FeedSchedule member or to free handler functions, and fills three of the
 * view's step slots. The lambdas hold this, the view and the host by reference, which is why
 * copying is deleted.
 */
#include "client/main_view/main_schedule.h"

#include "client/main_view/minute_tick.h"
#include "client/main_view/news_balloons.h"
#include "client/main_view/news_page_writer.h"

namespace tolvane {

MainSchedule::MainSchedule(Router& router, MainView& view, ScheduleHost& host) : feeds_(view, host) {
  router.OnTimer(IDT_MINUTE_TICK, [&view, &host] { OnMinuteTick(view, host); });
  router.OnTimer(IDT_DOWNLOAD_SEQUENCER, [this] { feeds_.OnSequencerTick(); });
  router.OnTimer(IDT_FEED_CYCLE, [this] { feeds_.OnFeedCycleTick(); });
  router.OnTimer(IDT_FLASH_BALLOONS, [&view, &host] { OnFlashBalloonTick(view, host); });
  router.OnTimer(IDT_NEWS_BALLOONS, [&view, &host] { OnNewsBalloonTick(view, host); });
  router.OnTimer(IDT_LOADING_ANIMATION, [&view] { OnLoadingAnimationTick(view); });

  MainViewSteps& steps = view.steps();
  steps.update_clock_and_market_hours = [&view, &host] { UpdateClockAndMarketHours(view, host); };
  steps.write_head_news_page = [&view, &host] { WriteHeadNewsPage(view, host); };
  steps.write_fast_news_page = [&view, &host] { WriteFastNewsPage(view, host); };
}

}  // namespace tolvane
