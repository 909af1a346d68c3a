/*
 * Tests the texts shown for parsed server events. A refusal text names the first flag set. Popups
 * use the inline tags <n>, <b> and <c #RRGGBB> and embed the server's text as it came. Long texts
 * are cut so their GBK length stays within kPopupTextBytes or kValidityLabelBytes without
 * splitting a character.
 */
#include "client/session/server_texts.h"

#include <gtest/gtest.h>

#include "platform/text/gbk.h"

namespace tolvane::session {
namespace {

// The event of a message that must parse as Event (throws otherwise).
template <typename Event>
Event As(const char* message) {
  // value() throws if the message does not parse, and std::get throws for another alternative;
  // either way the test fails.
  return std::get<Event>(ParseServerMessage(message).value());
}

TEST(LoginRefusalText, NamesTheFirstFlagSet) {
  EXPECT_EQ(LoginRefusalText(0, 1, 0), "密码错误！");
  // With every flag set, no-such-user wins, and any nonzero value counts as set.
  EXPECT_EQ(LoginRefusalText(1, 1, 1), "用户名不存在！");
  EXPECT_EQ(LoginRefusalText(0, 0, 7), "用户不能重复登录！");
  EXPECT_EQ(LoginRefusalText(0, 0, 0), "");
}

TEST(ServerTexts, ComposeThePopupsOfEveryAnswerAndEvent) {
  EXPECT_EQ(ApplyResultPopup(As<ApplyResult>("14|1")), "申请成功，等待交易师认证！");
  EXPECT_EQ(ApplyResultPopup(As<ApplyResult>("14|4|钱|休息%s")),
            "交易师钱离线，申请失败！<n><b><c #0000FF>钱:</c></b><n>  <b><c #FF0000>休息%s</c></b>");
  EXPECT_EQ(ApplyResultPopup(As<ApplyResult>("14|3|钱|无此人")),
            "找不到该交易师钱！<n><n><b><c #FF0000>无此人</c></b>");
  // An unnamed apply result has no popup.
  EXPECT_FALSE(ApplyResultPopup(As<ApplyResult>("14|9")));

  EXPECT_EQ(CancelResultPopup(As<CancelResult>("15|1|x|好")),
            "解除成功！<n><n><c #FF0000>好</c>");
  EXPECT_EQ(CancelResultPopup(As<CancelResult>("15|2")),
            "没有已申请的交易师，不需要解除！");
  // Sub-type 0 is a failed cancel, which has a fixed text.
  EXPECT_EQ(CancelResultPopup(As<CancelResult>("15|0")), "解除失败，请稍候再试！");

  const struct {
    const char* message;
    const char* popup;  // nullptr: none
  } events[] = {
      {"16|0|王", "交易师王绝拒了您的申请！"},
      {"16|1|王|1|x", "交易师王同意了您的申请！"},
      {"16|2|王", "设置为交易师必须先退出软件！<n><n><b><c #FF0000>软件准备退出...</c></b>"},
      {"16|3|王", nullptr},
      {"16|4|王", "<n><b><c #FF0000>不能重复申请！</c></b>"},
      {"16|5|王|1", "交易师王修改了有效期！"},
      {"16|6|系统信息|1", "管理员修改了有效期！"},
      {"16|7|系统信息|已停止", "解除成功！<n><n><c #FF0000>已停止</c>"},
      {"16|9|王", nullptr},
  };
  for (const auto& e : events) {
    // Sub-type 3 (kNone) and unnamed sub-types give no popup.
    const auto popup = TraderEventPopup(As<TraderEvent>(e.message));
    if (e.popup) {
      EXPECT_EQ(popup, e.popup) << e.message;
    } else {
      EXPECT_FALSE(popup) << e.message;
    }
  }
}

TEST(ServerTexts, CutLongTextsOnACharacterBoundary) {
  std::string long_text;
  for (int i = 0; i < 600; ++i) long_text += "长";
  ApplyResult result;
  result.outcome = ApplyOutcome::kNotFound;
  result.trader_name = "王";
  result.text = long_text;
  const auto popup = ApplyResultPopup(result);
  ASSERT_TRUE(popup);
  // Each "长" is two GBK bytes, so a cut on a character boundary falls within one byte of the
  // limit. The round trip through GBK shows no half character is left.
  EXPECT_LE(platform::text::gbk_length(*popup), kPopupTextBytes);
  EXPECT_GT(platform::text::gbk_length(*popup), kPopupTextBytes - 2);
  EXPECT_EQ(platform::text::gbk_to_utf8(platform::text::utf8_to_gbk(*popup)), *popup);

  EXPECT_EQ(ValidityLabel("2013年01月01日"), "有效期：<c #FF0000>2013年01月01日</c>");
  // The label is cut to kValidityLabelBytes including its markup.
  EXPECT_LE(platform::text::gbk_length(ValidityLabel(long_text)), kValidityLabelBytes);
}

}  // namespace
}  // namespace tolvane::session
