/*
 * Tests FormatValidityDate. It reads an all-digit seconds count as a Unix time and gives that date
 * in Beijing time (UTC+8) as "YYYY年MM月DD日". Any other text, or a count past the last four-digit
 * year, comes back unchanged.
 */
#include "client/session/validity_date.h"

#include <gtest/gtest.h>

namespace tolvane::session {
namespace {

TEST(FormatValidityDate, GivesTheBeijingDate) {
  const struct {
    const char* seconds;
    const char* date;
  } cases[] = {
      {"1356969599", "2012年12月31日"},  // 2012-12-31 15:59:59 UTC
      {"1356969600", "2013年01月01日"},  // 16:00 UTC is midnight in Beijing
      {"0", "1970年01月01日"},
      {"0000951782400", "2000年02月29日"},
      {"4102444800", "2100年01月01日"},       // past 2038: 64-bit seconds
      {"253402271999", "9999年12月31日"},     // the last four-digit year
  };
  for (const auto& c : cases) EXPECT_EQ(FormatValidityDate(c.seconds), c.date) << c.seconds;
}

TEST(FormatValidityDate, LeavesTextsThatAreNotAllDigitsUnchanged) {
  // "253402272000" is one second after the last case, which lands in year 10000 in Beijing, so it
  // is left as it is.
  for (const char* text : {"", "2013年01月01日", "-1", "+5", " 5", "5 ", "12abc", "没有指定", "253402272000",
                           "99999999999999999999", "1.5"}) {
    EXPECT_EQ(FormatValidityDate(text), text) << '"' << text << '"';
  }
}

TEST(FormatValidityDate, IsIdempotent) {
  const std::string once = FormatValidityDate("1700000000");
  EXPECT_EQ(once, "2023年11月15日");
  // The formatted date is not all digits, so formatting it again changes nothing.
  EXPECT_EQ(FormatValidityDate(once), once);
}

}  // namespace
}  // namespace tolvane::session
