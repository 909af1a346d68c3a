// The main view built on the real main skin: once only, its rows and
// windows, the start-up step, its timers, and the creation failures.
#include <gtest/gtest.h>

#include "view_test_support.h"

namespace tolvane::view_test {
namespace {

int ChildCount(SkinWindow& w, std::string_view list) {
  auto* c = w.Find<kit::Container>(list);
  return c != nullptr ? c->count() : -1;
}

TEST_F(MainViewTest, BuildsTheViewOnceWithItsRowsWindowsAndTimers) {
  WriteQuotes(NewsQuoteXml(10));
  dk::set_timer(main_->hwnd(), IDT_MAIN_START, 1);
  Advance(1);  // the test window only records the tick
  Start();

  EXPECT_TRUE(view_->MainViewBuilt);
  EXPECT_EQ(ChildCount(*main_, "Rates"), 8);
  EXPECT_EQ(ChildCount(*main_, "Fastnews_list"), 20);
  EXPECT_EQ(ChildCount(*main_, "ListUI1"), 100);
  EXPECT_EQ(ChildCount(*host_->pop_important(), "Important_List"), 100);
  // Calendar rows: hidden, even rows grey, options carry the row number.
  const auto& rows = view_->calendar_rows();
  EXPECT_FALSE(rows[0].RowBox->visible());
  EXPECT_EQ(rows[0].RowBox->bk_color(), 0xFFF3F3F3u);
  EXPECT_EQ(rows[1].RowBox->bk_color(), 0u);
  EXPECT_EQ(rows[37].AlertOption->name(), "p_AlertBox");
  EXPECT_EQ(rows[37].AlertOption->user_data(), "37");
  EXPECT_FALSE(rows[37].SmsOption->visible());
  EXPECT_FALSE(view_->important_rows()[2].RowBox->visible());
  // Board: odd rows grey, only row 0's tile selected, price windows made once
  // and only the first shown.
  const auto& board = view_->board();
  EXPECT_EQ(board[1].RowBox->bk_color(), 0xFFF3F3F3u);
  EXPECT_EQ(board[2].RowBox->bk_color(), 0u);
  EXPECT_EQ(board[0].RowBox->item(2), board[0].BidLabel);
  EXPECT_EQ(board[0].RowBox->item(5), board[0].TileOption);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(board[r].TileOption->selected(), r == 0) << r;
  EXPECT_EQ(host_->prices.create_calls, 1);
  EXPECT_EQ(host_->prices.work, dk::work_area(0));
  EXPECT_TRUE(dk::is_visible(host_->prices.handle(0)));
  EXPECT_FALSE(dk::is_visible(host_->prices.handle(7)));
  // Loading indicator in H_Listdata, image first.
  auto* box = main_->Find<kit::Container>("H_Listdata");
  ASSERT_NE(view_->loading_image(), nullptr);
  EXPECT_EQ(box->index_of(view_->loading_image()) + 1, box->index_of(view_->loading_text()));
  EXPECT_TRUE(main_->Find("Finance_Event")->show_html());
  // Weekday options hidden, Wednesday's selected; panes shown.
  for (auto name : kWeekdayOptions) EXPECT_FALSE(main_->Find(name)->visible()) << name;
  EXPECT_TRUE(main_->Find<kit::Option>("Option_Thr")->selected());
  EXPECT_EQ(view_->ShownWeekday, 3);
  EXPECT_TRUE(main_->Find("Index")->visible());
  // Start-up step: options, balloons, jobs 10 and 8, the messages.
  EXPECT_FALSE(main_->Find("ChooseNews_Web")->enabled());
  EXPECT_FALSE(main_->Find("ChooseNews_Hexun")->enabled());
  EXPECT_TRUE(main_->Find<kit::Option>("NewsCheckbox_Alert")->selected());
  EXPECT_TRUE(main_->Find<kit::Option>("NewsCheckbox_Sound")->selected());
  EXPECT_TRUE(host_->balloons_enabled);
  EXPECT_EQ(host_->jobs, (std::vector<int>{10, 8}));
  EXPECT_TRUE(view_->QuotesIdle);
  EXPECT_TRUE(view_->CalendarFullLoad);
  ASSERT_EQ(main_->Count(WM_MAIN_COMMAND), 1);
  EXPECT_EQ(main_->Count(WM_FILE_READY), 1);
  for (const auto& m : main_->messages) {
    if (m.id == WM_MAIN_COMMAND) {
      EXPECT_EQ(m.wparam, 20u);
      EXPECT_EQ(m.lparam, 1);
    }
    if (m.id == WM_FILE_READY) {
      EXPECT_EQ(m.wparam, 4u);
    }
  }
  // The first quotes are on the board already (file id 10), no change told.
  EXPECT_EQ(board[3].NameLabel->text(), "USDJPY");
  EXPECT_EQ(main_->Count(WM_BOARD_ROW_CHANGED), 0);

  // Timers: 1 killed, 8 at 60 ms, 6 at 3 s (once by its handler), 12 at 3 s,
  // 5 at 5 s, 3 at 60 s. IDT_MAIN_START firing again builds nothing.
  main_->ticks.clear();
  Advance(60);
  EXPECT_EQ(main_->Ticks(IDT_LOADING_ANIMATION), 1);
  Advance(2940);
  EXPECT_EQ(main_->Ticks(IDT_WELCOME_BALLOON), 1);
  EXPECT_EQ(main_->Ticks(IDT_MT4_DISCOVER), 1);
  Advance(2000);
  EXPECT_EQ(main_->Ticks(IDT_DOWNLOAD_SEQUENCER), 1);
  Advance(55000);
  EXPECT_EQ(main_->Ticks(IDT_MINUTE_TICK), 1);
  EXPECT_EQ(main_->Ticks(IDT_MAIN_START), 0);

  dk::set_timer(main_->hwnd(), IDT_MAIN_START, 1);
  Advance(1);
  view_->OnMainStart();
  main_->ticks.clear();
  Advance(10);
  EXPECT_EQ(main_->Ticks(IDT_MAIN_START), 0);  // killed by the second run
  EXPECT_EQ(ChildCount(*main_, "Rates"), 8);
  EXPECT_EQ(ChildCount(*main_, "ListUI1"), 100);
  EXPECT_EQ(ChildCount(*host_->pop_important(), "Important_List"), 100);
  EXPECT_EQ(host_->prices.create_calls, 1);
  EXPECT_EQ(host_->pop_important_calls, 1);
  EXPECT_EQ(host_->jobs.size(), 2u);
}

TEST_F(MainViewTest, AtWeekendsTheCalendarOpensOnFriday) {
  SetBeijingNow(platform::time::beijing_seconds(2026, 7, 19, 23, 30));  // Sunday
  Start();
  EXPECT_TRUE(main_->Find<kit::Option>("Option_Fri")->selected());
  EXPECT_EQ(view_->SelectedWeekday, 5);
  EXPECT_EQ(platform::time::beijing_day_start(view_->CalendarDate), platform::time::beijing_seconds(2026, 7, 17));
}

TEST_F(MainViewTest, GuestAndMemberEntries) {
  for (bool member : {false, true}) {
    SCOPED_TRACE(member ? "member" : "guest");
    TearDown();
    SetUp();
    host_->member = member;
    Start();
    EXPECT_EQ(main_->Find("netstate")->bk_image(), member ? kMemberNetImage : kGuestNetImage);
    for (auto name : {"My_Trader", "add_single", "del_single"})
      EXPECT_EQ(host_->pop_important()->Find(name)->enabled(), member) << name;
    if (member) {
      EXPECT_TRUE(notices.empty());
      EXPECT_TRUE(chat_lines.empty());
    } else {
      EXPECT_EQ(notices, std::vector<std::string>{kGuestNotice});
      EXPECT_EQ(chat_lines, std::vector<std::string>{kGuestChatLine});
    }
  }
}

TEST_F(MainViewTest, AWindowThatCannotBeMadeClosesAndEndsTheStart) {
  struct Case {
    const char* what;
    bool fail_pop_important;
    int fail_price_at;
  };
  for (const Case c : {Case{"alert window", true, -1}, Case{"price window 3", false, 3}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    host_->fail_pop_important = c.fail_pop_important;
    host_->prices.fail_at = c.fail_price_at;
    Start();
    ASSERT_EQ(main_->Count(dk::WM_CLOSE), 1);
    for (const auto& m : main_->messages)
      if (m.id == dk::WM_CLOSE) {
        EXPECT_EQ(m.wparam, 1u);
      }
    // Nothing after the failure ran: no calendar rows, lists, messages or
    // periodic timers.
    EXPECT_EQ(ChildCount(*main_, "ListUI1"), 0);
    EXPECT_EQ(main_->Count(WM_FILE_READY), 0);
    EXPECT_EQ(main_->Count(WM_MAIN_COMMAND), 0);
    EXPECT_FALSE(host_->config().loaded() && c.fail_pop_important);
    main_->ticks.clear();
    Advance(61000);
    EXPECT_TRUE(main_->ticks.empty());
    const std::vector<int> jobs = c.fail_pop_important ? std::vector<int>{10} : std::vector<int>{10, 8};
    EXPECT_EQ(host_->jobs, jobs);
  }
}

TEST_F(MainViewTest, MissingNamedControlsAreSkippedAndReportedOnce) {
  // The main skin without Finance_Event, H_Listdata, Rates and one weekday
  // option, and an alert window without its trade-master controls.
  std::string skin = tolvane_test::read_file(SkinFolder() / "UISkin_main.xml");
  for (std::string name : {"Finance_Event", "H_Listdata", "Rates", "Option_Thr", "NewsCheckbox_Sound"}) {
    const std::string attr = "name=\"" + name + "\"";
    auto at = skin.find(attr);
    ASSERT_NE(at, std::string::npos) << name;
    skin.replace(at, attr.size(), "name=\"gone_" + name + "\"");
  }
  main_ = std::make_unique<SkinWindow>("UIMainFrame");
  ASSERT_TRUE(main_->LoadText(skin, "UISkin_main.xml"));
  host_->main_hwnd = main_->hwnd();
  WriteQuotes(NewsQuoteXml(10));

  ::testing::internal::CaptureStderr();
  Start();
  dk::set_timer(main_->hwnd(), IDT_MAIN_START, 1);
  view_->OnMainStart();
  const std::string err = ::testing::internal::GetCapturedStderr();

  for (std::string name : {"Finance_Event", "H_Listdata", "Option_Thr", "NewsCheckbox_Sound"}) {
    const std::string line = "缺少控件 " + name;
    auto first = err.find(line);
    EXPECT_NE(first, std::string::npos) << name;
    EXPECT_EQ(err.find(line, first + 1), std::string::npos) << name << " reported twice";
  }
  EXPECT_EQ(err.find("缺少控件 Rates"), std::string::npos);  // an optional list
  // The rows exist without their list and still take the quotes.
  EXPECT_EQ(view_->board()[0].NameLabel->text(), "EURUSD");
  EXPECT_NE(view_->loading_text(), nullptr);
  EXPECT_EQ(main_->Count(WM_FILE_READY), 1);
}

}  // namespace
}  // namespace tolvane::view_test
