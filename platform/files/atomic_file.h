#pragma once
// Replaces a file atomically: the bytes are written to a new file beside it,
// flushed to disk, and renamed over the old one. A reader sees the old file
// or the new one, never a part; a failure leaves the old file untouched.

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::system {

// False, with what failed and where in error, when the file could not be
// replaced. The new file keeps the mode of the file it replaces; a file that
// did not exist gets new_mode.
bool replace_file_atomically(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                             mode_t new_mode = 0644);

}  // namespace platform::system
