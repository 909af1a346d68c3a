#pragma once
// The modes of the XML reader: for each, the XPath of the first element and
// the most elements the walk visits (the first one included). A reader of a
// new file kind is one entry here plus an ElementVisitor.
//
// The walk takes the siblings of the first element whatever their names,
// except in a mode that names its element: it then stops at the first
// sibling of another name (the calendar's releases are followed by its
// finance events in the same parent).

#include <string_view>

namespace tolvane::market {

struct ReaderMode {
  int number;
  std::string_view xpath;
  int element_limit;
  std::string_view only_element = {};  // empty: siblings of any name
};

inline constexpr ReaderMode kModeHeadNews{0, "//channel//item", 4};
inline constexpr ReaderMode kModeNewNews{3, "//channel//item", 20};
inline constexpr ReaderMode kModeFxNews{10, "//channel//item", 7};
inline constexpr ReaderMode kModeFlashNews{4, "//Reflash//News", 10};
inline constexpr ReaderMode kModeRates{41, "//Reflash//Rate", 18};
inline constexpr ReaderMode kModeGeneral{8, "//Config//General", 1};
// The walk limit of the alerts is the alert count read before, at most this.
inline constexpr ReaderMode kModeAlerts{9, "//Config//TradeAlert//TradeAlert_child", 10};
inline constexpr ReaderMode kModeUpdateInfo{11, "//Config//General", 1};
// The calendar file: its counts, its data releases (walk limit the release
// count read before) and its finance events (the finance-event count).
inline constexpr ReaderMode kModeCalendarCounts{12, "//Reflash//Counts", 1};
inline constexpr ReaderMode kModeCalendarReleases{13, "//Reflash//Calendar", 100, "Calendar"};
inline constexpr ReaderMode kModeCalendarFinance{14, "//Reflash//FinceEvent", 20, "FinceEvent"};

}  // namespace tolvane::market
