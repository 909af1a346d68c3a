// The main window's scheduled handlers and the view's steps they own,
// registered with the main window's router over a ScheduleHost (the main
// window itself, or a test's): IDT_MINUTE_TICK (the clock, quote and feed
// steps), IDT_DOWNLOAD_SEQUENCER, IDT_FEED_CYCLE, IDT_FLASH_BALLOONS,
// IDT_NEWS_BALLOONS, IDT_LOADING_ANIMATION, and the steps for the clock line
// and the two news pages. The handlers stay registered as long as the
// router, so the object, the view and the host must outlive it.
#pragma once

#include "client/base/router.h"
#include "client/main_view/feed_schedule.h"
#include "client/main_view/main_view.h"
#include "client/main_view/schedule_host.h"

namespace tolvane {

class MainSchedule {
 public:
  MainSchedule(Router& router, MainView& view, ScheduleHost& host);
  MainSchedule(const MainSchedule&) = delete;
  MainSchedule& operator=(const MainSchedule&) = delete;
  const FeedSchedule& feeds() const { return feeds_; }

 private:
  FeedSchedule feeds_;
};

}  // namespace tolvane
