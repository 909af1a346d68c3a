// The VoicePrice page: the board's symbols, the speaking options and the
// preview.
#include "editors_fixture.h"

namespace tolvane::market {
namespace {

class VoiceSettingsTabTest : public EditorsTest {
 protected:
  PopImportant& OpenVoice() {
    PopImportant& w = Open();
    Click(w, "VoicePrice");
    return w;
  }
  std::vector<Received> MainActions() const { return main.of(WM_MAIN_ACTION); }
};

// The board's row names decide which item each row's symbol list selects when the page opens, and
// the voice steps decide the step lists.
TEST_F(VoiceSettingsTabTest, OpeningThePageShowsTheBoardsSymbolsAndTheSteps) {
  // Row 1 shows XAUUSD, which the page finds as item 8 of the list and also copies into
  // PendingRateSetup[1].
  names[1] = "XAUUSD";
  names[5] = "";  // a row that shows nothing keeps its list
  model.VoicePointStep = 15;
  model.VoiceMinuteStep = 10;
  model.VoiceByPoints = false;
  PopImportant& w = OpenVoice();
  const PopImportantControls& c = w.controls();
  // The page switch reads 2 once the VoicePrice page is the one showing.
  EXPECT_EQ(c.Switch->current(), 2);
  EXPECT_EQ(c.Currency_[0]->current_selection(), 0);
  EXPECT_EQ(c.Currency_[1]->current_selection(), 8);
  EXPECT_EQ(c.Currency_[3]->current_selection(), 3);
  // An empty name matches no item, so the list is left with no selection (-1).
  EXPECT_EQ(c.Currency_[5]->current_selection(), -1);
  EXPECT_EQ(w.records().PendingRateSetup[1], 8);
  // A point step of 15 shows as item 2 of PerDots and a minute step of 10 as item 3 of PerTimes;
  // ChooseTime is selected because VoiceByPoints is false.
  EXPECT_EQ(c.PerDots->current_selection(), 2);
  EXPECT_EQ(c.PerTimes->current_selection(), 3);
  EXPECT_TRUE(c.ChooseTime->selected());

  // A pick goes into the records at once, with no Ok: item 3 of PerDots stores 20 and item 1 of
  // PerTimes stores 3.
  c.PerDots->select_item(3);
  c.PerTimes->select_item(1);
  EXPECT_EQ(w.records().VoicePointStep, 20);
  EXPECT_EQ(w.records().VoiceMinuteStep, 3);
  // A symbol pick only changes PendingRateSetup; model.RateSetup stays as it was until Ok applies
  // it.
  c.Currency_[4]->select_item(17);
  EXPECT_EQ(w.records().PendingRateSetup[4], 17);
}

// Ok checks the eight rows for repeated symbols and shows an error box per repeat; with no repeat
// it applies the setup, resets the board, tells the main window and hides.
TEST_F(VoiceSettingsTabTest, OkRefusesRepeatedSymbolsWithABoxPerEarlierRowAndAppliesTheRest) {
  struct Case {
    std::vector<int> rows_on_eurusd;
    int boxes;
  } cases[] = {{{0, 1}, 1}, {{0, 1, 2}, 2}};
  PopImportant& w = OpenVoice();
  const PopImportantControls& c = w.controls();
  for (const Case& k : cases) {
    // Every row is first put back on its own item, so the only repeats in a case are the rows
    // moved to item 0.
    for (int r = 0; r < 8; ++r) c.Currency_[static_cast<std::size_t>(r)]->select_item(r);
    for (int r : k.rows_on_eurusd) c.Currency_[static_cast<std::size_t>(r)]->select_item(0);
    // Boxes(mark) sees only the boxes shown after this mark, so boxes from the case before are not
    // counted again.
    const std::size_t mark = dk::journal_mark();
    Click(w, c.ButtonVoice_Ok);
    EXPECT_EQ(Boxes(mark), std::vector<std::string>(static_cast<std::size_t>(k.boxes),
                                                    "出错！ | 货币名称有重复，请重新选择！"));
    // A refused Ok applies nothing: the default setup stays, the window stays visible and the main
    // window hears nothing.
    EXPECT_EQ(model.RateSetup, DefaultRateSetup());
    EXPECT_TRUE(dk::is_visible(w.hwnd()));
    EXPECT_TRUE(MainActions().empty());
  }

  // Rows 0 and 7 get other symbols: the board shows them anew at once, and
  // their spoken prices start from the new symbols' prices.
  PopImportantRecords& r = w.records();
  // Each row gets a base price and the live flag so that the test can tell afterwards which rows
  // were reset.
  for (VoicePriceRow& row : r.VoiceRows) {
    row.BasePrice = "1.2345";
    row.Live = true;
  }
  for (int k = 0; k < 8; ++k) c.Currency_[static_cast<std::size_t>(k)]->select_item(k);
  // Row 0 moves to item 9 and row 7 to item 0; since row 0 left item 0, no symbol repeats and the
  // setup becomes {9,1,2,3,4,5,6,0}.
  c.Currency_[0]->select_item(9);
  c.Currency_[7]->select_item(0);
  Click(w, c.ButtonVoice_Ok);
  EXPECT_EQ(model.RateSetup, (RateSetup{9, 1, 2, 3, 4, 5, 6, 0}));
  // The board is reset once for the whole Ok, not once per changed row.
  EXPECT_EQ(board_resets, 1);
  // Exactly one WM_MAIN_ACTION arrives, with wParam 10 and lParam 0.
  EXPECT_EQ(MainActions(), (std::vector<Received>{{WM_MAIN_ACTION, 10, 0}}));
  EXPECT_FALSE(dk::is_visible(w.hwnd()));
  // Only rows 0 and 7 changed symbol, so only they get BasePrice "0" and Live false; the other six
  // keep "1.2345" and stay live.
  for (int k = 0; k < 8; ++k) {
    const bool changed = k == 0 || k == 7;
    EXPECT_EQ(r.VoiceRows[static_cast<std::size_t>(k)].BasePrice, changed ? "0" : "1.2345") << k;
    EXPECT_EQ(r.VoiceRows[static_cast<std::size_t>(k)].Live, !changed) << k;
  }
}

// While a terminal is attached the lists are disabled and show the board's names as text; Ok then
// only hides the window, with no main action and no board reset.
TEST_F(VoiceSettingsTabTest, ATerminalsSymbolsCannotBeChangedAndOkOnlyHides) {
  mt4_attached = true;
  names[2] = "GOLD";
  PopImportant& w = OpenVoice();
  const PopImportantControls& c = w.controls();
  for (int k = 0; k < 8; ++k) {
    EXPECT_FALSE(c.Currency_[static_cast<std::size_t>(k)]->enabled()) << k;
    EXPECT_EQ(c.Currency_[static_cast<std::size_t>(k)]->text(), names[static_cast<std::size_t>(k)]);
  }
  Click(w, c.ButtonVoice_Ok);
  EXPECT_FALSE(dk::is_visible(w.hwnd()));
  EXPECT_TRUE(MainActions().empty());
  EXPECT_EQ(board_resets, 0);

  // Back on delayed quotes: the lists can be changed and show EURUSD again.
  mt4_attached = false;
  names[2] = "GBPUSD";
  // Ok hid the window; it is shown again and the page clicked again, after which the lists follow
  // mt4_attached and names anew.
  dk::show_window(w.hwnd(), dk::ShowCommand::show_normal);
  Click(w, "VoicePrice");
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(c.Currency_[static_cast<std::size_t>(k)]->enabled()) << k;
  // Row 2's list starts with EURUSD again, and GBPUSD is item 2.
  EXPECT_EQ(c.BoardChoiceItems[2][0]->text(), "EURUSD");
  EXPECT_EQ(c.Currency_[2]->current_selection(), 2);
}

// A click on the option that is already selected leaves the rows alone; a click that switches the
// option rewrites ByPoints on every row.
TEST_F(VoiceSettingsTabTest, TheModeChangesOnlyByAClickThatSelectsItsOption) {
  PopImportant& w = OpenVoice();
  const PopImportantControls& c = w.controls();
  PopImportantRecords& r = w.records();
  ASSERT_TRUE(c.ChooseDots->selected());
  // Row 3 is set apart from the others, so that a rewrite of all the rows would show here.
  r.VoiceRows[3].ByPoints = false;
  Click(w, c.ChooseDots);
  EXPECT_FALSE(r.VoiceRows[3].ByPoints) << "already selected: nothing";
  Click(w, c.ChooseTime);
  for (const VoicePriceRow& row : r.VoiceRows) EXPECT_FALSE(row.ByPoints);
  Click(w, c.ChooseDots);
  for (const VoicePriceRow& row : r.VoiceRows) EXPECT_TRUE(row.ByPoints);
}

// Each click on a row's speaking box sends WM_MAIN_COMMAND with wParam 23 and the box's new state
// in lParam: 1 after the first click, 0 after the second.
TEST_F(VoiceSettingsTabTest, ARowsSpeakingOptionTellsTheMainWindowItsNewState) {
  PopImportant& w = OpenVoice();
  Click(w, "CheckV4");
  Click(w, "CheckV4");
  EXPECT_EQ(main.of(WM_MAIN_COMMAND),
            (std::vector<Received>{{WM_MAIN_COMMAND, 23, 1}, {WM_MAIN_COMMAND, 23, 0}}));
}

// Apply posts one TM_SPEAK_VOICE_ROW per row whose voice option is on, with the row index in
// lParam and the text to speak as payload.
TEST_F(VoiceSettingsTabTest, ThePreviewHandsEachSwitchedOnRowsTextToTheSpeechThread) {
  PopImportant& w = OpenVoice();
  PopImportantRecords& r = w.records();
  for (VoicePriceRow& row : r.VoiceRows) row.VoiceOption->select(false);
  Click(w, w.controls().ButtonVoice_Apply);
  // With every voice option off, Apply posts nothing; posted() waits until all earlier posts have
  // arrived, so the empty result is final.
  EXPECT_TRUE(speech.posted().empty());

  r.VoiceRows[7].VoiceOption->select(true);
  r.VoiceRows[2].VoiceOption->select(true);
  // Row 2 speaks without its name, so its text is the price alone.
  r.VoiceRows[2].NameOption->select(false);
  w.controls().Currency_[7]->select_item(9);  // the list's symbol with the row's price
  Click(w, w.controls().ButtonVoice_Apply);
  using Posted = ThreadRecorder::Posted;
  // The posts come in row order, 2 before 7, though row 7 was switched on first.
  EXPECT_EQ(speech.posted(), (std::vector<Posted>{{TM_SPEAK_VOICE_ROW, 0, 2, "1.61232"},
                                                  {TM_SPEAK_VOICE_ROW, 0, 7, "名USDCAD,0.9871"}}));
  // Apply also leaves the row's display name and spoken text on the row.
  EXPECT_EQ(r.VoiceRows[7].DisplayName, "名USDCAD");
  EXPECT_EQ(r.VoiceRows[7].SpokenText, "名USDCAD,0.9871");
}

// Cancel hides the window but keeps the pending pick (item 11 for row 1), and nothing reaches the
// model.
TEST_F(VoiceSettingsTabTest, CancelOnlyHides) {
  PopImportant& w = OpenVoice();
  w.controls().Currency_[1]->select_item(11);
  Click(w, w.controls().ButtonVoice_Cancle);
  EXPECT_FALSE(dk::is_visible(w.hwnd()));
  EXPECT_EQ(w.records().PendingRateSetup[1], 11);
  EXPECT_EQ(model.RateSetup, DefaultRateSetup());
}

}  // namespace
}  // namespace tolvane::market
