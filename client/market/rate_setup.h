#pragma once
// The quote-board setup: for each of the eight board rows, the index 0-17 of
// the rate record the row shows. Kept in config.xml as eight decimal numbers
// separated by single spaces ("0 1 2 3 4 5 6 7").

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "client/base/table_sizes.h"

namespace tolvane::market {

using RateSetup = std::array<int, kBoardRowCount>;

// Row r shows record r.
RateSetup DefaultRateSetup();

// The eight numbers of the text, each read with "%d" semantics and separated
// by blanks; nothing unless all eight are there and each lies in 0-17.
std::optional<RateSetup> ParseRateSetup(std::string_view text);

// "%d %d %d %d %d %d %d %d".
std::string FormatRateSetup(const RateSetup& setup);

}  // namespace tolvane::market
