// The main window's notices, chat lines and clicks with every window real:
// the main window from the program's skins, the main view wired in by
// InstallMainView and built by its start step, the alert-and-settings, login
// and price windows, and the notices area installed as the program does it.
// Timers and the Beijing clock run on one manual clock; the calendar's side
// of the calendar clicks is recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <stdlib.h>

#include <mutex>
#include <string>
#include <vector>

#include "../../support/temp_folder.h"
#include "client/areas/install_main_view.h"
#include "client/areas/install_notices.h"
#include "client/base/messages.h"
#include "client/base/timer_ids.h"
#include "client/frame/frame_wnd.h"
#include "platform/desktop/app_identity.h"
#include "platform/desktop/desktop.h"
#include "platform/kit/container.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/option.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/rich_edit.h"
#include "platform/kit/skin_folder.h"
#include "platform/time/beijing_clock.h"

namespace tolvane {
namespace {

namespace dk = platform::desktop;
namespace kit = platform::kit;

// Beijing 10:00 on Wednesday 10 January 2024, and on Saturday 13 January.
constexpr std::int64_t kWednesdayUtc = 1704852000;
// Three days of 86400 seconds each, that is 259200 seconds, lands on the same Beijing hour as the
// Wednesday mark.
constexpr std::int64_t kSaturdayUtc = kWednesdayUtc + 3 * 86400;
// Every host entry and the server port in hosts.ini use this address, so each link the tests
// expect in the journal is built from it.
constexpr char kWeb[] = "http://127.0.0.1:9";

// One recorded call of the calendar steps that Start installs; `what` names the step, and fields
// the step doesn't pass stay 0, so {"clear", 1} compares equal through the defaulted ==.
struct CalendarCall {
  std::string what;
  int day = 0, row = 0, state = 0;
  bool operator==(const CalendarCall&) const = default;
};

// Builds the real main window, view and notices area on a temp folder, with timers and the wall
// clock on one manual clock, and records sounds, speech jobs and calendar steps for the tests to
// compare.
class NoticesTest : public ::testing::Test {
 protected:
  // Weekday-dependent tests use this Wednesday start; SaturdayNoticesTest replaces it.
  void SetUp() override { Start(kWednesdayUtc); }

  // The clocks are set before the frame is created, so every timer the frame sets runs on the
  // manual clock. The wall clock is `utc` plus whole manual seconds: the clock starts at 1000 ms,
  // so the start reads utc + 1, and 1999 ms still reads utc + 1.
  void Start(std::int64_t utc) {
    // Taken first so a test can read the whole start's journal, including any balloon raised while
    // the windows come up.
    start_mark_ = dk::journal_mark();
    dk::set_app_identity({"Tolvane", "tolvane", "TOLVANE", "tolvane"});
    setenv("TOLVANE_NO_OPENER", "1", 1);
    dk::set_journal_echo(false);
    clock_ = std::make_shared<dk::ManualClock>(1000);
    dk::set_timer_clock(clock_);
    // The lambda holds its own copy of the shared clock pointer, so the source stays valid for as
    // long as it is installed.
    platform::time::set_wall_clock_source([clock = clock_, utc] { return utc + clock->now_ms() / 1000; });
    std::filesystem::create_directories(folder_.path() / "temp");
    std::filesystem::create_directories(folder_.path() / "info");
    // Written before the context and frame are created on this folder; the [Server] section and
    // every host use the same local address.
    tolvane_test::write_file(folder_ / "hosts.ini", std::string("[Hosts]\nWebServer=") + kWeb +
                                                        "\nAnalysisFeed=" + kWeb + "\nViewsFeed=" + kWeb +
                                                        "\nNewsFeed=" + kWeb + "\nCalendarPage=" + kWeb +
                                                        "\n[Server]\nPort=9\n");
    kit::set_skin_folder(std::filesystem::path(TOLVANE_APP_DIR) / "skin" / "blue");
    // Never deleted, so threads the context started can still reach it after the test.
    context_ = new ShellContext(folder_.path());  // lives for the process, like the program's
    // Job threads call this, so it locks mutex_. Sounds() reads a copy under the same lock.
    context_->jobs.play_sound = [this](int id) {
      std::lock_guard lock(mutex_);
      sounds_.push_back(id);
    };
    // Only TM_SPEECH_JOB is kept, as its wparam job number; every other speech message is dropped.
    context_->speech.handle = [this](const dk::Message& msg) {
      std::lock_guard lock(mutex_);
      if (msg.id == TM_SPEECH_JOB) speech_jobs_.push_back(static_cast<int>(msg.wparam));
    };
    std::string error;
    frame_ = TolvaneFrameWnd::Create(*context_, &error);
    ASSERT_NE(frame_, nullptr) << error;
    // The area context belongs to the install; the fixture only points at it.
    areas_ = &InstallMainView(*frame_, *context_);
    InstallNotices(*areas_);
    // Replaced after InstallNotices, so calendar clicks append to calendar_ instead of rendering
    // or downloading. The choice step reports success.
    MainViewSteps& steps = areas_->view.steps();
    steps.render_calendar_day = [this](int day) { calendar_.push_back({"render", day}); };
    steps.clear_calendar_day = [this](int day) { calendar_.push_back({"clear", day}); };
    steps.start_calendar_download = [this](int fetch) { calendar_.push_back({"download", fetch}); };
    steps.set_calendar_choice = [this](int day, int row, bool alert, int state) {
      calendar_.push_back({alert ? "alert" : "sms", day, row, state});
      return true;
    };
    // Steps five manual milliseconds so the start timers fire.
    Advance(5);  // the message pop-up and the login window
    ASSERT_NE(areas_->login.window, nullptr);
    // Sent straight to the window, so the main start step runs without going through the login.
    dk::send(frame_->hwnd(), dk::WM_TIMER, IDT_MAIN_START);  // as the login's entry does
    ASSERT_NE(areas_->important.window(), nullptr);
    // Drops the calendar calls made during start, so each test compares only what its own clicks
    // did.
    calendar_.clear();
    dk::show_window(frame_->hwnd(), dk::ShowCommand::show_normal);
    Advance(5);
    // JournalSince and Lines read only from here on; tests move it to narrow a later check.
    mark_ = dk::journal_mark();
  }

