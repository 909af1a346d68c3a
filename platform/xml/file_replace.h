#pragma once
// Replaces a file atomically: the bytes go to a new file beside it, are
// flushed to disk, and the new file is renamed over the old one.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::xml::detail {

// False (with the reason in error) when anything fails; the old file is then
// untouched and no temporary file is left.
bool replace_file(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace platform::xml::detail
