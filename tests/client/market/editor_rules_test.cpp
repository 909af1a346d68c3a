// The board choices, the training lines and the choice lists of the
// alert-and-settings window.
#include <gtest/gtest.h>

#include "client/market/board_choice.h"
#include "client/market/choice_lists.h"
#include "client/market/training_lines.h"

namespace tolvane::market {
namespace {

TEST(BoardChoice, OneDuplicatePerEarlierRowWithALaterRepeat) {
  struct Case {
    RateSetup chosen;
    std::vector<int> rows;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7}, {}},          {{0, 0, 2, 3, 4, 5, 6, 7}, {0}},
      {{0, 0, 0, 3, 4, 5, 6, 7}, {0, 1}},      {{5, 1, 2, 3, 4, 9, 6, 5}, {0}},
      {{1, 1, 2, 2, 4, 5, 17, 17}, {0, 2, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(DuplicateBoardRows(c.chosen), c.rows);
  EXPECT_EQ(ChangedBoardRows({0, 1, 2, 3, 4, 5, 6, 7}, {2, 1, 2, 3, 4, 5, 6, 0}), (std::vector<int>{0, 7}));
}

TEST(TrainingLines, CarriageReturnsEndLinesAndEmptyLinesVanish) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\rb\rc", {"a", "b", "c"}},   {"a\r\r\rb", {"a", "b"}},   {"\r\r", {}}, {"", {}},
      {"\r顺势而为\r", {"顺势而为"}}, {"a\nb\rc", {"a\nb", "c"}},  // a line feed is no separator
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTrainingLines(c.text), c.lines) << c.text;
}

TEST(ChoiceLists, TextsGiveValuesAndValuesGiveItems) {
  EXPECT_EQ(ChoiceValue(kPointStepChoices, "15点"), 15);
  EXPECT_EQ(ChoiceValue(kMinuteStepChoices, "10分钟"), 10);
  EXPECT_EQ(ChoiceValue(kAlertTimeChoices, "30分钟"), 30);
  EXPECT_EQ(ChoiceValue(kAlertSoundChoices, "Mt4报警声2"), 2);
  EXPECT_EQ(ChoiceValue(kAlertTimeChoices, "1分钟"), std::nullopt);
  EXPECT_EQ(ChoiceValue(kPointStepChoices, ""), std::nullopt);
  EXPECT_EQ(ChoiceItemOf(kMinuteStepChoices, 3), 1);
  EXPECT_EQ(ChoiceItemOf(kAlertTimeChoices, 30), 2);
  EXPECT_EQ(ChoiceItemOf(kPointStepChoices, 7), std::nullopt);
}

}  // namespace
}  // namespace tolvane::market
