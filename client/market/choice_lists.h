#pragma once
// The fixed choice lists of the alert-and-settings window: the texts of
// their items in order and the value each item stands for. A list's text
// gives its value, a value gives the item to select; a text or value the
// list does not hold gives nothing (the caller then changes nothing).

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace tolvane::market {

struct ChoiceItem {
  std::string_view Text;
  int Value;
};

using ChoiceList = std::span<const ChoiceItem>;

// PerDots: the points of a move that is spoken.
inline constexpr std::array<ChoiceItem, 4> kPointStepChoices = {
    {{"5点", 5}, {"10点", 10}, {"15点", 15}, {"20点", 20}}};
// PerTimes and TrainTimes: minutes between spoken prices or training lines.
inline constexpr std::array<ChoiceItem, 4> kMinuteStepChoices = {
    {{"1分钟", 1}, {"3分钟", 3}, {"5分钟", 5}, {"10分钟", 10}}};
// AlertTime: minutes before a data release.
inline constexpr std::array<ChoiceItem, 3> kAlertTimeChoices = {
    {{"5分钟", 5}, {"10分钟", 10}, {"30分钟", 30}}};
// WaveName: the alarm sound of an alert.
inline constexpr std::array<ChoiceItem, 2> kAlertSoundChoices = {{{"Mt4报警声1", 1}, {"Mt4报警声2", 2}}};

std::optional<int> ChoiceValue(ChoiceList list, std::string_view text);
std::optional<int> ChoiceItemOf(ChoiceList list, int value);

}  // namespace tolvane::market
