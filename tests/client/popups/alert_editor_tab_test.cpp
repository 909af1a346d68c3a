// The TradeAlert page: adding, selecting, modifying and deleting alerts,
// clearing their counts, and what an open edit refuses.
#include "client/market/alert_text.h"
#include "client/popups/pop_important_timers.h"
#include "editors_fixture.h"

namespace tolvane::market {
namespace {

// Tests of the TradeAlert page. OpenAlerts lists the board symbols as currencies, SeedThree writes
// three alerts into the settings model, and Editor fills the inputs as a user would.
class AlertEditorTabTest : public EditorsTest {
 protected:
  // The window on its TradeAlert page, with the board's symbols in the
  // currency list (as the rate reader leaves them).
  PopImportant& OpenAlerts() {
    PopImportant& w = Open();
    // Item r of the currency list becomes names[r], so item 2 is GBPUSD and item 7 is EURJPY.
    for (int r = 0; r < 8; ++r) instance.SetAlertCurrency(r, names[static_cast<std::size_t>(r)]);
    Click(w, "TradeAlert");
    return w;
  }
  // Three alerts from the settings file.
  void SeedThree() {
    // The alerts go into the model, which the window reads when it opens or when the model is
    // applied.
    const char* rats[] = {"EURUSD", "GBPUSD", "USDJPY"};
    const char* prices[] = {"1.3100", "1.6000", "95.50"};
    model.AlertCounts = 3;
    for (int i = 0; i < 3; ++i) {
      AlertEntry& e = model.AlertEntries[static_cast<std::size_t>(i)];
      e.Rats = rats[i];
      e.Price = prices[i];
      // Target is the numeric form of the price string, for example "1.6000" gives 1.6f. Num takes
      // the values 2, 3 and 4.
      e.Target = std::stof(prices[i]);
      e.Num = i + 2;
      e.SoundType = 2;
      e.Notify = true;
      e.Plan = "计划:p" + std::to_string(i);
      e.Description = "d" + std::to_string(i);
    }
  }
  // times defaults to "3", which becomes the alert's Num when it is added.
  void Editor(PopImportant& w, int currency_item, std::string price, std::string times = "3") {
    const PopImportantControls& c = w.controls();
    c.Currency->select_item(currency_item);
    c.TagPrice->set_text(price);
    c.Times->set_text(times);
  }
  // Row i holds the list controls for entry i.
  const AlertRow& Row(PopImportant& w, int i) { return w.records().AlertRows[static_cast<std::size_t>(i)]; }
};

// The page is tab 3. The price box shows the chosen row's bid and its maximum length follows that
// text: "1.30710" allows 7 characters and ".9871" allows 5. Choosing a currency replaces the plan
// box with the bare prefix. WaveName item i gives sound choice i + 1.
TEST_F(AlertEditorTabTest, OpeningThePageAndChoosingACurrencyShowItsBidAndAnEmptyPlan) {
  PopImportant& w = OpenAlerts();
  const PopImportantControls& c = w.controls();
  EXPECT_EQ(c.Switch->current(), 3);
  EXPECT_EQ(c.Currency->current_selection(), 0);
  EXPECT_EQ(c.TagPrice->text(), "1.30710");
  EXPECT_EQ(c.TagPrice->max_char(), 7u);
  c.Alert_Content->set_text("x");
  c.Currency->select_item(7);
  EXPECT_EQ(c.TagPrice->text(), ".9871");
  EXPECT_EQ(c.TagPrice->max_char(), 5u);
  EXPECT_EQ(c.Alert_Content->text(), "计划:");
  c.WaveName->select_item(1);
  EXPECT_EQ(w.records().AlertSoundChoice, 2);
  c.WaveName->select_item(0);
  EXPECT_EQ(w.records().AlertSoundChoice, 1);
}

// GBPUSD at 1.7000 lies above its bid of 1.61232, so the alert rises (Way 1). Times "3" gives Num
// 3 and sound item 1 gives SoundType 2. The description uses the display_name link ("名" + symbol)
// and the typed price.
TEST_F(AlertEditorTabTest, AnAddPutsItsRowInTheListAndRefusalsShowTheirBoxesInOrder) {
  PopImportant& w = OpenAlerts();
  const PopImportantControls& c = w.controls();
  const PopImportantRecords& r = w.records();
  Editor(w, 2, "1.7000");
  c.WaveName->select_item(1);
  c.Check_Voice->select(false);
  Click(w, c.Button_New);
  ASSERT_EQ(r.AlertCounts, 1);
  const AlertEntry& e = r.AlertEntries[0];
  EXPECT_EQ(e.Rats, "GBPUSD");
  EXPECT_EQ(e.Way, 1);
  EXPECT_EQ(e.Num, 3);
  EXPECT_EQ(e.SoundType, 2);
  EXPECT_FALSE(e.Voice);
  EXPECT_TRUE(e.Notify);
  EXPECT_EQ(e.Description, "名GBPUSD目前上涨已突破:1.7000");
  ASSERT_EQ(c.Alert_List->count(), 1);
  EXPECT_EQ(Row(w, 0).Line->text(), AlertLineText(e));
  EXPECT_EQ(Row(w, 0).Modify->float_pos().left, 340) << "a row made in the editor";

  // Each refusal row gives the list item's text, the price typed, the boxes expected in order and
  // the beeps expected. A price equal to the bid shows its box without a beep.
  struct Case {
    int item;
    const char* symbol;  // the item's text
    const char* price;
    std::vector<std::string> boxes;
    int beeps;
  } cases[] = {
      {2, "GBPUSD", "1.7000", {"错误 | 该货币已设置的提醒价格与当前相同，请重新选择！"}, 1},
      {3, "CADJPY", "", {"错误 | 找不到该货币，请重新选择！", "错误 | 目标价格没有设置！"}, 1},
      {4, "", "1.2", {"错误 | 找不到该货币，请重新选择！", "错误 | 货币名为空，请重新选择！"}, 1},
      {0, "EURUSD", "1.30710", {"错误 | 目标价格与当前价相同！"}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.symbol);
    // Replacing the item's text lets the chosen symbol differ from the board name in that row.
    instance.SetAlertCurrency(k.item, k.symbol);
    Editor(w, k.item, k.price);
    // Taking the mark just before the click limits Boxes and Beeps to what this click produced.
    const std::size_t mark = dk::journal_mark();
    Click(w, c.Button_New);
    EXPECT_EQ(Boxes(mark), k.boxes);
    EXPECT_EQ(Beeps(mark), k.beeps);
    // No refused add changes the count.
    EXPECT_EQ(r.AlertCounts, 1);
  }

  // A board row that shows no number: any positive target rises.
  Editor(w, 6, "0.9000");
  Click(w, c.Button_New);
  ASSERT_EQ(r.AlertCounts, 2);
  EXPECT_EQ(r.AlertEntries[1].Way, 1);
  EXPECT_EQ(c.Alert_List->count(), 2);
}

// Ten alerts fill the table, so an eleventh is refused with one box and the list stays at ten
// rows.
TEST_F(AlertEditorTabTest, TenAlertsRefuseAnEleventhWithOneBox) {
  model.AlertCounts = 10;
  for (int i = 0; i < 10; ++i) model.AlertEntries[static_cast<std::size_t>(i)].Rats = "EURUSD";
  PopImportant& w = OpenAlerts();
  Editor(w, 2, "1.9");
  const std::size_t mark = dk::journal_mark();
  Click(w, w.controls().Button_New);
  EXPECT_EQ(Boxes(mark),
            (std::vector<std::string>{"错误 | 软件目前最多允许设置10组提醒，请删除一些不用的提醒！"}));
  EXPECT_EQ(w.records().AlertCounts, 10);
  EXPECT_EQ(w.controls().Alert_List->count(), 10);
}

// Entry 1's symbol GBPUSD selects currency item 2. Its price "1.6000" sets the maximum length to
// 6, Num 3 fills the times box and SoundType 2 selects sound item 1. Notify comes out ticked and
// Voice unticked, since the seed never set Voice.
TEST_F(AlertEditorTabTest, APressOnARowSelectsItAndLoadsTheEditor) {
  SeedThree();
  PopImportant& w = OpenAlerts();
  const PopImportantControls& c = w.controls();
  Click(w, Row(w, 1).Line);
  EXPECT_EQ(w.records().EditedAlert, 1);
  EXPECT_EQ(Row(w, 1).Box->bk_color(), 0xFFCCCCCCu);
  EXPECT_EQ(c.Currency->current_selection(), 2);
  EXPECT_EQ(c.TagPrice->text(), "1.6000");
  EXPECT_EQ(c.TagPrice->max_char(), 6u);
  EXPECT_EQ(c.Times->text(), "3");
  EXPECT_EQ(c.Alert_Content->text(), "计划:p1") << "written after the currency's own plan";
  EXPECT_EQ(c.WaveName->current_selection(), 1);
  EXPECT_TRUE(c.Check_Notify->selected());
  EXPECT_FALSE(c.Check_Voice->selected());

  Click(w, Row(w, 2).Line);
  EXPECT_EQ(w.records().EditedAlert, 2);
  // Selecting another row clears the previous row's background to 0.
  EXPECT_EQ(Row(w, 1).Box->bk_color(), 0u);
  EXPECT_EQ(Row(w, 2).Box->bk_color(), 0xFFCCCCCCu);
  EXPECT_EQ(c.Currency->current_selection(), 3);
}

// The Modify link opens an edit and becomes a save link. Entry 1 is marked as already fired before
// the window opens, so the test can check that the save keeps that mark.
TEST_F(AlertEditorTabTest, AnOpenEditRefusesTheOtherOperationsSurvivesAReopenAndSavesWithoutChecks) {
  SeedThree();
  model.AlertEntries[1].Alerted = true;
  PopImportant& w = OpenAlerts();
  const PopImportantControls& c = w.controls();
  const PopImportantRecords& r = w.records();
  Click(w, Row(w, 1).Modify);
  ASSERT_TRUE(r.AlertEditing);
  EXPECT_TRUE(r.AlertEntries[1].Editing);
  EXPECT_EQ(Row(w, 1).Box->bk_color(), 0xFFCCCCCCu);
  EXPECT_EQ(Row(w, 1).Modify->text(), "<a><c #ff0000>保存</c></a>");
  EXPECT_EQ(w.paint_manager().focus(), c.Alert_List);
  EXPECT_EQ(c.TagPrice->text(), "1.6000");

  // The page opened again (by its tab, by a price window, by Alt+S) keeps the edit.
  Click(w, "TradeAlert");
  dk::send(w.hwnd(), WM_SETTINGS_COMMAND, 4, 3);
  dk::send(w.hwnd(), WM_SETTINGS_COMMAND, 2, 0);
  Click(w, "TradeAlert");
  EXPECT_EQ(c.Currency->current_selection(), 2);
  EXPECT_EQ(c.TagPrice->text(), "1.6000");
  EXPECT_EQ(c.Alert_Content->text(), "计划:p1");

  // With an edit open, adding, selecting, editing or deleting another row, and OK are each refused
  // with their own box and one beep. The window stays visible.
  struct Refused {
    const kit::Control* control;
    const char* box;
  } refused[] = {{c.Button_New, "错误 | 请保存修改后再试！"},
                 {Row(w, 0).Line, "错误 | 请先保存正在修改的提醒！"},
                 {Row(w, 0).Modify, "错误 | 请保存修改后再试！"},
                 {Row(w, 2).Delete, "错误 | 请保存修改后再试！"},
                 {c.Button_Ok, "提醒 | 请保存后再退出！"}};
  for (const Refused& k : refused) {
    const std::size_t mark = dk::journal_mark();
    Click(w, k.control);
    EXPECT_EQ(Boxes(mark), (std::vector<std::string>{k.box}));
    EXPECT_EQ(Beeps(mark), 1) << k.box;
  }
  EXPECT_TRUE(dk::is_visible(w.hwnd()));
  EXPECT_EQ(r.AlertCounts, 3);

  // The save: an empty target falls and the alert keeps its fired mark.
  c.TagPrice->set_text("");
  c.Times->set_text("9");
  const std::size_t mark = dk::journal_mark();
  // A second click on the same row's link saves without the add checks. The empty price gives
  // Target 0 and Way -1, the times box gives Num 9, and the description puts the plan after a
  // comma. The row's background and link text go back to their normal state.
  Click(w, Row(w, 1).Modify);
  EXPECT_TRUE(Boxes(mark).empty());
  EXPECT_FALSE(r.AlertEditing);
  EXPECT_FALSE(r.AlertEntries[1].Editing);
  EXPECT_EQ(Row(w, 1).Box->bk_color(), 0xFFFFFFFFu);
  EXPECT_EQ(Row(w, 1).Modify->text(), "<a>修改</a>");
  EXPECT_EQ(r.AlertEntries[1].Target, 0.0f);
  EXPECT_EQ(r.AlertEntries[1].Way, -1);
  EXPECT_EQ(r.AlertEntries[1].Num, 9);
  EXPECT_TRUE(r.AlertEntries[1].Alerted);
  EXPECT_EQ(r.AlertEntries[1].Description, "名GBPUSD目前下跌已突破:,计划:p1");
  EXPECT_EQ(Row(w, 1).Line->text(), AlertLineText(r.AlertEntries[1]));
  EXPECT_EQ(w.paint_manager().focus(), c.Alert_List);
  // Once the edit is saved, OK hides the window.
  Click(w, c.Button_Ok);
  EXPECT_FALSE(dk::is_visible(w.hwnd()));
}

TEST_F(AlertEditorTabTest, DeletingTheMiddleAlertMovesTheLastUpAndItsQueuedReport) {
  SeedThree();
  PopImportant& w = OpenAlerts();
  PopImportantRecords& r = w.records();
  // One queued report, for entry 2.
  r.FiredQueue = {2};
  r.FiredCount = 1;
  r.LastFiredCount = 1;
  const std::string third_line = Row(w, 2).Line->text();

  dk::queue_box_answer(dk::IDCANCEL);
  std::size_t mark = dk::journal_mark();
  // The queued cancel answers the confirmation, so nothing is deleted.
  Click(w, Row(w, 1).Delete);
  EXPECT_EQ(Boxes(mark), (std::vector<std::string>{"提醒 | 请确定要删除这条提醒吗？"}));
  EXPECT_EQ(r.AlertCounts, 3) << "cancelled";

  Click(w, Row(w, 1).Delete);
  // The delete that was not cancelled has taken effect once pump has run.
  dk::pump();
  // The last entry moves up into slot 1, the freed slot 2 holds the marker symbol checked below,
  // and the queued index 2 becomes 1.
  ASSERT_EQ(r.AlertCounts, 2);
  EXPECT_EQ(w.controls().Alert_List->count(), 2);
  EXPECT_FALSE(Row(w, 2).exists());
  EXPECT_EQ(r.AlertEntries[1].Rats, "USDJPY");
  EXPECT_EQ(r.AlertEntries[1].Description, "d2");
  EXPECT_EQ(Row(w, 1).Line->text(), third_line);
  EXPECT_EQ(r.AlertEntries[2].Rats, "清空");
  EXPECT_EQ(r.FiredQueue[0], 1) << "the queued alert moved up with its entry";
  EXPECT_EQ(r.FiredCount, 1);
  EXPECT_EQ(w.paint_manager().focus(), w.controls().Alert_List);

  // Deleting the entry whose report is queued brings both fired counts to zero.
  Click(w, Row(w, 1).Delete);  // the queued one itself
  dk::pump();
  EXPECT_EQ(r.AlertCounts, 1);
  EXPECT_EQ(r.FiredCount, 0);
  EXPECT_EQ(r.LastFiredCount, 0);
}

// With no alerts, delete-all shows a box and beeps. The lambda seeds the model and returns it
// before ApplySettings runs. The first confirmation is cancelled and the second goes ahead, which
// clears the rows, the edit flag and the queue counts.
TEST_F(AlertEditorTabTest, DeletingAllEmptiesTheListAndTheQueue) {
  PopImportant& w = OpenAlerts();
  PopImportantRecords& r = w.records();
  std::size_t mark = dk::journal_mark();
  Click(w, w.controls().Button_Del);
  EXPECT_EQ(Boxes(mark), (std::vector<std::string>{"提醒 | 当前没有任何交易提醒！"}));
  EXPECT_EQ(Beeps(mark), 1);

  w.ApplySettings([&] {
    SeedThree();
    return model;
  }());
  r.FiredQueue = {2, 1};
  r.FiredCount = 2;
  r.LastFiredCount = 2;
  r.AlertEditing = true;
  dk::queue_box_answer(dk::IDCANCEL);
  Click(w, w.controls().Button_Del);
  EXPECT_EQ(r.AlertCounts, 3);
  mark = dk::journal_mark();
  Click(w, w.controls().Button_Del);
  dk::pump();
  EXPECT_EQ(Boxes(mark), (std::vector<std::string>{"提醒 | 请确定要删除全部提醒吗？"}));
  EXPECT_EQ(r.AlertCounts, 0);
  EXPECT_EQ(w.controls().Alert_List->count(), 0);
  EXPECT_FALSE(r.AlertRows[0].exists());
  EXPECT_FALSE(r.AlertEditing);
  EXPECT_EQ(r.FiredCount, 0) << "no report of an alert that is gone";
  EXPECT_EQ(r.LastFiredCount, 0);
}

// Clearing sets Num to zero only for entries whose index is in the queue: 2 and 0 become zero,
// entry 1 keeps 3, and index 7 is passed over. Row 2 then shows the report form of its line. A
// second clear finds nothing ringing and shows another box with a beep.
TEST_F(AlertEditorTabTest, ClearingTheCountsZeroesTheLastReportsAlertsOnce) {
  SeedThree();
  PopImportant& w = OpenAlerts();
  PopImportantRecords& r = w.records();
  r.FiredQueue = {2, 0, 7};
  r.LastFiredCount = 3;  // 7 is no alert in use
  std::size_t mark = dk::journal_mark();
  Click(w, w.controls().Button_Clear);
  EXPECT_EQ(Boxes(mark), (std::vector<std::string>{"提醒 | 当前报警计数已清零！"}));
  EXPECT_EQ(r.AlertEntries[0].Num, 0);
  EXPECT_EQ(r.AlertEntries[1].Num, 3);
  EXPECT_EQ(r.AlertEntries[2].Num, 0);
  EXPECT_EQ(Row(w, 2).Line->text(), AlertReportLineText(r.AlertEntries[2]));
  EXPECT_EQ(r.LastFiredCount, 0);
  mark = dk::journal_mark();
  Click(w, w.controls().Button_Clear);
  EXPECT_EQ(Boxes(mark), (std::vector<std::string>{"提醒 | 当前没有正在提醒的报警！"}));
  EXPECT_EQ(Beeps(mark), 1);
}

// The records are copied first, so the alert count can be compared after typing a digit into the
// price box and sending a setfocus notice to the list.
TEST_F(AlertEditorTabTest, TypingAndFocusElsewhereChangeNoRecord) {
  SeedThree();
  PopImportant& w = OpenAlerts();
  const PopImportantRecords before = w.records();
  ASSERT_TRUE(kit::type_into_control(w.hwnd(), "TagPrice", "1"));
  w.paint_manager().send_notify(w.controls().Alert_List, "setfocus");
  dk::pump();
  EXPECT_EQ(w.records().AlertCounts, before.AlertCounts);
  EXPECT_EQ(w.records().EditedAlert, -1);
  EXPECT_FALSE(w.records().AlertEditing);
}

}  // namespace
}  // namespace tolvane::market

