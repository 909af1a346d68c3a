/*
 * Checks PlanFileReady, which turns a file-ready id and three DispatchFlags into a FileReadyPlan:
 * a list of file reads, each with a mode number, plus flags for reading settings, head news, new
 * news and clearing NoDelayedQuotes. The Reads helper flattens a plan into "file:mode" strings so
 * a whole case compares in one expression. Any id besides 0, 2, 3, 9 and 10 plans nothing.
 */
#include "client/market/file_ready_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::market {
namespace {

// Each read becomes "path:mode", so temp/Fxnews.xml with mode 10 gives "temp/Fxnews.xml:10".
std::vector<std::string> Reads(const FileReadyPlan& plan) {
  std::vector<std::string> out;
  for (const PlannedRead& r : plan.Reads) out.push_back(std::string(r.File) + ":" + std::to_string(r.Mode.number));
  return out;
}

TEST(FileReadyPlan, EachIdReadsItsFilesWithItsModes) {
  using V = std::vector<std::string>;
  struct Case {
    int id;
    DispatchFlags flags;
    V reads;
  };
  // For id 9, mode 4 is read when either of the first two flags is set, and mode 41 only while the
  // third flag is clear. With only the third flag set, nothing is read at all.
  const Case cases[] = {
      {2, {}, V{"temp/headnews.xml:0", "temp/Fxnews.xml:10"}},
      {3, {}, V{"temp/newnews.xml:3"}},
      {9, {true, false, false}, V{"temp/newsquote.xml:4", "temp/newsquote.xml:41"}},
      {9, {false, true, false}, V{"temp/newsquote.xml:4", "temp/newsquote.xml:41"}},
      {9, {false, false, false}, V{"temp/newsquote.xml:41"}},
      {9, {true, true, true}, V{"temp/newsquote.xml:4"}},  // the terminal owns the board
      {9, {false, false, true}, V{}},
      {10, {}, V{"temp/newsquote.xml:41"}},
      {10, {false, false, true}, V{}},
      {0, {}, V{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Reads(PlanFileReady(c.id, c.flags)), c.reads);
  }
  // Id 0 reads no file yet sets ReadSettings, and ids 2 and 3 set HeadNews and NewNews.
  EXPECT_TRUE(PlanFileReady(0, {}).ReadSettings);
  EXPECT_TRUE(PlanFileReady(2, {}).HeadNews);
  EXPECT_TRUE(PlanFileReady(3, {}).NewNews);
  // Id 10 clears NoDelayedQuotesYet even while a terminal is attached.
  EXPECT_TRUE(PlanFileReady(10, {false, false, true}).ClearNoDelayedQuotes);
}

TEST(FileReadyPlan, OtherIdsDoNothing) {
  for (int id : {-1, 1, 4, 5, 6, 7, 8, 11, 41}) {
    SCOPED_TRACE(id);
    // These flags make id 9 read the most, so an empty plan here shows that the id alone rules
    // these out.
    const FileReadyPlan plan = PlanFileReady(id, {true, true, false});
    EXPECT_TRUE(plan.Reads.empty());
    EXPECT_FALSE(plan.ReadSettings || plan.HeadNews || plan.NewNews || plan.ClearNoDelayedQuotes);
  }
}

}  // namespace
}  // namespace tolvane::market
