#include "platform/text/gbk.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf8.h"

namespace {

using platform::text::cut_gbk;
using platform::text::cut_gbk_bytes;
using platform::text::gbk_length;
using platform::text::gbk_to_utf8;
using platform::text::utf8_to_gbk;
using platform::text::utf8_to_gbk_with_references;

// "中" is D6 D0 in GBK; "镕" is E9 46 (a trail byte in the ASCII range, and a
// character GB2312 lacks); an emoji has no GBK form.
const std::string kZhong = "\xD6\xD0";
const std::string kRong = "\xE9\x46";

TEST(Gbk, ConvertsBothWaysAndRoundTrips) {
  const std::string utf8 = "EURUSD 欧元/美元 镕 1.2345";
  const std::string gbk = utf8_to_gbk(utf8);
  EXPECT_EQ(gbk.substr(0, 7), "EURUSD ");
  EXPECT_EQ(gbk_to_utf8(gbk), utf8);
  EXPECT_EQ(utf8_to_gbk("中镕"), kZhong + kRong);
  EXPECT_EQ(gbk_to_utf8(kZhong + kRong), "中镕");
  EXPECT_EQ(gbk_length(utf8), gbk.size());
}

// The measure without conversion agrees with the conversion for every code
// point of the basic plane and a few beyond it, alone and among others.
TEST(Gbk, LengthAgreesWithTheConversionForEveryCharacter) {
  std::string all;
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string ch;
    platform::text::append_utf8(ch, cp);
    ASSERT_EQ(gbk_length(ch), utf8_to_gbk(ch).size()) << std::hex << static_cast<unsigned>(cp);
    all += ch;
  }
  for (char32_t cp : {0x10000u, 0x1F600u, 0x20000u, 0x10FFFFu}) platform::text::append_utf8(all, cp);
  EXPECT_EQ(gbk_length(all), utf8_to_gbk(all).size());
}

TEST(Gbk, ToleratesWhatCannotBeConverted) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string gbk;
  };
  const Case cases[] = {
      {"outside GBK becomes ?", "a😀b", "a?b"},
      {"invalid byte becomes ?", "a\xFF" "b", "a?b"},
      {"truncated in the middle: each stray byte becomes ?", "a\xE4\xB8" "b", "a??b"},
      {"incomplete trailing sequence dropped", "中\xE4\xB8", kZhong},
      {"surrogate is invalid", "\xED\xA0\x80" "x", "???x"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_to_gbk(c.utf8), c.gbk) << c.name;
    EXPECT_EQ(gbk_length(c.utf8), c.gbk.size()) << c.name;
  }

  EXPECT_EQ(gbk_to_utf8(kZhong + "\xD6"), "中") << "lone lead byte at the end dropped";
  EXPECT_EQ(gbk_to_utf8("a\xFF" "b"), "a?b") << "byte that is no GBK character";
  EXPECT_EQ(gbk_to_utf8("\xD6\x20" "x"), "? x") << "lead byte with invalid trail keeps the next byte";
  // Bytes that grow to three (0x80 is the euro sign), then a bad byte: at
  // some length it comes when the output is full.
  std::string euros;
  for (int n = 0; n < 200; ++n, euros += "€")
    ASSERT_EQ(gbk_to_utf8("\x01" + std::string(n, '\x80') + "\xFF"), "\x01" + euros + "?") << n;
}

TEST(Gbk, APageGivesCharactersWithoutAGbkFormAsReferences) {
  struct Case {
    const char* utf8;
    std::string gbk;
  };
  const Case cases[] = {
      {"汇率 한1", utf8_to_gbk("汇率 ") + "&#54620;1"},
      {"😀?", "&#128512;?"},  // beyond the BMP; a plain "?" stays
      {"a\xff b", "a? b"},   // a byte of no sequence
      {"x\xe6\xb1", "x"},    // an incomplete character at the end
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_to_gbk_with_references(c.utf8), c.gbk) << c.utf8;
}

TEST(Gbk, CutNeverSplitsACharacter) {
  struct Case {
    const char* name;
    std::string utf8;
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {"ascii shorter", "abc", 5, "abc"},
      {"ascii exact", "abcde", 5, "abcde"},
      {"ascii cut", "abcdef", 5, "abcde"},
      {"two-byte exact boundary", "中文字", 4, "中文"},
      {"two-byte odd limit", "中文字", 5, "中文"},
      {"two-byte below one char", "中", 1, ""},
      {"mixed cut before wide char", "ab中", 3, "ab"},
      {"mixed exact", "ab中", 4, "ab中"},
      {"mixed after wide char", "中a镕b", 3, "中a"},
      {"question mark counts one byte", "😀中", 1, "😀"},
      {"zero", "中", 0, ""},
      {"incomplete trailing dropped", "a\xE4\xB8", 9, "a"},
  };
  for (const auto& c : cases) {
    const std::string cut = cut_gbk(c.utf8, c.max);
    EXPECT_EQ(cut, c.expected) << c.name;
    EXPECT_LE(gbk_length(cut), c.max) << c.name;
  }
}

TEST(Gbk, CutOnRawBytesNeverEndsOnALeadByte) {
  struct Case {
    const char* name;
    std::string gbk;
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {"ascii", "abcdef", 4, "abcd"},
      {"two-byte exact", kZhong + kZhong, 4, kZhong + kZhong},
      {"two-byte odd limit", kZhong + kZhong, 3, kZhong},
      {"trail in ascii range is not split", kRong + "A", 1, ""},
      {"trail in ascii range kept with its lead", "a" + kRong + "A", 3, "a" + kRong},
      {"lone lead at the end dropped", "ab\xD6", 9, "ab"},
      {"single-byte euro", "\x80" + kZhong, 2, "\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cut_gbk_bytes(c.gbk, c.max), c.expected) << c.name;
  }
}

}  // namespace
