// The texts of the economic calendar's views, in the kit's markup: the day's
// finance events as one block with its height, the texts of a release's
// calendar row and compact row, and how a row's options and background
// follow the release's states. Lengths are GBK bytes, the system's measure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/market/calendar_day.h"

namespace tolvane::market {

inline constexpr char kNoFinanceEventsText[] = "今天没有重要的财经事件";
inline constexpr char kNoMoreReleasesText[] = "今天已经没有重要财经事件了！";
// The compact list's row 0 when no release is armed.
inline constexpr char kNoMoreReleasesImage[] = "<i 12.gif>";
inline constexpr char kNoMoreReleasesLine[] = "<c #ff0000><b>今天已经没有重要财经事件了！</b></c>";
// The space of the calendar list and the finance block together.
inline constexpr int kCalendarPaneHeight = 493;
// A row text holds at most this many bytes; the fields are cut, the
// format's own tags stay.
inline constexpr std::size_t kRowTextBytes = 299;

struct FinanceBlock {
  std::string text;  // "<p 3>" ... "</p>"
  int height = 0;
};
FinanceBlock BuildFinanceBlock(const CalendarDay& day);

// The colours of a release by its importance ("contains" 高, 中, 低 in this
// order); a text with none of them keeps the colours of the row before.
struct ImportanceColours {
  std::string_view name;
  std::string_view value;
};
inline constexpr ImportanceColours kPlainColours{"<c #000000>", "<c #000000>"};
ImportanceColours ColoursOf(std::string_view importance, ImportanceColours before);

struct CalendarRowTexts {
  std::string DateTime;
  std::string Time;    // the compact row's TimeText: the time alone
  std::string Event;   // the same in the compact row
  std::string Values;  // the same in the compact row
  std::string Actual;
  std::string Importance;  // the same in the compact row
};
CalendarRowTexts BuildCalendarRowTexts(const DataEvent& e, ImportanceColours colours);

// What a row's option shows for a state: 0 enabled and clear, 1 enabled and
// selected, 2 clear and disabled; any other state leaves it as it is.
struct OptionLook {
  bool change = false;
  bool enabled = false;
  bool selected = false;
};
OptionLook OptionLookOf(int state);

// FFF3F3F3 for even rows, FFFFFFFF for odd ones, FFFFCCFF once reminded.
std::uint32_t CalendarRowBackground(int row, int alertState);

}  // namespace tolvane::market
