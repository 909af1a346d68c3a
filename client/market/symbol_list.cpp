/*
 * Finds a symbol by a linear scan of SymbolList; the first exact match gives its index, and no
 * match gives nothing.
 */
#include "client/market/symbol_list.h"

namespace tolvane::market {

std::optional<std::size_t> SymbolIndex(std::string_view symbol) {
  for (std::size_t i = 0; i < SymbolList.size(); ++i) {
    if (SymbolList[i] == symbol) return i;
  }
  return std::nullopt;
}

}  // namespace tolvane::market
