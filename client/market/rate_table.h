#pragma once
// The delayed quotes of the 18 symbols, one record per SymbolList index.
// Record k is filled by the k-th Rate element of the delayed-quote file;
// records the file does not reach keep their values.

#include <array>
#include <string>

#include "client/market/symbol_list.h"

namespace tolvane::market {

struct RateRecord {
  std::string Symbol;  // as sent
  std::string Low;     // as sent
  std::string High;    // as sent
  std::string Bid;     // as sent
  int Direction = 0;   // 1 rising, -1 falling, 0 before any load or unknown
};

using RateTable = std::array<RateRecord, kSymbolCount>;

}  // namespace tolvane::market