namespace tolvane::market {
namespace {

// The alert check tick by tick on the window's records, two alerts ringing:
// "清除次数" at any tick of the 9 s cycle silences both, and neither rings
// after it.
class ClearWhileRinging : public AlertEditorTabTest, public ::testing::WithParamInterface<int> {};

// The test parameter runs 1 to 9 ticks before the clear. Entry 2 (USDJPY, target 95.50) is not set
// up to ring and keeps its seeded count of 4.
TEST_P(ClearWhileRinging, SilencesEveryRingingAlert) {
  SeedThree();
  model.AlertEntries[0].Num = 9;  // falls below its target: 1.3071 < 1.3100
  model.AlertEntries[1].Num = 9;
  model.AlertEntries[1].Way = 1;  // rose above its target: 1.61232 > 1.6000
  PopImportant& w = OpenAlerts();
  // The timers read the board names and the speech thread through the fixture's links.
  PopImportantTimers timers(
      instance, PopImportantTimerLinks{[this](int row) { return names[static_cast<std::size_t>(row)]; },
                                       [this] { return speech.id(); }});
  for (int tick = 0; tick < GetParam(); ++tick) timers.OnAlertCheck();
  // A WM_MAIN_COMMAND sent to the recorder main window shows that an alert rang.
  ASSERT_FALSE(main.of(WM_MAIN_COMMAND).empty()) << "an alert was reported";

  const std::size_t mark = dk::journal_mark();
  Click(w, w.controls().Button_Clear);
  EXPECT_EQ(Boxes(mark), (std::vector<std::string>{"提醒 | 当前报警计数已清零！"}));
  const PopImportantRecords& r = w.records();
  EXPECT_EQ(r.AlertEntries[0].Num, 0);
  EXPECT_EQ(r.AlertEntries[1].Num, 0);
  EXPECT_EQ(r.AlertEntries[2].Num, 4) << "an alert that does not ring keeps its count";

  // Clearing the recorded messages leaves only reports sent after the clear to check.
  main.got.clear();
  for (int tick = 0; tick < 9; ++tick) timers.OnAlertCheck();
  EXPECT_TRUE(main.of(WM_MAIN_COMMAND).empty()) << "an alert rang after the clear";
}

// Range(1, 10) yields the parameters 1 through 9.
INSTANTIATE_TEST_SUITE_P(EveryTickOfTheCycle, ClearWhileRinging, ::testing::Range(1, 10));

}  // namespace
}  // namespace tolvane::market
