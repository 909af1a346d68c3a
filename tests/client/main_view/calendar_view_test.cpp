// The calendar drawn into the real main skin's rows and the stand-in
// alert-and-settings window's Important_List.
#include "client/main_view/calendar_view.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/kit/paint/snapshot.h"
#include "platform/text/gbk.h"
#include "view_test_support.h"

namespace tolvane::view_test {
namespace {

namespace mk = market;

// SetUp starts the main view, then builds a CalendarView that draws into it. Every balloon is
// stored as title and text joined. Release fills event i of day 0 without ever lowering dataCount,
// so events can be set in any order.
class CalendarViewTest : public MainViewTest {
 protected:
  void SetUp() override {
    MainViewTest::SetUp();
    Start();
    calendar_ = std::make_unique<CalendarView>(*view_, main_->hwnd(),
                                               [this](std::string_view title, std::string_view text) {
                                                 balloons_.push_back(std::string(title) + std::string(text));
                                               });
  }
  mk::DataEvent& Release(int i, int alert, std::string importance = "高") {
    mk::CalendarDay& d = view_->CalendarDays[0];
    d.dataCount = std::max(d.dataCount, i + 1);
    mk::DataEvent& e = d.dataEvents[static_cast<std::size_t>(i)];
    e.date = "2026-07-15";
    // For example, i = 1 gives the time "20:31" and the event "美国数据1".
    e.time = "20:3" + std::to_string(i % 10);
    e.event = "美国数据" + std::to_string(i);
    e.importance = std::move(importance);
    e.alertState = alert;
    // Only alert state 2 carries sms state 2. Every other state starts at 0.
    e.smsState = alert == 2 ? 2 : 0;
    return e;
  }
  void Render() { calendar_->RenderCalendarDay(0); }
  mk::CalendarDays& Days() { return view_->CalendarDays; }
  const CalendarRow& Row(int r) const { return view_->calendar_rows()[static_cast<std::size_t>(r)]; }
  const ImportantRow& Compact(int r) const { return view_->important_rows()[static_cast<std::size_t>(r)]; }

