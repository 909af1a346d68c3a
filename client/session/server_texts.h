#pragma once
// The texts the client shows for server events: the login refusal in the
// login window's state label, the pop-up texts (kit markup) for the answers
// and trade-master events, and the validity label.
//
// Received names and texts are inserted as plain text. A pop-up text is cut
// to kPopupTextBytes GBK bytes and a validity label to kValidityLabelBytes,
// always on a character boundary.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "client/session/server_message.h"

namespace tolvane::session {

inline constexpr std::size_t kPopupTextBytes = 1023;
inline constexpr std::size_t kValidityLabelBytes = 49;

// The trade-master label of the system trade master while one is set, and
// after it has been removed.
inline constexpr std::string_view kSystemTraderLabel = "<c #0000FF>系统</c>";
inline constexpr std::string_view kNoSystemTraderLabel = "无";

// "用户名不存在！", "密码错误！" or "用户不能重复登录！" by the first flag set
// (nonzero), in that order; empty when none is set.
std::string LoginRefusalText(long long no_such_user, long long wrong_password, long long already_online);

// The pop-up of an application's answer; nullopt for a sub-type that only beeps.
std::optional<std::string> ApplyResultPopup(const ApplyResult& result);

// The pop-up of a cancellation's answer (every sub-type has one).
std::string CancelResultPopup(const CancelResult& result);

// The pop-up of a trade-master event; nullopt for the kinds without one.
std::optional<std::string> TraderEventPopup(const TraderEvent& event);

// "有效期：<c #FF0000>DATE</c>" for a date already formatted.
std::string ValidityLabel(std::string_view date);

}  // namespace tolvane::session
