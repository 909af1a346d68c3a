/*
 * Builds, reads and writes the eight-number board setup. FormatRateSetup writes the
 * space-separated form that ParseRateSetup reads.
 */
#include "client/market/rate_setup.h"

#include "client/market/symbol_list.h"
#include "platform/text/number_parse.h"

namespace tolvane::market {

RateSetup DefaultRateSetup() {
  RateSetup setup{};
  for (int r = 0; r < kBoardRowCount; ++r) setup[r] = r;
  return setup;
}

std::optional<RateSetup> ParseRateSetup(std::string_view text) {
  RateSetup setup{};
  for (int r = 0; r < kBoardRowCount; ++r) {
    const auto parsed = platform::text::parse_int(text);
    // One bad or out-of-range number rejects the whole text. Text after the eighth number is
    // ignored, so "0 1 2 3 4 5 6 7 9" still parses.
    if (!parsed.ok || parsed.value < 0 || parsed.value >= static_cast<long long>(kSymbolCount)) return std::nullopt;
    setup[r] = static_cast<int>(parsed.value);
    // used moves past the number just read, so the next parse starts at its separator.
    text.remove_prefix(parsed.used);
  }
  return setup;
}

std::string FormatRateSetup(const RateSetup& setup) {
  std::string out;
  for (int r = 0; r < kBoardRowCount; ++r) {
    if (r > 0) out += ' ';
    out += std::to_string(setup[r]);
  }
  return out;
}

}  // namespace tolvane::market
