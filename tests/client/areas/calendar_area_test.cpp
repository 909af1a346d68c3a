// The calendar wired into a real main window (real main skin, real
// notifier from outputdata.xml) on a manual clock that also drives the
// Beijing wall clock: the file read and drawn, the reminder of the minute
// tick with its sound and pop-up, the release minute's refresh, the
// published value told and shown, and the scan again after the hold.
#include "client/areas/calendar_area.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "client/popups/taskbar_notifier.h"
#include "client/areas/install_calendar.h"
#include "platform/desktop/cursor.h"
#include "platform/desktop/journal.h"
#include "platform/net/net_init.h"
#include "platform/text/gbk.h"
#include "tests/client/main_view/view_test_support.h"

namespace tolvane::view_test {
namespace {

namespace mk = market;

const std::int64_t kStart = platform::time::beijing_seconds(2026, 7, 15, 20, 0, 30);  // a Wednesday

std::string CalendarXml(std::string_view euro_actual) {
  auto release = [](std::string_view time, std::string_view event, std::string_view importance,
                    std::string_view actual) {
    return "<Calendar><date>2026-07-15</date><time>" + std::string(time) + "</time><longtime/><event>" +
           std::string(event) + "</event><importance>" + std::string(importance) +
           "</importance><before>46.9</before><after>47.0</after><true>" + std::string(actual) +
           "</true></Calendar>";
  };
  const std::string body =
      "<Reflash><Counts><Data_Amount>3</Data_Amount><Fince_Amount>0</Fince_Amount></Counts>" +
      release("19:00", "日本贸易帐", "中", "-3720") +
      release("20:03", "欧元区制造业采购经理人指数", "高", euro_actual) +
      release("20:20", "美国零售销售", "高", "") + "</Reflash>";
  return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n" + platform::text::utf8_to_gbk(body);
}

class CalendarAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::net::initialise();
    dk::set_journal_echo(false);
    kit::set_skin_folder(SkinFolder());
    clock_ = std::make_shared<dk::ManualClock>(0);
    dk::set_timer_clock(clock_);
    platform::time::set_wall_clock_source([clock = clock_] {
      return kStart - platform::time::beijing_offset_seconds + clock->now_ms() / 1000;
    });
    dk::set_cursor_position(dk::kCursorNowhere);
    // Every address at a port nobody serves: the client's own downloads fail.
    tolvane_test::write_file(folder_ / "hosts.ini", "[Hosts]\nWebServer=http://127.0.0.1:9\n");
    std::filesystem::create_directories(folder_ / "temp");
    context_ = new ShellContext(folder_.path());  // lives for the process, like the program's
    context_->settings.OnlyAlert = true;
    context_->jobs.play_sound = [this](int id) {
      std::lock_guard lock(mutex_);
      sounds_.push_back(id);
    };
    std::string error;
    frame_ = TolvaneFrameWnd::Create(*context_, &error);
    ASSERT_NE(frame_, nullptr) << error;
    host_ = std::make_unique<TestHost>(folder_.path());
    host_->main_hwnd = frame_->hwnd();
    view_ = std::make_unique<MainView>(*host_);
    areas_ = std::make_unique<AreaContext>(
        AreaContext{*frame_, *context_, *view_, important_, login_, host_->prices});
    // The schedule's handler of the minute tick runs first and leaves the
    // clock values in the view; this stands in for it.
    frame_->router().OnTimer(IDT_MINUTE_TICK, [this] {
      view_->SetClock(ComputeClockValues());
      view_->BeijingWeekday = view_->clock().BeijingTm.weekday;
    });
    InstallCalendar(*areas_);
    view_->OnMainStart();
    dk::pump();
  }
  void TearDown() override {
    // The calendar downloads are detached threads that fail at once (nobody
    // serves their port); they end before the test process does.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (context_ != nullptr) context_->jobs.play_sound = nullptr;
    if (frame_ != nullptr) {
      const dk::Hwnd notifier = frame_->NotifierWindow;
      dk::destroy_window(frame_->hwnd());  // deletes the frame
      if (notifier != 0) dk::destroy_window(notifier);
      // The main window's end posts the program's quit: the program's loop
      // takes it, and so does this thread's here, or the next test's timers
      // would wait behind it.
      if (!dk::run_until([] { return false; })) dk::run();
    }
    dk::pump();
    platform::time::set_wall_clock_source({});
    dk::set_timer_clock(nullptr);
  }
  // Lets time pass a second at a time, serving the queue after each.
  void Advance(int seconds) {
    for (int s = 0; s < seconds; ++s) {
      clock_->advance(1000);
      dk::pump();
    }
  }
  void FileReady(std::string_view euro_actual) {
    tolvane_test::write_file(folder_ / "temp/Calendar.xml", CalendarXml(euro_actual));
    dk::post(frame_->hwnd(), WM_FILE_READY, kCalendarReady, 0);
    dk::pump();
  }
  // The sounds played so far, once `count` of them were (they play on job
  // threads of their own).
  std::vector<int> Sounds(std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (sounds_.size() >= count || std::chrono::steady_clock::now() > until) return sounds_;
      }
      dk::pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  mk::TaskbarNotifier* Notifier() const {
    auto* w = frame_ != nullptr ? dk::window_handler(frame_->NotifierWindow) : nullptr;
    return dynamic_cast<mk::TaskbarNotifier*>(w);
  }
  std::string NotifierRow(int row) const { return Notifier()->rows()[row].text->text(); }

