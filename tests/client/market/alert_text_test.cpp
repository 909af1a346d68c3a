/*
 * Checks the alert text helpers: the sound text built from the sound type and the voice, SMS and
 * balloon flags; the description built from a name, direction, price and plan; and the fixed-width
 * row line.
 */
#include "client/market/alert_text.h"

#include <gtest/gtest.h>

namespace tolvane::market {
namespace {

TEST(AlertText, SoundDirectionDescriptionAndLine) {
  AlertEntry e;
  e.Rats = "EURUSD";
  e.Price = "1.3050";
  e.Num = 3;
  e.SoundType = 2;
  e.Voice = true;
  e.Sms = true;
  e.Way = -1;
  e.Plan = "计划:";
  EXPECT_EQ(AlertSoundText(e), "Mt4报警音2+语音+短信");
  // A plan of exactly 计划: adds nothing to the description.
  EXPECT_EQ(AlertDescription("欧元美元", e), "欧元美元目前下跌已突破:1.3050");
  // Widths 7, 10, 7, 16 in bytes of the 8-bit code page; the sound text
  // takes 20 there, so it gets no padding.
  EXPECT_EQ(AlertLineText(e), " EURUSD    1.3050      3  Mt4报警音2+语音+短信");

  e.Plan = "计划:回调做多";
  e.Way = 1;
  e.SoundType = 1;
  e.Voice = false;
  e.Sms = false;
  e.Notify = true;
  EXPECT_EQ(AlertDescription("欧元美元", e), "欧元美元目前上涨已突破:1.3050,计划:回调做多");
  // "Mt4报警音1+气泡" is 15 bytes in GBK: one blank before it.
  EXPECT_EQ(AlertLineText(e), " EURUSD    1.3050      3   Mt4报警音1+气泡");
}

TEST(AlertText, WayZeroOrBelowFallsAndUnknownSoundIsEmpty) {
  EXPECT_EQ(AlertDirectionText(0), "目前下跌已突破");
  // Any Way of 0 or below reads as falling; only positive values rise.
  EXPECT_EQ(AlertDirectionText(-5), "目前下跌已突破");
  EXPECT_EQ(AlertDirectionText(2), "目前上涨已突破");
  AlertEntry e;
  e.SoundType = 7;
  EXPECT_EQ(AlertSoundText(e), "");
  e.Notify = true;
  // An unknown sound type drops only its own part, and the balloon suffix still follows.
  EXPECT_EQ(AlertSoundText(e), "+气泡");
}

TEST(AlertText, LongPartsAreComposedInFull) {
  AlertEntry e;
  e.Rats = "VERYLONGSYMBOL";
  e.Price = "123456.7890123";
  e.Num = 123456789;
  e.Plan = std::string(300, 'p');
  const std::string line = AlertLineText(e);
  // Parts longer than their widths are written whole and run together, with no cut and no
  // separator.
  EXPECT_EQ(line.find("VERYLONGSYMBOL123456.7890123123456789  "), 0u);
  EXPECT_EQ(AlertDescription("n", e).size(), std::string("n目前下跌已突破:123456.7890123,").size() + 300);
}

}  // namespace
}  // namespace tolvane::market
