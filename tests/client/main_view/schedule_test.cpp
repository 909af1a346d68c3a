// The main window's scheduled handlers on the real main skin, driven by the
// manual clock with the Beijing wall clock following it: the minute tick,
// the sequencer and the feed cycle, the notices, the clock line and the
// market hours, the balloons, the loading animation and the news pages.
#include <gtest/gtest.h>

#include "client/main_view/loading_frames.h"
#include "client/main_view/main_schedule.h"
#include "client/main_view/minute_tick.h"
#include "platform/desktop/journal.h"
#include "platform/kit/browser_pane.h"
#include "platform/text/gbk.h"
#include "view_test_support.h"

namespace tolvane::view_test {
namespace {

namespace bt = platform::time;

// Records what the schedule asks of its host. Each balloon is stored as "title | text" with its
// click kind as an int and its link. Jobs and posts to the download and speech threads go into
// vectors. last_done is the sequence a test declares finished.
class TestScheduleHost : public ScheduleHost {
 public:
  TestScheduleHost(dk::Hwnd main, std::filesystem::path folder) : main_(main), folder_(std::move(folder)) {}
  dk::Hwnd main_window() const override { return main_; }
  const std::filesystem::path& exe_folder() const override { return folder_; }
  void ShowBalloon(std::string_view title, std::string_view text, BalloonClick click,
                   std::string l) override {
    balloons.push_back(std::string(title) + " | " + std::string(text));
    action = static_cast<int>(click);
    link = std::move(l);
  }
  bool balloon_sound() const override { return sound; }
  int flash_balloon_countdown() const override { return flash_countdown; }
  // Stops at zero, so a countdown never goes negative however often it is called.
  void CountDownFlashBalloon() override {
    if (flash_countdown > 0) --flash_countdown;
  }
  void StartJob(int job) override { jobs.push_back(job); }
  // Stored as dk::Message so tests count them by id and wparam the same way as the window's own
  // posts.
  void PostToDownloadThread(std::uint32_t id, dk::WParam w, dk::Payload p) override {
    downloads.push_back(dk::Message{0, id, w, 0, std::move(p)});
  }
  void PostToSpeechThread(std::uint32_t id, dk::WParam w, dk::Payload p) override {
    speech.push_back(dk::Message{0, id, w, 0, std::move(p)});
  }
  std::int64_t last_download_done() const override { return last_done; }

  std::vector<std::string> balloons;
  int action = -1;
  std::string link;
  bool sound = true;
  int flash_countdown = 0;
  std::vector<int> jobs;
  std::vector<dk::Message> downloads, speech;
  std::int64_t last_done = 0;

 private:
  dk::Hwnd main_;
  std::filesystem::path folder_;
};

class ScheduleTest : public MainViewTest {
 protected:
  void SetUp() override {
    MainViewTest::SetUp();
    // Built after the base SetUp because it needs main_'s handle and folder_'s path.
    schedule_host_ = std::make_unique<TestScheduleHost>(main_->hwnd(), folder_.path());
    schedule_ = std::make_unique<MainSchedule>(router_, *view_, *schedule_host_);
    // The test window now hands its traffic to router_, the router the schedule was built with.
    main_->router = &router_;
    // Wednesday 10:00:30. The first minute tick, 60 s later, shows 10:01.
    FollowClock(bt::beijing_seconds(2026, 7, 15, 10, 0, 30));  // Wednesday
  }
  void TearDown() override {
    // Detaches router_ from the window before the base TearDown runs.
    main_->router = nullptr;
    MainViewTest::TearDown();
  }
  // The Beijing wall clock at `beijing` now and moving with the timer clock.
  void FollowClock(std::int64_t beijing) {
    // Worked example: if now_ms is 5000 here, the source gives beijing minus the offset now, and
    // 60 s more once now_ms reaches 65000. Integer division drops fractions of a second.
    const std::int64_t utc0 = beijing - bt::beijing_offset_seconds - clock_->now_ms() / 1000;
    // The lambda captures a copy of clock_ rather than this.
    auto clock = clock_;
    bt::set_wall_clock_source([clock, utc0] { return utc0 + clock->now_ms() / 1000; });
  }
  void Minutes(int n) {
    for (int i = 0; i < n; ++i) Advance(60000);
  }
  int Posted(std::uint32_t id, dk::WParam w) const {
    int n = 0;
    for (const auto& m : main_->messages) n += m.id == id && m.wparam == w;
    return n;
  }
  static int Count(const std::vector<dk::Message>& posts, std::uint32_t id, dk::WParam w) {
    int n = 0;
    for (const auto& m : posts) n += m.id == id && m.wparam == w;
    return n;
  }
  // Keeps only journal lines since mark_ that begin "kind: ", with that prefix removed. For
  // example, "box: x" becomes "x".
  std::vector<std::string> Journal(std::string_view kind) const {
    std::vector<std::string> out;
    for (const std::string& line : dk::journal_lines(mark_))
      if (line.starts_with(std::string(kind) + ": ")) out.push_back(line.substr(kind.size() + 2));
    return out;
  }

