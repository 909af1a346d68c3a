// The data-release notifier built from the real outputdata.xml on the
// headless desktop, its timers on the manual clock, a stand-in main window
// that records its WM_MAIN_COMMANDs.
#include "client/popups/taskbar_notifier.h"

#include <gtest/gtest.h>

#include "client/base/messages.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/skin_folder.h"
#include "ui_test_support.h"

namespace tolvane::market {
namespace {

namespace dk = platform::desktop;
namespace kit = platform::kit;
using market_ui_test::Received;
using market_ui_test::RecorderWindow;

// The notifier's clock link always returns this value; the events are set 299 ahead of it, which
// the reminder row shows as 4分钟.
constexpr std::int64_t kNow = 1'000'000'020;

class TaskbarNotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dk::set_journal_echo(false);
    kit::set_skin_folder(market_ui_test::source_skins());
    // A manual clock starting at 1000 drives the notifier's timers.
    clock_ = std::make_shared<dk::ManualClock>(1000);
    dk::set_timer_clock(clock_);
    // The cursor is kept away from the pop-up, since a hovering cursor keeps it up.
    dk::set_cursor_position(dk::kCursorNowhere);
    ASSERT_NE(main_.create("Tolvane"), 0u);
    // Day 0 holds three events at 20:30, 20:31 and 20:32; the middle one has importance 中 and the
    // others 高.
    days_[0].dataCount = 3;
    const char* events[] = {"美国零售销售", "英国CPI", "日本GDP"};
    for (int i = 0; i < 3; ++i) {
      DataEvent& e = days_[0].dataEvents[i];
      e.event = events[i];
      e.time = "20:3" + std::to_string(i);
      e.importance = i == 1 ? "中" : "高";
      e.before = "1";
      e.after = "2";
      e.actual = "3";
      e.eventTime = kNow + 299;
    }
    std::vector<std::string> missing;
    // Taken before Create, so the journal checks see what Create wrote.
    mark_ = dk::journal_mark();
    // The links are the main window, the calendar days, the now function and the install folder;
    // the folder becomes the start of the navigate path checked below.
    notifier_ = TaskbarNotifier::Create({main_.hwnd, &days_, [] { return kNow; }, "/opt/tolvane"}, &missing);
    // On failure, missing names the controls the skin lacked.
    ASSERT_NE(notifier_, nullptr) << (missing.empty() ? "" : missing[0]);
    dk::pump();
  }
  void TearDown() override {
    if (notifier_ != nullptr) dk::destroy_window(notifier_->hwnd());
    dk::pump();
    dk::set_timer_clock(nullptr);
    // Resets the cursor so the next test does not start with the pop-up hovered.
    dk::set_cursor_position(dk::kCursorNowhere);
  }
  void Post(std::uint32_t message, int index) {
    // The event's index in the day goes in lparam.
    dk::post(notifier_->hwnd(), message, 0, index);
    dk::pump();
  }
  // Lets time pass in steps of `step` ms, serving the queue after each.
  void Advance(std::int64_t ms, std::int64_t step = 7) {
    // The last step is cut short, so Advance(10) gives 7 then 3; the small default step lets a
    // slide that moves every few milliseconds run frame by frame.
    for (std::int64_t done = 0; done < ms; done += step) {
      clock_->advance(std::min(step, ms - done));
      dk::pump();
    }
  }
  bool Visible() const { return dk::is_visible(notifier_->hwnd()); }
  int ShownRows() const {
    int n = 0;
    // Counts the rows whose box is visible.
    for (const NotifierRow& r : notifier_->rows()) n += r.box->visible() ? 1 : 0;
    return n;
  }

  std::shared_ptr<dk::ManualClock> clock_;
  RecorderWindow main_;
  CalendarDays days_{};
  TaskbarNotifier* notifier_ = nullptr;
  std::size_t mark_ = 0;
};

TEST_F(TaskbarNotifierTest, MadeHiddenWithTenEmptyRowsAndItsPane) {
  EXPECT_FALSE(Visible());
  EXPECT_FALSE(dk::find_journal("window-shown: [outputdata.xml]", mark_).has_value());
  EXPECT_EQ(dk::window_class_name(notifier_->hwnd()), "MenuWnd");
  EXPECT_EQ(dk::window_rect(notifier_->hwnd()).width(), 300);
  EXPECT_EQ(notifier_->paint_manager().round_corner(), (kit::Size{9, 9}));
  EXPECT_EQ(ShownRows(), 0);
  // Only row 0 has an icon control.
  EXPECT_NE(notifier_->rows()[0].icon, nullptr);
  EXPECT_EQ(notifier_->rows()[1].icon, nullptr);
  EXPECT_TRUE(dk::find_journal("navigate: box_ad /opt/tolvane/info/alertbox.html", mark_).has_value());
}

