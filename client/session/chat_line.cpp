/*
 * Splits a chat or trade line's text into its kind and line, and picks the notify flag that each
 * shown kind uses.
 */
#include "client/session/chat_line.h"

#include "platform/text/number_parse.h"

namespace tolvane::session {

std::string_view TextBeforeNul(std::string_view text) {
  auto nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// Kind 3 with the system tip off is still shown, with flag 0; a kind such as 5 gives nothing and
// is not shown.
std::optional<int> ChatLineNotice(int kind, bool system_tip, bool own_tip, int notify) {
  switch (kind) {
    case 0:
      return 0;
    case 3:
      return system_tip ? notify : 0;
    case 6:
      return own_tip ? notify : 0;
    default:
      return std::nullopt;
  }
}

std::optional<ChatLine> ParseChatLine(std::string_view payload) {
  std::string_view text = TextBeforeNul(payload);
  auto bar = text.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  auto kind = platform::text::parse_int(text.substr(0, bar));
  // Refusing kinds beyond ±1000000 also keeps the narrowing to int below exact.
  if (!kind.ok || kind.value < -1000000 || kind.value > 1000000) return std::nullopt;
  return ChatLine{static_cast<int>(kind.value), std::string(text.substr(bar + 1))};
}

}  // namespace tolvane::session
