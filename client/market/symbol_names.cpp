/*
 * Names a trading symbol from two tables. Codes of six GBK bytes are named by their three-letter
 * halves in kParts, starting from a default of four decimals. A part's decimals and its Whole flag
 * override that default and the two-part name. Other codes of at most eight bytes are matched
 * whole against kWholeCodes, and every other code is unknown with no decimals.
 */
#include "client/market/symbol_names.h"

#include <array>

#include "platform/text/gbk.h"

namespace tolvane::market {
namespace {

struct PartEntry {
  std::string_view code;
  SymbolPart part;
};

// A part with decimals overrides the pair's four. Whole means the pair is named by its first part
// alone, e.g. XAUUSD gives 黄金 with 1 decimal.
constexpr std::array<PartEntry, 15> kParts = {{
    {"USD", {"美", std::nullopt, false}},
    {"EUR", {"欧", std::nullopt, false}},
    {"JPY", {"日", std::nullopt, false}},
    {"GBP", {"磅", std::nullopt, false}},
    {"AUD", {"澳", std::nullopt, false}},
    {"NZD", {"纽", std::nullopt, false}},
    {"CAD", {"加", std::nullopt, false}},
    {"CHF", {"瑞", std::nullopt, false}},
    {"SGD", {"新", std::nullopt, false}},
    {"HKD", {"港", std::nullopt, false}},
    {"SPX", {"标普500指数", 0, false}},
    {"XAG", {"白银", 2, true}},
    {"XAU", {"黄金", 1, true}},
    {"GLD", {"黄金", 1, true}},
    {"SVR", {"白银", 2, true}},
}};

struct WholeEntry {
  std::string_view code;
  std::string_view name;
  int decimals;
};

constexpr std::array<WholeEntry, 6> kWholeCodes = {{
    {"GOLD", "黄金", 1},
    {"SPT_DXY", "美元指数", 2},
    {"SPT_SVR", "白银", 2},
    {"DJ_1", "道指期货", 0},
    {"CL_1", "原油", 2},
    {"SPT_GLD", "黄金", 1},
}};

constexpr std::size_t kLongestCode = 8;
constexpr std::size_t kPairLength = 6;

}  // namespace

SymbolPart SymbolPartName(std::string_view part) {
  for (const PartEntry& e : kParts)
    if (e.code == part) return e.part;
  // Unknown parts answer Whole, so no second name is appended to a pair with an unknown part, e.g.
  // EURXYZ gives 欧.
  return SymbolPart{kUnknownSymbolName, std::nullopt, true};
}

SymbolName LookUpSymbolName(std::string_view symbol) {
  SymbolName result;
  const std::size_t length = platform::text::gbk_length(symbol);
  // Longer than eight GBK bytes matches neither table, and Decimals stays nothing.
  if (length > kLongestCode) {
    result.Name = kUnknownSymbolName;
    return result;
  }
  if (length == kPairLength) {
    // The halves are taken from the GBK form; the tables' codes are ASCII.
    const std::string code = platform::text::utf8_to_gbk(symbol);
    result.Decimals = 4;
    const SymbolPart first = SymbolPartName(std::string_view(code).substr(0, 3));
    result.Name = first.Name;
    if (first.Decimals) result.Decimals = first.Decimals;
    // The second part's decimals win over the first's; USD has none, so XAUUSD keeps XAU's 1.
    const SymbolPart second = SymbolPartName(std::string_view(code).substr(3, 3));
    if (second.Decimals) result.Decimals = second.Decimals;
    // Either part may name the whole symbol; then the second is not appended.
    result.Whole = first.Whole || second.Whole;
    if (!result.Whole) result.Name += second.Name;
    // Part is the second part's name even when Whole kept it out of Name.
    result.Part = second.Name;
    return result;
  }
  for (const WholeEntry& e : kWholeCodes) {
    // Whole codes are compared with the symbol as given, not its GBK form.
    if (e.code == symbol) {
      result.Name = e.name;
      result.Decimals = e.decimals;
      result.Part = e.name;
      return result;
    }
  }
  // No match: Decimals stays nothing, so the caller keeps its previous decimals.
  result.Name = kUnknownSymbolName;
  return result;
}

}  // namespace tolvane::market
