#pragma once
// Field splitting of protocol texts.
//
// Fields are separated by "|" (and, in two places, a part of the text ends at
// "&"). Every field keeps its place: two separators in a row hold an empty
// field between them, and a text that starts with a separator starts with an
// empty field, so a field the server left empty never lets the next one
// take its meaning.

#include <algorithm>
#include <optional>
#include <string_view>

namespace tolvane::shell {

class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : rest_(text) {}

  // The next field up to `separator` (possibly empty); the separator that
  // ends it is consumed. nullopt when nothing remains: "a|" holds one field.
  std::optional<std::string_view> Next(char separator = '|');

  // Everything not read yet, as it stands (possibly empty).
  std::string_view Rest() const { return rest_; }
  // The same without the separators it starts with: the last field of a
  // text that runs to its end (a body, a risk).
  std::string_view Tail(char separator = '|') const {
    return rest_.substr(std::min(rest_.find_first_not_of(separator), rest_.size()));
  }

 private:
  std::string_view rest_;
};

// Reads a field made of decimal digits only, at most 18 of them (so the value
// fits); anything else (sign, blank, letter, empty) gives nullopt.
std::optional<long long> ParseDigits(std::string_view field);

}  // namespace tolvane::shell
