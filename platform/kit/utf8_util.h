// Small UTF-8 helpers of the kit (code point encode/decode).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::kit {

void append_utf8(std::string& out, char32_t cp);
std::string to_utf8(std::u32string_view text);
// Invalid bytes become U+FFFD.
std::u32string from_utf8(std::string_view text);
// Removes the last code point.
void pop_utf8(std::string& text);

}  // namespace platform::kit
