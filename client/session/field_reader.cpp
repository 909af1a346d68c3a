#include "client/session/field_reader.h"

namespace tolvane::session {

std::optional<std::string_view> FieldReader::Next(char separator) {
  const std::size_t start = rest_.find_first_not_of(separator);
  if (start == std::string_view::npos) {
    rest_ = {};
    return std::nullopt;
  }
  rest_.remove_prefix(start);
  const std::size_t end = rest_.find(separator);
  const std::string_view field = rest_.substr(0, end);
  rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
  return field;
}

std::optional<long long> ParseDigits(std::string_view field) {
  if (field.empty() || field.size() > 18) return std::nullopt;
  long long value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace tolvane::session
