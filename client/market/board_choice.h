#pragma once
// The symbols chosen for the quote-board rows before they are applied: a
// row whose symbol a later row repeats is one duplicate (one box per such
// earlier row, so three rows of one symbol are two), and nothing is applied
// while any is found.

#include <vector>

#include "client/market/rate_setup.h"

namespace tolvane::market {

// The earlier rows of each duplicate pair, in row order.
std::vector<int> DuplicateBoardRows(const RateSetup& chosen);

// The rows whose symbol differs between the two setups.
std::vector<int> ChangedBoardRows(const RateSetup& before, const RateSetup& after);

}  // namespace tolvane::market