  Router router_;
  std::unique_ptr<TestScheduleHost> schedule_host_;
  std::unique_ptr<MainSchedule> schedule_;
  // Taken when the fixture is built, so journal lines from earlier tests are ignored.
  std::size_t mark_ = dk::journal_mark();
};

TEST_F(ScheduleTest, EveryMinuteTheQuoteFileTheClockLineAndTheFeedCycle) {
  Start();
  EXPECT_EQ(main_->Find("Daily_linktext")->text(), "北京时间：{c #F27D30}2026年07月15日 10:00 星期三{/c}");
  for (int minute = 1; minute <= 3; ++minute) {
    SCOPED_TRACE(minute);
    // The loop's 10 s step plus 50 s lands each later iteration exactly on the next minute tick.
    Advance(minute == 1 ? 60000 : 50000);
    EXPECT_EQ(Count(schedule_host_->downloads, TM_DOWNLOAD_NEWSQUOTE, 4), minute);
    EXPECT_EQ(main_->Find("Daily_linktext")->text(),
              "北京时间：{c #F27D30}2026年07月15日 10:0" + std::to_string(minute) + " 星期三{/c}");
    EXPECT_EQ(view_->clock().BeijingNow, bt::beijing_seconds(2026, 7, 15, 10, minute));
    EXPECT_EQ(view_->BeijingWeekday, 3);
    EXPECT_EQ(view_->ShownWeekday, 3);
    // The feed cycle steps 10 s later, once.
    main_->ticks.clear();
    Advance(10000);
    EXPECT_EQ(main_->Ticks(IDT_FEED_CYCLE), 1);
    EXPECT_EQ(schedule_->feeds().cycle().step(), minute);
  }
  // After the third step, 40 s stays short of the next tick, so the feed cycle does not step
  // again.
  main_->ticks.clear();
  Advance(40000);
  EXPECT_EQ(main_->Ticks(IDT_FEED_CYCLE), 0);
}

TEST_F(ScheduleTest, WeekendNoticeOnceWhileNoPriceMoved) {
  FollowClock(bt::beijing_seconds(2026, 7, 18, 10, 0, 30));  // Saturday
  Start();
  ASSERT_TRUE(view_->QuotesIdle);
  Minutes(1);
  // On Saturday the calendar shows Friday (5) while the Beijing weekday is 6.
  EXPECT_EQ(view_->ShownWeekday, 5);
  EXPECT_EQ(view_->BeijingWeekday, 6);
  EXPECT_FALSE(view_->QuotesIdle);
  EXPECT_EQ(Journal("box"),
            std::vector<std::string>{"温馨提醒 | " + std::string(kWeekendNotice) + " | 确定"});
  EXPECT_EQ(Journal("beep").size(), 1u);
  // Neither the next tick nor the holiday check brings another.
  Minutes(5);
  EXPECT_EQ(Journal("box").size(), 1u);
  EXPECT_EQ(Journal("beep").size(), 1u);
  // One quote download per tick over all six minutes, with or without the notice.
  EXPECT_EQ(Count(schedule_host_->downloads, TM_DOWNLOAD_NEWSQUOTE, 4), 6);
}

TEST_F(ScheduleTest, HolidayNoticeAtTheFourthTickWhileNoPriceMoved) {
  Start();
  // Ticks 1 to 3 and tick 3's step pass without any notice.
  Minutes(3);
  Advance(10000);
  EXPECT_TRUE(Journal("box").empty());
  Advance(50000);  // tick 4, and its step 10 s later
  Advance(10000);
  EXPECT_EQ(Journal("box"),
            std::vector<std::string>{"温馨提醒 | " + std::string(kHolidayNotice) + " | 确定"});
  EXPECT_EQ(Journal("beep").size(), 1u);
  EXPECT_FALSE(view_->QuotesIdle);
  Minutes(5);
  EXPECT_EQ(Journal("box").size(), 1u);
}

TEST_F(ScheduleTest, NoHolidayNoticeOnceABidChanged) {
  // Writes the first quotes so that a different bid read after Start counts as a price move.
  WriteQuotes(NewsQuoteXml(10));
  Start();
  WriteQuotes(NewsQuoteXml(10, {"1.20000"}));
  view_->OnNewsQuoteReady();
  // The bid change alone clears QuotesIdle, and no notice follows in six minutes.
  ASSERT_FALSE(view_->QuotesIdle);
  Minutes(6);
  EXPECT_TRUE(Journal("box").empty());
  EXPECT_TRUE(Journal("beep").empty());
}

TEST_F(ScheduleTest, SequencerFetchesOneFeedAfterTheOtherThenParses) {
  Start();
  // The first request fetches the analysis feed into temp/headnews.xml.
  Advance(5000);  // the entry batch, 5 s after the start
  ASSERT_EQ(schedule_host_->downloads.size(), 1u);
  const dk::Message& first = schedule_host_->downloads[0];
  EXPECT_EQ(first.id, TM_DOWNLOAD_FILE);
  EXPECT_EQ(first.wparam, static_cast<dk::WParam>(kUrlAnalysisFeed));
  const auto* request = first.payload.get<DownloadFileRequest>();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->target, folder_.path() / "temp/headnews.xml");

