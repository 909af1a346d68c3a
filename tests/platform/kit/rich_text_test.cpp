/*
 * Tests the rich text document model and the edit control built on it. RichText stores lines
 * separated by carriage returns and counts length in characters. It carries character formats,
 * paragraph indents, a clamped selection, an optional character limit and opt-in URL detection.
 * RichEdit adds link clicks, which go to a handler or else become a paint-manager notification
 * when the event mask allows them, along with typing, clipboard copy and paste, and scrolling.
 */
#include "platform/kit/rich_text.h"

#include <gtest/gtest.h>

#include "platform/desktop/clipboard.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message.h"
#include "platform/kit/paint_manager.h"
#include "platform/kit/rich_edit.h"

namespace platform::kit {
namespace {

TEST(RichText, LinesAreSeparatedByCarriageReturns) {
  RichText doc;
  // The input mixes "\n", "\r\n" and a lone "\r".
  doc.set_text("一\n二\r\n三\r四");
  EXPECT_EQ(doc.text(), "一\r二\r三\r四");
  // Length counts characters, not UTF-8 bytes: four CJK characters plus three carriage returns
  // give 7.
  EXPECT_EQ(doc.length(), 7u);
  EXPECT_EQ(doc.line_count(), 4u);
}

TEST(RichText, NoticeFormattingBySelection) {
  // Title replaced, formatted, then the body appended and formatted apart.
  RichText doc;
  doc.set_text("标题");
  // npos as the end clamps to the text length, so this selects both title characters.
  doc.set_selection(0, std::string::npos);
  doc.apply_format_to_selection({.bold = true, .height = 200, .color = rgb(30, 70, 200)});
  // Putting the selection at npos, npos collapses it at the end, so the replacement below appends.
  doc.set_selection(std::string::npos, std::string::npos);
  TextRange body = doc.replace_selection("正文");
  // The title is two characters long, so the two appended characters take positions 2 to 4.
  EXPECT_EQ(body, (TextRange{2, 4}));
  doc.apply_format(TextRange{2, doc.length()}, {.bold = true, .height = 196, .color = rgb(255, 0, 70)});
  EXPECT_EQ(doc.text(), "标题正文");
  // Positions 0 and 1 keep the title format after the body is appended and formatted on its own.
  EXPECT_EQ(doc.format_at(0).height, 200);
  EXPECT_EQ(doc.format_at(1).color, rgb(30, 70, 200));
  EXPECT_EQ(doc.format_at(2).height, 196);
  EXPECT_EQ(doc.format_at(3).color, rgb(255, 0, 70));
}

TEST(RichText, AppendKeepsFormatsAndParagraphIndents) {
  RichText doc;
  doc.append("张三", {.color = rgb(30, 70, 200)});
  // This call passes an explicit indent of 0 for the paragraph of its text.
  doc.append(" 说：12:00\n", {}, 0);
  TextRange body = doc.append("你好\n", {.bold = true, .height = 225, .face = "黑体"});
  // The indent is set on the range append returned, so only the "你好" paragraph gets 200.
  doc.set_paragraph_indent(body, 200);
  EXPECT_EQ(doc.text(), "张三 说：12:00\r你好\r");
  EXPECT_EQ(doc.format_at(0).color, rgb(30, 70, 200));
  EXPECT_EQ(doc.format_at(2).color, rgb(30, 70, 200));  // appended text keeps the colour unless changed
  EXPECT_EQ(doc.format_at(body.start).face, "黑体");
  EXPECT_TRUE(doc.format_at(body.start).bold);
  EXPECT_EQ(doc.paragraph_indent_at(0), 0);
  EXPECT_EQ(doc.paragraph_indent_at(body.start), 200);
  // Appending never moves the selection, which stays collapsed at the start.
  EXPECT_EQ(doc.selection(), (TextRange{0, 0}));
}

TEST(RichText, SelectionClampsAndSelectedText) {
  RichText doc;
  doc.set_text("abcdef");
  doc.set_selection(2, 4);
  EXPECT_EQ(doc.selected_text(), "cd");
  // A reversed anchor and caret select the same text.
  doc.set_selection(4, 2);
  EXPECT_EQ(doc.selected_text(), "cd");
  doc.set_selection(1, 100);
  EXPECT_EQ(doc.selected_text(), "bcdef");
  doc.set_selection(100, 200);
  // Both ends clamp to the length, 6, and leave an empty selection at the end.
  EXPECT_EQ(doc.selection(), (TextRange{6, 6}));
}

TEST(RichText, UrlDetectionGivesLinkRanges) {
  RichText doc;
  // Each candidate link ends at a different kind of boundary: a trailing full stop, a full-width
  // comma, a non-ASCII path character and the end of the text.
  doc.set_text("看 http://a.example/x?y=1. 和 www.b.cn，或https://c.org/路径 mailto:x@y.z");
  EXPECT_TRUE(doc.links().empty()) << "detection is off by default";
  doc.set_auto_url_detect(true);
  auto links = doc.links();
  ASSERT_EQ(links.size(), 4u);
  // The full stop after "y=1" is not part of the link.
  EXPECT_EQ(doc.text(links[0]), "http://a.example/x?y=1");
  EXPECT_EQ(doc.text(links[1]), "www.b.cn");
  EXPECT_EQ(doc.text(links[2]), "https://c.org/");
  EXPECT_EQ(doc.text(links[3]), "mailto:x@y.z");
  EXPECT_EQ(doc.link_at(links[1].start + 2), links[1]);
  EXPECT_FALSE(doc.link_at(0));
  // Neither a scheme glued to a preceding letter nor a bare scheme with nothing after it counts as
  // a link.
  doc.set_text("xhttp://no http:// ");
  EXPECT_TRUE(doc.links().empty());
}

TEST(RichText, LimitHoldsForInsertionsThatRespectIt) {
  RichText doc;
  doc.set_limit(5);
  // The limit binds only insertions that ask for it, so set_text stores all seven characters.
  doc.set_text("abcdefg");  // code may set longer text
  EXPECT_EQ(doc.length(), 7u);
  doc.set_text("abc");
  doc.set_selection(3, 3);
  // The last argument makes the insertion respect the limit: "abc" already takes 3 of the 5
  // characters, so only two of the four fit, at 3 to 5.
  TextRange r = doc.replace_selection("一二三四", nullptr, true);
  EXPECT_EQ(r, (TextRange{3, 5}));
  EXPECT_EQ(doc.text(), "abc一二");
}

TEST(RichEdit, LinkClickReachesTheHostOnlyWithTheLinkEvent) {
  RichEdit edit;
  edit.set_auto_url_detect(true);
  edit.set_text("详情 https://example.org/a 见");
  std::vector<LinkEvent> seen;
  edit.set_link_handler([&](RichEdit&, const LinkEvent& e) { seen.push_back(e); });
  auto links = edit.links();
  ASSERT_EQ(links.size(), 1u);
  // With kEventLink missing from the mask, the click is refused and the handler is not called,
  // which is why only one event is seen in the end.
  EXPECT_FALSE(edit.click_link(links[0].start, platform::desktop::WM_LBUTTONDOWN)) << "event mask lacks links";
  edit.set_event_mask(edit.event_mask() | kEventLink | kEventMouse);
  // A position three characters inside the link still hits it.
  EXPECT_TRUE(edit.click_link(links[0].start + 3, platform::desktop::WM_LBUTTONDOWN));
  EXPECT_FALSE(edit.click_link(0, platform::desktop::WM_LBUTTONDOWN)) << "not on a link";
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "https://example.org/a");
  EXPECT_EQ(seen[0].mouse_message, platform::desktop::WM_LBUTTONDOWN);
  EXPECT_EQ(seen[0].range, links[0]);
}

// No link handler is set here, so the click goes to the paint manager's notifiers instead.
TEST(RichEdit, LinkWithoutHandlerBecomesANotification) {
  PaintManager pm;
  auto root = std::make_unique<RichEdit>();
  RichEdit* edit = root.get();
  pm.attach(std::move(root));
  struct Rec : NotifyHandler {
    std::vector<Notification> got;
    void notify(Notification& n) override { got.push_back(n); }
  } rec;
  pm.add_notifier(&rec);
  edit->set_auto_url_detect(true);
  edit->set_event_mask(kEventLink);
  edit->set_text("www.example.cn");
  EXPECT_TRUE(edit->click_link(1, platform::desktop::WM_LBUTTONDOWN));
  ASSERT_EQ(rec.got.size(), 1u);
  EXPECT_EQ(rec.got[0].type, "link");
  EXPECT_EQ(rec.got[0].wparam, 0u);
  EXPECT_EQ(rec.got[0].lparam, 14);
}

TEST(RichEdit, TypingCopyAndPasteThroughTheClipboard) {
  // Journal echo is switched off before any typing or clipboard work.
  platform::desktop::set_journal_echo(false);
  RichEdit edit;
  edit.set_attribute("multiline", "true");
  edit.set_attribute("wantreturn", "true");
  for (char32_t c : std::u32string(U"第一")) edit.type_char(c);
  // With multiline and wantreturn set, a typed carriage return enters the text as a line break.
  edit.type_char('\r');
  edit.type_char('b');
  EXPECT_EQ(edit.text(), "第一\rb");
  edit.set_selection(0, 2);
  EXPECT_TRUE(edit.copy());
  EXPECT_EQ(platform::desktop::clipboard_text(), "第一");
  platform::desktop::set_clipboard_text("粘\r\n贴");
  edit.set_selection(edit.length(), edit.length());
  // Pasted "\r\n" becomes a single "\r", as set_text does.
  EXPECT_TRUE(edit.paste());
  EXPECT_EQ(edit.text(), "第一\rb粘\r贴");
  edit.set_read_only(true);
  // A read-only edit refuses both typing and pasting.
  EXPECT_FALSE(edit.type_char('x'));
  EXPECT_FALSE(edit.paste());
  edit.set_selection(0, 2);
  EXPECT_TRUE(edit.copy()) << "read-only text can still be copied";
}

TEST(RichEdit, ScrollToTopAndBottom) {
  RichEdit edit;
  edit.set_rect(Rect{0, 0, 100, 32});  // two lines visible
  edit.set_text("1\n2\n3\n4\n5");
  edit.scroll_to_bottom();
  EXPECT_EQ(edit.first_visible_line(), 3u);
  edit.scroll_to_top();
  EXPECT_EQ(edit.first_visible_line(), 0u);
}

}  // namespace
}  // namespace platform::kit
