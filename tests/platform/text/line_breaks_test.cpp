// Characters no line may start with.
#include <gtest/gtest.h>

#include "platform/text/line_breaks.h"

namespace {

// Each listed character, full-width or ASCII, must forbid a break before it; on failure the code
// point is printed as a number, since a char32_t does not stream as text.
TEST(LineBreaks, ClosingPunctuationNeverStartsALine) {
  for (char32_t c : {U'。', U'，', U'、', U'；', U'：', U'？', U'！', U'）', U'」', U'』', U'】', U'》',
                     U'”',  U'’',  U'…',  U'·',  U',',  U'.',  U'!',  U'?',  U')',  U']',  U'%'})
    EXPECT_TRUE(platform::text::no_break_before(c)) << static_cast<std::uint32_t>(c);
  // Opening brackets and quotes, letters, digits, a space and NUL must still allow a break before
  // them.
  for (char32_t c : {U'中', U'（', U'「', U'“', U'《', U'(', U'a', U'1', U' ', U'\0'})
    EXPECT_FALSE(platform::text::no_break_before(c)) << static_cast<std::uint32_t>(c);
}

}  // namespace
