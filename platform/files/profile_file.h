#pragma once
// Profile (INI) files such as Setup.ini.
//
// The file is GBK on disk, as the program has always written it; texts in
// and out are UTF-8. Section and key names match without regard to ASCII
// case. Reader and writer follow one line grammar (profile_lines.h), so a
// key written reads back as written whatever else the file holds. A write
// keeps every other line of the file, comments included, and replaces the
// file atomically.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::system {

// The value of a key, or fallback when the file, the section or the key is
// missing; cut so that its GBK form takes at most max_bytes (the usable size
// of the caller's field), on a character boundary.
std::string read_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                                std::size_t max_bytes, std::string_view fallback = "");

// Sets a key, creating the file and the section when needed; line breaks in
// the value become blanks, and blanks around it go. False, with what failed
// and where in *error, when the file could not be written or a name is one
// a profile file cannot hold.
bool write_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value, std::string* error = nullptr);

}  // namespace platform::system
