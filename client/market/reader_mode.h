#pragma once
// The modes of the XML reader: for each, the XPath of the first element and
// the most elements the walk visits (the first one included). A reader of a
// new file kind is one entry here plus an ElementVisitor.

#include <array>
#include <string_view>

namespace tolvane::market {

struct ReaderMode {
  int number;
  std::string_view xpath;
  int element_limit;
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

inline constexpr std::array<ReaderMode, 8> kReaderModes = {kModeHeadNews, kModeNewNews,  kModeFxNews,
                                                           kModeFlashNews, kModeRates,   kModeGeneral,
                                                           kModeAlerts,    kModeUpdateInfo};

// The mode of that number, or nullptr.
const ReaderMode* FindReaderMode(int number);

}  // namespace tolvane::market
