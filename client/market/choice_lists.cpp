/*
 * Linear lookups over the fixed choice lists, in list order, so the first matching item wins.
 */
#include "client/market/choice_lists.h"

namespace tolvane::market {

std::optional<int> ChoiceValue(ChoiceList list, std::string_view text) {
  for (const ChoiceItem& item : list)
    if (item.Text == text) return item.Value;
  return std::nullopt;
}

std::optional<int> ChoiceItemOf(ChoiceList list, int value) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Value == value) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace tolvane::market
