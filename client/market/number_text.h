#pragma once
// Numbers in element texts, read from the start of the text with the prefix
// rules of "%d" and "%f" (leading blanks, sign, digits; the rest ignored).

#include <optional>
#include <string_view>

namespace tolvane::market {

// The integer at the start of the text, saturated to the range of int;
// nothing when the text does not begin with a number.
std::optional<int> ReadInt(std::string_view text);

// The price at the start of the text in single precision; nothing when the
// text does not begin with a number.
std::optional<float> ReadPrice(std::string_view text);

}  // namespace tolvane::market
