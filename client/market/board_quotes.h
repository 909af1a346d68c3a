#pragma once
// What the quote board shows, as the alert editor and the alert check read
// it: the texts of each row's NameLabel and BidLabel.

#include <array>
#include <string>

#include "client/market/rate_setup.h"

namespace tolvane::market {

struct BoardQuote {
  std::string Name;
  std::string Bid;
};
using BoardQuotes = std::array<BoardQuote, kBoardRowCount>;

}  // namespace tolvane::market
