#pragma once
// UTF-8 walkers: code point encode and decode, and cuts on character
// boundaries. A "character" here is one code point.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// Appends the UTF-8 form of a code point; a surrogate or a value above
// U+10FFFF is written as U+FFFD.
void append_utf8(std::string& out, char32_t cp);
std::string to_utf8(std::u32string_view text);

// The code points of a UTF-8 text. Every byte that does not start a valid
// sequence (overlong forms, surrogates, values above U+10FFFF, stray
// continuation bytes, a sequence cut short) becomes one U+FFFD.
std::u32string from_utf8(std::string_view utf8);

// Offset of the first byte of the last character; 0 for an empty text.
std::size_t last_character_start(std::string_view utf8);
// Removes the last character; an empty text stays empty.
void pop_utf8(std::string& utf8);

// The longest prefix holding at most max_characters characters; never cuts
// inside a character.
std::string_view cut_characters(std::string_view utf8, std::size_t max_characters);

}  // namespace platform::text
