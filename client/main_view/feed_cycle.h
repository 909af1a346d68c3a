// The feed cycle behind IDT_FEED_CYCLE, one step 10 s after each minute
// tick: step 1 loads the market-views feed, step 3 is the holiday check,
// step 5 loads the analysis and foreign-exchange news feeds and starts the
// cycle again; each batch so comes every five minutes. Every 5 completed
// cycles the Index pane is reloaded, every 19 the SiteNews pane (SiteNews
// first when both fall on one step).
#pragma once

#include <cstdint>

namespace tolvane {

struct FeedCycleStep {
  enum class Batch { None, Views, HeadNews };
  Batch batch = Batch::None;
  std::uint32_t sequencer_period_ms = 0;  // the sequencer's period for the batch
  bool holiday_check = false;
  bool reload_site_news = false;  // TM_SPEECH_JOB 5
  bool reload_index = false;      // TM_SPEECH_JOB 4
};

class FeedCycle {
 public:
  // Advances the cycle by one step and says what the step does.
  FeedCycleStep Step();

  int step() const { return step_; }

 private:
  int step_ = 0;
  int index_pane_cycles_ = 0;
  int site_news_cycles_ = 0;
};

}  // namespace tolvane
