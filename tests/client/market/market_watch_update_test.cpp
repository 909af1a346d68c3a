#include "client/market/market_watch_update.h"

#include <gtest/gtest.h>

#include "platform/text/gbk.h"

namespace tolvane::market {
namespace {

std::string Cjk(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "汇";
  return s;
}

TEST(MarketWatchUpdate, TerminalTitlesAreCutAtTheFirstDash) {
  EXPECT_EQ(CutTerminalTitle("Broker Demo-Server"), "Broker Demo");
  EXPECT_EQ(CutTerminalTitle("Broker Demo - 12345678: Demo Account - [EURUSD,H1]"), "Broker Demo ");
  EXPECT_EQ(CutTerminalTitle("Broker Demo 777 Demo Account [EURUSD,H1]"),
            "Broker Demo 777 Demo Account [EURUSD,H1]");
  EXPECT_EQ(CutTerminalTitle("-Server"), "");
  // 256 GBK bytes at most, on a character boundary; a dash beyond is gone.
  const std::string long_title = "A" + Cjk(300) + "-x";
  EXPECT_EQ(TitleBuffer(long_title), "A" + Cjk(127));
  EXPECT_EQ(platform::text::gbk_length(CutTerminalTitle(long_title)), 255u);
}

MarketWatchRow Row(std::string bid) { return {"EURUSD", std::move(bid), "1.23470", "1.24000", "1.23000"}; }

TEST(MarketWatchUpdate, FirstPassWritesEverythingInGrey) {
  MarketWatchRowUpdate u = FirstPassRow(Row("1.23456"), true);
  EXPECT_TRUE(u.WriteTexts);
  EXPECT_FALSE(u.Changed);
  EXPECT_EQ(u.Direction, 0);
  ASSERT_TRUE(u.PopPrice);
  EXPECT_EQ(u.PopPrice->Rates, "EURUSD");
  EXPECT_EQ(u.PopPrice->Price, "1.2345");
  EXPECT_EQ(u.PopPrice->SmallPrice, "6");
  EXPECT_EQ(u.PopPrice->HighPrice, "1.24000");
  EXPECT_EQ(u.PopPrice->LowPrice, "1.23000");
  // Five digits off: the whole bid, and SmallPrice its last character all the same.
  u = FirstPassRow(Row("1.23456"), false);
  EXPECT_EQ(u.PopPrice->Price, "1.23456");
  EXPECT_EQ(u.PopPrice->SmallPrice, "6");
  u = FirstPassRow(Row(""), true);
  EXPECT_EQ(u.PopPrice->Price, "");
  EXPECT_EQ(u.PopPrice->SmallPrice, "");
}

TEST(MarketWatchUpdate, LaterPassesCompareTheNewBidWithTheShownOne) {
  struct Case {
    const char* shown;
    const char* bid;
    bool five_digits;
    bool changed;
    int direction;
    bool pop_price;
    std::optional<std::string> price, small;
  };
  const Case cases[] = {
      {"1.23456", "1.23456", true, false, 0, false, {}, {}},
      {"1.23456", "1.23457", true, true, 1, true, "1.2345", "7"},
      {"1.23457", "1.23450", true, true, -1, true, "1.2345", "0"},
      // Five digits off: the whole bid, SmallPrice left as it is.
      {"1.23456", "1.23457", false, true, 1, true, "1.23457", std::nullopt},
      // A bid that is no number is no change.
      {"1.23456", "", true, false, -1, false, {}, {}},
      {"1.23456", "-.-", true, false, -1, false, {}, {}},
      // A placeholder shown differs from any bid.
      {"XXXXXX", "1.23456", true, true, 1, true, "1.2345", "6"},
      {"0.00000", "1.23456", true, true, 1, true, "1.2345", "6"},
      {"XXXXXX", "0", true, true, 0, true, "", "0"},
      // A negative bid is no change.
      {"1.0", "-1.0", true, false, -1, false, {}, {}},
      // A bid of 9 characters or more leaves the price window alone.
      {"12345.678", "12345.679", true, true, 1, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " -> " + c.bid);
    const MarketWatchRowUpdate u = LaterPassRow(Row(c.bid), c.shown, c.five_digits);
    EXPECT_EQ(u.Changed, c.changed);
    EXPECT_EQ(u.WriteTexts, c.changed);
    EXPECT_EQ(u.Direction, c.direction);
    ASSERT_EQ(u.PopPrice.has_value(), c.pop_price);
    if (!u.PopPrice) continue;
    EXPECT_EQ(u.PopPrice->Price, c.price);
    EXPECT_EQ(u.PopPrice->SmallPrice, c.small);
    EXPECT_EQ(u.PopPrice->Rates, "EURUSD");
    EXPECT_EQ(u.PopPrice->HighPrice, "1.24000");
  }
}

}  // namespace
}  // namespace tolvane::market
