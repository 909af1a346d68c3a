/*
 * Wraps the platform's prefix number parsers for element texts, turning a failed parse into
 * nothing.
 */
#include "client/market/number_text.h"

#include <algorithm>
#include <climits>

#include "platform/text/number_parse.h"

namespace tolvane::market {

std::optional<int> ReadInt(std::string_view text) {
  const auto parsed = platform::text::parse_int(text);
  if (!parsed.ok) return std::nullopt;
  // A value outside int saturates instead of wrapping: "99999999999" reads as INT_MAX.
  return static_cast<int>(std::clamp<long long>(parsed.value, INT_MIN, INT_MAX));
}

std::optional<float> ReadPrice(std::string_view text) {
  const auto parsed = platform::text::parse_double(text);
  if (!parsed.ok) return std::nullopt;
  // Narrowing to float keeps only about seven significant digits.
  return static_cast<float>(parsed.value);
}

}  // namespace tolvane::market
