/*
 * Builds the user-facing texts for server verdicts and events. Each popup goes through Popup,
 * which cuts it to kPopupTextBytes on a GBK character boundary. Received names and texts are
 * placed into the markup tags as they came. Functions returning optional give nullopt for events
 * that show no popup.
 */
#include "client/session/server_texts.h"

#include "platform/text/gbk.h"

namespace tolvane::session {
namespace {

std::string Popup(std::string text) { return platform::text::cut_gbk(text, kPopupTextBytes); }

std::string Str(std::string_view s) { return std::string(s); }

}  // namespace

// The flags are tested in this order, so a verdict setting both no_such_user and wrong_password
// shows only the first; all zero gives an empty string.
std::string LoginRefusalText(long long no_such_user, long long wrong_password, long long already_online) {
  if (no_such_user != 0) return "用户名不存在！";
  if (wrong_password != 0) return "密码错误！";
  if (already_online != 0) return "用户不能重复登录！";
  return {};
}

std::optional<std::string> ApplyResultPopup(const ApplyResult& result) {
  const std::string& name = result.trader_name;
  const std::string& text = result.text;
  switch (result.outcome) {
    case ApplyOutcome::kAwaitingCertification:
      return Popup("申请成功，等待交易师认证！");
    case ApplyOutcome::kCannotAdd:
      return Popup("无法添加该交易师！");
    case ApplyOutcome::kNotFound:
      // The server's text follows two <n> breaks, in bold red.
      return Popup("找不到该交易师" + name + "！<n><n><b><c #FF0000>" + text + "</c></b>");
    case ApplyOutcome::kTraderOffline:
      // The name appears twice: once in the sentence, and once in blue as the speaker of the text
      // that follows.
      return Popup("交易师" + name + "离线，申请失败！<n><b><c #0000FF>" + name + ":</c></b><n>  <b><c #FF0000>" +
                   text + "</c></b>");
    case ApplyOutcome::kApplicationsForbidden:
      return Popup("交易师" + name + "禁止用户申请！<n><b><c #0000FF>" + name + ":</c></b><n>  <b><c #FF0000>" +
                   text + "</c></b>");
    case ApplyOutcome::kOther:
      break;
  }
  return std::nullopt;
}

std::string CancelResultPopup(const CancelResult& result) {
  switch (result.outcome) {
    case CancelOutcome::kCancelled:
      return Popup("解除成功！<n><n><c #FF0000>" + result.text + "</c>");
    case CancelOutcome::kNothingToCancel:
      return Popup("没有已申请的交易师，不需要解除！");
    case CancelOutcome::kFailed:
      break;
  }
  // kFailed, and any value the switch does not name, get the retry message, so this function
  // always returns text.
  return Popup("解除失败，请稍候再试！");
}

std::optional<std::string> TraderEventPopup(const TraderEvent& event) {
  const std::string& name = event.trader_name;
  switch (event.kind) {
    case TraderEventKind::kApplicationRefused:
      return Popup("交易师" + name + "绝拒了您的申请！");
    case TraderEventKind::kApplicationAccepted:
      return Popup("交易师" + name + "同意了您的申请！");
    case TraderEventKind::kStopOrder:
      return Popup(Str("设置为交易师必须先退出软件！<n><n><b><c #FF0000>软件准备退出...</c></b>"));
    case TraderEventKind::kDuplicateApplication:
      return Popup(Str("<n><b><c #FF0000>不能重复申请！</c></b>"));
    case TraderEventKind::kOwnValidityChanged:
      return Popup("交易师" + name + "修改了有效期！");
    case TraderEventKind::kSystemValidityChanged:
      return Popup("管理员修改了有效期！");
    case TraderEventKind::kSystemTraderRemoved:
      return Popup("解除成功！<n><n><c #FF0000>" + event.text + "</c>");
    // Kind 3 and unnamed sub-types show no popup.
    case TraderEventKind::kNone:
    case TraderEventKind::kOther:
      break;
  }
  return std::nullopt;
}

std::string ValidityLabel(std::string_view date) {
  // The byte limit counts the markup as well as the date.
  return platform::text::cut_gbk("有效期：<c #FF0000>" + std::string(date) + "</c>", kValidityLabelBytes);
}

}  // namespace tolvane::session