  Advance(5000);  // still running
  EXPECT_EQ(schedule_host_->downloads.size(), 1u);
  // Matching last_done to the request's sequence marks it done, so the next 5 s tick moves on to
  // the FX feed.
  schedule_host_->last_done = request->sequence;
  Advance(5000);
  ASSERT_EQ(schedule_host_->downloads.size(), 2u);
  const auto* second = schedule_host_->downloads[1].payload.get<DownloadFileRequest>();
  EXPECT_EQ(schedule_host_->downloads[1].wparam, static_cast<dk::WParam>(kUrlFxNewsFeed));
  EXPECT_EQ(second->target, folder_.path() / "temp/Fxnews.xml");
  // kReadHeadNews is posted only after both feeds are done.
  EXPECT_EQ(Posted(WM_MAIN_ACTION, kReadHeadNews), 0);
  schedule_host_->last_done = second->sequence;
  Advance(5000);
  EXPECT_EQ(Posted(WM_MAIN_ACTION, kReadHeadNews), 1);
  main_->ticks.clear();
  Advance(20000);  // the sequencer has stopped
  EXPECT_EQ(main_->Ticks(IDT_DOWNLOAD_SEQUENCER), 0);

  // Tick 2's step, 10 s after it, loads the views feed at 3 s.
  schedule_host_->downloads.clear();
  // Brings the clock to 61000 ms before counting ticks again.
  Advance(61000 - clock_->now_ms());  // tick 1
  Advance(10000);                     // its step: nothing
  Advance(50000);                     // tick 2
  // At tick 2 itself nothing is fetched yet. The views feed is requested 3 s after that tick's
  // step.
  EXPECT_EQ(Count(schedule_host_->downloads, TM_DOWNLOAD_FILE, kUrlViewsFeed), 0);
  Advance(10000);
  Advance(3000);
  ASSERT_EQ(Count(schedule_host_->downloads, TM_DOWNLOAD_FILE, kUrlViewsFeed), 1);
  // Marking the views download done makes the next 3 s tick post kReadNewNews.
  schedule_host_->last_done = schedule_host_->downloads.back().payload.get<DownloadFileRequest>()->sequence;
  Advance(3000);
  EXPECT_EQ(Posted(WM_MAIN_ACTION, kReadNewNews), 1);
}

TEST_F(ScheduleTest, PanesReloadEveryTwentyFiveAndNinetyFiveMinutes) {
  Start();
  std::vector<std::string> jobs;  // "<minute tick>:<job>"
  Advance(60000);
  for (int tick = 1; tick <= 100; ++tick) {
    // Cleared per tick so only the posts from this tick's step are recorded.
    schedule_host_->speech.clear();
    Advance(10000);  // the step of this tick
    for (const auto& m : schedule_host_->speech)
      if (m.id == TM_SPEECH_JOB) jobs.push_back(std::to_string(tick) + ":" + std::to_string(m.wparam));
    Advance(50000);
  }
  // Job 4 comes at the steps of ticks 26, 51 and 76, 25 ticks apart. Job 5 comes once, at tick 94,
  // within the 100 ticks.
  EXPECT_EQ(jobs, (std::vector<std::string>{"26:4", "51:4", "76:4", "94:5"}));
}

TEST_F(ScheduleTest, MarketHoursAndTheShownWeekday) {
  // Sunday 14:58:30. One minute on it is 14:59, the minute before London and Frankfurt open at
  // 15:00.
  FollowClock(bt::beijing_seconds(2026, 12, 20, 14, 58, 30));  // Sunday
  Start();
  EXPECT_EQ(view_->ClockWeekday, 5);  // the calendar opens on Friday at weekends
  view_->NoMoreEventsBalloons = true;
  Minutes(1);  // 14:59
  ASSERT_EQ(schedule_host_->balloons.size(), 1u);
  const std::string text = "请注意，伦敦和法兰克褔外汇市场即将在北京时间下午15点开盘！";
  EXPECT_EQ(schedule_host_->balloons[0], "Tolvane： | " + text);
  // The same text also goes to the speech thread as alert 1.
  ASSERT_EQ(Count(schedule_host_->speech, TM_SPEAK_ALERT, 1), 1);
  ASSERT_NE(schedule_host_->speech[0].payload.text(), nullptr);
  EXPECT_EQ(*schedule_host_->speech[0].payload.text(), text);
  EXPECT_TRUE(view_->NoMoreEventsBalloons);  // still weekday 5

  // With winter Frankfurt set, a second opening balloon comes at 15:59 instead of 15:00.
  view_->Winter.WinterFrankfurt = true;
  Minutes(1);   // 15:00: nothing
  Minutes(59);  // 15:59 in winter: Frankfurt opens with the close of Hong Kong
  ASSERT_EQ(schedule_host_->balloons.size(), 2u);
  EXPECT_NE(schedule_host_->balloons[1].find("同时德国法兰克福外汇市场即将开盘"), std::string::npos);

  // Jumping to 23:59:30 the same Sunday lets one minute cross into Monday.
  FollowClock(bt::beijing_seconds(2026, 12, 20, 23, 59, 30));
  Minutes(1);  // Monday 00:00
  EXPECT_EQ(view_->ShownWeekday, 1);
  EXPECT_EQ(view_->ClockWeekday, 1);
  EXPECT_EQ(view_->SelectedWeekday, 1);
  // The new weekday resets every weekday field to 1 and clears NoMoreEventsBalloons.
  EXPECT_FALSE(view_->NoMoreEventsBalloons);
  EXPECT_EQ(main_->Find("Daily_linktext")->text(), "北京时间：{c #F27D30}2026年12月21日 00:00 星期一{/c}");
}

TEST_F(ScheduleTest, FlashBalloonsCountDownToTheFirstItem) {
  for (int i = 0; i < 3; ++i)
    view_->flash_items()[static_cast<std::size_t>(i)].Title = "快讯" + std::to_string(i);
  struct Case {
    int countdown;
    bool sound;
    std::vector<std::string> balloons;
  };
  // A countdown of n shows items n down to 0, one per 8 s period. A countdown of 5 points past the
  // three titled items: the timer fires once, shows nothing and stops.
  for (const Case& c :
       std::vector<Case>{{2, true, {"金融快讯: | 快讯2", "金融快讯: | 快讯1", "金融快讯: | 快讯0"}},
                         {0, true, {"金融快讯: | 快讯0"}},
                         {1, false, {"金融快讯: | 快讯1", "金融快讯: | 快讯0"}},
                         {5, true, {}}}) {
    SCOPED_TRACE(c.countdown);
    *schedule_host_ = TestScheduleHost(main_->hwnd(), folder_.path());
    schedule_host_->flash_countdown = c.countdown;
    schedule_host_->sound = c.sound;
    dk::set_timer(main_->hwnd(), IDT_FLASH_BALLOONS, 8000);
    main_->ticks.clear();
    for (int i = 0; i < 5; ++i) Advance(8000);
    EXPECT_EQ(schedule_host_->balloons, c.balloons);
    EXPECT_EQ(main_->Ticks(IDT_FLASH_BALLOONS), c.balloons.empty() ? 1 : static_cast<int>(c.balloons.size()));
    // A job is started per balloon only when sound is on.
    EXPECT_EQ(schedule_host_->jobs.size(), c.sound ? c.balloons.size() : 0u);
    if (!c.balloons.empty()) {
      EXPECT_EQ(schedule_host_->action, 2);
    }
  }
}

TEST_F(ScheduleTest, NewsBalloonsShowTheNewItemsAndTheirLinks) {
  for (std::size_t k = 0; k < market::kHeadItemCount; ++k) {
    view_->News.Head[k].title = "新闻" + std::to_string(k);
    view_->News.Head[k].link = "http://example.invalid/" + std::to_string(k);
  }
  struct Case {
    int count;
    bool first_head_new;
    std::vector<std::string> balloons;
  };
  const std::string fx = "外汇新闻: | 新闻", head = "机构分析: | 新闻";
  // A count of 3 without a new first head item shows Head[6], Head[5] and Head[4]. With one, the
  // count covers Head[5], Head[4] and then Head[0] under the analysis title. Twelve is capped at
  // the seven items Head[10] to Head[4].
  for (const Case& c : std::vector<Case>{
           {3, false, {fx + "6", fx + "5", fx + "4"}},
           {3, true, {fx + "5", fx + "4", head + "0"}},
           {8, true, {fx + "10", fx + "9", fx + "8", fx + "7", fx + "6", fx + "5", fx + "4", head + "0"}},
           {12, false, {fx + "10", fx + "9", fx + "8", fx + "7", fx + "6", fx + "5", fx + "4"}},
       }) {
    SCOPED_TRACE(c.count);
    *schedule_host_ = TestScheduleHost(main_->hwnd(), folder_.path());
    view_->News.FirstHeadItemNew = c.first_head_new;
    view_->StartNewsBalloons(c.count);
    std::vector<std::string> links;
    // Ten 8 s periods are more than the most balloons any case shows, which is 8.
    for (int i = 0; i < 10; ++i) {
      const std::size_t before = schedule_host_->balloons.size();
      Advance(8000);
      if (schedule_host_->balloons.size() > before) links.push_back(schedule_host_->link);
    }
    EXPECT_EQ(schedule_host_->balloons, c.balloons);
    EXPECT_EQ(schedule_host_->action, 1);
    ASSERT_EQ(links.size(), c.balloons.size());
    // Each balloon's link is its item's.
    for (std::size_t i = 0; i < links.size(); ++i) {
      // The number after the last "新闻" names the item, which rebuilds its expected link.
      const std::string item = c.balloons[i].substr(c.balloons[i].rfind("新闻") + std::string("新闻").size());
      EXPECT_EQ(links[i], "http://example.invalid/" + item);
    }
    // Sound is on by default in a fresh host, so each balloon starts job 3.
    EXPECT_EQ(schedule_host_->jobs, std::vector<int>(c.balloons.size(), 3));
  }
}

TEST_F(ScheduleTest, LoadingAnimationRunsThroughItsSixFrames) {
  Start();
  for (int tick = 0; tick < 7; ++tick) {
    SCOPED_TRACE(tick);
    // One 60 ms period per frame. Tick 6 wraps back to frame 0.
    Advance(60);
    const LoadingFrame& frame = kLoadingFrames[static_cast<std::size_t>(tick % 6)];
    EXPECT_EQ(view_->loading_text()->text(), frame.text);
    EXPECT_EQ(view_->loading_image()->bk_image(), frame.image);
    // Every frame text is 15 GBK bytes long.
    EXPECT_EQ(platform::text::gbk_length(frame.text), 15u);
  }
  EXPECT_EQ(kLoadingFrames[5].text, "正在加载数据...");
}

TEST_F(ScheduleTest, NewsPagesAreWrittenAndShown) {
  WriteFeeds(10, 20);
  view_->OnFileReady(kReadHeadNews);
  const auto head_page = folder_.path() / "info/headnews.html";
  const std::string bytes = tolvane_test::read_file(head_page);
  // The page is written in GBK and declares gb2312, so it is converted before its text is
  // searched.
  EXPECT_NE(bytes.find("charset=gb2312"), std::string::npos);
  const std::string text = platform::text::gbk_to_utf8(bytes);
  EXPECT_NE(text.find("<strong>h10</strong></div><div class=headdesc><a href='http://example.invalid/h/10' "
                      "target=_blank>about h10..."),
            std::string::npos);
  EXPECT_NE(text.find("<a href='http://example.invalid/f/14' target=_blank>f14<span"), std::string::npos);
  // Only the head page is navigated. The check after the fast page shows it adds nothing.
  EXPECT_EQ(Journal("navigate"), std::vector<std::string>{"HeadNews " + head_page.string()});

  // A pane without a browser: the page is written, not shown.
  main_->Find<kit::BrowserPane>("FastNews")->set_has_browser(false);
  tolvane_test::write_file(folder_ / "temp/newnews.xml", RssXml("v", 5, 2));
  view_->OnFileReady(kReadNewNews);
  const std::string fast =
      platform::text::gbk_to_utf8(tolvane_test::read_file(folder_.path() / "info/fastnews.html"));
  // "dv5" has no time of day to keep: the changed slot shows its title alone.
  EXPECT_NE(fast.find("<li><a href='http://example.invalid/v/5' target=_blank>v5</a></li>"),
            std::string::npos);
  // The slots with no item are written as empty entries.
  EXPECT_NE(fast.find("<li><a href='' target=_blank></a></li><li><a href='' target=_blank></a></li></ul>"),
            std::string::npos);
  EXPECT_EQ(Journal("navigate").size(), 1u);
}

TEST_F(ScheduleTest, PaneIsShownAlsoWhenThePageCannotBeWritten) {
  // A file named info stands where the folder would go, so the page cannot be written.
  tolvane_test::write_file(folder_ / "info", "not a folder");
  WriteFeeds(10, 20);
  view_->OnFileReady(kReadHeadNews);
  // The blocking file is left as it was, yet the pane is still navigated to the page path.
  EXPECT_EQ(tolvane_test::read_file(folder_ / "info"), "not a folder");
  EXPECT_EQ(Journal("navigate"),
            std::vector<std::string>{"HeadNews " + (folder_.path() / "info/headnews.html").string()});
}

}  // namespace
}  // namespace tolvane::view_test
