/*
 * Pins parse_int and parse_double to the prefix behaviour of scanf's %d and %f. Leading whitespace
 * is skipped and the longest number prefix is read, and `used` counts the bytes consumed,
 * whitespace included. A failed parse gives ok false, value 0 and used 0. The last test checks
 * that a locale with a decimal comma does not change what is read.
 */
#include "platform/text/number_parse.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cmath>

namespace {

using platform::text::parse_double;
using platform::text::parse_int;

TEST(NumberParse, IntegerPrefixLikePercentD) {
  struct Case {
    const char* text;
    bool ok;
    long long value;
    std::size_t used;
  };
  // Worked counts: "  -12abc" consumes two spaces, the sign and two digits, so used is 5. "0x10"
  // stops after the 0 because hex is not read. Digits beyond the range clamp to LLONG_MAX or
  // LLONG_MIN but are all counted as used.
  const Case cases[] = {
      {"  -12abc", true, -12, 5},
      {"+3", true, 3, 2},
      {"abc", false, 0, 0},
      {"", false, 0, 0},
      {"0x10", true, 0, 1},
      {"-", false, 0, 0},
      {" \t\n42 ", true, 42, 5},
      {"1.9", true, 1, 1},
      {"99999999999999999999", true, LLONG_MAX, 20},
      {"-99999999999999999999", true, LLONG_MIN, 21},
      {"-9223372036854775808", true, LLONG_MIN, 20},
  };
  for (const auto& c : cases) {
    const auto r = parse_int(c.text);
    EXPECT_EQ(r.ok, c.ok) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.used, c.used) << c.text;
  }
}

TEST(NumberParse, DoublePrefixLikePercentF) {
  struct Case {
    const char* text;
    bool ok;
    double value;
    std::size_t used;
  };
  // "1.5e" reads 1.5 and leaves the dangling e, so used is 3. "-.e5" has no digit, so nothing is
  // read. "1,5" stops at the comma.
  const Case cases[] = {
      {"1.5e", true, 1.5, 3},
      {".5", true, 0.5, 2},
      {"  -1.2345x", true, -1.2345, 9},
      {"+3", true, 3.0, 2},
      {"2e3", true, 2000.0, 3},
      {"2E-1z", true, 0.2, 4},
      {"5.", true, 5.0, 2},
      {".", false, 0.0, 0},
      {"-.e5", false, 0.0, 0},
      {"abc", false, 0.0, 0},
      {"", false, 0.0, 0},
      {"1,5", true, 1.0, 1},
  };
  for (const auto& c : cases) {
    const auto r = parse_double(c.text);
    EXPECT_EQ(r.ok, c.ok) << c.text;
    EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.used, c.used) << c.text;
  }
  // An exponent beyond the range of double is expected to give infinity as the value.
  EXPECT_TRUE(std::isinf(parse_double("1e999").value));
}

TEST(NumberParse, IgnoresTheProcessLocale) {
  // A locale with a decimal comma, if the host has one; the parser must read
  // "." either way.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale may return null, hence the fallback to "C". The name is copied because the returned
  // pointer can be overwritten by the next setlocale call.
  const std::string saved = previous ? previous : "C";
  // Keeps the first of these locales the host provides; if there is none, the test still runs
  // under the old locale.
  for (const char* name : {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name)) break;
  }
  const auto r = parse_double("1.25");
  const auto c = parse_double("1,25");
  // Restored right after the two parses, so later tests run under the saved locale whatever the
  // checks find.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_DOUBLE_EQ(r.value, 1.25);
  EXPECT_EQ(r.used, 4u);
  EXPECT_DOUBLE_EQ(c.value, 1.0);
}

}  // namespace
