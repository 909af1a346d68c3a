/*
 * Tests two small helpers. PackageAddress appends "?skq=" and the tick to the address as it
 * stands, even after an existing query or on an empty address. ProgressFor turns a total and a
 * done count into bar values and a percent text. ProgressTracker answers a state only when what it
 * shows has changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "updater/logic/download_progress.h"
#include "updater/logic/package_address.h"

namespace morvask {
namespace {

TEST(PackageAddress, TheTickFollowsTheAddressAsItIs) {
  EXPECT_EQ(PackageAddress("http://h/soft/quillet.zip", 12345), "http://h/soft/quillet.zip?skq=12345");
  EXPECT_EQ(PackageAddress("http://h/get?id=7", 9), "http://h/get?id=7?skq=9");
  EXPECT_EQ(PackageAddress("http://h/p.zip", std::numeric_limits<std::int32_t>::min()),
            "http://h/p.zip?skq=-2147483648");
  EXPECT_EQ(PackageAddress("", 1), "?skq=1");
}

TEST(DownloadProgress, BarAndPercentage) {
  const struct {
    std::uint64_t total, done;
    ProgressShown shown;
  } cases[] = {
      {0, 0, {0, 0, 0, "已下载0%"}},
      {0, 700, {0, 700, 0, "已下载0%"}},
      {2048, 512, {2048, 512, 25, "已下载25%"}},
      {3, 1, {3, 1, 33, "已下载33%"}},
      {5'000'000'000ull, 2'500'000'000ull, {2147483647, 2147483647, 50, "已下载50%"}},
      {1000, 1000, {1000, 1000, 100, "已下载100%"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressFor(c.total, c.done), c.shown) << c.total << " " << c.done;
}

TEST(DownloadProgress, TheTrackerPassesOnlyChangesOn) {
  ProgressTracker tracker;
  EXPECT_TRUE(tracker.Next(0, 0)) << "the first state is shown";
  EXPECT_FALSE(tracker.Next(0, 0));
  EXPECT_TRUE(tracker.Next(1000, 0)) << "the total became known";
  // 9 of 1000 still rounds down to 0%, so there is no change. 10 of 1000 is the first that reaches
  // 1%.
  EXPECT_FALSE(tracker.Next(1000, 9));
  EXPECT_EQ(tracker.Next(1000, 10)->percent, 1);
  EXPECT_FALSE(tracker.Next(1000, 19));
  EXPECT_EQ(tracker.Next(1000, 1000)->text, "已下载100%");
}

}  // namespace
}  // namespace morvask
