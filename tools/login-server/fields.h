// The login server's own reading of the client's lines: fields separated by
// one character, where empty fields do not count (consecutive separators
// are one). Kept apart from the client's reader, so a fault in either shows
// as a disagreement between the two.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane::login_server {

class Fields {
 public:
  explicit Fields(std::string_view text, char separator = '|');
  // The next non-empty field; nullopt after the last.
  std::optional<std::string_view> Next();

 private:
  std::vector<std::string_view> fields_;
  std::size_t next_ = 0;
};

// A field of 1 to 18 decimal digits; nullopt for anything else.
std::optional<long long> DigitsValue(std::string_view field);

}  // namespace tolvane::login_server
