/*
 * Splits a client line into its non-empty fields at construction and hands them out in order as
 * views into the caller's text, which must outlive the reader.
 */
#include "tools/login-server/fields.h"

#include <charconv>

namespace tolvane::login_server {

Fields::Fields(std::string_view text, char separator) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) fields_.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::optional<std::string_view> Fields::Next() {
  if (next_ == fields_.size()) return std::nullopt;
  return fields_[next_++];
}

std::optional<long long> DigitsValue(std::string_view field) {
  // At most 18 digits always fits in a long long, so from_chars cannot overflow here.
  if (field.empty() || field.size() > 18) return std::nullopt;
  if (field.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  long long value = 0;
  std::from_chars(field.data(), field.data() + field.size(), value);
  return value;
}

}  // namespace tolvane::login_server
