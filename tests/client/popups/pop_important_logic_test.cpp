// The window-free parts of the alert-and-settings window: the settings
// command plan, the edit character filter and the trade-master labels.
#include <gtest/gtest.h>

#include "client/popups/edit_char_filter.h"
#include "client/popups/settings_command.h"
#include "client/popups/trader_labels.h"

namespace tolvane::market {
namespace {

// Each case gives a command, a board row and whether an alert edit is open, followed by the plan
// it should produce: the tab to open, the voice row and its new state, and the currency item and
// price row to preset. A value of -1 or an empty tab means the plan leaves that part alone.
TEST(SettingsCommandPlanTest, EachCommandOpensItsTabOrSwitchesItsVoiceRow) {
  struct Case {
    int command;
    long long row;
    bool editing;
    std::string_view tab;
    int voice_row;
    bool voice_on;
    int currency;
    int price_row;
  } cases[] = {
      {0, 5, false, "", 5, false, -1, -1},
      {1, 7, false, "", 7, true, -1, -1},
      {2, 0, false, "ImportantData", -1, false, 2, -1},
      {3, 0, false, "VoicePrice", -1, false, -1, -1},
      {4, 3, false, "TradeAlert", -1, false, 3, 3},
      {5, 0, false, "SystemSetup", -1, false, -1, -1},
      {6, 0, false, "TradeTraing", -1, false, -1, -1},
      // An open alert edit keeps its currency and price; the tab still opens.
      {2, 0, true, "ImportantData", -1, false, -1, -1},
      {4, 3, true, "TradeAlert", -1, false, -1, -1},
      // Rows outside the board and unknown commands do nothing.
      {0, 8, false, "", -1, false, -1, -1},
      {1, -1, false, "", -1, false, -1, -1},
      {4, 8, false, "", -1, false, -1, -1},
      {4, -1, false, "", -1, false, -1, -1},
      {7, 0, false, "", -1, false, -1, -1},
      {0x7FFF, 0, false, "", -1, false, -1, -1},
  };
  // Command 2 presets currency item 2 whatever the row. Command 4 takes both its currency item and
  // its price row from the row, so row 3 gives 3 and 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << c.command << " row " << c.row);
    SettingsCommandPlan p = PlanSettingsCommand(c.command, c.row, c.editing);
    EXPECT_EQ(p.Tab, c.tab);
    EXPECT_EQ(p.VoiceRow, c.voice_row);
    // VoiceOn is compared only when the plan names a voice row. In every other case the test
    // leaves it unchecked.
    if (c.voice_row >= 0) {
      EXPECT_EQ(p.VoiceOn, c.voice_on);
    }
    EXPECT_EQ(p.CurrencyItem, c.currency);
    EXPECT_EQ(p.PriceRow, c.price_row);
  }
  // Tab names map to pages of the switch: SystemSetup is page 0 and TradeTraing is page 4. Only
  // the exact name maps, so a name that differs by a letter gives no page.
  EXPECT_EQ(TabPage("SystemSetup"), 0);
  EXPECT_EQ(TabPage("TradeTraing"), 4);
  EXPECT_FALSE(TabPage("TradeTraining"));
}

TEST(EditCharFilterTest, PriceTakesDigitsDotAndBackspaceCountOnlyDigitsAndBackspace) {
  for (char c = '0'; c <= '9'; ++c) {
    EXPECT_TRUE(PriceCharAllowed(c));
    EXPECT_TRUE(CountCharAllowed(c));
  }
  EXPECT_TRUE(PriceCharAllowed('.'));
  EXPECT_FALSE(CountCharAllowed('.'));
  // Backspace arrives as character code 8 and passes both filters, so typed text can still be
  // erased.
  EXPECT_TRUE(PriceCharAllowed(8));
  EXPECT_TRUE(CountCharAllowed(8));
  // Letters, minus, space, comma, a CJK ideograph and the full-width digit are all refused by both
  // filters. Only ASCII digits count as digits.
  for (std::uint32_t c : {std::uint32_t{'a'}, std::uint32_t{'-'}, std::uint32_t{' '}, std::uint32_t{','},
                          std::uint32_t{0x4E00}, std::uint32_t{0xFF10} /* full-width 0 */}) {
    EXPECT_FALSE(PriceCharAllowed(c)) << c;
    EXPECT_FALSE(CountCharAllowed(c)) << c;
  }
}

// Empty trade-master data gives the placeholder name labels, no validity labels, and every option
// state false.
TEST(TraderLabelsTest, NamesAndValiditiesGiveTheLabelsAndOptionStates) {
  TraderLabels none = ComposeTraderLabels({});
  EXPECT_EQ(none.SysTrader, "无");
  EXPECT_FALSE(none.SysLittime);
  EXPECT_FALSE(none.SysTradeAutoEnabled);
  EXPECT_EQ(none.MyTrader, "没有指定");
  EXPECT_FALSE(none.MyLittime);
  EXPECT_FALSE(none.MyTradeTipEnabled);
  EXPECT_FALSE(none.MyTradeTipSelected);
  EXPECT_FALSE(none.MyTradeAutoEnabled);

  // 1356998400 is 2013-01-01 08:00 in Beijing.
  TraderLabels both = ComposeTraderLabels({"sys", "1356998400", "王老师", "2013年01月01日"});
  EXPECT_EQ(both.SysTrader, "<c #0000FF>系统</c>");
  EXPECT_EQ(both.SysLittime, "有效期：<c #FF0000>2013年01月01日</c>");
  EXPECT_TRUE(both.SysTradeAutoEnabled);
  // The own trader's name is shown as given, and once it is present the tip option is both enabled
  // and selected.
  EXPECT_EQ(both.MyTrader, "王老师");
  EXPECT_EQ(both.MyLittime, "有效期：<c #FF0000>2013年01月01日</c>") << "a formatted date is not formatted again";
  EXPECT_TRUE(both.MyTradeTipEnabled);
  EXPECT_TRUE(both.MyTradeTipSelected);
}

}  // namespace
}  // namespace tolvane::market