TEST_F(TaskbarNotifierTest, AReminderComesUpAboveTheTaskbarAndSlidesAway) {
  // An upcoming event shows the pop-up with one row, topmost and without taking activation.
  Post(WM_NOTIFIER_UPCOMING, 0);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(dk::window_rect(notifier_->hwnd()), dk::Rect::from_size(1610, 760, 300, 280));
  EXPECT_NE(dk::window_ex_style(notifier_->hwnd()) & dk::WS_EX_TOPMOST, 0u);
  EXPECT_NE(dk::active_window(), notifier_->hwnd());
  EXPECT_EQ(ShownRows(), 1);
  EXPECT_EQ(notifier_->header()->bk_image(), "fina_boxalert.png");
  const NotifierRow& row = notifier_->rows()[0];
  EXPECT_EQ(row.icon->text(), "<i dataalert.png> ");
  EXPECT_EQ(row.text->text(),
            "<c #0x4e4e4e>20:30美国零售销售</c><n><c #0x51a3de>前值：1预期值：2</c><n>"
            "<i currecy.png 14 1><x 25>还有 <c #0xff0000><f 0>4分钟 </f></c>公布");
  EXPECT_EQ(row.importanceMark->bk_image(), "file='softleft.png' source='0,248,30,278'");
  EXPECT_EQ(row.separator->bk_image(), "file='softleft.png' source='2,0,298,1'");

  // After 31 s in steps of 1 s it is still up.
  Advance(31'000, 1000);
  EXPECT_TRUE(Visible());
  // Seventy 7 ms steps into the slide, it has moved below its resting top of 760.
  Advance(70 * 7);
  EXPECT_GT(dk::window_rect(notifier_->hwnd()).top, 760);
  // One hundred more steps and it is hidden, with no rows and the model's State back at 0.
  Advance(100 * 7);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(ShownRows(), 0);
  EXPECT_EQ(notifier_->model().State, 0);
  // A reminder alone sends nothing to the main window.
  EXPECT_TRUE(main_.of(WM_MAIN_COMMAND).empty());
}

TEST_F(TaskbarNotifierTest, TheCursorOverThePopUpKeepsIt) {
  Post(WM_NOTIFIER_UPCOMING, 0);
  dk::set_cursor_position(dk::window_rect(notifier_->hwnd()).center());
  // Three stay periods pass with the cursor over it, and it neither moves nor hides.
  Advance(3 * 31'000, 1000);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(dk::window_rect(notifier_->hwnd()).top, 760);
  dk::set_cursor_position(dk::kCursorNowhere);
  // Once the cursor leaves, one stay period plus the slide hides it.
  Advance(31'000 + 200 * 7, 7);
  EXPECT_FALSE(Visible());
}

TEST_F(TaskbarNotifierTest, APublishedValueSwitchesTheRowsAtTheNextStayTick) {
  Post(WM_NOTIFIER_UPCOMING, 0);
  // The second entry takes the top row: row 0 now shows 日本GDP and the earlier entry moves to row
  // 1.
  Post(WM_NOTIFIER_UPCOMING, 2);
  EXPECT_NE(notifier_->rows()[0].text->text().find("日本GDP"), std::string::npos);
  EXPECT_NE(notifier_->rows()[1].text->text().find("<x 60>"), std::string::npos);
  // A published value for event 1 changes nothing at once; both rows stay.
  Post(WM_NOTIFIER_PUBLISHED, 1);
  EXPECT_EQ(ShownRows(), 2);
  // At the next stay tick the pop-up switches to the published view: a new header, one row with
  // the actual value, the mark for 中 importance, and a command to the main window with wparam 1.
  Advance(31'000, 1000);
  EXPECT_EQ(notifier_->header()->bk_image(), "fina_boxlogo.png");
  EXPECT_EQ(notifier_->rows()[0].icon->text(), "<i dataput.png> ");
  EXPECT_EQ(ShownRows(), 1);
  EXPECT_NE(notifier_->rows()[0].text->text().find("<i actual.png> <c #0xff0000><f 0>3</f></c>"),
            std::string::npos);
  EXPECT_EQ(notifier_->rows()[0].importanceMark->bk_image(), "file='softleft.png' source='31,248,61,278'");
  EXPECT_EQ(main_.of(WM_MAIN_COMMAND), (std::vector<Received>{{WM_MAIN_COMMAND, 1, 0}}));
  Advance(31'000 + 200 * 7, 7);
  EXPECT_FALSE(Visible());
}

TEST_F(TaskbarNotifierTest, ExitHidesAndTheNextEntryShowsAtOnce) {
  Post(WM_NOTIFIER_UPCOMING, 0);
  // The Exit button hides the pop-up and clears its rows.
  ASSERT_TRUE(kit::click_control(notifier_->hwnd(), "Exit_btn"));
  dk::pump();
  EXPECT_FALSE(Visible());
  EXPECT_EQ(ShownRows(), 0);
  dk::set_cursor_position(dk::kCursorNowhere);
  // The next entry shows the pop-up again at once, without waiting for a timer.
  Post(WM_NOTIFIER_UPCOMING, 1);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(ShownRows(), 1);
  Post(WM_NOTIFIER_UPCOMING, 7);  // past the day's count: no row, no harm
  // Index 7 adds no row, yet the earlier row is moved down to row 1 and row 0 stays hidden.
  EXPECT_FALSE(notifier_->rows()[0].box->visible());
  EXPECT_TRUE(notifier_->rows()[1].box->visible());
}

TEST(TaskbarNotifierSkin, ASkinWithoutItsControlsIsRefused) {
  market_ui_test::TempDir skins;
  // Copies the real skins, then replaces only outputdata.xml.
  skins.copy_skins();
  skins.write("outputdata.xml",
              "<Window size=\"300,280\"><VerticalLayout><Control name=\"fina_logo\"/>"
              "</VerticalLayout></Window>");
  kit::set_skin_folder(skins.path());
  CalendarDays days{};
  std::vector<std::string> missing;
  // Refused before any link is used; missing lists Exit_btn and content in that order.
  EXPECT_EQ(TaskbarNotifier::Create({0, &days, {}, {}}, &missing), nullptr);
  EXPECT_EQ(missing, (std::vector<std::string>{"Exit_btn", "content"}));
  dk::pump();
}

}  // namespace
}  // namespace tolvane::market