  // The wall clock source is reset before anything else, and the timer clock only after the queue
  // is drained, so windows that end meanwhile still see a clock.
  void TearDown() override {
    platform::time::set_wall_clock_source(nullptr);
    // A null frame gives 0, which the loop skips along with handles that no longer name a window.
    std::vector<dk::Hwnd> windows = {frame_ != nullptr ? frame_->hwnd() : 0, areas_->important.hwnd()};
    if (areas_->login.window != nullptr) windows.push_back(areas_->login.window->hwnd());
    // Handles of the eight price windows, rows 0 to 7.
    for (int r = 0; r < 8; ++r) windows.push_back(areas_->prices.handle(r));
    for (dk::Hwnd w : windows)
      if (w != 0 && dk::is_window(w)) dk::destroy_window(w);
    // The main window's end posts the quit message: take it, so the next
    // test's loop runs.
    dk::Message msg;
    // Every queued message except WM_QUIT is dispatched; the quit is dropped.
    while (dk::peek_message(msg)) {
      if (msg.id != dk::WM_QUIT) dk::dispatch(msg);
    }
    dk::set_timer_clock(nullptr);
  }

  // Steps 1 ms at a time with a pump after each, so each timer fires at its own tick instead of
  // all at once after one jump.
  void Advance(std::int64_t ms) {
    for (std::int64_t done = 0; done < ms; ++done) {
      clock_->advance(1);
      dk::pump();
    }
  }
  // Serves the loop in real time until done (the job and speech threads).
  bool WaitFor(const std::function<bool()>& done) {
    // A 20 s real-time limit: WaitFor returns false, and the ASSERT around it fails, instead of
    // hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      dk::pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  dk::Hwnd main() const { return frame_->hwnd(); }
  template <class T = kit::Control>
  T* Find(std::string_view name) {
    return kit::find<T>(main(), name);
  }
  // Fails the test if no control has that name; the pump runs whatever the click posted.
  void Click(std::string_view name) {
    ASSERT_TRUE(kit::click_control(main(), name)) << name;
    dk::pump();
  }
  // A click the kit would raise for a control that can't be clicked here
  // (hidden for good, or without a name).
  void ClickFromCode(kit::Control* sender) {
    // Sent through the frame's paint manager as if the kit had raised a click, with nothing else
    // filled in.
    kit::Notification n;
    n.type = "click";
    n.sender = sender;
    frame_->paint_manager().send_notify(n);
    dk::pump();
  }
  // Sent, not posted, so the command has finished when Command returns; the text carries the
  // "|"-separated fields.
  void Command(dk::WParam cmd, dk::LParam arg, std::string text) {
    dk::send(main(), WM_MAIN_COMMAND, cmd, arg, dk::Payload::from_text(std::move(text)));
  }
  int Page() { return Find<kit::TabLayout>("switch")->current(); }
  // Strips the "kind: " prefix: "balloon: 张三 | 大家好" gives "张三 | 大家好". Because the match includes
  // ": ", "link" does not pick up "link-refused: " lines.
  std::vector<std::string> JournalSince(std::string_view kind) {
    std::vector<std::string> out;
    for (const std::string& line : dk::journal_lines(mark_))
      if (line.starts_with(std::string(kind) + ": ")) out.push_back(line.substr(kind.size() + 2));
    return out;
  }
  std::vector<int> Sounds() {
    std::lock_guard lock(mutex_);
    return sounds_;
  }
  std::vector<int> SpeechJobs() {
    std::lock_guard lock(mutex_);
    return speech_jobs_;
  }
  // Lets the job threads started so far finish.
  void SettleJobs() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    dk::pump();
  }

