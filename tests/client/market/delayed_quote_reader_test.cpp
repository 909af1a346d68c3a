/*
 * Tests the two readers of a delayed quote file. ReadFlashNews fills news items and returns a
 * FlashNewsPass saying whether it ran, whether something is new and how many balloons to show;
 * ReadRateRecords fills a RateTable and returns whether it read. The news walk counts the root's
 * children by position, so Rate siblings take news places without writing to them, and slots the
 * file does not reach keep their values. A missing, malformed or unusable file changes nothing.
 */
#include "client/market/delayed_quote_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/client/market/market_test_files.h"

namespace tolvane::market {
namespace {

using test::Fixture;
using test::TempFolder;
using test::WriteFile;

// items[3] is preset so the test can see that the Rate siblings leave it untouched.
TEST(DelayedQuoteReader, GbkFileIndentedOrFlatFillsNewsAndRates) {
  // The commented twin has a comment or a processing instruction after every
  // element: they take no place in the walk.
  for (const char* name :
       {"newsquote_gbk_indented.xml", "newsquote_gbk_flat.xml", "newsquote_gbk_commented.xml"}) {
    SCOPED_TRACE(name);
    FlashNewsItems items{};
    items[3].Title = "kept";
    const FlashNewsPass pass = ReadFlashNews(Fixture(name), items, true);
    EXPECT_TRUE(pass.ran);
    EXPECT_EQ(items[0].Time, "09:30");
    EXPECT_EQ(items[0].Title, "欧元区通胀回落");
    EXPECT_EQ(items[0].NewsContent, "欧元兑美元小幅走高。");
    EXPECT_EQ(items[0].Link, "http://example.invalid/news/1");
    EXPECT_EQ(items[0].New, 1);
    // Children in another order land in the same fields.
    EXPECT_EQ(items[1].Time, "09:15");
    EXPECT_EQ(items[1].Title, "日本央行维持利率不变");
    EXPECT_EQ(items[1].New, 0);
    EXPECT_EQ(items[2].Title, "金价创新高");
    // The three Rate siblings took places 3-5 but match no news field.
    EXPECT_EQ(items[3].Title, "kept");
    // New 1, 0, 1 on a list shown before: the last new one of the first three.
    EXPECT_TRUE(pass.has_new);
    // The true passed in for a list shown before is what allows balloons, as the next test shows.
    EXPECT_EQ(pass.balloon_count, 3);

    RateTable rates{};
    rates[5].Bid = "kept";
    // Rates start at index 0 even though they follow the News elements in the file.
    ASSERT_TRUE(ReadRateRecords(Fixture(name), rates));
    EXPECT_EQ(rates[0].Symbol, "EURUSD");
    EXPECT_EQ(rates[0].Bid, "1.30712");
    EXPECT_EQ(rates[0].High, "1.31020");
    EXPECT_EQ(rates[0].Low, "1.30110");
    EXPECT_EQ(rates[0].Direction, 1);
    EXPECT_EQ(rates[1].Symbol, "AUDUSD");
    EXPECT_EQ(rates[1].Bid, "1.03550");
    EXPECT_EQ(rates[1].Low, "1.03210");
    EXPECT_EQ(rates[1].Direction, -1);
    EXPECT_EQ(rates[2].Bid, "1.61230");
    EXPECT_EQ(rates[5].Bid, "kept");  // records the file does not reach keep their values
  }
}

// With false for a list shown before, the pass still runs but reports nothing new and no balloons.
TEST(DelayedQuoteReader, FlashPassNeedsAListShownBefore) {
  FlashNewsItems items{};
  const FlashNewsPass pass = ReadFlashNews(Fixture("newsquote_gbk_flat.xml"), items, false);
  EXPECT_TRUE(pass.ran);
  EXPECT_FALSE(pass.has_new);
  EXPECT_EQ(pass.balloon_count, 0);
}

TEST(DelayedQuoteReader, NumbersThatDoNotParseKeepTheirValue) {
  TempFolder folder;
  // New takes a leading number with trailing text, so " 7abc" gives 7, but "x1" is rejected.
  // Direction "up" is rejected, -2 and 5 become 0, and " -1" reads as -1.
  WriteFile(folder / "q.xml",
            "<Reflash><News><New>x1</New></News><News><New> 7abc</New></News>"
            "<Rate><Direction>up</Direction></Rate><Rate><Direction>-2</Direction></Rate>"
            "<Rate><Direction>5</Direction></Rate><Rate><Direction> -1</Direction></Rate></Reflash>");
  FlashNewsItems items{};
  items[0].New = 1;
  ReadFlashNews(folder / "q.xml", items, true);
  EXPECT_EQ(items[0].New, 1);
  EXPECT_EQ(items[1].New, 7);

  RateTable rates{};
  for (auto& r : rates) r.Direction = -1;
  ASSERT_TRUE(ReadRateRecords(folder / "q.xml", rates));
  EXPECT_EQ(rates[0].Direction, -1);  // not a number: kept
  EXPECT_EQ(rates[1].Direction, 0);   // -2 would keep a board row "not shown" for ever
  EXPECT_EQ(rates[2].Direction, 0);
  EXPECT_EQ(rates[3].Direction, -1);
}

TEST(DelayedQuoteReader, MissingMalformedOrEmptyFileChangesNothing) {
  TempFolder folder;
  WriteFile(folder / "broken.xml", "<Reflash><Rate><Bid>9.9</Bid></Rate>");
  WriteFile(folder / "no_rates.xml", "<Reflash><Other/></Reflash>");
  WriteFile(folder / "empty_first.xml", "<Reflash><News/><News><Title>t</Title><New>1</New></News>"
                                        "<Rate/><Rate><Bid>9.9</Bid></Rate></Reflash>");
  for (const char* name : {"absent.xml", "broken.xml", "no_rates.xml", "empty_first.xml"}) {
    SCOPED_TRACE(name);
    RateTable rates{};
    rates[0] = {"EURUSD", "1.1", "1.3", "1.2", 1};
    rates[1] = {"AUDUSD", "0.9", "1.0", "0.95", -1};
    const RateTable before = rates;
    EXPECT_FALSE(ReadRateRecords(folder / name, rates));
    for (std::size_t i = 0; i < rates.size(); ++i) {
      EXPECT_EQ(rates[i].Bid, before[i].Bid);
      EXPECT_EQ(rates[i].Symbol, before[i].Symbol);
      EXPECT_EQ(rates[i].Direction, before[i].Direction);
    }
    FlashNewsItems items{};
    items[0].New = 1;
    items[0].Title = "old";
    const FlashNewsPass pass = ReadFlashNews(folder / name, items, true);
    EXPECT_FALSE(pass.ran);
    EXPECT_FALSE(pass.has_new);
    EXPECT_EQ(items[0].Title, "old");
    EXPECT_EQ(items[1].Title, "");
  }
}

// Twenty Rate elements still count as a successful read; entries 0 to 17 take the first eighteen
// bids.
TEST(DelayedQuoteReader, ReadsAtMostEighteenRates) {
  std::string xml = "<Reflash>";
  for (int i = 0; i < 20; ++i) xml += "<Rate><Bid>" + std::to_string(i) + "</Bid></Rate>";
  xml += "</Reflash>";
  TempFolder folder;
  WriteFile(folder / "q.xml", xml);
  RateTable rates{};
  ASSERT_TRUE(ReadRateRecords(folder / "q.xml", rates));
  EXPECT_EQ(rates[0].Bid, "0");
  EXPECT_EQ(rates[17].Bid, "17");
}

}  // namespace
}  // namespace tolvane::market
