// End to end, over a little more than a minute of the program's clock: the
// real tolvane program, entered as a guest against the local web peer,
// fetches the feeds one after the other, writes the head-news page from them
// and shows it, and a minute after the start fetches the quote file again,
// so the board's bids move between two dumps. Both run on a test clock
// twenty times as fast as real time (the script's times are on it); .ci/run's
// short run of the system keeps a minute of real time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/market/news_pages.h"
#include "client/market/rss_reader.h"
#include "platform/text/gbk.h"
#include "tests/client/app/client_run.h"

namespace {

namespace fs = std::filesystem;
namespace market = tolvane::market;
using namespace std::chrono_literals;
using tolvane::testing::ClientRun;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The prices of the board rows in each dump of the main window, in order.
std::vector<std::string> BoardPrices(const std::string& log) {
  std::vector<std::string> dumps;
  const std::regex price("TextUI - \"([0-9]+\\.[0-9]{3,5})\"");
  for (std::size_t at = log.find("dump: begin UISkin_main.xml"); at != std::string::npos;
       at = log.find("dump: begin UISkin_main.xml", at + 1)) {
    const std::size_t end = log.find("dump: end UISkin_main.xml", at);
    const std::string tree = log.substr(at, end - at);
    std::string prices;
    for (auto it = std::sregex_iterator(tree.begin(), tree.end(), price); it != std::sregex_iterator(); ++it)
      prices += (*it)[1].str() + " ";
    dumps.push_back(prices);
  }
  return dumps;
}

class MinuteRun : public ClientRun {};

TEST_F(MinuteRun, FeedsBecomeTheHeadNewsPageAndTheBoardMovesAfterAMinute) {
  UseTestClock("2026-12-16T10:00:00", 20);
  ASSERT_TRUE(UseWebPeer());
  // The first dump once the head-news page written from both feeds is
  // shown (the pane showed the old page before the entry), the second after
  // the minute tick.
  const pid_t client = Start("run",
                             "wait-journal 600000 window-shown: [login.xml]\n"
                             "click login.xml SettingBtn\n"
                             "wait-journal 600000 window-shown: [PopPrice_UI.xml]\n"
                             "wait-journal 1200000 navigate: HeadNews\n"
                             "dump UISkin_main.xml\n"
                             "sleep 90000\n"
                             "dump UISkin_main.xml\n"
                             "quit 0\n",
                             {"HOME=" + root_.string()});
  ASSERT_EQ(WaitExit(client, 150s), 0) << ReadJournal("run");
  const std::string log = ReadJournal("run");
  const std::string web = WebLog();

  // The quote file again a minute later, and the board with other prices.
  std::size_t quote_gets = 0;
  for (std::size_t at = web.find("GET /soft/newsquote.xml 200"); at != std::string::npos;
       at = web.find("GET /soft/newsquote.xml 200", at + 1))
    ++quote_gets;
  EXPECT_GE(quote_gets, 2u) << web;
  const std::vector<std::string> dumps = BoardPrices(log);
  ASSERT_EQ(dumps.size(), 2u) << log;
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_NE(dumps[0], dumps[1]);

  // The analysis feed first, the news feed once it was fetched.
  const std::size_t analysis = web.find("GET /rss/analysis.xml 200");
  const std::size_t news = web.find("GET /news/rss/news.xml 200");
  ASSERT_NE(analysis, std::string::npos) << web;
  ASSERT_NE(news, std::string::npos) << web;
  EXPECT_LT(analysis, news);

  // The page, shown in its pane, holds what the client's own copies of the
  // feeds hold (the feeds rotate, so no new fetch).
  const fs::path app = root_ / "app";
  const fs::path page = app / "info" / "headnews.html";
  EXPECT_NE(log.find("navigate: HeadNews " + page.string()), std::string::npos) << log;
  market::NewsFeedState state;
  ASSERT_TRUE(market::ReadFeed(app / "temp" / "headnews.xml", market::kModeHeadNews, state).walked);
  ASSERT_TRUE(market::ReadFeed(app / "temp" / "Fxnews.xml", market::kModeFxNews, state).walked);
  const std::string bytes = ReadAll(page);
  EXPECT_NE(bytes.find("charset=gb2312"), std::string::npos);
  for (std::size_t k = 0; k < market::kHeadItemCount; ++k) {
    SCOPED_TRACE(k);
    const market::NewsItem& item = state.Head[k];
    ASSERT_FALSE(item.title.empty());
    EXPECT_TRUE(item.link.starts_with("http://127.0.0.1:")) << item.link;
    EXPECT_NE(bytes.find("href='" + market::HtmlTextAsGbk(item.link) + "' target=_blank>"),
              std::string::npos);
    if (k < market::kFirstFxItem) {
      // The demo's analysis texts hold one "<br>", gone from the page.
      EXPECT_EQ(item.description.find("<br>"), std::string::npos);
      EXPECT_NE(bytes.find("<strong>" + market::HtmlTextAsGbk(item.title) + "</strong>"), std::string::npos);
      EXPECT_NE(bytes.find(market::HtmlTextAsGbk(item.description) + "..."), std::string::npos);
    } else {
      EXPECT_NE(bytes.find(market::HtmlTextAsGbk(item.title)), std::string::npos);
    }
  }
  EXPECT_EQ(bytes.find("&lt;br&gt;"), std::string::npos);
  EXPECT_EQ(platform::text::utf8_to_gbk(platform::text::gbk_to_utf8(bytes)), bytes);  // GBK throughout
}

}  // namespace
