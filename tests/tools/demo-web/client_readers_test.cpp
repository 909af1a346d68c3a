// The files of the demo web server, fetched over a real socket with the
// client's download layer and read with the client's own readers.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "client/market/delayed_quote_reader.h"
#include "client/market/number_text.h"
#include "client/market/rss_reader.h"
#include "client/market/settings.h"
#include "client/market/symbol_list.h"
#include "client/market/update_descriptor_reader.h"
#include "platform/net/download.h"
#include "platform/net/net_init.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/demo-web/server_process.h"
#include "tools/demo-web/demo_data.h"
#include "tools/demo-web/quote_file.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace market = tolvane::market;

// Each test gets its own temporary folder, a demo web server process and the same demo data loaded
// in this process, so what the client reads can be checked against the texts the server was given.
// The members are built in declaration order and destroyed in reverse, so the server stops before
// the folder is removed.
class PeerFiles : public ::testing::Test {
 protected:
  // Runs once, before any test in the suite downloads.
  static void SetUpTestSuite() { platform::net::initialise(); }

  // Downloads a path of the running server into the temporary folder.
  fs::path Fetch(const std::string& path, const std::string& name) {
    // The file goes into this test's folder under `name`, so fetching the same name twice
    // overwrites the earlier file.
    const fs::path target = folder_.path() / name;
    const std::string url = "http://127.0.0.1:" + std::to_string(server_.port()) + path;
    const platform::net::DownloadResult r = platform::net::download_to_file(url, target);
    // EXPECT rather than ASSERT: the path is returned even when the download fails, and the
    // caller's reader then fails with its own message.
    EXPECT_TRUE(r.ok()) << url << ": " << r.error;
    return target;
  }

  tolvane_test::TempFolder folder_;
  // Both the server and `data_` are given DEMO_DATA_DIR, so the served files and the expected
  // texts come from the same data.
  demo_web_test::ServerProcess server_{{"--data", DEMO_DATA_DIR}};
  tools::demo_web::DemoData data_ = tools::demo_web::load_demo_data(DEMO_DATA_DIR);
};

TEST_F(PeerFiles, DelayedQuoteFileGivesEighteenRatesInSymbolOrder) {
  // A port of 0 means the server never came up; its log is printed to show why.
  ASSERT_NE(server_.port(), 0) << server_.log();
  const fs::path file = Fetch("/soft/newsquote.xml", "newsquote.xml");

  market::RateTable rates{};
  ASSERT_TRUE(market::ReadRateRecords(file, rates)) << server_.log();
  // Slot k must carry SymbolList[k], so the file's records have to follow the symbol list's order.
  for (std::size_t k = 0; k < market::kSymbolCount; ++k) {
    const market::RateRecord& r = rates[k];
    SCOPED_TRACE(market::SymbolList[k]);
    EXPECT_EQ(r.Symbol, market::SymbolList[k]);
    // Bids in the widths the board accepts, high and low around them.
    EXPECT_GE(r.Bid.size(), 3u);
    EXPECT_LE(r.Bid.size(), 10u);
    const auto bid = market::ReadPrice(r.Bid);
    const auto high = market::ReadPrice(r.High);
    const auto low = market::ReadPrice(r.Low);
    ASSERT_TRUE(bid && high && low) << r.Bid << " " << r.High << " " << r.Low;
    EXPECT_GT(*bid, 0.0f);
    // Together with the next check, this requires low <= bid <= high for every symbol.
    EXPECT_LE(*low, *bid);
    EXPECT_GE(*high, *bid);
    // Direction may only be -1, 0 or 1.
    EXPECT_TRUE(r.Direction == 1 || r.Direction == -1 || r.Direction == 0) << r.Direction;
  }
}

