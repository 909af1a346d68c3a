#include "client/shell/view/download_sequencer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane {
namespace {

using Kind = DownloadSequencer::Step::Kind;

TEST(DownloadSequencer, EntryBatchRequestsEachFileAfterThePreviousEndsThenParses) {
  DownloadSequencer s;
  const auto first = s.Tick();
  ASSERT_EQ(first.kind, Kind::Request);
  EXPECT_EQ(first.file_id, kFeedHeadNews);
  EXPECT_EQ(FeedTarget(first.file_id), "temp/headnews.xml");

  EXPECT_EQ(s.Tick().kind, Kind::Wait);  // no done yet
  s.OnDownloadDone(first.sequence + 1);  // not the awaited request
  EXPECT_EQ(s.Tick().kind, Kind::Wait);

  s.OnDownloadDone(first.sequence);
  const auto second = s.Tick();
  ASSERT_EQ(second.kind, Kind::Request);
  EXPECT_EQ(second.file_id, kFeedFxNews);
  EXPECT_EQ(FeedTarget(second.file_id), "temp/Fxnews.xml");
  EXPECT_NE(second.sequence, first.sequence);

  EXPECT_EQ(s.Tick().kind, Kind::Wait);
  s.OnDownloadDone(second.sequence);
  const auto parse = s.Tick();
  ASSERT_EQ(parse.kind, Kind::Parse);
  EXPECT_EQ(parse.parse_id, 2);
  EXPECT_TRUE(s.done());
}

TEST(DownloadSequencer, NewBatchReplacesTheQueueAndIgnoresTheOldDone) {
  DownloadSequencer s;
  const auto old = s.Tick();  // headnews running
  s.Load({kFeedNewNews}, 3);
  const auto views = s.Tick();  // goes out at once
  ASSERT_EQ(views.kind, Kind::Request);
  EXPECT_EQ(views.file_id, kFeedNewNews);
  EXPECT_EQ(FeedTarget(views.file_id), "temp/newnews.xml");

  // The old download ends first: the batch still waits for its own.
  s.OnDownloadDone(old.sequence);
  EXPECT_EQ(s.Tick().kind, Kind::Wait);
  s.OnDownloadDone(views.sequence);
  const auto parse = s.Tick();
  EXPECT_EQ(parse.kind, Kind::Parse);
  EXPECT_EQ(parse.parse_id, 3);  // the rest of the old queue is gone
}

TEST(DownloadSequencer, UnknownIdHasNoTarget) { EXPECT_TRUE(FeedTarget(5).empty()); }

}  // namespace
}  // namespace tolvane
