#include "client/market/symbol_names.h"

#include <gtest/gtest.h>

#include "client/market/symbol_list.h"

namespace tolvane::market {
namespace {

struct NameCase {
  std::string_view symbol;
  std::string_view name;
  std::optional<int> decimals;  // nothing: left as the previous lookup set them
  bool whole;
};

TEST(SymbolNames, BoardSymbolsAndEdgeCases) {
  const NameCase cases[] = {
      {"EURUSD", "欧美", 4, false},
      {"AUDUSD", "澳美", 4, false},
      {"GBPUSD", "磅美", 4, false},
      {"USDJPY", "美日", 4, false},
      {"USDCHF", "美瑞", 4, false},
      {"GBPJPY", "磅日", 4, false},
      {"EURGBP", "欧磅", 4, false},
      {"EURJPY", "欧日", 4, false},
      {"XAUUSD", "黄金", 1, true},
      {"USDCAD", "美加", 4, false},
      {"EURCHF", "欧瑞", 4, false},
      {"EURCAD", "欧加", 4, false},
      {"EURAUD", "欧澳", 4, false},
      {"GBPCHF", "磅瑞", 4, false},
      {"CHFJPY", "瑞日", 4, false},
      {"XAGUSD", "白银", 2, true},
      {"CADJPY", "加日", 4, false},
      {"AUDJPY", "澳日", 4, false},
      // An unknown first part hides a known second one.
      {"ABCUSD", "未知货币", 4, true},
      // An unknown second part is not appended.
      {"EURABC", "欧", 4, true},
      // A metal as second part sets the decimals but is not appended.
      {"USDXAU", "美", 1, true},
      {"SPXUSD", "标普500指数美", 0, false},
      {"GOLD", "黄金", 1, false},
      {"DJ_1", "道指期货", 0, false},
      {"SPT_DXY", "美元指数", 2, false},
      {"CL_1", "原油", 2, false},
      {"EURUSDm", "未知货币", std::nullopt, false},
      {"EURUSD.pro", "未知货币", std::nullopt, false},
      {"", "未知货币", std::nullopt, false},
      {"eurusd", "未知货币", 4, true},
      {"gold", "未知货币", std::nullopt, false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.symbol);
    const SymbolName n = LookUpSymbolName(c.symbol);
    EXPECT_EQ(n.Name, c.name);
    EXPECT_EQ(n.Decimals, c.decimals);
    EXPECT_EQ(n.Whole, c.whole);
  }
  // Every board symbol has a name of its own.
  for (std::string_view symbol : SymbolList)
    EXPECT_NE(LookUpSymbolName(symbol).Name, kUnknownSymbolName) << symbol;
}

TEST(SymbolNames, PartsAndTheLastPartLookedUp) {
  EXPECT_EQ(SymbolPartName("SVR").Name, "白银");
  EXPECT_EQ(SymbolPartName("SVR").Decimals, 2);
  EXPECT_TRUE(SymbolPartName("GLD").Whole);
  EXPECT_FALSE(SymbolPartName("HKD").Whole);
  EXPECT_EQ(SymbolPartName("usd").Name, "未知货币");
  EXPECT_EQ(LookUpSymbolName("EURJPY").Part, "日");
  EXPECT_EQ(LookUpSymbolName("CL_1").Part, "原油");
  EXPECT_FALSE(LookUpSymbolName("EURUSD.pro").Part.has_value());
}

TEST(SymbolNames, SixGbkBytesAreLookedUpAsTwoHalves) {
  // Three CJK characters take six GBK bytes: two unknown halves, decimals 4.
  const SymbolName n = LookUpSymbolName("欧元美");
  EXPECT_EQ(n.Name, "未知货币");
  EXPECT_EQ(n.Decimals, 4);
}

}  // namespace
}  // namespace tolvane::market
