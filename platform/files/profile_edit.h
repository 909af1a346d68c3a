#pragma once
// Sets one key in the bytes of a profile file, changing only the line that
// holds it (or adding one line, or a section at the end), so every other
// line, comment and line ending of the file stays as it was.
//
// The lines are understood the way the reader parses them: "[name]" starts
// a section, ';' and '#' start comments, "key=value" lines hold values;
// names match without regard to ASCII case, and where a key occurs twice
// the last occurrence is the one read and the one changed.

#include <string>
#include <string_view>

namespace platform::system {

std::string set_profile_value(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view value);

}  // namespace platform::system