  std::unique_ptr<CalendarView> calendar_;
  std::vector<std::string> balloons_;
};

// Each case renders row 1 first with state 1, then with the case's state. State 3 keeps the
// earlier selection and adds the 0xFFFFCCFF background. Only states 1 and 3 put the row into the
// compact list. Row 0 stays armed, so no balloon is raised.
TEST_F(CalendarViewTest, RowsFollowTheAlertStates) {
  struct Case {
    int state;
    bool enabled, selected;
    std::uint32_t background;  // of row 1
    bool compact;
  };
  for (const Case& c : {Case{0, true, false, 0xFFFFFFFF, false}, Case{1, true, true, 0xFFFFFFFF, true},
                        Case{2, false, false, 0xFFFFFFFF, false}, Case{3, true, true, 0xFFFFCCFF, true}}) {
    SCOPED_TRACE(c.state);
    Release(0, 1);
    Release(1, 1);
    Render();  // state 3 keeps what the option showed before
    Days()[0].dataEvents[1].alertState = c.state;
    Render();
    EXPECT_TRUE(Row(1).RowBox->visible());
    EXPECT_EQ(Row(1).AlertOption->enabled(), c.enabled);
    EXPECT_EQ(Row(1).AlertOption->selected(), c.selected);
    EXPECT_EQ(Row(1).RowBox->bk_color(), c.background);
    EXPECT_EQ(Compact(1).RowBox->visible(), c.compact);
    EXPECT_EQ(Row(0).RowBox->bk_color(), 0xFFF3F3F3u);
    EXPECT_TRUE(balloons_.empty());
  }
  // The event and importance cells wrap their text in colour tags, with a space before the event.
  // The compact row shows the time alone and the same event markup.
  EXPECT_EQ(Row(1).DateTimeText->text(), "2026-07-15 20:31");
  EXPECT_EQ(Row(1).EventText->text(), "<c #ff0000> 美国数据1</c>");
  EXPECT_EQ(Row(1).ImportanceText->text(), "<c #ff0000><b>高</b></c>");
  EXPECT_EQ(Compact(1).TimeText->text(), "20:31");
  EXPECT_EQ(Compact(1).EventText->text(), Row(1).EventText->text());
}

// The lowest row with dark ink inside the rectangle.
int LowestInkRow(const dk::PixelBuffer& px, const kit::Rect& r) {
  // Rows are scanned from top to bottom, so the last row with ink found is the lowest one. The
  // result is -1 when the rectangle has no ink.
  int lowest = -1;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      std::uint32_t v;
      // Each pixel is 4 bytes at y·stride + 4x. It counts as ink when either of its two low bytes
      // is below 0xA0.
      std::memcpy(&v, px.data.data() + static_cast<std::size_t>(y) * px.stride + x * 4, 4);
      if ((v & 0xFF) < 0xA0 || ((v >> 8) & 0xFF) < 0xA0) lowest = y;
    }
  return lowest;
}

TEST_F(CalendarViewTest, ATimeAndItsEventShareTheRowsBaseline) {
  Release(0, 1);
  Render();
  // Tab 1 is selected so the calendar rows are laid out and painted.
  main_->Find<kit::TabLayout>("switch")->select_item(1);
  // The same digits in both columns: digits end on the baseline.
  Row(0).DateTimeText->set_text("2026 20:30");
  Row(0).EventText->set_text("<c #ff0000>2030</c>");
  main_->paint_manager().update_layout();
  dk::PixelBuffer px;
  ASSERT_TRUE(kit::render_pixels(main_->paint_manager(), px));
  const int time = LowestInkRow(px, Row(0).DateTimeText->rect());
  // The event rectangle is clipped to the row box, so ink outside the row cannot count.
  const int event = LowestInkRow(px, intersect(Row(0).EventText->rect(), Row(0).RowBox->rect()));
  ASSERT_GT(time, 0);
  EXPECT_EQ(event, time);
}

// With one armed release, compact row 0 takes a height of 24. A release with alert 0 stays out of
// the compact list, and importance "中" colours the event #8a5114. Rendering also stops the loading
// indicator and its timer.
TEST_F(CalendarViewTest, TheFirstArmedReleaseIsShownAt24) {
  Release(0, 1);
  Release(1, 0, "中");
  Days()[0].dataEvents[0].smsState = 1;
  Render();
  EXPECT_TRUE(Compact(0).RowBox->visible());
  EXPECT_EQ(Compact(0).RowBox->fixed_height(), 24);
  EXPECT_EQ(Compact(0).TimeText->fixed_height(), 24);
  EXPECT_FALSE(Compact(1).RowBox->visible());
  EXPECT_TRUE(Compact(1).ImportanceText->visible());
  EXPECT_TRUE(Row(0).SmsOption->selected());
  EXPECT_FALSE(Row(0).SmsOption->visible());  // hidden for good
  EXPECT_EQ(Row(1).EventText->text(), "<c #8a5114> 美国数据1</c>");
  EXPECT_TRUE(balloons_.empty());
  // The loading indicator is off and its timer gone.
  EXPECT_FALSE(view_->loading_text()->visible());
  EXPECT_FALSE(view_->loading_image()->enabled());
  main_->ticks.clear();
  Advance(120);
  EXPECT_EQ(main_->Ticks(IDT_LOADING_ANIMATION), 0);
}

// With every release at state 2, compact row 0 becomes the 30-high no-more line, with empty
// values. The balloon is raised once, and again only after NoMoreEventsBalloons is cleared.
TEST_F(CalendarViewTest, NoArmedReleaseShowsTheNoMoreLineAndOneBalloon) {
  Release(0, 2);
  Release(1, 2);
  Render();
  for (int r : {0, 1}) EXPECT_FALSE(Row(r).AlertOption->enabled()) << r;
  EXPECT_TRUE(Compact(0).RowBox->visible());
  EXPECT_EQ(Compact(0).RowBox->fixed_height(), 30);
  EXPECT_EQ(Compact(0).TimeText->text(), "<i 12.gif>");
  EXPECT_EQ(Compact(0).EventText->text(), "<c #ff0000><b>今天已经没有重要财经事件了！</b></c>");
  EXPECT_EQ(Compact(0).ValuesText->text(), "");
  EXPECT_EQ(balloons_, std::vector<std::string>{"Tolvane：今天已经没有重要财经事件了！"});
  Render();
  EXPECT_EQ(balloons_.size(), 1u);
  view_->NoMoreEventsBalloons = false;  // a new weekday
  Render();
  EXPECT_EQ(balloons_.size(), 2u);
}

// Rendering a day hides every row past its dataCount in both lists. A long day does not leave its
// rows behind.
TEST_F(CalendarViewTest, AShorterDayHidesTheRowsOfALongerOne) {
  for (int i = 0; i < 5; ++i) Release(i, 1);
  Render();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Row(i).RowBox->visible()) << i;
  Days()[0].dataCount = 2;
  Render();
  for (int i = 2; i < 5; ++i) {
    EXPECT_FALSE(Row(i).RowBox->visible()) << i;
    EXPECT_FALSE(Compact(i).RowBox->visible()) << i;
  }
  EXPECT_TRUE(Row(1).RowBox->visible());
}

