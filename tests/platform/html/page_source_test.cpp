// A page's charset: declared, else a byte-order mark, else valid UTF-8, else
// GBK; and its text in UTF-8.
#include <gtest/gtest.h>

#include "platform/html/page_source.h"
#include "platform/text/gbk.h"

namespace {

using namespace platform::html;

TEST(PageSource, CharsetTable) {
  const std::string gbk_text = platform::text::utf8_to_gbk("14:45观点：美元走强");
  ASSERT_NE(gbk_text, "14:45观点：美元走强");
  struct Case {
    std::string page;
    PageCharset charset;
  } cases[] = {
      // Declared: the declaration wins over what the bytes look like.
      {"<meta charset=\"gbk\">" + gbk_text, PageCharset::gbk},
      {"<meta http-equiv=Content-Type content='text/html; charset=gb2312'><p>" + gbk_text, PageCharset::gbk},
      {"<?xml version=\"1.0\" encoding='GB18030'?><p>abc", PageCharset::gbk},
      {"<meta charset=\"utf-8\"><p>美元", PageCharset::utf8},
      {"<meta charset=UTF8>" + gbk_text, PageCharset::utf8},
      {"<meta charset=\"gbk\"><p>美元", PageCharset::gbk},
      // A byte-order mark, then the bytes themselves.
      {"\xEF\xBB\xBF<p>美元", PageCharset::utf8},
      {"<p>美元兑日元</p>", PageCharset::utf8},
      {"<p>plain ascii</p>", PageCharset::utf8},
      {"", PageCharset::utf8},
      // The flash-news page as the client writes it: GBK, no declaration.
      {"<HTML><HEAD><link href='fastnews.css' rel='stylesheet'></HEAD><a href=''>" + gbk_text + "</a>",
       PageCharset::gbk},
      // Another declared charset counts as none.
      {"<meta charset=\"big5\">" + gbk_text, PageCharset::gbk},
      // UTF-8 cut inside a character is not valid UTF-8.
      {"<p>\xE7\xBE", PageCharset::gbk},
  };
  for (const auto& c : cases) EXPECT_EQ(page_charset(c.page), c.charset) << c.page;
}

TEST(PageSource, TextBecomesUtf8AsItsCharsetSays) {
  const std::string body = "<p>14:45观点：美元走强</p>";
  EXPECT_EQ(page_to_utf8(platform::text::utf8_to_gbk(body)), body);
  EXPECT_EQ(page_to_utf8(platform::text::utf8_to_gbk("<meta charset=gbk>" + body)),
            "<meta charset=gbk>" + body);
  EXPECT_EQ(page_to_utf8(body), body);
  EXPECT_EQ(page_to_utf8("\xEF\xBB\xBF" + body), body);  // the mark goes
}

}  // namespace
