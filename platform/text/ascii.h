#pragma once
// ASCII helpers for the text of files, scripts and protocols: blanks cut
// off both ends, letters lower-cased. Bytes outside ASCII (UTF-8, GBK) are
// left as they are.

#include <string>
#include <string_view>

namespace platform::text {

// Space, tab, line feed, carriage return, vertical tab and form feed.
inline constexpr std::string_view kAsciiSpace = " \t\n\r\v\f";

// The text without the characters of `blanks` at either end.
std::string_view trim(std::string_view text, std::string_view blanks = kAsciiSpace);

constexpr char to_lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string to_lower_ascii(std::string_view text);

}  // namespace platform::text