  tolvane_test::TempFolder folder_;
  std::shared_ptr<dk::ManualClock> clock_;
  ShellContext* context_ = nullptr;
  TolvaneFrameWnd* frame_ = nullptr;
  std::unique_ptr<TestHost> host_;
  std::unique_ptr<MainView> view_;
  market::PopImportantInstance important_;
  LoginWindowHandle login_;
  std::unique_ptr<AreaContext> areas_;
  std::mutex mutex_;
  std::vector<int> sounds_;
};

TEST_F(CalendarAreaTest, FromTheReminderToThePublishedValueAndBack) {
  ASSERT_NE(Notifier(), nullptr);
  EXPECT_FALSE(dk::is_visible(frame_->NotifierWindow));
  FileReady("");
  const auto& rows = view_->calendar_rows();
  EXPECT_EQ(rows[1].EventText->text(), "<c #ff0000> 欧元区制造业采购经理人指数</c>");
  EXPECT_TRUE(rows[1].AlertOption->selected());
  EXPECT_FALSE(rows[0].AlertOption->enabled());  // past
  EXPECT_FALSE(view_->CalendarFullLoad);

  // The 20:01 tick: the euro release is due in two minutes.
  Advance(60);
  EXPECT_EQ(Sounds(1), std::vector<int>{122});
  ASSERT_TRUE(dk::is_visible(frame_->NotifierWindow));
  EXPECT_EQ(dk::window_rect(frame_->NotifierWindow).top, 760);
  EXPECT_NE(NotifierRow(0).find("欧元区制造业采购经理人指数</c>"), std::string::npos);
  EXPECT_NE(NotifierRow(0).find("<i currecy.png 14 2><x 25>还有 <c #0xff0000><f 0>2分钟"), std::string::npos);
  EXPECT_EQ(rows[1].RowBox->bk_color(), 0xFFFFCCFFu);  // reminded

  // The 20:03 tick is the release minute; the pop-up has begun to slide
  // (one step a tick, and a tick a second here). The next file brings the
  // value: it is told, the pop-up comes back, and its next stay tick
  // switches it to the published value with its sound.
  Advance(120);
  EXPECT_GT(dk::window_rect(frame_->NotifierWindow).top, 760);
  FileReady("47.2");
  EXPECT_EQ(rows[1].ActualText->text(), "<c #ff0000> 47.2</c>");
  EXPECT_FALSE(rows[1].AlertOption->enabled());
  EXPECT_EQ(Sounds(2), (std::vector<int>{122, 126}));
  EXPECT_EQ(dk::window_rect(frame_->NotifierWindow).top, 760);
  Advance(31);
  EXPECT_EQ(Notifier()->header()->bk_image(), "fina_boxlogo.png");
  EXPECT_NE(NotifierRow(0).find("<i actual.png> <c #0xff0000><f 0>47.2</f></c>"), std::string::npos);
  EXPECT_EQ(Sounds(3), (std::vector<int>{122, 126, 122}));

  // Ten minutes after the release minute the scan runs again: the 20:20
  // release is reminded at the 20:16 tick.
  Advance(13 * 60);
  EXPECT_EQ(Sounds(4), (std::vector<int>{122, 126, 122, 122}));
  ASSERT_TRUE(dk::is_visible(frame_->NotifierWindow));
  EXPECT_NE(NotifierRow(0).find("美国零售销售"), std::string::npos);
}

TEST_F(CalendarAreaTest, WithTheCalendarOptionsOffNothingIsScannedOrDrawn) {
  context_->settings.SoftPer = false;
  context_->settings.FinanceKey = false;
  FileReady("");  // a file that arrives is still drawn
  EXPECT_TRUE(view_->calendar_rows()[1].AlertOption->enabled());
  view_->CalendarDays[0].dataEvents[1].alertState = mk::kPublishedOrPast;
  Advance(3 * 60);
  EXPECT_TRUE(Sounds(0).empty());
  EXPECT_FALSE(dk::is_visible(frame_->NotifierWindow));
  EXPECT_TRUE(view_->calendar_rows()[1].AlertOption->enabled());  // not drawn again
}

}  // namespace
}  // namespace tolvane::view_test
