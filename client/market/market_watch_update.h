#pragma once
// What a read of a trading terminal's Market Watch list does to a
// quote-board row, computed without windows (the bridge's part of the board,
// shaped like quote_board_update.h for the delayed quotes).
//
// - First pass after an attach: every row read is written in grey with its
//   four texts, Direction 0, and its price window gets the quote (Price
//   without the last character when five-digit prices are on, SmallPrice
//   the last character).
// - Later passes: Direction follows the comparison of the new bid with the
//   one shown (1 up, -1 down, 0 equal; a side that is no number counts as
//   0). The row changed when the new bid is a number of 0 or more that
//   differs from what is shown; a shown text that is no number differs
//   from any bid. A change writes the four texts, and the price window when
//   the bid is shorter than 9 characters (SmallPrice only with five-digit
//   prices on; it keeps its text otherwise).

#include <optional>
#include <string>
#include <string_view>

#include "client/market/quote_board_update.h"

namespace tolvane::market {

inline constexpr std::size_t kTerminalTitleBytes = 256;
inline constexpr std::uint32_t kMarketWatchHighlightMs = 200;
inline constexpr std::string_view kFailedSymbol = "XXXXXX";
inline constexpr std::string_view kNoPrice = "0.00000";

// One row of the list: the columns symbol, bid, ask, high, low.
struct MarketWatchRow {
  std::string Symbol;
  std::string Bid;
  std::string Ask;
  std::string High;
  std::string Low;
};

// A terminal's title as its choice shows it: at most 256 GBK bytes, cut
// before the first "-" ("Broker Demo - 123: Demo" -> "Broker Demo ").
std::string TitleBuffer(std::string_view window_title);
std::string CutTerminalTitle(std::string_view window_title);

struct MarketWatchRowUpdate {
  bool WriteTexts = false;  // the four labels and item r of the alert editor's currency list
  bool Changed = false;     // a later pass saw a new bid: mark, announce, highlight
  int Direction = 0;
  std::optional<PopPriceTexts> PopPrice;
};

MarketWatchRowUpdate FirstPassRow(const MarketWatchRow& row, bool five_digit_prices);
MarketWatchRowUpdate LaterPassRow(const MarketWatchRow& row, std::string_view shown_bid,
                                  bool five_digit_prices);

}  // namespace tolvane::market
