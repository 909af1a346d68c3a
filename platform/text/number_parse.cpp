/*
 * Parses a leading integer or decimal number the way "%d" and "%f" would, without reading the
 * process locale. Both functions scan with the same blank, sign and digit helpers. parse_int
 * builds the value itself, with saturation. parse_double only finds the extent of the number and
 * hands a copy of that span to strtod_l under a cached "C" locale.
 */
#include "platform/text/number_parse.h"

#include <locale.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace platform::text {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_blanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  return pos;
}

std::size_t skip_digits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_digit(text[pos])) ++pos;
  return pos;
}

// The "C" locale, made once, so strtod_l reads "." as the decimal point
// whatever the process locale says.
locale_t c_locale() {
  // A function-local static, created on first use and never freed.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

ParsedInt parse_int(std::string_view text) {
  std::size_t pos = skip_blanks(text, 0);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t digits_start = pos;
  const std::size_t digits_end = skip_digits(text, pos);
  // A sign with no digits, or blanks only, is not a number: ok is false and used is 0.
  if (digits_end == digits_start) return {false, 0, 0};

  // Accumulate as a negative number so LLONG_MIN is reachable; saturate.
  long long value = 0;
  bool overflow = false;
  for (std::size_t i = digits_start; i < digits_end; ++i) {
    const int digit = text[i] - '0';
    // Tests that value*10 - digit stays at or above LLONG_MIN before computing it. For
    // "9223372036854775808" the last step lands exactly on LLONG_MIN; without a minus sign the
    // branch below turns that into LLONG_MAX.
    if (value < (LLONG_MIN + digit) / 10) {
      overflow = true;
      break;
    }
    value = value * 10 - digit;
  }
  if (overflow) {
    value = negative ? LLONG_MIN : LLONG_MAX;
  } else if (!negative) {
    value = (value == LLONG_MIN) ? LLONG_MAX : -value;
  }
  // used stops after the last digit, so "12abc" gives 12 with used 2; on overflow every digit is
  // still counted as used.
  return {true, value, digits_end};
}

ParsedDouble parse_double(std::string_view text) {
  const std::size_t start = skip_blanks(text, 0);
  std::size_t pos = start;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const std::size_t int_start = pos;
  pos = skip_digits(text, pos);
  std::size_t mantissa_digits = pos - int_start;
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t frac_start = pos + 1;
    const std::size_t frac_end = skip_digits(text, frac_start);
    mantissa_digits += frac_end - frac_start;
    // "5." takes the dot and ".5" is accepted, but a lone "." has no digits and is refused below.
    if (mantissa_digits > 0) pos = frac_end;
  }
  if (mantissa_digits == 0) return {false, 0.0, 0};

  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t exp = pos + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    const std::size_t exp_end = skip_digits(text, exp);
    if (exp_end > exp) pos = exp_end;  // a bare "e" is not part of the number
  }

  // strtod_l sees only the checked span, so it cannot take forms the scan refuses: for "0x1" it
  // gets "0", and "inf" never reaches it. The copy also supplies the terminator a string_view
  // lacks.
  const std::string number(text.substr(start, pos - start));
  const double value = strtod_l(number.c_str(), nullptr, c_locale());
  return {true, value, pos};
}

}  // namespace platform::text
