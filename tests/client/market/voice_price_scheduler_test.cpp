#include "client/market/voice_price_scheduler.h"

#include <gtest/gtest.h>

#include "client/market/symbol_names.h"
#include "client/market/training_cycle.h"

namespace tolvane::market {
namespace {

// Eight voice rows ticked once a second, named the way the settings window
// names them (decimals carried from one lookup to the next).
class VoiceScheduler : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int r = 0; r < kBoardRowCount; ++r)
      pointers_[static_cast<std::size_t>(r)] = &rows_[static_cast<std::size_t>(r)];
  }
  VoiceRowState& Row(int r) { return rows_[static_cast<std::size_t>(r)]; }
  VoiceRowShown& Shown(int r) { return shown_[static_cast<std::size_t>(r)]; }
  // The board row r shows `bid`, and its voice row follows.
  void Feed(int r, std::string symbol, std::string bid, bool voice = true) {
    Row(r).Symbol = std::move(symbol);
    Row(r).CurrentPrice = bid;
    Row(r).Live = true;
    Shown(r).BoardBid = std::move(bid);
    Shown(r).VoiceSelected = voice;
    Shown(r).NameSelected = true;
  }
  void ByTime() {
    for (auto& row : rows_) row.ByPoints = false;
  }
  std::vector<VoiceAnnouncement> Tick() {
    VoiceTickInput in{tick_, point_step_, minute_step_, voice_key_, shown_, [this](std::string_view symbol) {
                        const SymbolName n = LookUpSymbolName(symbol);
                        if (n.Decimals) decimals_ = *n.Decimals;
                        return SymbolNaming{n.Name, decimals_};
                      }};
    return VoicePriceTick(pointers_, in);
  }
  // The texts spoken over n ticks, each as "row:text".
  std::vector<std::string> Spoken(int n) {
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k)
      for (const VoiceAnnouncement& a : Tick()) out.push_back(std::to_string(a.Row) + ":" + a.Text);
    return out;
  }

  std::array<VoiceRowState, kBoardRowCount> rows_{};
  std::array<VoiceRowState*, kBoardRowCount> pointers_{};
  std::array<VoiceRowShown, kBoardRowCount> shown_{};
  int tick_ = 0;
  int point_step_ = 5;
  int minute_step_ = 1;
  bool voice_key_ = true;
  int decimals_ = 4;
};

