#pragma once
// The 18 trading symbols in board order. Their index is the index space of
// the rate table, of the quote-board setup and of the symbol choices of the
// alert-and-settings window.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tolvane::market {

inline constexpr std::size_t kSymbolCount = 18;

inline constexpr std::array<std::string_view, kSymbolCount> SymbolList = {
    "EURUSD", "AUDUSD", "GBPUSD", "USDJPY", "USDCHF", "GBPJPY", "EURGBP", "EURJPY", "XAUUSD",
    "USDCAD", "EURCHF", "EURCAD", "EURAUD", "GBPCHF", "CHFJPY", "XAGUSD", "CADJPY", "AUDJPY"};

// Index of a symbol in SymbolList (exact, case-sensitive), or nothing.
std::optional<std::size_t> SymbolIndex(std::string_view symbol);

}  // namespace tolvane::market
