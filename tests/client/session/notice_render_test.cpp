// Notices and chat lines rendered into a rich edit (the kit's control, no
// window), their balloons and sounds, and the links they open.
#include "client/session/notice_render.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/message.h"
#include "platform/text/gbk.h"

namespace tolvane {
namespace {

namespace kit = platform::kit;

// Joins times copies of piece; a count of zero or less gives an empty string.
std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct Balloon {
  std::string title, text;
  bool operator==(const Balloon&) const = default;
};

// The renderer's two outlets record each balloon and count each sound, so tests can check them
// without a desktop.
class NoticeRenderTest : public ::testing::Test {
 protected:
  NoticeRenderer renderer_{
      NoticeRenderer::Outlets{[this](std::string_view title, std::string_view text) {
                                balloons_.push_back({std::string(title), std::string(text)});
                              },
                              [this] { ++sounds_; }}};
  kit::RichEdit edit_;
  std::vector<Balloon> balloons_;
  int sounds_ = 0;
};

// A notice clears the edit, then shows its title and the rest of the fields after the sixth as one
// body, "|" included.
TEST_F(NoticeRenderTest, ANoticeReplacesThePreviousOneWithItsTitleAndBodyFormats) {
  renderer_.ShowServerNotice(&edit_, "旧公告|1|2|3|10|220|旧内容", 0);
  renderer_.ShowServerNotice(&edit_, "系统公告|255|0|70|10|220|服务器|维护", 0);
  EXPECT_EQ(edit_.text(), "系统公告服务器|维护");
  // The title is always bold, 200 twips high and in the fixed title colour; the body at character
  // 4, just after the four-character title, is bold at 196 twips in the colour of fields 2 to 4.
  const kit::CharFormat title = edit_.document().format_at(0);
  EXPECT_TRUE(title.bold);
  EXPECT_EQ(title.height, 200);
  EXPECT_EQ(title.color, kit::rgb(30, 70, 200));
  const kit::CharFormat body = edit_.document().format_at(4);
  EXPECT_TRUE(body.bold);
  EXPECT_EQ(body.height, 196);
  EXPECT_EQ(body.color, kit::rgb(255, 0, 70));
  // Flag 0 renders only: no balloon and no sound.
  EXPECT_TRUE(balloons_.empty());
  EXPECT_EQ(sounds_, 0);
}

// Each chat line adds a name line "name 说：time" and its body, each ending in "\r"; the edit is
// never cleared between them.
TEST_F(NoticeRenderTest, ChatLinesAccumulateWithNameColourOnlyAndTheirIndents) {
  renderer_.ShowChatMessage(&edit_, "王老师|10:00:00|0|0|255|21|15|第一行", 0);
  renderer_.ShowChatMessage(&edit_, "系统|10:01:00|1|2|3|10|12|第二行|有竖线", 0);
  EXPECT_EQ(edit_.text(), "王老师 说：10:00:00\r第一行\r系统 说：10:01:00\r第二行|有竖线\r");
  const kit::RichText& doc = edit_.document();
  // The first body: bold, the bold face, 15 x 15 twips, at indent 200.
  const std::size_t body1 = 15;  // characters of "王老师 说：10:00:00\r"
  ASSERT_EQ(doc.text({body1, body1 + 3}), "第一行");
  // Font 21 and size 15 give bold, the 黑体 face and a height of 15 × 15 = 225; the blue is taken
  // from fields 3 to 5.
  EXPECT_EQ(doc.format_at(body1), (kit::CharFormat{true, 225, kit::rgb(0, 0, 255), "黑体"}));
  EXPECT_EQ(doc.paragraph_indent_at(body1), 200);
  EXPECT_EQ(doc.paragraph_indent_at(0), 0);
  // The second name takes only the title colour: bold, height and face go on
  // from the first body. Its name line is at indent 0 again.
  const std::size_t name2 = body1 + 4;
  ASSERT_EQ(doc.text({name2, name2 + 2}), "系统");
  EXPECT_EQ(doc.format_at(name2), (kit::CharFormat{true, 225, kit::rgb(30, 70, 200), "黑体"}));
  EXPECT_EQ(doc.paragraph_indent_at(name2), 0);
  // The second body is plain, 144 twips, its own colour.
  const std::size_t body2 = name2 + 14;
  ASSERT_EQ(doc.text({body2, body2 + 3}), "第二行");
  EXPECT_EQ(doc.format_at(body2), (kit::CharFormat{false, 144, kit::rgb(1, 2, 3), ""}));
  EXPECT_EQ(doc.paragraph_indent_at(body2), 200);
}

// A server that floods chat lines: the view keeps the last ones, the oldest
// leave it whole, and what stays keeps its formats.
TEST_F(NoticeRenderTest, TheChatViewKeepsTheLastLines) {
  const std::size_t total = kChatHistoryLines + 7;
  for (std::size_t n = 0; n < total; ++n)
    renderer_.ShowChatMessage(
        &edit_, "用户" + std::to_string(n) + "|10:00:00|0|0|255|21|15|第" + std::to_string(n) + "行",
        kRenderOnly);
  const std::string text = edit_.text();
  EXPECT_TRUE(text.starts_with("用户7 说：10:00:00\r第7行\r")) << text.substr(0, 80);
  EXPECT_TRUE(text.ends_with("用户" + std::to_string(total - 1) + " 说：10:00:00\r第" +
                             std::to_string(total - 1) + "行\r"));
  std::size_t lines = 0;
  // Each kept line has one " 说：" in its name line, so counting those counts the lines.
  for (std::size_t at = text.find(" 说："); at != std::string::npos; at = text.find(" 说：", at + 1)) ++lines;
  EXPECT_EQ(lines, kChatHistoryLines);
  const std::size_t body = text.find("第7行");
  ASSERT_NE(body, std::string::npos);
  // The last body, two characters before the end, still has its indent of 200 after the trim.
  EXPECT_EQ(edit_.document().paragraph_indent_at(edit_.document().length() - 2), 200);
  EXPECT_EQ(edit_.document().format_at(0).color, kit::rgb(30, 70, 200)) << "the first name keeps its colour";
}

// Of the four font codes shown, 11 and 21 are bold and 20 and 21 get the 黑体 face; the height is
// the size squared.
TEST_F(NoticeRenderTest, ChatFontAndSizeGiveBoldFaceAndHeight) {
  const struct {
    const char* font_and_size;
    kit::CharFormat body;
  } cases[] = {
      {"11|15", {true, 225, 0, ""}},
      {"20|15", {false, 225, 0, "黑体"}},
      {"21|15", {true, 225, 0, "黑体"}},
      {"10|15", {false, 225, 0, ""}},
      // The square would not fit: the default height, never an overflow.
      {"10|100000", {false, 0, 0, ""}},
      {"10|46341", {false, 0, 0, ""}},
      {"10|46340", {false, 46340 * 46340, 0, ""}},
      {"10|0", {false, 0, 0, ""}},
      {"10|x", {false, 0, 0, ""}},
  };
  for (const auto& c : cases) {
    kit::RichEdit edit;
    renderer_.ShowChatMessage(&edit, std::string("a|t|0|0|0|") + c.font_and_size + "|正文", 0);
    const std::size_t body = edit.text().find('\r') + 1;
    EXPECT_EQ(edit.document().format_at(body), c.body) << c.font_and_size;
  }
}

TEST_F(NoticeRenderTest, MissingFieldsShowWhatIsThere) {
  // A line with only a name still gets its name line and an empty body, and flag 0 still shows a
  // balloon for chat, with an empty text.
  renderer_.ShowChatMessage(&edit_, "系统", 0);
  EXPECT_EQ(edit_.text(), "系统 说：\r\r");
  EXPECT_EQ(balloons_, (std::vector<Balloon>{{"系统", ""}}));
  // A notice whose fields stop early shows only its title.
  renderer_.ShowServerNotice(&edit_, "标题|300|x", 0);
  EXPECT_EQ(edit_.text(), "标题");
  // Low bytes of the colour: 300 -> 44; missing parts are 0.
  const ServerNotice notice = ParseServerNotice("标题|300|-1");
  EXPECT_EQ(notice.color, kit::rgb(44, 255, 0));
  EXPECT_EQ(notice.body, "");
}

TEST_F(NoticeRenderTest, TheTimeIsCutSoTheNameLineKeepsItsBreak) {
  const ChatMessage chat = ParseChatMessage("王|" + Repeat("时", 30) + "|0|0|0|10|15|正文");
  // " 说：" (5 bytes), 21 characters of 2 bytes, "\n": 48 of the 49 bytes.
  EXPECT_EQ(chat.name_line, " 说：" + Repeat("时", 21) + "\n");
  // Only the name line is cut; the body stays whole.
  EXPECT_EQ(chat.body, "正文");
}

// Flag 1 gives a balloon and a sound, flag 0 a balloon for chat only and no sound, kRenderOnly
// neither; a body from 120 GBK bytes for notices or 150 for chat shows a fixed balloon text.
TEST_F(NoticeRenderTest, BalloonsAndSoundsByFlagAndBodyLength) {
  // 59 two-byte characters and one ASCII byte make 119 GBK bytes, one under the notice limit;
  // body149 sits in the same place below the chat limit.
  const std::string body119 = Repeat("新", 59) + "x";
  const std::string body120 = Repeat("新", 60);
  const std::string body149 = Repeat("新", 74) + "x";
  const std::string body150 = Repeat("新", 75);
  ASSERT_EQ(platform::text::gbk_length(body119), 119u);
  const struct {
    bool notice;
    std::string body;
    int notify;
    std::vector<Balloon> balloons;
    int sounds;
  } cases[] = {
      {true, body119, 1, {{"标题", body119}}, 1},
      {true, body120, 1, {{"标题", "有新消息！"}}, 1},
      {true, body119, 0, {}, 0},
      {true, body119, kRenderOnly, {}, 0},
      {false, body149, 1, {{"标题", body149}}, 1},
      {false, body150, 1, {{"标题", "有新消息！"}}, 1},
      {false, body150, 0, {{"标题", body150}}, 0},
      {false, body150, kRenderOnly, {}, 0},
  };
  for (const auto& c : cases) {
    balloons_.clear();
    sounds_ = 0;
    kit::RichEdit edit;
    if (c.notice) {
      renderer_.ShowServerNotice(&edit, "标题|0|0|0|10|220|" + c.body, c.notify);
    } else {
      renderer_.ShowChatMessage(&edit, "标题|t|0|0|0|10|15|" + c.body, c.notify);
    }
    EXPECT_EQ(balloons_, c.balloons) << c.notice << " " << c.notify << " " << c.body.size();
    EXPECT_EQ(sounds_, c.sounds) << c.notice << " " << c.notify << " " << c.body.size();
    // The whole body is always in the rich edit.
    EXPECT_NE(edit.text().find(c.body), std::string::npos);
  }
  // Without a rich edit only the balloon and the sound are left.
  balloons_.clear();
  // With a null edit the balloon is still shown, using the body as it is.
  renderer_.ShowServerNotice(nullptr, "标题|0|0|0|10|220|短", 1);
  EXPECT_EQ(balloons_, (std::vector<Balloon>{{"标题", "短"}}));
}

TEST(LinkTarget, OnlyALeftButtonPressOpensAndLongLinksOpenTheHomePage) {
  const std::string home = "http://127.0.0.1:9/";
  // 19 characters of prefix plus 231 make exactly 250.
  const std::string long_link = "http://example.com/" + Repeat("a", 231);
  ASSERT_EQ(long_link.size(), 250u);
  const struct {
    std::uint32_t mouse;
    std::string text;
    std::optional<std::string> target;
  } cases[] = {
      {platform::desktop::WM_LBUTTONDOWN, "http://example.com/a", "http://example.com/a"},
      {platform::desktop::WM_LBUTTONDOWN, long_link, home},
      {platform::desktop::WM_LBUTTONDOWN, long_link.substr(0, 249), long_link.substr(0, 249)},
      {platform::desktop::WM_LBUTTONDOWN, "www.example.com", "http://www.example.com"},
      {platform::desktop::WM_LBUTTONDOWN, "ftp://example.com", "ftp://example.com"},  // refused by the opener
      {platform::desktop::WM_MOUSEMOVE, "http://example.com/a", std::nullopt},
      {platform::desktop::WM_RBUTTONDOWN, "http://example.com/a", std::nullopt},
  };
  for (const auto& c : cases) {
    // The event's range covers the whole text, so the link is the full string.
    EXPECT_EQ(LinkTarget(kit::LinkEvent{c.mouse, {0, c.text.size()}, c.text}, home), c.target) << c.text;
  }
}

}  // namespace
}  // namespace tolvane