  tolvane_test::TempFolder folder_;
  std::shared_ptr<dk::ManualClock> clock_;
  ShellContext* context_ = nullptr;
  TolvaneFrameWnd* frame_ = nullptr;
  AreaContext* areas_ = nullptr;
  std::vector<CalendarCall> calendar_;
  std::size_t start_mark_ = 0;  // the journal of this test's start on
  std::size_t mark_ = 0;
  std::mutex mutex_;
  std::vector<int> sounds_;
  std::vector<int> speech_jobs_;
};

// The start journal is searched for balloons beginning with "系统". Jobs are settled before the
// sound check, so a late sound would still show.
TEST_F(NoticesTest, GuestTextsAreRenderedAtStartWithoutBalloonOrSound) {
  EXPECT_EQ(Find<kit::RichEdit>("TradeAnnouncement")->text(), "系统：游客无法显示该区内容,请登录后再试！");
  EXPECT_EQ(Find<kit::RichEdit>("TradeInfo")->text(),
            "系统 说： \r游客无法显示交易信息,详情请关注右栏公布信息，或请登录后再试！\r");
  EXPECT_EQ(frame_->PendingBalloonClick(), BalloonClick::kNothing);
  bool balloon = false;
  for (const std::string& line : dk::journal_lines(start_mark_)) balloon |= line.starts_with("balloon: 系统");
  EXPECT_FALSE(balloon);
  SettleJobs();
  EXPECT_TRUE(Sounds().empty());
}

// The notice's extra fields don't reach the text, only its title and message. A balloon click is
// left pending on the study tab.
TEST_F(NoticesTest, NoticesAndChatLinesReachTheRichEditsWithTheirBalloonsAndSounds) {
  Command(command::kServerNotice, 1, "系统公告|255|0|70|10|220|服务器将于本周六凌晨维护两小时。");
  EXPECT_EQ(Find<kit::RichEdit>("TradeAnnouncement")->text(), "系统公告服务器将于本周六凌晨维护两小时。");
  EXPECT_EQ(frame_->PendingBalloonClick(), BalloonClick::kStudyTab);
  ASSERT_TRUE(WaitFor([&] { return Sounds() == std::vector<int>{127}; }));

  // Chat: always a balloon, no sound; trade lines notify only while their
  // trade master's tip option is selected; other kinds show nothing.
  kit::PaintManager& important = areas_->important.window()->paint_manager();
  // Type 3 is still shown and still ballooned with this option off; the sound check below finds
  // only the notice's and the type 6 line's.
  important.find<kit::Option>("Sys_TradeTip")->select(false);
  Command(command::kChatLine, 1, "0|张三|10:00:00|0|0|0|10|15|大家好");
  Command(command::kChatLine, 1, "3|系统|10:01:00|0|0|0|10|15|系统交易");
  // Type 9 lines are neither shown nor ballooned.
  Command(command::kChatLine, 1, "9|谁|10:02:00|0|0|0|10|15|不显示");
  important.find<kit::Option>("My_TradeTip")->select(true);
  Command(command::kChatLine, 1, "6|王老师|10:03:00|0|0|255|0|12|买入");
  const std::string info = Find<kit::RichEdit>("TradeInfo")->text();
  EXPECT_NE(info.find("张三 说：10:00:00\r大家好\r系统 说：10:01:00\r系统交易\r王老师 说：10:03:00\r买入\r"),
            std::string::npos)
      << info;
  EXPECT_EQ(info.find("不显示"), std::string::npos);
  EXPECT_EQ(JournalSince("balloon"),
            (std::vector<std::string>{"系统公告 | 服务器将于本周六凌晨维护两小时。", "张三 | 大家好",
                                      "系统 | 系统交易", "王老师 | 买入"}));
  // Jobs are settled after two sounds arrive, so a third one, if any, would reach the equality
  // check.
  ASSERT_TRUE(WaitFor([&] { return Sounds().size() >= 2; }));
  SettleJobs();
  EXPECT_EQ(Sounds(), (std::vector<int>{127, 127})) << "the notice and the own trade master's line";
}

TEST_F(NoticesTest, ALeftButtonPressOnALinkOpensOnlyWebAddresses) {
  // 19 characters of prefix plus 240 gives a 259-character link.
  const std::string long_link = "http://example.com/" + std::string(240, 'a');
  Command(command::kChatLine, 0,
          "0|张三|10:00:00|0|0|0|10|15|看 http://example.com/x 和 www.example.com 或 ftp://example.com/f " +
              long_link);
  kit::RichEdit* info = Find<kit::RichEdit>("TradeInfo");
  const std::vector<kit::TextRange> links = info->links();
  // The http, www, ftp and long links are found.
  ASSERT_EQ(links.size(), 4u);
  // Passes when the move reports no click or journals no link.
  EXPECT_FALSE(info->click_link(links[0].start, dk::WM_MOUSEMOVE) && !JournalSince("link").empty());
  EXPECT_TRUE(JournalSince("link").empty()) << "a mouse move opens nothing";
  for (const kit::TextRange& link : links) info->click_link(link.start + 1, dk::WM_LBUTTONDOWN);
  EXPECT_EQ(JournalSince("link"), (std::vector<std::string>{"http://example.com/x", "http://www.example.com",
                                                            std::string(kWeb) + "/"}));
  EXPECT_EQ(JournalSince("link-refused"), (std::vector<std::string>{"ftp://example.com/f"}));
  // The last pressed link, the long one, is left selected.
  EXPECT_EQ(info->selection(), links[3]) << "the link is selected";
}

// Option_FastNews and Option_News both lead to page 2.
TEST_F(NoticesTest, PageTabsSwitchThePagesAndTheStudyPaneLoadsOnce) {
  const struct {
    const char* option;
    int page;
  } tabs[] = {{"Option_Todaydata", 1},
              {"Option_FastNews", 2},
              {"Option_Index", 0},
              {"Option_News", 2},
              {"Option_Talk", 4}};
  for (const auto& tab : tabs) {
    Click(tab.option);
    EXPECT_EQ(Page(), tab.page) << tab.option;
  }
  Click("Option_Study");
  // A second Study click adds no third speech job; afterwards focus moves to Option_Home and
  // neither page is pending.
  Click("Option_Study");
  EXPECT_EQ(Page(), 3);
  EXPECT_TRUE(Find("Option_Home")->focused());
  EXPECT_FALSE(frame_->StudyPagePending());
  EXPECT_FALSE(frame_->TalkPagePending());
  ASSERT_TRUE(WaitFor([&] { return SpeechJobs().size() == 2; }));
  SettleJobs();
  EXPECT_EQ(SpeechJobs(), (std::vector<int>{7, 6})) << "each pane once";
}

TEST_F(NoticesTest, SettingsTabsOpenTheAlertAndSettingsWindowOnTheirPage) {
  market::PopImportant& important = *areas_->important.window();
  const struct {
    const char* option;
    kit::Option* page;
  } tabs[] = {{"Option_DataAert", important.controls().ImportantData},
              {"Option_VoicePrice", important.controls().VoicePrice},
              {"Option_TradeAlert", important.controls().TradeAlert},
              {"Option_TradeTrs", important.controls().TradeTraing},
              {"Option_System", important.controls().SystemSetup}};
  for (const auto& tab : tabs) {
    // Hidden before each click, so the visibility check proves that click showed the window.
    dk::show_window(important.hwnd(), dk::ShowCommand::hide);
    Click(tab.option);
    EXPECT_TRUE(dk::is_visible(important.hwnd())) << tab.option;
    EXPECT_TRUE(tab.page->selected()) << tab.option;
  }
  // Option_Home hides the window again.
  Click("Option_Home");
  EXPECT_FALSE(dk::is_visible(important.hwnd()));
}

TEST_F(NoticesTest, ButtonsOpenPagesShareTheTextReopenTheLoginAndMinimise) {
  Click("Register_btn");
  Click("Mornews");
  EXPECT_EQ(JournalSince("link"),
            (std::vector<std::string>{std::string(kWeb) + "/pnzd/member/register.php?lang=cn",
                                      std::string(kWeb) + "/"}));
  // Reg_btn copies the share text, beeps and shows a box; only those three journal kinds are
  // collected, in order.
  Click("Reg_btn");
  const std::vector<std::string> lines = dk::journal_lines(mark_);
  std::vector<std::string> share;
  for (const std::string& line : lines)
    if (line.starts_with("clipboard: ") || line.starts_with("beep: ") || line.starts_with("box: "))
      share.push_back(line);
  EXPECT_EQ(share,
            (std::vector<std::string>{
                "clipboard: Tolvane软件,非常好用的交易辅助工具。即时新闻推送，语音报价，强大的交易提醒，完美"
                "整合MT4。下载地址：" +
                    std::string(kWeb) + "/quilletdownload.html",
                "beep: 0xFFFFFFFF",
                "box: 提醒 | 链接复制成功！您可在输入文字时点击右键选择粘贴。感谢您的分享！ | 确定"}));
  EXPECT_EQ(dk::clipboard_text().find("Tolvane软件"), 0u);

  Click("Login_btn");
  EXPECT_TRUE(dk::is_visible(areas_->login.window->hwnd()));
  EXPECT_EQ(areas_->login.window->paint_manager().find_control("LoginState")->text(),
            "点击切换到会员登录...");

  // Minimising by this button raises no balloon, unlike Exit_btn.
  Click("Min_btn");
  EXPECT_TRUE(dk::is_minimized(main()));
  EXPECT_TRUE(JournalSince("balloon").empty());
}

TEST_F(NoticesTest, ExitButtonMinimisesWithItsBalloonOnlyWhileBalloonsAreOn) {
  Click("Exit_btn");
  EXPECT_TRUE(dk::is_minimized(main()));
  EXPECT_EQ(JournalSince("balloon"),
            (std::vector<std::string>{"Tolvane： | 软件正在为您实时监控市场动态，点击图标右键菜单退出！"}));
  EXPECT_EQ(frame_->PendingBalloonClick(), BalloonClick::kNothing);

  dk::show_window(main(), dk::ShowCommand::show_normal);
  Click("NewsCheckbox_Alert");  // balloons off
  // Moved so the second check sees only the second exit.
  mark_ = dk::journal_mark();
  Click("Exit_btn");
  EXPECT_TRUE(dk::is_minimized(main()));
  EXPECT_TRUE(JournalSince("balloon").empty());
}

TEST_F(NoticesTest, BalloonOptionsSwitchBalloonsAndTheirSound) {
  auto* alert = Find<kit::Option>("NewsCheckbox_Alert");
  auto* sound = Find<kit::Option>("NewsCheckbox_Sound");
  ASSERT_TRUE(alert->selected() && sound->selected());
  Click("NewsCheckbox_Sound");
  // Switching the sound off leaves balloons on.
  EXPECT_FALSE(frame_->BalloonSound);
  EXPECT_TRUE(frame_->BalloonsEnabled);
  Click("NewsCheckbox_Sound");
  EXPECT_TRUE(frame_->BalloonSound);

  // Balloons off also clears the sound and disables its option; switching them back on restores
  // both.
  Click("NewsCheckbox_Alert");
  EXPECT_FALSE(alert->selected());
  EXPECT_FALSE(frame_->BalloonsEnabled);
  EXPECT_FALSE(frame_->BalloonSound);
  EXPECT_FALSE(sound->selected());
  EXPECT_FALSE(sound->enabled());
  Click("NewsCheckbox_Alert");
  EXPECT_TRUE(frame_->BalloonsEnabled);
  EXPECT_TRUE(frame_->BalloonSound);
  EXPECT_TRUE(sound->selected());
  EXPECT_TRUE(sound->enabled());
}

TEST_F(NoticesTest, ABoardRowsTileShowsThenHidesItsPriceWindow) {
  // Row 2's tile and price window 2 belong together.
  kit::Option* tile = areas_->view.board()[2].TileOption;
  const dk::Hwnd price = areas_->prices.handle(2);
  ASSERT_FALSE(dk::is_visible(price));
  ClickFromCode(tile);
  EXPECT_TRUE(dk::is_visible(price));
  // Without this the second click would find the tile unselected and show the window again.
  tile->select(true);  // as the kit toggles it after the click
  ClickFromCode(tile);
  EXPECT_FALSE(dk::is_visible(price));
}

TEST_F(NoticesTest, WeekdayTabsRenderTodayOrFetchAnotherDay) {
  // Wednesday gives weekday 3 for both the shown and the selected day.
  ASSERT_EQ(areas_->view.ShownWeekday, 3);
  ASSERT_EQ(areas_->view.SelectedWeekday, 3);
  ClickFromCode(Find("Option_Thr"));  // the selected tab
  EXPECT_TRUE(calendar_.empty());
  // Another day clears day 1 and asks for a download with fetch 7; returning to today's tab
  // renders day 0 with no download.
  ClickFromCode(Find("Option_Mon"));
  ClickFromCode(Find("Option_Thr"));  // today's weekday again: no download
  EXPECT_EQ(calendar_, (std::vector<CalendarCall>{{"clear", 1}, {"download", 7}, {"render", 0}}));
  EXPECT_EQ(areas_->view.SelectedWeekday, 3);
}

class SaturdayNoticesTest : public NoticesTest {
 protected:
  void SetUp() override { Start(kSaturdayUtc); }
};

// At the weekend the selected weekday is 5.
TEST_F(SaturdayNoticesTest, AtTheWeekendEveryClickShowsFridaysCalendar) {
  ASSERT_EQ(areas_->view.SelectedWeekday, 5);
  ClickFromCode(Find("Option_Mon"));
  // Set so the Friday click has to change the shown weekday back to 5.
  areas_->view.ShownWeekday = 2;  // what the calendar showed before
  // Beijing now minus one day: from Saturday that is Friday's date.
  const std::int64_t friday = areas_->view.clock().BeijingNow - 86400;
  ClickFromCode(Find("Option_Fri"));
  EXPECT_EQ(areas_->view.ShownWeekday, 5);
  EXPECT_EQ(areas_->view.CalendarDate, friday);
  EXPECT_EQ(calendar_, (std::vector<CalendarCall>{{"clear", 1}, {"download", 7}, {"render", 0}}));
}

TEST_F(NoticesTest, CalendarRowOptionsSetTheirReleasesStateWhenEnabled) {
  const CalendarRow& row4 = areas_->view.calendar_rows()[4];
  // The recorded state is the opposite of the selection at click time: selected gives 0 (cleared),
  // unselected gives 1 (set).
  row4.AlertOption->select(true);
  ClickFromCode(row4.AlertOption);  // being cleared
  row4.AlertOption->select(false);
  ClickFromCode(row4.AlertOption);  // being set
  ClickFromCode(areas_->view.calendar_rows()[7].SmsOption);
  // A disabled option records nothing.
  row4.AlertOption->set_enabled(false);
  ClickFromCode(row4.AlertOption);
  // Another weekday selected: the row belongs to day 1.
  areas_->view.SelectedWeekday = 1;
  // The day passed follows SelectedWeekday, so this row is recorded for day 1.
  ClickFromCode(areas_->view.calendar_rows()[99].AlertOption);
  // Options named p_AlertBox with each of these user data texts record no call.
  for (const char* data : {"x", "150", "-1", "4x"}) {
    kit::Option stray;
    stray.set_name("p_AlertBox");
    stray.set_user_data(data);
    ClickFromCode(&stray);
  }
  EXPECT_EQ(calendar_, (std::vector<CalendarCall>{
                           {"alert", 0, 4, 0}, {"alert", 0, 4, 1}, {"sms", 0, 7, 1}, {"alert", 1, 99, 1}}));
}

}  // namespace
}  // namespace tolvane

// The clicks start detached job threads (sounds, pages) that may still run
// when the last test ends; like the program, the suite ends with _Exit so no
// static destructor runs under them.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // std::_Exit does not flush stdio, so gtest's buffered output is flushed first.
  std::fflush(nullptr);
  std::_Exit(result);
}
