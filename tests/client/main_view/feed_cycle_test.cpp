/*
 * Drives FeedCycle for 190 minute ticks and records only the ticks that do work. The check is the
 * schedule: views, the holiday check and head news every five ticks, Index on every fifth head
 * tick, and SiteNews on every nineteenth holiday check.
 */
#include "client/main_view/feed_cycle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tolvane {
namespace {

using Batch = FeedCycleStep::Batch;

// What each step does, as text, over the minute ticks after entry.
std::string Describe(const FeedCycleStep& s) {
  // A step that does nothing yields "", so the map keeps only working ticks.
  std::string out;
  if (s.batch == Batch::Views) out += "views@" + std::to_string(s.sequencer_period_ms) + " ";
  if (s.batch == Batch::HeadNews) out += "head@" + std::to_string(s.sequencer_period_ms) + " ";
  if (s.holiday_check) out += "holiday ";
  if (s.reload_site_news) out += "sitenews ";
  if (s.reload_index) out += "index ";
  return out;
}

TEST(FeedCycle, ScheduleOverMinuteTicks) {
  FeedCycle cycle;
  std::map<int, std::string> seen;
  // Ticks count from 1, the first Step after entry.
  for (int tick = 1; tick <= 190; ++tick) {
    const std::string d = Describe(cycle.Step());
    if (!d.empty()) seen[tick] = d;
  }
  EXPECT_FALSE(seen.contains(1));
  EXPECT_EQ(seen[2], "views@3000 ");
  EXPECT_EQ(seen[4], "holiday ");
  EXPECT_EQ(seen[6], "head@5000 ");
  EXPECT_FALSE(seen.contains(5));
  // Then every five ticks.
  EXPECT_EQ(seen[7], "views@3000 ");
  EXPECT_EQ(seen[9], "holiday ");
  EXPECT_EQ(seen[11], "head@5000 ");
  // The fifth completed cycle reloads Index, the nineteenth SiteNews.
  EXPECT_EQ(seen[21], "head@5000 ");
  EXPECT_EQ(seen[26], "head@5000 index ");
  EXPECT_EQ(seen[51], "head@5000 index ");
  EXPECT_EQ(seen[89], "holiday ");
  EXPECT_EQ(seen[94], "holiday sitenews ");
  EXPECT_EQ(seen[189], "holiday sitenews ");
  int index_reloads = 0;
  for (const auto& [tick, d] : seen) index_reloads += d.find("index") != std::string::npos;
  // Index rides on head ticks every 25 ticks from 26, which makes seven reloads up to 176.
  EXPECT_EQ(index_reloads, 7);  // ticks 26, 51, ..., 176
}

}  // namespace
}  // namespace tolvane
