/*
 * Tests trim, which cuts the default ASCII blanks, including \v and \f, or a given set, from both
 * ends only, and to_lower_ascii, which changes only A to Z.
 */
#include "platform/text/ascii.h"

#include <gtest/gtest.h>

namespace {

using platform::text::to_lower_ascii;
using platform::text::trim;

TEST(Ascii, TrimCutsTheGivenBlanksAtBothEndsOnly) {
  EXPECT_EQ(trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(trim(" \t\r\n"), "");
  EXPECT_EQ(trim(""), "");
  // With only space and tab given, the trailing \r is kept.
  EXPECT_EQ(trim(" key=1\r", " \t"), "key=1\r") << "only the blanks named";
  EXPECT_EQ(trim("\v汇友\f"), "汇友");
}

TEST(Ascii, LowerCaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(to_lower_ascii("GB2312 Utf-8 ÄÖ 汇"), "gb2312 utf-8 ÄÖ 汇");
  EXPECT_EQ(to_lower_ascii('Z'), 'z');
  EXPECT_EQ(to_lower_ascii('\xC4'), '\xC4');
}

}  // namespace