TEST_F(VoiceScheduler, ByPointsMovesAreCountedInSinglePrecisionAndTruncated) {
  struct Case {
    const char* symbol;
    const char* from;
    const char* to;
    std::vector<std::string> spoken;
  };
  const Case cases[] = {
      // 5.9998 points: more than 5, spoken as 5.
      {"EURUSD", "1.3120", "1.3126", {"0:欧美,1.3126,上涨,5点"}},
      // 4.9996 points: not more than 5.
      {"EURUSD", "1.3120", "1.3125", {}},
      // Two digits before the point: two decimals, 5.0003 points.
      {"USDJPY", "98.10", "98.15", {"0:美日,98.15,上涨,5点"}},
      {"USDJPY", "98.15", "98.09", {"0:美日,98.09,下跌,6点"}},
      // 200 points or more are not announced.
      {"EURUSD", "1.3120", "1.3420", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    rows_ = {};
    Feed(0, c.symbol, c.from);
    EXPECT_TRUE(Spoken(1).empty());  // the first price only becomes the base
    EXPECT_EQ(Row(0).BasePrice, c.from);
    Feed(0, c.symbol, c.to);
    EXPECT_EQ(Spoken(1), c.spoken);
    EXPECT_EQ(Row(0).BasePrice, c.spoken.empty() ? c.from : c.to);
  }
}

TEST_F(VoiceScheduler, TextsFollowTheBoardAndTheRowOptions) {
  Feed(0, "USDCHF", "0.9800");
  Tick();
  Feed(0, "USDCHF", "0.9810");
  Shown(0).BoardBid = ".9810";  // the board's label as the terminal wrote it
  Shown(0).NameSelected = false;
  // 9.99987 points in single precision, truncated.
  EXPECT_EQ(Spoken(1), std::vector<std::string>{"0:0.9810,上涨,9点"});

  // Spoken prices off: the announcement is consumed without a word.
  voice_key_ = false;
  Feed(0, "USDCHF", "0.9790");
  EXPECT_TRUE(Spoken(1).empty());
  EXPECT_FALSE(Row(0).Announce);
  EXPECT_EQ(Row(0).SpokenText, "美瑞,0.9790,下跌,20点");  // composed all the same
  voice_key_ = true;
  EXPECT_TRUE(Spoken(3).empty());

  // A row whose voice option is off keeps its announcement to itself.
  Shown(0).VoiceSelected = false;
  Feed(0, "USDCHF", "0.9800", false);
  EXPECT_TRUE(Spoken(1).empty());
}

TEST_F(VoiceScheduler, ByTimeEverySixtyOneSecondsOnlyLiveRowsWithAText) {
  ByTime();
  Feed(0, "EURUSD", "1.3000");
  Feed(1, "XAUUSD", "2351.40");
  Shown(2).VoiceSelected = true;  // never fed: nothing to say
  std::vector<std::string> spoken;
  std::vector<int> at;
  for (int second = 1; second <= 130; ++second) {
    if (second == 61) Feed(3, "GBPUSD", "1.2500");  // its first price comes on the due tick
    for (const VoiceAnnouncement& a : Tick()) {
      spoken.push_back(std::to_string(a.Row) + ":" + a.Text);
      at.push_back(second);
    }
  }
  EXPECT_EQ(spoken, (std::vector<std::string>{"0:欧美,1.3000,下跌,0点", "1:黄金,2351.40,下跌,0点",
                                              "0:欧美,1.3000,下跌,0点", "1:黄金,2351.40,下跌,0点",
                                              "3:磅美,1.2500,下跌,0点"}));
  EXPECT_EQ(at, (std::vector<int>{61, 61, 122, 122, 122}));
}

TEST_F(VoiceScheduler, DecimalsCarryOverForCodesWithoutTheirOwn) {
  EXPECT_EQ(VoiceDecimals(4, "1.3120"), 4);
  EXPECT_EQ(VoiceDecimals(4, "98.10"), 2);
  EXPECT_EQ(VoiceDecimals(4, "1234"), 4);
  EXPECT_EQ(VoiceDecimals(1, "2351.4"), 1);
  // "US30" has no decimals of its own: it takes those of the row before it.
  Feed(0, "XAGUSD", "25.10");
  Feed(1, "US30", "1.0000");
  Tick();
  Feed(1, "US30", "1.0006");
  Tick();  // 0.0006 in two decimals is no move
  EXPECT_EQ(Row(1).BasePrice, "1.0000");
  EXPECT_EQ(Row(1).DisplayName, "未知货币");
}

TEST(TrainingCycle, LinesComeInTurnCutInPlace) {
  std::vector<std::string> lines = {
      "一", std::string(60, 'x') + std::string(30, 'y') + "汉字汉字汉字汉字汉字汉字", "三"};
  int index = 0;
  std::vector<std::string> seen;
  for (int k = 0; k < 4; ++k) {
    const auto turn = NextTrainingLine(lines, 3, index);
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->Index, k % 3);
    seen.push_back(turn->Line);
  }
  EXPECT_EQ(seen[0], "一");
  EXPECT_EQ(seen[1].size(), 90u + 15u);  // 90 ASCII and 5 characters of 2 GBK bytes
  EXPECT_EQ(lines[1], seen[1]);
  EXPECT_EQ(seen[2], "三");
  EXPECT_EQ(seen[3], "一");

  index = 7;  // the lines changed under the cycle
  EXPECT_EQ(NextTrainingLine(lines, 3, index)->Line, "一");
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(NextTrainingLine(lines, 0, index));
  std::vector<std::string> none;
  EXPECT_FALSE(NextTrainingLine(none, 2, index));
}

}  // namespace
}  // namespace tolvane::market
