#pragma once
// Sets one key in the bytes of a profile file, changing only the line that
// holds it (or adding one line, or a section at the end), so every other
// line, comment and line ending of the file stays as it was.
//
// The lines are understood by the grammar the reader uses (profile_lines.h):
// where a key occurs twice the last occurrence is the one read and the one
// changed. The value is written as profile_value_text gives it, so it reads
// back as that. Names the grammar cannot hold (is_profile_section_name,
// is_profile_key_name) change nothing: the bytes come back as they were.

#include <string>
#include <string_view>

namespace platform::system {

std::string set_profile_value(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view value);

}  // namespace platform::system
