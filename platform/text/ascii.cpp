/*
 * ASCII-only trimming and lower-casing of text.
 */
#include "platform/text/ascii.h"

namespace platform::text {

std::string_view trim(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  // Example: "  ab " gives first 2 and last 3, so a 2-byte view "ab".
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string to_lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = to_lower_ascii(c);
  return out;
}

}  // namespace platform::text
