/*
 * Advances a five-step cycle and turns each step into a FeedCycleStep naming the batch to load,
 * the holiday check and the pane reloads.
 */
#include "client/main_view/feed_cycle.h"

namespace tolvane {

namespace {
constexpr int kSiteNewsEvery = 19;
constexpr int kIndexEvery = 5;
}  // namespace

FeedCycleStep FeedCycle::Step() {
  FeedCycleStep s;
  switch (step_) {
    case 1:
      s.batch = FeedCycleStep::Batch::Views;
      s.sequencer_period_ms = 3000;
      break;
    case 3:
      ++site_news_cycles_;
      s.holiday_check = true;
      break;
    case 5:
      ++index_pane_cycles_;
      // Reset to 0, then raised below, so the next call is step 1. Calls run 0,1,2,3,4,5,1,2,… and
      // step 0 comes only on the first call.
      step_ = 0;
      s.batch = FeedCycleStep::Batch::HeadNews;
      s.sequencer_period_ms = 5000;
      break;
    default:
      break;
  }
  // Counts visits to step 3, so SiteNews reloads on every 19th holiday check.
  if (site_news_cycles_ == kSiteNewsEvery) {
    s.reload_site_news = true;
    site_news_cycles_ = 0;
  }
  if (index_pane_cycles_ == kIndexEvery) {
    s.reload_index = true;
    index_pane_cycles_ = 0;
  }
  ++step_;
  return s;
}

}  // namespace tolvane
