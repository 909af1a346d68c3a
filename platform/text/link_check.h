#pragma once
// The check every link and page address passes before anything opens it:
// the shell's open and the browser panes share it.

#include <string>
#include <string_view>

namespace platform::text {

// True when the text starts with the prefix, ASCII letters compared without
// case; the prefix is given in lower case.
bool starts_with_nocase(std::string_view text, std::string_view lower_prefix);

// True when the text holds a C0 control character or DEL (line breaks
// included), which could change what an opener or a journal line reads.
bool has_control_character(std::string_view text);
// The text with each control character written as \xNN, to show it safely.
std::string escape_control_characters(std::string_view text);

// An http:// or https:// address with something after the scheme and no
// control character.
bool is_web_link(std::string_view target);

// True when the text starts with a URL scheme ("mailto:", "javascript:");
// a single letter before the colon is a drive ("C:\..."), not a scheme.
bool has_url_scheme(std::string_view text);

}  // namespace platform::text
