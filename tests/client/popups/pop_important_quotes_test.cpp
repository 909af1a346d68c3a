// The alert-and-settings window's part in the quotes, on the real window:
// symbol names with their carried decimals, the terminal choice, the board
// choices while a terminal supplies the board, and the preview buttons.
#include <gtest/gtest.h>

#include "client/popups/pop_important_instance.h"
#include "platform/kit/skin_folder.h"
#include "ui_test_support.h"

namespace tolvane::market {
namespace {

namespace dk = platform::desktop;
namespace kit = platform::kit;

// Builds the real window against a recorder main window. Each index sent by the terminal combo's
// item-select notifications is recorded in chosen_.
class PopImportantQuotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dk::set_journal_echo(false);
    kit::set_skin_folder(market_ui_test::source_skins());
    ASSERT_NE(main_.create("Tolvane"), 0u);
    // The handler is registered on the handle's router before Create, so it is in place when the
    // window is built. Returning true marks the notification as handled.
    important_.router().OnNotify(kit::kNotifyItemSelect, "Select_Mt4", [this](kit::Notification& n) {
      chosen_.push_back(static_cast<int>(n.wparam));
      return true;
    });
    PopImportantLinks links;
    links.main_window = main_.hwnd;
    ASSERT_TRUE(important_.Create(std::move(links)));
    w_ = important_.window();
  }
  void TearDown() override {
    // The window is destroyed only if it still exists. The pump lets the destruction messages run
    // before the next test starts.
    if (PopImportant* w = important_.window()) dk::destroy_window(w->hwnd());
    dk::pump();
  }

  market_ui_test::RecorderWindow main_;
  PopImportantInstance important_;
  PopImportant* w_ = nullptr;
  std::vector<int> chosen_;
};

// The display-name records keep the decimals of the last code that had them. Unknown codes (a
// suffixed code, a dotted code, an empty string) show the unknown-name text and clear
// SymbolNameWhole, but they leave the 2 decimals set by XAGUSD.
TEST_F(PopImportantQuotesTest, SymbolNamesKeepTheDecimalsOfTheLastCodeThatHadThem) {
  const PopImportantRecords& r = w_->records();
  w_->SymbolDisplayName("XAGUSD");
  EXPECT_EQ(r.SymbolNameText, "白银");
  EXPECT_EQ(r.SymbolDecimals, 2);
  EXPECT_TRUE(r.SymbolNameWhole);
  EXPECT_EQ(r.SymbolNamePart, "美");
  for (const char* code : {"EURUSDm", "EURUSD.pro", ""}) {
    w_->SymbolDisplayName(code);
    EXPECT_EQ(r.SymbolNameText, "未知货币") << code;
    EXPECT_EQ(r.SymbolDecimals, 2) << code;
    EXPECT_FALSE(r.SymbolNameWhole) << code;
  }
  // GOLD sets one decimal. The handle's SymbolName goes through the same records, so USDJPY leaves
  // four decimals behind.
  w_->SymbolDisplayName("GOLD");
  EXPECT_EQ(r.SymbolDecimals, 1);
  EXPECT_EQ(important_.SymbolName("USDJPY"), "美日");
  EXPECT_EQ(r.SymbolDecimals, 4);
}

TEST_F(PopImportantQuotesTest, TerminalChoiceShowsTheTerminalsAndTellsTheChosenItem) {
  const PopImportantControls& c = w_->controls();
  EXPECT_FALSE(important_.TerminalChoiceEnabled());  // as the skin has it
  // Two names fill the first two items and hide the third. Each text is kept exactly, trailing
  // space included.
  important_.ShowTerminals({"Broker Demo ", "Other"});
  EXPECT_EQ(c.TerminalItems[0]->text(), "Broker Demo ");
  EXPECT_TRUE(c.TerminalItems[1]->visible());
  EXPECT_FALSE(c.TerminalItems[2]->visible());
  important_.EnableTerminalChoice(true);
  EXPECT_TRUE(important_.TerminalChoiceEnabled());
  // Selecting the item that is already selected sends no second item-select, so chosen_ holds a
  // single index.
  important_.SelectTerminal(1);
  important_.SelectTerminal(1);  // no change: no item-select
  EXPECT_EQ(chosen_, std::vector<int>{1});
  // An empty list hides every item, the first one included.
  important_.ShowTerminals({});
  EXPECT_FALSE(c.TerminalItems[0]->visible());
}

TEST_F(PopImportantQuotesTest, BoardChoicesLockOnTheTerminalsSymbolsAndComeBack) {
  const PopImportantControls& c = w_->controls();
  // While locked, board 1's first choice is the terminal list's second symbol. Its selection is
  // reset to 0 and the combo is disabled.
  important_.LockBoardChoices(
      {"EURUSD", "GBPUSD", "USDJPY", "USDCHF", "AUDUSD", "USDCAD", "EURJPY", "XAUUSD"});
  EXPECT_EQ(c.BoardChoiceItems[1][0]->text(), "GBPUSD");
  EXPECT_EQ(c.Currency_[1]->current_selection(), 0);
  EXPECT_FALSE(c.Currency_[1]->enabled());
  important_.UnlockBoardChoices(
      {"EURUSD", "AUDUSD", "GBPUSD", "USDJPY", "USDCHF", "GBPJPY", "EURGBP", "XXXXXX"});
  EXPECT_EQ(c.BoardChoiceItems[1][0]->text(), "EURUSD");
  EXPECT_TRUE(c.Currency_[1]->enabled());
  EXPECT_EQ(c.Currency_[1]->current_selection(), 1);  // AUDUSD
  EXPECT_EQ(c.Currency_[6]->current_selection(), 6);  // EURGBP
  EXPECT_EQ(c.Currency_[7]->current_selection(), 0);  // no symbol of the list: left as it was
}

TEST_F(PopImportantQuotesTest, PreviewButtonsAndVoiceRowsLive) {
  const PopImportantControls& c = w_->controls();
  // While the voice preview waits, its button shows the wait text and is disabled. Ending the wait
  // restores the normal text and re-enables the button.
  important_.SetVoicePreviewWaiting(true);
  EXPECT_EQ(c.ButtonVoice_Apply->text(), "请等待...");
  EXPECT_FALSE(c.ButtonVoice_Apply->enabled());
  important_.SetVoicePreviewWaiting(false);
  EXPECT_EQ(c.ButtonVoice_Apply->text(), "试听");
  EXPECT_TRUE(c.ButtonVoice_Apply->enabled());
  // The preview flag is set and the button disabled by hand, so EndTrainingPreview is seen to
  // clear the flag and to restore both the enabled state and the text.
  w_->records().TrainPreviewActive = true;
  c.ButtonTrain_Apply->set_enabled(false);
  important_.EndTrainingPreview();
  EXPECT_FALSE(w_->records().TrainPreviewActive);
  EXPECT_TRUE(c.ButtonTrain_Apply->enabled());
  EXPECT_EQ(c.ButtonTrain_Apply->text(), "试听");

  // Setting a price row marks it live. Switching it off keeps the last price the row was given.
  important_.SetVoicePriceRow(3, "USDJPY", "149.520");
  EXPECT_TRUE(w_->records().VoiceRows[3].Live);
  important_.SetVoiceRowLive(3, false);
  EXPECT_FALSE(w_->records().VoiceRows[3].Live);
  EXPECT_EQ(w_->records().VoiceRows[3].CurrentPrice, "149.520");
}

}  // namespace
}  // namespace tolvane::market
