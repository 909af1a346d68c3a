// The text of a chat or trade line (command 13): "kind|line". The text ends
// at its first NUL; the kind is a leading decimal number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

struct ChatLine {
  int kind = 0;
  std::string text;
};

// Nothing when there is no "|" or the kind field has no leading number.
std::optional<ChatLine> ParseChatLine(std::string_view payload);

// The payload text up to its first NUL.
std::string_view TextBeforeNul(std::string_view text);

}  // namespace tolvane
