#include "client/session/field_reader.h"

namespace tolvane::shell {

std::optional<std::string_view> FieldReader::Next(char separator) {
  const std::size_t end = rest_.find(separator);
  const std::string_view field = rest_.substr(0, end);
  if (end != std::string_view::npos) {
    rest_.remove_prefix(end + 1);
    return field;
  }
  // The last field; nothing left (or a text that ended with a separator)
  // holds no field.
  rest_ = {};
  if (field.empty()) return std::nullopt;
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

}  // namespace tolvane::shell
