#include "client/main_view/download_sequencer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane {
namespace {

using Kind = DownloadSequencer::Step::Kind;

TEST(DownloadSequencer, EntryBatchRequestsEachFileAfterThePreviousEndsThenParses) {
  DownloadSequencer s;
  const auto first = s.Tick();
  ASSERT_EQ(first.kind, Kind::Request);
  EXPECT_EQ(first.url, kUrlAnalysisFeed);

  EXPECT_EQ(s.Tick().kind, Kind::Wait);  // no done yet
  s.OnDownloadDone(first.sequence + 1);  // not the awaited request
  EXPECT_EQ(s.Tick().kind, Kind::Wait);

  s.OnDownloadDone(first.sequence);
  const auto second = s.Tick();
  ASSERT_EQ(second.kind, Kind::Request);
  EXPECT_EQ(second.url, kUrlFxNewsFeed);
  EXPECT_NE(second.sequence, first.sequence);

  EXPECT_EQ(s.Tick().kind, Kind::Wait);
  s.OnDownloadDone(second.sequence);
  const auto parse = s.Tick();
  ASSERT_EQ(parse.kind, Kind::Parse);
  EXPECT_EQ(parse.parse_id, kReadHeadNews);
  EXPECT_TRUE(s.done());
}

TEST(DownloadSequencer, NewBatchReplacesTheQueueAndIgnoresTheOldDone) {
  DownloadSequencer s;
  const auto old = s.Tick();  // headnews running
  s.Load({kUrlViewsFeed}, kReadNewNews);
  const auto views = s.Tick();  // goes out at once
  ASSERT_EQ(views.kind, Kind::Request);
  EXPECT_EQ(views.url, kUrlViewsFeed);

  // The old download ends first: the batch still waits for its own.
  s.OnDownloadDone(old.sequence);
  EXPECT_EQ(s.Tick().kind, Kind::Wait);
  s.OnDownloadDone(views.sequence);
  const auto parse = s.Tick();
  EXPECT_EQ(parse.kind, Kind::Parse);
  EXPECT_EQ(parse.parse_id, kReadNewNews);  // the rest of the old queue is gone
}

}  // namespace
}  // namespace tolvane
