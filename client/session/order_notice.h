#pragma once
// The text of a trade master's order (the part of an 8|4 push after its
// "&"): kind|symbol|operation|volume|open|stop loss|take profit or close
// price|profit|risk. Fields follow the protocol's splitting (empty fields do
// not exist, so a missing field shifts the ones after it); a field that is
// not there is empty, and the risk is everything after the eighth field.
//
// The line is two lines of Chinese text with the field texts inserted as
// plain text, cut to kOrderLineBytes GBK bytes; the risk text is "没有设定"
// for a risk of exactly "0", else the risk followed by "%", cut to
// kOrderRiskBytes. Every cut is on a character boundary.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::session {

inline constexpr std::size_t kOrderLineBytes = 511;
inline constexpr std::size_t kOrderRiskBytes = 19;
// The chat line of an order, head and text, as the main window takes it.
inline constexpr std::size_t kOrderChatLineBytes = 1023;

struct OrderNotice {
  std::string text;                    // empty when the order shows nothing
  std::optional<std::uint32_t> sound;  // WM_MAIN_COMMAND 41-49, or none
};

// The order's line and its sound command: 46 buy, 45 sell, 49 a pending
// order placed, 42 / 44 a long / short position closed, 47 a pending order
// deleted, 41 / 43 a long / short position reduced, 48 a modification (also,
// without text, for a modification of an unknown operation). Kind 3 and
// every other combination give neither.
OrderNotice FormatTradeOrderNotice(std::string_view order_fields);

// The chat line of an order push: head, "|", the order's line, cut to
// kOrderChatLineBytes GBK bytes.
std::string OrderChatLine(std::string_view chat_head, std::string_view order_text);

}  // namespace tolvane::session
