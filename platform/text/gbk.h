#pragma once
// GBK <-> UTF-8 conversion and GBK byte measures.
//
// Text is UTF-8 inside the program; GBK only where a file or a peer speaks it.
// Every conversion is tolerant: a character that has no GBK form becomes "?",
// a byte that does not start a valid sequence becomes "?", and an incomplete
// sequence at the very end of the input is dropped. A conversion never fails
// as a whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

std::string utf8_to_gbk(std::string_view utf8);
// The same for a page: a character without a GBK form becomes its decimal
// character reference ("&#8364;") instead of "?".
std::string utf8_to_gbk_with_references(std::string_view utf8);
std::string gbk_to_utf8(std::string_view gbk);

// Bytes the UTF-8 text takes once converted to GBK.
std::size_t gbk_length(std::string_view utf8);

// Longest UTF-8 prefix whose GBK form takes at most max_bytes, cut on a
// character boundary. An incomplete trailing sequence is dropped.
std::string cut_gbk(std::string_view utf8, std::size_t max_bytes);

// The same on raw GBK bytes; the result never ends on a lone lead byte.
std::string cut_gbk_bytes(std::string_view gbk, std::size_t max_bytes);

}  // namespace platform::text
