#pragma once
// The line grammar of profile (INI) files, one for the reader and the writer,
// so both see the same sections and keys in any bytes:
// - Lines end at "\r\n", "\n" or a lone "\r"; the last line may have no end.
// - Blanks (space, tab, vertical tab, form feed) around names and values are
//   not part of them.
// - A line whose first non-blank character is '[' and which holds a ']'
//   starts the section named between them; text after the ']' is ignored. A
//   '[' line without ']' is neither a section nor a key.
// - A line starting with ';' or '#' is a comment.
// - Any other line holds a key when it has a '=' after a non-empty name: the
//   key before the first '=', the value after it. Other lines hold nothing.
// - Keys before the first section belong to the section named "".
// - Names match without regard to ASCII case; where a key occurs twice in a
//   section, or in two sections of one name, the last occurrence counts.
// - Every other byte, NUL included, is text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

struct ProfileLine {
  std::string_view text;  // without its line ending
  std::string_view end;   // "\n", "\r\n", "\r", or "" for a last line without one
};

std::vector<ProfileLine> split_profile_lines(std::string_view file);

struct ParsedProfileLine {
  enum class Kind { nothing, section, key };
  Kind kind = Kind::nothing;
  std::string_view name;   // section or key name
  std::string_view value;  // a key's value
};

ParsedProfileLine parse_profile_line(std::string_view line);

bool same_profile_name(std::string_view a, std::string_view b);

// The value of the key as the grammar reads it, or nothing.
std::optional<std::string> find_profile_value(std::string_view file, std::string_view section,
                                              std::string_view key);

// Names the grammar can hold as they are: a section name without ']' or a
// line break and without blanks around it (it may be empty); a key that is
// not empty, has no '=' or line break, no blanks around it, and does not
// start with ';', '#' or '['.
bool is_profile_section_name(std::string_view name);
bool is_profile_key_name(std::string_view name);

// What a value becomes in a file: line breaks turn into blanks, and the
// blanks around it go.
std::string profile_value_text(std::string_view value);

}  // namespace platform::system
