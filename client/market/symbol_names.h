#pragma once
// The Chinese display names of trading symbols and the number of decimals
// their prices are spoken with: EURUSD is "欧美", USDJPY "美日", XAUUSD
// "黄金". Codes of six characters are named by their two three-letter
// parts, other codes of up to eight characters by a table of whole codes;
// anything else is "未知货币". Matching is exact and case-sensitive; lengths
// are measured in GBK bytes.
//
// The decimals are "unchanged" for codes the tables don't give them for:
// the caller keeps the value of its previous lookup, which the voice-price
// scheduler relies on.

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::market {

inline constexpr std::string_view kUnknownSymbolName = "未知货币";

// One three-letter part.
struct SymbolPart {
  std::string_view Name;        // "未知货币" for a part not in the table
  std::optional<int> Decimals;  // set for the metals and the index
  bool Whole = false;           // the part names the whole symbol: append no second part
};
SymbolPart SymbolPartName(std::string_view part);

struct SymbolName {
  std::string Name;
  std::optional<int> Decimals;           // nothing: keep the previous value
  bool Whole = false;                    // SymbolNameWhole after the lookup
  std::optional<std::string_view> Part;  // the last part or code looked up; nothing: unchanged
};
SymbolName LookUpSymbolName(std::string_view symbol);

}  // namespace tolvane::market
