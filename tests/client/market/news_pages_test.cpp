/*
 * Checks the GBK page bytes that HeadNewsPageBytes and FastNewsPageBytes build from news items.
 * Whole pages are compared with stored fixture files. Item texts are HTML-escaped, and only web
 * links reach an href. HtmlTextAsGbk turns UTF-8 into escaped GBK. Pages are converted back to
 * UTF-8 before searching, so the expectations can be written as UTF-8 literals.
 */
#include "client/market/news_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/gbk.h"
#include "tests/client/market/market_test_files.h"

namespace tolvane::market {
namespace {

using test::Fixture;
using test::ReadFile;
namespace tx = platform::text;

// Every head slot is filled. Slots before kFirstFxItem get a title, a link and a description,
// later slots leave the description empty, and the last two fields stay empty throughout.
HeadItems SampleHead() {
  HeadItems head{};
  for (std::size_t k = 0; k < kHeadItemCount; ++k) {
    const std::string n = std::to_string(k);
    if (k < kFirstFxItem) {
      head[k] = {"分析" + n, "http://example.invalid/a/" + n, "摘要" + n, "", ""};
    } else {
      head[k] = {"新闻" + n, "http://example.invalid/n/" + n, "", "", ""};
    }
  }
  return head;
}

// The match is byte for byte, so any change to the page template or to SampleHead needs the
// fixture file changed with it.
TEST(NewsPages, HeadPageIsTheTemplateByteForByte) {
  EXPECT_EQ(HeadNewsPageBytes(SampleHead()), ReadFile(Fixture("headnews_expected.html")));
}

TEST(NewsPages, FastPageIsTheTemplateByteForByte) {
  ViewItems views{};
  for (std::size_t k = 0; k < kViewItemCount; ++k) {
    const std::string n = std::to_string(k);
    // The fifth field is the time printed before each title, as the two-item test shows with
    // "15:20观点一". Here it runs from "15:20" to "15:2" plus the last index.
    views[k] = {"观点" + n, "http://example.invalid/v/" + n, "unused", "", "15:2" + n};
  }
  EXPECT_EQ(FastNewsPageBytes(views), ReadFile(Fixture("fastnews_expected.html")));
}

TEST(NewsPages, ItemTextsAreEscapedAndOnlyWebLinksEnterHrefs) {
  struct Case {
    const char* name;
    NewsItem item;  // put into head slot 0
    std::string expected;
    std::string absent;
  };
  // Each case names a substring that must appear and one that must not. A quote inside a link
  // becomes &#39;. Markup in a title or description is escaped. A javascript: or file: link leaves
  // the href empty but keeps its text. A character with no GBK form becomes a numeric reference
  // instead of "?".
  for (const Case& c : std::vector<Case>{
           {"quote in a link",
            {"t", "http://x.invalid/a'b", "d", "", ""},
            "href='http://x.invalid/a&#39;b'",
            "a'b"},
           {"markup in title and description",
            {"A \"&\" <b>", "http://x.invalid/", "<script>x</script>", "", ""},
            "<strong>A &quot;&amp;&quot; &lt;b&gt;</strong></div><div class=headdesc><a "
            "href='http://x.invalid/' "
            "target=_blank>&lt;script&gt;x&lt;/script&gt;...",
            "<script>x"},
           {"javascript link",
            {"t", "javascript:alert(1)", "kept text", "", ""},
            "<a href='' target=_blank>kept text...",
            "javascript:alert"},
           {"file link", {"t", "file:///etc/passwd", "d", "", ""}, "<a href='' target=_blank>d", "passwd"},
           {"no GBK form", {"t😀x", "http://x.invalid/", "d", "", ""}, "t&#128512;x", "?"},
       }) {
    SCOPED_TRACE(c.name);
    HeadItems head = SampleHead();
    head[0] = c.item;
    // The page is GBK, so it is converted to UTF-8 before the UTF-8 literals of the cases can be
    // found in it.
    const std::string page = tx::gbk_to_utf8(HeadNewsPageBytes(head));
    EXPECT_NE(page.find(c.expected), std::string::npos) << page.substr(0, 1200);
    EXPECT_EQ(page.find(c.absent), std::string::npos);
  }
}

TEST(NewsPages, ViewsFeedOfTwoItemsLeavesTwoEmptyLinks) {
  ViewItems views{};
  views[0] = {"观点一", "http://example.invalid/v/1", "", "", "15:20"};
  views[1] = {"观点二", "https://example.invalid/v/2", "", "", "15:15"};
  const std::string page = tx::gbk_to_utf8(FastNewsPageBytes(views));
  // A feed of two items still writes four list entries. The two unfilled ones have an empty href
  // and no text, the list closes right after them, and then the marquee script starts.
  EXPECT_NE(page.find("<li><a href='http://example.invalid/v/1' target=_blank>15:20观点一</a></li>"
                      "<li><a href='https://example.invalid/v/2' target=_blank>15:15观点二</a></li>"
                      "<li><a href='' target=_blank></a></li><li><a href='' target=_blank></a></li></ul>"
                      "</div></div><SCRIPT language=javascript>new Marquee("),
            std::string::npos)
      << page;
}

TEST(NewsPages, HtmlTextAsGbk) {
  EXPECT_EQ(HtmlTextAsGbk("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
  EXPECT_EQ(HtmlTextAsGbk("外汇·—"), tx::utf8_to_gbk("外汇·—"));
  EXPECT_EQ(tx::utf8_to_gbk("·—").size(), 4u);  // both have GBK forms
  // An invalid byte in the middle turns into "?", but a multi-byte character cut off at the end is
  // dropped entirely.
  EXPECT_EQ(HtmlTextAsGbk("\xE4\xB8"), "");     // a cut character at the end is dropped
  EXPECT_EQ(HtmlTextAsGbk("a\xFFz"), "a?z");
}

}  // namespace
}  // namespace tolvane::market
