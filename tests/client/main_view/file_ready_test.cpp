// The file-ready dispatcher on real files: the delayed-quote modes through
// ids 9 and 10, the settings read of id 0, the ids that do nothing, the
// flash-news list of WM_FILE_READY 4 and the news balloons.
#include <gtest/gtest.h>

#include "platform/text/gbk.h"
#include "view_test_support.h"

namespace tolvane::view_test {
namespace {

// Reuses MainViewTest's fixture unchanged, so each test below starts from its SetUp with view_,
// host_, main_ and folder_ ready.
class FileReadyTest : public MainViewTest {};

TEST_F(FileReadyTest, DelayedQuoteModesOnTheirFiles) {
  // NewsKey is switched on before every case, so each OnFileReady(9) below reads both the flash
  // news and the rates. The next test shows that with NewsKey and SoftPer off and a terminal
  // attached, id 9 reads nothing.
  host_->settings().NewsKey = true;
  const std::string news8_then_rates = NewsQuoteXml(8);
  // The file is GBK bytes with a matching declaration, while title0 is expected in UTF-8, so this
  // case passes only if the reader decodes by the declared encoding.
  const std::string gbk_file = platform::text::utf8_to_gbk(
      "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<Reflash>\n  <News>\n    <Title>美元指数走高</Title>\n"
      "  </News>\n  <Rate>\n    <Symbol>EURUSD</Symbol>\n    <Bid>1.1</Bid>\n  </Rate>\n</Reflash>\n");
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file
    int titles_read;    // flash items whose Title the file wrote
    std::string title0;
    std::string symbol0;
  };
  // Twelve News elements change only 10 titles, so the read stops at 10 flash items. Every
  // malformed or missing layout leaves both "old" markers, so such a file changes neither a title
  // nor a rate.
  const Case cases[] = {
      {"12 News: 10 read", NewsQuoteXml(12), 10, "快讯0", "EURUSD"},
      {"8 News then Rate siblings", news8_then_rates, 8, "快讯0", "EURUSD"},
      {"first News without children", "<Reflash><News/><News><Title>t</Title></News></Reflash>", 0, "old", "old"},
      {"no element at the path", "<Other><News><Title>t</Title></News></Other>", 0, "old", "old"},
      {"not well-formed", "<Reflash><News><Title>t</Title>", 0, "old", "old"},
      {"missing file", "", 0, "old", "old"},
      {"GBK declared", gbk_file, 1, "美元指数走高", "EURUSD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed first so the previous case's file cannot stand in for the "missing file" case, which
    // writes nothing.
    std::filesystem::remove(folder_ / "temp/newsquote.xml");
    if (!c.bytes.empty()) WriteQuotes(c.bytes);
    // Every title and symbol is marked "old" so the count below holds only what this one read
    // wrote.
    for (auto& item : view_->flash_items()) item.Title = "old";
    for (auto& rate : view_->rates()) rate.Symbol = "old";
    view_->OnFileReady(9);
    int titles = 0;
    // Each changed title adds one, because the bool converts to 0 or 1.
    for (auto& item : view_->flash_items()) titles += item.Title != "old";
    EXPECT_EQ(titles, c.titles_read);
    EXPECT_EQ(view_->flash_items()[0].Title, c.title0);
    EXPECT_EQ(view_->rates()[0].Symbol, c.symbol0);
  }
}

TEST_F(FileReadyTest, IdsAndTheirConditions) {
  WriteQuotes(NewsQuoteXml(2));
  auto& settings = host_->settings();
  // Id 9 with a terminal attached: with NewsKey and SoftPer off it reads
  // nothing, else only the flash news.
  settings.NewsKey = false;
  settings.SoftPer = false;
  // Start with nothing read, so an empty title or symbol below means this call left it untouched.
  view_->Mt4Attached = true;
  view_->OnFileReady(9);
  EXPECT_EQ(view_->flash_items()[0].Title, "");
  EXPECT_EQ(view_->rates()[0].Symbol, "");
  // With SoftPer on and the terminal still attached, only the flash list is read and the rates
  // stay empty.
  settings.SoftPer = true;
  view_->OnFileReady(9);
  EXPECT_EQ(view_->flash_items()[0].Title, "快讯0");
  EXPECT_EQ(view_->rates()[0].Symbol, "");
  // Id 10 clears NoDelayedQuotesYet even with a terminal, and reads nothing.
  view_->OnFileReady(10);
  EXPECT_FALSE(view_->NoDelayedQuotesYet);
  EXPECT_EQ(view_->rates()[0].Symbol, "");
  // With the terminal detached, none of these ids fills a rate, including the unknown 97.
  view_->Mt4Attached = false;
  for (int id : {1, 4, 5, 6, 7, 8, 11, 97}) view_->OnFileReady(id);
  EXPECT_EQ(view_->rates()[0].Symbol, "");
  // Id 10 without a terminal does read the rates, and index 17 being filled shows more than the
  // first row is written.
  view_->OnFileReady(10);
  EXPECT_EQ(view_->rates()[17].Symbol, "AUDJPY");
}

TEST_F(FileReadyTest, SettingsAreReadOnceAndOverrideTheStartDefaults) {
  // RateSetup's leading 5 puts GBPJPY on board row 0 instead of the default layout's EURUSD.
  tolvane_test::write_file(folder_ / "config.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Config><General><Ver>2.3.4</Ver>"
                           "<AlertTime>10</AlertTime><RateSetup>5 1 2 3 4 0 6 7</RateSetup></General></Config>");
  WriteQuotes(NewsQuoteXml(0));
  // Held by reference so the checks after the stray id 0 see the counter's current value.
  const int& loaded = host_->important_.settings_loaded;
  host_->settings().AlertTime = 30;  // StartUp sets 5 before reading
  // Start runs the start-up, which reads config.xml once. The file's AlertTime of 10 then replaces
  // the 30 set above.
  Start();
  EXPECT_EQ(host_->settings().AlertTime, 10);
  EXPECT_EQ(host_->settings().Ver, "2.3.4");
  EXPECT_EQ(main_->Find("softver")->text(), "2.3.4");
  EXPECT_EQ(view_->board()[0].NameLabel->text(), "GBPJPY");
  EXPECT_EQ(loaded, 1);
  // A stray id 0 later reads nothing.
  tolvane_test::write_file(folder_ / "config.xml",
                           "<?xml version=\"1.0\"?><Config><General><AlertTime>30</AlertTime></General></Config>");
  view_->OnFileReady(0);
  EXPECT_EQ(host_->settings().AlertTime, 10);
  EXPECT_EQ(loaded, 1);
}

TEST_F(FileReadyTest, FlashNewsListIsRenderedFirstTimeAndBalloonsFollowNewItems) {
  WriteQuotes(NewsQuoteXml(10, {}, {1, 0, 1}));
  Start();
  EXPECT_EQ(view_->flash_rows()[0].TitleLabel->text(), "");
  view_->OnNewsQuoteReady();  // first time: rendered, no balloons (not shown before)
  EXPECT_EQ(view_->FlashNewsShown, 1);
  EXPECT_EQ(view_->flash_rows()[9].TitleLabel->text(), "快讯9");
  EXPECT_TRUE(host_->flash_balloons.empty());
  // The unchanged file read a second time, now that the list has been shown, is what requests a
  // balloon.
  view_->OnNewsQuoteReady();
  EXPECT_EQ(host_->flash_balloons, std::vector<int>{3});
  EXPECT_TRUE(view_->FlashNewsHasNew);
  // With every flag 0 nothing is new: FlashNewsHasNew clears and no further balloon is requested.
  WriteQuotes(NewsQuoteXml(10, {}, {0, 0, 0}));
  view_->OnNewsQuoteReady();
  EXPECT_FALSE(view_->FlashNewsHasNew);
  EXPECT_EQ(host_->flash_balloons.size(), 1u);
}

TEST_F(FileReadyTest, NewsBalloonCountdownStaysInsideTheNewsItems) {
  struct Case {
    int count;
    bool first_head_new;
    int countdown;  // -1: no timer
  };
  // Countdown equals the balloons to show minus one. That number is count, capped at the seven
  // foreign-exchange items, plus one when the first head item is new. For example, 12 with
  // FirstHeadItemNew gives 8 balloons and a countdown of 7, and 8 without it gives 7 balloons and
  // a countdown of 6.
  for (const Case c : {Case{0, false, -1}, Case{1, false, 0}, Case{3, true, 2}, Case{8, true, 7}, Case{8, false, 6},
                       Case{12, true, 7}}) {
    SCOPED_TRACE(c.count);
    // Reset so the no-timer case reads -1, not the value left by the previous case.
    view_->NewsBalloonCountdown = -1;
    view_->News.FirstHeadItemNew = c.first_head_new;
    main_->ticks.clear();
    view_->StartNewsBalloons(c.count);
    EXPECT_EQ(view_->NewsBalloonCountdown, c.countdown);
    // One 8 s period: the balloon timer ticks once if it was started, and not at all for count 0.
    Advance(8000);
    EXPECT_EQ(main_->Ticks(IDT_NEWS_BALLOONS), c.countdown >= 0 ? 1 : 0);
    // Killed so the next case starts with no balloon timer running.
    dk::kill_timer(main_->hwnd(), IDT_NEWS_BALLOONS);
  }
}

TEST_F(FileReadyTest, FeedIdsReadTheFeedsAndRunTheirStepsAfterThem) {
  int head_pages = 0, fast_pages = 0;
  view_->steps().write_head_news_page = [&] { ++head_pages; };
  view_->steps().write_fast_news_page = [&] { ++fast_pages; };
  WriteFeeds(10, 20);
  view_->OnFileReady(2);  // the first changed load writes the page, no balloons
  // Head slots 0 to 3 hold the head feed, and the foreign-exchange feed begins at slot 4.
  EXPECT_EQ(view_->News.Head[0].title, "h10");
  EXPECT_EQ(view_->News.Head[4].title, "f20");
  EXPECT_EQ(view_->News.NewsBalloonCount, 8);
  EXPECT_EQ(head_pages, 1);
  EXPECT_FALSE(view_->FirstNewsLoad);
  // No balloon timer follows the first load: 8 s pass without a tick.
  main_->ticks.clear();
  Advance(8000);
  EXPECT_EQ(main_->Ticks(IDT_NEWS_BALLOONS), 0);

  view_->OnFileReady(2);  // nothing new: no page
  EXPECT_FALSE(view_->News.HeadNewsChanged);
  EXPECT_EQ(head_pages, 1);

  // Two new items give NewsBalloonCountdown 1, which means two balloons.
  WriteFeeds(10, 22);  // two foreign-exchange items in front
  view_->OnFileReady(2);
  EXPECT_EQ(head_pages, 2);
  EXPECT_EQ(view_->NewsBalloonCountdown, 1);
  Advance(8000);
  EXPECT_EQ(main_->Ticks(IDT_NEWS_BALLOONS), 1);
  dk::kill_timer(main_->hwnd(), IDT_NEWS_BALLOONS);

  view_->OnFileReady(3);  // no views file yet: nothing
  EXPECT_EQ(fast_pages, 0);
  // Only once newnews.xml exists does id 3 fill News.Views and write the fast page.
  tolvane_test::write_file(folder_ / "temp/newnews.xml", RssXml("v", 5, 20));
  view_->OnFileReady(3);
  EXPECT_EQ(view_->News.Views[0].title, "v5");
  EXPECT_EQ(fast_pages, 1);
}

}  // namespace
}  // namespace tolvane::view_test
