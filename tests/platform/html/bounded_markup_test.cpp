// A page's markup cut to the pane's limits before the page library sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/html/bounded_markup.h"
#include "platform/html/page_limits.h"

namespace {

using namespace platform::html;

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Searching again from at + 1 also counts overlapping matches; the tags counted here cannot
// overlap.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Traced: open p, li, td and tr close at the next sibling; attribute values are re-quoted with
// double quotes, with " escaped as &quot;; a lone "<" stays as text; an end tag with nothing open
// and script and comments are dropped; style and title keep their raw text; unclosed elements
// close at the end; a tag cut inside an attribute is dropped.
TEST(BoundedMarkup, OrdinaryMarkupKeepsItsShape) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<p>a<p>b<div>c</div>", "<p>a</p><p>b</p><div>c</div>"},
      {"<ul><li>1<li>2</ul>", "<ul><li>1</li><li>2</li></ul>"},
      {"<table><tr><td>1<td>2<tr><td>3</table>",
       "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>"},
      {"<a href='x\"y' title=\"a&amp;b\" hidden>t</a>",
       "<a href=\"x&quot;y\" title=\"a&amp;b\" hidden>t</a>"},
      {"1 < 2 and </nothing-open> <br/>", "1 < 2 and  <br>"},
      {"<script>if (a<b) document.write('<div>')</script>x<!-- <div> -->y", "xy"},
      {"<style>a > b { color: red }</style><title>A<b></title>",
       "<style>a > b { color: red }</style><title>A<b></title>"},
      {"<svg><path d='1'/><g/></svg>", "<svg><path d=\"1\"/><g/></svg>"},
      {"<div><span>cut", "<div><span>cut</span></div>"},
      {"<p>inside a tag <a href='x", "<p>inside a tag </p>"},
  };
  for (const auto& c : cases) {
    const BoundedMarkup b = bound_markup(c.in);
    EXPECT_EQ(b.html, c.out) << c.in;
    // None of these inputs reaches a limit, so nothing is reported as cut.
    EXPECT_EQ(b.cut, "") << c.in;
  }
}

// colspan is capped at 1000 and rowspan at 65534; zero, negative or unreadable values become 1,
// and " 7x" reads as 7 once leading space is skipped and the trailing text ignored.
TEST(BoundedMarkup, SpansAreClampedAsBrowsersDo) {
  struct Case {
    const char* attributes;
    const char* out;
  } cases[] = {
      {"colspan=99999999 rowspan=999999999999", "colspan=\"1000\" rowspan=\"65534\""},
      {"colspan='3' rowspan=\"2\"", "colspan=\"3\" rowspan=\"2\""},
      {"colspan=-5 rowspan=0", "colspan=\"1\" rowspan=\"1\""},
      {"colspan=junk rowspan=' 7x'", "colspan=\"1\" rowspan=\"7\""},
  };
  for (const auto& c : cases) {
    const BoundedMarkup b = bound_markup(std::string("<table><tr><td ") + c.attributes + ">x</table>");
    EXPECT_EQ(b.html, std::string("<table><tr><td ") + c.out + ">x</td></tr></table>") << c.attributes;
  }
}

// An ideograph and the closing punctuation after it are wrapped in one inline-block span, so a
// line cannot break between them; an opening 「 stays outside, and Latin text and style content are
// left alone.
TEST(BoundedMarkup, ClosingPunctuationStaysWithTheIdeographBeforeIt) {
  const std::string box = "<span style=\"display:inline-block;text-indent:0\">";
  struct Case {
    std::string in, out;
  } cases[] = {
      {"<p>美元走强。欧元</p>", "<p>美元走" + box + "强。</span>欧元</p>"},
      {"<p>走低，」等待</p>", "<p>走" + box + "低，」</span>等待</p>"},
      {"<p>abc。def</p>", "<p>abc。def</p>"},  // latin text is one word with its punctuation
      {"<p>「引」</p>", "<p>「" + box + "引」</span></p>"},
      {"<style>a{content:'中。'}</style>", "<style>a{content:'中。'}</style>"},
  };
  for (const auto& c : cases) EXPECT_EQ(bound_markup(c.in).html, c.out) << c.in;
}

// cut names the limit that ended the page, and the output stays within 64 KB over kMaxMarkupBytes.
TEST(BoundedMarkup, LimitsCutThePageAndSayWhich) {
  struct Case {
    std::string name, in, cut;
  } cases[] = {
      {"deep", repeat("<div>", 60000) + "text", "elements nest deeper than 256"},
      {"many", repeat("<p>x</p>", kMaxElements + 10), "the page has more than 10000 elements"},
      {"cells", repeat("<table><tr><td colspan=1000>x", 1) + repeat("<tr><td>y", 400),
       "the page's tables have more than 200000 cells"},
      {"large", "<p>" + std::string(kMaxMarkupBytes + 10, 'a'), "the page is larger than 1024 KB"},
  };
  for (const auto& c : cases) {
    const BoundedMarkup b = bound_markup(c.in);
    EXPECT_EQ(b.cut, c.cut) << c.name;
    EXPECT_LE(b.html.size(), kMaxMarkupBytes + 64 * 1024) << c.name;
  }
  // Deep elements are left out; their text stays, and every element ends.
  const BoundedMarkup deep = bound_markup(repeat("<div>", 60000) + "text");
  // Only kMaxDepth of the 60000 nested divs are kept, and each of them is closed.
  EXPECT_EQ(count(deep.html, "<div>"), kMaxDepth);
  EXPECT_EQ(count(deep.html, "</div>"), kMaxDepth);
  EXPECT_NE(deep.html.find("text"), std::string::npos);
  // A table past the cell budget ends there; what follows it stays.
  const BoundedMarkup cells =
      bound_markup("<table><tr><td colspan=1000>x" + repeat("<tr><td>y", 400) + "</table>after");
  // Only 1400 cells are written, so the budget counts the 1000 columns the first row opens for
  // each row: 400 rows would make 400000, past 200000.
  EXPECT_LT(count(cells.html, "<tr>"), 400u);
  EXPECT_TRUE(cells.html.ends_with("</table>after")) << cells.html.substr(cells.html.size() - 40);
}

}  // namespace
