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

// Removes the temporary files that replace_file_atomically leaves beside
// `file` when the process ends in the middle of a write (".<name>.tmp-" and
// six characters). Only while no other process writes that file. Answers
// how many were removed.
int remove_stale_replacements(const std::filesystem::path& file);

}  // namespace platform::system