// 200 copies of a two-byte GBK character are far over the limit. The shown markup stays within 299
// GBK bytes and keeps its closing tag. The unchanged round trip through GBK shows that no
// character was split.
TEST_F(CalendarViewTest, ALongEventIsCutOnACharacterAndKeepsItsClosingTag) {
  std::string event;
  for (int i = 0; i < 200; ++i) event += "美";
  Release(0, 1).event = event;
  Render();
  const std::string shown = Row(0).EventText->text();
  EXPECT_LE(platform::text::gbk_length(shown), 299u);
  EXPECT_EQ(shown.substr(shown.size() - 4), "</c>");
  EXPECT_EQ(platform::text::gbk_to_utf8(platform::text::utf8_to_gbk(shown)), shown);  // no split character
}

// An empty day fills the finance block with its one-line text and fixed heights. ClearCalendarDay
// empties the day's counts and events, hides both lists and restarts the loading animation, which
// ticks once within 60.
TEST_F(CalendarViewTest, FinanceBlockAndClearingADay) {
  Render();
  auto* finance = main_->Find("Finance_Event");
  EXPECT_EQ(finance->text(), "<p 3>今天没有重要的财经事件</p>");
  EXPECT_EQ(finance->max_height(), 43);
  EXPECT_EQ(main_->Find("V_Finance")->max_height(), 43);
  EXPECT_EQ(main_->Find("H_Finance")->min_height(), 43);
  EXPECT_EQ(main_->Find("ListUI1")->max_height(), 450);
  EXPECT_TRUE(main_->Find("ListUI1")->visible());

  Days()[1].financeCount = 2;
  Days()[1].dataCount = 1;
  Days()[1].dataEvents[0].event = "old";
  calendar_->ClearCalendarDay(1);
  EXPECT_EQ(Days()[1].financeCount, 0);
  EXPECT_EQ(Days()[1].dataCount, 0);
  EXPECT_EQ(Days()[1].dataEvents[0].event, "");
  EXPECT_FALSE(main_->Find("ListUI1")->visible());
  EXPECT_FALSE(main_->Find("H_Finance")->visible());
  EXPECT_TRUE(view_->loading_text()->visible());
  EXPECT_TRUE(view_->loading_image()->enabled());
  main_->ticks.clear();
  Advance(60);
  EXPECT_EQ(main_->Ticks(IDT_LOADING_ANIMATION), 1);
}

}  // namespace
}  // namespace tolvane::view_test
