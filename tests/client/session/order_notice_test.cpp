/*
 * Checks FormatTradeOrderNotice, which turns a "|"-separated order record into a notice line and a
 * sound id, and OrderChatLine, which joins a chat head and such a line under a byte limit. The
 * first field picks the action and the third the order type; the fields after them are shown or
 * left out by that pair. Texts are cut on GBK character boundaries.
 */
#include "client/session/order_notice.h"

#include <gtest/gtest.h>

#include "platform/text/gbk.h"

namespace tolvane::shell {
namespace {

// Joins times copies of piece; a count of zero or less gives an empty string.
std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Opens and modifications show the stop loss, take profit and risk with "%", while closes and
// reductions show the close price and profit; each pair has its own sound.
TEST(OrderNotice, EveryOperationHasItsLineAndSound) {
  const struct {
    const char* fields;
    const char* text;
    std::uint32_t sound;
  } cases[] = {
      {"1|EURUSD|0|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：买入(BUY)  下单量：0.10\n开仓价：1.10250  止损：1.09800  止盈：1.11000  "
       "仓位风险：2.5%",
       46},
      {"1|EURUSD|1|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：卖出(SELL)  下单量：0.10\n开仓价：1.10250  止损：1.09800  止盈：1.11000  "
       "仓位风险：2.5%",
       45},
      {"1|EURUSD|2|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：买入挂单(BUYLIMIT)  下单量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000  "
       "仓位风险：2.5%",
       49},
      {"1|EURUSD|3|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：卖出挂单(SELLLIMIT)  下单量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000  "
       "仓位风险：2.5%",
       49},
      {"1|EURUSD|4|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：买停挂单(BUYSTOP)  下单量：0.10\n开仓价：1.10250  止损：1.09800  止盈：1.11000 "
       " "
       "仓位风险：2.5%",
       49},
      {"1|EURUSD|5|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：卖停挂单(SELLSTOP)  下单量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000  "
       "仓位风险：2.5%",
       49},
      // Closes: field 7 is the close price, field 8 the profit; field 6 is not shown.
      {"2|EURUSD|0|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：多单平仓  平仓量：0.10\n开仓价：1.10250  平仓价：1.11000  盈亏：35.20", 42},
      {"2|EURUSD|1|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：空单平仓  平仓量：0.10\n开仓价：1.10250  平仓价：1.11000  盈亏：35.20", 44},
      {"2|EURUSD|2|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：删除买入挂单(BUYLIMIT)  下单量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000",
       47},
      {"2|EURUSD|3|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：删除卖出挂单(SELLLIMIT)  下单量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000",
       47},
      // Only the deletions of stop orders end with a line break.
      {"2|EURUSD|4|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：删除买停挂单(BUYSTOP)  下单量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000\n",
       47},
      {"2|EURUSD|5|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：删除卖停挂单(SELLSTOP)  下单量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000\n",
       47},
      {"4|EURUSD|0|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：多单减仓  减仓量：0.10\n开仓价：1.10250  平仓价：1.11000  成交盈亏：35.20", 41},
      {"4|EURUSD|1|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：空单减仓  减仓量：0.10\n开仓价：1.10250  平仓价：1.11000  成交盈亏：35.20", 43},
      {"5|EURUSD|0|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：修改多单止盈止损  持仓量：0.10\n开仓价：1.10250  止损：1.09800  止盈：1.11000  "
       "仓位风险：2.5%",
       48},
      {"5|EURUSD|1|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：修改空单止盈止损  持仓量：0.10\n开仓价：1.10250  止损：1.09800  止盈：1.11000  "
       "仓位风险：2.5%",
       48},
      {"5|EURUSD|2|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：修改买入挂单(BUYLIMIT)  持仓量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000  "
       "仓位风险：2.5%",
       48},
      {"5|EURUSD|3|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：修改卖出挂单(SELLLIMIT)  持仓量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000  "
       "仓位风险：2.5%",
       48},
      {"5|EURUSD|4|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：修改买停挂单(BUYSTOP)  持仓量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000  "
       "仓位风险：2.5%",
       48},
      {"5|EURUSD|5|0.10|1.10250|1.09800|1.11000|35.20|2.5",
       "货币名：EURUSD  操作：修改卖停挂单(SELLSTOP)  持仓量：0.10\n开仓价：1.10250  止损：1.09800  "
       "止盈：1.11000  "
       "仓位风险：2.5%",
       48},
  };
  for (const auto& c : cases) {
    // The same record is used in every case, so any difference in text comes from the first and
    // third fields alone.
    const OrderNotice notice = FormatTradeOrderNotice(c.fields);
    EXPECT_EQ(notice.text, c.text) << c.fields;
    EXPECT_EQ(notice.sound, c.sound) << c.fields;
  }
}

// Actions 3, 9 or non-numbers, reductions of pending orders, types above 5 and an empty record
// give no text and no sound.
TEST(OrderNotice, CombinationsWithoutALineGiveNoTextAndMostNoSound) {
  const struct {
    const char* fields;
    std::optional<std::uint32_t> sound;
  } cases[] = {
      {"3|EURUSD|0|0.10|1.10250|1.09800|1.11000|35.20|2.5", std::nullopt},
      {"4|EURUSD|2|0.10|1.10250|1.09800|1.11000|35.20|2.5", std::nullopt},
      {"1|EURUSD|6|0.10|1.10250|1.09800|1.11000|35.20|2.5", std::nullopt},
      {"9|EURUSD|0|0.10", std::nullopt},
      {"x|EURUSD|0|0.10", std::nullopt},
      {"", std::nullopt},
      // A modification of an operation outside 0-5 still sounds.
      {"5|EURUSD|7|0.10|1.10250|1.09800|1.11000|35.20|2.5", 48u},
      {"5|EURUSD", 48u},
  };
  for (const auto& c : cases) {
    const OrderNotice notice = FormatTradeOrderNotice(c.fields);
    EXPECT_EQ(notice.text, "") << c.fields;
    EXPECT_EQ(notice.sound, c.sound) << c.fields;
  }
}

// Risk "0" reads as unset with no "%", but "0.0" is kept as written, so the test is on the text
// and not on the value.
TEST(OrderNotice, RiskTextIsUnsetOnlyForExactlyZeroAndCutOnACharacter) {
  const struct {
    const char* risk;
    std::string shown;
  } cases[] = {
      {"0", "没有设定"},
      {"0.0", "0.0%"},
      {"2.5", "2.5%"},
      // 19 GBK bytes: the sign goes first, then whole characters only.
      {"123456789012345678901234567890", "1234567890123456789"},
      {"风险很高风险很高风险很高", "风险很高风险很高风"},
      // The rest after the eighth field, "|" included; separators right
      // after the eighth field are skipped like empty fields.
      {"|2.5|x", "2.5|x%"},
  };
  for (const auto& c : cases) {
    // The eight fields before the risk are fixed; whatever is appended becomes the risk text.
    const std::string fields = std::string("1|EURUSD|0|0.10|1.10250|1.09800|1.11000|35.20|") + c.risk;
    const std::string text = FormatTradeOrderNotice(fields).text;
    EXPECT_TRUE(text.ends_with("仓位风险：" + c.shown)) << c.risk << " -> " << text;
  }
}

TEST(OrderNotice, MissingFieldsAreEmptyAndAnEmptyFieldKeepsItsPlace) {
  // The missing prices and the risk come out empty, and "%" is still appended after the empty
  // risk.
  EXPECT_EQ(FormatTradeOrderNotice("1|EURUSD|0|0.10").text,
            "货币名：EURUSD  操作：买入(BUY)  下单量：0.10\n开仓价：  止损：  止盈：  仓位风险：%");
  // An empty open price stays empty: the stop loss does not move into it.
  EXPECT_EQ(FormatTradeOrderNotice("2|EURUSD|0|0.10||1.09800|1.11000|35.20|2.5").text,
            "货币名：EURUSD  操作：多单平仓  平仓量：0.10\n开仓价：  平仓价：1.11000  盈亏：35.20");
}

TEST(OrderNotice, LongTextsAreCutOnCharacterBoundaries) {
  // "货币名：" is 8 GBK bytes; then 2 bytes a character up to 511.
  const std::string symbol = Repeat("欧", 300);
  const std::string text = FormatTradeOrderNotice("1|" + symbol + "|0|0.10|1|2|3|4|2.5").text;
  EXPECT_EQ(text, "货币名：" + Repeat("欧", 251));
  EXPECT_EQ(platform::text::gbk_length(text), 510u);

  // Head (601 bytes), "|" and a line: cut to 1,023 bytes, never inside a
  // character.
  const std::string head = "6" + Repeat("王", 300);
  const std::string line = OrderChatLine(head, text);
  EXPECT_EQ(line, head + "|货币名：" + Repeat("欧", 206));
  EXPECT_EQ(platform::text::gbk_length(line), 1022u);
  // An empty line still gets its "|" after the head.
  EXPECT_EQ(OrderChatLine("6|王老师|10:01:05|0|0|255|0|12", ""), "6|王老师|10:01:05|0|0|255|0|12|");
}

}  // namespace
}  // namespace tolvane::shell
