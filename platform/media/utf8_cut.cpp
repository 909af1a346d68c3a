/*
 * Cuts a UTF-8 text after a given number of characters by counting lead bytes.
 */
#include "platform/media/utf8_cut.h"

namespace platform::media {

std::string_view cut_characters(std::string_view utf8, std::size_t max_characters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const bool starts_character = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        // Example: max 2 on "aéb" (61 C3 A9 62). 'b' at byte 3 is the third lead byte, so the
        // result is the first 3 bytes, "aé".
        if (starts_character && characters++ == max_characters) return utf8.substr(0, i);
    }
    return utf8;
}

}  // namespace platform::media
