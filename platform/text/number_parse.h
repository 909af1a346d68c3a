#pragma once
// Locale-independent number parsing with the prefix rules of C's "%d" and
// "%f": leading blanks are skipped, an optional sign, then digits; parsing
// stops at the first character that cannot continue the number. ok is false
// when no number was found; used counts the bytes consumed, blanks included.
//
// parse_double accepts the decimal form only (digits, optional fraction,
// optional exponent); an exponent marker without digits is not consumed.

#include <cstddef>
#include <string_view>

namespace platform::text {

struct ParsedInt {
  bool ok;
  long long value;
  std::size_t used;
};

struct ParsedDouble {
  bool ok;
  double value;
  std::size_t used;
};

// Out-of-range values saturate at the limits of long long.
ParsedInt parse_int(std::string_view text);
// Out-of-range values become +-HUGE_VAL or 0, as strtod gives them.
ParsedDouble parse_double(std::string_view text);

}  // namespace platform::text
