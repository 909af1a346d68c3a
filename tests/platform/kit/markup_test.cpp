/*
 * Checks parse_markup, which turns the kit's tag markup into plain text plus style runs, image
 * records and gaps. The first test pairs markup strings with the plain text they must leave. The
 * later tests read styles by offset into plain through style_at, and read the images and gaps
 * lists. An optional skin folder argument decides where image files resolve, and names that escape
 * it come back with an empty path.
 */
#include "platform/kit/markup.h"

#include <gtest/gtest.h>

namespace platform::kit {
namespace {

// One table row: the markup as written and the plain text parse_markup must leave of it.
struct PlainCase {
  const char* markup;
  const char* plain;
};

TEST(Markup, PlainTextOfEveryForm) {
  // Known tags vanish, and <n> or a paragraph boundary becomes a newline, so "<p 3>一<n>二</p>三"
  // gives three lines. Unknown or malformed openers stay as text. Stray closers such as </b> and
  // </c> are dropped even with no matching opener.
  const PlainCase cases[] = {
      {"<b>粗</b>体", "粗体"},
      {"<c #FF0000>红</c>", "红"},
      {"<c #0x4e4e4e>灰</c>", "灰"},
      {"a<n>b", "a\nb"},
      {"<p 3>一<n>二</p>三", "一\n二\n三"},
      {"x<p>y</p>", "x\ny"},
      {"<i 12.gif><c #ff0000><b>今天</b></c>", "今天"},
      {"<i currecy.png 14 3>美国", "美国"},
      {"a<x 24>b", "ab"},
      {"<f 0>5</f>分钟", "5分钟"},
      {"<a>删除</a>", "删除"},
      {"北京时间：{c #F27D30}12:00{/c}", "北京时间：12:00"},
      // Unknown, malformed and cut tags stay as written.
      {"<u>x</u>", "<u>x</u>"},
      {"<c red>x</c>", "<c red>x"},
      {"<c #12>x", "<c #12>x"},
      {"<x>y", "<x>y"},
      {"<i a.png 14 14>", "<i a.png 14 14>"},
      {"<i a.png 0 0>", "<i a.png 0 0>"},
      {"<f -1>z", "<f -1>z"},
      {"<b", "<b"},
      {"abc<c #FF00", "abc<c #FF00"},
      {"<", "<"},
      {"{c #F27D30", "{c #F27D30"},
      {"<<b>x", "<x"},
      {"</b>x</c>", "x"},
      {"{x}", "{x}"},
      {"", ""},
  };
  // Streaming the markup into the failure message names the row that failed.
  for (const auto& c : cases) EXPECT_EQ(parse_markup(c.markup).plain, c.plain) << c.markup;
}

TEST(Markup, StylesNestAndClose) {
  // Offsets into plain are n 0, b 1, r 2, f 3 and l 4, so each style_at check below lands on one
  // nesting level.
  MarkupText t = parse_markup("n<b>b<c #ff0000>r<f 2>f</f></c></b><a>l</a>");
  ASSERT_EQ(t.plain, "nbrfl");
  // Text before any tag carries the default style.
  EXPECT_EQ(t.style_at(0), MarkupStyle{});
  EXPECT_TRUE(t.style_at(1).bold);
  // color is tested as a boolean, so an unset colour reads false.
  EXPECT_FALSE(t.style_at(1).color);
  EXPECT_EQ(t.style_at(2).color, 0xFFFF0000u);
  EXPECT_TRUE(t.style_at(2).bold);
  EXPECT_EQ(t.style_at(3).font, 2);
  EXPECT_EQ(t.style_at(3).color, 0xFFFF0000u);
  EXPECT_TRUE(t.style_at(4).link);
  // The </b> closes before <a> opens, so the link text is not bold.
  EXPECT_FALSE(t.style_at(4).bold);
  // Adjacent text of one style is one run.
  MarkupText same = parse_markup("ab<b></b>cd");
  // The empty <b></b> adds no break, and the single run ends at 4, the length of "abcd".
  ASSERT_EQ(same.runs.size(), 1u);
  EXPECT_EQ(same.runs[0].end, 4u);
}

TEST(Markup, BraceColourAndHexPrefixColour) {
  MarkupText clock = parse_markup("北京时间：{c #F27D30}2024年{/c}");
  // The Chinese prefix spans several bytes per character, so the offset is looked up in plain
  // rather than counted.
  std::size_t at = clock.plain.find("2024");
  // The six hex digits gain an opaque alpha byte, so F27D30 becomes 0xFFF27D30.
  EXPECT_EQ(clock.style_at(at).color, 0xFFF27D30u);
  EXPECT_FALSE(clock.style_at(0).color);
  MarkupText row = parse_markup("<c #0x51a3de>前值：</c>");
  // A 0x after the hash is skipped, so #0x51a3de gives the same value as #51a3de.
  EXPECT_EQ(row.style_at(0).color, 0xFF51A3DEu);
}

TEST(Markup, ParagraphSpacingImagesAndGaps) {
  MarkupText t = parse_markup("<p 6><i 58.png> <c #6d6f6f>内容</c></p><x 25>尾");
  // The image at offset 0 sits inside <p 6>, so the first character has spacing 6. Text after </p>
  // reads -1.
  EXPECT_EQ(t.style_at(0).paragraph_spacing, 6);
  ASSERT_EQ(t.images.size(), 1u);
  EXPECT_EQ(t.images[0].file, "58.png");
  // Nothing precedes the image in plain, so its position is 0. <x 25> becomes a gap of width 25
  // and adds no text.
  EXPECT_EQ(t.images[0].position, 0u);
  ASSERT_EQ(t.gaps.size(), 1u);
  EXPECT_EQ(t.gaps[0].width, 25);
  EXPECT_EQ(t.style_at(t.plain.find("尾")).paragraph_spacing, -1);

  // The two numbers after the file become frames 14 and frame 13. The first table shows that "14
  // 14" and "0 0" are left as text instead.
  MarkupText flag = parse_markup("<i currecy.png 14 13>");
  ASSERT_EQ(flag.images.size(), 1u);
  EXPECT_EQ(flag.images[0].frames, 14);
  EXPECT_EQ(flag.images[0].frame, 13);
}

TEST(Markup, ImagesResolveOnlyInsideTheSkinFolder) {
  const std::filesystem::path folder = "/app/skin/blue";
  // Only a plain relative name resolves under the folder. A parent step, an absolute path, a drive
  // letter or a relative path whose .. climbs out each leave path empty, though every image is
  // still recorded.
  MarkupText t = parse_markup("<i actual.png><i ../secret.png><i /etc/passwd><i sub/../../x.png><i C:\\x.png>"
                              "<i sub\\a.png>",
                              folder);
  ASSERT_EQ(t.images.size(), 6u);
  EXPECT_EQ(t.images[0].path, folder / "actual.png");
  EXPECT_TRUE(t.images[1].path.empty());
  EXPECT_TRUE(t.images[2].path.empty());
  EXPECT_TRUE(t.images[3].path.empty());
  EXPECT_TRUE(t.images[4].path.empty());
  // A backslash inside a relative name resolves as a forward slash.
  EXPECT_EQ(t.images[5].path, folder / "sub/a.png");
}

}  // namespace
}  // namespace platform::kit
