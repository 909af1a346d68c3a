#pragma once

#include <cstddef>
#include <string_view>

namespace platform::media {

// The longest prefix of a UTF-8 text holding at most max_characters
// characters; never cuts inside a character.
std::string_view cut_characters(std::string_view utf8, std::size_t max_characters);

}  // namespace platform::media
