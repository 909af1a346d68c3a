// Pages read as UTF-8, GBK-declared pages converted.
#include <gtest/gtest.h>

#include "platform/html/page_source.h"
#include "platform/text/gbk.h"

namespace {

using namespace platform::html;

TEST(PageSource, GbkDeclarationsAreRecognised) {
  struct Case {
    const char* head;
    bool gbk;
  } cases[] = {
      {"<meta charset=\"gbk\">", true},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\">", true},
      {"<?xml version=\"1.0\" encoding='gb18030'?>", true},
      {"<meta charset=\"utf-8\">", false},
      {"<p>no declaration</p>", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(declares_gbk(c.head), c.gbk) << c.head;
}

TEST(PageSource, GbkPageBecomesUtf8AndUtf8PageStays) {
  std::string body = "<meta charset=gbk><p>美元兑日元</p>";
  std::string gbk = platform::text::utf8_to_gbk(body);
  ASSERT_NE(gbk, body);
  EXPECT_EQ(page_to_utf8(gbk), body);
  std::string utf8 = "<meta charset=utf-8><p>欧元</p>";
  EXPECT_EQ(page_to_utf8(utf8), utf8);
}

}  // namespace