TEST_F(PeerFiles, DelayedQuoteFileGivesTheFlashNewsItems) {
  ASSERT_NE(server_.port(), 0) << server_.log();
  const fs::path file = Fetch("/soft/newsquote.xml", "newsquote.xml");

  std::set<std::string> titles;
  for (const auto& n : data_.flash_news) titles.insert(n.title);
  market::FlashNewsItems items{};
  const market::FlashNewsPass pass = market::ReadFlashNews(file, items, false);
  EXPECT_TRUE(pass.ran);
  // The link prefix is built from the live port, so the server has to write links carrying its own
  // address.
  const std::string link_prefix = "http://127.0.0.1:" + std::to_string(server_.port()) + "/article/flash/";
  // Only the first flash_news_count slots are filled from the file; the loop after this one checks
  // the remaining slots.
  for (int i = 0; i < tools::demo_web::flash_news_count; ++i) {
    const market::FlashNewsItem& item = items[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    // The GBK file reads back as the demo data's own (UTF-8) titles.
    EXPECT_TRUE(titles.contains(item.Title)) << item.Title;
    EXPECT_FALSE(item.NewsContent.empty());
    EXPECT_FALSE(item.Time.empty());
    EXPECT_TRUE(item.Link.starts_with(link_prefix)) << item.Link;
    EXPECT_TRUE(item.New == 0 || item.New == 1) << item.New;
  }
  // Items the file does not reach are left alone.
  for (std::size_t i = tools::demo_web::flash_news_count; i < items.size(); ++i)
    EXPECT_TRUE(items[i].Title.empty());

  // A second fetch replaces the file, and the reader takes it again.
  const fs::path again = Fetch("/soft/newsquote.xml", "newsquote.xml");
  // The file fetched again under the same name is read as rates, and slot 17 must still carry its
  // own symbol.
  market::RateTable rates{};
  EXPECT_TRUE(market::ReadRateRecords(again, rates));
  EXPECT_EQ(rates[17].Symbol, market::SymbolList[17]);
}

TEST_F(PeerFiles, FeedsFillTheirSlotsWithTheDemoTexts) {
  ASSERT_NE(server_.port(), 0) << server_.log();
  market::NewsFeedState state;
  // Each download is named after the mode's number, so the three feeds never overwrite each other;
  // all three reads share `state`.
  const auto read = [&](const std::string& path, const market::ReaderMode& mode) {
    return market::ReadFeed(Fetch(path, "feed" + std::to_string(mode.number) + ".xml"), mode, state);
  };
  // The counts are 4, 7 and 20 items visited for the three feeds.
  EXPECT_EQ(read("/rss/analysis.xml", market::kModeHeadNews).visited, 4);
  EXPECT_EQ(read("/news/rss/news.xml", market::kModeFxNews).visited, 7);
  EXPECT_EQ(read("/rss/whgd.xml", market::kModeNewNews).visited, 20);
  EXPECT_TRUE(state.HeadNewsChanged);
  EXPECT_TRUE(state.NewNewsChanged);
  // The balloon count is read after all three feeds have gone into the shared state.
  EXPECT_EQ(state.NewsBalloonCount, 8);

  const std::string base = "http://127.0.0.1:" + std::to_string(server_.port()) + "/article/";
  const auto titles_of = [](const std::vector<tools::demo_web::NewsText>& pool) {
    std::set<std::string> titles;
    for (const auto& n : pool) titles.insert(n.title);
    return titles;
  };
  const auto check = [&](const market::NewsItem& item, const std::set<std::string>& titles,
                         const std::string& kind) {
    EXPECT_TRUE(titles.contains(item.title)) << item.title;
    EXPECT_TRUE(item.link.starts_with(base + kind + "/")) << item.link;
    EXPECT_FALSE(item.pubDate.empty());
  };
  const auto analysis = titles_of(data_.analysis_feed);
  // Head slots 0 to 3 come from the analysis feed and slots 4 to 10 from the fx news feed: 4 + 7 =
  // 11, matching the counts visited by the first two reads.
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const market::NewsItem& item = state.Head[k];
    check(item, analysis, "analysis");
    // Demo analysis texts hold one "<br>" each: it is gone.
    EXPECT_EQ(item.description.find("<br>"), std::string::npos) << item.description;
    EXPECT_FALSE(item.description.empty());
  }
  const auto news = titles_of(data_.news_feed);
  for (std::size_t k = 4; k < 11; ++k) check(state.Head[k], news, "fxnews");
  const auto views = titles_of(data_.views_feed);
  for (const market::NewsItem& item : state.Views) {
    check(item, views, "views");
    EXPECT_EQ(item.pubDate.size(), 5u) << item.pubDate;  // the hours and minutes of a changed slot
    // Each views description must begin with four non-breaking-space entities.
    EXPECT_TRUE(item.description.starts_with("&nbsp;&nbsp;&nbsp;&nbsp;"));
  }
}

TEST_F(PeerFiles, UpdateDescriptorAnnouncesTheFreshClientsVersionAndTheMarketsWinterTime) {
  ASSERT_NE(server_.port(), 0) << server_.log();
  const fs::path file = Fetch("/soft/morvask.xml", "morvask.xml");

  // A fresh client has the default Ver: a normal run never starts the updater.
  bool soft_per = false;
  // Both flags are passed by reference and later reused by the second read, as is soft_per.
  market::WinterFlags winter{true, true, true};
  // Settings{}.Ver is the default version a fresh client has; the check below requires it to
  // produce no events.
  const market::UpdateDescriptorRead fresh =
      market::ReadUpdateDescriptor(file, market::Settings{}.Ver, soft_per, winter);
  EXPECT_TRUE(fresh.Walked);
  EXPECT_TRUE(fresh.Events.empty());
  EXPECT_TRUE(soft_per) << "the service is on";
  EXPECT_EQ(winter.WinterFrankfurt, winter.WinterLondon);

  // Reading with the older version "0.9.0" must yield exactly one event, kStartUpdater.
  const market::UpdateDescriptorRead older = market::ReadUpdateDescriptor(file, "0.9.0", soft_per, winter);
  EXPECT_EQ(older.Events, std::vector<market::DescriptorEvent>{market::DescriptorEvent::kStartUpdater});
}

}  // namespace
