#pragma once
// The trading terminals running on this desktop, found by their main
// window's class, and their Market Watch lists (the child with control id
// 35441). Requests to a terminal's windows carry a time limit, so one that
// stops answering never holds the caller longer than that.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "client/base/table_sizes.h"
#include "platform/desktop/message.h"

namespace tolvane::market {

inline constexpr char kTerminalClass[] = "MetaQuotes::MetaTrader::4.00";
inline constexpr int kMarketWatchControlId = 35441;
inline constexpr std::chrono::milliseconds kTerminalRequestLimit{1000};
// The board reads the first eight rows of a list at most.
inline constexpr int kMarketWatchRowsRead = 8;

// One found terminal (Mt4Terminal).
struct Mt4Terminal {
  std::uint32_t ProcessId = 0;
  platform::desktop::Hwnd MainWindow = 0;
  platform::desktop::Hwnd MarketWatch = 0;  // set when its list is found
  std::string TitleBuffer;                  // the window title, at most 256 GBK bytes
  std::string Title;                        // cut before the first "-"
  int ItemCount = 0;                        // rows of the list when it was found, 0-8
};
using Mt4Terminals = std::array<Mt4Terminal, kMaxTerminals>;

// Finds up to three terminals, this process's windows first, then other
// processes by process id, and rewrites the slots from 0 on with their main
// window, title and process id; the list fields and the slots past the
// count are left as they were. Answers the count.
int DiscoverTerminals(Mt4Terminals& terminals);

struct MarketWatchList {
  platform::desktop::Hwnd Window = 0;
  int ItemCount = 0;
};

// The last child of the terminal's main window with the list's control id,
// and its item count (kept to 0-8); nothing when there is none or it does
// not answer.
std::optional<MarketWatchList> FindMarketWatchList(platform::desktop::Hwnd terminal);

}  // namespace tolvane::market
