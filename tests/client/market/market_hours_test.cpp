/*
 * Checks two pieces of the market-hours display. MarketHoursReminders maps an hour, a minute and
 * WinterFlags to the reminder texts due at that minute. ClockLineText formats a broken-down
 * Beijing time into the clock line inside a colour tag. The reminder cases pair a summer minute
 * with the same market under a winter flag, showing that the flag moves that reminder or changes
 * its text, while minutes with nothing due give an empty list.
 */
#include "client/market/market_hours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::market {
namespace {

TEST(MarketHours, RemindersByTimeAndWinterFlags) {
  // A default WinterFlags has every flag off, and each named set below turns on exactly one flag.
  const WinterFlags summer{};
  const WinterFlags frankfurt{.WinterFrankfurt = true};
  const WinterFlags new_york{.WinterNewYork = true};
  const WinterFlags london{.WinterLondon = true};
  struct Case {
    int hour, minute;
    WinterFlags flags;
    std::vector<std::string_view> texts;
  };
  // WinterNewYork moves the New York close from 2:59 to 3:59 and its open from 20:19 to 21:19,
  // leaving nothing at the summer minutes. WinterFrankfurt empties 14:59, extends the 15:59 text
  // and replaces 23:29 with 23:59. WinterLondon moves the London close to 0:29 and the London open
  // to 16:29.
  const std::vector<Case> cases = {
      {2, 59, summer, {"请注意，纽约外汇市场即将在北京时间凌晨3点收盘！"}},
      {14, 59, summer, {"请注意，伦敦和法兰克褔外汇市场即将在北京时间下午15点开盘！"}},
      {15, 59, summer, {"请注意，香港和新加坡外汇市场即将在北京时间下午16点收盘！"}},
      {20, 19, summer, {"请注意，纽约外汇市场即将在北京时间晚上20点20分开盘！"}},
      {23, 29, summer, {"请注意，法兰克褔和伦敦外汇市场即将在北京时间晚上11点30分收盘！"}},
      {0, 29, summer, {}},
      {3, 59, summer, {}},
      {16, 29, summer, {}},
      {21, 19, summer, {}},
      {23, 59, summer, {}},
      {15,
       59,
       frankfurt,
       {"请注意，香港和新加坡外汇市场即将在北京时间下午16点收盘,同时德国法兰克福外汇市场即将开盘！"}},
      {14, 59, frankfurt, {}},
      {23, 59, frankfurt, {"请注意，法兰克褔外汇市场即将在北京时间晚上12点收盘！"}},
      {3, 59, new_york, {"请注意，纽约外汇市场即将在北京时间凌晨4点收盘！"}},
      {2, 59, new_york, {}},
      {21, 19, new_york, {"请注意，纽约外汇市场即将在北京时间晚上21点20分开盘！"}},
      {0, 29, london, {"请注意，伦敦外汇市场即将在北京时间凌晨0点30分收盘！"}},
      {16, 29, london, {"请注意，伦敦外汇市场即将在北京时间下午16点30分开盘！"}},
      {23, 29, london, {}},
      {4, 59, summer, {"请注意，惠灵顿外汇市场即将在北京时间5点开盘！"}},
      {6, 59, london, {"请注意，悉尼外汇市场即将在北京时间上午7点开盘！"}},
      {8, 59, summer, {"请注意，香港和新加坡外汇市场即将在北京时间上午9点开盘！"}},
      {12, 59, summer, {"请注意，惠灵顿外汇市场即将在北京时间13点收盘！"}},
      {13, 59, summer, {"请注意，悉尼外汇市场即将在北京时间下午14点收盘！"}},
      {9, 0, summer, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    EXPECT_EQ(MarketHoursReminders(c.hour, c.minute, c.flags), c.texts);
  }
}

// The second case passes 59 seconds, which the line drops, and its one-digit month, day, hour and
// minute come out zero-padded to two digits.
TEST(MarketHours, ClockLine) {
  // Friday 2026-12-18 12:00, and a Sunday with one-digit fields.
  EXPECT_EQ(ClockLineText(
                platform::time::beijing_broken_down(platform::time::beijing_seconds(2026, 12, 18, 12, 0))),
            "北京时间：{c #F27D30}2026年12月18日 12:00 星期五{/c}");
  EXPECT_EQ(ClockLineText(
                platform::time::beijing_broken_down(platform::time::beijing_seconds(2027, 1, 3, 7, 5, 59))),
            "北京时间：{c #F27D30}2027年01月03日 07:05 星期日{/c}");
}

}  // namespace
}  // namespace tolvane::market
