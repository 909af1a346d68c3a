// The text of a chat or trade line (command 13): "kind|line". The text ends
// at its first NUL; the kind is a leading decimal number. Kinds 0 (chat),
// 3 (the system trade master) and 6 (the own trade master) are shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::session {

struct ChatLine {
  int kind = 0;
  std::string text;
};

// Nothing when there is no "|" or the kind field has no leading number.
std::optional<ChatLine> ParseChatLine(std::string_view payload);

// The payload text up to its first NUL.
std::string_view TextBeforeNul(std::string_view text);

// The notify flag a line of that kind is shown with: 0 for chat; for a
// trade line the message's flag when its trade master's tip option
// (Sys_TradeTip for 3, My_TradeTip for 6) is selected, else 0. Nothing for
// a kind that is not shown.
std::optional<int> ChatLineNotice(int kind, bool system_tip, bool own_tip, int notify);

}  // namespace tolvane::session
