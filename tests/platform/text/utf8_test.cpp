/*
 * Exercises the UTF-8 helpers. to_utf8 and from_utf8 convert between code points and bytes, and
 * append_utf8 writes a single code point. last_character_start and pop_utf8 find and drop the
 * final character, and cut_characters shortens text to a count of characters rather than bytes.
 * Invalid input is expected to decode as U+FFFD, with one replacement for each bad byte.
 */
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::text::append_utf8;
using platform::text::cut_characters;
using platform::text::from_utf8;
using platform::text::last_character_start;
using platform::text::pop_utf8;
using platform::text::to_utf8;

// Builds long inputs for the cutting cases.
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(Utf8, EncodesAndDecodesEveryLength) {
  // One code point of each encoded length, from one to four bytes.
  const std::u32string points = U"a\u00e9\u6b27\U0001F600";
  const std::string bytes = "a\xC3\xA9\xE6\xAC\xA7\xF0\x9F\x98\x80";
  EXPECT_EQ(to_utf8(points), bytes);
  EXPECT_EQ(from_utf8(bytes), points);

  std::string out;
  append_utf8(out, 0xD800);
  append_utf8(out, 0x110000);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD") << "surrogates and values above U+10FFFF are written as U+FFFD";
}

// One replacement per byte means a three-byte surrogate gives three U+FFFD, not one. Decoding
// resumes at the next byte, so the ASCII byte in "\xE6a" survives.
TEST(Utf8, EachInvalidByteDecodesAsOneReplacement) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"a\x80"
       "b",
       U"a\uFFFDb"},                                      // stray continuation byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"x\xE6\xAC", U"x\uFFFD\uFFFD"},                    // cut short at the end
      {"\xE6"
       "a",
       U"\uFFFDa"},  // cut short by an ASCII byte
  };
  for (const Case& c : cases) EXPECT_EQ(from_utf8(c.bytes), c.expected) << c.bytes;
}

TEST(Utf8, LastCharacterAndPop) {
  EXPECT_EQ(last_character_start(""), 0u);
  // The result is the byte offset of the final character: 6 for seven ASCII bytes, and 3 when a
  // three-byte character follows three ASCII bytes.
  EXPECT_EQ(last_character_start("1.23456"), 6u);
  EXPECT_EQ(last_character_start("1.2欧"), 3u);
  EXPECT_EQ(last_character_start("\x80\x80"), 0u) << "only continuation bytes";

  std::string text = "a欧😀";
  pop_utf8(text);
  EXPECT_EQ(text, "a欧");
  pop_utf8(text);
  EXPECT_EQ(text, "a");
  pop_utf8(text);
  // Popping text that is already empty must leave it empty.
  pop_utf8(text);
  EXPECT_EQ(text, "");
}

TEST(Utf8, CutsOnCharacterBoundaries) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  } cases[] = {
      {"abc", 5, "abc"},  {"abcdef", 3, "abc"}, {"欧元兑美元", 3, "欧元兑"},
      {"a欧b", 2, "a欧"}, {"😀😀😀", 2, "😀😀"},  // four-byte characters stay whole
      {"", 3, ""},        {"abc", 0, ""},       {repeat("价", 250), 201, repeat("价", 201)},
  };
  // max counts characters, so cutting "欧元兑美元" to 3 keeps nine bytes, and 250 three-byte characters
  // cut to 201 keep 603 bytes.
  for (const Case& c : cases) EXPECT_EQ(cut_characters(c.text, c.max), c.expected) << c.text;
}

}  // namespace
