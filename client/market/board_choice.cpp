/*
 * Compares quote-board row setups element by element, finding repeated symbols within one setup
 * and rows that differ between two.
 */
#include "client/market/board_choice.h"

namespace tolvane::market {

std::vector<int> DuplicateBoardRows(const RateSetup& chosen) {
  std::vector<int> rows;
  for (int i = 0; i + 1 < kBoardRowCount; ++i) {
    for (int j = i + 1; j < kBoardRowCount; ++j) {
      if (chosen[static_cast<std::size_t>(i)] == chosen[static_cast<std::size_t>(j)]) {
        rows.push_back(i);
        // The break lists each earlier row only once. Rows 0, 2 and 5 of one symbol give {0, 2}.
        break;
      }
    }
  }
  return rows;
}

std::vector<int> ChangedBoardRows(const RateSetup& before, const RateSetup& after) {
  std::vector<int> rows;
  for (int r = 0; r < kBoardRowCount; ++r)
    if (before[static_cast<std::size_t>(r)] != after[static_cast<std::size_t>(r)]) rows.push_back(r);
  return rows;
}

}  // namespace tolvane::market
