#include "client/market/alert_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/market/number_text.h"

namespace tolvane::market {
namespace {

// The settings window's alert records with a board, ticked every 3 s.
struct Bench {
  AlertEntry& Add(std::string rats, std::string price, int way, int num) {
    AlertEntry& e = entries_[static_cast<std::size_t>(counts_++)];
    e.Rats = std::move(rats);
    e.Price = std::move(price);
    e.Target = ReadPrice(e.Price).value_or(0.0f);
    e.Way = way;
    e.Num = num;
    e.Description = e.Rats + " " + e.Price;
    return e;
  }
  void Show(int row, std::string name, std::string bid) {
    board_[static_cast<std::size_t>(row)] = {name, bid};
  }
  std::optional<AlertReport> Tick() {
    return AlertCheckTick({entries_, counts_, queue_, fired_, last_fired_, tick_}, board_);
  }
  // The indexes reported over n ticks (-1 for a tick without report).
  std::vector<int> Reports(int n) {
    std::vector<int> out;
    for (int k = 0; k < n; ++k) {
      const auto report = Tick();
      out.push_back(report ? report->Index : -1);
    }
    return out;
  }

  void Reset() { *this = Bench(); }

  std::array<AlertEntry, kMaxAlerts> entries_{};
  int counts_ = 0;
  std::array<int, kMaxAlerts> queue_{};
  int fired_ = 0;
  int last_fired_ = 0;
  int tick_ = 0;
  BoardQuotes board_{};
};

class AlertCheck : public ::testing::Test, protected Bench {};

TEST_F(AlertCheck, NoBoardRowWithTheSymbolNeverFires) {
  Show(0, "EURUSD", "1.30000");
  Add("GBPUSD", "9.0000", -1, 5);
  EXPECT_EQ(Reports(9), std::vector<int>(9, -1));
}

TEST_F(AlertCheck, LastQueuedFirstAtMostThreePerEvaluation) {
  Show(2, "EURUSD", "1.30000");
  for (int i = 0; i < 5; ++i) Add("EURUSD", "1.2000", 1, 99);
  EXPECT_EQ(Reports(6), (std::vector<int>{4, 3, 2, 4, 3, 2}));
  EXPECT_EQ(entries_[4].Num, 97);
  EXPECT_EQ(entries_[0].Num, 99);
  EXPECT_TRUE(entries_[0].Alerted);  // queued, never reported
  EXPECT_FALSE(entries_[4].Alerted);
  EXPECT_EQ(last_fired_, 5);  // the whole queue of the evaluation rings
}

TEST_F(AlertCheck, ReportsUntilNumRunsOutAndSpeaksOnlyTheFirstTime) {
  Show(0, "XAUUSD", "2351.40");
  AlertEntry& e = Add("XAUUSD", "1650.50", 1, 3);
  e.SoundType = 2;
  e.Voice = true;
  e.Notify = true;
  e.Description = "黄金目前上涨已突破:1650.50";

  std::vector<int> report_ticks;
  int spoken = 0;
  for (int k = 0; k < 12; ++k) {
    const auto report = Tick();
    if (!report) continue;
    report_ticks.push_back(k);
    EXPECT_EQ(report->SoundCommand, 5u);
    EXPECT_EQ(report->BalloonText, "黄金目前上涨已突破:1650.50");
    spoken += report->SpeechText.has_value();
    if (report_ticks.size() == 1) {
      // The row written at the first report still names the voice.
      EXPECT_EQ(report->RowText, "<b> XAUUSD  1650.50    2  Mt4报警音2+语音+气泡</b>");
      EXPECT_EQ(report->SpeechText, "黄金目前上涨已突破:1650.50");
    }
  }
  EXPECT_EQ(report_ticks, (std::vector<int>{0, 3, 6}));  // 0 s, 9 s, 18 s from the first tick
  EXPECT_EQ(spoken, 1);
  EXPECT_EQ(e.Num, 0);
  EXPECT_FALSE(e.Voice);
}

// Only the two alarm sounds are commands: SoundType + 3 of any other value
// would be another command of the main window (12 gives 15, the guest look).
TEST_F(AlertCheck, OnlySoundTypesOneAndTwoAskForASound) {
  const struct {
    int sound_type;
    std::optional<std::uint32_t> command;
  } cases[] = {{1, 4u},           {2, 5u}, {0, std::nullopt}, {3, std::nullopt}, {12, std::nullopt},
               {-2, std::nullopt}};
  for (const auto& c : cases) {
    Reset();
    Show(0, "EURUSD", "1.30000");
    AlertEntry& e = Add("EURUSD", "1.2000", 1, 2);
    e.SoundType = c.sound_type;
    e.Notify = true;
    e.Voice = true;
    const auto report = Tick();
    ASSERT_TRUE(report) << c.sound_type;
    EXPECT_EQ(report->SoundCommand, c.command) << c.sound_type;
    // The alert's other actions still happen, and the type stays as read.
    EXPECT_TRUE(report->BalloonText && report->SpeechText) << c.sound_type;
    EXPECT_EQ(e.SoundType, c.sound_type);
    EXPECT_EQ(e.Num, 1);
  }
}

TEST_F(AlertCheck, ComparisonsAreStrictInSinglePrecision) {
  struct Case {
    int way;
    const char* target;
    const char* bid;
    bool fires;
  };
  const Case cases[] = {
      {-1, "1.3000", "1.29990", true}, {-1, "1.3000", "1.30000", false}, {1, "1.3000", "1.30010", true},
      {1, "1.3000", "1.30000", false}, {0, "1.3000", "1.29990", true},   {1, "1.3000", "1.29990", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + c.bid);
    Reset();
    Show(0, "EURUSD", c.bid);
    Add("EURUSD", c.target, c.way, 1);
    EXPECT_EQ(Tick().has_value(), c.fires);
  }
}

TEST_F(AlertCheck, TheLaterRowWithTheSymbolCounts) {
  Show(1, "EURUSD", "1.40000");
  Show(5, "EURUSD", "1.20000");
  Add("EURUSD", "1.3000", 1, 1);  // rising: 1.4 would fire, 1.2 counts
  EXPECT_FALSE(Tick().has_value());
  Reset();
  Show(1, "EURUSD", "1.20000");
  Show(5, "EURUSD", "1.40000");
  Add("EURUSD", "1.3000", 1, 1);
  EXPECT_TRUE(Tick().has_value());
}

TEST_F(AlertCheck, NoPriceIsNoFallingPrice) {
  // Before the first quotes, after a switch to delayed quotes and after a
  // failed terminal read the board shows no price.
  for (const char* bid : {"", "0.00000", "XXXXXX", "-1"}) {
    SCOPED_TRACE(bid);
    Reset();
    Show(0, "EURUSD", bid);
    Add("EURUSD", "1.3000", -1, 5);
    EXPECT_EQ(Reports(3), std::vector<int>(3, -1));
  }
  // A placeholder row does not hide a real price in an earlier row.
  Reset();
  Show(0, "EURUSD", "1.29000");
  Show(6, "EURUSD", "0.00000");
  Add("EURUSD", "1.3000", -1, 5);
  EXPECT_TRUE(Tick().has_value());
}

TEST_F(AlertCheck, QueuedEntriesGoneMeanwhileArePassedOver) {
  Show(0, "EURUSD", "1.30000");
  for (int i = 0; i < 4; ++i) Add("EURUSD", "1.2000", 1, 9);
  EXPECT_EQ(Reports(1), std::vector<int>{3});
  // The editor deletes the last entry and clears entry 2's count.
  --counts_;
  entries_[2].Num = 0;
  EXPECT_EQ(Reports(1), std::vector<int>{1});
  // Delete-all leaves the queue count set.
  counts_ = 0;
  EXPECT_EQ(Reports(4), std::vector<int>(4, -1));
  EXPECT_EQ(fired_, 0);
}

}  // namespace
}  // namespace tolvane::market
